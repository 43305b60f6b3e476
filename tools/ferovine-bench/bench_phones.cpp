// Phone figures, the phones in a process of their own (ferovine-bench-phones)
// on loopback, each from an address of its own, the server with its usual
// limits:
// - a draw's own time with 500 phones on the live channel against none (the
//   draw call alone, then the draw with its state handed to every socket),
//   one draw every 40 ms in both;
// - the time from a draw to each phone's update (median, 99th percentile,
//   and the last phone's per draw);
// - the share of a phone's requests served while 11 addresses hold 50
//   connections each: silent ones, ones that open again at once when closed,
//   and live channels that never read.
#include "bench.h"
#include "draw/drawsession.h"
#include "models/game.h"
#include "models/lottocard.h"
#include "net/phoneserver.h"
#include "store/box.h"
#include "store/boxstore.h"
#include "store/recordadapters.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <arpa/inet.h>
#include <chrono>
#include <map>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace bench {
namespace {
using namespace ferovine;

constexpr int Phones = 500;
constexpr int SoldCards = 2000;
constexpr int Draws = 60;
constexpr int AttackAddresses = 11;
constexpr int AttackPerAddress = 50;
constexpr int NormalRequests = 200;
// Draws are paced the same with and without phones: back to back, the draw
// with no phone would run on caches the phones' updates empty in between, and
// the ratio would measure that rather than the draw. A hall draws a number
// every few seconds.
constexpr int DrawPaceMs = 100;

qint64 steadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void fillEvening(BoxStore &store)
{
    auto cards = store.open(QString::fromLatin1(CardsBoxName));
    QList<std::pair<BoxKey, Value>> chunk;
    for (int i = 1; i <= SoldCards; ++i) {
        auto card = std::make_shared<LottoCard>(i, QStringLiteral("Série 1"), QString(), CardState::Sold,
                                                QStringLiteral("Comité des fêtes"),
                                                QStringLiteral("Acheteur %1").arg(i), false);
        card->numbersList = LottoCard::generateCardNumbers();
        chunk.append({card->id, Value(card)});
        if (chunk.size() == 500) {
            cards->putMany(chunk);
            chunk.clear();
        }
    }
    auto game = std::make_shared<Game>(1, QStringLiteral("Partie 1"), GameType::FullCard, QStringLiteral("Lot 1"),
                                       false, false, GameState::Draft, QList<qint64>{}, QString());
    store.open(QString::fromLatin1(GamesBoxName))->put(game->id, Value(game));
    store.closeAll();
}

// Runs events until `done` holds or `ms` pass, sleeping while nothing happens.
bool waitFor(const std::function<bool()> &done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    QTimer wake; // wakes the wait now and then to look at the clock
    wake.start(20);
    while (!done()) {
        if (clock.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// The phones' process: lines in, lines out.
class Child {
public:
    explicit Child(const QStringList &args)
    {
        m_process.setProgram(QStringLiteral(FEROVINE_BENCH_PHONES_PATH));
        m_process.setArguments(args);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput, &m_process, [this] {
            m_buffer += m_process.readAllStandardOutput();
            for (qsizetype end; (end = m_buffer.indexOf('\n')) >= 0;) {
                m_lines.append(m_buffer.left(end));
                m_buffer.remove(0, end + 1);
            }
        });
        m_process.start();
        m_process.waitForStarted();
    }
    ~Child()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.closeWriteChannel();
            if (!m_process.waitForFinished(5000))
                m_process.kill();
            m_process.waitForFinished(1000);
        }
    }
    // The next line; empty after `ms`.
    QByteArray line(int ms)
    {
        waitFor([this] { return !m_lines.isEmpty() || m_process.state() == QProcess::NotRunning; }, ms);
        return m_lines.isEmpty() ? QByteArray() : m_lines.takeFirst();
    }
    void say(const QByteArray &line) { m_process.write(line + '\n'); }

private:
    QProcess m_process;
    QByteArray m_buffer;
    QList<QByteArray> m_lines;
};

struct Run {
    std::vector<double> drawMs;     // the draw call alone
    std::vector<double> drawSendMs; // the draw and its state handed to every socket
    std::map<qint64, qint64> startNs; // the draw of each state began
};

Run drawSeries(DrawSession &session, PhoneServer &server, Child *phones)
{
    Run run;
    session.resetDraw();
    QCoreApplication::processEvents();
    QList<int> numbers;
    for (int n = 1; n <= 90; ++n)
        numbers.append(n);
    auto *random = QRandomGenerator::global();
    for (qsizetype i = numbers.size() - 1; i > 0; --i)
        numbers.swapItemsAt(i, qsizetype(random->bounded(quint32(i + 1))));
    quint64 lastSent = 0;
    qint64 sentNs = 0;
    const auto stamp = QObject::connect(&server, &PhoneServer::stateSent, &server, [&](quint64 seq) {
        lastSent = seq;
        sentNs = steadyNs();
    });
    // Whatever the reset sent is out of the way.
    waitFor([&] { return lastSent >= server.sequence(); }, 5000);
    if (phones)
        while (!phones->line(200).isEmpty()) {
        }
    for (int i = 0; i < Draws; ++i) {
        const quint64 before = server.sequence();
        const qint64 start = steadyNs();
        session.addNumber(numbers.at(i));
        const qint64 drawn = steadyNs();
        waitFor([&] { return lastSent > before; }, 5000);
        const quint64 seq = server.sequence();
        run.drawMs.push_back((drawn - start) / 1e6);
        run.drawSendMs.push_back((sentNs - start) / 1e6);
        run.startNs[qint64(seq)] = start;
        if (phones) {
            const QByteArray all = "all " + QByteArray::number(seq);
            for (QByteArray line = phones->line(5000); !line.isEmpty() && line != all; line = phones->line(5000)) {
            }
        }
        waitFor([&] { return steadyNs() - start >= qint64(DrawPaceMs) * 1000000; }, DrawPaceMs + 100);
    }
    QObject::disconnect(stamp);
    return run;
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(p * double(values.size())))];
}

// One state request from 127.0.3.1, as a phone makes it: served or not.
bool normalRequest(quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    ::inet_pton(AF_INET, "127.0.3.1", &address.sin_addr);
    ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
    ::inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    address.sin_port = htons(port);
    bool served = false;
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0) {
        const QByteArray request = "GET /api/etat HTTP/1.1\r\nHost: bench\r\n\r\n";
        QByteArray answer;
        if (::send(fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL) == request.size()) {
            QElapsedTimer clock;
            clock.start();
            char chunk[16384];
            while (clock.elapsed() < 3000) {
                pollfd p{fd, POLLIN, 0};
                if (::poll(&p, 1, int(3000 - clock.elapsed())) <= 0)
                    continue;
                const ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
                if (got <= 0)
                    break;
                answer.append(chunk, got);
            }
        }
        served = answer.startsWith("HTTP/1.1 200 ") && answer.contains("\"tires\"");
    }
    ::close(fd);
    return served;
}

void fairness(quint16 port, const char *mode)
{
    Child attack({QStringLiteral("attack"), QString::number(port), QString::number(AttackAddresses),
                  QString::number(AttackPerAddress), QString::fromLatin1(mode)});
    const QByteArray ready = attack.line(20000);
    int served = 0;
    for (int i = 0; i < NormalRequests; ++i)
        served += normalRequest(port) ? 1 : 0;
    attack.say("done");
    const double percent = 100.0 * served / NormalRequests;
    figure(QStringLiteral("phones: requests served with %1 x %2 %3 attackers (%4)")
               .arg(AttackAddresses)
               .arg(AttackPerAddress)
               .arg(QString::fromLatin1(mode), QString::fromLatin1(ready)),
           percent, QStringLiteral("%"));
    goal(QStringLiteral("phones: requests refused, %1 attackers / 5 %").arg(QString::fromLatin1(mode)),
         (100.0 - percent) / 5.0, 1.0, QStringLiteral("%1 of %2 served").arg(served).arg(NormalRequests));
}

} // namespace

void phoneFigures()
{
    QTemporaryDir dir;
    BoxStore store;
    store.setDirectory(dir.path());
    registerRecordAdapters(store);
    fillEvening(store);
    DrawSession session(store);
    session.open();

    PhoneServer server;
    server.setSession(&session);
    if (!server.start(0, {QHostAddress(QHostAddress::LocalHost)}).isEmpty()) {
        std::printf("phones: no loopback port\n");
        return;
    }
    Run alone = drawSeries(session, server, nullptr);

    Run watched;
    std::map<qint64, std::vector<qint64>> arrivals;
    {
        Child phones({QStringLiteral("live"), QString::number(server.port()), QString::number(Phones)});
        QElapsedTimer connecting;
        connecting.start();
        const QByteArray ready = phones.line(30000);
        figure(QStringLiteral("phones: %1 live channels open (%2)").arg(server.liveCount()).arg(QString::fromLatin1(ready)),
               connecting.nsecsElapsed() / 1e6, QStringLiteral("ms"));
        watched = drawSeries(session, server, &phones);
        phones.say("done");
        for (QByteArray line = phones.line(10000); !line.isEmpty() && line != "end"; line = phones.line(10000)) {
            if (!line.startsWith("arrivals "))
                continue;
            const QList<QByteArray> parts = line.split(' ');
            std::vector<qint64> &times = arrivals[parts.at(1).toLongLong()];
            for (qsizetype i = 2; i < parts.size(); ++i)
                times.push_back(parts.at(i).toLongLong());
        }
    }

    std::vector<double> updateMs;
    std::vector<double> lastMs;
    std::size_t lost = 0;
    for (const auto &[seq, start] : watched.startNs) {
        const auto times = arrivals.find(seq);
        qint64 last = 0;
        for (int i = 0; i < Phones; ++i) {
            const qint64 t = times == arrivals.end() ? -1 : times->second.at(std::size_t(i));
            if (t < 0) {
                ++lost;
                continue;
            }
            updateMs.push_back((t - start) / 1e6);
            last = std::max(last, t - start);
        }
        lastMs.push_back(last / 1e6);
    }
    figure(QStringLiteral("phones: updates lost of %1").arg(std::size_t(Phones) * watched.startNs.size()),
           double(lost), QStringLiteral("updates"));
    const double p50 = percentile(updateMs, 0.5);
    const double p99 = percentile(updateMs, 0.99);
    figure(QStringLiteral("phones: draw to a phone's update, median"), p50, QStringLiteral("ms"));
    figure(QStringLiteral("phones: draw to a phone's update, 99th percentile"), p99, QStringLiteral("ms"));
    figure(QStringLiteral("phones: draw to the last phone's update, median"), median(lastMs), QStringLiteral("ms"));
    goal(QStringLiteral("phones: 99th percentile update / 50 ms, 500 phones"), p99 / 50.0, 1.0,
         QStringLiteral("p50 %1 ms, p99 %2 ms").arg(p50, 0, 'f', 2).arg(p99, 0, 'f', 2));

    // The draw with no phone again, after the phones: the floor is taken on
    // both sides of the watched series.
    Run after = drawSeries(session, server, nullptr);
    alone.drawMs.insert(alone.drawMs.end(), after.drawMs.begin(), after.drawMs.end());
    alone.drawSendMs.insert(alone.drawSendMs.end(), after.drawSendMs.begin(), after.drawSendMs.end());
    const double drawNone = median(alone.drawMs);
    const double drawMany = median(watched.drawMs);
    goal(QStringLiteral("phones: draw call with 500 phones / with none"), drawMany / drawNone, 1.2,
         QStringLiteral("%1 ms / %2 ms").arg(drawMany, 0, 'f', 3).arg(drawNone, 0, 'f', 3));
    figure(QStringLiteral("phones: draw and its state handed to the sockets, no phone"), median(alone.drawSendMs),
           QStringLiteral("ms"));
    figure(QStringLiteral("phones: draw and its state handed to the sockets, 500 phones"), median(watched.drawSendMs),
           QStringLiteral("ms"));

    for (const char *mode : {"silent", "reconnect", "live"})
        fairness(server.port(), mode);
    server.stop();
    session.close();
}

} // namespace bench
