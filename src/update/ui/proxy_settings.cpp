#include "proxy_settings.h"

#include "update/secret.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QSettings>
#include <QStandardPaths>

#include <stdexcept>

namespace sv {

namespace {

constexpr const char* KeyFileName = "proxy.key";

QSettings proxyStore() { return QSettings("Brackenly", "Proxy"); }

std::filesystem::path keyFile(const std::filesystem::path& folder) { return folder / KeyFileName; }

} // namespace

std::uint32_t proxyOptions(const ProxySettings& settings) {
    return (settings.useProxy ? 1u : 0u) + (settings.authorization ? 2u : 0u) +
           static_cast<std::uint32_t>(settings.port) * 4u;
}

ProxySettings readProxySettings(const std::filesystem::path& keyFolder) {
    QSettings store = proxyStore();
    ProxySettings settings;
    const QVariant options = store.value("Options");
    bool ok = false;
    const qulonglong value = options.toULongLong(&ok);
    if (options.isValid() && ok) {
        settings.hasOptions = true;
        settings.useProxy = value & 1u;
        settings.authorization = value & 2u;
        settings.port = static_cast<int>((value >> 2) & 0x3FFFFFFFu);
    }
    settings.address = store.value("Address").toString();
    settings.username = store.value("Username").toString();
    const std::string stored = store.value("Password").toString().toStdString();
    const std::optional<std::string> clear = unprotectSecret(stored, keyFile(keyFolder));
    settings.password = clear ? QString::fromStdString(*clear) : QString();
    return settings;
}

void writeProxySettings(const ProxySettings& settings, const std::filesystem::path& keyFolder) {
    std::filesystem::create_directories(keyFolder);
    const std::string protectedPassword =
        protectSecret(settings.password.toStdString(), keyFile(keyFolder));
    QSettings store = proxyStore();
    store.setValue("Address", settings.address);
    store.setValue("Options", proxyOptions(settings));
    store.setValue("Username", settings.username);
    store.setValue("Password", QString::fromStdString(protectedPassword));
    store.sync();
    if (store.status() != QSettings::NoError)
        throw std::runtime_error("The proxy settings could not be stored.");
}

void applyProxySettings(QNetworkAccessManager& client, const std::filesystem::path& keyFolder) {
    const ProxySettings settings = readProxySettings(keyFolder);
    if (!settings.hasOptions || !settings.useProxy) {
        client.setProxy(QNetworkProxy::NoProxy);
        return;
    }
    QNetworkProxy proxy(QNetworkProxy::HttpProxy, settings.address,
                        static_cast<quint16>(settings.port));
    if (settings.authorization) {
        proxy.setUser(settings.username);
        proxy.setPassword(settings.password);
    }
    client.setProxy(proxy);
}

QString priceServerAddress() {
    return QSettings("Brackenly", "Stockvane").value("server", DefaultPriceServer).toString();
}

void setPriceServerAddress(const QString& address) {
    QSettings("Brackenly", "Stockvane").setValue("server", address);
}

std::filesystem::path defaultKeyFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation).toStdString();
}

} // namespace sv
