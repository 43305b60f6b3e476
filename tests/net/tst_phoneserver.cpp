// The phone server on loopback, through real sockets: every route and every
// refusal, what the JSON may hold, the live channel under hundreds of
// clients, the limits, the timeouts and malformed requests.
#include "draw/drawsession.h"
#include "models/game.h"
#include "models/lottocard.h"
#include "models/prize.h"
#include "net/phoneserver.h"
#include "store/box.h"
#include "store/boxstore.h"
#include "store/recordadapters.h"
#include "testsupport/samplegrid.h"
#include "testsupport/testenv.h"
#include "phoneclient.h"

#include <QTcpServer>
#include <QCryptographicHash>
#include <QJsonArray>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTcpServer>
#include <QTest>
#include <memory>

using namespace ferovine;
using test::LiveClient;
using test::PlainClient;
using test::RawExchange;

namespace {

// Private data that must never reach a phone.
const QStringList Secrets{QStringLiteral("Dupont"), QStringLiteral("0612345678"),
                          QStringLiteral("jean.dupont@example.org"), QStringLiteral("Boucherie"),
                          QStringLiteral("42.5"), QStringLiteral("3.75"), QStringLiteral("Réservé")};

// A value that is missing or not an array gives an empty list, and an element that is not a whole
// number gives 0. A test that compares the result therefore fails cleanly when the key is absent.
QList<int> ints(const QJsonValue &value)
{
    QList<int> out;
    for (const QJsonValue &v : value.toArray())
        out.append(v.toInt());
    return out;
}

// An evening on real boxes: sold cards 7 and 9, card 8 not sold, two games,
// the first with a prize whose cost and provider are private.
class Evening {
public:
    // The boxes are filled and closed before the session is made, so that the session opens what
    // was stored. The record adapters must be registered before the first put of a card, prize or
    // game.
    Evening()
    {
        store.setDirectory(dir.path());
        registerRecordAdapters(store);
        addCard(7, CardState::Sold, test::sampleGrid());
        // Card 8 has the same grid as card 7 but is not sold. When the first row is drawn, a
        // winner list of 7 alone shows that unsold cards are left out.
        addCard(8, CardState::New, test::sampleGrid());
        // Three rows of nine columns, with 0 for a blank. No number here is in the first row of
        // the sample grid (1, 12, 23, 34, 45), so drawing that row leaves card 9 with nothing.
        addCard(9, CardState::Sold, {{2, 13, 24, 35, 46, 0, 0, 0, 0},
                                     {3, 14, 25, 0, 0, 56, 67, 0, 0},
                                     {4, 15, 0, 0, 0, 0, 68, 78, 88}});
        // The prize's name may be sent to phones. Its provider, its cost of 42.5 and the
        // additional information are listed in Secrets. It is stored before the games because the
        // first one refers to it by id.
        auto prize = std::make_shared<Prize>(QStringLiteral("Jambon"), QStringLiteral("Boucherie"), 42.5,
                                             PrizeStatus::validated, 1);
        prize->additionalInfo = QStringLiteral("Réservé");
        store.open(PrizesBoxName)->put(prize->id, Value(prize));
        addGame(1, GameType::Quine, {prize->id});
        addGame(2, GameType::FullCard, {});
        store.closeAll();
        session = std::make_unique<DrawSession>(store);
        // An error is just logged here. init() then checks isLoaded() and fails the test.
        const QString error = session->open();
        if (!error.isEmpty())
            qWarning() << error;
    }
    ~Evening()
    {
        // The session was built on the store, so it goes first, before the boxes it uses are
        // closed.
        session.reset();
        store.closeAll();
    }

    // The order of these members matters: they are destroyed in reverse, so the session goes
    // before the store, and the folder is removed last, once nothing uses its files.
    QTemporaryDir dir;
    BoxStore store;
    std::unique_ptr<DrawSession> session;

private:
    // Every card, sold or not, carries the same buyer, mail, phone and price, all of them in
    // Secrets. A leak from any of the three cards is thus found by the same search.
    void addCard(qint64 number, const QString &state, const Grid &grid)
    {
        auto card = std::make_shared<LottoCard>(number, QStringLiteral("A"), QString(), state,
                                                QStringLiteral("Club"), QStringLiteral("Jean Dupont"), false,
                                                QStringLiteral("jean.dupont@example.org"),
                                                QStringLiteral("0612345678"), 3.75);
        card->numbersList = grid;
        store.open(CardsBoxName)->put(card->id, Value(card));
    }
    void addGame(qint64 number, const QString &type, const QStringList &prizeIds)
    {
        auto game = std::make_shared<Game>(number, QStringLiteral("Partie"), type, QString(), false, false,
                                           GameState::Draft, QList<qint64>{}, QString(), true, QString(),
                                           prizeIds);
        store.open(GamesBoxName)->put(game->id, Value(game));
    }
};

// The target is put in as it stands, so a test can pass a query or "..". The Host line is needed:
// a request without one is refused with 400, as a row of routes_data() shows.
QByteArray get(const QByteArray &target)
{
    return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: test\r\n\r\n";
}

} // namespace

// Qt Test runs init() and cleanup() around each test function and each data row, so every case has
// its own evening and server. The server is not started in init(), because most limits must be
// chosen per test before it starts.
class TestPhoneServer : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<Evening> m_evening;
    // Declared after the evening, so it is destroyed first even without cleanup(). It holds a
    // plain pointer to the evening's session.
    std::unique_ptr<PhoneServer> m_server;

    // Limits and session are set before start(). Port 0 lets the system pick a free port, so tests
    // must ask port() for the real one. A failed check in this helper marks the test as failed but
    // returns from the helper alone, and the caller goes on.
    void startServer(const PhoneServerLimits &limits = {})
    {
        m_server = std::make_unique<PhoneServer>();
        m_server->setLimits(limits);
        m_server->setSession(m_evening->session.get());
        QCOMPARE(m_server->start(0, {QHostAddress(QHostAddress::LocalHost)}), QString());
        QVERIFY(m_server->port() != 0);
    }
    // The answer to `request`, once the server closed the connection.
    std::unique_ptr<RawExchange> exchange(const QByteArray &request, const QHostAddress &from = {})
    {
        auto ex = std::make_unique<RawExchange>(m_server->port(), request, from);
        // Waiting this way keeps the event loop turning, which the sockets need to make progress.
        // After five seconds without a close the exchange is returned all the same, with a
        // warning, so a caller that depends on the close must check closed().
        if (!QTest::qWaitFor([&] { return ex->closed(); }, 5000))
            qWarning() << "no close after" << request.left(80);
        return ex;
    }
    // A change of the game's type, so long that a few states fill a buffer.
    void bigChange(int i)
    {
        // The sequence is read before the edit and must move past that value, so each call yields
        // a state of its own before the next call starts. The letter changes with i (0 gives a, 25
        // gives z, 26 gives a again), so two calls in a row never set the same type.
        const quint64 before = m_server->sequence();
        m_evening->session->editGame(1, QString(), QString(2000, QLatin1Char(char('a' + i % 26))));
        QTRY_VERIFY(m_server->sequence() > before);
    }
    // Returns once the slowest client has reached seq. A client that is already further on counts
    // too, since the test is for "less than". After ten seconds the test is marked as failed, but
    // the caller still runs on.
    void waitForSeq(const std::vector<std::unique_ptr<LiveClient>> &clients, quint64 seq)
    {
        QVERIFY2(QTest::qWaitFor([&] {
                     for (const auto &c : clients)
                         if (c->lastSeq() < seq)
                             return false;
                     return true;
                 }, 10000),
                 qPrintable(QStringLiteral("not every client reached state %1").arg(seq)));
    }

private slots:
    void init()
    {
        m_evening = std::make_unique<Evening>();
        QVERIFY(m_evening->session->isLoaded());
    }
    void cleanup()
    {
        // The server goes before the evening, because it was given a bare pointer to the session
        // that the evening owns.
        m_server.reset();
        m_evening.reset();
    }

    // Each row is a raw request, the status expected and a piece of text the body must contain.
    // Rows with an empty piece check the status and the headers but accept any body.
    void routes_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("inBody");

        // With its slash the target is 3001 bytes long. It is used twice below, in a complete
        // request and in one whose line never ends.
        const QByteArray longTarget = "/" + QByteArray(3000, 'a');
        QTest::newRow("page") << get("/") << 200 << QByteArray("Vérifier mon carton");
        QTest::newRow("page by name, query") << get("/index.html?v=2") << 200 << QByteArray("</html>");
        QTest::newRow("state") << get("/api/etat") << 200 << QByteArray("\"tires\":[]");
        QTest::newRow("sold card") << get("/api/carton/7") << 200 << QByteArray("\"grille\":[[1,12,23,34,45,0,0,0,0]");
        // An unsold card, an unknown one and a malformed number get the same status and text, so
        // the answer does not tell a phone that card 8 exists.
        QTest::newRow("card not sold") << get("/api/carton/8") << 404 << QByteArray("Aucun carton vendu");
        QTest::newRow("unknown card") << get("/api/carton/123") << 404 << QByteArray("Aucun carton vendu");
        QTest::newRow("card not a number") << get("/api/carton/7a") << 404 << QByteArray("Aucun carton vendu");
        // Read as a number this would be 7, a sold card. It is refused for its ten digits, so
        // leading zeros do not give a card endless addresses.
        QTest::newRow("card too long") << get("/api/carton/0000000007") << 404 << QByteArray("Aucun carton vendu");
        QTest::newRow("unknown path") << get("/admin") << 404 << QByteArray("Page introuvable");
        // The dots lead to no file: the path matches no route and gets the same answer as any
        // unknown path.
        QTest::newRow("dot dot") << get("/api/../etc/passwd") << 404 << QByteArray("Page introuvable");
        QTest::newRow("favicon") << get("/favicon.ico") << 404 << QByteArray();
        QTest::newRow("POST with a body")
            << QByteArray("POST /api/etat HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\n\r\nhello") << 405
            << QByteArray("Seule la lecture");
        for (const char *method : {"PUT", "DELETE", "HEAD", "OPTIONS", "PATCH", "CONNECT"})
            QTest::newRow(method) << QByteArray(method) + " / HTTP/1.1\r\nHost: x\r\n\r\n" << 405 << QByteArray();
        // Lines ending in a bare LF are accepted like CRLF ones.
        QTest::newRow("bare LF") << QByteArray("GET /api/etat HTTP/1.1\nHost: x\n\n") << 200 << QByteArray("\"tires\"");
        // A GET that announces a body is refused as invalid, even though its method and path are
        // good.
        QTest::newRow("body on GET") << QByteArray("GET / HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\n\r\nhello")
                                     << 400 << QByteArray("Requête invalide");
        QTest::newRow("no Host") << QByteArray("GET / HTTP/1.1\r\n\r\n") << 400 << QByteArray();
        QTest::newRow("HTTP/1.9") << QByteArray("GET / HTTP/1.9\r\nHost: x\r\n\r\n") << 505 << QByteArray("Version");
        QTest::newRow("long URI") << get(longTarget) << 414 << QByteArray();
        // The refusal must come as soon as the bound is passed, without waiting for the end of the
        // line. Otherwise this request would sit there until the timeout and get 408.
        QTest::newRow("long URI, no end") << QByteArray("GET " + longTarget) << 414 << QByteArray();
        // There is no Host line here either, yet the answer is 431 and not 400: the bound on the
        // headers is met first.
        QTest::newRow("huge headers") << QByteArray("GET / HTTP/1.1\r\nX-Big: " + QByteArray(20000, 'b') + "\r\n\r\n")
                                      << 431 << QByteArray();
        // A thousand short lines of 8 to 10 bytes come to about 9,900 bytes, half of the single
        // header above. This row tries many small headers where the other tries one large one.
        QByteArray many = "GET / HTTP/1.1\r\n";
        for (int i = 0; i < 1000; ++i)
            many += "X-" + QByteArray::number(i) + ": y\r\n";
        QTest::newRow("many headers") << many + "\r\n" << 431 << QByteArray();
    }
    void routes()
    {
        QFETCH(QByteArray, request);
        QFETCH(int, status);
        QFETCH(QByteArray, inBody);
        startServer();
        const auto ex = exchange(request);
        // exchange() returns even when the wait ran out, so the close is checked before anything
        // is read from the answer.
        QVERIFY(ex->closed());
        QCOMPARE(ex->status(), status);
        QVERIFY2(ex->body().contains(inBody), ex->body().left(200).constData());
        QVERIFY(ex->head().contains("Connection: close"));
        QVERIFY(ex->head().contains("Content-Security-Policy: default-src 'none'"));
        // HTTP requires a 405 answer to name the methods that are allowed.
        if (status == 405)
            QVERIFY(ex->head().contains("\r\nAllow: GET"));
        if (status == 200) {
            QVERIFY(ex->head().contains("Cache-Control: no-store"));
            QVERIFY(ex->head().contains("Content-Length: " + QByteArray::number(ex->body().size())));
        }
        // The server is still there for the next one.
        QCOMPARE(exchange(get("/api/etat"))->status(), 200);
        // The server may learn of the client's close a little later, hence the retry. A count that
        // stays above 0 would mean that a connection of this row was kept.
        QTRY_COMPARE(m_server->connectionCount(), 0);
    }

    // The page stands alone: small, French, both colour schemes, nothing
    // loaded from elsewhere, the state already inside.
    void pageIsSelfContained()
    {
        const QByteArray page = PhoneServer::page();
        QVERIFY(!page.isEmpty());
        QVERIFY(page.size() < 100 * 1024);
        QVERIFY(page.contains("lang=\"fr\""));
        QVERIFY(page.contains("prefers-color-scheme: dark"));
        // Each of these strings is a way for a page to fetch something from elsewhere. Their
        // absence from the text is a stricter rule than what a browser would really load.
        for (const char *external : {"http://", "https://", "//cdn", "@import", "url(", "<link", "src="})
            QVERIFY2(!page.contains(external), external);

        startServer();
        m_evening->session->addNumber(45);
        // Waits until the server has made a state. The page is asked for afterwards, because the
        // state is written into it at the moment it is served.
        QTRY_VERIFY(m_server->sequence() >= 1);
        const auto ex = exchange(get("/"));
        QVERIFY(ex->body().contains("<script id=\"initial\" type=\"application/json\">{\""));
        QVERIFY(ex->body().contains("\"tires\":[45]"));
    }

    // The page's one script and its style run by their hashes: nothing
    // else may, not even a script slipped into the page.
    void policyAllowsThePageByHash()
    {
        const QByteArray page = PhoneServer::page();
        // The page as stored has one script. The block with the initial state is added when the
        // page is served, so it is not counted here.
        QCOMPARE(page.count("<script"), 1);
        // A hash in a content security policy covers the exact bytes between the tags, without the
        // tags, in Base64. One changed space gives another hash, and the browser would then refuse
        // to run the script.
        const auto hashOf = [&](const QByteArray &open, const QByteArray &close) {
            const qsizetype start = page.indexOf(open) + open.size();
            const QByteArray content = page.mid(start, page.indexOf(close, start) - start);
            return "'sha256-" + QCryptographicHash::hash(content, QCryptographicHash::Sha256).toBase64() + "'";
        };
        startServer();
        const QByteArray head = exchange(get("/"))->head();
        const qsizetype at = head.indexOf("Content-Security-Policy: ");
        QVERIFY(at >= 0);
        // Cuts out the policy's own line, so that the checks below cannot be met by text from
        // another header.
        const QByteArray policy = head.mid(at, head.indexOf("\r\n", at) - at);
        // The directive's name stands right before the hash and the semicolon right after it, so
        // the match also proves that this hash is the directive's one source.
        QVERIFY2(policy.contains("script-src " + hashOf("<script>", "</script>") + ";"), policy.constData());
        QVERIFY2(policy.contains("style-src " + hashOf("<style>", "</style>") + ";"), policy.constData());
        QVERIFY(!policy.contains("unsafe-inline"));
        QVERIFY(policy.contains("default-src 'none'"));
    }

    // A game type typed to break out of the script: it stays text.
    void pageStateCannotCloseItsScript()
    {
        m_evening->session->editGame(1, QString(), QStringLiteral("</script><script>alert(1)</script>"));
        startServer();
        // The edit was made before the server started, so the sequence reaches 1 here without any
        // further change: the server makes a first state from the session as it finds it.
        QTRY_VERIFY(m_server->sequence() >= 1);
        const QByteArray body = exchange(get("/"))->body();
        QVERIFY(!body.contains("</script><script>alert"));
        QVERIFY(body.contains("\\u003c/script>\\u003cscript>alert(1)\\u003c/script>"));
    }

    void stateFollowsTheDraw()
    {
        startServer();
        for (int n : test::Row1)
            m_evening->session->addNumber(n);
        QTRY_VERIFY(m_server->sequence() >= 1);
        // One state is enough for the line above. One more pass of the event loop lets what the
        // five draws left pending be handled before the state is asked for.
        QTest::qWait(0);
        const QJsonObject state = QJsonDocument::fromJson(exchange(get("/api/etat"))->body()).object();
        // QJsonObject gives its keys in sorted order, so the expected list is alphabetical. The
        // match is exact: a new key in the state breaks this test, which forces a look at whether
        // phones may see it.
        QCOMPARE(state.keys(), (QStringList{"derniers", "gagnants", "partie", "seq", "tires"}));
        const QJsonObject game = state.value(QLatin1String("partie")).toObject();
        QCOMPARE(game.keys(), (QStringList{"libre", "lignes", "lots", "numero", "type"}));
        QCOMPARE(game.value(QLatin1String("numero")).toInt(), 1);
        QCOMPARE(game.value(QLatin1String("type")).toString(), GameType::Quine);
        // The number of rows needed to win: 1 for a quine. The full card of game 2 gives 3 in the
        // live test below.
        QCOMPARE(game.value(QLatin1String("lignes")).toInt(), 1);
        QCOMPARE(game.value(QLatin1String("lots")).toArray(), QJsonArray{QStringLiteral("Jambon")});
        QCOMPARE(ints(state.value(QLatin1String("tires"))), test::Row1);
        // The last three numbers, newest first: after 1, 12, 23, 34, 45 that is 45, 34, 23.
        QCOMPARE(ints(state.value(QLatin1String("derniers"))), (QList<int>{45, 34, 23}));
        QCOMPARE(ints(state.value(QLatin1String("gagnants"))), QList<int>{7});
    }

    // Nothing private leaves: not in the page, the state, nor any card.
    void nothingPrivateLeaves()
    {
        startServer();
        for (int n : test::Row1)
            m_evening->session->addNumber(n);
        QTRY_VERIFY(m_server->sequence() >= 1);
        QTest::qWait(0);
        LiveClient live(m_server->port());
        QTRY_VERIFY(!live.states().isEmpty());
        // Everything a phone can receive is gathered in one buffer: the live state here, then the
        // five answers. Card 8 is included because a refusal must not leak either.
        QByteArray everything = live.socket().isOpen() ? QJsonDocument(live.states().last()).toJson() : QByteArray();
        for (const char *target : {"/", "/api/etat", "/api/carton/7", "/api/carton/8", "/api/carton/9"})
            everything += exchange(get(target))->answer();
        // Proves that the buffer holds real content. Without it, the search for secrets would also
        // pass on empty answers.
        QVERIFY(everything.contains("Jambon"));
        for (const QString &secret : Secrets)
            QVERIFY2(!everything.contains(secret.toUtf8()), qPrintable(secret));
        // The card answer holds its number and grid, nothing else.
        const QJsonObject card = QJsonDocument::fromJson(exchange(get("/api/carton/9"))->body()).object();
        QCOMPARE(card.keys(), (QStringList{"grille", "numero"}));
    }

    // Hundreds of phones get every state, in order, whatever the change.
    void liveClientsGetEveryUpdateInOrder()
    {
        PhoneServerLimits limits;
        // All 300 clients come from the same loopback address, so the share per address has to be
        // raised above their number.
        limits.maxPerAddress = 400;
        startServer(limits);
        constexpr int Count = 300;
        std::vector<std::unique_ptr<LiveClient>> clients;
        for (int i = 0; i < Count; ++i)
            clients.push_back(std::make_unique<LiveClient>(m_server->port()));
        QTRY_COMPARE_WITH_TIMEOUT(m_server->liveCount(), Count, 10000);
        // Every client must have its opening state before the first change. The comparison below
        // relies on it: index 0 is that opening state and step k is at index k.
        waitForSeq(clients, m_server->sequence());
        const quint64 first = m_server->sequence();

        DrawSession &s = *m_evening->session;
        QList<QList<int>> expected;
        // Each entry must give exactly one new state. Marking the game as done and going to the
        // next one are two changes in a single entry, so they must reach the phones as one state.
        const std::vector<std::function<void()>> steps{
            [&] { s.addNumber(1); }, [&] { s.addNumber(12); }, [&] { s.addNumber(90); },
            [&] { s.undoLastNumber(); }, [&] { s.addNumber(23); }, [&] { s.addNumber(34); },
            [&] { s.addNumber(45); }, // card 7 wins the quine
            [&] { s.resetDraw(); }, [&] { s.addNumber(5); },
            [&] { s.setCurrentGameDone(true); s.nextGame(); }, [&] { s.addNumber(60); },
            [&] { s.enterFreeDraw(); }, [&] { s.addNumber(77); }};
        for (const auto &step : steps) {
            step();
            // The session's own list is copied right after the step, as the reference for that
            // state. After the undo, for example, it is 1, 12. Waiting for all clients before the
            // next step keeps two steps from falling into one state.
            expected.append(s.drawnNumbers());
            waitForSeq(clients, first + quint64(expected.size()));
        }
        for (const auto &client : clients) {
            QCOMPARE(client->status(), 200);
            const QList<QJsonObject> &states = client->states();
            // An exact count: a state sent twice or skipped fails here, before the contents are
            // compared.
            QCOMPARE(states.size(), expected.size() + 1);
            for (int i = 0; i < expected.size(); ++i) {
                const QJsonObject &state = states.at(i + 1);
                QCOMPARE(quint64(state.value(QLatin1String("seq")).toInteger()), first + quint64(i) + 1);
                QCOMPARE(ints(state.value(QLatin1String("tires"))), expected.at(i));
            }
        }
        // The quine's winner, the next game and the free draw as phones saw them.
        const auto &seen = clients.front()->states();
        // The indexes follow the list of steps: the seventh draws 45, the tenth moves to game 2,
        // and the twelfth enters the free draw.
        QCOMPARE(ints(seen.at(7).value(QLatin1String("gagnants"))), QList<int>{7});
        QCOMPARE(seen.at(10).value(QLatin1String("partie")).toObject().value(QLatin1String("numero")).toInt(), 2);
        QCOMPARE(seen.at(10).value(QLatin1String("partie")).toObject().value(QLatin1String("lignes")).toInt(), 3);
        QVERIFY(seen.at(12).value(QLatin1String("partie")).toObject().value(QLatin1String("libre")).toBool());

        // Turning the sharing off closes every connection.
        m_server->stop();
        // The count is 0 as soon as stop() returns. The clients learn of it through their sockets,
        // so their side is waited for.
        QCOMPARE(m_server->connectionCount(), 0);
        QVERIFY(QTest::qWaitFor([&] {
            for (const auto &c : clients)
                if (!c->closed())
                    return false;
            return true;
        }, 10000));
    }

    // A bound in all and a share per address: the one over it gets 503, the
    // others go on; a place freed is taken again.
    void connectionLimits()
    {
        PhoneServerLimits limits;
        limits.maxConnections = 5;
        // With no reserve, live channels may take all five places, which this test needs to fill
        // the server.
        limits.liveReserve = 0;
        limits.maxPerAddress = 3;
        startServer(limits);
        const QHostAddress a(QStringLiteral("127.0.0.2"));
        const QHostAddress b(QStringLiteral("127.0.0.3"));
        std::vector<std::unique_ptr<LiveClient>> fromA;
        for (int i = 0; i < 3; ++i)
            fromA.push_back(std::make_unique<LiveClient>(m_server->port(), a));
        QTRY_COMPARE(m_server->liveCount(), 3);
        // Two of the five places are still free, so this refusal comes from the share of address
        // a, which already holds three.
        QCOMPARE(exchange(get("/api/etat"), a)->status(), 503);
        QCOMPARE(exchange(get("/api/etat"), b)->status(), 200);
        LiveClient b1(m_server->port(), b);
        LiveClient b2(m_server->port(), b);
        QTRY_COMPARE(m_server->liveCount(), 5);
        // This address has no connection of its own, so the refusal can come just from the total
        // of five.
        const auto full = exchange(get("/api/etat"), QHostAddress(QStringLiteral("127.0.0.4")));
        QCOMPARE(full->status(), 503);
        QVERIFY(full->body().contains("Trop de connexions"));
        fromA.front()->socket().abort();
        // Address a now holds two connections and four are open in all, so the request below fits
        // both bounds.
        QTRY_COMPARE(m_server->connectionCount(), 4);
        QCOMPARE(exchange(get("/api/etat"), a)->status(), 200);
    }

    // When every place is taken, an answer already delivered, whose
    // connection only waits to close, gives its place before a request that
    // is still coming in.
    void deliveredAnswerGivesWayFirst()
    {
        PhoneServerLimits limits;
        limits.maxConnections = 3;
        limits.liveReserve = 0;
        limits.drainMs = 600000; // the answered connection stays until it gives way
        startServer(limits);
        // Answered, read to its end, and not closed by the phone.
        PlainClient done(m_server->port(), "127.0.0.2");
        QVERIFY(done.send(get("/api/etat")));
        // The client read to the end of the stream but keeps its own side open. The server
        // therefore still counts the connection, as the next check of the count shows.
        QCOMPARE(done.readToEnd(5000), PlainClient::End::Closed);
        QVERIFY(done.received().startsWith("HTTP/1.1 200"));
        QCOMPARE(m_server->connectionCount(), 1);
        // A request cut in its middle: it is still coming in when the places run out.
        RawExchange coming(m_server->port(), QByteArray("GET /api/et"), QHostAddress(QStringLiteral("127.0.0.3")));
        QTRY_COMPARE(m_server->connectionCount(), 2);
        LiveClient live(m_server->port(), QHostAddress(QStringLiteral("127.0.0.4")));
        QTRY_COMPARE(m_server->liveCount(), 1);
        QCOMPARE(m_server->connectionCount(), 3);
        // All three places are taken, so a 200 here means that one was given up. The two checks
        // that follow show that it was neither the unfinished request nor the live channel.
        QCOMPARE(exchange(get("/api/etat"), QHostAddress(QStringLiteral("127.0.0.5")))->status(), 200);
        QVERIFY(!coming.closed());
        QVERIFY(!live.closed());
        QTRY_COMPARE(m_server->connectionCount(), 2);
    }

    // An IPv6 network has a share of its own, wider than one address's: one
    // device's many addresses cannot take every place, every phone of an
    // IPv6-only hall can still connect.
    void ipv6NetworkShare()
    {
        // Finds out whether this machine has an IPv6 loopback at all. Without one the test is
        // skipped, not failed.
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHostIPv6))
            QSKIP("no IPv6 loopback here");
        probe.close();
        PhoneServerLimits limits;
        limits.liveReserve = 0;
        // The share per address is set above the share per network on purpose. The third
        // connection is then within the first bound and can be refused by the second alone.
        limits.maxPerAddress = 5;
        limits.maxPerNetwork = 2;
        m_server = std::make_unique<PhoneServer>();
        m_server->setLimits(limits);
        m_server->setSession(m_evening->session.get());
        QCOMPARE(m_server->start(0, {QHostAddress(QHostAddress::LocalHost), QHostAddress(QHostAddress::LocalHostIPv6)}),
                 QString());
        const QHostAddress six(QHostAddress::LocalHostIPv6);
        LiveClient first(m_server->port(), six, six);
        LiveClient second(m_server->port(), six, six);
        QTRY_COMPARE(m_server->liveCount(), 2);
        // exchange() has no parameter for the server's address, so the IPv6 connection is made
        // directly.
        auto over = std::make_unique<RawExchange>(m_server->port(), get("/api/etat"), six, six);
        QTRY_VERIFY(over->closed());
        QCOMPARE(over->status(), 503);
        QCOMPARE(exchange(get("/api/etat"))->status(), 200);
    }

    // Silent, half-sent and half-closed clients are dropped by the timeout,
    // and the live clients meanwhile get their updates.
    void slowAndSilentClientsAreDropped()
    {
        PhoneServerLimits limits;
        // The sweep runs much more often than the timeout of 300 ms, so a late client is dropped
        // soon after its time is up. The waits below allow three seconds for slow machines.
        limits.requestTimeoutMs = 300;
        limits.sweepMs = 50;
        limits.keepAliveMs = 200;
        startServer(limits);
        LiveClient live(m_server->port());
        QTRY_COMPARE(m_server->liveCount(), 1);
        RawExchange silent(m_server->port(), QByteArray());
        RawExchange half(m_server->port(), "GET /api/et");
        // The headers lack the empty line that would end them, so the request is incomplete when
        // the client closes its side.
        RawExchange halfClosed(m_server->port(), "GET / HTTP/1.1\r\nHost: x\r\n");
        QTRY_VERIFY(halfClosed.socket().state() == QAbstractSocket::ConnectedState);
        halfClosed.socket().disconnectFromHost();
        // The draw moves on while the three bad clients are still connected, to show that they do
        // not delay the live channel.
        m_evening->session->addNumber(10);
        QTRY_VERIFY(live.lastSeq() >= 1);
        QTRY_VERIFY_WITH_TIMEOUT(silent.closed() && half.closed(), 3000);
        QCOMPARE(silent.status(), 408);
        QCOMPARE(half.status(), 408);
        QTRY_COMPARE(m_server->connectionCount(), 1);
        // The live channel says it is alive when nothing happens.
        QTRY_VERIFY(live.pings() >= 1);
        QVERIFY(!live.closed());
    }

    // Random bytes, cut requests and aborted connections: none crashes or
    // holds the server, which answers and broadcasts after them.
    void malformedRequestsNeverBlock()
    {
        PhoneServerLimits limits;
        // The live client, 120 junk exchanges and 20 cut ones share one address, 141 connections
        // at most, so none is turned away for the share.
        limits.maxPerAddress = 200;
        limits.requestTimeoutMs = 500;
        limits.sweepMs = 50;
        startServer(limits);
        LiveClient live(m_server->port());
        // A fixed seed gives the same bytes on every run, so a failure can be repeated.
        QRandomGenerator random(19);
        std::vector<std::unique_ptr<RawExchange>> junk;
        for (int i = 0; i < 120; ++i) {
            QByteArray bytes(int(random.bounded(1, 12000)), Qt::Uninitialized);
            for (char &c : bytes)
                c = char(random.bounded(256));
            // A third of the inputs start like a real request and a quarter contain the end of a
            // head. Every twelfth has both, so the parser is also taken past its first checks.
            if (i % 3 == 0)
                bytes.prepend("GET /");
            if (i % 4 == 0)
                bytes.append("\r\n\r\n");
            junk.push_back(std::make_unique<RawExchange>(m_server->port(), bytes));
        }
        for (int i = 0; i < 20; ++i) {
            auto cut = std::make_unique<RawExchange>(m_server->port(), "GET /api/etat HTTP/1.1\r\nHo");
            // Waiting for the connection makes abort() cut an established one, not an attempt to
            // connect.
            QTRY_VERIFY(cut->socket().state() == QAbstractSocket::ConnectedState);
            cut->socket().abort();
        }
        // Times the call alone: the draw must not wait for the clients, however many of them are
        // misbehaving.
        QElapsedTimer drawTime;
        drawTime.start();
        m_evening->session->addNumber(33);
        QVERIFY(drawTime.elapsed() < 1000);
        QTRY_VERIFY(live.lastSeq() >= 1);
        QCOMPARE(exchange(get("/api/etat"))->status(), 200);
        QVERIFY(QTest::qWaitFor([&] {
            for (const auto &j : junk)
                if (!j->closed())
                    return false;
            return true;
        }, 10000));
        // Each junk client must have received a proper refusal. Status 0, a close without an
        // answer, is not in the list, and neither are 200 and 503.
        for (const auto &j : junk)
            QVERIFY2(QList<int>({400, 404, 405, 408, 414, 431, 505}).contains(j->status()), j->answer().left(40).constData());
        QTRY_COMPARE(m_server->connectionCount(), 1);
    }

    // A refused request is answered, the rest of it read and dropped, then
    // the stream ends: the client reads the status, not a reset.
    void refusalsAreReadBeforeTheEnd_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<int>("status");
        // 200 KiB, far more than the server needs to see before it refuses, so most of it is still
        // under way when the answer is decided.
        const QByteArray big(200 * 1024, 'b');
        QTest::newRow("header over the bound") << "GET / HTTP/1.1\r\nHost: x\r\nX-Big: " + big + "\r\n\r\n" << 431;
        QTest::newRow("request line over the bound") << "GET /" + big + " HTTP/1.1\r\nHost: x\r\n\r\n" << 414;
        QTest::newRow("POST with a large body")
            << "POST /api/etat HTTP/1.1\r\nHost: x\r\nContent-Length: " + QByteArray::number(big.size())
                   + "\r\n\r\n" + big
            << 405;
    }
    void refusalsAreReadBeforeTheEnd()
    {
        QFETCH(QByteArray, request);
        QFETCH(int, status);
        startServer();
        PlainClient client(m_server->port());
        QVERIFY(client.connected());
        // The whole request must go through, which it can if the server keeps reading after it has
        // refused.
        QVERIFY2(client.send(request), strerror(errno));
        // Closing a socket that still has unread bytes makes TCP send a reset, and the client may
        // then lose the answer. An orderly end here shows that the rest was read first.
        QCOMPARE(client.readToEnd(5000), PlainClient::End::Closed);
        QCOMPARE(client.status(), status);
        QTRY_COMPARE(m_server->connectionCount(), 0);
    }

    // Live channels never take the last places: page loads and state
    // requests still get in.
    void reserveKeepsPlacesForRequests()
    {
        PhoneServerLimits limits;
        limits.maxConnections = 6;
        // Six places less two in reserve leave four for live channels. Of the six clients below,
        // four get in and two get 503.
        limits.liveReserve = 2;
        limits.maxPerAddress = 100;
        startServer(limits);
        std::vector<std::unique_ptr<LiveClient>> live;
        for (int i = 0; i < 6; ++i)
            live.push_back(std::make_unique<LiveClient>(m_server->port()));
        // Waits until each client has its answer, whichever it is. Counting earlier could miss a
        // refusal still on its way.
        QTRY_VERIFY(std::all_of(live.begin(), live.end(), [](const auto &c) { return c->status() != 0; }));
        QCOMPARE(m_server->liveCount(), 4);
        QCOMPARE(std::count_if(live.begin(), live.end(), [](const auto &c) { return c->status() == 503; }), 2);
        QCOMPARE(exchange(get("/api/etat"))->status(), 200);
        QCOMPARE(exchange(get("/"))->status(), 200);
    }

    // Every place taken by clients that say nothing: the oldest gives its
    // place to the newcomer.
    void oldestUnfinishedGivesWay()
    {
        PhoneServerLimits limits;
        limits.maxConnections = 4;
        limits.maxPerAddress = 2;
        startServer(limits);
        std::vector<std::unique_ptr<RawExchange>> silent;
        for (const char *from : {"127.0.0.2", "127.0.0.2", "127.0.0.3", "127.0.0.3"}) {
            silent.push_back(std::make_unique<RawExchange>(m_server->port(), QByteArray(), QHostAddress(QString::fromLatin1(from))));
            // Waiting after each connection makes the server accept them in this order, so the
            // first in the list is truly the oldest.
            QTRY_COMPARE(m_server->connectionCount(), int(silent.size()));
        }
        QCOMPARE(exchange(get("/api/etat"), QHostAddress(QStringLiteral("127.0.0.9")))->status(), 200);
        QTRY_VERIFY(silent.front()->closed());
        // Status 0: the one that gave way was closed without an answer.
        QCOMPARE(silent.front()->status(), 0);
        for (std::size_t i = 1; i < silent.size(); ++i)
            QVERIFY(!silent[i]->closed());
        // Four places, less the oldest, with the newcomer already answered and gone.
        QTRY_COMPARE(m_server->connectionCount(), 3);
    }

    // A phone that stops reading is dropped once what it has not taken,
    // in the server's buffer and the system's, passes the bound; the drop
    // resets the connection, so the system keeps nothing for it.
    void slowReaderDroppedAtBacklog()
    {
        PhoneServerLimits limits;
        // The stall timeout is set to ten minutes, so within this test the backlog alone can be
        // the cause of a drop.
        limits.maxBacklog = 8 * 1024;
        limits.liveSendBuffer = 64 * 1024; // the system would hide a lot without being counted
        limits.stallTimeoutMs = 600000;
        startServer(limits);
        LiveClient reader(m_server->port());
        PlainClient sleeper(m_server->port(), nullptr, 2048);
        QVERIFY(sleeper.send(get("/api/flux")));
        QTRY_COMPARE(m_server->liveCount(), 2);
        // Each state carries a type of 2000 letters, so a hundred of them would be over 200,000
        // bytes, far past the bound of 8,192. The loop ends at the first round that finds the
        // sleeper gone.
        for (int i = 0; i < 100 && m_server->liveCount() == 2; ++i) {
            bigChange(i);
            // The reader takes in every state before the next one is made, so its byte count
            // measures what was sent to both clients.
            QTRY_COMPARE(reader.lastSeq(), m_server->sequence());
            QTest::qWait(10);
        }
        QCOMPARE(m_server->liveCount(), 1);
        qInfo("the sleeper was dropped after %lld bytes", reader.bytesRead());
        // The reader got what the sleeper was sent, and the state that was one too many.
        QVERIFY2(reader.bytesRead() <= limits.maxBacklog + 10 * 1024,
                 qPrintable(QStringLiteral("dropped after %1 bytes").arg(reader.bytesRead())));
        QCOMPARE(sleeper.readToEnd(5000), PlainClient::End::Reset);
        // The sleeper ends with less than was sent to it: what the server still held was dropped,
        // not delivered late.
        QVERIFY(sleeper.received().size() < reader.bytesRead());
        QVERIFY(!reader.closed());
    }

    // A phone that has not taken what was sent a while ago is dropped,
    // however little it is; one that reads stays, however quiet the draw.
    void slowReaderDroppedAfterStall()
    {
        PhoneServerLimits limits;
        // The reverse of the test before: ten states of some 2000 bytes come nowhere near 8 MiB,
        // so the drop must come from the stall timeout.
        limits.maxBacklog = 8 * 1024 * 1024;
        limits.stallTimeoutMs = 800;
        limits.keepAliveMs = 100;
        limits.sweepMs = 50;
        startServer(limits);
        LiveClient reader(m_server->port());
        PlainClient sleeper(m_server->port(), nullptr, 2048);
        QVERIFY(sleeper.send(get("/api/flux")));
        QTRY_COMPARE(m_server->liveCount(), 2);
        for (int i = 0; i < 10; ++i)
            bigChange(i);
        QTRY_COMPARE(reader.lastSeq(), m_server->sequence());
        QTRY_COMPARE_WITH_TIMEOUT(m_server->liveCount(), 1, 5000);
        QCOMPARE(sleeper.readToEnd(5000), PlainClient::End::Reset);
        // Nearly twice the stall timeout with no change in the draw. The reader stays because it
        // takes the keep-alive messages sent meanwhile.
        QTest::qWait(1500);
        QVERIFY(!reader.closed());
        QCOMPARE(m_server->liveCount(), 1);
        QVERIFY(reader.pings() >= 1);
    }

    // An answer the client does not take is dropped after the closing time.
    void unreadAnswerDroppedAfterClosingTime()
    {
        PhoneServerLimits limits;
        limits.closingTimeoutMs = 500;
        limits.drainMs = 100;
        limits.sweepMs = 50;
        startServer(limits);
        PlainClient sleeper(m_server->port(), nullptr, 2048);
        QVERIFY(sleeper.send(get("/"))); // the page does not fit its buffer
        QTRY_COMPARE(m_server->connectionCount(), 1);
        // The closing time is half a second, so three seconds leave a wide margin. The reset that
        // follows tells this drop from an answer delivered in full.
        QTRY_COMPARE_WITH_TIMEOUT(m_server->connectionCount(), 0, 3000);
        QCOMPARE(sleeper.readToEnd(5000), PlainClient::End::Reset);
    }

    // The addresses served follow the network: a new one is listened on at
    // the same port, a lost one is closed with its connections, none at all
    // is said and waited out.
    void followsTheNetwork()
    {
        const QHostAddress a(QStringLiteral("127.0.0.2"));
        const QHostAddress b(QStringLiteral("127.0.0.3"));
        // The server asks for its addresses through a function that returns this variable, every
        // 50 ms. Assigning to it is how the test plugs and unplugs networks, so it must outlive
        // the server's polling.
        QList<LocalAddress> network;
        m_server = std::make_unique<PhoneServer>();
        PhoneServerLimits limits;
        limits.networkPollMs = 50;
        m_server->setLimits(limits);
        m_server->setSession(m_evening->session.get());
        QSignalSpy changes(m_server.get(), &PhoneServer::networkChanged);
        // serve() reports the missing network but does not give up: the server goes on polling,
        // and listens below without a second call.
        QCOMPARE(m_server->serve(0, [&] { return network; }), PhoneText::NoNetwork);
        QVERIFY(!m_server->isListening());

        network = {{a, QStringLiteral("wlan0"), LinkKind::Wireless}};
        QTRY_VERIFY(m_server->isListening());
        QCOMPARE(m_server->servedAddresses(), network);
        QCOMPARE(m_server->error(), QString());
        QVERIFY(changes.count() >= 2);
        // The system picked this port on the first successful listen. It must stay the same
        // through every later change, because the address that phones already have contains it.
        const quint16 port = m_server->port();
        LiveClient onA(port, {}, a);
        QTRY_COMPARE(m_server->liveCount(), 1);

        network.append({b, QStringLiteral("eth0"), LinkKind::Wired});
        QTRY_COMPARE(m_server->servedAddresses().size(), 2);
        QCOMPARE(m_server->port(), port);
        RawExchange onB(port, get("/api/etat"), {}, b);
        QTRY_VERIFY(onB.closed());
        QCOMPARE(onB.status(), 200);

        network.removeFirst();
        QTRY_COMPARE(m_server->servedAddresses(), network);
        // The client on the lost address is closed, while the server goes on serving the other
        // one.
        QTRY_VERIFY(onA.closed());
        RawExchange refused(port, get("/api/etat"), {}, a);
        QTRY_VERIFY(refused.socket().state() == QAbstractSocket::UnconnectedState);
        QCOMPARE(refused.status(), 0);

        network.clear();
        QTRY_COMPARE(m_server->error(), PhoneText::NoNetwork);
        QVERIFY(!m_server->isListening());
        network = {{b, QStringLiteral("eth0"), LinkKind::Wired}};
        QTRY_VERIFY(m_server->isListening());
        // Even after a time with no address at all, the server returns to the port it had.
        QCOMPARE(m_server->port(), port);
        QCOMPARE(m_server->error(), QString());
    }

    void portInUseIsSaidInFrench()
    {
        startServer();
        PhoneServer other;
        // A second server on the same address and port: the system refuses it, and start() returns
        // a text with the port number in it.
        const QString error = other.start(m_server->port(), {QHostAddress(QHostAddress::LocalHost)});
        QCOMPARE(error, PhoneText::PortInUse.arg(m_server->port()));
        QVERIFY(!other.isListening());
        // With no address to listen on, the answer is about the network and not about the port.
        QCOMPARE(other.start(8090, {}), PhoneText::NoNetwork);
    }

    void urls()
    {
        QCOMPARE(PhoneServer::urlFor(QHostAddress(QStringLiteral("192.168.1.20")), 8090),
                 QStringLiteral("http://192.168.1.20:8090/"));
        // An IPv6 address is put in brackets, since its colons could not be told from the one
        // before the port.
        QCOMPARE(PhoneServer::urlFor(QHostAddress(QStringLiteral("fd00::5")), 8090),
                 QStringLiteral("http://[fd00::5]:8090/"));
        QHostAddress scoped(QStringLiteral("fe80::1"));
        scoped.setScopeId(QStringLiteral("wlan0"));
        // The "%" before the scope has to be written as %25, because a bare "%" starts an escape
        // in a URL.
        QCOMPARE(PhoneServer::urlFor(scoped, 8090), QStringLiteral("http://[fe80::1%25wlan0]:8090/"));
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the .moc file generated for it has to be
// included after it, or the link fails.
FEROVINE_TEST_MAIN(TestPhoneServer)
#include "tst_phoneserver.moc"
