#pragma once

#include "record.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

namespace ferovine {

// A card grid: three rows of nine cells, 0 for a blank.
using Grid = QList<QList<qint64>>;

namespace CardState {
inline const QString New = QStringLiteral("Nouveau");
inline const QString Printed = QStringLiteral("Imprimé");
inline const QString Sold = QStringLiteral("Vendu");
} // namespace CardState

inline constexpr const char *CardsBoxName = "ferovine_cards";

// The numbers a grid column may hold: 1-9, 10-19, ..., 70-79, then 80-90.
struct ColumnRange {
    int first = 0;
    int last = 0;
    bool contains(qint64 value) const { return value >= first && value <= last; }
};
// The range of `column` (0 to 8); an empty range for any other column.
ColumnRange columnRange(int column);

// A card's place in a planche: the planche's number, the card's place in it
// (from 1) and the planche's number of cards (3 or 6).
struct PlancheSeat {
    qint64 number = 0;
    int position = 0;
    int size = 0;

    // « Planche 12 · 3/6 »
    QString label() const;
    bool operator==(const PlancheSeat &) const = default;

    // The stored and exchanged form: [number, position, size].
    QList<qint64> toList() const { return {number, position, size}; }
    // The seat of a stored or exchanged form; nothing unless it holds a
    // planche number from 1, a size of 3 or 6 and a position within it.
    static std::optional<PlancheSeat> fromList(const QList<qint64> &list);
};

// One loto card with its grid, its QR picture and its sale.
// Field order is the order of the stored and exchanged forms.
class LottoCard : public Record {
public:
    LottoCard(qint64 number, QString batch, QString date, QString state, QString title,
              std::optional<QString> buyer, bool winner,
              std::optional<QString> email = std::nullopt,
              std::optional<QString> phone = std::nullopt,
              std::optional<double> price = std::nullopt);

    QString id;                                  // 0
    qint64 number = 0;                           // 1
    Grid numbersList;                            // 2
    QString batch;                               // 3
    QString date;                                // 4
    QString state;                               // 5
    QString title;                               // 6
    std::optional<QString> buyer;                // 7
    std::optional<QString> phone;                // 8
    std::optional<QString> email;                // 9
    bool winner = false;                         // 10
    std::optional<QList<qint64>> flatNumbersList; // 11
    std::optional<QString> qrcodeImage;          // 12
    std::optional<QByteArray> qrcodeImageBytes;  // 13
    std::optional<QString> notes;                // 14
    std::optional<double> price;                 // 15
    // Only on the cards of a planche; older cards and files have none.
    std::optional<PlancheSeat> planche;          // 16

    // Set by the box store when the card is stored.
    std::optional<BoxLink> boxLink;

    // A new random grid: five numbers per row, one decade per column.
    // Throws Error with the row or total message if a rule is broken.
    static Grid generateCardNumbers();
    // Returns an index drawn uniformly below n (n > 0).
    using IndexDraw = std::function<quint32(quint32 n)>;
    // The same generation with the draws taken from `drawBelow` (reproducible runs).
    static Grid generateCardNumbers(const IndexDraw &drawBelow);
    // The checks ending a generation: exactly five numbers in each row, then
    // fifteen in all. Throws Error with the row or total message.
    static void checkGeneratedGrid(const Grid &grid);
    // The 27 cells of `grid`, row after row, blanks included.
    static QList<qint64> flattenNumbersList(const Grid &grid);

    // {"number": "N", "numbers": [[...], [...], [...]]}
    QString qrPayload() const;
    // Encodes the payload as a 200 x 200 PNG QR picture, sets qrcodeImage to
    // its Base64 text and returns the PNG bytes. Throws Error on encoder failure.
    QByteArray generateQrCodeImage();
    // Makes the QR picture once: does nothing when qrcodeImageBytes is present.
    void generateAndStoreQrCodeImage();

    nlohmann::ordered_json toJson() const;
    // Throws Error naming the key and what was expected when a member is refused.
    static LottoCard fromJson(const nlohmann::ordered_json &object);
};

using CardPtr = std::shared_ptr<LottoCard>;

} // namespace ferovine
