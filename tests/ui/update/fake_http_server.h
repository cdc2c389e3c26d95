#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <functional>

namespace sv::testing {

// A one-purpose HTTP server on 127.0.0.1 for the client's failure paths: it answers every
// request with a fixed body, or sends a long body slowly, so that a test can cancel while
// the answer is arriving.
class FakeHttpServer final : public QObject {
public:
    explicit FakeHttpServer(QByteArray body, bool stall = false) : body_(std::move(body)), stall_(stall) {
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    quint16 port() const { return server_.serverPort(); }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }
    QByteArray lastRequest;

private:
    void answer(QTcpSocket* socket) {
        lastRequest += socket->readAll();
        if (!lastRequest.contains("\r\n\r\n")) return;
        const QByteArray length = QByteArray::number(stall_ ? body_.size() * 1000 : body_.size());
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                      length + "\r\n\r\n" + body_);
        if (!stall_) {
            socket->disconnectFromHost();
            return;
        }
        // A slow server: a little more of the body every 50 ms, never all of it.
        auto* timer = new QTimer(socket);
        connect(timer, &QTimer::timeout, socket, [this, socket] { socket->write(body_); });
        timer->start(50);
    }

    QTcpServer server_;
    QByteArray body_;
    bool stall_;
};

// A forwarding HTTP proxy on 127.0.0.1 that demands a user name and password.
class FakeProxy final : public QObject {
public:
    FakeProxy(QByteArray user, QByteArray password)
        : expected_("Basic " + (user + ":" + password).toBase64()) {
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                auto* request = new QByteArray;
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
                    *request += socket->readAll();
                    if (!request->contains("\r\n\r\n")) return;
                    relay(socket, *request);
                    request->clear();
                });
                connect(socket, &QTcpSocket::disconnected, socket, [socket, request] {
                    delete request;
                    socket->deleteLater();
                });
            }
        });
    }
    quint16 port() const { return server_.serverPort(); }
    int relayed = 0;
    int refused = 0;

private:
    void relay(QTcpSocket* client, const QByteArray& request) {
        if (!request.contains("Proxy-Authorization: " + expected_)) {
            ++refused;
            client->write("HTTP/1.1 407 Proxy Authentication Required\r\n"
                          "Proxy-Authenticate: Basic realm=\"test\"\r\nContent-Length: 0\r\n\r\n");
            return;
        }
        // "GET http://host:port/path HTTP/1.1": fetch the path from the origin server.
        const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
        const QUrl target(QString::fromLatin1(words.value(1)));
        QTcpSocket origin;
        origin.connectToHost(target.host(), static_cast<quint16>(target.port(80)));
        if (!origin.waitForConnected(5000)) return;
        origin.write("GET " + target.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority) +
                     " HTTP/1.1\r\nHost: " + target.host().toLatin1() + "\r\nConnection: close\r\n\r\n");
        QByteArray response;
        while (origin.waitForReadyRead(5000)) response += origin.readAll();
        response += origin.readAll();
        ++relayed;
        client->write(response);
        client->disconnectFromHost();
    }

    QTcpServer server_;
    QByteArray expected_;
};

} // namespace sv::testing
