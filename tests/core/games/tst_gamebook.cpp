/*
 * Exercises the book of games on a temporary box store and compares three views of it: the list in
 * memory, the box file on the disk and the exchange file. A test usually seeds the boxes, opens
 * the book, which reads them at that moment, acts on it and then reads the file back. Edits to a
 * game stay in memory until it is saved, while creation, deletion, undo and import write at once.
 * Deleted games stay pending under a token until they are undone, forgotten or the book is closed,
 * and meanwhile they still count in the numbering. When a write fails, memory and disk must both
 * remain as they were.
 */
#include "games/gamebook.h"
#include "models/error.h"
#include "models/jsonforms.h"
#include "store/box.h"
#include "store/boxstore.h"
#include "store/recordadapters.h"
#include "testsupport/records.h"
#include "testsupport/failingdisk.h"
#include "testsupport/tempstore.h"
#include "testsupport/testenv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>

using namespace ferovine;

namespace {

using test::makeGame;
using test::numbersOf;



// Every field that a write could change, one line per game, sorted.
QStringList describe(const QList<GamePtr> &games)
{
    // Games are turned into text so that two lists can be compared by value; comparing GamePtr
    // lists would compare addresses, which differ between memory and a fresh reading.
    QStringList out;
    for (const GamePtr &g : games) {
        QStringList drawn;
        for (qint64 n : g->drawnNumbersList)
            drawn.append(QString::number(n));
        // The number fills %1 first, then a single call with eight strings fills %2 to %9
        // together. A title or prize that itself contains a "%3" is therefore not replaced by a
        // later argument.
        out.append(QStringLiteral("%1 %2 %3 type=%4/%5 prize=%6 %7 drawn=%8 prizes=%9")
                       .arg(g->number)
                       .arg(g->id, g->title, g->type, g->typeManual, g->prize, g->state,
                            drawn.join(QLatin1Char(',')), g->prizeIds.join(QLatin1Char(','))));
    }
    // Sorting the lines makes the comparison independent of the order in which the box returns its
    // records.
    out.sort();
    return out;
}

// A failed QVERIFY returns from this helper alone: the test is marked as failed, but the calling
// function carries on.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// A file that cannot be opened gives an empty array, so compare with expected content rather than
// use this to test that a file exists.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The games of the evening on a private box store per test: numbering with
// pending deletions, creation, the form's rules, saving, deletion and undo,
// the draws exchange, and every write path on a failing disk.
class TestGameBook : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempStore> m_temp;

    // The record type is deduced from the list, so a braced list has to be written with its type,
    // as in QList<GamePtr>{...}.
    template <class T>
    void seed(const char *boxName, const QList<std::shared_ptr<T>> &records)
    {
        m_temp->seed(boxName, records);
    }

    // Games that differ by number and otherwise have makeGame()'s defaults. The numbers may be
    // unsorted or repeated, which the sorting and numbering tests rely on.
    void seedNumbers(const QList<qint64> &numbers)
    {
        QList<GamePtr> games;
        for (qint64 n : numbers)
            games.append(makeGame(n));
        seed(GamesBoxName, games);
    }

    // Seed the boxes before calling this: open() reads the games and prizes then. The book shares
    // the fixture's store, so it must be gone or closed before cleanup() destroys that store.
    std::unique_ptr<GameBook> openBook()
    {
        auto book = std::make_unique<GameBook>(m_temp->store());
        book->open();
        return book;
    }

    // The games box as its file holds it (the book may keep the box open).
    QList<GamePtr> storedGames() { return m_temp->onDisk<Game>(GamesBoxName); }

private slots:
    // A new store for each test, so numbers and pending deletions from one test cannot affect the
    // next.
    void init()
    {
        m_temp = std::make_unique<test::TempStore>();
        QVERIFY(m_temp->isValid());
    }

    void cleanup() { m_temp.reset(); }

    void opensSortedAndReadsPrizes()
    {
        auto wine = std::make_shared<Prize>(QStringLiteral("Vin"), QString(), 12.5,
                                            PrizeStatus::draft, std::nullopt);
        auto ham = std::make_shared<Prize>(QStringLiteral("Jambon"), QString(), 30.0,
                                           PrizeStatus::draft, std::nullopt);
        seed(PrizesBoxName, QList<PrizePtr>{wine, ham});
        // Seeded out of order, so the sorted list below comes from the book.
        seedNumbers({3, 1, 2});
        auto book = openBook();
        QVERIFY(book->hasBox());
        QCOMPARE(numbersOf(book->games()), (QList<qint64>{1, 2, 3}));
        QCOMPARE(book->prizes().size(), 2);

        // The prizes of a game, in the prizes' order; unknown ids are ignored.
        Game game = *book->games().first();
        // A copy of the game is changed, so the book's own game keeps its empty list. The ids are
        // given as ham, unknown, wine to show that neither their order nor the unknown one affects
        // the result.
        game.prizeIds = {ham->id, QStringLiteral("gone"), wine->id};
        const QList<PrizePtr> referenced = book->prizesOf(game);
        QCOMPARE(referenced.size(), 2);
        // Compared with prizes() itself and not with wine or ham, because the order of the prizes
        // in the book is not fixed by this test.
        QCOMPARE(referenced.at(0)->id, book->prizes().at(0)->id);
        QCOMPARE(referenced.at(1)->id, book->prizes().at(1)->id);
    }

    // The next number is one more than the larger of the highest number and the number of games.
    // For {1, 3} that is max(3, 2) + 1 = 4, and for {0, 0, 0} it is max(0, 3) + 1 = 4.
    void nextGameNumber_data()
    {
        QTest::addColumn<QList<qint64>>("numbers");
        QTest::addColumn<qint64>("next");
        QTest::newRow("no game") << QList<qint64>{} << qint64(1);
        QTest::newRow("one to three") << QList<qint64>{1, 2, 3} << qint64(4);
        QTest::newRow("a gap: after the highest") << QList<qint64>{1, 3} << qint64(4);
        QTest::newRow("low numbers: after the size") << QList<qint64>{0, 0, 0} << qint64(4);
        // MaxStoredInteger is 2^53, the end of the range in which a double holds every integer
        // exactly, so it is the last number a game may get.
        QTest::newRow("up to 2^53") << QList<qint64>{1, MaxStoredInteger - 1} << MaxStoredInteger;
        // Zero is this table's own mark for "no number left", not a value that the book returns.
        QTest::newRow("none after 2^53") << QList<qint64>{1, MaxStoredInteger} << qint64(0);
    }

    void nextGameNumber()
    {
        QFETCH(QList<qint64>, numbers);
        QFETCH(qint64, next);
        seedNumbers(numbers);
        auto book = openBook();
        // nextGameNumber() itself does not stop at the limit: it returns 2^53 + 1, and
        // createGame() is what refuses that number.
        QCOMPARE(book->nextGameNumber(), next == 0 ? MaxStoredInteger + 1 : next);
        const GameBook::Creation created = book->createGame(QString());
        if (next == 0) {
            // The store could not read a larger number back: nothing is made.
            QCOMPARE(created.outcome.error, EditorTexts::numbersExhaustedText());
            QVERIFY(!created.game);
            // The refusal comes before the write, so the file holds just the seeded games.
            QCOMPARE(storedGames().size(), numbers.size());
            return;
        }
        QVERIFY(created.outcome.ok());
        QCOMPARE(created.game->number, next);
    }

    // Games 1, 2, 3; game 3 deleted; a new game; "Annuler": no number twice.
    void numbersNeverRepeatWhileUndoIsPossible()
    {
        seedNumbers({1, 2, 3});
        auto book = openBook();
        // The list is sorted, so index 2 is game 3, the one with the highest number.
        const GameBook::Deletion deletion = book->removeGames({book->games().at(2)});
        QVERIFY(deletion.outcome.ok());
        QCOMPARE(deletion.count, 1);
        // Game 3 is still pending, so its number stays taken. Giving 3 to the new game would leave
        // two games numbered 3 after the undo.
        QCOMPARE(book->nextGameNumber(), 4);
        QCOMPARE(book->createGame(QString()).game->number, 4);
        QVERIFY(book->undoDeletion(deletion.token).ok());
        QCOMPARE(numbersOf(book->games()), (QList<qint64>{1, 2, 3, 4}));
        QCOMPARE(book->nextGameNumber(), 5);
        // After closing, the count is taken from the file alone: the three seeded games, with game
        // 3 restored, and the new one.
        book->close();
        QCOMPARE(storedGames().size(), 4);
    }

    void pendingDeletionsCountInTheSize()
    {
        seedNumbers({0, 0, 0});
        auto book = openBook();
        const GameBook::Deletion deletion =
            book->removeGames({book->games().at(0), book->games().at(1)});
        QCOMPARE(book->pendingDeletedCount(), 2);
        // One game is left and two are pending: the highest number is 0 and the size 1 + 2 = 3, so
        // the next number is 4.
        QCOMPARE(book->nextGameNumber(), 4);
        // Once the undo window has closed: normal numbering again.
        book->forgetDeletion(deletion.token);
        QVERIFY(!book->canUndo(deletion.token));
        // The two deleted games no longer count: max(0, 1) + 1 = 2.
        QCOMPARE(book->nextGameNumber(), 2);
    }

    void numbersReturnToNormalOnceTheUndoWindowClosed()
    {
        seedNumbers({1, 2, 3});
        auto book = openBook();
        const int token = book->removeGames({book->games().at(2)}).token;
        book->forgetDeletion(token);
        // With the deletion forgotten, nothing can bring game 3 back and its number is free again.
        QCOMPARE(book->createGame(QString()).game->number, 3);
        // A forgotten deletion cannot be undone.
        QVERIFY(book->undoDeletion(token).ok());
        // Undoing a forgotten token reports success but restores nothing, so the 3 in this list is
        // the new game.
        QCOMPARE(numbersOf(book->games()), (QList<qint64>{1, 2, 3}));
    }

    void newGameDefaults()
    {
        seedNumbers({1, 2, 3, 4});
        auto book = openBook();
        const GameBook::Creation created = book->createGame(QStringLiteral("Jambon"));
        QVERIFY(created.outcome.ok());
        const GamePtr game = created.game;
        QCOMPARE(game->number, 5);
        // The title is made from the number the game has just been given, not from its place in
        // the list.
        QCOMPARE(game->title, QStringLiteral("Partie 5"));
        QCOMPARE(game->type, GameType::FullCard);
        QCOMPARE(game->state, GameState::Draft);
        QCOMPARE(game->prize, QStringLiteral("Jambon"));
        QVERIFY(!game->started && !game->done && game->resetGame);
        QVERIFY(game->drawnNumbersList.isEmpty() && game->prizeIds.isEmpty());
        // The returned pointer is the very object held in the list, so later edits through it show
        // up in the book.
        QCOMPARE(book->games().last(), game);
        book->close();
        // Creation writes the game at once: the file matches memory without any call to save().
        QCOMPARE(describe(storedGames()), describe(book->games()));
    }

    // The state word decides both flags and whether the drawn numbers survive; started is true for
    // a finished game as well.
    void states_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("started");
        QTest::addColumn<bool>("done");
        QTest::addColumn<bool>("keepsNumbers");
        QTest::newRow("done") << GameState::Done << true << true << true;
        QTest::newRow("started") << GameState::Started << true << false << true;
        QTest::newRow("draft") << GameState::Draft << false << false << false;
        // An unknown word gets a draft's flags and loses its numbers, yet the word itself is kept
        // and stored as it is.
        QTest::newRow("unknown word: as draft") << QStringLiteral("paused") << false << false << false;
    }

    void states()
    {
        QFETCH(QString, state);
        QFETCH(bool, started);
        QFETCH(bool, done);
        QFETCH(bool, keepsNumbers);
        auto game = makeGame(1);
        // The game begins in play with three numbers and a winner, so a wrongly kept or wrongly
        // cleared field shows in each row.
        game->start();
        game->drawnNumbersList = {45, 3, 12};
        game->winner = QStringLiteral("12");
        seed(GamesBoxName, QList<GamePtr>{game});
        auto book = openBook();
        const GamePtr g = book->games().first();
        book->setState(g, state);
        QCOMPARE(g->state, state);
        QCOMPARE(g->started, started);
        QCOMPARE(g->done, done);
        QCOMPARE(g->drawnNumbersList.size(), keepsNumbers ? 3 : 0);
        // The winner is left alone in each state, even when going back to draft empties the drawn
        // numbers.
        QCOMPARE(g->winner, QStringLiteral("12"));
        // In memory only until the game is saved.
        QCOMPARE(storedGames().first()->drawnNumbersList, (QList<qint64>{45, 3, 12}));
        // save() takes the prize and the manual type as arguments, as the form's text fields give
        // them, so the game's own values are passed to leave them unchanged.
        QVERIFY(book->save(g, g->prize, g->typeManual).ok());
        QCOMPARE(storedGames().first()->drawnNumbersList.size(), keepsNumbers ? 3 : 0);
        QCOMPARE(storedGames().first()->state, state);
    }

    // The notice is due when the target is draft and the game is not a draft already. That is the
    // change by which setState() would drop the drawn numbers.
    void draftNotice_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("notice");
        QTest::newRow("started to draft") << GameState::Started << GameState::Draft << true;
        QTest::newRow("done to draft") << GameState::Done << GameState::Draft << true;
        // A game with no state word does not count as a draft, so the notice is given.
        QTest::newRow("no state to draft") << QString() << GameState::Draft << true;
        QTest::newRow("draft to draft") << GameState::Draft << GameState::Draft << false;
        QTest::newRow("started to done") << GameState::Started << GameState::Done << false;
    }

    void draftNotice()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, notice);
        Game game = *makeGame(1);
        game.state = from;
        // needsDraftNotice() is a static question about a game and a target: it has to be asked
        // before setState(), which replaces the state it looks at.
        QCOMPARE(GameBook::needsDraftNotice(game, to), notice);
    }

    void formEditsAndSave()
    {
        auto other = makeGame(1, GameType::Other, QString(), QStringLiteral("Bingo"));
        seed(GamesBoxName, QList<GamePtr>{other, makeGame(2)});
        auto book = openBook();
        // The book sorts by number, so index 0 is the "Bingo" game and index 1 is game 2.
        const GamePtr a = book->games().at(0);
        const GamePtr b = book->games().at(1);

        // Edits of A stay in memory; only B is saved.
        book->setType(a, GameType::Quine);
        book->setPrize(a, QStringLiteral("Panier garni"));
        book->setResetGame(b, false);
        book->togglePrize(b, QStringLiteral("p1"));
        book->togglePrize(b, QStringLiteral("p2"));
        // Each toggle adds an absent id or removes a present one. p1 goes in, p2 goes in, then p1
        // comes out, which leaves p2.
        book->togglePrize(b, QStringLiteral("p1"));
        QCOMPARE(b->prizeIds, QStringList{QStringLiteral("p2")});
        // The prize and the manual type arrive here as arguments, while resetGame and the prize
        // ids were already changed on the game; one save writes both kinds of edit.
        QVERIFY(book->save(b, QStringLiteral("Vin"), QStringLiteral("Loto flash")).ok());
        QCOMPARE(b->prize, QStringLiteral("Vin"));
        QCOMPARE(b->typeManual, QStringLiteral("Loto flash"));

        const QList<GamePtr> stored = storedGames();
        // The games are looked up by id because the order of the records in the file is not part
        // of what is checked.
        const auto storedA = *std::find_if(stored.begin(), stored.end(),
                                           [&](const GamePtr &g) { return g->id == a->id; });
        const auto storedB = *std::find_if(stored.begin(), stored.end(),
                                           [&](const GamePtr &g) { return g->id == b->id; });
        // The edits made to A must be absent from the file: saving one game must not write the
        // unsaved changes of another.
        QCOMPARE(storedA->type, GameType::Other);
        QCOMPARE(storedA->prize, QString());
        QCOMPARE(storedA->typeManual, QStringLiteral("Bingo"));
        QVERIFY(!storedB->resetGame);
        QCOMPARE(storedB->prizeIds, QStringList{QStringLiteral("p2")});
        QCOMPARE(storedB->typeManual, QStringLiteral("Loto flash"));
        // The box holds copies: later edits in memory do not reach it.
        book->setType(b, GameType::DoubleQuine);
        // Read from the open box and not from the file: if the box shared the book's object, the
        // unsaved DoubleQuine would show here and could be written by the next flush.
        QCOMPARE(m_temp->store().openedBox(QString::fromLatin1(GamesBoxName))
                     ->get(BoxKey(b->id))->record<Game>()->type,
                 GameType::FullCard);
    }

    // No empty entry is offered, and a game without a type is never written.
    void gameWithoutTypeIsRefused()
    {
        // The form builds its choice from gameTypes(), so an empty entry there would lead straight
        // to the refusal tested below.
        QVERIFY(!GameBook::gameTypes().contains(QString()));
        seed(GamesBoxName, QList<GamePtr>{makeGame(1, GameType::Quine)});
        auto book = openBook();
        const GamePtr game = book->games().at(0);
        // Blanks alone are refused just like an empty type.
        for (const QString &type : {QString(), QStringLiteral("  ")}) {
            book->setType(game, type);
            // The prize "Vin" comes with the refused save, and the stored prize below must stay
            // empty: no part of a refused game is written.
            const Outcome outcome = book->save(game, QStringLiteral("Vin"), QString());
            QVERIFY(!outcome);
            QCOMPARE(outcome.error, EditorTexts::TypeRequired);
            QCOMPARE(storedGames().at(0)->type, GameType::Quine);
            QCOMPARE(storedGames().at(0)->prize, QString());
        }
        book->setType(game, GameType::Other);
        QVERIFY(book->save(game, QStringLiteral("Vin"), QStringLiteral("Bingo")).ok());
        // For the type Other, getType() gives the manual label instead of the type's own name.
        QCOMPARE(storedGames().at(0)->getType(), QStringLiteral("Bingo"));
    }

    void deleteAndUndo()
    {
        // A game in play with drawn numbers is among the deleted ones, so the undo has to restore
        // its contents and not just its number.
        auto started = makeGame(2, GameType::Quine);
        started->start();
        started->drawnNumbersList = {7, 8};
        seed(GamesBoxName, QList<GamePtr>{makeGame(1), started, makeGame(3), makeGame(4)});
        auto book = openBook();
        const QStringList before = describe(book->games());
        const QList<GamePtr> all = book->games();

        // The games are passed as 3, 1, 2 on purpose: neither the deletion nor the undo may depend
        // on the order or on the games being neighbours.
        const GameBook::Deletion deletion = book->removeGames({all.at(2), all.at(0), all.at(1)});
        QVERIFY(deletion.outcome.ok());
        QCOMPARE(deletion.count, 3);
        QCOMPARE(numbersOf(book->games()), (QList<qint64>{4}));
        // The deletion reaches the file at once, even though it can still be undone; the pending
        // games live in memory.
        QCOMPARE(numbersOf(storedGames()), (QList<qint64>{4}));

        QVERIFY(book->undoDeletion(deletion.token).ok());
        QCOMPARE(numbersOf(book->games()), (QList<qint64>{1, 2, 3, 4}));
        // describe() includes the id, so the restored games are the old records and not new ones
        // with the same numbers.
        QCOMPARE(describe(book->games()), before);
        QCOMPARE(describe(storedGames()), before);
        QVERIFY(!book->canUndo(deletion.token));
        // Undone once only.
        QVERIFY(book->undoDeletion(deletion.token).ok());
        // The second undo returned ok as well, so the count is what shows that the three games
        // were not added twice.
        QCOMPARE(book->games().size(), 4);
    }

    void closingMakesDeletionsFinal()
    {
        seedNumbers({1, 2});
        auto book = openBook();
        const int token = book->removeGames({book->games().first()}).token;
        // Closing drops the pending games. As the deletion is already in the file, nothing more
        // has to be written to make it final.
        book->close();
        QVERIFY(!book->hasBox());
        QVERIFY(!book->canUndo(token));
        // An unknown token is not an error: the outcome is ok and nothing comes back.
        QVERIFY(book->undoDeletion(token).ok());
        QVERIFY(!m_temp->store().isOpen(QString::fromLatin1(GamesBoxName)));
        QCOMPARE(numbersOf(storedGames()), (QList<qint64>{2}));
    }

    void unopenedBoxKeepsGamesInMemory()
    {
        // A store that was given no folder cannot open a box. The adapters are still registered,
        // as they are for a usable store.
        BoxStore noDirectory;
        registerRecordAdapters(noDirectory);
        GameBook book(noDirectory);
        book.open();
        QVERIFY(!book.hasBox());
        const GameBook::Creation created = book.createGame(QString());
        // With no box there is no write that could fail, so creating, saving and deleting all
        // succeed on the list in memory.
        QVERIFY(created.outcome.ok());
        QVERIFY(book.save(created.game, QStringLiteral("Vin"), QString()).ok());
        QCOMPARE(book.games().size(), 1);
        QVERIFY(book.prizes().isEmpty());
        QVERIFY(book.removeGames(book.games()).outcome.ok());
        QVERIFY(book.games().isEmpty());
    }

    void exportThenImportDoublesEveryGame()
    {
        auto started = makeGame(2, GameType::Quine);
        started->start();
        started->drawnNumbersList = {5, 1};
        started->prizeIds = {QStringLiteral("p1")};
        seed(GamesBoxName, QList<GamePtr>{makeGame(1), started, makeGame(3)});
        auto book = openBook();
        const QString file = m_temp->dir() + "/export_tirages_fervoine.json";
        // The export file already exists with other content, so the export must replace it whole;
        // leftover bytes would make the parsing below fail.
        writeFile(file, "old content");

        QCOMPARE(book->writeExport(m_temp->dir()), 3);
        const auto array = parseJson(readFile(file));
        QVERIFY(array.is_array());
        QCOMPARE(int(array.size()), 3);
        // The export follows the book's order by number, so index 1 is game 2.
        QCOMPARE(QString::fromStdString(array[1]["id"].get<std::string>()), started->id);

        // Importing gives each game a new id. With the old ids, the records would replace the
        // existing ones and the count would stay at three.
        const DrawsImport result = book->importFile(file);
        QVERIFY(result.outcome.ok());
        QCOMPARE(result.imported, 3);
        QCOMPARE(result.skipped, 0);
        QCOMPARE(numbersOf(book->games()), (QList<qint64>{1, 1, 2, 2, 3, 3}));
        // Two games now have number 2 and their order is not fixed, so the copy is recognised as
        // the one whose id differs from the original's.
        const GamePtr copy = book->games().at(2)->id == started->id ? book->games().at(3)
                                                                    : book->games().at(2);
        QVERIFY(copy->id != started->id);
        QCOMPARE(copy->title, started->title);
        QCOMPARE(copy->state, GameState::Started);
        QCOMPARE(copy->drawnNumbersList, (QList<qint64>{5, 1}));
        QCOMPARE(copy->prizeIds, QStringList{QStringLiteral("p1")});
        QCOMPARE(describe(storedGames()), describe(book->games()));
    }

    void exportOfNoGameAndToAMissingFolder()
    {
        auto book = openBook();
        QCOMPARE(book->writeExport(m_temp->dir()), 0);
        // No game still gives a file, holding an empty array, which the import reports as an empty
        // file and not as an invalid one.
        QCOMPARE(readFile(m_temp->dir() + "/export_tirages_fervoine.json"), QByteArray("[]"));
        // A file that cannot be written is thrown as an Error; a failed write to the box comes
        // back in an Outcome instead.
        QVERIFY_THROWS_EXCEPTION(Error, book->writeExport(m_temp->dir() + "/none"));
    }

    // Two levels of refusal: a file that is not a JSON array is rejected whole by an exception,
    // while a bad element inside an array is skipped and counted.
    void importFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("invalid");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<int>("imported");
        QTest::addColumn<int>("skipped");
        const QByteArray game1 = toCompactJson(makeGame(1)->toJson());
        const QByteArray game3 = toCompactJson(makeGame(3)->toJson());
        auto noTitle = makeGame(2)->toJson();
        // A game without its title is refused, which gives a bad element between two good ones.
        noTitle.erase("title");
        QTest::newRow("object instead of array") << game1 << true << false << 0 << 0;
        QTest::newRow("not JSON") << QByteArray("[{") << true << false << 0 << 0;
        QTest::newRow("empty array") << QByteArray("[]") << false << true << 0 << 0;
        // Games 1 and 3 are taken and the middle element is skipped: one bad game does not stop
        // the ones after it.
        QTest::newRow("second without title")
            << "[" + game1 + "," + toCompactJson(noTitle) + "," + game3 + "]" << false << false
            << 2 << 1;
        QTest::newRow("element not an object") << "[" + game1 + ",42]" << false << false << 1 << 1;
    }

    void importFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, invalid);
        QFETCH(bool, empty);
        QFETCH(int, imported);
        QFETCH(int, skipped);
        auto book = openBook();
        const QString file = m_temp->dir() + "/draws.json";
        writeFile(file, content);
        if (invalid) {
            QVERIFY_THROWS_EXCEPTION(Error, book->importFile(file));
        } else {
            const DrawsImport result = book->importFile(file);
            QVERIFY(result.outcome.ok());
            QCOMPARE(result.emptyFile, empty);
            QCOMPARE(result.imported, imported);
            QCOMPARE(result.skipped, skipped);
            // Each skipped element has its own entry in refused, so the message can name it.
            QCOMPARE(result.refused.size(), skipped);
        }
        // For an invalid file the expected count is 0: the exception must leave both memory and
        // the file without any new game.
        QCOMPARE(book->games().size(), imported);
        QCOMPARE(storedGames().size(), imported);
        QVERIFY_THROWS_EXCEPTION(Error, book->importFile(m_temp->dir() + "/none.json"));
    }

    // Numbers the box could not give back exactly, or that are no draw, are
    // refused by name before the write; the good games are stored and the
    // box opens again.
    void importNumberRanges_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("reason"); // empty: taken
        const QString number = QStringLiteral("\"number\" doit être un entier entre 1 et 9007199254740992");
        const QString drawn = QStringLiteral("\"drawnNumbersList\" doit être une liste d'entiers entre 1 et 90");
        // The limit itself is accepted, and 2^53 + 1 is the first integer that a double cannot
        // hold; it would be read back as a neighbouring number.
        QTest::newRow("number 2^53") << QByteArray("number") << QByteArray("9007199254740992") << QString();
        QTest::newRow("number 2^53 + 1") << QByteArray("number") << QByteArray("9007199254740993") << number;
        QTest::newRow("number 2^63 - 1") << QByteArray("number") << QByteArray("9223372036854775807") << number;
        QTest::newRow("number -1") << QByteArray("number") << QByteArray("-1") << number;
        // 1e400 is well-formed JSON but larger than any finite double, so it must end as a refused
        // element and not stop the whole import.
        QTest::newRow("number 1e400") << QByteArray("number") << QByteArray("1e400") << number;
        QTest::newRow("drawn 1 to 90") << QByteArray("drawnNumbersList") << QByteArray("[1,45,90]") << QString();
        // The 7 is a valid draw, yet one bad entry refuses the whole game; the list is not
        // shortened to its good numbers.
        QTest::newRow("drawn 2^63 - 1") << QByteArray("drawnNumbersList") << QByteArray("[7,9223372036854775807]") << drawn;
        QTest::newRow("drawn 91") << QByteArray("drawnNumbersList") << QByteArray("[91]") << drawn;
        QTest::newRow("drawn 1e400") << QByteArray("drawnNumbersList") << QByteArray("[1e400]") << drawn;
    }
    void importNumberRanges()
    {
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, value);
        QFETCH(QString, reason);
        auto bad = makeGame(2)->toJson();
        // A placeholder is stored first because a value such as 1e400 could not be held in the
        // JSON object. The raw text then replaces the placeholder, quotes included, in the
        // serialised game.
        bad[key.toStdString()] = "@";
        // The doubtful game stands between two good ones, so the import has to go on past it.
        const QByteArray content = "[" + toCompactJson(makeGame(1)->toJson()) + ","
                                   + toCompactJson(bad).replace("\"@\"", value) + ","
                                   + toCompactJson(makeGame(3)->toJson()) + "]";
        auto book = openBook();
        const QString file = m_temp->dir() + "/draws.json";
        writeFile(file, content);
        const DrawsImport result = book->importFile(file);
        QVERIFY(result.outcome);
        const int imported = reason.isEmpty() ? 3 : 2;
        QCOMPARE(result.imported, imported);
        if (reason.isEmpty()) {
            QCOMPARE(result.message(), QStringLiteral("3 parties ont été importées"));
        } else {
            // Positions are counted from one: the bad game is the second element of the array and
            // is reported as element 2.
            QCOMPARE(result.refused, (QList<RefusedElement>{{2, reason}}));
            QCOMPARE(result.message(),
                     QStringLiteral("2 parties ont été importées ; 1 refusée : élément 2 (%1)").arg(reason));
        }
        // The book is closed so that the records are then read from the file, which shows that
        // what was stored can be opened again.
        book->close();
        QCOMPARE(storedGames().size(), imported);
    }

    // Every write path on a failing disk: the French outcome, memory as it
    // was, and the box on the disk as it was.
    void writeFailures_data()
    {
        // Five write paths on two kinds of fault give ten rows. The start of the message depends
        // on the path and its end on the fault.
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("failedFlush");
        QTest::addColumn<QString>("expected");
        for (const bool flush : {false, true}) {
            const QString reason = flush ? QStringLiteral(" : erreur du disque.")
                                         : QStringLiteral(" : disque plein.");
            const char *fault = flush ? "failed flush" : "full disk";
            // Builds one row from the path's name and its sentence; the fault and its reason come
            // from the surrounding loop.
            const auto row = [&](const char *path, const QString &what) {
                QTest::addRow("%s, %s", path, fault) << QString::fromLatin1(path) << flush << what + reason;
            };
            row("create", QStringLiteral("La partie n'a pas pu être enregistrée"));
            row("save", QStringLiteral("La partie n'a pas pu être enregistrée"));
            row("delete", QStringLiteral("La suppression n'a pas pu être enregistrée"));
            row("undo", QStringLiteral("L'annulation n'a pas pu être enregistrée"));
            row("import", QStringLiteral("L'import n'a pas pu être enregistré"));
        }
    }

    void writeFailures()
    {
        QFETCH(QString, path);
        QFETCH(bool, failedFlush);
        QFETCH(QString, expected);
        seed(GamesBoxName, QList<GamePtr>{makeGame(1, GameType::Other, QStringLiteral("Vin"),
                                                   QStringLiteral("Bingo")),
                                          makeGame(2), makeGame(3)});
        auto book = openBook();
        // -1 is also the token that a failed deletion returns, so it never stands for a deletion
        // that can be undone.
        int token = -1;
        // The deletion to be undone has to succeed, so it is made before the disk begins to fail.
        if (path == QLatin1String("undo"))
            token = book->removeGames({book->games().at(2)}).token;
        const QString file = m_temp->dir() + "/draws.json";
        // Written while the disk still works, for the same reason: the import must fail on storing
        // the game and not on reading its file.
        writeFile(file, "[" + toCompactJson(makeGame(7)->toJson()) + "]");
        const GamePtr first = book->games().first();
        // Taken after the preparation, so for the undo path "as it was" means games 1 and 2 with
        // game 3 pending.
        const QStringList before = describe(book->games());
        const qint64 next = book->nextGameNumber();

        Outcome outcome;
        {
            // The fault lasts as long as this object. The inner scope ends it before the checks,
            // which need a working disk to read the file and to try the undo again.
            test::FailingDisk disk(failedFlush ? test::FailingDisk::Fault::FailedFlush
                                               : test::FailingDisk::Fault::FullDisk);
            if (path == QLatin1String("create")) {
                const GameBook::Creation created = book->createGame(QStringLiteral("Jambon"));
                QVERIFY(!created.game);
                outcome = created.outcome;
            } else if (path == QLatin1String("save")) {
                // The game is given a new prize and a new manual type; when the write fails,
                // save() has to put "Vin" and "Bingo" back in memory.
                outcome = book->save(first, QStringLiteral("Panier"), QStringLiteral("Flash"));
            } else if (path == QLatin1String("delete")) {
                const GameBook::Deletion deletion = book->removeGames({first});
                // A failed deletion offers nothing to undo, hence no valid token.
                QCOMPARE(deletion.token, -1);
                outcome = deletion.outcome;
            } else if (path == QLatin1String("undo")) {
                outcome = book->undoDeletion(token);
            } else {
                // The file itself is readable and valid, so the failure arrives in the outcome and
                // no exception is thrown.
                const DrawsImport result = book->importFile(file);
                QCOMPARE(result.imported, 0);
                outcome = result.outcome;
            }
        }
        QCOMPARE(outcome.error, expected);
        QCOMPARE(describe(book->games()), before);
        // The same object, not just an equal one: pointers held by the caller must stay valid
        // after a failure.
        QCOMPARE(book->games().first(), first);
        // For the undo path this is 4 both times, since the failed undo leaves game 3 pending and
        // its number reserved.
        QCOMPARE(book->nextGameNumber(), next);
        QCOMPARE(describe(storedGames()), before);
        // A failed undo stays possible once the disk is back.
        if (path == QLatin1String("undo")) {
            // The token survives a failed undo; dropping it would lose the deleted game because of
            // a passing disk fault.
            QVERIFY(book->canUndo(token));
            QVERIFY(book->undoDeletion(token).ok());
            QCOMPARE(numbersOf(book->games()), (QList<qint64>{1, 2, 3}));
        }
        // A last check after closing: no half-done change from the failed write may reach the file
        // later.
        book->close();
        QCOMPARE(describe(storedGames()), describe(book->games()));
    }
};

FEROVINE_TEST_MAIN(TestGameBook)
#include "tst_gamebook.moc"
