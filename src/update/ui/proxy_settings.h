#pragma once

#include "result/result.h"

#include <QString>

#include <filesystem>

class QNetworkAccessManager;

namespace sv {

// Where prices are fetched from when the user has set nothing else: the local demo server.
inline constexpr const char* DefaultPriceServer = "http://127.0.0.1:8750";

// The proxy settings of QSettings("Brackenly", "Proxy"). The password is held here in
// clear; it is stored protected.
struct ProxySettings {
    bool useProxy = false;
    bool authorization = false;
    int port = 0;
    QString address;
    QString username;
    QString password;
    bool hasOptions = false; // an "Options" value exists
    // Why a stored password could not be read back (password is then empty), else empty.
    QString passwordProblem;
};

// Returns the proxy settings as stored; a protected password is read back with the user's
// key, a value without the protection mark is taken as legacy clear text.
ProxySettings readProxySettings(const std::filesystem::path& keyFolder);

// Stores the settings in the order Address, Options, Username, Password (protected), in a
// settings file that only the user can read (mode 0600). Fails saying why when the password
// cannot be protected (nothing is stored then) or the settings cannot be written.
Result<void> writeProxySettings(const ProxySettings& settings,
                                const std::filesystem::path& keyFolder);

// Returns the "Options" value: bit 0 use proxy, bit 1 authorization, port from bit 2.
std::uint32_t proxyOptions(const ProxySettings& settings);

// Sets the proxy of the client from the stored settings, or no proxy. Returns why the
// request cannot go through the proxy (its stored password cannot be read), else an empty
// text: a proxy that needs a password is never sent an empty one in its place.
[[nodiscard]] QString applyProxySettings(QNetworkAccessManager& client,
                                         const std::filesystem::path& keyFolder);

// Returns the price server's base address ("server" of the Stockvane settings).
QString priceServerAddress();
void setPriceServerAddress(const QString& address);

// The market of the Stockvane folder: market.db there, served by a price server the window
// runs itself. Chosen unless the user picked an address instead ("localMarket" of the
// Stockvane settings); Import and Create Demo Market Here choose it.
bool hasLocalMarket(const std::filesystem::path& folder);
bool localMarketChosen();
void setLocalMarketChosen(bool chosen);
// True when updates of the folder's prices use its own market.
bool usesLocalMarket(const std::filesystem::path& folder);

// The folder of the user's protection key: the application's config folder.
std::filesystem::path defaultKeyFolder();

} // namespace sv
