#pragma once

#include <QObject>
#include <QProcess>
#include <QString>
#include <QUrl>

namespace sv {

// The price server of the market in the Stockvane folder (market.db), run by the window
// itself: started on the first update on a free loopback port, kept for later updates and
// stopped with the window, so nothing else needs to be running and nothing is left behind.
class LocalServer final : public QObject {
    Q_OBJECT
  public:
    // `program` is the stockvane-priceserver executable, `folder` the Stockvane folder.
    LocalServer(QString program, QString folder, QObject* parent = nullptr);
    ~LocalServer() override;

    // Returns the address of the running server, starting it when it does not run; on
    // failure returns an empty address and sets `problem` to what went wrong.
    QUrl address(QString& problem);

    // True while the server process runs.
    bool running() const { return process_.state() != QProcess::NotRunning; }
    qint64 processId() const { return process_.processId(); }

    // Stops the server and waits for it to end.
    void stop();

    // True when the address is that of a server run by a LocalServer (any thread).
    static bool runsAt(const QUrl& address);

    // The port announced by a line "listening on 127.0.0.1:PORT", or 0.
    static int announcedPort(const QByteArray& line);

  private:
    QString start();
    void setAddress(const QUrl& address);
    void keepErrorText();

    QString program_;
    QString folder_;
    QProcess process_;
    QUrl address_;
    QByteArray errorText_; // the end of what the server wrote on its error output
};

} // namespace sv
