/*
 * Builds the settings dialog at fixed positions, fills it from the stored settings and writes them
 * back on OK. The constructor places and connects the controls, then startUp loads the values and
 * calls the click handlers itself, because setting a check box from code emits no clicked signal.
 * Those handlers enable, hide and move whatever depends on a check box. OK checks the input first
 * and saves only when it passes, leaving the dialog open on an error; Cancel closes it without
 * saving.
 */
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

// serverRow_ is the offset of everything below the server field: 40, or 40 + 24 = 64 with the
// local market's row.
ProxyDialog::ProxyDialog(std::filesystem::path keyFolder, ErrorBox showError, QWidget* parent,
                         bool offerLocalMarket)
    : QDialog(parent), keyFolder_(std::move(keyFolder)), showError_(std::move(showError)),
      serverRow_(ServerRow + (offerLocalMarket ? LocalMarketRow : 0)) {
    setObjectName("proxyDialog");
    setWindowTitle("Proxy Server Settings");
    // Closing deletes the object, so it must be created with new, and its pointer must not be used
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    // 0 without the local market's row and 24 with it, which puts the server label at 8 or 32.
    const int top = serverRow_ - ServerRow;
    if (offerLocalMarket) {
        localMarketCheck =
            place(new QCheckBox(tr("This computer (market.db in the Stockvane folder)"), this),
                  "localMarketCheck", 16, 8, 209, 17);
        localMarketCheck->setToolTip(localMarketCheck->text());
        connect(localMarketCheck, &QCheckBox::clicked, this, &ProxyDialog::onLocalMarketClicked);
    }
    serverLabel = place(new QLabel(tr("Price server:"), this), "serverLabel", 16, top + 8, 200, 16);
    serverEdit = place(new QLineEdit(this), "serverEdit", 16, top + 24, 209, 21);
    const int y = serverRow_;
    useProxyCheck =
        place(new QCheckBox("Use proxy server", this), "useProxyCheck", 16, y + 12, 200, 17);
    addressLabel = place(new QLabel("Address:", this), "addressLabel", 16, y + 40, 120, 16);
    addressEdit = place(new QLineEdit(this), "addressEdit", 16, y + 56, 153, 21);
    portLabel = place(new QLabel("Port:", this), "portLabel", 184, y + 40, 40, 16);
    portEdit = place(new QLineEdit(this), "portEdit", 184, y + 56, 41, 21);
    authorizationCheck =
        place(new QCheckBox("With authorization", this), "authorizationCheck", 16, y + 88, 200, 17);
    grpAuthorization =
        place(new QGroupBox("Authorization", this), "grpAuthorization", 16, y + 112, 209, 92);
    // The group box is the parent of these controls, so their positions count from its corner and
    // they hide along with it.
    usernameLabel =
        place(new QLabel("Username:", grpAuthorization), "usernameLabel", 12, 20, 80, 16);
    usernameEdit = place(new QLineEdit(grpAuthorization), "usernameEdit", 12, 36, 185, 21);
    passwordLabel =
        place(new QLabel("Password:", grpAuthorization), "passwordLabel", 12, 60, 80, 16);
    passwordEdit = place(new QLineEdit(grpAuthorization), "passwordEdit", 92, 60, 105, 21);
    passwordEdit->setEchoMode(QLineEdit::Password);
    // The top of 0 is provisional for both buttons: onAuthorizationClicked gives them their real
    // one.
    okButton = place(new QPushButton("&OK", this), "okButton", 40, 0, 75, 25);
    cancelButton = place(new QPushButton("&Cancel", this), "cancelButton", 128, 0, 75, 25);
    okButton->setDefault(true);

    connect(useProxyCheck, &QCheckBox::clicked, this, &ProxyDialog::onUseProxyClicked);
    connect(authorizationCheck, &QCheckBox::clicked, this, &ProxyDialog::onAuthorizationClicked);
    connect(okButton, &QPushButton::clicked, this, &ProxyDialog::onOkClicked);
    connect(cancelButton, &QPushButton::clicked, this, &ProxyDialog::onCancelClicked);
    // Needs every control above to exist, and runs before show so that the dialog appears with its
    // final height.
    startUp();
    show();
}

void ProxyDialog::startUp() {
    const ProxySettings settings = readProxySettings(keyFolder_);
    serverEdit->setText(priceServerAddress());
    if (localMarketCheck) {
        localMarketCheck->setChecked(localMarketChosen());
        onLocalMarketClicked();
    }
    // Without stored options both boxes stay unticked and the port field stays empty.
    if (settings.hasOptions) {
        useProxyCheck->setChecked(settings.useProxy);
        authorizationCheck->setChecked(settings.authorization);
        portEdit->setText(QString::number(settings.port));
    }
    addressEdit->setText(settings.address);
    usernameEdit->setText(settings.username);
    passwordEdit->setText(settings.password);
    // The order matters: this call may clear the authorization box, and the next one then lays out
    // the dialog for the final state.
    onUseProxyClicked();
    onAuthorizationClicked();
    if (!settings.passwordProblem.isEmpty()) showError_(this, settings.passwordProblem);
}

void ProxyDialog::onUseProxyClicked() {
    const bool use = useProxyCheck->isChecked();
    // Authorization has no meaning without a proxy, so its tick goes too. Ticking the proxy again
    // does not bring it back, but the name and password fields keep their text.
    if (!use && authorizationCheck->isChecked()) {
        authorizationCheck->setChecked(false);
        onAuthorizationClicked();
    }
    for (QWidget* control :
         {static_cast<QWidget*>(authorizationCheck), static_cast<QWidget*>(addressLabel),
          static_cast<QWidget*>(addressEdit), static_cast<QWidget*>(portLabel),
          static_cast<QWidget*>(portEdit)})
        control->setEnabled(use);
}

// Fits the dialog to the authorization group. With serverRow_ 40, the buttons sit at 256 and the
// height is 285 + 40 - 30 = 295 when the group is shown; hidden, they are 156 and 196.
void ProxyDialog::onAuthorizationClicked() {
    const bool shown = authorizationCheck->isChecked();
    grpAuthorization->setVisible(shown);
    const int buttonsTop = (shown ? 216 : 116) + serverRow_;
    okButton->move(okButton->x(), buttonsTop);
    cancelButton->move(cancelButton->x(), buttonsTop);
    // The design heights are the outer ones; the title bar and borders are the system's.
    setFixedSize(Width, (shown ? 285 : 186) + serverRow_ - 30);
}

void ProxyDialog::onOkClicked() {
    ProxySettings settings;
    settings.useProxy = useProxyCheck->isChecked();
    settings.authorization = authorizationCheck->isChecked();
    // With the proxy off, the port and the login are not checked and settings.port keeps its
    // initial value, so a half-filled form can still be saved.
    if (settings.useProxy) {
        const std::optional<int> port = parseWholeNumber(portEdit->text().toStdString(), 0, 65535);
        if (!port) {
            showError_(this, "Invalid port number.");
            return;
        }
        settings.port = *port;
        if (settings.authorization && usernameEdit->text().isEmpty()) {
            showError_(this, "Username missing.");
            return;
        }
        if (settings.authorization && passwordEdit->text().isEmpty()) {
            showError_(this, "Password missing.");
            return;
        }
    }
    // An empty field is accepted and stands for DefaultPriceServer. The field is read even while
    // the local market's choice disables it.
    const QString server = serverEdit->text().trimmed();
    const QUrl serverUrl(server, QUrl::StrictMode);
    // The host and scheme are tested as well because a valid URL may lack them: "localhost:8080"
    // parses with "localhost" as its scheme and no host, and is refused.
    if (!server.isEmpty() && (!serverUrl.isValid() || serverUrl.host().isEmpty() ||
                              (serverUrl.scheme() != "http" && serverUrl.scheme() != "https"))) {
        showError_(this, tr("Invalid price server address."));
        return;
    }
    // These three are passed on for saving even when the proxy is switched off.
    settings.address = addressEdit->text();
    settings.username = usernameEdit->text();
    settings.password = passwordEdit->text();
    // The address needs no key: a key file in trouble must not keep it from being saved.
    setPriceServerAddress(server.isEmpty() ? DefaultPriceServer : server);
    // When the choice was not offered, the stored one is left as it is.
    if (localMarketCheck) setLocalMarketChosen(localMarketCheck->isChecked());
    // On failure the dialog stays open, with the server address and the local market's choice
    // already set.
    if (const Result<void> written = writeProxySettings(settings, keyFolder_); !written) {
        showError_(this, QString::fromLocal8Bit(written.error()));
        return;
    }
    close();
}

// The address is kept for when the local market is not chosen.
void ProxyDialog::onLocalMarketClicked() {
    // Requires localMarketCheck, which is null unless the local market was offered; the
    // constructor and startUp call or connect this only when it exists.
    const bool local = localMarketCheck->isChecked();
    serverLabel->setEnabled(!local);
    serverEdit->setEnabled(!local);
}

void ProxyDialog::onCancelClicked() {
    close();
}

} // namespace sv
