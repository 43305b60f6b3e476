/*
 * Runs the command-line tool on temporary folders and compares its exit status, output and error
 * text with what the test put in the box files. fillEvening writes a known evening straight
 * through BoxStore, so the expected figures don't depend on the tool's own write commands. The
 * tests then read the totals, hold a box open during a run, or damage the cards file by hand and
 * follow it through check, opening and salvage. A store in this process has to be closed before
 * the tool can use the same boxes.
 */
#include "models/game.h"
#include "models/lottocard.h"
#include "models/prize.h"
#include "store/boxstore.h"
#include "store/recordadapters.h"
#include "testsupport/clirunner.h"
#include "testsupport/testenv.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

using namespace ferovine;

using ferovine::test::CliRun;
using ferovine::test::runCli;

namespace {

std::shared_ptr<LottoCard> card(qint64 number, const QString &state, std::optional<double> price)
{
    auto c = std::make_shared<LottoCard>(number, "A", "", state, "Club", std::nullopt, false,
                                         std::nullopt, std::nullopt, price);
    // Three rows of nine columns with five numbers in each row and 0 in the other cells. A column
    // holds one ten, and 90 shares the last one with 85 and 83.
    c->numbersList = {{0, 14, 0, 31, 45, 0, 62, 0, 85},
                      {5, 0, 27, 0, 48, 0, 0, 71, 90},
                      {0, 19, 23, 0, 0, 56, 68, 0, 83}};
    return c;
}

// Fills `dir` with 3 cards (2 sold at 2.00), 1 game and 2 prizes (one validated).
void fillEvening(const QString &dir)
{
    BoxStore store;
    store.setDirectory(dir);
    registerRecordAdapters(store);
    auto cards = store.open(CardsBoxName);
    for (const auto &c : {card(1, CardState::Sold, 2.0), card(2, CardState::Sold, 2.0),
                          card(3, CardState::Printed, std::nullopt)})
        cards->put(c->id, Value(c));
    auto games = store.open(GamesBoxName);
    auto g = std::make_shared<Game>(1, "Partie 1", GameType::Quine, "", false, false,
                                    GameState::Draft, QList<qint64>{}, "");
    games->put(g->id, Value(g));
    auto prizes = store.open(PrizesBoxName);
    auto p1 = std::make_shared<Prize>("Jambon", "Boucherie", 10.0, PrizeStatus::validated, 1);
    auto p2 = std::make_shared<Prize>("Fleurs", "Fleuriste", 5.5, std::nullopt, 2);
    prizes->put(p1->id, Value(p1));
    prizes->put(p2->id, Value(p2));
    // Closing releases the boxes for the child process; while one is held, stats fails, as
    // statsRefusesALockedBox checks.
    store.closeAll();
}

} // namespace

class TestCli : public QObject {
    Q_OBJECT

private slots:
    void statsOfAnEvening()
    {
        QTemporaryDir dir;
        fillEvening(dir.path());
        const CliRun r = runCli({"stats", "--json", "--dir", dir.path()});
        QCOMPARE(r.status, 0);
        // Two cards sold at 2.00 give receipts of 4.0. Expenses are 10.0 + 5.5 = 15.5, so the
        // prize without a status counts too. Comparing the raw text also fixes the order of the
        // keys and the way numbers are written.
        QCOMPARE(r.out.trimmed(),
                 QStringLiteral(R"({"games":1,"cards":3,"soldCards":2,"receipts":4.0,"expenses":15.5,"prizes":2,"validatedPrizes":1})"));

        const CliRun text = runCli({"stats", "--dir", dir.path()});
        QCOMPARE(text.status, 0);
        // 2 of 3 cards is 66.7 %, shown rounded as 67; the profit below is 4.00 - 15.50 = -11.50.
        QVERIFY2(text.out.contains(QStringLiteral("Cartons : 3 (67% vendus)")), qPrintable(text.out));
        QVERIFY(text.out.contains(QStringLiteral("Profit : -11.50€")));
    }

    void statsOfAnEmptyFolder()
    {
        QTemporaryDir dir;
        const CliRun r = runCli({"stats", "--json", "--dir", dir.path()});
        QCOMPARE(r.status, 0);
        const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
        QCOMPARE(o.keys().size(), 7);
        // The default of -1 tells a missing or non-numeric key from a real zero.
        QCOMPARE(o.value("cards").toInt(-1), 0);
        QCOMPARE(o.value("receipts").toDouble(-1), 0.0);
    }

    void failuresAreOneLineAndNonZero_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("missing folder") << QStringList{"stats", "--json", "--dir", "/nonexistent/ferovine"};
        QTest::newRow("unknown command") << QStringList{"frobnicate"};
        QTest::newRow("stray argument") << QStringList{"check", "extra", "--dir", "/tmp"};
        QTest::newRow("option without value") << QStringList{"stats", "--dir"};
    }
    void failuresAreOneLineAndNonZero()
    {
        QFETCH(QStringList, args);
        const CliRun r = runCli(args);
        QVERIFY(r.status > 0);
        // One newline means a one-line message. Standard output has to stay empty, so that a
        // caller reading the JSON can't mistake a failure for a result.
        QCOMPARE(r.err.count(QLatin1Char('\n')), 1);
        QVERIFY(r.out.isEmpty());
    }

    void statsRefusesALockedBox()
    {
        QTemporaryDir dir;
        fillEvening(dir.path());
        BoxStore store;
        store.setDirectory(dir.path());
        registerRecordAdapters(store);
        // Keeps the games box open in this process while the child runs, which is what makes stats
        // fail.
        auto held = store.open(GamesBoxName);
        const CliRun r = runCli({"stats", "--json", "--dir", dir.path()});
        QVERIFY(r.status > 0);
        QCOMPARE(r.err.count(QLatin1Char('\n')), 1);
        store.closeAll();
    }

    void checkReportsHealthyAndDamagedFiles()
    {
        QTemporaryDir dir;
        fillEvening(dir.path());
        const QString cards = dir.filePath(QStringLiteral("ferovine_cards.box"));
        const qint64 size = QFileInfo(cards).size();

        CliRun r = runCli({"check", "--dir", dir.path()});
        QCOMPARE(r.status, 0);
        QVERIFY2(r.out.contains(QStringLiteral("ferovine_cards.box : 3 trames, 3 entrées")), qPrintable(r.out));

        // Cut the last frame short: reported with its offset, file left as it was.
        QFile f(cards);
        // One byte less leaves the third frame incomplete, so check counts 2 frames instead of 3.
        QVERIFY(f.resize(size - 1));
        r = runCli({"check", "--dir", dir.path()});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.out.contains(QStringLiteral("ferovine_cards.box : 2 trames")), qPrintable(r.out));
        QVERIFY(r.out.contains(QStringLiteral("endommagée à partir de l'octet")));
        // The size is unchanged by the run: check reports the damage but doesn't cut the file back
        // to its last whole frame.
        QCOMPARE(QFileInfo(cards).size(), size - 1);
    }

    // A bit flipped in the first card: check counts the frames behind it, an
    // opening keeps the cut bytes beside the box, salvage brings them back.
    void damageMidFileIsSalvaged()
    {
        QTemporaryDir dir;
        fillEvening(dir.path());
        const QString cards = dir.filePath(QStringLiteral("ferovine_cards.box"));
        QFile f(cards);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QByteArray bytes = f.readAll();
        // The XOR flips a single bit and keeps the file's length, so the frames of cards 2 and 3
        // stay intact at their old offsets.
        bytes[50] = char(bytes[50] ^ 0x10);
        QVERIFY(f.seek(0) && f.write(bytes) == bytes.size());
        f.close();

        CliRun r = runCli({"check", "--dir", dir.path()});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.out.contains(QStringLiteral("2 trame(s) intacte(s) derrière l'endommagement")), qPrintable(r.out));

        // Any opening cuts the box back: the two intact cards wait beside it.
        r = runCli({"stats", "--json", "--dir", dir.path()});
        QCOMPARE(r.status, 0);
        // The damage is in the first frame, so cutting there leaves no card in the box, although
        // two are still readable behind it. The command still succeeds.
        QCOMPARE(QJsonDocument::fromJson(r.out.toUtf8()).object().value("cards").toInt(-1), 0);
        const QStringList cut = QDir(dir.path()).entryList({QStringLiteral("ferovine_cards.box.coupure-*")});
        // The end of the cut file's name varies, hence the pattern; the later steps use the name
        // found here.
        QCOMPARE(cut.size(), 1);
        r = runCli({"check", "--dir", dir.path()});
        QVERIFY2(r.out.contains(QStringLiteral("coupure gardée : %1").arg(cut[0])), qPrintable(r.out));
        QVERIFY2(r.out.contains(QStringLiteral("2 trame(s) intacte(s) ;")), qPrintable(r.out));

        r = runCli({"salvage", dir.filePath(cut[0]), "--dir", dir.path()});
        QCOMPARE(r.status, 0);
        QVERIFY2(r.out.contains(QStringLiteral("2 enregistrement(s) remis dans ferovine_cards.box")), qPrintable(r.out));
        r = runCli({"stats", "--json", "--dir", dir.path()});
        // Two cards, not three: the one with the flipped bit is lost for good.
        QCOMPARE(QJsonDocument::fromJson(r.out.toUtf8()).object().value("cards").toInt(-1), 2);

        // Not a cut file: refused, nothing touched.
        r = runCli({"salvage", cards, "--dir", dir.path()});
        // The box itself is given in place of a cut file; a wrong argument ends with status 2,
        // where damage found by check gives 1.
        QCOMPARE(r.status, 2);
        QVERIFY2(r.err.contains(QStringLiteral("n'est pas un fichier de coupure")), qPrintable(r.err));
    }
};

FEROVINE_TEST_MAIN(TestCli)
#include "tst_cli.moc"
