#include "proxy_dialog.h"

#include "text/whole_number.h"
#include "ui/place_control.h"

#include <QUrl>

namespace sv {

namespace {

// The price server's field sits above the proxy controls; everything below moves down by
// this much and both heights of the dialog grow by it; the local market's choice adds a row.
constexpr int ServerRow = 40;
constexpr int LocalMarketRow = 24;
constexpr int Width = 241;

} // namespace

TfrmProxy::TfrmProxy(std::filesystem::path keyFolder, ErrorBox showError, QWidget* parent,
                     bool offerLocalMarket)
    : QDialog(parent), keyFolder_(std::move(keyFolder)), showError_(std::move(showError)),
      serverRow_(ServerRow + (offerLocalMarket ? LocalMarketRow : 0)) {
    setObjectName("frmProxy");
    setWindowTitle("Proxy Server Settings");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    const int top = serverRow_ - ServerRow;
    if (offerLocalMarket) {
        chkLocalMarket = place(new QCheckBox(tr("This computer (market.db in the Stockvane folder)"), this),
                               "chkLocalMarket", 16, 8, 209, 17);
        chkLocalMarket->setToolTip(chkLocalMarket->text());
        connect(chkLocalMarket, &QCheckBox::clicked, this, &TfrmProxy::chkLocalMarketClick);
    }
    lblServer = place(new QLabel(tr("Price server:"), this), "lblServer", 16, top + 8, 200, 16);
    edtServer = place(new QLineEdit(this), "edtServer", 16, top + 24, 209, 21);
    const int y = serverRow_;
    chkUseProxy = place(new QCheckBox("Use proxy server", this), "chkUseProxy", 16, y + 12, 200, 17);
    lblAddress = place(new QLabel("Address:", this), "lblAddress", 16, y + 40, 120, 16);
    edtAddress = place(new QLineEdit(this), "edtAddress", 16, y + 56, 153, 21);
    lblPort = place(new QLabel("Port:", this), "lblPort", 184, y + 40, 40, 16);
    edtPort = place(new QLineEdit(this), "edtPort", 184, y + 56, 41, 21);
    chkAuthorization = place(new QCheckBox("With authorization", this), "chkAuthorization", 16,
                             y + 88, 200, 17);
    grpAuthorization = place(new QGroupBox("Authorization", this), "grpAuthorization", 16, y + 112, 209, 92);
    lblUsername = place(new QLabel("Username:", grpAuthorization), "lblUsername", 12, 20, 80, 16);
    edtUsername = place(new QLineEdit(grpAuthorization), "edtUsername", 12, 36, 185, 21);
    lblPassword = place(new QLabel("Password:", grpAuthorization), "lblPassword", 12, 60, 80, 16);
    edtPassword = place(new QLineEdit(grpAuthorization), "edtPassword", 92, 60, 105, 21);
    edtPassword->setEchoMode(QLineEdit::Password);
    btnOK = place(new QPushButton("&OK", this), "btnOK", 40, 0, 75, 25);
    btnCancel = place(new QPushButton("&Cancel", this), "btnCancel", 128, 0, 75, 25);
    btnOK->setDefault(true);

    connect(chkUseProxy, &QCheckBox::clicked, this, &TfrmProxy::chkUseProxyClick);
    connect(chkAuthorization, &QCheckBox::clicked, this, &TfrmProxy::chkAuthorizationClick);
    connect(btnOK, &QPushButton::clicked, this, &TfrmProxy::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmProxy::btnCancelClick);
    startUp();
    show();
}

void TfrmProxy::startUp() {
    const ProxySettings settings = readProxySettings(keyFolder_);
    edtServer->setText(priceServerAddress());
    if (chkLocalMarket) {
        chkLocalMarket->setChecked(localMarketChosen());
        chkLocalMarketClick();
    }
    if (settings.hasOptions) {
        chkUseProxy->setChecked(settings.useProxy);
        chkAuthorization->setChecked(settings.authorization);
        edtPort->setText(QString::number(settings.port));
    }
    edtAddress->setText(settings.address);
    edtUsername->setText(settings.username);
    edtPassword->setText(settings.password);
    chkUseProxyClick();
    chkAuthorizationClick();
    if (!settings.passwordProblem.isEmpty()) showError_(this, settings.passwordProblem);
}

void TfrmProxy::chkUseProxyClick() {
    const bool use = chkUseProxy->isChecked();
    if (!use && chkAuthorization->isChecked()) {
        chkAuthorization->setChecked(false);
        chkAuthorizationClick();
    }
    for (QWidget* control : {static_cast<QWidget*>(chkAuthorization), static_cast<QWidget*>(lblAddress),
                             static_cast<QWidget*>(edtAddress), static_cast<QWidget*>(lblPort),
                             static_cast<QWidget*>(edtPort)})
        control->setEnabled(use);
}

void TfrmProxy::chkAuthorizationClick() {
    const bool shown = chkAuthorization->isChecked();
    grpAuthorization->setVisible(shown);
    const int buttonsTop = (shown ? 216 : 116) + serverRow_;
    btnOK->move(btnOK->x(), buttonsTop);
    btnCancel->move(btnCancel->x(), buttonsTop);
    // The design heights are the outer ones; the title bar and borders are the system's.
    setFixedSize(Width, (shown ? 285 : 186) + serverRow_ - 30);
}

void TfrmProxy::btnOKClick() {
    ProxySettings settings;
    settings.useProxy = chkUseProxy->isChecked();
    settings.authorization = chkAuthorization->isChecked();
    if (settings.useProxy) {
        const std::optional<int> port = parseWholeNumber(edtPort->text().toStdString(), 0, 65535);
        if (!port) {
            showError_(this, "Invalid port number.");
            return;
        }
        settings.port = *port;
        if (settings.authorization && edtUsername->text().isEmpty()) {
            showError_(this, "Username missing.");
            return;
        }
        if (settings.authorization && edtPassword->text().isEmpty()) {
            showError_(this, "Password missing.");
            return;
        }
    }
    const QString server = edtServer->text().trimmed();
    const QUrl serverUrl(server, QUrl::StrictMode);
    if (!server.isEmpty() && (!serverUrl.isValid() || serverUrl.host().isEmpty() ||
                              (serverUrl.scheme() != "http" && serverUrl.scheme() != "https"))) {
        showError_(this, tr("Invalid price server address."));
        return;
    }
    settings.address = edtAddress->text();
    settings.username = edtUsername->text();
    settings.password = edtPassword->text();
    // The address needs no key: a key file in trouble must not keep it from being saved.
    setPriceServerAddress(server.isEmpty() ? DefaultPriceServer : server);
    if (chkLocalMarket) setLocalMarketChosen(chkLocalMarket->isChecked());
    try {
        writeProxySettings(settings, keyFolder_);
    } catch (const std::exception& error) {
        showError_(this, QString::fromLocal8Bit(error.what()));
        return;
    }
    close();
}

// The address is kept for when the local market is not chosen.
void TfrmProxy::chkLocalMarketClick() {
    const bool local = chkLocalMarket->isChecked();
    lblServer->setEnabled(!local);
    edtServer->setEnabled(!local);
}

void TfrmProxy::btnCancelClick() { close(); }

} // namespace sv
