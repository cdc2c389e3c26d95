#include "local_server.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#endif

namespace sv {

namespace {

// How long a starting server may take to announce its port.
constexpr qint64 StartTimeoutMs = 15'000;

// The addresses of the servers running now, for the download thread's choice of proxy.
QMutex runningMutex;
QSet<QString> runningAddresses;

// The error output kept for a message: a server that cannot start says why in its last lines.
constexpr qsizetype ErrorTextKept = 2000;

} // namespace

LocalServer::LocalServer(QString program, QString folder, QObject* parent)
    : QObject(parent), program_(std::move(program)), folder_(std::move(folder)) {
    process_.setWorkingDirectory(folder_);
#ifdef Q_OS_LINUX
    // Should the window itself die, the server goes with it rather than keep its port.
    process_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
#endif
    // Once the port is known the output is not needed; it is read so the pipes never fill.
    connect(&process_, &QProcess::readyReadStandardError, this, &LocalServer::keepErrorText);
    connect(&process_, &QProcess::readyReadStandardOutput, this, [this] {
        if (address_.isValid()) process_.readAllStandardOutput(); // not while the port is awaited
    });
}

LocalServer::~LocalServer() {
    stop();
}

bool LocalServer::runsAt(const QUrl& address) {
    const QMutexLocker lock(&runningMutex);
    return runningAddresses.contains(address.adjusted(QUrl::StripTrailingSlash).toString());
}

// Records the address the server runs at (an empty one once it has stopped).
void LocalServer::setAddress(const QUrl& address) {
    const QMutexLocker lock(&runningMutex);
    if (address_.isValid()) runningAddresses.remove(address_.toString());
    address_ = address;
    if (address_.isValid()) runningAddresses.insert(address_.toString());
}

int LocalServer::announcedPort(const QByteArray& line) {
    static const QRegularExpression listening(
        QStringLiteral("^listening on 127\\.0\\.0\\.1:(\\d{1,5})\\s*$"));
    const QRegularExpressionMatch match = listening.match(QString::fromLatin1(line));
    if (!match.hasMatch()) return 0;
    const int port = match.captured(1).toInt();
    return port > 0 && port <= 65535 ? port : 0;
}

QUrl LocalServer::address(QString& problem) {
    if (running() && address_.isValid()) return address_;
    setAddress({});
    problem = start();
    return problem.isEmpty() ? address_ : QUrl();
}

void LocalServer::keepErrorText() {
    errorText_ += process_.readAllStandardError();
    if (errorText_.size() > ErrorTextKept) errorText_ = errorText_.right(ErrorTextKept);
}

// Starts `serve` on a free loopback port and waits for the line that names the port.
QString LocalServer::start() {
    if (!QFileInfo(program_).isExecutable())
        return tr("The price server program %1 was not found.").arg(program_);
    if (!QFileInfo::exists(folder_ + QStringLiteral("/market.db")))
        return tr("There is no market.db in %1.").arg(folder_);
    stop();
    errorText_.clear();
    process_.start(program_,
                   {QStringLiteral("serve"), QStringLiteral("--db"), QStringLiteral("market.db"),
                    QStringLiteral("--host"), QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
                    QStringLiteral("0")});
    const QDeadlineTimer deadline(StartTimeoutMs);
    if (!process_.waitForStarted(static_cast<int>(deadline.remainingTime())))
        return tr("The price server program %1 could not be started.").arg(program_);
    int port = 0;
    while (port == 0 && running() && !deadline.hasExpired()) {
        if (!process_.canReadLine()) {
            process_.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
            continue;
        }
        port = announcedPort(process_.readLine());
    }
    if (port == 0) {
        const bool ended = !running();
        stop();
        keepErrorText();
        const QString said = QString::fromLocal8Bit(errorText_).trimmed().section('\n', -1);
        if (!ended) return tr("The price server on this computer did not start in time.");
        return said.isEmpty()
                   ? tr("The price server on this computer could not start.")
                   : tr("The price server on this computer could not start: %1").arg(said);
    }
    setAddress(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)));
    return {};
}

void LocalServer::stop() {
    setAddress({});
    if (process_.state() == QProcess::NotRunning) return;
    process_.terminate();
    if (!process_.waitForFinished(5000)) {
        process_.kill();
        process_.waitForFinished(2000);
    }
}

} // namespace sv
