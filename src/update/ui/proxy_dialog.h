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
// through; with a market in the Stockvane folder, that market as the first choice. It shows itself when created, leaves the main window usable and frees itself
// when closed.
class TfrmProxy final : public QDialog {
    Q_OBJECT
public:
    using ErrorBox = std::function<void(QWidget*, const QString&)>;
    // offerLocalMarket: the Stockvane folder holds market.db, which can be chosen instead of
    // an address.
    TfrmProxy(std::filesystem::path keyFolder, ErrorBox showError, QWidget* parent = nullptr,
              bool offerLocalMarket = false);

    QCheckBox* chkLocalMarket = nullptr; // only when offered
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
    void chkLocalMarketClick();
    void btnOKClick();
    void btnCancelClick();

private:
    void startUp();

    std::filesystem::path keyFolder_;
    ErrorBox showError_;
    int serverRow_; // the height of the rows above the proxy controls
};

} // namespace sv
