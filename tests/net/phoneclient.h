#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QTcpSocket>

namespace ferovine::test {

// One raw exchange with the phone server: the bytes sent as they are, the
// answer kept until the server closes the connection.
class RawExchange : public QObject {
public:
    RawExchange(quint16 port, QByteArray request, const QHostAddress &from = {})
        : m_request(std::move(request))
    {
        if (!from.isNull())
            m_socket.bind(from);
        connect(&m_socket, &QTcpSocket::connected, this, [this] { m_socket.write(m_request); });
        connect(&m_socket, &QTcpSocket::readyRead, this, [this] { m_answer += m_socket.readAll(); });
        connect(&m_socket, &QTcpSocket::disconnected, this, [this] { m_closed = true; });
        connect(&m_socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
            if (e == QAbstractSocket::RemoteHostClosedError)
                m_closed = true;
        });
        m_socket.connectToHost(QHostAddress::LocalHost, port);
    }
    bool closed() const { return m_closed; }
    QByteArray answer() const { return m_answer; }
    int status() const
    {
        // "HTTP/1.1 200 OK"
        return m_answer.startsWith("HTTP/1.1 ") ? m_answer.mid(9, 3).toInt() : 0;
    }
    QByteArray head() const { return m_answer.left(m_answer.indexOf("\r\n\r\n")); }
    QByteArray body() const
    {
        const qsizetype end = m_answer.indexOf("\r\n\r\n");
        return end < 0 ? QByteArray() : m_answer.mid(end + 4);
    }
    QTcpSocket &socket() { return m_socket; }

private:
    QTcpSocket m_socket;
    QByteArray m_request;
    QByteArray m_answer;
    bool m_closed = false;
};

// A phone on the live channel: every state it received, parsed, in order.
class LiveClient : public QObject {
public:
    explicit LiveClient(quint16 port, const QHostAddress &from = {})
    {
        if (!from.isNull())
            m_socket.bind(from);
        connect(&m_socket, &QTcpSocket::connected, this,
                [this] { m_socket.write("GET /api/flux HTTP/1.1\r\nHost: x\r\nAccept: text/event-stream\r\n\r\n"); });
        connect(&m_socket, &QTcpSocket::readyRead, this, [this] { read(); });
        connect(&m_socket, &QTcpSocket::disconnected, this, [this] { m_closed = true; });
        m_socket.connectToHost(QHostAddress::LocalHost, port);
    }
    const QList<QJsonObject> &states() const { return m_states; }
    quint64 lastSeq() const { return m_states.isEmpty() ? 0 : quint64(m_states.last().value(QLatin1String("seq")).toInteger()); }
    int status() const { return m_status; }
    bool closed() const { return m_closed; }
    int pings() const { return m_pings; }
    QTcpSocket &socket() { return m_socket; }

private:
    void read()
    {
        m_buffer += m_socket.readAll();
        if (m_status == 0) {
            const qsizetype end = m_buffer.indexOf("\r\n\r\n");
            if (end < 0)
                return;
            m_status = m_buffer.mid(9, 3).toInt();
            m_buffer.remove(0, end + 4);
        }
        for (qsizetype end; (end = m_buffer.indexOf("\n\n")) >= 0;) {
            const QByteArray event = m_buffer.left(end);
            m_buffer.remove(0, end + 2);
            if (event.contains("event: ping"))
                ++m_pings;
            for (const QByteArray &line : event.split('\n')) {
                if (line.startsWith("data: ") && !event.contains("event: "))
                    m_states.append(QJsonDocument::fromJson(line.mid(6)).object());
            }
        }
    }

    QTcpSocket m_socket;
    QByteArray m_buffer;
    QList<QJsonObject> m_states;
    int m_status = 0;
    int m_pings = 0;
    bool m_closed = false;
};

} // namespace ferovine::test
