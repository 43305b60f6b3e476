// Planches of three and six cards: the rules of every card and of the
// planche, and a distribution that does not favour any place, pattern or number.
#include "fixtures.h"
#include "models/planche.h"
#include "testsupport/testenv.h"

#include <QRandomGenerator>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

using namespace ferovine;
using ferovine::test::errorOf;

namespace {

constexpr int Planches = 100000;

int columnLow(int c) { return c == 0 ? 1 : 10 * c; }
int columnHigh(int c) { return c == 8 ? 90 : 10 * c + 9; }
int columnSize(int c) { return columnHigh(c) - columnLow(c) + 1; }

// What is wrong with `grids` as a planche of `size`, or nothing.
QString plancheFault(const QList<Grid> &grids, int size)
{
    if (grids.size() != size)
        return QStringLiteral("%1 cards").arg(grids.size());
    std::array<bool, 91> seen{};
    int numbers = 0;
    for (int k = 0; k < size; ++k) {
        const Grid &g = grids[k];
        if (g.size() != 3)
            return QStringLiteral("card %1: %2 rows").arg(k).arg(g.size());
        for (const auto &row : g)
            if (row.size() != 9 || row.size() - row.count(0) != 5)
                return QStringLiteral("card %1: a row without five numbers").arg(k);
        for (int c = 0; c < 9; ++c) {
            int inColumn = 0;
            for (int r = 0; r < 3; ++r) {
                const qint64 v = g[r][c];
                if (v == 0)
                    continue;
                ++inColumn;
                if (v < columnLow(c) || v > columnHigh(c))
                    return QStringLiteral("card %1: %2 in column %3").arg(k).arg(v).arg(c);
                if (seen[v])
                    return QStringLiteral("%1 twice").arg(v);
                seen[v] = true;
                ++numbers;
            }
            if (inColumn < 1 || inColumn > 3)
                return QStringLiteral("card %1: %2 numbers in column %3").arg(k).arg(inColumn).arg(c);
        }
    }
    if (numbers != 15 * size)
        return QStringLiteral("%1 numbers").arg(numbers);
    return QString();
}

// How often each value of some count was seen.
using Histogram = std::vector<double>;

int threesOf(const Grid &g)
{
    int threes = 0;
    for (int c = 0; c < 9; ++c)
        threes += g[0][c] != 0 && g[1][c] != 0 && g[2][c] != 0;
    return threes;
}

// Where the numbers fell over many planches.
struct Tally {
    int size = 0;
    int planches = 0;
    // [number][card][row]
    std::vector<std::array<std::array<double, 3>, 6>> at = std::vector<std::array<std::array<double, 3>, 6>>(91);
    // Cards with t columns of three numbers, t = 0 to 3.
    Histogram threes = Histogram(4);
    // Planches with n numbers of the first column (1 to 9), n = 0 to 9.
    Histogram firstColumn = Histogram(10);

    void add(const QList<Grid> &grids)
    {
        ++planches;
        int first = 0;
        for (int k = 0; k < size; ++k) {
            threes[threesOf(grids[k])] += 1;
            for (int r = 0; r < 3; ++r)
                first += grids[k][r][0] != 0;
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 9; ++c)
                    if (const qint64 v = grids[k][r][c])
                        at[v][k][r] += 1;
        }
        firstColumn[first] += 1;
    }

    double present(int number) const
    {
        double n = 0;
        for (int k = 0; k < size; ++k)
            for (int r = 0; r < 3; ++r)
                n += at[number][k][r];
        return n;
    }

    // Pearson's statistic of every number's spread over the planche's card
    // places and rows (each of the size x 3 places equally likely), summed
    // over the numbers, and its degrees of freedom.
    std::pair<double, int> placeStatistic() const
    {
        double chi = 0;
        int freedom = 0;
        const int places = size * 3;
        for (int v = 1; v <= 90; ++v) {
            const double expected = present(v) / places;
            for (int k = 0; k < size; ++k)
                for (int r = 0; r < 3; ++r)
                    chi += (at[v][k][r] - expected) * (at[v][k][r] - expected) / expected;
            freedom += places - 1;
        }
        return {chi, freedom};
    }

    // The same for how often each number of a column is on the planche at
    // all (every number is on every planche of six).
    std::pair<double, int> presenceStatistic() const
    {
        double chi = 0;
        int freedom = 0;
        for (int c = 0; c < 9; ++c) {
            double total = 0;
            for (int v = columnLow(c); v <= columnHigh(c); ++v)
                total += present(v);
            const double expected = total / columnSize(c);
            for (int v = columnLow(c); v <= columnHigh(c); ++v)
                chi += (present(v) - expected) * (present(v) - expected) / expected;
            freedom += columnSize(c) - 1;
        }
        return {chi, freedom};
    }
};

// Far in the tail of a chi-square law of `freedom` degrees: a sound
// generator stays below it (the sums of these tests stay near their degrees
// of freedom); a skewed one goes far beyond.
double bound(int freedom)
{
    return freedom + 8 * std::sqrt(2.0 * freedom);
}

// Two histograms drawn from the same law? Pearson's two-sample statistic
// and its degrees of freedom.
std::pair<double, int> twoSampleStatistic(const Histogram &a, const Histogram &b)
{
    double na = 0, nb = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        na += a[i];
        nb += b[i];
    }
    double chi = 0;
    int bins = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] + b[i] > 0) {
            const double d = std::sqrt(nb / na) * a[i] - std::sqrt(na / nb) * b[i];
            chi += d * d / (a[i] + b[i]);
            ++bins;
        }
    return {chi, bins - 1};
}

// ---- a slow reference: exact rejection sampling of column counts ----------
//
// Independent of the generator: a planche's column counts are drawn as
// independent cards, each weighted by its number of patterns (counted here by
// brute force), and kept with the probability that makes the result uniform
// over planches. Only the cards' threes and the planches' numbers of the
// first column are kept.

double falling(int n, int k)
{
    double w = 1;
    for (int i = 0; i < k; ++i)
        w *= n - i;
    return w;
}

class Reference {
public:
    Reference()
    {
        std::array<double, 4> patterns{};
        for (int t = 0; t < 4; ++t)
            patterns[t] = patternsOf(t);
        // Every column-count vector of a card: nine counts of 1 to 3 adding to 15.
        std::array<int, 9> v{};
        std::vector<double> weights;
        for (int i = 0; i < 19683; ++i) {
            int rest = i, sum = 0, threes = 0;
            for (int c = 0; c < 9; ++c) {
                v[c] = rest % 3 + 1;
                rest /= 3;
                sum += v[c];
                threes += v[c] == 3;
            }
            if (sum != 15)
                continue;
            m_vectors.push_back(v);
            weights.push_back(patterns[threes]);
        }
        m_pick = std::discrete_distribution<int>(weights.begin(), weights.end());
        m_patterns = patterns;
    }

    // Patterns of a card with t columns of three, by brute force.
    static double patternsOf(int t)
    {
        std::array<int, 9> counts{};
        for (int c = 0; c < 9; ++c)
            counts[c] = c < t ? 3 : c < t + 6 - 2 * t ? 2 : 1;
        double found = 0;
        for (int i = 0; i < 19683; ++i) {
            std::array<int, 3> rows{};
            int rest = i;
            bool ok = true;
            for (int c = 0; c < 9 && ok; ++c) {
                const int choice = rest % 3; // the row used (one number) or left blank (two)
                rest /= 3;
                if (counts[c] == 3) {
                    ok = choice == 0;
                    for (int &r : rows)
                        ++r;
                } else if (counts[c] == 2) {
                    for (int r = 0; r < 3; ++r)
                        rows[r] += r != choice;
                } else {
                    ++rows[choice];
                }
            }
            found += ok && rows == std::array<int, 3>{5, 5, 5};
        }
        return found;
    }

    Tally sixes(int planches)
    {
        Tally out;
        const double most = *std::max_element(m_patterns.begin(), m_patterns.end());
        for (int made = 0; made < planches;) {
            std::array<int, 9> rest = {9, 10, 10, 10, 10, 10, 10, 10, 11};
            std::array<int, 6> threes{};
            for (int k = 0; k < 5; ++k) {
                const auto &v = m_vectors[std::size_t(m_pick(m_random))];
                for (int c = 0; c < 9; ++c) {
                    rest[c] -= v[c];
                    threes[k] += v[c] == 3;
                }
            }
            bool ok = true;
            for (int c = 0; c < 9; ++c) {
                ok = ok && rest[c] >= 1 && rest[c] <= 3;
                threes[5] += rest[c] == 3;
            }
            if (!ok || m_unit(m_random) >= m_patterns[threes[5]] / most)
                continue;
            for (int t : threes)
                out.threes[t] += 1;
            out.firstColumn[9] += 1;
            ++made;
        }
        return out;
    }

    Tally threes(int planches)
    {
        // The largest dealing weight of any column totals, by a small search.
        std::array<double, 46> best{};
        best[0] = 1;
        for (int c = 0; c < 9; ++c) {
            std::array<double, 46> next{};
            for (int used = 0; used <= 45; ++used)
                for (int s = 3; s <= 9 && s <= used; ++s)
                    next[used] = std::max(next[used], best[used - s] * falling(columnSize(c), s));
            best = next;
        }
        Tally out;
        for (int made = 0; made < planches;) {
            std::array<int, 9> used{};
            std::array<int, 3> threes{};
            for (int k = 0; k < 3; ++k) {
                const auto &v = m_vectors[std::size_t(m_pick(m_random))];
                for (int c = 0; c < 9; ++c) {
                    used[c] += v[c];
                    threes[k] += v[c] == 3;
                }
            }
            double dealing = 1;
            for (int c = 0; c < 9; ++c)
                dealing *= falling(columnSize(c), used[c]);
            if (m_unit(m_random) >= dealing / best[45])
                continue;
            for (int t : threes)
                out.threes[t] += 1;
            out.firstColumn[used[0]] += 1;
            ++made;
        }
        return out;
    }

private:
    std::vector<std::array<int, 9>> m_vectors;
    std::array<double, 4> m_patterns{};
    std::discrete_distribution<int> m_pick;
    std::mt19937_64 m_random{QRandomGenerator::global()->generate64()};
    std::uniform_real_distribution<double> m_unit{0.0, 1.0};
};

// A draw that answers 0 a little too often: one draw in 50 more than its share.
LottoCard::IndexDraw skewedDraw()
{
    return [](quint32 n) {
        const quint32 raw = QRandomGenerator::global()->generate();
        return raw % 50 == 0 ? 0u : quint32(QRandomGenerator::global()->bounded(n));
    };
}

} // namespace

class TestPlanche : public QObject {
    Q_OBJECT

    static Tally tally(int size, const LottoCard::IndexDraw &draw, QString *fault)
    {
        Tally t;
        t.size = size;
        for (int i = 0; i < Planches; ++i) {
            const QList<Grid> grids = draw ? generatePlanche(size, draw) : generatePlanche(size);
            const QString f = plancheFault(grids, size);
            if (!f.isEmpty()) {
                *fault = f;
                return t;
            }
            t.add(grids);
        }
        return t;
    }

private slots:
    // 100 000 planches of each size: every one keeps the rules; every number
    // falls in every card place and row of its planche as often as in any
    // other (and, on planches of three, is on the planche as often as the
    // other numbers of its column); the cards' column counts follow those of
    // the slow exact reference, and so do the numbers a planche of three takes
    // from a column. A draw only slightly skewed fails these checks.
    void planchesAreValidAndEven_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("six") << 6;
        QTest::newRow("three") << 3;
    }

    void planchesAreValidAndEven()
    {
        QFETCH(int, size);
        QString fault;
        const Tally fair = tally(size, {}, &fault);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        if (size == 6)
            for (int v = 1; v <= 90; ++v)
                QCOMPARE(fair.present(v), double(Planches));

        Reference reference;
        const Tally expected = size == 6 ? reference.sixes(10000) : reference.threes(20000);
        const auto [places, placeFreedom] = fair.placeStatistic();
        const auto [presence, presenceFreedom] = fair.presenceStatistic();
        const auto [threes, threesFreedom] = twoSampleStatistic(fair.threes, expected.threes);
        const auto [first, firstFreedom] = twoSampleStatistic(fair.firstColumn, expected.firstColumn);
        qInfo("size %d: places %.0f (%d degrees), presence %.0f (%d), threes %.1f (%d), first column %.1f (%d)",
              size, places, placeFreedom, presence, presenceFreedom, threes, threesFreedom, first, firstFreedom);
        QVERIFY2(places < bound(placeFreedom), qPrintable(QString::number(places)));
        QVERIFY2(presence < bound(presenceFreedom), qPrintable(QString::number(presence)));
        QVERIFY2(threes < bound(threesFreedom), qPrintable(QString::number(threes)));
        if (size == PlancheOfThree)
            QVERIFY2(first < bound(firstFreedom), qPrintable(QString::number(first)));

        const Tally skewed = tally(size, skewedDraw(), &fault);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        const double skewedPlaces = skewed.placeStatistic().first;
        const double skewedThrees = twoSampleStatistic(skewed.threes, expected.threes).first;
        qInfo("skewed draw: places %.0f, threes %.1f", skewedPlaces, skewedThrees);
        QVERIFY2(skewedPlaces > bound(placeFreedom), qPrintable(QString::number(skewedPlaces)));
        QVERIFY2(skewedThrees > bound(threesFreedom), qPrintable(QString::number(skewedThrees)));
    }

    void otherSizesAreRefused()
    {
        for (int size : {0, 1, 2, 4, 5, 7, -6})
            QCOMPARE(errorOf([&] { generatePlanche(size); }),
                     QStringLiteral("Une planche compte 3 ou 6 cartons, pas %1.").arg(size));
    }

    // The same draws give the same planche; the system's draws never repeat one.
    void drawsDecideThePlanche()
    {
        const auto replay = [](quint64 seed) {
            auto random = std::make_shared<std::mt19937_64>(seed);
            return LottoCard::IndexDraw([random](quint32 n) { return quint32((*random)() % n); });
        };
        QCOMPARE(generatePlanche(6, replay(7)), generatePlanche(6, replay(7)));
        QVERIFY(generatePlanche(6, replay(7)) != generatePlanche(6, replay(8)));
        QVERIFY(generatePlanche(3) != generatePlanche(3));
    }
};

FEROVINE_TEST_MAIN(TestPlanche)
#include "tst_planche.moc"
