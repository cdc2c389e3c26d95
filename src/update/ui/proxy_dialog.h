#pragma once

#include "update/ui/proxy_settings.h"

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

namespace sv {

// "Proxy Server Settings": the price server's address and the proxy that price requests go
// through. It shows itself when created, leaves the main window usable and frees itself
// when closed.
class TfrmProxy final : public QDialog {
    Q_OBJECT
public:
    using ErrorBox = std::function<void(QWidget*, const QString&)>;
    TfrmProxy(std::filesystem::path keyFolder, ErrorBox showError, QWidget* parent = nullptr);

    QLabel* lblServer;
    QLineEdit* edtServer;
    QCheckBox* chkUseProxy;
    QCheckBox* chkAuthorization;
    QLabel* lblAddress;
    QLineEdit* edtAddress;
    QLabel* lblPort;
    QLineEdit* edtPort;
    QGroupBox* grpAuthorization;
    QLabel* lblUsername;
    QLineEdit* edtUsername;
    QLabel* lblPassword;
    QLineEdit* edtPassword;
    QPushButton* btnOK;
    QPushButton* btnCancel;

public slots:
    void chkUseProxyClick();
    void chkAuthorizationClick();
    void btnOKClick();
    void btnCancelClick();

private:
    void FormCreate();

    std::filesystem::path keyFolder_;
    ErrorBox showError_;
};

} // namespace sv
