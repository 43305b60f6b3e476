// Planches drawn uniformly among all valid planches.
//
// A planche is a list of cards; a card is a 3 x 9 pattern of filled cells
// (five a row, one to three a column) and the numbers written in them. Count
// the planches that share one choice of "how many numbers each card takes from
// each column" (a column-count matrix):
//   - each card's pattern can be any of the patterns with its column counts;
//     how many there are depends only on t, the card's number of columns
//     holding three numbers (1710, 639, 240 or 90 for t = 0 to 3);
//   - the numbers of each column can be dealt to that column's cells in any
//     order: n! ways for a column of n numbers that are all used (planche of
//     six), n (n - 1) ... (n - s + 1) ways when s of them are used (three).
// A uniform planche is therefore a column-count matrix drawn with the weight
// "product of those counts", then a uniform pattern for each card, then a
// uniform dealing of the numbers. The matrix is drawn card by card from exact
// counts of the ways to finish (a dynamic programme over what the columns
// still have to give), so no draw is ever rejected and no pattern is favoured.
//
// The ways to finish do not depend on which column is which, only on how many
// columns stand at each level, so the programme has a few hundred states. A
// move from a state says how many columns of each level give one, two or three
// numbers to the next card; which columns those are is then drawn uniformly.
#include "planche.h"

#include "error.h"
#include "randomdraw.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <vector>

namespace ferovine {

namespace {

constexpr int Rows = 3;
constexpr int Columns = 9;
constexpr int NumbersPerRow = 5;
// A card takes 1 + extra numbers from each column, extra being 0, 1 or 2; the
// extras of a card add up to 15 - 9.
constexpr int ExtrasPerCard = 15 - Columns;
// Levels of a column: at most 11 numbers.
constexpr int Levels = 12;

// ---- patterns of one card ---------------------------------------------------

// The patterns of a card with t three-number columns: its 3 + t one-number
// columns put `ones[r]` numbers in row r; its 6 - 2t two-number columns leave
// row r blank `gaps[r]` times. Each split stands for `ways` patterns.
struct Split {
    std::array<quint8, Rows> ones;
    std::array<quint8, Rows> gaps;
    quint32 ways;
};

struct PatternTable {
    std::vector<Split> splits;
    quint32 total = 0; // patterns of a card with that t
};

quint32 multinomial(int n, const std::array<quint8, Rows> &parts)
{
    static constexpr quint32 Factorial[] = {1, 1, 2, 6, 24, 120, 720, 5040, 40320, 362880};
    return Factorial[n] / (Factorial[parts[0]] * Factorial[parts[1]] * Factorial[parts[2]]);
}

PatternTable patternTable(int threes)
{
    const int singles = 3 + threes;
    const int doubles = 6 - 2 * threes;
    PatternTable table;
    for (int a = 0; a <= singles; ++a) {
        for (int b = 0; a + b <= singles; ++b) {
            const std::array<quint8, Rows> ones = {quint8(a), quint8(b), quint8(singles - a - b)};
            // Row r holds ones[r] + (doubles - gaps[r]) + threes numbers.
            std::array<quint8, Rows> gaps{};
            bool possible = true;
            int gapSum = 0;
            for (int r = 0; r < Rows; ++r) {
                const int gap = ones[r] + doubles + threes - NumbersPerRow;
                possible = possible && gap >= 0 && gap <= doubles;
                gaps[r] = quint8(std::max(gap, 0));
                gapSum += gap;
            }
            if (!possible || gapSum != doubles)
                continue;
            const quint32 ways = multinomial(singles, ones) * multinomial(doubles, gaps);
            table.splits.push_back({ones, gaps, ways});
            table.total += ways;
        }
    }
    return table;
}

// ---- column-count matrices ----------------------------------------------------

// One kind of planche, as the programme counts it. The level of a column is
//   - planche of six: the numbers it has still to give beyond one for each
//     card still to make (3, 4 or 5 at the start; 0 for all at the end);
//   - planche of three: the numbers still free in it (9, 10 or 11 at the start).
struct Kind {
    int cards;
    std::array<int, Columns> start;
    bool everyNumber;

    int after(int level, int extra) const { return everyNumber ? level - extra : level - extra - 1; }
    // The ways for a column at `level` to give 1 + extra numbers to a card:
    // one (the dealing is counted once, at the end), or the ordered choices
    // of those numbers among the free ones.
    double ways(int level, int extra) const
    {
        if (everyNumber)
            return extra <= level ? 1.0 : 0.0;
        double w = 1;
        for (int i = 0; i <= extra; ++i)
            w *= level - i;
        return level > extra ? w : 0.0;
    }
    bool finished(const std::array<quint8, Levels> &counts) const
    {
        return !everyNumber || counts[0] == Columns;
    }
};

// How many columns of each level give 1, 2 or 3 numbers to the next card.
struct Move {
    double upTo = 0; // the weights of the state's moves up to this one
    int next = -1;   // the state of the next card; -1 after the last card
    quint8 threes = 0;
    std::array<std::array<quint8, 3>, Levels> take{};
};

struct State {
    std::vector<Move> moves;
    double total = 0;
};

struct Table {
    Kind kind;
    std::array<PatternTable, 4> patterns;
    std::vector<State> states;
    int first = -1;
};

// Builds the states reachable from the start with their weighted moves.
class TableBuilder {
public:
    explicit TableBuilder(Table &table)
        : m_table(table)
    {
    }

    void build()
    {
        std::array<quint8, Levels> counts{};
        for (int level : m_table.kind.start)
            ++counts[level];
        const auto [index, ways] = state(counts, m_table.kind.cards);
        Q_ASSERT(index >= 0 && ways > 0);
        m_table.first = index;
    }

private:
    static quint64 key(const std::array<quint8, Levels> &counts, int cards)
    {
        quint64 k = quint64(cards);
        for (quint8 c : counts)
            k = (k << 4) | c;
        return k;
    }

    // The state of `counts` with `cards` still to make, and its ways to finish.
    std::pair<int, double> state(const std::array<quint8, Levels> &counts, int cards)
    {
        if (cards == 0)
            return {-1, m_table.kind.finished(counts) ? 1.0 : 0.0};
        const quint64 k = key(counts, cards);
        if (const auto it = m_known.constFind(k); it != m_known.cend())
            return *it;
        State built;
        Move move;
        std::array<quint8, Levels> nextCounts{};
        enumerate(counts, cards, 0, 0, 1.0, move, nextCounts, built);
        std::pair<int, double> result = {-1, built.total};
        if (built.total > 0) {
            result.first = int(m_table.states.size());
            m_table.states.push_back(std::move(built));
        }
        m_known.insert(k, result);
        return result;
    }

    // Every split of the columns of each level (from `level` on) into those
    // giving 1, 2 and 3 numbers, with as many extras in all as a card takes.
    void enumerate(const std::array<quint8, Levels> &counts, int cards, int level, int extras,
                   double ways, Move &move, std::array<quint8, Levels> &nextCounts, State &out)
    {
        if (extras > ExtrasPerCard)
            return;
        if (level == Levels) {
            if (extras != ExtrasPerCard)
                return;
            const PatternTable &patterns = m_table.patterns[move.threes];
            const auto [next, finish] = state(nextCounts, cards - 1);
            const double weight = ways * patterns.total * finish;
            if (weight <= 0)
                return;
            out.total += weight;
            Move kept = move;
            kept.upTo = out.total;
            kept.next = next;
            out.moves.push_back(kept);
            return;
        }
        const int n = counts[level];
        if (n == 0) {
            enumerate(counts, cards, level + 1, extras, ways, move, nextCounts, out);
            return;
        }
        for (int twos = 0; twos <= n; ++twos) {
            for (int ones = 0; ones + twos <= n; ++ones) {
                const int zeros = n - ones - twos;
                const std::array<quint8, 3> split = {quint8(zeros), quint8(ones), quint8(twos)};
                double w = ways * multinomial(n, split);
                for (int extra = 0; extra < 3 && w > 0; ++extra)
                    for (int i = 0; i < split[extra]; ++i)
                        w *= m_table.kind.ways(level, extra);
                if (w <= 0)
                    continue;
                std::array<quint8, Levels> nextHere = nextCounts;
                for (int extra = 0; extra < 3; ++extra)
                    if (split[extra] > 0)
                        nextHere[m_table.kind.after(level, extra)] += split[extra];
                move.take[level] = split;
                move.threes = quint8(move.threes + twos);
                enumerate(counts, cards, level + 1, extras + ones + 2 * twos, w, move, nextHere, out);
                move.threes = quint8(move.threes - twos);
                move.take[level] = {};
            }
        }
    }

    Table &m_table;
    QHash<quint64, std::pair<int, double>> m_known;
};

Table makeTable(const Kind &kind)
{
    Table table;
    table.kind = kind;
    for (int t = 0; t < 4; ++t)
        table.patterns[t] = patternTable(t);
    TableBuilder(table).build();
    return table;
}

const Table &tableFor(int size)
{
    static const Table six = makeTable({PlancheOfSix, {3, 4, 4, 4, 4, 4, 4, 4, 5}, true});
    static const Table three = makeTable({PlancheOfThree, {9, 10, 10, 10, 10, 10, 10, 10, 11}, false});
    return size == PlancheOfSix ? six : three;
}

// ---- drawing ------------------------------------------------------------------

// A real number in [0, 1) with 53 random bits.
template <typename Draw>
double unitDraw(Draw &draw)
{
    const quint64 high = draw(1u << 26);
    const quint64 low = draw(1u << 27);
    return double((high << 27) | low) * 0x1p-53;
}

template <typename Draw, typename T, std::size_t N>
void shuffle(std::array<T, N> &items, int count, Draw &draw)
{
    for (int i = count - 1; i > 0; --i)
        std::swap(items[i], items[draw(quint32(i + 1))]);
}

template <typename Draw>
const Move &pickMove(const State &state, Draw &draw)
{
    const double target = unitDraw(draw) * state.total;
    const auto it = std::upper_bound(state.moves.begin(), state.moves.end(), target,
                                     [](double value, const Move &m) { return value < m.upTo; });
    return it == state.moves.end() ? state.moves.back() : *it;
}

using Cells = std::array<std::array<quint8, Columns>, Rows>;

// Fills `cells` with a pattern drawn uniformly among those whose column j
// holds 1 + extra[j] numbers.
template <typename Draw>
void drawPattern(const PatternTable &table, const std::array<int, Columns> &extra, Cells &cells, Draw &draw)
{
    quint32 pick = draw(table.total);
    const Split *split = &table.splits.back();
    for (const Split &s : table.splits) {
        if (pick < s.ways) {
            split = &s;
            break;
        }
        pick -= s.ways;
    }
    // The rows of the one-number columns and the blank rows of the two-number
    // columns, each list dealt at random to its columns.
    std::array<quint8, Columns> onesRows{};
    std::array<quint8, Columns> gapRows{};
    int singles = 0;
    int doubles = 0;
    for (quint8 r = 0; r < Rows; ++r) {
        for (int i = 0; i < split->ones[r]; ++i)
            onesRows[singles++] = r;
        for (int i = 0; i < split->gaps[r]; ++i)
            gapRows[doubles++] = r;
    }
    shuffle(onesRows, singles, draw);
    shuffle(gapRows, doubles, draw);
    int nextSingle = 0;
    int nextDouble = 0;
    for (int c = 0; c < Columns; ++c) {
        if (extra[c] == 0) {
            cells[onesRows[nextSingle++]][c] = 1;
        } else if (extra[c] == 1) {
            const int gap = gapRows[nextDouble++];
            for (int r = 0; r < Rows; ++r)
                cells[r][c] = r == gap ? 0 : 1;
        } else {
            for (int r = 0; r < Rows; ++r)
                cells[r][c] = 1;
        }
    }
}

template <typename Draw>
QList<Grid> drawPlanche(const Table &table, Draw &draw)
{
    const Kind &kind = table.kind;
    std::array<int, Columns> levels = kind.start;
    std::array<Cells, PlancheOfSix> cards{};
    int state = table.first;
    for (int card = 0; card < kind.cards; ++card) {
        const Move &move = pickMove(table.states[std::size_t(state)], draw);
        // The columns, in random order, take the move's extras level by level.
        std::array<std::array<quint8, 3>, Levels> take = move.take;
        std::array<int, Columns> order = {0, 1, 2, 3, 4, 5, 6, 7, 8};
        shuffle(order, Columns, draw);
        std::array<int, Columns> extra{};
        for (const int c : order) {
            const int level = levels[c];
            const int e = take[level][0] > 0 ? 0 : take[level][1] > 0 ? 1 : 2;
            --take[level][e];
            extra[c] = e;
            levels[c] = kind.after(level, e);
        }
        drawPattern(table.patterns[move.threes], extra, cards[card], draw);
        state = move.next;
    }

    // Each column's numbers dealt at random to its cells, card after card,
    // top to bottom.
    for (int c = 0; c < Columns; ++c) {
        const ColumnRange range = columnRange(c);
        std::array<quint8, 11> pool{};
        const int size = range.last - range.first + 1;
        for (int i = 0; i < size; ++i)
            pool[i] = quint8(range.first + i);
        int dealt = 0;
        for (int card = 0; card < kind.cards; ++card) {
            for (int r = 0; r < Rows; ++r) {
                if (cards[card][r][c] == 0)
                    continue;
                const int k = dealt + int(draw(quint32(size - dealt)));
                std::swap(pool[dealt], pool[k]);
                cards[card][r][c] = pool[dealt++];
            }
        }
    }

    QList<Grid> grids;
    grids.reserve(kind.cards);
    for (int card = 0; card < kind.cards; ++card) {
        Grid grid;
        grid.reserve(Rows);
        for (const auto &row : cards[card]) {
            QList<qint64> cells(Columns);
            for (int c = 0; c < Columns; ++c)
                cells[c] = row[c];
            grid.append(std::move(cells));
        }
        grids.append(std::move(grid));
    }
    return grids;
}

const Table &checkedTable(int size)
{
    if (!isPlancheSize(size))
        throw Error(QStringLiteral("Une planche compte 3 ou 6 cartons, pas %1.").arg(size));
    return tableFor(size);
}

} // namespace

QList<Grid> generatePlanche(int size)
{
    const Table &table = checkedTable(size);
    // One generator a thread, seeded from the system's entropy at its first
    // planche: seeding costs more than drawing a planche.
    thread_local SystemSeededDraw draw;
    return drawPlanche(table, draw);
}

QList<Grid> generatePlanche(int size, const LottoCard::IndexDraw &drawBelow)
{
    const Table &table = checkedTable(size);
    InjectedDraw draw{drawBelow};
    return drawPlanche(table, draw);
}

} // namespace ferovine
