/*
 * Tests the game editor's state object without a window. Each slot gets a private temporary
 * evening from init(), usually fills the boxes with seed(), opens a page with openPage() and then
 * calls the page's methods as the QML would. What is in memory is read from the page, and what was
 * written is read with storedGames() after leave(). That order matters, because seed() and
 * storedGames() close the store that an open page is working on.
 */
#include "models/error.h"
#include "models/jsonforms.h"
#include "ui/editors/editorpagestate.h"
#include "store/boxstore.h"
#include "store/recordadapters.h"
#include "testsupport/failingdisk.h"
#include "testsupport/modeltester.h"
#include "testsupport/tempevening.h"
#include "testsupport/testenv.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <memory>

using namespace ferovine;

namespace {

using test::makeGame;
using test::numbersOf;


// A file that cannot be opened gives an empty array, the same as an empty file, so callers compare
// with an expected content that is not empty.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the whole content if the file exists. A failed open marks the test as failed but
// returns only from this function.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

// The game editor's state on a private box store per test: search, marks,
// the current game and its form, creation, deletion with undo, and the
// exchange file of draws.
class TestEditor : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempEvening> m_temp;
    // Points into m_temp, which owns the store; it is valid only between init() and cleanup().
    BoxStore *m_store = nullptr;

    // Stores records in a box, then closes the store as another page would.
    template <class T> void seed(const char *boxName, const QList<std::shared_ptr<T>> &records)
    {
        m_temp->seed(boxName, records);
    }

    // The model check is attached before start(), so the first filling of the list is checked as
    // well. The page uses m_temp's evening and must be destroyed before cleanup(), which holds for
    // pages local to a slot.
    std::unique_ptr<EditorPageState> openPage()
    {
        auto page = std::make_unique<EditorPageState>(m_temp->evening());
        test::checkModel(page->model());
        page->start();
        return page;
    }

    // The games box as another page would read it after this one was left.
    QList<GamePtr> storedGames()
    {
        // The values are shared pointers, so the list stays usable after the store is closed.
        // Closing makes the next open read the files again instead of the objects in memory.
        auto games = m_store->open(QString::fromLatin1(GamesBoxName))->valuesOf<Game>();
        m_store->closeAll();
        return games;
    }

    // Opens and closes the box on each call and returns null for an unknown id, which is how the
    // tests see that a game was not stored.
    GamePtr storedGame(const QString &id)
    {
        for (const GamePtr &g : storedGames())
            if (g->id == id)
                return g;
        return nullptr;
    }

private slots:
    void init()
    {
        m_temp = std::make_unique<test::TempEvening>();
        QVERIFY(m_temp->isValid());
        m_store = &m_temp->store();
    }

    void cleanup()
    {
        // Cleared first, so that it never points to a store already destroyed with m_temp.
        m_store = nullptr;
        m_temp.reset();
    }

    void opensSortedByNumberAndEmptyPage()
    {
        auto empty = openPage();
        QVERIFY(empty->initialized());
        QCOMPARE(empty->gameCount(), 0);
        QCOMPARE(empty->shownCount(), 0);
        // The first page is destroyed before seed() writes to the same box and closes the store.
        empty.reset();

        seed(GamesBoxName, QList<GamePtr>{makeGame(3), makeGame(1), makeGame(2)});
        auto page = openPage();
        // The box was filled in the order 3, 1, 2, so the page itself sorts by number.
        QCOMPARE(numbersOf(page->gameList()), (QList<qint64>{1, 2, 3}));
        QCOMPARE(numbersOf(page->shownGames()), (QList<qint64>{1, 2, 3}));
        const QModelIndex first = page->model()->index(0);
        QCOMPARE(first.data(GameListModel::TitleRole).toString(), QStringLiteral("Partie 1"));
        QCOMPARE(first.data(GameListModel::StateLabelRole).toString(), QStringLiteral("Brouillon"));

        // The state box lists the labels of the same words, in the same order.
        QCOMPARE(EditorPageState::gameStates(),
                 (QStringList{GameState::Draft, GameState::Started, GameState::Done}));
        QCOMPARE(EditorPageState::gameStateLabels(),
                 (QStringList{QStringLiteral("Brouillon"), QStringLiteral("Démarrée"), QStringLiteral("Terminée")}));
    }

    void search_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<qint64>>("expected");
        // Each term must be found, as part of a word too: "2" is in both "Partie 2" and "Partie
        // 12", and "quine" also matches the double quine, so games 2 and 12 remain.
        QTest::newRow("two words over title and type") << "quine 2" << QList<qint64>{2, 12};
        QTest::newRow("upper case") << "QUINE 2" << QList<qint64>{2, 12};
        QTest::newRow("two spaces give an empty term") << "quine  2" << QList<qint64>{2, 12};
        QTest::newRow("free-text prize") << "jambon" << QList<qint64>{4};
        // Game 3 has "Bingo" as its custom type, yet the search finds nothing.
        QTest::newRow("custom type is not searched") << "bingo" << QList<qint64>{};
        QTest::newRow("nothing matches") << "zzz" << QList<qint64>{};
        QTest::newRow("empty shows all") << "" << QList<qint64>{2, 3, 4, 12};
    }

    void search()
    {
        QFETCH(QString, text);
        QFETCH(QList<qint64>, expected);
        seed(GamesBoxName, QList<GamePtr>{makeGame(2, GameType::Quine),
                                          makeGame(12, GameType::DoubleQuine),
                                          makeGame(3, GameType::Other, {}, QStringLiteral("Bingo")),
                                          makeGame(4, GameType::FullCard, QStringLiteral("Jambon"))});
        auto page = openPage();
        // Another text is set first so that the row with the empty text is a real change, from "x"
        // to nothing, and not a call that sets the value already there.
        page->setSearchText(QStringLiteral("x"));
        page->setSearchText(text);
        QCOMPARE(numbersOf(page->shownGames()), expected);
        // The search narrows only the shown games; the count still covers the four stored ones.
        QCOMPARE(page->gameCount(), 4);
    }

    void marksAndCurrentGame()
    {
        seed(GamesBoxName, QList<GamePtr>{makeGame(1, GameType::Other, QStringLiteral("Vin"),
                                                   QStringLiteral("Bingo")),
                                          makeGame(2), makeGame(3)});
        auto page = openPage();
        const QList<GamePtr> games = page->gameList();

        // Ticking A, B, C, then unticking C, B and A.
        page->toggleMark(0);
        QCOMPARE(page->prizeField(), QStringLiteral("Vin"));
        QCOMPARE(page->typeManualField(), QStringLiteral("Bingo"));
        page->toggleMark(1);
        page->toggleMark(2);
        QCOMPARE(page->current(), games.at(2));
        page->toggleMark(2);
        // Unticking the current game makes the last one still marked current: after A, B, C,
        // removing C gives B, and removing B gives A.
        QCOMPARE(page->current(), games.at(1));
        page->toggleMark(1);
        page->toggleMark(0);
        QVERIFY(!page->hasCurrent());
        QCOMPARE(page->markedCount(), 0);
        // Unticking B made A current again; with no game current the fields keep their text.
        QCOMPARE(page->prizeField(), QStringLiteral("Vin"));

        // A tap on a row changes the current game, never the marks.
        page->selectRow(0);
        QCOMPARE(page->current(), games.at(0));
        QCOMPARE(page->prizeField(), QStringLiteral("Vin"));
        QCOMPARE(page->markedCount(), 0);
        QVERIFY(!page->model()->index(0).data(GameListModel::MarkedRole).toBool());

        // The bar: all shown marked and the first current, then nothing.
        page->tapSelectAll();
        // The second row was not current or marked before; one tap on the bar marks the three
        // shown games, and the next tap clears both the marks and the current game.
        QCOMPARE(page->markedGames(), games);
        QCOMPARE(page->current(), games.at(0));
        QVERIFY(page->model()->index(2).data(GameListModel::MarkedRole).toBool());
        page->tapSelectAll();
        QCOMPARE(page->markedCount(), 0);
        QVERIFY(!page->hasCurrent());
    }

    void marksSurviveTheSearch()
    {
        seed(GamesBoxName, QList<GamePtr>{makeGame(1), makeGame(2), makeGame(3, GameType::Quine),
                                          makeGame(4, GameType::Quine)});
        auto page = openPage();
        page->toggleMark(0);
        page->toggleMark(1);
        page->setSearchText(QStringLiteral("quine"));
        QCOMPARE(numbersOf(page->shownGames()), (QList<qint64>{3, 4}));
        // Marks belong to the games and not to the rows: games 1 and 2 stay marked while the
        // search hides them.
        QCOMPARE(page->markedCount(), 2);
        // Two marked and two shown (other games): the bar counts as all ticked.
        page->tapSelectAll();
        QCOMPARE(page->markedCount(), 0);
        QVERIFY(!page->hasCurrent());

        // A search matching nothing: 0 / 0, and a tap marks nothing.
        page->setSearchText(QStringLiteral("zzz"));
        QCOMPARE(page->shownCount(), 0);
        // With nothing shown and nothing marked the two counts are equal as well, 0 and 0, and the
        // tap must still leave the marks empty.
        page->tapSelectAll();
        QCOMPARE(page->markedCount(), 0);
    }

    void newGameDefaultsAndNumbering()
    {
        seed(GamesBoxName, QList<GamePtr>{makeGame(1), makeGame(2),
                                          makeGame(3, GameType::Quine, QStringLiteral("Jambon")),
                                          makeGame(4)});
        auto page = openPage();
        page->setSearchText(QStringLiteral("quine"));
        // Row indexes count the shown games: with the search "quine", row 0 is game 3.
        page->selectRow(0);
        QCOMPARE(page->prizeField(), QStringLiteral("Jambon"));

        page->addGame();
        const GamePtr game = page->current();
        QVERIFY(game);
        // The new number is one above the highest of all games, 4 + 1 = 5, not one above the
        // highest shown, which would give 4.
        QCOMPARE(game->number, 5);
        QCOMPARE(game->title, QStringLiteral("Partie 5"));
        QCOMPARE(game->type, GameType::FullCard);
        QCOMPARE(game->state, GameState::Draft);
        QVERIFY(!game->started && !game->done && game->resetGame);
        QVERIFY(game->drawnNumbersList.isEmpty() && game->prizeIds.isEmpty());
        // The prize of the game last shown goes to the new one; the form is emptied.
        QCOMPARE(game->prize, QStringLiteral("Jambon"));
        QCOMPARE(page->prizeField(), QString());
        // Listed last among all games, whatever the search; not marked.
        QCOMPARE(numbersOf(page->shownGames()), (QList<qint64>{1, 2, 3, 4, 5}));
        QCOMPARE(page->searchText(), QStringLiteral("quine"));
        QCOMPARE(page->markedCount(), 0);
        QVERIFY(!page->hasChanges());
        page->leave();
        // save() was never called, so finding the game in the box shows that addGame() writes it
        // at once.
        QVERIFY(storedGame(game->id));
    }

    void stateChanges()
    {
        auto started = makeGame(1);
        started->start();
        started->drawnNumbersList = {45, 3, 12};
        started->winner = QStringLiteral("12");
        seed(GamesBoxName, QList<GamePtr>{started, makeGame(2)});
        auto page = openPage();
        page->selectRow(0);
        // The form gets a sorted copy, 3, 12, 45; the game itself keeps the order in which the
        // numbers were drawn.
        QCOMPARE(page->currentGame().value("drawnNumbers").toList(),
                 (QVariantList{3, 12, 45}));
        QCOMPARE(page->current()->drawnNumbersList, (QList<qint64>{45, 3, 12}));

        page->setGameState(GameState::Done);
        // A finished game also counts as started. Going back to "started" clears only the done
        // flag and keeps the numbers and the winner.
        QVERIFY(page->current()->started && page->current()->done);
        page->setGameState(GameState::Started);
        QVERIFY(page->current()->started && !page->current()->done);
        QCOMPARE(page->current()->drawnNumbersList.size(), 3);
        QCOMPARE(page->current()->winner, QStringLiteral("12"));
        QVERIFY(page->hasChanges());

        // Back to draft: the dialog first, then the numbers go in memory only.
        QVERIFY(page->needsDraftNotice(GameState::Draft));
        QVERIFY(!page->needsDraftNotice(GameState::Done));
        page->setGameState(GameState::Draft);
        QVERIFY(!page->current()->started && !page->current()->done);
        QVERIFY(page->currentGame().value("drawnNumbers").toList().isEmpty());
        QVERIFY(!page->needsDraftNotice(GameState::Draft));
        // After discard() nothing is written on leaving, so the box still holds 45, 3, 12 although
        // the numbers had been emptied in memory.
        page->discard();
        QVERIFY(!page->hasChanges());
        page->leave();
        QCOMPARE(storedGame(started->id)->drawnNumbersList, (QList<qint64>{45, 3, 12}));

        // Saved this time: the box holds the game without numbers.
        page = openPage();
        page->selectRow(0);
        page->setGameState(GameState::Draft);
        page->save();
        QVERIFY(!page->hasChanges());
        page->leave();
        const GamePtr stored = storedGame(started->id);
        QVERIFY(stored->drawnNumbersList.isEmpty());
        QCOMPARE(stored->state, GameState::Draft);
    }

    void formShowsUnknownWords()
    {
        auto bingo = makeGame(1, QStringLiteral("Bingo"));
        bingo->state = QStringLiteral("paused");
        auto noState = makeGame(2);
        noState->state.clear();
        seed(GamesBoxName, QList<GamePtr>{bingo, noState});
        auto page = openPage();
        page->selectRow(0);
        // -1 means that no entry of the list matches: a word the editor does not know is shown as
        // no choice, and its label is empty.
        QCOMPARE(page->currentGame().value("typeIndex").toInt(), -1);
        QCOMPARE(page->currentGame().value("stateIndex").toInt(), -1);
        QCOMPARE(page->model()->index(0).data(GameListModel::StateLabelRole).toString(), QString());
        page->selectRow(1);
        // An empty state is treated differently from an unknown one: it shows as entry 0, the
        // draft.
        QCOMPARE(page->currentGame().value("stateIndex").toInt(), 0);
    }

    void typeAndCustomType()
    {
        seed(GamesBoxName, QList<GamePtr>{makeGame(1, GameType::Other, {}, QStringLiteral("Bingo"))});
        auto page = openPage();
        page->selectRow(0);
        page->setResetGame(false);
        QVERIFY(page->hasChanges());
        // Saved without touching "Préciser": the custom type stays.
        page->save();
        page->setTypeManualField(QStringLiteral("Loto flash"));
        // Unlike the prize and the type, the custom type stays in the form field until save(): the
        // game keeps "Bingo" while the field already holds "Loto flash".
        QCOMPARE(page->current()->typeManual, QStringLiteral("Bingo"));
        QVERIFY(page->hasChanges());
        page->setType(GameType::Quine);
        QCOMPARE(page->current()->type, GameType::Quine);
        page->save();
        page->leave();
        const GamePtr stored = storedGames().first();
        QCOMPARE(stored->type, GameType::Quine);
        // The custom type is stored even though the type is now a quine, so changing the type does
        // not erase it.
        QCOMPARE(stored->typeManual, QStringLiteral("Loto flash"));
        QVERIFY(!stored->resetGame);
    }

    void prizeChips()
    {
        auto wine = std::make_shared<Prize>(QStringLiteral("Vin"), QString(), 12.5,
                                            PrizeStatus::draft, std::nullopt);
        auto ham = std::make_shared<Prize>(QStringLiteral("Jambon"), QString(), 30.0,
                                           PrizeStatus::draft, std::nullopt);
        seed(PrizesBoxName, QList<PrizePtr>{wine, ham});
        auto game = makeGame(1);
        // The id "gone" matches no stored prize, as if that prize had been deleted after being
        // given to the game.
        game->prizeIds = {QStringLiteral("gone"), ham->id};
        seed(GamesBoxName, QList<GamePtr>{game});

        auto page = openPage();
        QCOMPARE(page->prizes().size(), 2);
        page->selectRow(0);
        const QList<PrizePtr> selectedOnes = page->getSelectedPrizesForGame(*page->current());
        // Ids without a prize are skipped when shown, so two ids give one selected prize.
        QCOMPARE(selectedOnes.size(), 1);
        QCOMPARE(selectedOnes.first()->id, ham->id);
        const QVariantList chips = page->prizeChips();
        QCOMPARE(chips.size(), 2);
        int selected = 0;
        for (const QVariant &chip : chips)
            selected += chip.toMap().value("selected").toBool();
        QCOMPARE(selected, 1);

        page->togglePrize(wine->id);
        page->togglePrize(wine->id);
        // Adding and removing the same prize restores the list, and the unknown id is kept in its
        // place.
        QCOMPARE(page->current()->prizeIds, (QStringList{QStringLiteral("gone"), ham->id}));
        // The flag records that something was touched and does not compare contents: the list is
        // the same as before, yet there are changes to save.
        QVERIFY(page->hasChanges());

        page->togglePrize(wine->id);
        // "Lots sélectionnés :" in the order of the prizes list, with two decimals.
        QStringList shown;
        for (const QVariant &p : page->selectedPrizes())
            shown.append(p.toMap().value("name").toString() + " " + p.toMap().value("price").toString());
        QCOMPARE(shown.size(), 2);
        QVERIFY(shown.contains(QStringLiteral("Vin 12,50\u00a0€")));
        QVERIFY(shown.contains(QStringLiteral("Jambon 30,00\u00a0€")));
    }

    void saveWritesOnlyTheCurrentGame()
    {
        seed(GamesBoxName, QList<GamePtr>{makeGame(1), makeGame(2)});
        auto page = openPage();
        const GamePtr a = page->gameList().at(0);
        const GamePtr b = page->gameList().at(1);
        page->selectRow(0);
        page->setPrizeField(QStringLiteral("Panier garni"));
        // The edit goes straight into the shared game object, so the list row shows it before any
        // save.
        QCOMPARE(a->prize, QStringLiteral("Panier garni"));
        QCOMPARE(page->model()->index(0).data(GameListModel::PrizeRole).toString(),
                 QStringLiteral("Panier garni"));
        page->selectRow(1);
        // Selecting another game does not clear the flag, even though the change was made on the
        // first one.
        QVERIFY(page->hasChanges());
        page->setType(GameType::Quine);
        page->save();
        page->leave();
        // save() wrote only game 2, current at that time. The prize typed for game 1 existed only
        // in memory and is lost when the page is left.
        QCOMPARE(storedGame(a->id)->prize, QString());
        QCOMPARE(storedGame(b->id)->type, GameType::Quine);
    }

    void deleteAndUndo()
    {
        auto started = makeGame(2, GameType::Quine);
        started->start();
        started->drawnNumbersList = {7, 8};
        seed(GamesBoxName, QList<GamePtr>{makeGame(1), started, makeGame(3), makeGame(4)});
        auto page = openPage();
        const QList<GamePtr> before = page->gameList();
        page->toggleMark(0);
        page->toggleMark(1);
        page->toggleMark(2);
        // One of the marked games is hidden by the search.
        page->setSearchText(QStringLiteral("quine"));
        QSignalSpy asked(page.get(), &EditorPageState::deleteConfirmationRequested);
        QSignalSpy notices(page.get(), &EditorPageState::notify);
        page->requestDelete();
        QCOMPARE(asked.size(), 1);
        // Counts the marked games and not the shown ones: the search hides some of the three, yet
        // all three would be deleted.
        QCOMPARE(asked.first().first().toString(),
                 QStringLiteral("Êtes-vous sûr de vouloir supprimer 3 partie(s) ?"));
        page->dismissDelete();
        // Dismissing drops the request, so a late confirmation deletes nothing.
        page->confirmDelete();
        QCOMPARE(page->gameCount(), 4);

        page->requestDelete();
        page->confirmDelete();
        QCOMPARE(numbersOf(page->gameList()), (QList<qint64>{4}));
        // Game 4 does not match "quine" but is shown: after a deletion the list holds the
        // remaining games whatever the search.
        QCOMPARE(numbersOf(page->shownGames()), (QList<qint64>{4}));
        QCOMPARE(page->markedCount(), 0);
        QVERIFY(!page->hasCurrent());
        QCOMPARE(page->prizeField(), QString());
        QCOMPARE(notices.size(), 1);
        QCOMPARE(notices.first().at(0).toString(), QStringLiteral("3 partie(s) supprimée(s)"));
        // The arguments are read by position: 0 is the text, 1 the duration in milliseconds, and 3
        // is true when the notice offers to undo.
        QCOMPARE(notices.first().at(1).toInt(), 5000);
        QVERIFY(notices.first().at(3).toBool());
        // Read from the box that is still open: the deletion is written at once, not when the undo
        // runs out.
        QCOMPARE(numbersOf(m_store->openedBox(QString::fromLatin1(GamesBoxName))->valuesOf<Game>()),
                 (QList<qint64>{4}));

        page->undoShownDeletion();
        // Compares pointers, so undo must put the same objects back in their old order and not
        // copies of them.
        QCOMPARE(page->gameList(), before);
        QCOMPARE(page->markedCount(), 0);
        page->undoShownDeletion(); // undone once only
        QCOMPARE(page->gameCount(), 4);
        page->leave();
        const GamePtr back = storedGame(started->id);
        QVERIFY(back);
        QCOMPARE(back->number, 2);
        QCOMPARE(back->state, GameState::Started);
        // The restored record is complete in the store too, with its state and its numbers in
        // drawn order.
        QCOMPARE(back->drawnNumbersList, (QList<qint64>{7, 8}));
        QCOMPARE(storedGames().size(), 4);
    }

    void undoAfterLeavingWritesNothing()
    {
        seed(GamesBoxName, QList<GamePtr>{makeGame(1), makeGame(2)});
        auto page = openPage();
        page->toggleMark(0);
        page->requestDelete();
        page->confirmDelete();
        page->leave();
        QVERIFY(!m_store->isOpen(QString::fromLatin1(GamesBoxName)));
        page->undoShownDeletion();
        // An undo arriving after leave() must not open the box again, because another page may be
        // using the store by then; the deletion stands and game 2 remains alone.
        QVERIFY(!m_store->isOpen(QString::fromLatin1(GamesBoxName)));
        QCOMPARE(numbersOf(storedGames()), (QList<qint64>{2}));
    }

    void unopenedBoxKeepsGamesInMemory()
    {
        QTemporaryDir config;
        Evening noDirectory(QString(), config.filePath(QStringLiteral("prefs.json")));
        EditorPageState page(noDirectory);
        page.start();
        // This evening has no directory for the boxes, so the page works without one: adding,
        // editing and saving go on in memory, and save() still clears the changes.
        QVERIFY(!page.hasBox());
        page.addGame();
        page.setType(GameType::Quine);
        page.save();
        QCOMPARE(page.gameCount(), 1);
        QVERIFY(!page.hasChanges());
        QVERIFY(page.prizes().isEmpty());
    }

    void exportAndImportRoundTrip()
    {
        auto started = makeGame(2, GameType::Quine);
        started->start();
        started->drawnNumbersList = {5, 1};
        started->prizeIds = {QStringLiteral("p1")};
        seed(GamesBoxName, QList<GamePtr>{makeGame(1), started, makeGame(3)});
        auto page = openPage();
        QSignalSpy notices(page.get(), &EditorPageState::notify);
        const QString folder = m_temp->dir();
        const QString file = folder + "/export_tirages_fervoine.json";
        // An older export is put in place first, to show that the new one replaces it entirely.
        writeFile(file, "old content");

        page->setSearchText(QStringLiteral("quine"));
        page->exportDraws(QUrl::fromLocalFile(folder));
        // The three games are exported although the search shows only one. takeFirst() empties the
        // spy, so the next call reads the import's notice.
        QCOMPARE(notices.takeFirst().first().toString(), QStringLiteral("3 tirages ont été exportés."));
        const auto array = parseJson(readFile(file));
        QVERIFY(array.is_array());
        QCOMPARE(int(array.size()), 3);
        // The array follows the list's order by number, so index 1 is game 2.
        QCOMPARE(QString::fromStdString(array[1]["id"].get<std::string>()), started->id);

        page->importDraws(QUrl::fromLocalFile(file));
        QCOMPARE(notices.takeFirst().first().toString(), QStringLiteral("3 parties ont été importées"));
        // Importing adds and never replaces: the file holds the games already present, so each
        // number now appears twice.
        QCOMPARE(numbersOf(page->gameList()), (QList<qint64>{1, 1, 2, 2, 3, 3}));
        // The two games numbered 2 side by side: the original and its copy under a new id.
        const GamePtr copy = page->gameList().at(2)->id == started->id ? page->gameList().at(3)
                                                                       : page->gameList().at(2);
        QCOMPARE(copy->number, 2);
        QVERIFY(copy->id != started->id);
        QCOMPARE(copy->title, started->title);
        QCOMPARE(copy->state, GameState::Started);
        QCOMPARE(copy->drawnNumbersList, (QList<qint64>{5, 1}));
        QCOMPARE(copy->prizeIds, QStringList{QStringLiteral("p1")});
        QCOMPARE(page->searchText(), QStringLiteral("quine"));
        // The search text is kept, yet all six games are shown, so that the imported ones are
        // visible at once.
        QCOMPARE(page->shownCount(), 6);
        page->leave();
        QCOMPARE(storedGames().size(), 6);

        // An empty page writes an empty array.
        m_store->deleteFiles(QString::fromLatin1(GamesBoxName));
        auto empty = openPage();
        QCOMPARE(empty->book().writeExport(folder), 0);
        QCOMPARE(readFile(file), QByteArray("[]"));
    }

    void importFailures_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<int>("added");
        const QByteArray game1 = toCompactJson(makeGame(1)->toJson());
        const QByteArray game3 = toCompactJson(makeGame(3)->toJson());
        auto noTitle = makeGame(2)->toJson();
        // Makes a game that is a valid object but lacks one required text.
        noTitle.erase("title");
        QTest::newRow("object instead of array")
            << game1 << "Erreur lors de l'import: format de fichier invalide" << 0;
        QTest::newRow("not JSON") << QByteArray("[{") << "Erreur lors de l'import: format de fichier invalide" << 0;
        QTest::newRow("empty array") << QByteArray("[]") << "Le fichier ne contient aucune partie" << 0;
        // A bad element does not stop the import: games 1 and 3 around it are added. Elements are
        // counted from 1 in the notice, so array index 1 is reported as "élément 2".
        QTest::newRow("second without title")
            << "[" + game1 + "," + toCompactJson(noTitle) + "," + game3 + "]"
            << "2 parties ont été importées ; 1 refusée : élément 2 (\"title\" manque : il doit être un texte)" << 2;
        QTest::newRow("element not an object")
            << "[" + game1 + ",42]" << "1 partie a été importée ; 1 refusée : élément 2 (Une partie doit être un objet JSON)" << 1;
    }

    void importFailures()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, notice);
        QFETCH(int, added);
        auto page = openPage();
        const QString file = m_temp->dir() + "/draws.json";
        writeFile(file, content);
        QSignalSpy notices(page.get(), &EditorPageState::notify);
        page->importDraws(QUrl::fromLocalFile(file));
        QCOMPARE(notices.size(), 1);
        QCOMPARE(notices.first().first().toString(), notice);
        QCOMPARE(page->gameCount(), added);
        page->leave();
        // Nothing was saved by hand, so an equal count in the store shows that the import writes
        // the games itself and stores nothing for a refused file.
        QCOMPARE(storedGames().size(), added);
    }

    void importOfAMissingFile()
    {
        auto page = openPage();
        QSignalSpy notices(page.get(), &EditorPageState::notify);
        page->importDraws(QUrl::fromLocalFile(m_temp->dir() + "/none.json"));
        // A file that cannot be read gives the same notice as one with a wrong format.
        QCOMPARE(notices.first().first().toString(), EditorTexts::ImportInvalid);
    }

    void exportFailureIsShown()
    {
        auto page = openPage();
        QSignalSpy notices(page.get(), &EditorPageState::notify);
        // The folder does not exist, and the export reports that instead of creating it.
        page->exportDraws(QUrl::fromLocalFile(m_temp->dir() + "/none"));
        QCOMPARE(notices.size(), 1);
        // Only the beginning is compared, because the end gives the cause of the failure.
        QVERIFY(notices.first().first().toString().startsWith(
            QStringLiteral("L'export n'a pas pu être enregistré : ")));
    }

    // The undo notice's end makes the deletion final: numbers go back to normal.
    void closedNoticeEndsTheUndo()
    {
        seed(GamesBoxName, QList<GamePtr>{makeGame(1), makeGame(2), makeGame(3)});
        auto page = openPage();
        page->toggleMark(2);
        page->requestDelete();
        page->confirmDelete();
        QVERIFY(page->shownUndoToken() >= 0);
        page->addGame();
        // Number 3 stays reserved while its deletion can be undone, so the new game gets 4;
        // otherwise an undo would bring back a second game 3.
        QCOMPARE(page->current()->number, 4);
        page->noticeClosed();
        QCOMPARE(page->shownUndoToken(), -1);
        page->undoShownDeletion();
        // The undo does nothing once the notice is closed, so game 3 stays away and the next
        // number follows the highest left, 4 + 1 = 5.
        QCOMPARE(numbersOf(page->gameList()), (QList<qint64>{1, 2, 4}));
        QCOMPARE(page->nextGameNumber(), 5);

        // A new notice ends the undo of the previous deletion too.
        page->toggleMark(2);
        page->requestDelete();
        page->confirmDelete();
        page->exportDraws(QUrl::fromLocalFile(m_temp->dir()));
        page->undoShownDeletion();
        QCOMPARE(numbersOf(page->gameList()), (QList<qint64>{1, 2}));
        // The export's notice made the deletion of game 4 final, so its number is free again: 2 +
        // 1 = 3.
        QCOMPARE(page->nextGameNumber(), 3);
    }

    // A failed write: the notice says what was not saved, the form keeps its
    // fields and its changes, and the list and marks stay.
    void failedWritesAreShown()
    {
        seed(GamesBoxName, QList<GamePtr>{makeGame(1, GameType::Other, {}, QStringLiteral("Bingo")),
                                          makeGame(2)});
        auto page = openPage();
        QSignalSpy notices(page.get(), &EditorPageState::notify);
        // Ticking makes game 1 both marked, for the deletion, and current, for the save.
        page->toggleMark(0);
        page->setTypeManualField(QStringLiteral("Loto flash"));
        {
            // Writes fail as long as this object lives; the inner block ends that before the
            // results are checked and the save is tried again.
            test::FailingDisk disk;
            page->save();
            page->requestDelete();
            page->confirmDelete();
        }
        QCOMPARE(notices.size(), 2);
        QCOMPARE(notices.at(0).at(0).toString(),
                 QStringLiteral("La partie n'a pas pu être enregistrée : disque plein."));
        // Nothing was deleted or changed by the failed save, so its notice offers no undo.
        QVERIFY(!notices.at(0).at(3).toBool());
        QCOMPARE(notices.at(1).at(0).toString(),
                 QStringLiteral("La suppression n'a pas pu être enregistrée : disque plein."));
        QVERIFY(page->hasChanges());
        QCOMPARE(page->typeManualField(), QStringLiteral("Loto flash"));
        // The typed text stays in the field, but the game keeps its old custom type, so memory
        // does not claim something the disk lacks.
        QCOMPARE(page->current()->typeManual, QStringLiteral("Bingo"));
        QCOMPARE(page->gameCount(), 2);
        QCOMPARE(page->markedCount(), 1);

        // Tried again on a working disk.
        const QString id = page->current()->id;
        page->save();
        QVERIFY(!page->hasChanges());
        page->leave();
        QCOMPARE(storedGame(id)->typeManual, QStringLiteral("Loto flash"));
        QCOMPARE(storedGames().size(), 2);
    }
};

FEROVINE_TEST_MAIN(TestEditor)
#include "tst_editorpagestate.moc"
