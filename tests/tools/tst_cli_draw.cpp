// ferovine-cli play and next-game, run as real processes on real boxes.
#include "models/game.h"
#include "models/lottocard.h"
#include "store/boxstore.h"
#include "store/recordadapters.h"
#include "testsupport/clirunner.h"
#include "testsupport/testenv.h"

#include <QTemporaryDir>

using namespace ferovine;

using ferovine::test::CliRun;
using ferovine::test::runCli;

namespace {

// Two sold cards sharing their first row (1 12 23 34 45), one card printed,
// and the games given as (number, done).
void fillEvening(const QString &dir, const QList<std::pair<int, bool>> &games)
{
    // The records are written by this process, so the folder must be set and the adapters
    // registered before the first box is opened.
    BoxStore store;
    store.setDirectory(dir);
    registerRecordAdapters(store);
    auto cards = store.open(CardsBoxName);
    // The fields are number, state, buyer and id. An empty buyer becomes nullopt below, so card 30
    // is sold but has no name to print.
    const QList<std::tuple<qint64, QString, QString, QString>> cardRows{
        {12, CardState::Sold, "Jean", "a"}, {30, CardState::Sold, "", "b"},
        {40, CardState::Printed, "", "c"}};
    for (const auto &[number, state, buyer, id] : cardRows) {
        auto c = std::make_shared<LottoCard>(number, "A", "", state, "Club",
                                             buyer.isEmpty() ? std::nullopt : std::optional(buyer),
                                             false);
        c->id = id;
        // Nine columns per row, with 0 for a blank cell. All three cards get this same grid, so
        // the printed card 40 completes its first row together with 12 and 30. Its absence from
        // the winners shows that a card must be sold to win.
        c->numbersList = {{1, 12, 23, 34, 45, 0, 0, 0, 0},
                          {6, 17, 28, 0, 0, 59, 70, 0, 0},
                          {8, 19, 0, 0, 0, 0, 66, 77, 89}};
        cards->put(c->id, Value(c));
    }
    auto box = store.open(GamesBoxName);
    for (const auto &[number, done] : games) {
        // The done flag and the state are set from the same value, so a prepared game is either
        // finished in both or a draft in both.
        auto g = std::make_shared<Game>(number, "Partie", GameType::Quine, "", false, done,
                                        done ? GameState::Done : GameState::Draft,
                                        QList<qint64>{}, "");
        box->put(g->id, Value(g));
    }
    // Closed before returning, because the caller next starts a command that opens the same boxes
    // from another process.
    store.closeAll();
}

// Reads the games back from disk after a command has ended. The box's own order is not relied on:
// sorting by number makes at(0) the lowest game. The shared pointers keep the games alive once the
// store is closed.
QList<std::shared_ptr<Game>> storedGames(const QString &dir)
{
    BoxStore store;
    store.setDirectory(dir);
    registerRecordAdapters(store);
    auto games = store.open(GamesBoxName)->valuesOf<Game>();
    store.closeAll();
    std::sort(games.begin(), games.end(), [](const auto &a, const auto &b) { return a->number < b->number; });
    return games;
}

} // namespace

// The tests share no folder and no field, so they can run in any order. A test prepares its
// folder, runs the command there and, where the result matters, reopens the boxes to see what was
// really stored.
class TestCliDraw : public QObject {
    Q_OBJECT

private slots:
    void playAnnouncesWinners()
    {
        QTemporaryDir dir;
        fillEvening(dir.path(), {{1, false}});
        // Four of the five numbers of the first row: the row is still open, so nothing may be
        // printed.
        CliRun r = runCli({"play", "1", "12", "23", "34", "--dir", dir.path()});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out, QString());

        // The second process must find the first four numbers in the box for 45 to complete the
        // row. The leading zero must not change the base: read as octal, 045 would be 37 and no
        // card would win. The 6 comes after the win and must not announce the winners again.
        r = runCli({"play", "045", "6", "--dir", dir.path()});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out, QStringLiteral("winner 12 Jean\nwinner 30\n"));
        const auto game = storedGames(dir.path()).constFirst();
        // Kept in the order of drawing, not sorted: 6 comes last.
        QCOMPARE(game->drawnNumbersList, (QList<qint64>{1, 12, 23, 34, 45, 6}));
        QCOMPARE(game->winner, QStringLiteral("12, 30"));
        QCOMPARE(game->state, GameState::Started);
    }

    // Status 2 means the command line itself is wrong, status 1 that a draw was refused. The
    // stored column tells how much of the call took effect.
    void playRefusals_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QList<qint64>>("stored");

        QTest::newRow("no number") << QStringList{} << 2 << "au moins un numéro" << QList<qint64>{};
        // The 7 is valid, yet nothing is stored: one unreadable argument stops the call before its
        // first draw.
        QTest::newRow("not a number") << QStringList{"7", "sept"} << 2 << "Numéro illisible : sept"
                                      << QList<qint64>{};
        // A leading minus must be reported as a bad number, not as an unknown option.
        QTest::newRow("negative") << QStringList{"-7"} << 2 << "Numéro illisible : -7"
                                  << QList<qint64>{};
        // A refused draw does not stop the ones after it. The second 5 is refused, 9 is still
        // drawn, and the box ends with 5 and 9.
        QTest::newRow("twice") << QStringList{"5", "5", "9"} << 1 << "Le numéro 5 a déjà été tiré"
                               << QList<qint64>{5, 9};
        QTest::newRow("out of range") << QStringList{"91", "2"} << 1
                                      << "Le numéro doit être compris entre 1 et 90"
                                      << QList<qint64>{2};
    }

    void playRefusals()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, message);
        QFETCH(QList<qint64>, stored);
        QTemporaryDir dir;
        fillEvening(dir.path(), {{1, false}});
        const CliRun r = runCli(QStringList{"play"} + args + QStringList{"--dir", dir.path()});
        QCOMPARE(r.status, status);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QCOMPARE(storedGames(dir.path()).constFirst()->drawnNumbersList, stored);
    }

    void nextGameThroughTheEvening()
    {
        QTemporaryDir dir;
        fillEvening(dir.path(), {{1, false}, {2, false}});
        // Game 1 is under way before the first next-game, so that command has a game to finish and
        // another to move to.
        QCOMPARE(runCli({"play", "10", "--dir", dir.path()}).status, 0);

        CliRun r = runCli({"next-game", "--dir", dir.path()});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out, QStringLiteral("game 2\n"));
        auto games = storedGames(dir.path());
        QVERIFY(games.at(0)->done);
        QCOMPARE(games.at(0)->state, GameState::Done);
        QVERIFY(!games.at(1)->done);

        // The last game: free-draw mode, the game marked as finished.
        r = runCli({"next-game", "--dir", dir.path()});
        QCOMPARE(r.status, 0);
        // With two games in the box, the number printed is 3, one past the last game.
        QCOMPARE(r.out, QStringLiteral("free-draw 3\n"));
        QVERIFY(storedGames(dir.path()).at(1)->done);

        // Nothing left to finish.
        r = runCli({"next-game", "--dir", dir.path()});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains("Aucune partie en cours"), qPrintable(r.err));
    }

    void missingFolder()
    {
        QTemporaryDir dir;
        // A name inside a fresh temporary folder that is not created, so it is sure to be absent.
        const QString missing = dir.filePath("absent");
        for (const QStringList &args : {QStringList{"play", "5"}, QStringList{"next-game"}}) {
            const CliRun r = runCli(args + QStringList{"--dir", missing});
            QCOMPARE(r.status, 2);
            QVERIFY2(r.err.contains("n'existe pas"), qPrintable(r.err));
        }
    }
};

FEROVINE_TEST_MAIN(TestCliDraw)
#include "tst_cli_draw.moc"
