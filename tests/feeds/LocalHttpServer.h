#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <utility>

// A small HTTP server on 127.0.0.1 for the suites of the feed and weather clients: each path
// answers what the test put there, and every request is counted. One request per connection.
class LocalHttpServer {
public:
    struct Reply {
        int status = 200;
        QByteArray contentType = "application/xml";
        QByteArray body;
        QByteArray location; // for redirects
    };

    LocalHttpServer()
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                serve(socket);
        });
    }

    bool isListening() const { return m_server.isListening(); }
    QUrl url(const QString& path) const { return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path)); }

    void put(const QString& path, const QByteArray& body, const QByteArray& contentType = "application/xml")
    {
        m_replies.insert(path, Reply{200, contentType, body, {}});
    }
    void put(const QString& path, const Reply& reply) { m_replies.insert(path, reply); }
    void redirect(const QString& path, const QByteArray& location) { m_replies.insert(path, Reply{302, "text/plain", {}, location}); }
    // More header lines for the path's answers, each ending in "\r\n".
    void setHeaders(const QString& path, const QByteArray& lines) { m_headers.insert(path, lines); }

    // Requests for the path get no answer until release(); a client that gives up on one
    // before counts as abandoned.
    void hold(const QString& path) { m_held.insert(path); }
    void release()
    {
        m_held.clear();
        for (const auto& [socket, reply] : std::exchange(m_waiting, {})) {
            if (socket)
                answer(socket, reply);
        }
    }
    int abandonedRequests() const { return m_abandoned; }

    // Requests so far for the path (with its query), and the last full target asked for.
    int requests(const QString& path) const { return m_requests.value(path); }
    int totalRequests() const { return m_total; }
    QByteArray lastTarget() const { return m_lastTarget; }

private:
    void serve(QTcpSocket* socket)
    {
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            buffer->append(socket->readAll());
            if (!buffer->contains("\r\n\r\n"))
                return;
            const QList<QByteArray> requestLine = buffer->left(buffer->indexOf("\r\n")).split(' ');
            const QByteArray target = requestLine.value(1);
            m_lastTarget = target;
            const QString path = QString::fromUtf8(target.left(target.contains('?') ? target.indexOf('?') : target.size()));
            ++m_total;
            m_requests[path] += 1;
            const Reply reply = m_replies.value(path, Reply{404, "text/plain", "not found", {}});
            if (m_held.contains(path)) {
                QObject::connect(socket, &QTcpSocket::disconnected, &m_server, [this] { ++m_abandoned; });
                m_waiting.append({QPointer<QTcpSocket>(socket), reply});
                return;
            }
            answer(socket, reply, m_headers.value(path));
        });
    }

    static void answer(QTcpSocket* socket, const Reply& reply, const QByteArray& moreHeaders = {})
    {
        QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + (reply.status == 200 ? " OK" : " Other") + "\r\n";
        head += "Content-Type: " + reply.contentType + "\r\n";
        head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
        if (!reply.location.isEmpty())
            head += "Location: " + reply.location + "\r\n";
        head += moreHeaders;
        head += "Connection: close\r\n\r\n";
        // A held request that is answered no longer counts as given up.
        QObject::disconnect(socket, &QTcpSocket::disconnected, nullptr, nullptr);
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        socket->write(head);
        socket->write(reply.body);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QString, Reply> m_replies;
    QHash<QString, QByteArray> m_headers;
    QHash<QString, int> m_requests;
    QSet<QString> m_held;
    QList<std::pair<QPointer<QTcpSocket>, Reply>> m_waiting;
    int m_abandoned = 0;
    int m_total = 0;
    QByteArray m_lastTarget;
};
