// The draw session on real boxes: its rules, and every write path on a disk
// that fails, after which memory and files still hold the former state.
#include "draw/drawsession.h"
#include "models/game.h"
#include "models/lottocard.h"
#include "models/prize.h"
#include "store/box.h"
#include "store/boxstore.h"
#include "store/recordadapters.h"
#include "testsupport/failingdisk.h"
#include "testsupport/tempevening.h"
#include "testsupport/testenv.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include "testsupport/samplegrid.h"

#include <QTest>
#include <map>

using namespace ferovine;

namespace {

using test::sampleGrid;
using test::Row1;
using test::Row2;
using test::Row3;

using test::GameSetup;
using test::longs;
using test::numbersOf;

// An evening on real boxes in a temporary folder (testsupport/tempevening.h),
// with its draw session opened afresh.
class SessionEvening : public test::TempEvening {
public:
    // Closes the boxes first, so the session reads its state from the files and not from what an
    // earlier call left in memory. The evening keeps the session: the returned pointer is borrowed
    // and must not be deleted or outlive the evening. An opening error is only logged, so it shows
    // up as a failing check further on in the test.
    DrawSession *open()
    {
        store().closeAll();
        DrawSession *session = &evening().draw();
        const QString error = session->open();
        if (!error.isEmpty())
            qWarning() << error;
        return session;
    }

    // The records as a fresh start reads them from the disk, by id, as JSON.
    std::map<QString, std::string> onDiskJson(const char *box)
    {
        std::map<QString, std::string> out;
        // The names are compared as QString because comparing two const char pointers would
        // compare addresses, not text. Every box other than the games box is read as cards, so a
        // third kind of box needs its own branch.
        if (QString::fromLatin1(box) == QString::fromLatin1(GamesBoxName)) {
            for (const auto &g : stored<Game>(box))
                out[g->id] = g->toJson().dump();
        } else {
            for (const auto &c : stored<LottoCard>(box))
                out[c->id] = c->toJson().dump();
        }
        return out;
    }

    // Reads one game back through the store, to check what was saved apart from what the session
    // holds in memory.
    std::shared_ptr<Game> written(const QString &id) { return writtenGame(id); }
};

// What the session holds, to compare before and after a call.
struct Snapshot {
    // Numbers are kept in the order they were drawn, so a comparison also catches a draw that was
    // put back in the wrong place.
    QList<int> drawn;
    bool drawInProgress = false;
    bool freeDraw = false;
    QString currentId;
    QList<qint64> winners;
    // Records are held as JSON text, not as pointers: they are shared, so a record changed in
    // place would compare equal to itself. Keying by id makes the comparison independent of the
    // order in which the session lists them.
    std::map<QString, std::string> games;
    std::map<QString, std::string> cards;

    static Snapshot of(const DrawSession &s)
    {
        Snapshot snap;
        snap.drawn = s.drawnNumbers();
        snap.drawInProgress = s.drawInProgress();
        snap.freeDraw = s.freeDraw();
        // Without a current game the id stays empty, which sets a free draw apart from a game in
        // play.
        snap.currentId = s.currentGame() ? s.currentGame()->id : QString();
        snap.winners = numbersOf(s.winners());
        for (const auto &g : s.games())
            snap.games[g->id] = g->toJson().dump();
        for (const auto &c : s.cards())
            snap.cards[c->id] = c->toJson().dump();
        return snap;
    }
};

// One value for each operation put on the failing disk. WinnerFlags and WinnerText make the same
// call and differ in how the card is prepared; FreeDraw and GameEdit are expected to write
// nothing. A new value needs a row in failedWrites_data() and a case in the switch of
// failedWrites().
enum class Path { Draw, WinnerFlags, WinnerText, Undo, Reset, MarkDone, UnmarkDone, NextGame,
                  FreeDraw, GameEdit };

} // namespace

// Test data columns carry these types through QVariant, which needs them declared as metatypes.
// The macro specialises a Qt template, so it has to stand at global scope, outside the unnamed
// namespace.
Q_DECLARE_METATYPE(Path)
Q_DECLARE_METATYPE(QList<GameSetup>)
Q_DECLARE_METATYPE(test::FailingDisk::Fault)

class TestDrawSession : public QObject {
    Q_OBJECT

private slots:
    // ---- every write path on a failing disk ------------------------------

    void failedWrites_data()
    {
        QTest::addColumn<Path>("path");
        QTest::addColumn<test::FailingDisk::Fault>("fault");
        QTest::addColumn<QString>("what"); // empty: the path writes nothing

        // The text is the first half of the expected message; the reason for the failure is added
        // in failedWrites(). Moving to the next game expects the same text as marking the game
        // done, since ending game 1 is the step that fails there.
        const QList<std::tuple<const char *, Path, QString>> paths{
            {"draw", Path::Draw, "Le tirage du 17 n'a pas pu être enregistré"},
            {"winner flags", Path::WinnerFlags, "Les cartons gagnants n'ont pas pu être enregistrés"},
            {"winner text", Path::WinnerText, "Les gagnants de la partie 1 n'ont pas pu être enregistrés"},
            {"undo", Path::Undo, "L'annulation du tirage du 45 n'a pas pu être enregistrée"},
            {"reset", Path::Reset, "La remise à 0 du tirage n'a pas pu être enregistrée"},
            {"mark done", Path::MarkDone, "La fin de la partie 1 n'a pas pu être enregistrée"},
            {"unmark done", Path::UnmarkDone, "La reprise de la partie 1 n'a pas pu être enregistrée"},
            {"next game", Path::NextGame, "La fin de la partie 1 n'a pas pu être enregistrée"},
            {"free draw", Path::FreeDraw, ""},
            {"game edit", Path::GameEdit, ""}};
        // Each path is crossed with both faults, so the ten paths give twenty rows, named for
        // instance "undo, full disk".
        for (const auto &[name, path, what] : paths) {
            QTest::addRow("%s, full disk", name) << path << test::FailingDisk::Fault::FullDisk << what;
            QTest::addRow("%s, failed flush", name)
                << path << test::FailingDisk::Fault::FailedFlush << what;
        }
    }

    void failedWrites()
    {
        QFETCH(Path, path);
        QFETCH(test::FailingDisk::Fault, fault);
        QFETCH(QString, what);

        // Game 1 in play with row 1 of the card drawn; game 2 after it.
        SessionEvening evening;
        // A search writes the cards' flags before the game's text. With the flag already set on
        // the card there is nothing to change in the cards box, so the first write to fail is the
        // text; without it, the failure comes at the flags.
        const bool flagged = path == Path::WinnerText; // only the game's text is left to write
        evening.addCard(12, CardState::Sold, test::sampleGrid(), QStringLiteral("Jean"), QString(), flagged);
        // Row 1 is complete from the start, yet the freshly opened session holds no winner until a
        // search runs. The last number is 45, the one the undo message names.
        evening.addGame({1, GameType::Quine, false, true, longs(Row1)});
        evening.addGame({2});
        auto session = evening.open();
        // Taking the mark away needs a game that is marked done. This is done while the disk still
        // works and before the snapshot, so that "done" is part of the state to be kept.
        if (path == Path::UnmarkDone)
            QVERIFY(session->setCurrentGameDone(true));
        // 90 is not on the card, but drawing it runs the search, which finds row 1 complete. The
        // number and the winner are thus saved before the lengths are taken, and a later change in
        // length can come only from the path under test.
        if (path == Path::GameEdit || path == Path::FreeDraw)
            QVERIFY(session->addNumber(90).outcome);
        // Taken after all the preparation and before the fault begins: anything prepared later
        // would look like a change made by the failed call.
        const Snapshot before = Snapshot::of(*session);
        const auto gamesFile = evening.fileLength(GamesBoxName);
        const auto cardsFile = evening.fileLength(CardsBoxName);

        // The free draw and game edit cases store no result here, so the default stands for them;
        // it counts as success.
        Outcome outcome;
        {
            // The fault lasts as long as this object. The inner block ends it before the checks,
            // so closing the session and reading the files back happen on a working disk.
            test::FailingDisk disk(fault);
            switch (path) {
            case Path::Draw:
                outcome = session->addNumber(17).outcome;
                break;
            case Path::WinnerFlags:
            case Path::WinnerText:
                outcome = session->addNumber(12).outcome; // drawn already: the search only
                break;
            case Path::Undo:
                outcome = session->undoLastNumber().outcome;
                break;
            case Path::Reset:
                outcome = session->resetDraw();
                break;
            case Path::MarkDone:
                outcome = session->setCurrentGameDone(true);
                break;
            case Path::UnmarkDone:
                outcome = session->setCurrentGameDone(false);
                break;
            case Path::NextGame:
                // Game 1 has to be saved as done before the session moves on, so a failure here
                // must leave game 1 as the current one, which the comparison of currentId checks.
                outcome = session->nextGame().outcome;
                break;
            case Path::FreeDraw:
                session->enterFreeDraw();
                session->nextFreeGame(true);
                break;
            case Path::GameEdit:
                session->editGame(9, QStringLiteral("Jambon"), GameType::FullCard);
                break;
            }
        }

        if (what.isEmpty()) {
            // Nothing written, so nothing could fail.
            QVERIFY(outcome);
            // An unchanged length shows that nothing was written. Comparing the records alone
            // would miss a write that stored the same content again.
            QCOMPARE(evening.fileLength(GamesBoxName), gamesFile);
            QCOMPARE(evening.fileLength(CardsBoxName), cardsFile);
            // The snapshot came from the session's memory, so this also shows that memory and file
            // agreed before the call.
            QCOMPARE(evening.onDiskJson(GamesBoxName), before.games);
            return;
        }
        const QString reason = fault == test::FailingDisk::Fault::FullDisk
            ? QStringLiteral("disque plein")
            : QStringLiteral("erreur du disque");
        // For the draw on a full disk this gives "Le tirage du 17 n'a pas pu être enregistré :
        // disque plein." Both parts are filled in by one arg() call, so a percent sign inside the
        // first could not be taken for a placeholder.
        QCOMPARE(outcome.error, QStringLiteral("%1 : %2.").arg(what, reason));

        // Memory: the former state.
        const Snapshot after = Snapshot::of(*session);
        // For the draw of 17 the list must still end with 45; for the undo, 45 must be back at the
        // end, and for the reset all five numbers must be there.
        QCOMPARE(after.drawn, before.drawn);
        QCOMPARE(after.drawInProgress, before.drawInProgress);
        QCOMPARE(after.currentId, before.currentId);
        QCOMPARE(after.winners, before.winners);
        QCOMPARE(after.games, before.games);
        QCOMPARE(after.cards, before.cards);
        // In the winner text case the card's record carries the flag already, and the answer is
        // still no: it follows the winners the session has found, not the stored flag.
        QVERIFY(!session->isWinningCard(QStringLiteral("12")));
        // The session lets go of its boxes first, so the comparison below rests on the files and
        // not on records it still holds.
        session->close();

        // The files: the former state too.
        QCOMPARE(evening.onDiskJson(GamesBoxName), before.games);
        // In the winner flags case this catches a flag that reached the file although the call
        // reported a failure.
        QCOMPARE(evening.onDiskJson(CardsBoxName), before.cards);

    }

    // A draw refused by the disk is drawn again once the disk is back, with
    // its winners.
    void drawAgainAfterAFailedWrite()
    {
        SessionEvening evening;
        const auto card = evening.addCard(12);
        // Four of the five numbers of row 1 are drawn, so 45 completes the row and the same draw
        // needs both the game's write and the winner's.
        const auto game = evening.addGame({1, GameType::Quine, false, true, longs(Row1.mid(0, 4))});
        auto session = evening.open();
        QSignalSpy found(session, &DrawSession::winnersFound);
        {
            // The game's write fails first: nothing drawn, nothing searched.
            test::FailingDisk disk;
            // The number is saved before any search, so a refused draw must give neither a number
            // nor an announcement, even though 45 would have completed the row.
            const DrawSession::Draw draw = session->addNumber(45);
            QVERIFY(!draw.outcome);
            QVERIFY(!draw.added);
        }
        QCOMPARE(found.count(), 0);
        QCOMPARE(session->drawnCount(), 4);
        // The same number is accepted a second time. Had the failed call left 45 among the drawn
        // numbers, this draw would be refused as a repeat and added would be false.
        const DrawSession::Draw draw = session->addNumber(45);
        QVERIFY(draw.outcome);
        QVERIFY(draw.added);
        QCOMPARE(numbersOf(draw.newWinners), QList<qint64>{12});
        QCOMPARE(found.count(), 1);
        QCOMPARE(evening.written(game->id)->winner, QStringLiteral("12"));
        // dump() without an indent puts no space after the colon, so the flag can be looked up as
        // plain text.
        QVERIFY(evening.onDiskJson(CardsBoxName).at(card->id).find("\"winner\":true") != std::string::npos);
    }

    // ---- opening -----------------------------------------------------------

    void opening_data()
    {
        QTest::addColumn<QList<GameSetup>>("games");
        QTest::addColumn<bool>("freeDraw");
        QTest::addColumn<int>("number");
        QTest::addColumn<QList<int>>("drawn");

        // No game to play means a free draw, numbered 1 and played for the full card.
        QTest::newRow("empty box") << QList<GameSetup>{} << true << 1 << QList<int>{};
        // Games that are all done count as none: the free draw begins at 1, not 3, and the 4 drawn
        // in game 1 is not brought back.
        QTest::newRow("all done") << QList<GameSetup>{{1, GameType::Quine, true, true, {4}},
                                                     {2, GameType::Quine, true}}
                                  << true << 1 << QList<int>{};
        // The lowest number that is not done is chosen, whatever the order in the box: 1 is done,
        // so 2 comes before 3.
        QTest::newRow("3/1/2 with 1 done")
            << QList<GameSetup>{{3}, {1, GameType::Quine, true}, {2}} << false << 2 << QList<int>{};
        QTest::newRow("started with 12, 5, 77")
            << QList<GameSetup>{{1, GameType::Quine, false, true, {12, 5, 77}}} << false << 1
            << QList<int>{12, 5, 77};
        // Numbers are brought back for a started game only, so 12 and 5 stay off the board here.
        QTest::newRow("numbers but not started")
            << QList<GameSetup>{{1, GameType::Quine, false, false, {12, 5}}} << false << 1 << QList<int>{};
        // Imported lists: out of range and repeated numbers are skipped.
        QTest::newRow("imported oddities")
            << QList<GameSetup>{{1, GameType::Quine, false, true, {0, 12, 95, 12, -3, 90, 5}}} << false
            << 1 << QList<int>{12, 90, 5};
    }

    void opening()
    {
        QFETCH(QList<GameSetup>, games);
        QFETCH(bool, freeDraw);
        QFETCH(int, number);
        QFETCH(QList<int>, drawn);
        SessionEvening evening;
        for (const GameSetup &setup : games)
            evening.addGame(setup);
        auto session = evening.open();

        QCOMPARE(session->freeDraw(), freeDraw);
        QCOMPARE(bool(session->currentGame()), !freeDraw);
        QCOMPARE(session->displayedGameNumber(), number);
        // For the imported list 0, 12, 95, 12, -3, 90, 5 the range drops 0, 95 and -3, and the
        // second 12 is a repeat, which leaves 12, 90, 5 in their first order.
        QCOMPARE(session->drawnNumbers(), drawn);
        QCOMPARE(session->currentType(), freeDraw ? GameType::FullCard : GameType::Quine);
        // QList::value() gives 0 for an index outside the list, which matches what the session
        // returns when too few numbers are drawn. With 12, 5, 77 the last is 77 and the third last
        // is 12; with an empty list the indexes are -1 and -3, and both give 0.
        QCOMPARE(session->lastNumber(), drawn.value(drawn.size() - 1));
        QCOMPARE(session->thirdLastNumber(), drawn.value(drawn.size() - 3));
        // Checks all ninety numbers, so a tile turned without having been drawn is caught as well
        // as a missing one.
        for (int n = 1; n <= 90; ++n)
            QCOMPARE(session->turnedNumbers().contains(n), drawn.contains(n));
        // Numbers brought back from the file do not count as a draw in progress; that begins with
        // the first number drawn in this session.
        QVERIFY(!session->drawInProgress());

        // In free-draw mode draws change no game record.
        const qint64 before = evening.fileLength(GamesBoxName);
        QVERIFY(session->addNumber(50).added);
        // One comparison serves both modes: the length stays the same exactly when the session is
        // in a free draw, and with a current game the draw must change it.
        QCOMPARE(evening.fileLength(GamesBoxName) == before, freeDraw);
    }

    // ---- drawing -----------------------------------------------------------

    // Draw, undo and reset: memory, record and signals.
    void drawUndoReset()
    {
        SessionEvening evening;
        const auto game = evening.addGame({1});
        auto session = evening.open();
        // A spy counts from the moment it is made, so all three are set up before the first draw.
        QSignalSpy drawnSpy(session, &DrawSession::numberDrawn);
        QSignalSpy undone(session, &DrawSession::numberUndone);
        QSignalSpy reset(session, &DrawSession::drawReset);

        for (int n : {4, 17, 60})
            QVERIFY(session->addNumber(n).added);
        // 17 is a repeat and 91 is out of range. Both are refused without a signal, so the count
        // below stays at three.
        QVERIFY(!session->addNumber(17).added); // already drawn
        QVERIFY(!session->addNumber(91).added);
        QCOMPARE(drawnSpy.count(), 3);
        QVERIFY(session->drawInProgress());
        // Read back after the three draws: the first one turned the new game into a started one,
        // without a separate call to start it.
        auto written = evening.written(game->id);
        QCOMPARE(written->drawnNumbersList, longs({4, 17, 60}));
        QCOMPARE(written->state, GameState::Started);
        QVERIFY(written->started);

        const DrawSession::Undo undo = session->undoLastNumber();
        QCOMPARE(undo.number, 60);
        QCOMPARE(undone.count(), 1);
        QCOMPARE(session->drawnNumbers(), (QList<int>{4, 17}));
        // Drawn and turned numbers are two separate sets: an undo takes 60 out of the draw but
        // leaves its tile turned. Code that needs the numbers in play must use the drawn ones.
        QVERIFY(session->turnedNumbers().contains(60)); // stays turned
        QVERIFY(session->drawInProgress());
        QCOMPARE(evening.written(game->id)->drawnNumbersList, longs({4, 17}));
        // The number taken back can be drawn again.
        QCOMPARE(session->readKeyboardEntry(QStringLiteral("60")).number, 60);
        // The turned tile must not block the number: whether 60 may be drawn depends on the drawn
        // numbers alone.
        QVERIFY(session->addNumber(60).added);
        QCOMPARE(session->drawnNumbers(), (QList<int>{4, 17, 60}));
        QCOMPARE(evening.written(game->id)->drawnNumbersList, longs({4, 17, 60}));

        QVERIFY(session->resetDraw());
        QCOMPARE(reset.count(), 1);
        QVERIFY(session->drawnNumbers().isEmpty());
        QVERIFY(!session->drawInProgress());
        QCOMPARE(session->lastNumber(), 0);
        written = evening.written(game->id);
        QVERIFY(written->drawnNumbersList.isEmpty());
        // A reset empties the list but does not take the game back to a draft, whereas
        // drawInProgress() does return to false. The stored state and the session's flag therefore
        // answer different questions.
        QCOMPARE(written->state, GameState::Started);

        // Nothing drawn: an undo gives no number and writes nothing.
        const qint64 length = evening.fileLength(GamesBoxName);
        QCOMPARE(session->undoLastNumber().number, 0);
        QCOMPARE(evening.fileLength(GamesBoxName), length);
    }

    void keyboardEntry_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("notice");

        // A number of 0 means that nothing is to be drawn. With a notice the player is told why;
        // with an empty one the entry is simply ignored.
        QTest::newRow("empty") << "" << 0 << "";
        QTest::newRow("0") << "0" << 0 << "Le numéro doit être compris entre 1 et 90";
        QTest::newRow("91") << "91" << 0 << "Le numéro doit être compris entre 1 et 90";
        // The notice repeats the text as typed, 007, while the check uses its value, 7, which the
        // test draws beforehand.
        QTest::newRow("007 drawn") << "007" << 0 << "Le numéro 007 a déjà été tiré";
        QTest::newRow("008 not drawn") << "008" << 8 << "";
        QTest::newRow("90") << "90" << 90 << "";
        // Too long to be converted, the entry is ignored like text that is not a number. It gets
        // no range notice, unlike 91.
        QTest::newRow("beyond 64 bits") << "99999999999999999999" << 0 << "";
        QTest::newRow("not digits") << "1a" << 0 << "";
    }

    void keyboardEntry()
    {
        QFETCH(QString, text);
        QFETCH(int, number);
        QFETCH(QString, notice);
        SessionEvening evening;
        auto session = evening.open();
        session->addNumber(7);
        const DrawSession::KeyboardEntry entry = session->readKeyboardEntry(text);
        QCOMPARE(entry.number, number);
        QCOMPARE(entry.notice, notice);
    }

    void randomNumbers()
    {
        SessionEvening evening;
        auto session = evening.open();
        QSet<int> seen;
        // Ninety picks without a repeat must use up the whole range 1 to 90. Each pick is drawn
        // before the next one, since the choice is made among the numbers not yet drawn; once none
        // is left, 0 is returned.
        for (int i = 0; i < 90; ++i) {
            const int n = session->pickRandomNumber();
            QVERIFY(n >= 1 && n <= 90 && !seen.contains(n));
            seen.insert(n);
            session->addNumber(n);
        }
        QCOMPARE(session->pickRandomNumber(), 0);
    }

    // ---- winners -----------------------------------------------------------

    // Cards 12 and 30 complete at one draw (12 first in the box): both flagged
    // in one write, the game lists them in order, each announced once.
    void winners()
    {
        SessionEvening evening;
        // The cards share one grid, so they complete at the same draw. Number 30 is added first,
        // but its id sorts after that of 12, which lets the test tell the order of the result from
        // the order of adding.
        evening.addCard(30, CardState::Sold, test::sampleGrid(), QStringLiteral("Jean"), QStringLiteral("b-card"));
        evening.addCard(12, CardState::Sold, test::sampleGrid(), QStringLiteral("Jean"), QStringLiteral("a-card"));
        evening.addCard(40, CardState::Printed, test::sampleGrid(), QStringLiteral("Jean"), QStringLiteral("c-card"));
        const auto game = evening.addGame({1, GameType::Quine});
        auto session = evening.open();
        QSignalSpy found(session, &DrawSession::winnersFound);

        for (int n : Row1.mid(0, 4))
            QVERIFY(session->addNumber(n).newWinners.isEmpty());
        // 45 completes row 1 on all three grids. The printed card is left out, and the two sold
        // ones share a single signal.
        const DrawSession::Draw draw = session->addNumber(45);
        QCOMPARE(numbersOf(draw.newWinners), (QList<qint64>{12, 30}));
        QCOMPARE(found.count(), 1);
        QCOMPARE(evening.written(game->id)->winner, QStringLiteral("12, 30"));
        QVERIFY(session->isWinningCard(QStringLiteral("30")));
        QVERIFY(!session->isWinningCard(QStringLiteral("40"))); // not sold

        // Found again at each draw, neither announced nor written again; an
        // undo leaves the winners as they are.
        const qint64 cards = evening.fileLength(CardsBoxName);
        const qint64 games = evening.fileLength(GamesBoxName);
        QCOMPARE(session->findWinningCards().cards.size(), 2);
        QVERIFY(session->addNumber(2).newWinners.isEmpty());
        // The first undo takes back 2 and the second 45, so row 1 is open again while both cards
        // remain winners.
        session->undoLastNumber();
        session->undoLastNumber();
        QCOMPARE(numbersOf(session->winners()), (QList<qint64>{12, 30}));
        QVERIFY(session->isWinningCard(QStringLiteral("12"))); // row 1 is no longer complete
        QVERIFY(session->addNumber(45).newWinners.isEmpty());   // complete again: no new winner
        QCOMPARE(found.count(), 1);
        QCOMPARE(evening.fileLength(CardsBoxName), cards);
        QVERIFY(evening.fileLength(GamesBoxName) > games); // the draws only
        QCOMPARE(evening.written(game->id)->winner, QStringLiteral("12, 30"));
        const auto stored = evening.onDiskJson(CardsBoxName);
        QVERIFY(stored.at(QStringLiteral("a-card")).find("\"winner\":true") != std::string::npos);
        QVERIFY(stored.at(QStringLiteral("c-card")).find("\"winner\":false") != std::string::npos);
    }

    // A card that won before wins again after the next game or free draw
    // begins: announced again, and listed on the new game.
    void winnerAnnouncedAgainAfterMovingOn_data()
    {
        QTest::addColumn<QString>("move");
        QTest::newRow("next game") << "next game";
        QTest::newRow("free draw") << "free draw";
        QTest::newRow("next free draw") << "next free draw";
    }

    void winnerAnnouncedAgainAfterMovingOn()
    {
        QFETCH(QString, move);
        SessionEvening evening;
        evening.addCard(12);
        evening.addGame({1, GameType::Quine});
        // The second game starts with an empty board, so the row has to be drawn in full once more
        // before the card can win there.
        const auto second = evening.addGame({2, GameType::Quine}); // clears the board
        auto session = evening.open();
        QSignalSpy found(session, &DrawSession::winnersFound);
        for (int n : Row1)
            session->addNumber(n);
        QCOMPARE(found.count(), 1);

        if (move == QLatin1String("next game")) {
            QCOMPARE(session->nextGame().step, DrawSession::NextStep::Begun);
        } else {
            session->enterFreeDraw();
            if (move == QLatin1String("next free draw")) {
                // Drawing row 1 again announces the card a second time, so entering the free draw
                // must have forgotten both the old numbers and the old winner.
                for (int n : Row1)
                    session->addNumber(n);
                QCOMPARE(found.count(), 2);
                session->nextFreeGame(true);
            }
        }
        // One announcement so far for the first two moves, two for the next free draw. The check
        // below counts from here and so fits all three.
        const qsizetype announced = found.count();
        QVERIFY(session->winners().isEmpty());
        QVERIFY(!session->isWinningCard(QStringLiteral("12")));
        // Four numbers without a winner also prove that the board was cleared: with a number left
        // over from before, the row would be complete too early.
        for (int n : Row1.mid(0, 4))
            QVERIFY(session->addNumber(n).newWinners.isEmpty());
        QCOMPARE(numbersOf(session->addNumber(Row1.last()).newWinners), QList<qint64>{12});
        QCOMPARE(found.count(), announced + 1);
        QCOMPARE(numbersOf(session->winners()), QList<qint64>{12});
        // Game 2 gets the winner's number only when it is the one being played. A win in a free
        // draw belongs to no game, so the record stays empty.
        QCOMPARE(evening.written(second->id)->winner,
                 move == QLatin1String("next game") ? QStringLiteral("12") : QString());
    }

    // A reopened session knows no winner until the next draw, which finds
    // and announces them again without writing them twice.
    void reopenedSessionFindsWinnersAgain()
    {
        SessionEvening evening;
        evening.addCard(12);
        const auto game = evening.addGame({1, GameType::Quine});
        {
            auto session = evening.open();
            for (int n : Row1)
                session->addNumber(n);
        }
        // Leaving the block above ends only a pointer; it is open() that closes the boxes and
        // makes the session start from the files again.
        auto session = evening.open();
        QVERIFY(!session->drawInProgress());
        QVERIFY(session->winners().isEmpty());
        QVERIFY(!session->isWinningCard(QStringLiteral("12")));
        const qint64 games = evening.fileLength(GamesBoxName);
        // 12 is already among the restored numbers, so nothing is added, but the search still runs
        // and reports the card as new to this session.
        QCOMPARE(numbersOf(session->addNumber(12).newWinners), QList<qint64>{12});
        // The number and the winner's text are both in the record already, so the game is not
        // saved again.
        QCOMPARE(evening.fileLength(GamesBoxName), games);
        QCOMPARE(evening.written(game->id)->winner, QStringLiteral("12"));
    }

    // The dropdown offers no empty type and refuses one; an empty type (a
    // custom field left blank) runs no search; a custom type never wins.
    void typesWithoutWinners()
    {
        SessionEvening evening;
        evening.addCard(12);
        const auto game = evening.addGame({1, GameType::Quine});
        auto session = evening.open();
        QVERIFY(!DrawSession::gameTypes().contains(QString()));
        // A blank is refused just like an empty text, and the former type stays in force.
        session->setCurrentType(QStringLiteral(" "));
        QCOMPARE(session->currentType(), GameType::Quine);
        // Unlike setCurrentType(), an edit accepts an empty type. All fifteen numbers of the card
        // are then drawn without a winner, as no rule applies.
        session->editGame(1, QString(), QString());
        for (int n : Row1 + Row2 + Row3)
            session->addNumber(n);
        QVERIFY(session->winners().isEmpty());
        session->editGame(1, QString(), QStringLiteral("Ligne du milieu"));
        session->addNumber(12);
        QVERIFY(session->winners().isEmpty());
        QVERIFY(!session->nearWinsCounted());
        QVERIFY(evening.written(game->id)->winner.isEmpty());
        session->setCurrentType(GameType::FullCard);
        // All fifteen numbers are still on the board, so once the type is the full card, repeating
        // 12 is enough to start the search that finds the winner.
        QCOMPARE(numbersOf(session->addNumber(12).newWinners), QList<qint64>{12});
    }

    // ---- games -------------------------------------------------------------

    // Game 2 keeps the numbers of game 1, game 3 clears the board.
    void progression()
    {
        SessionEvening evening;
        const auto g1 = evening.addGame({1, GameType::Quine});
        // The last value tells the game not to clear the board, so it goes on with the numbers of
        // game 1.
        const auto g2 = evening.addGame({2, GameType::DoubleQuine, false, false, {}, false});
        const auto g3 = evening.addGame({3, GameType::FullCard});
        auto session = evening.open();
        session->addNumber(5);
        session->addNumber(10);

        QVERIFY(session->setCurrentGameDone(true));
        QVERIFY(evening.written(g1->id)->done);
        const DrawSession::Progress marking = session->progress(true);
        QCOMPARE(marking.highlight, 1);
        QVERIFY(!marking.summary);
        DrawSession::NextGame next = session->nextGame();
        QCOMPARE(next.step, DrawSession::NextStep::Begun);
        QVERIFY(!next.numbersCleared);
        QCOMPARE(session->currentGame()->id, g2->id);
        QCOMPARE(session->currentType(), GameType::DoubleQuine);
        // The board shows the numbers carried over, but none was drawn in game 2 yet, so the draw
        // does not count as in progress.
        QCOMPARE(session->drawnNumbers(), (QList<int>{5, 10}));
        QVERIFY(!session->drawInProgress());
        QCOMPARE(evening.written(g1->id)->state, GameState::Done);
        session->addNumber(20);
        // A record holds its own game's numbers only: the board now has 5, 10 and 20, game 2
        // stores 20, and game 1 keeps 5 and 10.
        QCOMPARE(evening.written(g2->id)->drawnNumbersList, longs({20}));
        QCOMPARE(evening.written(g1->id)->drawnNumbersList, longs({5, 10}));

        // Game 2 was not marked done beforehand: moving on does that itself.
        next = session->nextGame();
        QVERIFY(next.numbersCleared);
        QCOMPARE(session->currentGame()->id, g3->id);
        QVERIFY(session->drawnNumbers().isEmpty());
        // The set keeps its numbers in two words, so both must be zero for no tile to be turned.
        // This also covers tiles left turned after an undo.
        QVERIFY(session->turnedNumbers().low() == 0 && session->turnedNumbers().high() == 0);

        // The last game: nothing left, the page stays on it, done.
        next = session->nextGame();
        QCOMPARE(next.step, DrawSession::NextStep::NoGameLeft);
        QCOMPARE(session->currentGame()->id, g3->id);
        QVERIFY(session->progress(false).summary);
        session->enterFreeDraw();
        QVERIFY(session->freeDraw());
        // The free draw carries on from the last game's number, 3, so it is 4, and the next one 5.
        QCOMPARE(session->displayedGameNumber(), 4);
        QCOMPARE(session->currentType(), GameType::FullCard);
        session->nextFreeGame(false);
        QCOMPARE(session->displayedGameNumber(), 5);
        QVERIFY(session->drawnNumbers().isEmpty());
    }

    // A started game after a reset game brings back its own numbers only.
    void nextGameRestoresItsNumbers()
    {
        SessionEvening evening;
        evening.addGame({1});
        evening.addGame({2, GameType::Quine, false, true, {33, 44}});
        auto session = evening.open();
        session->addNumber(5);
        session->addNumber(33);
        // Cleared refers to the numbers of game 1. 5 must go, and 33, drawn in both games, must
        // come back once, from game 2's own list.
        QVERIFY(session->nextGame().numbersCleared);
        QCOMPARE(session->drawnNumbers(), (QList<int>{33, 44}));
    }

    void header()
    {
        SessionEvening evening;
        auto prizes = evening.store().open(PrizesBoxName);
        auto ham = std::make_shared<Prize>(QStringLiteral("Jambon"), QString(), 1.0, PrizeStatus::draft, 1);
        // The prize is put in the box before the session opens, because the game refers to it by
        // id and the name is looked up from there. The id "gone" has no prize behind it and is
        // left out of the header.
        prizes->put(ham->id, Value(ham));
        auto game = std::make_shared<Game>(1, QStringLiteral("Partie"), GameType::Quine, QStringLiteral("Lot 1"),
                                           false, false, GameState::Draft, QList<qint64>{}, QString(), true,
                                           QString(), QStringList{ham->id, QStringLiteral("gone")});
        evening.store().open(GamesBoxName)->put(game->id, Value(game));
        auto session = evening.open();
        QCOMPARE(session->headerPrizes(), QStringList{QStringLiteral("Jambon")});
        // The edit changes the number shown, but its prize text, "Vélo", does not replace the name
        // of the linked prize.
        session->editGame(7, QStringLiteral("Vélo"), GameType::Quine);
        QCOMPARE(session->displayedGameNumber(), 7);
        QCOMPARE(session->headerPrizes(), QStringList{QStringLiteral("Jambon")}); // linked prizes first
        session->nextFreeGame(false);
        QCOMPARE(session->headerPrizes(), QStringList());
    }
};

// The test class is declared in this .cpp file, so the code moc generates for it has to be
// included here, after the class.
FEROVINE_TEST_MAIN(TestDrawSession)
#include "tst_drawsession.moc"
