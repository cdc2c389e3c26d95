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
// through; with a market in the Stockvane folder, that market as the first choice. It shows itself
// when created, leaves the main window usable and frees itself when closed.
class ProxyDialog final : public QDialog {
    Q_OBJECT
  public:
    using ErrorBox = std::function<void(QWidget*, const QString&)>;
    // offerLocalMarket: the Stockvane folder holds market.db, which can be chosen instead of
    // an address.
    ProxyDialog(std::filesystem::path keyFolder, ErrorBox showError, QWidget* parent = nullptr,
                bool offerLocalMarket = false);

    QCheckBox* localMarketCheck = nullptr; // only when offered
    QLabel* serverLabel;
    QLineEdit* serverEdit;
    QCheckBox* useProxyCheck;
    QCheckBox* authorizationCheck;
    QLabel* addressLabel;
    QLineEdit* addressEdit;
    QLabel* portLabel;
    QLineEdit* portEdit;
    QGroupBox* grpAuthorization;
    QLabel* usernameLabel;
    QLineEdit* usernameEdit;
    QLabel* passwordLabel;
    QLineEdit* passwordEdit;
    QPushButton* okButton;
    QPushButton* cancelButton;

  public slots:
    void onUseProxyClicked();
    void onAuthorizationClicked();
    void onLocalMarketClicked();
    void onOkClicked();
    void onCancelClicked();

  private:
    void startUp();

    std::filesystem::path keyFolder_;
    ErrorBox showError_;
    int serverRow_; // the height of the rows above the proxy controls
};

} // namespace sv
