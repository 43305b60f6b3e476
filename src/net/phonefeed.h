#pragma once

#include <QByteArray>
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

// {"numero", "grille": three rows of nine cells, 0 for a blank} for a sold
// card; an empty array when there is no sold card of that number.
QByteArray cardJson(const DrawSession &session, qint64 number);

} // namespace PhoneFeed
} // namespace ferovine
