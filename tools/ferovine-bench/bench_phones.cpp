// Phone figures: 500 phones on the live channel over loopback. The time from
// a draw to each phone's update (median and 99th percentile, and the last
// phone's per draw), and a draw's own time with 500 phones watching against
// none: the draw call alone, and the draw with its state written to every
// phone's socket.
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
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <memory>

namespace bench {
namespace {
using namespace ferovine;

constexpr int Phones = 500;
constexpr int SoldCards = 2000;
constexpr int Draws = 60;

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

// A phone on the live channel: the clock time at which each state arrived.
class Phone : public QObject {
public:
    Phone(quint16 port, const QElapsedTimer &clock) : m_clock(clock)
    {
        connect(&m_socket, &QTcpSocket::connected, this,
                [this] { m_socket.write("GET /api/flux HTTP/1.1\r\nHost: bench\r\n\r\n"); });
        connect(&m_socket, &QTcpSocket::readyRead, this, [this] { read(); });
        m_socket.connectToHost(QHostAddress::LocalHost, port);
    }
    quint64 lastSeq = 0;
    qint64 arrivedNs = 0; // when lastSeq arrived

private:
    void read()
    {
        m_buffer += m_socket.readAll();
        // Every state comes as "\nid: <seq>\ndata: ...".
        for (qsizetype at; (at = m_buffer.indexOf("\nid: ")) >= 0;) {
            const qsizetype end = m_buffer.indexOf('\n', at + 5);
            if (end < 0)
                break;
            lastSeq = m_buffer.mid(at + 5, end - at - 5).toULongLong();
            arrivedNs = m_clock.nsecsElapsed();
            m_buffer.remove(0, end);
        }
        if (m_buffer.size() > 4096)
            m_buffer = m_buffer.right(64);
    }
    QTcpSocket m_socket;
    QByteArray m_buffer;
    const QElapsedTimer &m_clock;
};

struct Run {
    std::vector<double> drawMs;     // the draw call alone
    std::vector<double> drawSendMs; // the draw and its state written to every socket
    std::vector<double> updateMs;   // each phone's update after a draw
    std::vector<double> lastMs;     // the last phone's update, per draw
};

Run drawSeries(DrawSession &session, PhoneServer &server, std::vector<std::unique_ptr<Phone>> &phones,
               const QElapsedTimer &clock)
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
    for (int i = 0; i < Draws; ++i) {
        const quint64 before = server.sequence();
        qint64 sent = 0;
        const auto stamp = QObject::connect(&server, &PhoneServer::stateSent, &server,
                                            [&] { sent = clock.nsecsElapsed(); });
        const qint64 start = clock.nsecsElapsed();
        session.addNumber(numbers.at(i));
        const qint64 drawn = clock.nsecsElapsed();
        // The queued broadcast: its end is stamped by the server's signal.
        while (server.sequence() == before)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QObject::disconnect(stamp);
        run.drawMs.push_back((drawn - start) / 1e6);
        run.drawSendMs.push_back((sent - start) / 1e6);
        const quint64 seq = server.sequence();
        QElapsedTimer wait;
        wait.start();
        auto pending = [&] {
            for (const auto &p : phones)
                if (p->lastSeq < seq)
                    return true;
            return false;
        };
        while (pending() && wait.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        qint64 last = 0;
        for (const auto &p : phones) {
            if (p->lastSeq < seq)
                continue; // counted below as lost
            run.updateMs.push_back((p->arrivedNs - start) / 1e6);
            last = std::max(last, p->arrivedNs - start);
        }
        if (!phones.empty())
            run.lastMs.push_back(last / 1e6);
    }
    return run;
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(p * double(values.size())))];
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
    PhoneServerLimits limits;
    limits.maxPerAddress = Phones; // every phone of the bench comes from 127.0.0.1
    server.setLimits(limits);
    server.setSession(&session);
    if (!server.start(0, {QHostAddress(QHostAddress::LocalHost)}).isEmpty()) {
        std::printf("phones: no loopback port\n");
        return;
    }
    QElapsedTimer clock;
    clock.start();

    std::vector<std::unique_ptr<Phone>> none;
    const Run alone = drawSeries(session, server, none, clock);

    std::vector<std::unique_ptr<Phone>> phones;
    for (int i = 0; i < Phones; ++i)
        phones.push_back(std::make_unique<Phone>(server.port(), clock));
    QElapsedTimer connecting;
    connecting.start();
    while (server.liveCount() < Phones && connecting.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    figure(QStringLiteral("phones: %1 live channels open").arg(server.liveCount()), connecting.nsecsElapsed() / 1e6,
           QStringLiteral("ms"));
    const Run watched = drawSeries(session, server, phones, clock);
    const std::size_t expected = std::size_t(Phones) * Draws;
    figure(QStringLiteral("phones: updates lost of %1").arg(expected), double(expected - watched.updateMs.size()),
           QStringLiteral("updates"));

    const double p50 = percentile(watched.updateMs, 0.5);
    const double p99 = percentile(watched.updateMs, 0.99);
    figure(QStringLiteral("phones: draw to a phone's update, median"), p50, QStringLiteral("ms"));
    figure(QStringLiteral("phones: draw to a phone's update, 99th percentile"), p99, QStringLiteral("ms"));
    figure(QStringLiteral("phones: draw to the last phone's update, median"), median(watched.lastMs), QStringLiteral("ms"));
    figure(QStringLiteral("phones: draw to the last phone's update, 99th percentile"), percentile(watched.lastMs, 0.99),
           QStringLiteral("ms"));
    goal(QStringLiteral("phones: 99th percentile update / 50 ms, 500 phones"), p99 / 50.0, 1.0,
         QStringLiteral("p50 %1 ms, p99 %2 ms").arg(p50, 0, 'f', 2).arg(p99, 0, 'f', 2));

    const double drawNone = median(alone.drawMs);
    const double drawMany = median(watched.drawMs);
    goal(QStringLiteral("phones: draw call with 500 phones / with none"), drawMany / drawNone, 1.2,
         QStringLiteral("%1 ms / %2 ms").arg(drawMany, 0, 'f', 3).arg(drawNone, 0, 'f', 3));
    const double sendNone = median(alone.drawSendMs);
    const double sendMany = median(watched.drawSendMs);
    goal(QStringLiteral("phones: draw and its state sent, 500 phones / none"), sendMany / sendNone, 1.2,
         QStringLiteral("%1 ms / %2 ms").arg(sendMany, 0, 'f', 3).arg(sendNone, 0, 'f', 3));
    server.stop();
    session.close();
}

} // namespace bench
