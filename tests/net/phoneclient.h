/*
 * Speaks HTTP to the phone server from the client's side, at three levels of control. The two Qt
 * clients work through signals: they send once connected and gather what arrives, so a test must
 * let the event loop run before looking at their state. The live one also cuts the stream into
 * events as the bytes come in. The third blocks on a system socket and needs no event loop; its
 * caller connects, sends, then reads with a time limit. All three can bind to a chosen local
 * address first, which lets one machine appear as several phones.
 */
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QElapsedTimer>
#include <QList>
#include <QTcpSocket>
#include <cerrno>
#include <netinet/in.h>
#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ferovine::test {

// One raw exchange with the phone server: the bytes sent as they are, the
// answer kept until the server closes the connection.
class RawExchange : public QObject {
public:
    // The handlers are connected before connectToHost so that no signal is missed. Binding also
    // has to come first, because it fixes the source address the server sees; a null `from` leaves
    // that choice to the system.
    RawExchange(quint16 port, QByteArray request, const QHostAddress &from = {},
                const QHostAddress &to = QHostAddress(QHostAddress::LocalHost))
        : m_request(std::move(request))
    {
        if (!from.isNull())
            m_socket.bind(from);
        connect(&m_socket, &QTcpSocket::connected, this, [this] { m_socket.write(m_request); });
        connect(&m_socket, &QTcpSocket::readyRead, this, [this] { m_answer += m_socket.readAll(); });
        connect(&m_socket, &QTcpSocket::disconnected, this, [this] { m_closed = true; });
        // Only the far end closing counts as closed. Another error, such as a refused connection,
        // does not set the flag here.
        connect(&m_socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
            if (e == QAbstractSocket::RemoteHostClosedError)
                m_closed = true;
        });
        m_socket.connectToHost(to, port);
    }
    bool closed() const { return m_closed; }
    QByteArray answer() const { return m_answer; }
    // Gives 0 while the answer does not yet start with a full "HTTP/1.1 ". That prefix is nine
    // bytes long, so the code is the three after it.
    int status() const
    {
        // "HTTP/1.1 200 OK"
        return m_answer.startsWith("HTTP/1.1 ") ? m_answer.mid(9, 3).toInt() : 0;
    }
    QByteArray head() const { return m_answer.left(m_answer.indexOf("\r\n\r\n")); }
    QByteArray body() const
    {
        // The four bytes skipped are the blank line's two CRLF pairs. An empty result may mean an
        // empty body or a head still incomplete.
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
    explicit LiveClient(quint16 port, const QHostAddress &from = {},
                        const QHostAddress &to = QHostAddress(QHostAddress::LocalHost))
    {
        if (!from.isNull())
            m_socket.bind(from);
        connect(&m_socket, &QTcpSocket::connected, this,
                [this] { m_socket.write("GET /api/flux HTTP/1.1\r\nHost: x\r\nAccept: text/event-stream\r\n\r\n"); });
        connect(&m_socket, &QTcpSocket::readyRead, this, [this] { read(); });
        connect(&m_socket, &QTcpSocket::disconnected, this, [this] { m_closed = true; });
        m_socket.connectToHost(to, port);
    }
    const QList<QJsonObject> &states() const { return m_states; }
    // Also 0 when the last state carries no "seq", so 0 alone does not prove that nothing was
    // received.
    quint64 lastSeq() const { return m_states.isEmpty() ? 0 : quint64(m_states.last().value(QLatin1String("seq")).toInteger()); }
    int status() const { return m_status; }
    bool closed() const { return m_closed; }
    int pings() const { return m_pings; }
    // Every byte received, head included.
    qint64 bytesRead() const { return m_bytesRead; }
    QTcpSocket &socket() { return m_socket; }

private:
    // The network may cut the stream anywhere, so bytes collect in the buffer and only complete
    // parts are taken out; the rest waits for the next call.
    void read()
    {
        const QByteArray bytes = m_socket.readAll();
        m_bytesRead += bytes.size();
        m_buffer += bytes;
        // A zero status doubles as the mark that the head is still to come. Once it is parsed and
        // removed, the buffer starts at the first event.
        if (m_status == 0) {
            const qsizetype end = m_buffer.indexOf("\r\n\r\n");
            if (end < 0)
                return;
            m_status = m_buffer.mid(9, 3).toInt();
            m_buffer.remove(0, end + 4);
        }
        // A blank line ends an event. With "data: {}\n\ndata: {" in the buffer, one event is taken
        // and "data: {" stays for later.
        for (qsizetype end; (end = m_buffer.indexOf("\n\n")) >= 0;) {
            const QByteArray event = m_buffer.left(end);
            m_buffer.remove(0, end + 2);
            if (event.contains("event: ping"))
                ++m_pings;
            for (const QByteArray &line : event.split('\n')) {
                // Only events without a name are states, so a ping's data is not counted as one.
                // Data that is not a JSON object still appends an empty object.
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
    qint64 m_bytesRead = 0;
    bool m_closed = false;
};

// A plain blocking socket, for what Qt hides: a receive buffer of a chosen
// size (a phone that stops reading fills it at once) and how the stream
// ended, closed or reset. The server runs on its own thread, so blocking
// here holds nothing up.
class PlainClient {
public:
    // Open means the time ran out with the connection still up.
    enum class End { Open, Closed, Reset };

    PlainClient(quint16 port, const char *from = nullptr, int receiveBuffer = 0)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // Set before connect, because the window scale offered to the server is settled during the
        // handshake.
        if (receiveBuffer > 0)
            ::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        // Caps a blocked send at five seconds, so a server that stops reading cannot hang the
        // test.
        timeval limit{5, 0};
        ::setsockopt(m_fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
        // Zeroed, so binding below uses port 0 and the system picks a free one; the server's port
        // is filled in only afterwards.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        if (from) {
            ::inet_pton(AF_INET, from, &address.sin_addr);
            ::bind(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
        }
        ::inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
        address.sin_port = htons(port);
        m_connected = ::connect(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    }
    ~PlainClient() { ::close(m_fd); }
    // A copy would close the same descriptor twice.
    PlainClient(const PlainClient &) = delete;
    PlainClient &operator=(const PlainClient &) = delete;

    bool connected() const { return m_connected; }
    // Everything sent, or false with errno (EPIPE, ECONNRESET...).
    bool send(const QByteArray &bytes)
    {
        for (qsizetype at = 0; at < bytes.size();) {
            // MSG_NOSIGNAL turns a write to a closed connection into an EPIPE error instead of a
            // signal that would kill the test. The kernel may take only part of the bytes, hence
            // the loop.
            const ssize_t n = ::send(m_fd, bytes.constData() + at, size_t(bytes.size() - at), MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            at += n;
        }
        return true;
    }
    // Reads into received() until the server closes or resets, or `ms` pass.
    End readToEnd(int ms)
    {
        QElapsedTimer clock;
        clock.start();
        char chunk[65536];
        while (clock.elapsed() < ms) {
            pollfd p{m_fd, POLLIN, 0};
            // A timeout and an interrupted wait both come here; the loop condition decides whether
            // time is left.
            if (::poll(&p, 1, int(ms - clock.elapsed())) <= 0)
                continue;
            const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, 0);
            if (n > 0)
                m_received.append(chunk, n);
            else if (n == 0)
                return End::Closed;
            else if (errno == ECONNRESET)
                return End::Reset;
            else if (errno != EINTR && errno != EAGAIN)
                return End::Reset;
        }
        return End::Open;
    }
    const QByteArray &received() const { return m_received; }
    int status() const { return m_received.startsWith("HTTP/1.1 ") ? m_received.mid(9, 3).toInt() : 0; }

private:
    int m_fd = -1;
    bool m_connected = false;
    QByteArray m_received;
};

} // namespace ferovine::test
