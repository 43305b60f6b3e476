/*
 * Works out which cards win a draw, in two ways that have to agree. cardProgress goes through one
 * grid cell by cell and lists the numbers it still needs, whatever the card's state. WinnerIndex
 * turns the sold cards into bit sets once, in build(), and its searches then compare these with
 * the numbers drawn. Both ways take their threshold from rowsNeeded and turn away grids that
 * regularGrid refuses.
 */
#include "winnerindex.h"

#include "models/game.h"
#include "models/lottocard.h"

#include <algorithm>
#include <array>
#include <bit>

namespace ferovine {

WinningRule winningRuleFor(const QString &type)
{
    if (type == GameType::Quine)
        return WinningRule::OneRow;
    if (type == GameType::DoubleQuine)
        return WinningRule::TwoRows;
    if (type == GameType::FullCard)
        return WinningRule::AllRows;
    // Custom and empty types end here: they need 0 rows, so the index searches return before
    // looking at a card.
    return WinningRule::Never;
}

int rowsNeeded(WinningRule rule)
{
    switch (rule) {
    case WinningRule::Never:
        return 0;
    case WinningRule::OneRow:
        return 1;
    case WinningRule::TwoRows:
        return 2;
    case WinningRule::AllRows:
        return 3;
    }
    return 0;
}

namespace {

// A row that holds a number outside 1..90 misses more than any real row.
constexpr int Unreachable = 100;

bool regularGrid(const Grid &grid)
{
    // Checked before any cell is read, because cardProgress walks rows 0 to 2 and the index stores
    // exactly three rows per card.
    return grid.size() == 3
        && std::all_of(grid.cbegin(), grid.cend(), [](const auto &row) { return row.size() == 9; });
}

} // namespace

CardProgress cardProgress(const Grid &grid, const DrawnSet &drawn, WinningRule rule)
{
    CardProgress progress;
    progress.regular = regularGrid(grid);
    if (!progress.regular)
        return progress;

    struct RowState {
        int index;
        int missingCount;
        QList<int> missing;
    };
    std::array<RowState, 3> rows;
    for (int r = 0; r < 3; ++r) {
        RowState &row = rows[std::size_t(r)];
        row = {r, 0, {}};
        for (qint64 cell : grid.at(r)) {
            if (cell == 0)
                continue;
            if (!DrawnSet::inRange(cell))
                row.missingCount = Unreachable;
            else if (!drawn.contains(cell))
                row.missing.append(int(cell));
        }
        // A row has nine cells, so its missing numbers never outweigh 100 and an unreachable row
        // keeps that count.
        row.missingCount = std::max(row.missingCount, int(row.missing.size()));
        progress.completeRows += row.missingCount == 0;
    }
    // Stable, so the upper of two equal rows stays first. With 3, 1 and 1 numbers missing the
    // order becomes second, third, first, and a two-row rule lists the numbers of the second and
    // third.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const RowState &a, const RowState &b) { return a.missingCount < b.missingCount; });
    const int needed = rowsNeeded(rule);
    for (int r = 0; r < needed; ++r)
        progress.missing.append(rows[std::size_t(r)].missing);
    std::sort(progress.missing.begin(), progress.missing.end());
    return progress;
}

void WinnerIndex::build(const QList<std::shared_ptr<LottoCard>> &cards)
{
    m_rows.clear();
    m_positions.clear();
    for (int position = 0; position < cards.size(); ++position) {
        const LottoCard &card = *cards.at(position);
        if (card.state != CardState::Sold)
            continue;
        const Grid &grid = card.numbersList;
        if (!regularGrid(grid))
            continue;
        for (const auto &row : grid) {
            Row bits{0, 0};
            for (qint64 cell : row) {
                if (cell == 0)
                    continue;
                // Testing the range first keeps the shifts below within 0..63: number 63 takes the
                // top bit of low, 64 the lowest bit of high.
                if (!DrawnSet::inRange(cell))
                    bits.low |= 1u; // number 0: never drawn
                else if (cell < 64)
                    bits.low |= quint64(1) << cell;
                else
                    bits.high |= quint64(1) << (cell - 64);
            }
            m_rows.push_back(bits);
        }
        // Added only together with three rows, so the rows of m_positions[i] start at m_rows[3 *
        // i]; both searches step through the lists on that basis.
        m_positions.push_back(position);
    }
}

QList<int> WinnerIndex::winners(const DrawnSet &drawn, WinningRule rule) const
{
    QList<int> found;
    const int needed = rowsNeeded(rule);
    if (needed == 0)
        return found;
    // The complement holds a bit for each number not drawn, including bit 0, so a row that build()
    // marked with bit 0 never compares as complete.
    const quint64 missingLow = ~drawn.low();
    const quint64 missingHigh = ~drawn.high();
    const Row *row = m_rows.data();
    for (std::size_t i = 0; i < m_positions.size(); ++i, row += 3) {
        int complete = 0;
        for (int r = 0; r < 3; ++r)
            complete += ((row[r].low & missingLow) | (row[r].high & missingHigh)) == 0;
        if (complete >= needed)
            found.append(m_positions[i]);
    }
    return found;
}

int WinnerIndex::nearWinCount(const DrawnSet &drawn, WinningRule rule) const
{
    const int needed = rowsNeeded(rule);
    if (needed == 0)
        return 0;
    const quint64 missingLow = ~drawn.low();
    const quint64 missingHigh = ~drawn.high();
    const Row *row = m_rows.data();
    int count = 0;
    for (std::size_t i = 0; i < m_positions.size(); ++i, row += 3) {
        int missing[3];
        for (int r = 0; r < 3; ++r) {
            missing[r] = (row[r].low & 1u) ? Unreachable
                : std::popcount((row[r].low & missingLow) | (row[r].high & missingHigh));
        }
        // The rows closest to complete: the least, all but the most, or all.
        const int sum = missing[0] + missing[1] + missing[2];
        // Rows missing 0, 1 and 4 numbers total 0, 1 or 5 when one, two or three rows are needed,
        // so only the two-row rule counts that card. A total of 0 is a card that already wins.
        const int total = needed == 1 ? std::min({missing[0], missing[1], missing[2]})
            : needed == 2             ? sum - std::max({missing[0], missing[1], missing[2]})
                                      : sum;
        count += total == 1;
    }
    return count;
}

} // namespace ferovine
