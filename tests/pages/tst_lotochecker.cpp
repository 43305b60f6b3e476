// Where a card stands in the draw: the checker's complete rows and missing
// numbers, and the count of sold cards one number away from winning.
#include "tst_lotofixture.h"

#include "testsupport/testenv.h"

using namespace ferovine;
using namespace lototest;

// Checks cardProgress() and WinnerIndex on hand-made grids and draws, then follows the same
// figures through an open draw page. The slots progress() and nearWins() run once for each row of
// the _data slot of the same name, turn the numbers into a DrawnSet and the type into a winning
// rule, and compare the result with the row. onThePage() is one long scenario: each check builds
// on the numbers drawn and the type chosen by the steps before it, so those steps cannot be
// reordered.
class TestLotoChecker : public QObject {
    Q_OBJECT

private slots:
    void progress_data()
    {
        // Each row below streams its values in the order of these columns, and progress() fetches
        // them by these names. QtTest checks names and types at run time, not when compiling.
        QTest::addColumn<QString>("type");
        QTest::addColumn<Grid>("grid");
        QTest::addColumn<QList<int>>("drawn");
        QTest::addColumn<int>("completeRows");
        QTest::addColumn<QList<int>>("missing");

        const Grid card = sampleGrid();
        // All three rows lack five numbers; the tie goes to the upper one.
        QTest::newRow("Quine, nothing drawn: the upper row")
            << GameType::Quine << card << QList<int>{} << 0 << Row1;
        // Row 2 lacks only 70, while the upper row still lacks 23, 34 and 45 and the last row all
        // five.
        QTest::newRow("Quine, the closest row")
            << GameType::Quine << card << QList<int>{1, 12, 6, 17, 28, 59} << 0 << QList<int>{70};
        QTest::newRow("Quine, won") << GameType::Quine << card << Row2 << 1 << QList<int>{};
        // The finished row adds nothing to the list. Of the other two, row 2 lacks 59 and 70 and
        // row 3 all five, so row 2 is the one to complete.
        QTest::newRow("Double Quine, one row done")
            << GameType::DoubleQuine << card << Row1 + QList<int>{6, 17, 28} << 1 << QList<int>{59, 70};
        // Row 3 lacks 89 and the upper row 12, 23, 34 and 45. The list goes by number, not by row,
        // so 89 comes last although its row is the closest.
        QTest::newRow("Double Quine, the two closest rows, sorted")
            << GameType::DoubleQuine << card << QList<int>{8, 19, 66, 77, 1} << 0
            << QList<int>{12, 23, 34, 45, 89};
        QTest::newRow("Carton plein, two rows done")
            << GameType::FullCard << card << Row1 + Row3 << 2 << Row2;
        QTest::newRow("Carton plein, won") << GameType::FullCard << card << Row1 + Row2 + Row3 << 3
                                           << QList<int>{};
        // A type without a winning rule still gets its complete rows counted, but no number is
        // reported as missing.
        QTest::newRow("custom type: rows only")
            << QStringLiteral("Coin") << card << Row3 << 1 << QList<int>{};

        // Stored grids from other files.
        Grid outOfRange = card;
        // Fills a blank cell of the upper row. With Row1 drawn that row lacks only 95, just as row
        // 2 lacks only 70, yet only 70 is reported.
        outOfRange[0][5] = 95;
        QTest::newRow("a row with 95 never completes")
            << GameType::Quine << outOfRange << Row1 + QList<int>{6, 17, 28, 59} << 0
            << QList<int>{70};
        Grid shortRow = card;
        // Eight cells instead of nine: the whole grid is turned down, so even the untouched and
        // fully drawn upper row does not count.
        shortRow[1].removeLast();
        QTest::newRow("irregular grid") << GameType::Quine << shortRow << Row1 << 0 << QList<int>{};
    }

    void progress()
    {
        QFETCH(QString, type);
        QFETCH(Grid, grid);
        QFETCH(QList<int>, drawn);
        QFETCH(int, completeRows);
        QFETCH(QList<int>, missing);

        const CardProgress progress = cardProgress(grid, DrawnSet::of(drawn), winningRuleFor(type));
        QCOMPARE(progress.completeRows, completeRows);
        QCOMPARE(progress.missing, missing);
    }

    // Sold cards only, exactly one number from the type's win; cards that
    // already win, that are further away or that cannot win do not count.
    void nearWins_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QList<int>>("drawn");
        QTest::addColumn<int>("count");

        // The cards of nearWins(): A = sampleGrid, B = rows of A shifted,
        // C = A with 95 in its first row, D printed copy of A.
        QTest::newRow("nothing drawn") << GameType::Quine << QList<int>{} << 0;
        // C still lacks both 45 and 95 in that row. D holds the same numbers as A but is only
        // printed.
        QTest::newRow("Quine: A one away, C cannot complete that row")
            << GameType::Quine << QList<int>{1, 12, 23, 34} << 1;
        QTest::newRow("Quine: A and C one away on row 2")
            << GameType::Quine << QList<int>{6, 17, 28, 59} << 2;
        // B lacks 46 in its upper row.
        QTest::newRow("Quine: A and C won, B one away")
            << GameType::Quine << Row2 + QList<int>{2, 13, 24, 35} << 1;
        // A has its upper row and lacks 70 in row 2. C can only win with rows 2 and 3, where it
        // still lacks six numbers.
        QTest::newRow("Double Quine: A one away")
            << GameType::DoubleQuine << Row1 + QList<int>{6, 17, 28, 59} << 1;
        QTest::newRow("Carton plein: A one away, C never")
            << GameType::FullCard << Row2 + Row3 + QList<int>{1, 12, 23, 34} << 1;
        QTest::newRow("custom type: never") << QStringLiteral("Coin") << QList<int>{1, 12, 23, 34} << 0;
    }

    void nearWins()
    {
        QFETCH(QString, type);
        QFETCH(QList<int>, drawn);
        QFETCH(int, count);

        // Shares no number with sampleGrid(), so a draw meant for one card does not move the
        // other.
        Grid shifted = {{2, 13, 24, 35, 46, 0, 0, 0, 0},
                        {7, 18, 29, 0, 0, 58, 71, 0, 0},
                        {9, 0, 0, 0, 0, 65, 67, 78, 90}};
        Grid broken = sampleGrid();
        broken[0][5] = 95;
        QList<std::shared_ptr<LottoCard>> cards;
        for (const auto &[grid, state] : QList<std::pair<Grid, QString>>{
                 {sampleGrid(), CardState::Sold},
                 {shifted, CardState::Sold},
                 {broken, CardState::Sold},
                 {sampleGrid(), CardState::Printed}}) {
            auto card = std::make_shared<LottoCard>(cards.size() + 1, QStringLiteral("A"), QString(),
                                                    state, QString(), std::nullopt, false);
            // The grid is not a constructor argument, so it has to be set before build() gets the
            // cards.
            card->numbersList = grid;
            cards.append(card);
        }
        WinnerIndex index;
        index.build(cards);
        QCOMPARE(index.nearWinCount(DrawnSet::of(drawn), winningRuleFor(type)), count);
    }

    // On the page: the header line follows every draw, undo and type change;
    // the checker shows the chosen card and keeps its verdict.
    void onThePage()
    {
        Evening evening;
        evening.addCard(7);
        Grid other = {{2, 13, 24, 35, 46, 0, 0, 0, 0},
                      {7, 18, 29, 0, 0, 58, 71, 0, 0},
                      {9, 0, 0, 0, 0, 65, 67, 78, 90}};
        evening.addCard(8, CardState::Sold, other, QStringLiteral("Marie"));
        evening.addGame({1, GameType::Quine});
        auto page = evening.open();
        QSignalSpy header(page.get(), &LotoPageState::headerChanged);

        QCOMPARE(page->nearWinText(), QStringLiteral("À 1 numéro : 0 carton"));
        Evening::draw(*page, {1, 12, 23, 34});
        QCOMPARE(page->nearWinText(), QStringLiteral("À 1 numéro : 1 carton"));
        // Card 8 now lacks only 46 in its upper row, as card 7 lacks only 45.
        Evening::draw(*page, {2, 13, 24, 35});
        QCOMPARE(page->nearWinText(), QStringLiteral("À 1 numéro : 2 cartons"));
        QVERIFY(!header.isEmpty());
        // Takes back 35, so card 8 is two numbers away again.
        page->undoLastNumber();
        QCOMPARE(page->nearWinCount(), 1);
        // Card 7 has four of its fifteen numbers.
        page->setCurrentType(GameType::FullCard);
        QCOMPARE(page->nearWinCount(), 0);
        // A type without a rule shows no text at all rather than a count of 0.
        page->setCurrentType(GameType::Other);
        QCOMPARE(page->nearWinText(), QString());
        page->setCurrentType(GameType::Quine);

        // Card 7: the upper row misses 45.
        QVariantMap shown = page->describeCard(QStringLiteral("7"));
        QVERIFY(shown.value("found").toBool());
        QCOMPARE(shown.value("number").toLongLong(), 7);
        QCOMPARE(shown.value("buyer").toString(), QStringLiteral("Jean"));
        const QVariantList rows = shown.value("rows").toList();
        QCOMPARE(rows.size(), 3);
        const QVariantList first = rows.at(0).toList();
        QCOMPARE(first.size(), 9);
        QCOMPARE(first.at(1).toMap().value("value").toLongLong(), 12);
        QVERIFY(first.at(1).toMap().value("drawn").toBool());
        QVERIFY(!first.at(4).toMap().value("drawn").toBool()); // 45
        QVERIFY(!first.at(5).toMap().value("drawn").toBool()); // a blank
        QCOMPARE(shown.value("rowsText").toString(), QStringLiteral("Lignes complètes : 0 / 3"));
        QCOMPARE(shown.value("missingText").toString(), QStringLiteral("Numéros manquants (Quine) : 45"));
        QVERIFY(!page->isWinningCard(QStringLiteral("7")));

        Evening::draw(*page, {45});
        shown = page->describeCard(QStringLiteral("7"));
        QCOMPARE(shown.value("completeRows").toInt(), 1);
        QCOMPARE(shown.value("missingText").toString(), QStringLiteral("Aucun numéro manquant (Quine)"));
        QVERIFY(page->isWinningCard(QStringLiteral("7")));

        // The verdict still follows the winners found, not the grid: with
        // Double Quine in play the card shows what it misses.
        page->setCurrentType(GameType::DoubleQuine);
        // The upper row is done, and rows 2 and 3 both lack five numbers: again the upper of the
        // two is taken.
        shown = page->describeCard(QStringLiteral("7"));
        QCOMPARE(shown.value("missingText").toString(),
                 QStringLiteral("Numéros manquants (Double Quine) : 6, 17, 28, 59, 70"));

        // An unknown number and a text that is not a number both give found = false, not an error.
        QVERIFY(!page->describeCard(QStringLiteral("99")).value("found").toBool());
        QVERIFY(!page->describeCard(QStringLiteral("abc")).value("found").toBool());
    }
};

FEROVINE_TEST_MAIN(TestLotoChecker)
#include "tst_lotochecker.moc"
