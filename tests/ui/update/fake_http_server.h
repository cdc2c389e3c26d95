#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <functional>
#include <memory>

namespace sv::testing {

// A one-purpose HTTP server on 127.0.0.1 for the client's failure paths: it answers each
// request with a fixed body (the n-th request with the n-th of several bodies, the last
// one again after the list ends), or sends a long body slowly, so that a test can cancel
// while the answer is arriving.
class FakeHttpServer final : public QObject {
  public:
    explicit FakeHttpServer(QByteArray body, bool stall = false)
        : FakeHttpServer(QList<QByteArray>{std::move(body)}, stall) {}
    explicit FakeHttpServer(QList<QByteArray> bodies, bool stall = false)
        : bodies_(std::move(bodies)), stall_(stall) {
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                auto received = std::make_shared<QByteArray>();
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket, received] {
                    *received += socket->readAll();
                    const qsizetype end = received->indexOf("\r\n\r\n");
                    if (end < 0) return;
                    lastRequest = received->left(end + 4);
                    requests.append(lastRequest);
                    received->remove(0, end + 4);
                    answer(socket);
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    quint16 port() const { return server_.serverPort(); }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }
    QByteArray statusLine = "HTTP/1.1 200 OK";
    // A slow server's pace: the body again every sendInterval ms, sendsAfterHead times more
    // (-1: for ever; 0: it stops after the head and the first body).
    int sendInterval = 50;
    int sendsAfterHead = -1;
    QByteArray lastRequest;     // the head of the latest request
    QList<QByteArray> requests; // the head of every request, in order

  private:
    void answer(QTcpSocket* socket) {
        const QByteArray body = bodies_.value(std::min(requests.size(), bodies_.size()) - 1);
        const QByteArray length = QByteArray::number(stall_ ? body.size() * 1000 : body.size());
        socket->write(statusLine +
                      "\r\nContent-Type: application/octet-stream\r\nContent-Length: " + length +
                      "\r\n\r\n" + body);
        if (!stall_) {
            socket->disconnectFromHost();
            return;
        }
        // A slow server: a little more of the body now and then, never all of it.
        auto* timer = new QTimer(socket);
        auto sends = std::make_shared<int>(sendsAfterHead);
        connect(timer, &QTimer::timeout, socket, [socket, body, timer, sends] {
            if (*sends == 0) return timer->stop();
            if (*sends > 0) --*sends;
            socket->write(body);
        });
        timer->start(sendInterval);
    }

    QTcpServer server_;
    QList<QByteArray> bodies_;
    bool stall_;
};

// A server that accepts every connection and then says nothing at all.
class SilentServer final : public QObject {
  public:
    SilentServer() {
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection())
                sockets_.append(socket);
        });
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }
    qsizetype connections() const { return sockets_.size(); }

  private:
    QTcpServer server_;
    QList<QTcpSocket*> sockets_; // children of the server, kept open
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
                     " HTTP/1.1\r\nHost: " + target.host().toLatin1() +
                     "\r\nConnection: close\r\n\r\n");
        QByteArray response;
        while (origin.waitForReadyRead(5000))
            response += origin.readAll();
        response += origin.readAll();
        ++relayed;
        client->write(response);
        client->disconnectFromHost();
    }

    QTcpServer server_;
    QByteArray expected_;
};

} // namespace sv::testing
