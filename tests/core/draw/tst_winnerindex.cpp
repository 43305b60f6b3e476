// The winner search on prepared cards, and where a card stands in the draw:
// its complete rows and missing numbers, and the count of sold cards one
// number away from winning.
#include "draw/winnerindex.h"
#include "models/game.h"
#include "models/lottocard.h"
#include "testsupport/testenv.h"

#include "testsupport/samplegrid.h"

#include <QTest>

using namespace ferovine;

namespace {

using test::sampleGrid;
using test::Row1;
using test::Row2;
using test::Row3;

} // namespace

// Each test calls build() before any search. The results are positions in the list given to
// build(), not card numbers: the card numbered 7 in winningRules() is reported as 0.
class TestWinnerIndex : public QObject {
    Q_OBJECT

private slots:
    void winningRules_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("wins");

        // The type sets the least number of complete rows, and having more still wins. The last
        // three types match no rule, so even a full card does not win with them.
        QTest::newRow("Quine, one row") << GameType::Quine << 1 << true;
        QTest::newRow("Quine, two rows") << GameType::Quine << 2 << true;
        QTest::newRow("Double Quine, one row") << GameType::DoubleQuine << 1 << false;
        QTest::newRow("Double Quine, two rows") << GameType::DoubleQuine << 2 << true;
        QTest::newRow("Carton plein, two rows") << GameType::FullCard << 2 << false;
        QTest::newRow("Carton plein, three rows") << GameType::FullCard << 3 << true;
        QTest::newRow("custom text") << QStringLiteral("Coin") << 3 << false;
        QTest::newRow("Autre itself") << GameType::Other << 3 << false;
        QTest::newRow("empty type") << QString() << 3 << false;
    }

    void winningRules()
    {
        QFETCH(QString, type);
        QFETCH(int, rows);
        QFETCH(bool, wins);
        auto card = std::make_shared<LottoCard>(7, "A", "", CardState::Sold, "Club", std::nullopt, false);
        card->numbersList = sampleGrid();
        WinnerIndex index;
        index.build({card});
        const QList<QList<int>> all{Row1, Row2, Row3};
        QList<int> drawn;
        // Rows are drawn whole and from the top, so two rows mean the ten numbers of rows 1 and 2
        // with none left over from row 3.
        for (int r = 0; r < rows; ++r)
            drawn += all.at(r);
        QCOMPARE(index.winners(DrawnSet::of(drawn), winningRuleFor(type)), wins ? QList<int>{0} : QList<int>{});
    }

    // The search itself, on the prepared cards.
    void winnerIndex()
    {
        QList<std::shared_ptr<LottoCard>> cards;
        // The middle card is not sold. It drops out of the candidates, but the others keep their
        // positions, so the winners are 0 and 2 and not 0 and 1.
        for (int i = 0; i < 3; ++i) {
            cards.append(std::make_shared<LottoCard>(i, "A", "", i == 1 ? CardState::New : CardState::Sold,
                                                     "Club", std::nullopt, false));
            cards.last()->numbersList = sampleGrid();
        }
        WinnerIndex index;
        index.build(cards);
        QCOMPARE(index.candidateCount(), 2);
        DrawnSet drawn;
        for (int n : Row3)
            drawn.insert(n);
        QCOMPARE(index.winners(drawn, WinningRule::OneRow), (QList<int>{0, 2}));
        QCOMPARE(index.winners(drawn, WinningRule::TwoRows), QList<int>{});
        QCOMPARE(index.winners(drawn, WinningRule::Never), QList<int>{});
        // Without 89 row 3 has four of its five numbers, so the same search finds nobody.
        drawn.remove(89);
        QCOMPARE(index.winners(drawn, WinningRule::OneRow), QList<int>{});
        // 0 and 91 lie just outside the range and must answer no, while 77 shows that the removal
        // took out nothing else.
        QVERIFY(!drawn.contains(0) && !drawn.contains(91) && drawn.contains(77));
    }

    // Grids that are not three rows of nine never win and never break the
    // search; a cell outside 1..90 never completes its row; a row of blanks
    // is complete.
    void irregularGrids()
    {
        const Grid rows = sampleGrid();
        // By position: 0 has two rows, 1 has a row of eight cells, 2 has cells outside the range
        // in its first two rows, 3 has a blank third row, 4 is empty and 5 is regular. That leaves
        // 2, 3 and 5 as candidates.
        const QList<Grid> grids{
            {rows.at(0), rows.at(1)},
            {rows.at(0).mid(0, 8), rows.at(1), rows.at(2)},
            {{1, 12, 23, 34, 95, 0, 0, 0, 0}, {-6, 17, 28, 0, 0, 59, 70, 0, 0}, rows.at(2)},
            {rows.at(0), rows.at(1), QList<qint64>(9, 0)},
            {},
            rows};
        QList<std::shared_ptr<LottoCard>> cards;
        for (const Grid &grid : grids) {
            cards.append(std::make_shared<LottoCard>(cards.size(), "A", "", CardState::Sold, "Club",
                                                     std::nullopt, false));
            cards.last()->numbersList = grid;
        }
        WinnerIndex index;
        index.build(cards);
        QCOMPARE(index.candidateCount(), 3); // three rows of nine, whatever their cells
        // 50 is on none of the grids, so card 3 wins by its blank row alone.
        QCOMPARE(index.winners(DrawnSet::of(QList<int>{50}), WinningRule::OneRow), QList<int>{3});
        // Card 5 completes its first row. Card 2 has 95 in that row, which no draw can supply, and
        // card 3 is there as before.
        QCOMPARE(index.winners(DrawnSet::of(Row1), WinningRule::OneRow), (QList<int>{3, 5}));
        QList<int> all;
        for (int n = 1; n <= 90; ++n)
            all.append(n);
        // Even with all ninety numbers drawn, card 2 cannot fill its first two rows. The next
        // check finds it again, since its third row is regular and enough for one row.
        QCOMPARE(index.winners(DrawnSet::of(all), WinningRule::AllRows), (QList<int>{3, 5}));
        QCOMPARE(index.winners(DrawnSet::of(all), WinningRule::OneRow), (QList<int>{2, 3, 5}));
    }

    void progress_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<Grid>("grid");
        QTest::addColumn<QList<int>>("drawn");
        QTest::addColumn<int>("completeRows");
        QTest::addColumn<QList<int>>("missing");

        const Grid card = sampleGrid();
        // With nothing drawn all three rows lack five numbers, and the tie goes to the upper one.
        QTest::newRow("Quine, nothing drawn: the upper row")
            << GameType::Quine << card << QList<int>{} << 0 << Row1;
        // Row 1 has 1 and 12 and lacks three numbers, row 2 lacks only 70, so row 2 is the one
        // reported.
        QTest::newRow("Quine, the closest row")
            << GameType::Quine << card << QList<int>{1, 12, 6, 17, 28, 59} << 0 << QList<int>{70};
        QTest::newRow("Quine, won") << GameType::Quine << card << Row2 << 1 << QList<int>{};
        // Row 1 counts as one of the two rows needed. The second is the closest of the others: row
        // 2 lacks two numbers, row 3 all five.
        QTest::newRow("Double Quine, one row done")
            << GameType::DoubleQuine << card << Row1 + QList<int>{6, 17, 28} << 1 << QList<int>{59, 70};
        // Row 3 lacks only 89 and row 1 lacks four numbers, while row 2 lacks all five. The
        // missing numbers of rows 1 and 3 are merged in rising order, not row by row.
        QTest::newRow("Double Quine, the two closest rows, sorted")
            << GameType::DoubleQuine << card << QList<int>{8, 19, 66, 77, 1} << 0
            << QList<int>{12, 23, 34, 45, 89};
        QTest::newRow("Carton plein, two rows done")
            << GameType::FullCard << card << Row1 + Row3 << 2 << Row2;
        QTest::newRow("Carton plein, won") << GameType::FullCard << card << Row1 + Row2 + Row3 << 3
                                           << QList<int>{};
        // Complete rows are counted for any type, but without a rule there is no goal, so no
        // number is missing.
        QTest::newRow("custom type: rows only")
            << QStringLiteral("Coin") << card << Row3 << 1 << QList<int>{};

        // Stored grids from other files.
        Grid outOfRange = card;
        // All of Row1 is drawn and the row is still open because of the 95. Row 2 is then the
        // closest, with 70 missing.
        outOfRange[0][5] = 95;
        QTest::newRow("a row with 95 never completes")
            << GameType::Quine << outOfRange << Row1 + QList<int>{6, 17, 28, 59} << 0
            << QList<int>{70};
        Grid shortRow = card;
        // One row of eight cells rules out the whole grid: row 1 is fully drawn, yet no complete
        // row is counted and nothing is reported as missing.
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

        // Works on the grid directly, without an index, so the card's state plays no part here.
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
        // A lacks only 45. C has the same four numbers but also the 95, so it is not one number
        // away.
        QTest::newRow("Quine: A one away, C cannot complete that row")
            << GameType::Quine << QList<int>{1, 12, 23, 34} << 1;
        // A and C share row 2 and both lack 70. D has the same row but is not sold, so the count
        // is 2 and not 3.
        QTest::newRow("Quine: A and C one away on row 2")
            << GameType::Quine << QList<int>{6, 17, 28, 59} << 2;
        // Row 2 makes A and C winners, which takes them out of the count. B lacks 46 in its first
        // row and is the one left.
        QTest::newRow("Quine: A and C won, B one away")
            << GameType::Quine << Row2 + QList<int>{2, 13, 24, 35} << 1;
        // A has row 1 and lacks 70 for its second row. C cannot complete row 1, so it would need
        // all of row 3 as well.
        QTest::newRow("Double Quine: A one away")
            << GameType::DoubleQuine << Row1 + QList<int>{6, 17, 28, 59} << 1;
        // A lacks only 45. C will never have three complete rows, however many numbers are drawn.
        QTest::newRow("Carton plein: A one away, C never")
            << GameType::FullCard << Row2 + Row3 + QList<int>{1, 12, 23, 34} << 1;
        QTest::newRow("custom type: never") << QStringLiteral("Coin") << QList<int>{1, 12, 23, 34} << 0;
    }

    void nearWins()
    {
        QFETCH(QString, type);
        QFETCH(QList<int>, drawn);
        QFETCH(int, count);

        // Shares no number with the sample grid, so numbers drawn for A, C and D leave B where it
        // is, and the other way round.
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
            card->numbersList = grid;
            cards.append(card);
        }
        WinnerIndex index;
        index.build(cards);
        // The count covers sold cards only, so the printed copy has no part in it although it
        // matches A cell for cell.
        QCOMPARE(index.nearWinCount(DrawnSet::of(drawn), winningRuleFor(type)), count);
    }

};

FEROVINE_TEST_MAIN(TestWinnerIndex)
#include "tst_winnerindex.moc"
