#pragma once

#include "models/lottocard.h"

#include <QByteArray>
#include <QHash>
#include <QtGlobal>

namespace ferovine {

class DrawSession;

// What the players' phones may know of the draw, written as JSON from the
// draw session field by field: nothing reaches a phone unless it is named
// here. Never a buyer, a phone number, an e-mail, a price or a prize's cost.
namespace PhoneFeed {

// {"seq", "partie": {"numero", "type", "lots", "libre", "lignes"},
//  "derniers": [last, second, third], "tires": [in drawing order],
//  "gagnants": [card numbers]}. "lignes" is the rows a card needs to win
// (0 for a type that never wins).
QByteArray stateJson(const DrawSession &session, quint64 seq);

// The grids of the sold cards by number: what a phone may ask for. A copy,
// so that it may be read on another thread while the session goes on.
using SoldGrids = QHash<qint64, Grid>;
SoldGrids soldGrids(const DrawSession &session);

// {"numero", "grille": three rows of nine cells, 0 for a blank}.
QByteArray cardJson(qint64 number, const Grid &grid);

} // namespace PhoneFeed
} // namespace ferovine
