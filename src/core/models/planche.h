#pragma once

#include "lottocard.h"

#include <QList>

namespace ferovine {

// Planches: cards sold together whose numbers never repeat. A planche of six
// holds every number from 1 to 90 exactly once (each number called marks one
// of its cards); a planche of three holds 45 different numbers.
inline constexpr int PlancheOfSix = 6;
inline constexpr int PlancheOfThree = 3;
inline bool isPlancheSize(int size)
{
    return size == PlancheOfSix || size == PlancheOfThree;
}

// The grids of one planche of `size` cards, in the planche's order. Every
// card keeps the rules of a generated grid: five numbers a row, one to three
// a column, each column its own numbers, in no particular order down the
// column. The planche is drawn uniformly among all planches of its size.
// Throws Error for a size other than 3 or 6.
QList<Grid> generatePlanche(int size);
// The same with the draws taken from `drawBelow` (reproducible runs).
QList<Grid> generatePlanche(int size, const LottoCard::IndexDraw &drawBelow);

} // namespace ferovine
