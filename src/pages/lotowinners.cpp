/*
 * Finds the winning cards with bit masks. build() turns each sold card of three rows of nine cells
 * into three row masks, and winners() compares these with the drawn numbers for the rule that
 * winningRuleFor() chose. m_rows and m_positions run in step, three rows to a position. The
 * positions index the list given to build(), so it must run again when that list, a card's state
 * or its numbers change.
 */
#include "lotowinners.h"

#include "models/game.h"
#include "models/lottocard.h"

namespace ferovine {

WinningRule winningRuleFor(const QString &type)
{
    if (type == GameType::Quine)
        return WinningRule::OneRow;
    if (type == GameType::DoubleQuine)
        return WinningRule::TwoRows;
    if (type == GameType::FullCard)
        return WinningRule::AllRows;
    return WinningRule::Never;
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
        if (grid.size() != 3)
            continue;
        // The whole grid is checked before a row is stored, as a partly stored card would shift
        // the rows of the cards after it.
        bool regular = true;
        for (const auto &row : grid)
            regular = regular && row.size() == 9;
        if (!regular)
            continue;
        for (const auto &row : grid) {
            Row bits{0, 0};
            for (qint64 cell : row) {
                if (cell == 0)
                    continue;
                // Cell 5 sets bit 5 of low, and cell 70 sets bit 6 of high.
                if (!DrawnSet::inRange(cell))
                    bits.low |= 1u; // number 0: never drawn
                else if (cell < 64)
                    bits.low |= quint64(1) << cell;
                else
                    bits.high |= quint64(1) << (cell - 64);
            }
            m_rows.push_back(bits);
        }
        m_positions.push_back(position);
    }
}

QList<int> WinnerIndex::winners(const DrawnSet &drawn, WinningRule rule) const
{
    QList<int> found;
    int needed = 0;
    switch (rule) {
    case WinningRule::Never:
        return found;
    case WinningRule::OneRow:
        needed = 1;
        break;
    case WinningRule::TwoRows:
        needed = 2;
        break;
    case WinningRule::AllRows:
        needed = 3;
        break;
    }
    // A row is complete when none of its bits is among the missing numbers.
    const quint64 missingLow = ~drawn.low();
    const quint64 missingHigh = ~drawn.high();
    const Row *row = m_rows.data();
    for (std::size_t i = 0; i < m_positions.size(); ++i, row += 3) {
        int complete = 0;
        for (int r = 0; r < 3; ++r)
            complete += ((row[r].low & missingLow) | (row[r].high & missingHigh)) == 0;
        // A card with more rows than needed still wins: two complete rows satisfy the one-row
        // rule.
        if (complete >= needed)
            found.append(m_positions[i]);
    }
    return found;
}

} // namespace ferovine
