// ferovine-bench-phones: the phones of the phone figures, in a process of
// their own so that the server's process measures only itself.
//
//   live <port> <count>
//     <count> phones on the live channel, each from an address of its own
//     (127.0.1.1, 127.0.1.2, ...). Prints "ready" once each has a state,
//     then "all <seq>" when the last of them has state <seq>. On "done" (a
//     line on its input) prints "arrivals <seq> <ns> <ns>..." for every
//     state seen, one time per phone (the steady clock, in nanoseconds; -1
//     for a phone that missed it), then "end", and exits.
//
//   attack <port> <addresses> <per address> silent|reconnect|live
//     From 127.0.2.1, 127.0.2.2, ... <per address> connections each that
//     send nothing (silent), that open again as soon as they are closed
//     (reconnect), or that open the live channel and never read (live).
//     Prints "attacking <open>" after a second, then holds until its input
//     says "done" or closes.
#include <QCoreApplication>
#include <QHash>
#include <QHostAddress>
#include <QNetworkProxy>
#include <QSocketNotifier>
#include <QTcpSocket>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

qint64 steadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// 127.<block>.<n / 250>.<n % 250 + 1>: one address for each n.
QHostAddress addressFor(int block, int n)
{
    return QHostAddress(quint32((127u << 24) | (quint32(block) << 16) | (quint32(n / 250) << 8) | quint32(n % 250 + 1)));
}

void say(const QByteArray &line)
{
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Calls `onLine` for each line of the standard input; `onEnd` when it closes.
void readInput(QObject *owner, std::function<void(const QByteArray &)> onLine, std::function<void()> onEnd)
{
    auto *notifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, owner);
    auto buffer = std::make_shared<QByteArray>();
    QObject::connect(notifier, &QSocketNotifier::activated, owner, [=] {
        char chunk[4096];
        const ssize_t got = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (got <= 0) {
            notifier->setEnabled(false);
            onEnd();
            return;
        }
        buffer->append(chunk, got);
        for (qsizetype end; (end = buffer->indexOf('\n')) >= 0;) {
            const QByteArray line = buffer->left(end).trimmed();
            buffer->remove(0, end + 1);
            onLine(line);
        }
    });
}

class Phones : public QObject {
public:
    Phones(quint16 port, int count) : m_port(port), m_count(count)
    {
        for (int i = 0; i < count; ++i)
            open(i);
        readInput(this, [this](const QByteArray &line) {
            if (line == "done")
                report();
        }, [this] { report(); });
    }

private:
    struct Phone {
        QTcpSocket socket;
        QByteArray buffer;
        bool seen = false;
    };

    void open(int i)
    {
        auto phone = std::make_unique<Phone>();
        QTcpSocket &socket = phone->socket;
        socket.bind(addressFor(1, i));
        connect(&socket, &QTcpSocket::connected, this,
                [&socket] { socket.write("GET /api/flux HTTP/1.1\r\nHost: bench\r\nAccept: text/event-stream\r\n\r\n"); });
        connect(&socket, &QTcpSocket::readyRead, this, [this, i] { read(i); });
        socket.connectToHost(QHostAddress::LocalHost, m_port);
        m_phones.push_back(std::move(phone));
    }

    void read(int i)
    {
        Phone &phone = *m_phones[std::size_t(i)];
        const qint64 t = steadyNs();
        phone.buffer += phone.socket.readAll();
        // Every state comes as "\nid: <seq>\ndata: ...".
        for (qsizetype at; (at = phone.buffer.indexOf("\nid: ")) >= 0;) {
            const qsizetype end = phone.buffer.indexOf('\n', at + 5);
            if (end < 0)
                break;
            arrived(i, phone.buffer.mid(at + 5, end - at - 5).toLongLong(), t);
            phone.buffer.remove(0, end);
        }
        if (phone.buffer.size() > 65536)
            phone.buffer = phone.buffer.right(64);
    }

    void arrived(int i, qint64 seq, qint64 t)
    {
        Phone &phone = *m_phones[std::size_t(i)];
        if (!phone.seen) {
            phone.seen = true;
            if (++m_seen == m_count)
                say("ready");
        }
        std::vector<qint64> &times = m_arrivals[seq];
        if (times.empty())
            times.assign(std::size_t(m_count), -1);
        if (times[std::size_t(i)] >= 0)
            return;
        times[std::size_t(i)] = t;
        if (++m_complete[seq] == m_count)
            say("all " + QByteArray::number(seq));
    }

    void report()
    {
        for (const auto &[seq, times] : m_arrivals) {
            QByteArray line = "arrivals " + QByteArray::number(seq);
            for (qint64 t : times)
                line += ' ' + QByteArray::number(t);
            say(line);
        }
        say("end");
        QCoreApplication::exit(0);
    }

    quint16 m_port;
    int m_count;
    int m_seen = 0;
    std::vector<std::unique_ptr<Phone>> m_phones;
    std::map<qint64, std::vector<qint64>> m_arrivals;
    QHash<qint64, int> m_complete;
};

class Attack : public QObject {
public:
    Attack(quint16 port, int addresses, int perAddress, const QByteArray &mode) : m_port(port), m_mode(mode)
    {
        for (int a = 0; a < addresses; ++a)
            for (int k = 0; k < perAddress; ++k)
                open(addressFor(2, a));
        QTimer::singleShot(1000, this, [this] { say("attacking " + QByteArray::number(m_open)); });
        readInput(this, [](const QByteArray &line) {
            if (line == "done")
                QCoreApplication::exit(0);
        }, [] { QCoreApplication::exit(0); });
    }

private:
    void open(const QHostAddress &from)
    {
        auto *socket = new QTcpSocket(this);
        socket->bind(from);
        if (m_mode == "live") {
            socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 2048);
            connect(socket, &QTcpSocket::connected, socket,
                    [socket] { socket->write("GET /api/flux HTTP/1.1\r\nHost: bench\r\n\r\n"); });
            socket->setReadBufferSize(1); // takes nothing
        }
        connect(socket, &QTcpSocket::connected, this, [this] { ++m_open; });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket, from] {
            --m_open;
            socket->deleteLater();
            if (m_mode == "reconnect")
                open(from);
        });
        connect(socket, &QTcpSocket::errorOccurred, this, [this, socket, from](QAbstractSocket::SocketError e) {
            if (e == QAbstractSocket::RemoteHostClosedError || socket->state() != QAbstractSocket::UnconnectedState)
                return; // disconnected follows
            socket->deleteLater();
            if (m_mode == "reconnect")
                QTimer::singleShot(10, this, [this, from] { open(from); });
        });
        socket->connectToHost(QHostAddress::LocalHost, m_port);
    }

    quint16 m_port;
    QByteArray m_mode;
    int m_open = 0;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Loopback only: no proxy is looked up for each connection.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args.at(1) == QLatin1String("live")) {
        Phones phones(quint16(args.at(2).toUInt()), args.at(3).toInt());
        return app.exec();
    }
    if (args.size() == 6 && args.at(1) == QLatin1String("attack")) {
        Attack attack(quint16(args.at(2).toUInt()), args.at(3).toInt(), args.at(4).toInt(), args.at(5).toLatin1());
        return app.exec();
    }
    std::fprintf(stderr, "usage: ferovine-bench-phones live <port> <count> | "
                         "attack <port> <addresses> <per address> silent|reconnect|live\n");
    return 2;
}
