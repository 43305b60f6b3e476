#include "fixtures.h"
#include "models/lottocard.h"
#include "testsupport/testenv.h"

#include <QRandomGenerator>
#include <QSet>

#include <array>
#include <deque>

using namespace ferovine;
using ferovine::test::errorOf;

namespace {

// Lowest and highest number of column c.
int columnLow(int c) { return c == 0 ? 1 : 10 * c; }
int columnHigh(int c) { return c == 8 ? 90 : 10 * c + 9; }

// Replays a fixed list of answers and records the bound of every draw.
// Once the answers are used up it answers 0.
struct ScriptedDraw {
    std::deque<quint32> answers;
    QList<quint32> bounds;

    LottoCard::IndexDraw draw()
    {
        return [this](quint32 n) {
            bounds.append(n);
            if (answers.empty())
                return 0u;
            const quint32 answer = answers.front();
            answers.pop_front();
            return answer;
        };
    }
};

} // namespace

class TestCardGrid : public QObject {
    Q_OBJECT

private slots:
    void generatedGridsKeepTheRules()
    {
        constexpr int Grids = 20000;
        QSet<QList<qint64>> distinct;
        bool descendingColumn = false;
        bool ninetySeen = false;
        for (int i = 0; i < Grids; ++i) {
            const Grid grid = LottoCard::generateCardNumbers();
            QCOMPARE(grid.size(), 3);
            QSet<qint64> numbers;
            for (const auto &row : grid) {
                QCOMPARE(row.size(), 9);
                QCOMPARE(row.size() - row.count(0), 5);
            }
            for (int c = 0; c < 9; ++c) {
                int inColumn = 0;
                for (int r = 0; r < 3; ++r) {
                    const qint64 value = grid[r][c];
                    if (value == 0)
                        continue;
                    ++inColumn;
                    QVERIFY2(value >= columnLow(c) && value <= columnHigh(c),
                             qPrintable(QStringLiteral("%1 in column %2").arg(value).arg(c)));
                    QVERIFY2(!numbers.contains(value), "a number occurs twice");
                    numbers.insert(value);
                    for (int below = r + 1; below < 3; ++below) {
                        if (grid[below][c] != 0 && grid[below][c] < value)
                            descendingColumn = true;
                    }
                }
                QVERIFY2(inColumn >= 1 && inColumn <= 3, qPrintable(QString::number(inColumn)));
            }
            QCOMPARE(numbers.size(), 15);
            ninetySeen = ninetySeen || numbers.contains(90);

            const QList<qint64> flat = LottoCard::flattenNumbersList(grid);
            QCOMPARE(flat.size(), 27);
            QCOMPARE(flat.count(0), 12);
            QCOMPARE(flat.mid(0, 9), grid[0]);
            QCOMPARE(flat.mid(9, 9), grid[1]);
            QCOMPARE(flat.mid(18, 9), grid[2]);
            distinct.insert(flat);
        }
        QVERIFY2(descendingColumn, "columns are left in the order the numbers were placed");
        QVERIFY(ninetySeen);
        // Each call seeds its own generator: no grid comes back.
        QCOMPARE(distinct.size(), Grids);
    }

    // Every number turns up; within a column every number is equally likely,
    // and every column carries about 15 / 9 numbers per grid.
    void distribution()
    {
        constexpr int Grids = 30000;
        QRandomGenerator generator(20240917);
        const LottoCard::IndexDraw draw = [&generator](quint32 n) { return generator.bounded(n); };
        std::array<int, 91> perNumber{};
        std::array<int, 9> perColumn{};
        for (int i = 0; i < Grids; ++i) {
            const Grid grid = LottoCard::generateCardNumbers(draw);
            for (int c = 0; c < 9; ++c) {
                for (int r = 0; r < 3; ++r) {
                    if (const qint64 value = grid[r][c]) {
                        ++perNumber[std::size_t(value)];
                        ++perColumn[std::size_t(c)];
                    }
                }
            }
        }
        for (int c = 0; c < 9; ++c) {
            const double meanPerGrid = double(perColumn[std::size_t(c)]) / Grids;
            QVERIFY2(qAbs(meanPerGrid - 15.0 / 9.0) < 0.04 * 15.0 / 9.0,
                     qPrintable(QStringLiteral("column %1: %2 per grid").arg(c).arg(meanPerGrid)));
            const double expected =
                double(perColumn[std::size_t(c)]) / (columnHigh(c) - columnLow(c) + 1);
            for (int n = columnLow(c); n <= columnHigh(c); ++n) {
                const int count = perNumber[std::size_t(n)];
                QVERIFY2(count > 0, qPrintable(QStringLiteral("%1 never drawn").arg(n)));
                QVERIFY2(qAbs(count - expected) < 0.1 * expected,
                         qPrintable(QStringLiteral("%1 drawn %2 times, about %3 expected")
                                        .arg(n).arg(count).arg(expected)));
            }
        }
    }

    // A scripted run through both phases: a number drawn for an occupied cell
    // is lost, pools keep their order, full rows are drawn again, and the
    // columns are not sorted.
    void scriptedGeneration()
    {
        ScriptedDraw script;
        script.answers = {
            // First phase: the lowest number of each column, rows 0 1 2 0 1 2 0 1 2.
            0, 0, 0, 1, 0, 2, 0, 0, 0, 1, 0, 2, 0, 0, 0, 1, 0, 2,
            // Column 0 gives 2 to the occupied cell (0, 0): 2 is lost.
            0, 0, 0,
            // Column 0 again: 3 goes to row 1.
            0, 0, 1,
            // Column 8, last of its ten numbers (90), row 0.
            8, 9, 0,
            // Column 1: 11 to row 0, which is then full.
            1, 0, 0,
            // Column 2: 21; row 0 is full and drawn again, row 1 taken.
            2, 0, 0, 1,
            // Column 3: 31; rows 0 and 1 full, row 2 taken.
            3, 0, 0, 1, 2,
            // Column 4: 41 to row 2, the sixth number.
            4, 0, 2,
        };
        const Grid grid = LottoCard::generateCardNumbers(script.draw());
        const Grid expected = {
            {1, 11, 0, 30, 0, 0, 60, 0, 90},
            {3, 10, 21, 0, 40, 0, 0, 70, 0},
            {0, 0, 20, 31, 41, 50, 0, 0, 80},
        };
        QCOMPARE(grid, expected);
        QVERIFY(script.answers.empty());
        const QList<quint32> bounds = {
            9, 3, 10, 3, 10, 3, 10, 3, 10, 3, 10, 3, 10, 3, 10, 3, 11, 3,
            9, 8, 3,    // column 0 holds 2 to 9
            9, 7, 3,    // 2 is gone for good
            9, 10, 3,
            9, 9, 3,
            9, 9, 3, 3,
            9, 9, 3, 3, 3,
            9, 9, 3,
        };
        QCOMPARE(script.bounds, bounds);
    }

    // Draws that run every useful column dry leave the grid unfinishable; the
    // generation stops and reports the short row rather than drawing forever.
    void exhaustedPoolsReportTheShortRow()
    {
        ScriptedDraw script;
        // First phase: columns 0-3 in row 0, columns 4-7 in row 1, column 8 in row 2.
        for (const quint32 row : {0, 0, 0, 0, 1, 1, 1, 1, 2})
            script.answers.insert(script.answers.end(), {0, row});
        // Empty columns 0-3 into the occupied row 0 and columns 4-7 into row 1.
        for (quint32 c = 0; c < 8; ++c) {
            const int poolSize = c == 0 ? 8 : 9;
            for (int i = 0; i < poolSize; ++i)
                script.answers.insert(script.answers.end(), {c, 0, c < 4 ? 0u : 1u});
        }
        // Column 8 completes rows 0 and 1; row 2 can now take nothing.
        script.answers.insert(script.answers.end(), {8, 0, 0, 8, 0, 1});

        const QString message =
            errorOf([&] { LottoCard::generateCardNumbers(script.draw()); });
        QCOMPARE(message, QStringLiteral("Erreur : La ligne 3 n'a pas exactement 5 numéros."));
    }

    void checks_data()
    {
        QTest::addColumn<Grid>("grid");
        QTest::addColumn<QString>("message");
        const QList<qint64> five = {1, 0, 20, 0, 40, 0, 60, 0, 80};
        const QList<qint64> four = {1, 0, 20, 0, 40, 0, 60, 0, 0};
        const QList<qint64> six = {1, 10, 20, 0, 40, 0, 60, 0, 80};
        const QString row = QStringLiteral("Erreur : La ligne %1 n'a pas exactement 5 numéros.");
        const QString total = QStringLiteral("Erreur : La grille ne contient pas exactement 15 numéros.");
        QTest::newRow("valid") << Grid{five, five, five} << QString();
        QTest::newRow("row 2 short") << Grid{five, four, five} << row.arg(2);
        QTest::newRow("row 1 long, row 3 short") << Grid{six, five, four} << row.arg(1);
        QTest::newRow("missing third row") << Grid{five, five} << row.arg(3);
        QTest::newRow("numbers beyond three rows") << Grid{five, five, five, {7}} << total;
    }
    void checks()
    {
        QFETCH(Grid, grid);
        QFETCH(QString, message);
        QCOMPARE(errorOf([&] { LottoCard::checkGeneratedGrid(grid); }), message);
    }

    void flatten_data()
    {
        QTest::addColumn<Grid>("grid");
        QTest::addColumn<QList<qint64>>("flat");
        QTest::newRow("empty") << Grid{} << QList<qint64>{};
        QTest::newRow("rows in order, blanks kept")
            << Grid{{0, 14}, {5, 0, 27}, {}, {90}} << QList<qint64>{0, 14, 5, 0, 27, 90};
    }
    void flatten()
    {
        QFETCH(Grid, grid);
        QFETCH(QList<qint64>, flat);
        QCOMPARE(LottoCard::flattenNumbersList(grid), flat);
    }
};

FEROVINE_TEST_MAIN(TestCardGrid)
#include "tst_cardgrid.moc"
