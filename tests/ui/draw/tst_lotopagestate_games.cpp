// The draw page without a window: winners, the card checker and whole
// evenings of games, on real boxes.
#include "lotofixture.h"

#include "ui/draw/lotoboardmodel.h"
#include "testsupport/testenv.h"

using namespace ferovine;
using namespace lototest;

namespace {

using ferovine::test::numbersOf;

// One entry per emission: the signal's first argument, a list of winner lines, is joined with "|".
// Two winners in one signal give a single entry "a|b", while two signals give two entries, so a
// comparison checks both the grouping and the number of emissions.
QStringList linesOf(const QSignalSpy &spy)
{
    QStringList lines;
    for (const auto &args : spy)
        lines.append(args.at(0).toStringList().join(QLatin1Char('|')));
    return lines;
}

} // namespace

// Each slot is an evening of its own: a DrawEvening is filled with cards, games and preferences,
// then the page is opened on it, so the page starts from stored data. The slots then act through
// the page, its progress, checker and options objects. Results are read twice where it matters,
// from the page's memory and from the records written to the boxes. A spy counts only what is
// emitted after its creation, so where it is created is part of the check.
class TestLotoGames : public QObject {
    Q_OBJECT

private slots:
    // A card completing a row: flagged, listed on the game, announced once.
    void winnerAnnouncedOnce()
    {
        DrawEvening evening;
        // Set before the page opens; the other tests switch the option on a live page through
        // options().
        evening.prefs().setBool(PrefKey::notifyWinners, true);
        const auto card = evening.addCard(12);
        const auto game = evening.addGame({1, GameType::Quine});
        auto page = evening.open();
        QSignalSpy dialog(page.get(), &LotoPageState::winnerDialogRequested);

        // Four of the row's five numbers: one short of a Quine, so no winner may be found yet.
        DrawEvening::draw(*page, Row1.mid(0, 4));
        QVERIFY(page->winnersFound().isEmpty());
        DrawEvening::draw(*page, {Row1.last()});
        QCOMPARE(linesOf(dialog), QStringList{"Carton: #12 - propriétaire: Jean"});
        QVERIFY(evening.writtenCard(card->id)->winner);
        QCOMPARE(evening.writtenGame(game->id)->winner, QStringLiteral("12"));

        // Found again at each draw, but neither announced nor listed twice.
        const qint64 cards = evening.fileLength(CardsBoxName);
        // 12 was already drawn with Row1, so this covers a repeated number as well as two new
        // ones. The row stays complete throughout, and card 12 must remain a single winner.
        DrawEvening::draw(*page, {2, 3, 12});
        QCOMPARE(dialog.count(), 1);
        // The winner flag is already stored, so the card must not be written again; an unchanged
        // file length is the sign of that.
        QCOMPARE(evening.fileLength(CardsBoxName), cards);
        QCOMPARE(evening.writtenGame(game->id)->winner, QStringLiteral("12"));
        QCOMPARE(page->winnersFound().size(), 1);

    }

    // Cards 12 and 30 complete at the same draw: one dialog, box order.
    void twoWinnersAtOneDraw()
    {
        DrawEvening evening;
        evening.prefs().setBool(PrefKey::notifyWinners, true);
        // The keys run against the order of insertion: 30 is added first under "b-card", 12 second
        // under "a-card". The expected order 12, 30 therefore comes from the keys and not from the
        // order in which the cards were added.
        evening.addCard(30, CardState::Sold, sampleGrid(), std::nullopt, QStringLiteral("b-card"));
        evening.addCard(12, CardState::Sold, sampleGrid(), QStringLiteral("Jean"),
                        QStringLiteral("a-card"));
        // Shares only its middle row, 6 17 28 59 70, with the sample grid. Row1 leaves it without
        // a complete row and Row2 completes it.
        evening.addCard(40, CardState::Sold,
                        {{2, 13, 24, 35, 46, 0, 0, 0, 0},
                         {6, 17, 28, 0, 0, 59, 70, 0, 0},
                         {8, 19, 0, 0, 0, 0, 66, 77, 89}});
        const auto game = evening.addGame({1, GameType::Quine});
        FakeSound *sound = nullptr;
        auto page = evening.open(&sound);
        QSignalSpy dialog(page.get(), &LotoPageState::winnerDialogRequested);

        DrawEvening::draw(*page, Row1);
        QCOMPARE(linesOf(dialog),
                 QStringList{"Carton: #12 - propriétaire: Jean|Carton: #30 - propriétaire: "});
        // Five numbers and one announcement make six plays: two winners at the same draw share one
        // sound.
        QCOMPARE(sound->plays, 6);
        QCOMPARE(evening.writtenGame(game->id)->winner, QStringLiteral("12, 30"));

        // Card 40 joins at a later draw and is appended; without the option
        // it is announced (and heard) but no dialog opens.
        page->options()->setNotifyWinners(false);
        QSignalSpy announced(page.get(), &LotoPageState::winnersAnnounced);
        // Row2 also completes a second row on cards 12 and 30, but they have already won this
        // Quine, so only card 40 may be announced.
        DrawEvening::draw(*page, Row2);
        QCOMPARE(dialog.count(), 1);
        QCOMPARE(linesOf(announced), QStringList{"Carton: #40 - propriétaire: Jean"});
        // Six more plays, again five numbers and one announcement: turning the dialog off does not
        // silence the winner.
        QCOMPARE(sound->plays, 12);
        QCOMPARE(numbersOf(page->winnersFound()), (QList<qint64>{12, 30, 40}));
        // The page is destroyed before the box is read, so the winners checked below have outlived
        // it.
        page.reset();
        QCOMPARE(evening.storedGame(game->id)->winner, QStringLiteral("12, 30, 40"));
        for (const auto &card : evening.stored<LottoCard>(CardsBoxName))
            QVERIFY(card->winner);
    }

    // Winners found while the winner dialog is open are added to it; the
    // game's winners stay listed, from the session, until the game ends.
    void winnersAddUpWhileTheDialogIsOpen()
    {
        DrawEvening evening;
        evening.prefs().setBool(PrefKey::notifyWinners, true);
        evening.addCard(12, CardState::Sold, sampleGrid(), QStringLiteral("Jean"), QStringLiteral("a-card"));
        evening.addCard(40, CardState::Sold,
                        {{2, 13, 24, 35, 46, 0, 0, 0, 0},
                         {6, 17, 28, 0, 0, 59, 70, 0, 0},
                         {8, 19, 0, 0, 0, 0, 66, 77, 89}},
                        QStringLiteral("Marie"), QStringLiteral("b-card"));
        // None of its numbers is in Row1 or Row2, so it can win only with the separate draw made
        // after the dialog is closed.
        evening.addCard(60, CardState::Sold,
                        {{3, 11, 21, 31, 41, 0, 0, 0, 0},
                         {4, 14, 25, 36, 47, 0, 0, 0, 0},
                         {9, 18, 27, 38, 49, 0, 0, 0, 0}},
                        QStringLiteral("Paul"), QStringLiteral("c-card"));
        evening.addGame({1, GameType::Quine});
        auto page = evening.open();
        QSignalSpy dialog(page.get(), &LotoPageState::winnerDialogRequested);
        QSignalSpy listed(page.get(), &LotoPageState::gameWinnersChanged);
        const QString jean = QStringLiteral("Carton: #12 - propriétaire: Jean");
        const QString marie = QStringLiteral("Carton: #40 - propriétaire: Marie");

        // Two draws in a row, each with a winner, the dialog never closed.
        DrawEvening::draw(*page, Row1);
        QCOMPARE(page->winnerLines(), QStringList{jean});
        DrawEvening::draw(*page, Row2);
        QCOMPARE(page->winnerLines(), (QStringList{jean, marie}));
        // The second request carries the whole list gathered so far, not just the new line, so a
        // dialog that is still open can replace its content.
        QCOMPARE(linesOf(dialog), (QStringList{jean, jean + QLatin1Char('|') + marie}));

        // Reads gameWinners() afresh at each call and shortens every entry to "number:buyer". This
        // list lasts for the game, unlike winnerLines(), which lasts until the dialog is closed.
        const auto winners = [&page] {
            QStringList out;
            for (const QVariant &w : page->gameWinners()) {
                const QVariantMap map = w.toMap();
                out.append(map.value("number").toString() + QLatin1Char(':') + map.value("buyer").toString());
            }
            return out;
        };
        QCOMPARE(winners(), (QStringList{"12:Jean", "40:Marie"}));
        QCOMPARE(page->gameWinners().constLast().toMap().value("line").toString(), marie);
        QVERIFY(!listed.isEmpty());

        // Closed: the next winner opens it with its own line only.
        page->winnerDialogClosed();
        QVERIFY(page->winnerLines().isEmpty());
        DrawEvening::draw(*page, {3, 11, 21, 31, 41});
        QCOMPARE(page->winnerLines(), QStringList{"Carton: #60 - propriétaire: Paul"});
        QCOMPARE(winners(), (QStringList{"12:Jean", "40:Marie", "60:Paul"}));

        // Without the option, winners are listed beside the draw but no dialog gathers them.
        page->winnerDialogClosed();
        // Entering the free draw drops the game's winners and clears the board, so card 12 can win
        // a second time with the same Row1.
        page->progress()->enterFreeDraw();
        QVERIFY(page->gameWinners().isEmpty());
        page->options()->setNotifyWinners(false);
        // The type is set explicitly so that one row is enough for the win expected below.
        page->gameEdit()->setCurrentType(GameType::Quine);
        DrawEvening::draw(*page, Row1);
        QVERIFY(page->winnerLines().isEmpty());
        QCOMPARE(winners(), QStringList{"12:Jean"});
    }

    // The checker's search: the cards whose number begins with the digits
    // typed, by number, so that the exact number comes first.
    void checkerSearch()
    {
        DrawEvening evening;
        // Added out of order, and with 120 beside 12 and 5: sorting as text would put 120 before
        // 5, so the expected list proves a numeric order.
        for (qint64 n : {120, 5, 12, 30, 1})
            evening.addCard(n);
        auto page = evening.open();
        // Goes through the model by index and role, as a view would, so it sees the filtered rows.
        const auto shown = [&page] {
            QStringList values;
            CheckerCardModel *entries = page->checker()->cards();
            for (int row = 0; row < entries->rowCount(); ++row)
                values.append(entries->index(row).data(CheckerCardModel::ValueRole).toString());
            return values;
        };
        page->checker()->open();
        QCOMPARE(shown(), (QStringList{"1", "5", "12", "30", "120"}));
        page->checker()->setSearch(QStringLiteral("1"));
        // 5 and 30 drop out. The digits must match from the start of the number, and the shortest
        // match comes first because it is also the smallest.
        QCOMPARE(shown(), (QStringList{"1", "12", "120"}));
        QCOMPARE(page->checker()->cards()->valueAt(0), QStringLiteral("1"));
        page->checker()->setSearch(QStringLiteral("12"));
        QCOMPARE(shown(), (QStringList{"12", "120"}));
        QCOMPARE(page->checker()->cards()->valueAt(0), QStringLiteral("12"));
        page->checker()->setSearch(QStringLiteral("7"));
        QVERIFY(shown().isEmpty());
        // With no row left, asking for the first value gives an empty string, so a caller can take
        // the first match without checking the count.
        QCOMPARE(page->checker()->cards()->valueAt(0), QString());
        // Opened again: the search is emptied and every card listed.
        page->checker()->open();
        QCOMPARE(page->checker()->search(), QString());
        QCOMPARE(shown().size(), 5);
    }

    void checker()
    {
        DrawEvening evening;
        evening.addCard(30, CardState::Printed);
        // One number, 50, and two rows with no number at all. Nothing is left to draw in those
        // two, yet they must not count as complete rows, or this card would pass for a Quine
        // winner.
        evening.addCard(5, CardState::Sold, {{50, 0, 0, 0, 0, 0, 0, 0, 0}, {}, {}});
        evening.addCard(12);
        evening.addGame({1, GameType::Quine});
        auto page = evening.open();
        DrawEvening::draw(*page, Row1);

        // The picker reads the entries by role name.
        CheckerCardModel *entries = page->checker()->cards();
        const QHash<int, QByteArray> roles = entries->roleNames();
        const int textRole = roles.key("text");
        const int valueRole = roles.key("value");
        // QHash::key() returns 0 for a name it does not find, so a renamed role would silently
        // read role 0; this stops the test there instead.
        QVERIFY(textRole && valueRole);
        const auto column = [entries](int role) {
            QStringList texts;
            for (int row = 0; row < entries->rowCount(); ++row)
                texts.append(entries->index(row).data(role).toString());
            return texts;
        };
        // The model stays empty until the checker is opened, even though the page already has its
        // cards.
        QCOMPARE(entries->rowCount(), 0);
        // Opened twice: listed anew, never appended.
        for (int open = 0; open < 2; ++open) {
            // Created inside the loop so that each opening is counted alone: exactly one model
            // reset per call to open().
            QSignalSpy reset(entries, &QAbstractItemModel::modelReset);
            page->checker()->open();
            QCOMPARE(reset.size(), 1);
            QCOMPARE(column(textRole), (QStringList{"Carton n°5", "Carton n°12", "Carton n°30"}));
            QCOMPARE(column(valueRole), (QStringList{"5", "12", "30"}));
        }
        // The three cards use rows 0 to 2. Row 3 gives an invalid index, whose data is an invalid
        // QVariant.
        QVERIFY(!entries->index(3).data(textRole).isValid());
        QCOMPARE(numbersOf(page->cards()), (QList<qint64>{5, 12, 30}));
        QVERIFY(page->checker()->isWinningCard(QStringLiteral("12")));
        QVERIFY(!page->checker()->isWinningCard(QStringLiteral("30"))); // all rows drawn, but not sold
        QVERIFY(!page->checker()->isWinningCard(QStringLiteral("5")));
        QVERIFY(!page->checker()->isWinningCard(QStringLiteral("99")));
        // An empty choice and an unknown number both answer no, like a card that has not won.
        QVERIFY(!page->checker()->isWinningCard(QString()));
    }

    // Game 2 keeps the numbers of game 1, game 3 clears the board.
    void threeGames()
    {
        DrawEvening evening;
        const auto g1 = evening.addGame({1, GameType::Quine});
        // The last argument, false, is what makes this game keep the board; games 1 and 3 leave it
        // out and start from a cleared one.
        const auto g2 = evening.addGame({2, GameType::DoubleQuine, false, false, {}, false});
        const auto g3 = evening.addGame({3, GameType::FullCard});
        auto page = evening.open();
        DrawEvening::draw(*page, {5, 10});

        QSignalSpy progress(page->progress(), &GameProgress::progressDialogRequested);
        // Showing the dialog with true already marks the current game as done, before any answer.
        // The wait lets that write finish before the box is read.
        page->progress()->show(true);
        page->waitForStorage();
        QCOMPARE(progress.count(), 1);
        QVERIFY(page->progress()->marking());
        // A zero-based position in the list of games: game 1 is now done, so the first unfinished
        // one is game 2, at index 1.
        QCOMPARE(page->progress()->highlight(), 1);
        QVERIFY(page->progress()->games().at(0).toMap().value("done").toBool());
        QVERIFY(evening.writtenGame(g1->id)->done);

        QSignalSpy notices(page.get(), &LotoPageState::notice);
        page->progress()->confirm();
        page->waitForStorage();
        // The notice goes with a cleared board. Game 2 keeps the numbers, so there is nothing to
        // report.
        QCOMPARE(notices.count(), 0);
        QCOMPARE(page->currentGame()->id, g2->id);
        QCOMPARE(page->currentType(), GameType::DoubleQuine);
        QCOMPARE(page->displayedGameNumber(), 2);
        QCOMPARE(page->displayedPrize(), QStringLiteral("Lot 2"));
        QCOMPARE(page->drawnNumbers(), (QList<int>{5, 10}));
        // 5 and 10 are still on the board but belong to game 1. Game 2 has no number of its own
        // yet, so its draw has not begun.
        QVERIFY(!page->drawInProgress());
        auto written1 = evening.writtenGame(g1->id);
        QVERIFY(written1->done);
        QCOMPARE(written1->state, GameState::Done);

        DrawEvening::draw(*page, {20});
        // The board shows 5, 10 and 20, but each record holds only the numbers drawn during its
        // own game.
        QCOMPARE(evening.writtenGame(g2->id)->drawnNumbersList, longs({20}));
        QCOMPARE(evening.writtenGame(g1->id)->drawnNumbersList, longs({5, 10}));

        // Reopened during game 2: only its own numbers come back.
        page.reset();
        page = evening.open();
        QCOMPARE(page->currentGame()->id, g2->id);
        // The numbers carried over exist only in the open page. They are not part of game 2's
        // record, so reopening brings back 20 alone.
        QCOMPARE(page->drawnNumbers(), QList<int>{20});

        QSignalSpy resetNotice(page.get(), &LotoPageState::notice);
        page->progress()->show(true);
        page->progress()->confirm();
        page->waitForStorage();
        QCOMPARE(resetNotice.count(), 1);
        QCOMPARE(page->currentGame()->id, g3->id);
        QVERIFY(page->drawnNumbers().isEmpty());
        QVERIFY(page->turnedCells().isEmpty());
        QCOMPARE(page->lastNumber(), 0);
        page.reset();
        QCOMPARE(evening.storedGame(g2->id)->drawnNumbersList, longs({20}));
        QVERIFY(evening.storedGame(g2->id)->done);
    }

    void nextGameWithResetNotifies()
    {
        DrawEvening evening;
        evening.addGame({1});
        // Already started, with 33 and 44 drawn. 33 is also drawn in game 1 below, to show that
        // the clearing and the restoring do not disturb each other.
        evening.addGame({2, GameType::Quine, false, true, {33, 44}});
        auto page = evening.open();
        DrawEvening::draw(*page, {5, 33});
        QSignalSpy notices(page.get(), &LotoPageState::notice);
        page->progress()->show(true);
        page->progress()->confirm();
        QCOMPARE(notices.count(), 1);
        QCOMPARE(notices.constFirst().at(0).toString(), QStringLiteral("Tirage remis à 0"));
        QVERIFY(notices.constFirst().at(1).toBool());
        // The new game was already started: its numbers come back, turned over.
        QCOMPARE(page->drawnNumbers(), (QList<int>{33, 44}));
        // Cells are counted from 0 and numbers from 1, so 33 turns cell 32 and 44 turns cell 43.
        QCOMPARE(page->turnedCells(), (QSet<int>{32, 43}));
    }

    void cancelAndCloseTheProgressDialog()
    {
        DrawEvening evening;
        const auto g1 = evening.addGame({1});
        evening.addGame({2});
        auto page = evening.open();

        // "Annuler": unfinished again, in memory and in the box.
        page->progress()->show(true);
        // Reverses the mark that show(true) has just set; the wait below makes sure the box holds
        // the final state.
        page->progress()->cancel();
        page->waitForStorage();
        QVERIFY(!page->currentGame()->done);
        QVERIFY(!evening.writtenGame(g1->id)->done);
        QCOMPARE(page->currentGame()->id, g1->id);

        // Closed without an answer: stays done, the page stays on it.
        page->progress()->show(true);
        page->waitForStorage();
        QVERIFY(page->currentGame()->done);
        QCOMPARE(page->currentGame()->id, g1->id);
        // A draw on a game already marked done is still recorded, and writing it must not bring
        // back an unfinished record.
        DrawEvening::draw(*page, {9});
        const auto written = evening.writtenGame(g1->id);
        QVERIFY(written->done);
        QCOMPARE(written->drawnNumbersList, longs({9}));

        // The current-game form ("Commencer") changes nothing.
        page->progress()->show(false);
        // With false the highlight is the current game itself, index 0, although game 1 is done
        // and game 2 is the first unfinished one.
        QCOMPARE(page->progress()->highlight(), 0);
        page->progress()->confirm();
        QCOMPARE(page->currentGame()->id, g1->id);
    }

    // "Partie suivante" on the last game: the summary; then free draw.
    void lastGameAndFreeDraw()
    {
        DrawEvening evening;
        evening.addCard(12);
        // Stored as done, so the page opens on game 2, which is then the last one.
        evening.addGame({1, GameType::Quine, true});
        const auto g2 = evening.addGame({2, GameType::Quine});
        auto page = evening.open();
        DrawEvening::draw(*page, Row1);
        QCOMPARE(page->winnersFound().size(), 1);

        QSignalSpy summary(page->progress(), &GameProgress::summaryDialogRequested);
        QSignalSpy progress(page->progress(), &GameProgress::progressDialogRequested);
        page->progress()->show(true);
        QCOMPARE(summary.count(), 1);
        QCOMPARE(progress.count(), 0);
        // No unfinished game is left to point at, so the highlight is -1 and the summary replaces
        // the progress dialog.
        QCOMPARE(page->progress()->highlight(), -1);

        // "Annuler": the page stays on the finished game, whose record still takes the draws.
        page->progress()->cancel();
        DrawEvening::draw(*page, {90});
        const auto written = evening.writtenGame(g2->id);
        QVERIFY(written->done);
        // The done mark and the state are separate: show(true) sets the mark, while the state
        // becomes Done once the page moves on, as in threeGames. Unlike cancelling the progress
        // dialog, cancelling the summary leaves the mark set.
        QCOMPARE(written->state, GameState::Started);
        QCOMPARE(written->drawnNumbersList.constLast(), 90);
        page->progress()->show(true);
        QCOMPARE(summary.count(), 2);

        // "Continuer en tirage libre".
        QSignalSpy notices(page.get(), &LotoPageState::notice);
        page->progress()->enterFreeDraw();
        QVERIFY(page->freeDraw());
        QVERIFY(!page->hasCurrentGame());
        // Free draws continue the numbering of the evening: two games, so the first free draw is
        // number 3.
        QCOMPARE(page->displayedGameNumber(), 3);
        QCOMPARE(page->displayedPrize(), QString());
        QCOMPARE(page->currentType(), GameType::Quine);
        QVERIFY(page->drawnNumbers().isEmpty());
        QVERIFY(page->winnersFound().isEmpty());
        QCOMPARE(notices.count(), 1);
        // Writes still pending for game 2 must land before the length is measured, or they would
        // look like writes made by the free draw.
        page->waitForStorage();
        const qint64 games = evening.fileLength(GamesBoxName);
        DrawEvening::draw(*page, Row1);
        page->undoLastNumber();
        page->resetGame();
        page->waitForStorage();
        // The winner found at Row1's last number stays in the list after the undo and the reset.
        QCOMPARE(page->winnersFound().size(), 1); // found again in the free draw
        // A free draw has no game record, so drawing, undoing and resetting leave the games box
        // untouched.
        QCOMPARE(evening.fileLength(GamesBoxName), games);
    }

    // A lower unfinished game is highlighted, but the next game is searched after the current one.
    void drawsFinished()
    {
        DrawEvening evening;
        evening.addGame({1, GameType::Quine, true});
        const auto g2 = evening.addGame({2});
        auto page = evening.open();
        QCOMPARE(page->currentGame()->id, g2->id);
        // Changes the object the page holds, so that an unfinished game exists below the current
        // one. The page would not reach this state through its own dialogs here.
        page->games().constFirst()->done = false; // as if reopened behind the page's back

        QSignalSpy finished(page->progress(), &GameProgress::drawsFinishedDialogRequested);
        page->progress()->show(true);
        // show(true) marks game 2 as done, which leaves game 1, at index 0, as the only unfinished
        // one. That is enough for the progress dialog to be used instead of the summary.
        QCOMPARE(page->progress()->highlight(), 0);
        page->progress()->confirm();
        // The search for the next game starts after game 2 and finds nothing, so the page reports
        // that the draws are finished and does not go back to game 1.
        QCOMPARE(finished.count(), 1);
        QCOMPARE(page->currentGame()->id, g2->id); // "Annuler" keeps it
        QVERIFY(page->currentGame()->done);
        page->progress()->enterFreeDraw(); // "Continuer"
        QVERIFY(page->freeDraw());
        QCOMPARE(page->displayedGameNumber(), 3);
    }

    void freeDrawNumbering()
    {
        DrawEvening evening;
        evening.addCard(12);
        auto page = evening.open();
        QSignalSpy announced(page.get(), &LotoPageState::winnersAnnounced);
        // An evening without games is a free draw from the start, number 1. Three steps lead to
        // number 4.
        for (int i = 0; i < 3; ++i)
            page->progress()->nextFreeGame(false);
        QCOMPARE(page->displayedGameNumber(), 4);
        // All fifteen numbers of the card. Its rows fill up on the way, but only the full card
        // counts, hence a single announcement.
        DrawEvening::draw(*page, Row1 + Row2 + Row3);
        QCOMPARE(announced.count(), 1); // "Carton plein", the type of an empty evening

        QSignalSpy notices(page.get(), &LotoPageState::notice);
        page->progress()->nextFreeGame(false);
        // False keeps the board: the number of the draw goes up while the fifteen numbers stay, as
        // the count after "#" shows.
        QCOMPARE(page->headerTitle(), QStringLiteral("Tirage 5 (libre) #15"));
        QCOMPARE(notices.count(), 0);
        // The card is still full, but the winners found were emptied with the new draw, and the
        // verdict follows those winners. The next number drawn finds the card again.
        QVERIFY(!page->checker()->isWinningCard(QStringLiteral("12")));
        DrawEvening::draw(*page, {90});
        QCOMPARE(announced.count(), 2); // announced again in this free draw

        // True clears the board: the count falls to 0 and, unlike the steps that kept the numbers,
        // this one gives a notice.
        page->progress()->nextFreeGame(true);
        QCOMPARE(page->headerTitle(), QStringLiteral("Tirage 6 (libre) #0"));
        QCOMPARE(notices.count(), 1);
        QVERIFY(!page->drawInProgress());
        QVERIFY(page->winnersFound().isEmpty());
    }

};

// The class is declared in a .cpp file with Q_OBJECT, so its moc output has to be included here,
// after the class definition.
FEROVINE_TEST_MAIN(TestLotoGames)
#include "tst_lotopagestate_games.moc"
