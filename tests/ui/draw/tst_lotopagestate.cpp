// The draw page without a window: opening, drawing numbers, the keyboard
// entry, the sound, the options and the game edit dialog, on real boxes.
#include "lotofixture.h"

#include "ui/draw/lotoboardmodel.h"
#include "testsupport/failingdisk.h"
#include "testsupport/testenv.h"

using namespace ferovine;
using namespace lototest;

// Exercises the state object behind the draw page by calling it directly and comparing three views
// of the same draw: what the page reports, what the game record holds and what is on the disk.
// Each test builds its own DrawEvening and adds games, cards, prizes and preferences before
// open(), because the page picks its game and reads its options when it opens. Draws then go
// through DrawEvening::draw, addNumber or the keyboard entry. The length of the games file serves
// to show that an action wrote nothing, and destroying the page comes before reading back what a
// later start would find.
Q_DECLARE_METATYPE(QList<lototest::GameSetup>)

namespace {

// The default colours of a cell: blue while its number is not drawn, green once it is.
const QColor Blue = QColor::fromRgba(0xff2196f3);
const QColor Green = QColor::fromRgba(0xff4caf50);

// Notices shown while `action` runs: text and whether it is the orange kind.
template <class F> QList<std::pair<QString, bool>> noticesDuring(LotoPageState &page, F action)
{
    // The spy lives just as long as this call, so a notice sent later from the event loop is not
    // collected. The tests use it for notices that come before `action` returns.
    QSignalSpy spy(&page, &LotoPageState::notice);
    action();
    QList<std::pair<QString, bool>> notices;
    for (const auto &args : spy)
        notices.append({args.at(0).toString(), args.at(1).toBool()});
    return notices;
}

} // namespace

class TestLoto : public QObject {
    Q_OBJECT

private slots:
    void opening_data()
    {
        // A list of setups can be a column because its type is declared to the meta-type system at
        // the top.
        QTest::addColumn<QList<GameSetup>>("games");
        QTest::addColumn<bool>("freeDraw");
        QTest::addColumn<int>("number");
        QTest::addColumn<QList<int>>("drawn");

        // Without a game to play the page falls back to a free draw numbered 1.
        QTest::newRow("empty box") << QList<GameSetup>{} << true << 1 << QList<int>{};
        // Finished games are not reopened: the 4 drawn in game 1 is not restored, and the free
        // draw starts again at number 1.
        QTest::newRow("all done") << QList<GameSetup>{{1, GameType::Quine, true, true, {4}},
                                                     {2, GameType::Quine, true, false, {}}}
                                  << true << 1 << QList<int>{};
        // The games are added out of order and the first by number is finished, so the page has to
        // choose 2, the lowest number left, and not 3, the first one added.
        QTest::newRow("3/1/2 with 1 done") << QList<GameSetup>{{3}, {1, GameType::Quine, true}, {2}}
                                           << false << 2 << QList<int>{};
        // The numbers come back in the order they were drawn, not sorted, since the last three
        // balls depend on it.
        QTest::newRow("started with 12, 5, 77")
            << QList<GameSetup>{{1, GameType::Quine, false, true, {12, 5, 77}}} << false << 1
            << QList<int>{12, 5, 77};
        // Numbers in a game that is not marked as started are ignored when the page opens.
        QTest::newRow("numbers but not started")
            << QList<GameSetup>{{1, GameType::Quine, false, false, {12, 5}}} << false << 1
            << QList<int>{};
        // Imported lists: out of range and repeated numbers are skipped.
        QTest::newRow("imported oddities")
            << QList<GameSetup>{{1, GameType::Quine, false, true, {0, 12, 95, 12, -3, 90, 5}}}
            << false << 1 << QList<int>{12, 90, 5};
    }

    void opening()
    {
        QFETCH(QList<GameSetup>, games);
        QFETCH(bool, freeDraw);
        QFETCH(int, number);
        QFETCH(QList<int>, drawn);
        DrawEvening evening;
        for (const GameSetup &setup : games)
            evening.addGame(setup);

        FakeSound *sound = nullptr;
        auto page = evening.open(&sound);
        // The spy is attached after the page has opened and still sees the request, because the
        // page sends it later, from the event loop.
        QSignalSpy dialog(page->progress(), &GameProgress::progressDialogRequested);
        QCOMPARE(page->freeDraw(), freeDraw);
        QCOMPARE(page->hasCurrentGame(), !freeDraw);
        QCOMPARE(page->displayedGameNumber(), number);
        QCOMPARE(page->drawnNumbers(), drawn);
        // A free draw has no game to take a type from and plays for the full card.
        QCOMPARE(page->currentType(), freeDraw ? GameType::FullCard : GameType::Quine);
        // value() gives 0 for an index outside the list, which is also what the page reports for a
        // missing ball. With 12, 5, 77 the three are 77, 5 and 12; with an empty list all three
        // are 0.
        QCOMPARE(page->lastNumber(), drawn.value(drawn.size() - 1));
        QCOMPARE(page->secondLastNumber(), drawn.value(drawn.size() - 2));
        QCOMPARE(page->thirdLastNumber(), drawn.value(drawn.size() - 3));
        // Gives "Tirage 1 #3" for the game restored with three numbers and "Tirage 1 (libre) #0"
        // for the empty box.
        QCOMPARE(page->headerTitle(), QStringLiteral("Tirage %1%2 #%3")
                                          .arg(number)
                                          .arg(freeDraw ? " (libre)" : "")
                                          .arg(drawn.size()));
        const QList<QColor> colors = page->boardColors();
        const QSet<int> turned = page->turnedCells();
        QCOMPARE(turned.size(), drawn.size());
        // Number n sits in cell n - 1, in the colours as in the turned cells, so number 90 is cell
        // 89.
        for (int n = 1; n <= 90; ++n) {
            QCOMPARE(colors.at(n - 1), drawn.contains(n) ? Green : Blue);
            QCOMPARE(turned.contains(n - 1), drawn.contains(n));
        }
        // Restored numbers do not count as a draw under way; it takes a new number during this
        // visit.
        QVERIFY(!page->drawInProgress());
        QVERIFY(page->audioReady());

        // The progress dialog follows when a planned game is in play.
        QCOMPARE(dialog.wait(300), !freeDraw);
        if (!freeDraw)
            QVERIFY(!page->progress()->marking());

        // In free-draw mode draws change no game record.
        const qint64 before = evening.fileLength(GamesBoxName);
        // 50 is in none of the lists above, so it is a new number in each row.
        DrawEvening::draw(*page, {50});
        QCOMPARE(page->drawnNumbers().constLast(), 50);
        QCOMPARE(evening.fileLength(GamesBoxName) == before, freeDraw);
    }

    void optionsFromPreferences_data()
    {
        QTest::addColumn<QVariantMap>("prefs");
        QTest::addColumn<QVariantList>("expected"); // sound, notify, random, check, colour

        // With no preference stored, the sound is on and the three other options are off.
        QTest::newRow("missing keys") << QVariantMap{}
                                      << QVariantList{true, false, false, false, Green};
        // The colour is stored as eight hexadecimal digits, alpha first: ffe91e63 is the opaque
        // colour e9, 1e, 63.
        QTest::newRow("all set") << QVariantMap{{"soundEffects", false}, {"notifyWinners", true},
                                                {"randomButton", true}, {"checkButton", true},
                                                {"colorDrawedNumbers", "ffe91e63"}}
                                 << QVariantList{false, true, true, true, QColor(0xe9, 0x1e, 0x63)};
        // A colour that cannot be read falls back to green and leaves the other options as stored.
        QTest::newRow("unreadable colour") << QVariantMap{{"notifyWinners", true},
                                                          {"colorDrawedNumbers", "vert"}}
                                           << QVariantList{true, true, false, false, Green};
        QTest::newRow("empty colour") << QVariantMap{{"colorDrawedNumbers", ""}}
                                      << QVariantList{true, false, false, false, Green};
    }

    void optionsFromPreferences()
    {
        QFETCH(QVariantMap, prefs);
        QFETCH(QVariantList, expected);
        DrawEvening evening;
        // The restored 7 gives the test a drawn cell, number 6 on the board, on which to check the
        // configured colour.
        evening.addGame({1, GameType::Quine, false, true, {7}});
        for (auto it = prefs.cbegin(); it != prefs.cend(); ++it) {
            // The preferences have a setter for each type, so the type of the variant decides
            // which one is called.
            if (it.value().typeId() == QMetaType::Bool)
                evening.prefs().setBool(it.key(), it.value().toBool());
            else
                evening.prefs().setString(it.key(), it.value().toString());
        }
        evening.prefs().setString(PrefKey::picturePath, QStringLiteral("/logos/club.png"));
        evening.prefs().setStringList(PrefKey::partnersLogoPathList, {"/logos/a.png", "/logos/b.png"});

        auto page = evening.open();
        QCOMPARE(page->options()->soundEffects(), expected.at(0).toBool());
        QCOMPARE(page->options()->notifyWinners(), expected.at(1).toBool());
        QCOMPARE(page->options()->randomButton(), expected.at(2).toBool());
        QCOMPARE(page->options()->checkButton(), expected.at(3).toBool());
        QCOMPARE(page->drawnColor(), expected.at(4).value<QColor>());
        // The restored number takes the configured colour.
        QCOMPARE(page->boardColors().at(6), expected.at(4).value<QColor>());
        QCOMPARE(page->pictureUrl(), QUrl::fromLocalFile("/logos/club.png"));
        QCOMPARE(page->partnerLogoUrls().size(), 2);
    }

    // Drawing 4, 17, 60 then undoing: the balls, the board, the record, the notice.
    void drawAndUndo()
    {
        DrawEvening evening;
        const auto game = evening.addGame({1});
        FakeSound *sound = nullptr;
        auto page = evening.open(&sound);
        // Attached after opening, so the changes counted below come from the draws alone.
        QSignalSpy redrawn(page->board(), &QAbstractItemModel::dataChanged);

        DrawEvening::draw(*page, {4, 17, 60});
        // One drawn number redraws its own cell only.
        QCOMPARE(redrawn.size(), 3);
        for (int i = 0; i < 3; ++i) {
            // The numbers 4, 17 and 60 are the cells 3, 16 and 59. First and last index of each
            // change must both be that cell, or more of the board than needed would be redrawn.
            const int cell = QList<int>{3, 16, 59}.at(i);
            QCOMPARE(redrawn.at(i).at(0).value<QModelIndex>().row(), cell);
            QCOMPARE(redrawn.at(i).at(1).value<QModelIndex>().row(), cell);
        }
        QCOMPARE(page->drawnNumbers(), (QList<int>{4, 17, 60}));
        QCOMPARE(page->lastNumber(), 60);
        QCOMPARE(page->thirdLastNumber(), 4);
        QVERIFY(page->drawInProgress());
        QCOMPARE(sound->plays, 3);
        auto written = evening.writtenGame(game->id);
        QCOMPARE(written->drawnNumbersList, longs({4, 17, 60}));
        QVERIFY(written->started);
        QCOMPARE(written->state, GameState::Started);

        // Undoing 60 moves the balls back by one: 17 becomes the last, 4 the second last, and the
        // third is 0, meaning none.
        const auto notices = noticesDuring(*page, [&] { page->undoLastNumber(); });
        page->waitForStorage();
        QCOMPARE(notices, (QList<std::pair<QString, bool>>{{"Dernier tirage annulé (60)", false}}));
        QCOMPARE(page->drawnNumbers(), (QList<int>{4, 17}));
        QCOMPARE(page->lastNumber(), 17);
        QCOMPARE(page->secondLastNumber(), 4);
        QCOMPARE(page->thirdLastNumber(), 0);
        QCOMPARE(page->boardColors().at(59), Blue);
        QVERIFY(page->turnedCells().contains(59)); // stays turned, blue face
        QVERIFY(page->drawInProgress());           // an undo keeps the draw under way
        QCOMPARE(evening.writtenGame(game->id)->drawnNumbersList, longs({4, 17}));

        // Nothing drawn any more: an undo neither notifies nor writes.
        page->undoLastNumber();
        page->undoLastNumber();
        page->waitForStorage();
        QVERIFY(page->drawnNumbers().isEmpty());
        // Measured after the list has been emptied and the writes are done, so an equal length
        // afterwards means that the extra undo wrote nothing.
        const qint64 length = evening.fileLength(GamesBoxName);
        const auto none = noticesDuring(*page, [&] { page->undoLastNumber(); });
        page->waitForStorage();
        QVERIFY(none.isEmpty());
        QCOMPARE(evening.fileLength(GamesBoxName), length);

        // What a fresh start reads from the disk.
        page.reset();
        QVERIFY(evening.storedGame(game->id)->drawnNumbersList.isEmpty());
    }

    void refusedNumbers()
    {
        DrawEvening evening;
        const auto game = evening.addGame({1});
        FakeSound *sound = nullptr;
        auto page = evening.open(&sound);
        DrawEvening::draw(*page, {8});
        const qint64 length = evening.fileLength(GamesBoxName);

        // One repeated number, the two values just outside 1 to 90 and a negative one. Each must
        // leave the list, the sound count and the file as they were.
        DrawEvening::draw(*page, {8, 0, 91, -5});
        QCOMPARE(page->drawnNumbers(), QList<int>{8});
        QCOMPARE(sound->plays, 1);
        QCOMPARE(evening.fileLength(GamesBoxName), length);
        QCOMPARE(evening.writtenGame(game->id)->drawnNumbersList, longs({8}));
    }

    void resetAndRedraw()
    {
        DrawEvening evening;
        const auto game = evening.addGame({1});
        auto page = evening.open();
        DrawEvening::draw(*page, {3, 33});
        // The game's winners are not a reset's business.
        page->currentGame()->winner = QStringLiteral("5");

        const auto notices = noticesDuring(*page, [&] { page->resetGame(); });
        page->waitForStorage();
        // The reset's notice is of the orange kind, unlike that of an undo.
        QCOMPARE(notices, (QList<std::pair<QString, bool>>{{"Tirage remis à 0", true}}));
        // Unlike an undo, a reset ends the draw under way, even though the stored game stays
        // started.
        QVERIFY(!page->drawInProgress());
        QVERIFY(page->drawnNumbers().isEmpty());
        QCOMPARE(page->lastNumber(), 0);
        QVERIFY(!page->boardColors().contains(Green));
        // The cells of 3 and 33 stay turned after the reset and merely lose their colour.
        QCOMPARE(page->turnedCells(), (QSet<int>{2, 32}));
        const auto written = evening.writtenGame(game->id);
        QVERIFY(written->drawnNumbersList.isEmpty());
        QVERIFY(written->started);
        QCOMPARE(written->state, GameState::Started);
        QCOMPARE(written->winner, QStringLiteral("5"));

        // Drawn again: the cell is still turned, it only takes the colour.
        DrawEvening::draw(*page, {33});
        QCOMPARE(page->boardColors().at(32), Green);
        QCOMPARE(page->board()->data(page->board()->index(32), LotoBoardModel::TurnedRole), true);
        QVERIFY(page->drawInProgress());
        QCOMPARE(evening.writtenGame(game->id)->drawnNumbersList, longs({33}));
    }

    void randomDrawUntilNinety()
    {
        DrawEvening evening;
        auto page = evening.open();
        // A number drawn by hand comes first, so the random draw has to avoid it as well as its
        // own.
        DrawEvening::draw(*page, {45});
        QSet<int> seen{45};
        // One number is drawn already, so 89 more reach 90 without a repeat.
        for (int i = 0; i < 89; ++i) {
            const int n = page->randomDraw();
            QVERIFY(n >= 1 && n <= 90);
            QVERIFY2(!seen.contains(n), qPrintable(QString::number(n)));
            seen.insert(n);
            QCOMPARE(page->lastNumber(), n);
        }
        QCOMPARE(page->drawnCount(), 90);
        // With no number left the random draw returns 0 and changes nothing.
        QCOMPARE(page->randomDraw(), 0);
        QCOMPARE(page->drawnCount(), 90);
    }

    void keyboardEntry_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("before");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QList<int>>("after");

        QTest::newRow("empty") << "" << QList<int>{} << "" << QList<int>{};
        QTest::newRow("0") << "0" << QList<int>{} << "Le numéro doit être compris entre 1 et 90"
                           << QList<int>{};
        QTest::newRow("91") << "91" << QList<int>{} << "Le numéro doit être compris entre 1 et 90"
                            << QList<int>{};
        // Leading zeros are accepted, so 007 means 7, but the notice repeats the text as it was
        // typed.
        QTest::newRow("007 drawn") << "007" << QList<int>{7} << "Le numéro 007 a déjà été tiré"
                                   << QList<int>{7};
        QTest::newRow("007 not drawn") << "007" << QList<int>{3} << "" << QList<int>{3, 7};
        QTest::newRow("90") << "90" << QList<int>{} << "" << QList<int>{90};
        // Text that does not fit an integer is refused without a notice, like the empty text and
        // the text with a letter; 0 and 91 are readable numbers and get one.
        QTest::newRow("beyond 64 bits") << "99999999999999999999" << QList<int>{} << ""
                                        << QList<int>{};
        QTest::newRow("not digits") << "1a" << QList<int>{} << "" << QList<int>{};
    }

    void keyboardEntry()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, before);
        QFETCH(QString, notice);
        QFETCH(QList<int>, after);
        DrawEvening evening;
        auto page = evening.open();
        // Drawn before the notices are recorded, so that those of the entry alone are compared.
        DrawEvening::draw(*page, before);

        bool accepted = false;
        const auto notices = noticesDuring(*page, [&] { accepted = page->submitKeyboardEntry(text); });
        // The entry reports success exactly when the list of drawn numbers has changed.
        QCOMPARE(accepted, after != before);
        QCOMPARE(notices.size(), notice.isEmpty() ? 0 : 1);
        if (!notice.isEmpty())
            QCOMPARE(notices.constFirst(), std::make_pair(notice, false));
        QCOMPARE(page->drawnNumbers(), after);
    }

    void sound()
    {
        DrawEvening evening;
        evening.addCard(1);
        evening.addGame({1, GameType::Quine});
        FakeSound *sound = nullptr;
        auto page = evening.open(&sound);

        // One play per new number, one more when the draw brings new winners.
        DrawEvening::draw(*page, Row1);
        // Five numbers make five plays, and the quine completed by the fifth adds the sixth.
        QCOMPARE(sound->plays, 6);

        // Switched off in the options dialog: silent, and stored for the next visit.
        page->options()->setSoundEffects(false);
        QCOMPARE(evening.prefs().getBool(PrefKey::soundEffects), false);
        DrawEvening::draw(*page, Row2);
        QCOMPARE(sound->plays, 6);

        // A failing playback turns the option off, here and in the preferences.
        page->options()->setSoundEffects(true);
        // The failing attempt is still counted, which takes the total from 6 to 7. The option is
        // then off, so 51 does not even try.
        sound->failPlays = true;
        DrawEvening::draw(*page, {50});
        QCOMPARE(sound->plays, 7);
        QVERIFY(!page->options()->soundEffects());
        QCOMPARE(evening.prefs().getBool(PrefKey::soundEffects), false);
        DrawEvening::draw(*page, {51});
        QCOMPARE(sound->plays, 7);
    }

    // A sound that does not load: draws work, nothing plays, the option stays.
    void soundMissing()
    {
        DrawEvening evening;
        FakeSound *sound = nullptr;
        // The second argument opens the page with a sound that is not ready.
        auto page = evening.open(&sound, false);
        QVERIFY(!page->audioReady());
        DrawEvening::draw(*page, {10, 20});
        QCOMPARE(page->drawnCount(), 2);
        QCOMPARE(sound->plays, 0);
        QVERIFY(page->options()->soundEffects());
        // A sound that never loaded is not taken for a choice of the organiser, so no preference
        // is written. This differs from a playback that fails, which switches the option off and
        // stores that.
        QVERIFY(!evening.prefs().contains(PrefKey::soundEffects));
    }

    void optionsAreStored()
    {
        DrawEvening evening;
        {
            // The inner scope destroys this page before the next one opens, so the values read
            // below can only come from the preferences.
            auto page = evening.open();
            QSignalSpy changed(page.get(), &LotoPageState::optionsChanged);
            page->options()->setRandomButton(true);
            page->options()->setNotifyWinners(true);
            page->options()->setCheckButton(true);
            QVERIFY(page->options()->randomButton());
            // Three setters, each with a real change, give one signal apiece.
            QCOMPARE(changed.count(), 3);
        }
        auto page = evening.open();
        QVERIFY(page->options()->randomButton());
        QVERIFY(page->options()->notifyWinners());
        QVERIFY(page->options()->checkButton());
    }

    void gameEditDialog()
    {
        DrawEvening evening;
        evening.addCard(1);
        const auto game = evening.addGame({4, GameType::Quine});
        auto page = evening.open();
        // The fixture gives game 4 the prize text "Lot 4", which the dialog replaces on the page
        // but not in the record.
        QCOMPARE(page->displayedPrize(), QStringLiteral("Lot 4"));

        // "Valider" untouched: the number stays, the prize text empties.
        page->gameEdit()->open();
        // The dialog opens with the number filled in but not the prize, which is why validating it
        // untouched empties the prize shown.
        QCOMPARE(page->gameEdit()->editNumberText(), QStringLiteral("4"));
        QVERIFY(page->gameEdit()->validateGameEdit());
        QCOMPARE(page->displayedGameNumber(), 4);
        QCOMPARE(page->displayedPrize(), QString());
        QCOMPARE(page->headerPrizes(), QStringList());

        // An empty number keeps the dialog open and changes nothing.
        page->gameEdit()->open();
        page->gameEdit()->setEditNumberText(QString());
        page->gameEdit()->setEditPrizeText(QStringLiteral("Jambon"));
        // A refused validation must return false, leave the page alone and keep the typed prize.
        // The next opening relies on this: "Jambon" is shown there without being typed again.
        QVERIFY(!page->gameEdit()->validateGameEdit());
        QCOMPARE(page->displayedGameNumber(), 4);
        QCOMPARE(page->displayedPrize(), QString());
        QCOMPARE(page->gameEdit()->editPrizeText(), QStringLiteral("Jambon")); // kept for the next opening

        // "Autre" with a custom text: shown as the type, and nobody wins.
        page->gameEdit()->open();
        page->gameEdit()->setEditNumberText(QStringLiteral("9"));
        page->gameEdit()->setCurrentType(GameType::Other);
        page->gameEdit()->setEditCustomTypeText(QStringLiteral("Ligne du milieu"));
        QVERIFY(page->gameEdit()->validateGameEdit());
        // The custom text itself becomes the current type, so it is no longer one of the types for
        // which winners are searched.
        QCOMPARE(page->currentType(), QStringLiteral("Ligne du milieu"));
        QCOMPARE(page->headerTitle(), QStringLiteral("Tirage 9 #0"));
        QCOMPARE(page->displayedPrize(), QStringLiteral("Jambon"));
        QVERIFY(page->gameEdit()->editPrizeText().isEmpty());
        QCOMPARE(page->gameEdit()->currentTypeIndex(), 3); // shown as "Autre" when reopened
        // The three rows are all drawn, which would win under the standard types; the empty list
        // shows that the custom type stops the search.
        DrawEvening::draw(*page, Row1 + Row2 + Row3);
        QVERIFY(page->winnersFound().isEmpty());

        // "Quine" chosen, then the dialog cancelled: the search uses it at once.
        page->gameEdit()->open();
        QCOMPARE(page->gameEdit()->editCustomTypeText(), QStringLiteral("Ligne du milieu"));
        // The type takes effect when it is chosen, without validateGameEdit. The next draw
        // therefore searches for a quine and finds the card whose rows were complete before.
        page->gameEdit()->setCurrentType(GameType::Quine);
        DrawEvening::draw(*page, {12});
        QCOMPARE(page->winnersFound().size(), 1);

        // Nothing of the dialog is written into the game.
        const auto written = evening.writtenGame(game->id);
        QCOMPARE(written->number, 4);
        QCOMPARE(written->type, GameType::Quine);
        QCOMPARE(written->prize, QStringLiteral("Lot 4"));
    }

    // A game never loses its type: an empty one is refused, the game keeps
    // its type and its winner is still searched.
    void emptyTypeIsRefused()
    {
        DrawEvening evening;
        evening.addCard(1);
        const auto game = evening.addGame({1, GameType::Quine});
        auto page = evening.open();
        QSignalSpy announced(page.get(), &LotoPageState::winnersAnnounced);
        page->gameEdit()->setCurrentType(QString());
        // Read by property name, the way the dialog's QML reaches it.
        QCOMPARE(page->gameEdit()->property("currentType").toString(), GameType::Quine);
        DrawEvening::draw(*page, Row1);
        QCOMPARE(page->drawnCount(), 5);
        // The type kept is still Quine, so the fifth number completes the row and the winners are
        // announced once.
        QCOMPARE(announced.count(), 1);
        QCOMPARE(evening.writtenGame(game->id)->type, GameType::Quine);
        QCOMPARE(evening.writtenGame(game->id)->winner, QStringLiteral("1"));
    }

    void header()
    {
        DrawEvening evening;
        const auto ham = evening.addPrize(QStringLiteral("Jambon"));
        const auto deleted = evening.addPrize(QStringLiteral("Vélo"));
        const auto basket = evening.addPrize(QStringLiteral("Panier garni"));
        // The links name basket before ham, and the last id matches no prize, so both the order
        // and the skipping of unknown ids are tested.
        evening.addGame({1}, QString(), {basket->id, ham->id, QStringLiteral("unknown")});
        evening.addGame({2}, QString(), {deleted->id});
        evening.addGame({3});
        // Removed before the page opens, so game 2 keeps a link to a prize that no longer exists.
        evening.store().open(PrizesBoxName)->remove(deleted->id);
        auto page = evening.open();

        // Linked prizes in the box's order; the game's own prize text is not shown.
        QStringList expected{QStringLiteral("Jambon"), QStringLiteral("Panier garni")};
        // The box orders its prizes by id, and the ids are not fixed by the test, so the expected
        // order is worked out from them.
        if (basket->id < ham->id)
            std::swap(expected[0], expected[1]);
        QCOMPARE(page->headerPrizes(), expected);
        // show(true) finishes the game in play and confirm() moves on to the next one, here from
        // game 1 to game 2 and below from 2 to 3.
        page->progress()->show(true);
        page->progress()->confirm();
        // A game with links never falls back to its own prize text, even if no linked prize is
        // left; game 3, without links, does show its text.
        QCOMPARE(page->headerPrizes(), QStringList()); // all linked prizes deleted
        page->progress()->show(true);
        page->progress()->confirm();
        QCOMPARE(page->headerPrizes(), QStringList{QStringLiteral("Lot 3")});

        page->progress()->enterFreeDraw();
        page->progress()->nextFreeGame(false);
        DrawEvening::draw(*page, {1, 2, 3, 4, 5});
        // Entering the free draw after game 3 and asking for the next free game lead to number 5;
        // the second 5 is the count of numbers drawn.
        QCOMPARE(page->headerTitle(), QStringLiteral("Tirage 5 (libre) #5"));
        QCOMPARE(page->headerPrizes(), QStringList());
    }

    // A write the disk refuses: the page says what was not saved and why,
    // plays nothing, and shows the former state.
    void failedWritesShowANotice()
    {
        DrawEvening evening;
        const auto g1 = evening.addGame({1});
        evening.addGame({2});
        FakeSound *sound = nullptr;
        auto page = evening.open(&sound);
        // Drawn while the disk still works: it gives the state to which everything below must
        // return, one number and one play.
        DrawEvening::draw(*page, {4});
        QSignalSpy drawChanged(page.get(), &LotoPageState::drawChanged);
        QSignalSpy progress(page->progress(), &GameProgress::progressDialogRequested);

        QList<std::pair<QString, bool>> notices;
        {
            // Writes fail as long as this object lives. The scope ends before the checks, so the
            // stored game is read with a working disk.
            test::FailingDisk disk;
            notices += noticesDuring(*page, [&] { page->addNumber(17); });
            notices += noticesDuring(*page, [&] { QVERIFY(!page->submitKeyboardEntry("18")); });
            notices += noticesDuring(*page, [&] { page->resetGame(); });
            // Finishing game 1 has to be written first, so the refusal keeps the page on it and no
            // dialog is requested, although game 2 is waiting.
            notices += noticesDuring(*page, [&] { page->progress()->show(true); });
        }
        QCOMPARE(notices, (QList<std::pair<QString, bool>>{
                              {"Le tirage du 17 n'a pas pu être enregistré : disque plein.", false},
                              {"Le tirage du 18 n'a pas pu être enregistré : disque plein.", false},
                              {"La remise à 0 du tirage n'a pas pu être enregistrée : disque plein.", false},
                              {"La fin de la partie 1 n'a pas pu être enregistrée : disque plein.", false}}));
        QCOMPARE(sound->plays, 1);
        // The page announces a draw after it has been written, so refused writes leave the views
        // without any change to show.
        QCOMPARE(drawChanged.count(), 0);
        QCOMPARE(progress.count(), 0); // the game stays in play, unfinished
        QCOMPARE(page->drawnNumbers(), QList<int>{4});
        // Cell 16 belongs to 17, the first number refused: it is neither coloured nor turned.
        QCOMPARE(page->boardColors().at(16), Blue);
        QVERIFY(!page->turnedCells().contains(16));
        QVERIFY(!page->currentGame()->done);
        page.reset();
        QCOMPARE(evening.storedGame(g1->id)->drawnNumbersList, longs({4}));
    }

    // Leaving closes every box of the store once the writes are on the disk.
    void leaving()
    {
        DrawEvening evening;
        const auto game = evening.addGame({1});
        auto page = evening.open();
        // A box the draw page has no use for, opened in the same store to show that leaving closes
        // it too.
        auto other = evening.store().open(QStringLiteral("other"));
        // No waitForStorage follows, so the write may still be pending and closeBoxes has to see
        // it through before it closes the box.
        page->addNumber(42);
        page->closeBoxes();
        QVERIFY(!other->isOpen());
        QVERIFY(!evening.store().isOpen(QString::fromLatin1(GamesBoxName)));
        QCOMPARE(evening.storedGame(game->id)->drawnNumbersList, longs({42}));
    }
};

FEROVINE_TEST_MAIN(TestLoto)
#include "tst_lotopagestate.moc"
