#pragma once

#include "models/lottocard.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>

namespace ferovine {

// Texts of the scanner.
namespace ScanText {
inline const QString Foreign = QStringLiteral("Ce code n'est pas celui d'un carton Ferovine");
inline const QString NotInBox = QStringLiteral("Le carton n° %1 n'est pas dans la boîte de cartons");
inline const QString Aim = QStringLiteral("Présentez le code du carton devant la caméra");
} // namespace ScanText

// What a code read from a picture says.
struct CardCode {
    enum class Kind {
        Unreadable, // no code could be read
        Foreign,    // a code, but not one printed on our cards
        Card,       // one of our cards: its number and its grid
    };
    Kind kind = Kind::Unreadable;
    qint64 number = 0;
    Grid grid;
};

// Reads the text of a code: our cards print
// {"number": "N", "numbers": [[...], [...], [...]]} (qrPayloadText), three
// rows of nine values from 0 (blank) to 90. An empty text is a picture where
// nothing was read; any other text that is not of that shape is foreign.
CardCode readCardCode(const QByteArray &text);

// The card of `cards` that `code` stands for: same number and same grid. A
// card of the same number but another grid was printed from another box.
// Null when the code is not a card or the card is not among `cards`.
std::shared_ptr<LottoCard> findScannedCard(const CardCode &code,
                                           const QList<std::shared_ptr<LottoCard>> &cards);

} // namespace ferovine
