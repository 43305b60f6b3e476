#pragma once

#include <QString>

namespace ferovine {

class BoxStore;

// Fills empty boxes with a small evening: games, cards (most of them sold)
// and prizes. Refuses (returns false, with `why`) when any of the three boxes
// already holds records, so that it never mixes with somebody's real data.
bool fillDemoEvening(BoxStore &store, QString *why);

} // namespace ferovine
