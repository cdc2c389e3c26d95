/*
 * Proxy choices and price source choices sit in two separate QSettings stores, opened afresh for
 * each call, so nothing is cached here between calls. Saving packs the two switches and the port
 * into one number and protects the password with a key file in the caller's folder; reading undoes
 * both. A client is set up from what is stored at that moment, so a saved change counts from the
 * next applyProxySettings call. Writer and reader must be given the same key folder, because the
 * password is opened with the key found there.
 */
#include "proxy_settings.h"

#include "platform/file_results.h"
#include "platform/files.h"
#include "settings/settings_keys.h"
#include "update/secret.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QSettings>
#include <QStandardPaths>

#include <stdexcept>

namespace sv {

namespace {

constexpr const char* KeyFileName = "proxy.key";

namespace keys = settings_keys;

// QSettings cannot be copied: returning the temporary directly builds it in the caller's variable,
// while a named local would not compile.
QSettings proxyStore() {
    return QSettings(keys::Organization, keys::ProxyApplication);
}

QSettings windowStore() {
    return QSettings(keys::Organization, keys::Application);
}

std::filesystem::path keyFile(const std::filesystem::path& folder) {
    return folder / KeyFileName;
}

// Makes the settings file readable by the user alone: made empty with mode 0600 before the
// first write (QSettings' atomic save keeps the mode of the file it replaces), and set to
// 0600 afterwards in case it was made more open by something else.
void keepPrivate(const QString& fileName) {
#ifdef Q_OS_WIN
    // There the settings are in the user's own part of the registry, not in a file.
    Q_UNUSED(fileName);
#else
    const std::filesystem::path path = QFile::encodeName(fileName).toStdString();
    std::filesystem::create_directories(path.parent_path());
    if (const Result<int, platform::FileFailure> created = platform::createNewFile(path, 0600))
        platform::closeFile(*created);
    platform::setPathMode(path, 0600);
#endif
}

} // namespace

std::uint32_t proxyOptions(const ProxySettings& settings) {
    // The three parts use separate bits, so adding them joins them without carries: proxy on,
    // authorization on, port 8080 gives 1 + 2 + 32320 = 32323.
    return (settings.useProxy ? 1u : 0u) + (settings.authorization ? 2u : 0u) +
           static_cast<std::uint32_t>(settings.port) * 4u;
}

ProxySettings readProxySettings(const std::filesystem::path& keyFolder) {
    QSettings store = proxyStore();
    ProxySettings settings;
    const QVariant options = store.value(keys::ProxyOptions);
    bool ok = false;
    const qulonglong value = options.toULongLong(&ok);
    // A missing or non-numeric value leaves the switches off and hasOptions false, which
    // applyProxySettings takes as no proxy.
    if (options.isValid() && ok) {
        settings.hasOptions = true;
        settings.useProxy = value & 1u;
        settings.authorization = value & 2u;
        // The mask keeps 30 bits, so even an oversized stored number gives a port that fits a
        // non-negative int; 32323 >> 2 is 8080 again.
        settings.port = static_cast<int>((value >> 2) & 0x3FFFFFFFu);
    }
    settings.address = store.value(keys::ProxyAddress).toString();
    settings.username = store.value(keys::ProxyUsername).toString();
    const std::string stored = store.value(keys::ProxyPassword).toString().toStdString();
    // A password that cannot be opened does not fail the read: the other settings are still
    // returned, with the reason beside them.
    const Result<std::string> opened = unprotectSecret(stored, keyFile(keyFolder));
    if (opened) {
        settings.password = QString::fromStdString(*opened);
    } else {
        settings.passwordProblem = QObject::tr("The stored proxy password cannot be read. %1")
                                       .arg(QString::fromStdString(opened.error()));
    }
    return settings;
}

Result<void> writeProxySettings(const ProxySettings& settings,
                                const std::filesystem::path& keyFolder) {
    try {
        std::filesystem::create_directories(keyFolder);
    } catch (const std::filesystem::filesystem_error& error) {
        return Failure{error.what()};
    }
    // Done before the store is opened, so a failure here leaves the earlier settings as they were.
    const Result<std::string> protectedPassword =
        protectSecret(settings.password.toStdString(), keyFile(keyFolder));
    if (!protectedPassword) return protectedPassword.failure();
    QSettings store = proxyStore();
    keepPrivate(store.fileName());
    store.setValue(keys::ProxyAddress, settings.address);
    store.setValue(keys::ProxyOptions, proxyOptions(settings));
    store.setValue(keys::ProxyUsername, settings.username);
    store.setValue(keys::ProxyPassword, QString::fromStdString(*protectedPassword));
    // setValue only changes values in memory; sync writes them out, so that status can report a
    // failed write.
    store.sync();
    if (store.status() != QSettings::NoError)
        return Failure{"The proxy settings could not be stored."};
    keepPrivate(store.fileName());
    return {};
}

QString applyProxySettings(QNetworkAccessManager& client, const std::filesystem::path& keyFolder) {
    const ProxySettings settings = readProxySettings(keyFolder);
    if (!settings.hasOptions || !settings.useProxy) {
        // Set explicitly, so a client that had a proxy from an earlier call goes direct again.
        client.setProxy(QNetworkProxy::NoProxy);
        return {};
    }
    // An unreadable password matters only if the proxy wants one. The client keeps its former
    // proxy on this return, so the caller must not send the request.
    if (settings.authorization && !settings.passwordProblem.isEmpty())
        return settings.passwordProblem;
    QNetworkProxy proxy(QNetworkProxy::HttpProxy, settings.address,
                        static_cast<quint16>(settings.port));
    if (settings.authorization) {
        proxy.setUser(settings.username);
        proxy.setPassword(settings.password);
    }
    client.setProxy(proxy);
    return {};
}

QString priceServerAddress() {
    return windowStore().value(keys::PriceServer, DefaultPriceServer).toString();
}

void setPriceServerAddress(const QString& address) {
    windowStore().setValue(keys::PriceServer, address);
}

bool hasLocalMarket(const std::filesystem::path& folder) {
    std::error_code error;
    // The error_code form answers false for a missing or unreadable folder instead of throwing.
    return std::filesystem::is_regular_file(folder / "market.db", error);
}

bool localMarketChosen() {
    // Without a stored choice the answer is true, so a folder with a market.db uses it from the
    // start.
    return windowStore().value(keys::LocalMarket, true).toBool();
}

void setLocalMarketChosen(bool chosen) {
    windowStore().setValue(keys::LocalMarket, chosen);
}

bool usesLocalMarket(const std::filesystem::path& folder) {
    return hasLocalMarket(folder) && localMarketChosen();
}

std::filesystem::path defaultKeyFolder() {
    // Qt only names this folder and it may not exist yet; writeProxySettings creates it before the
    // key is needed.
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation).toStdString();
}

} // namespace sv
