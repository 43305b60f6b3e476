#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

namespace ferovine {

// The store writes every integer as a double: only integers of magnitude at
// most 2^53 read back exactly, so no record field may hold more.
inline constexpr qint64 MaxStoredInteger = qint64(1) << 53;

// The integers one record field accepts: what the store reads back exactly,
// narrowed to the field's sense. Checked wherever an integer enters a record
// (JSON forms, form fields), so that a refused value is named at once and
// never reaches a box.
struct IntegerRange {
    qint64 min = -MaxStoredInteger;
    qint64 max = MaxStoredInteger;

    constexpr bool contains(qint64 value) const { return value >= min && value <= max; }
    // "entre 1 et 90"
    QString bounds() const;
    // "\"<field>\" doit être un entier entre 1 et 90"
    QString refusal(const QString &field) const;
};

namespace IntegerRanges {
// A card number: 0 is the number of a card imported without one.
inline constexpr IntegerRange CardNumber{0, MaxStoredInteger};
// A planche's number.
inline constexpr IntegerRange PlancheNumber{1, MaxStoredInteger};
// A game's place in the evening.
inline constexpr IntegerRange GameNumber{1, MaxStoredInteger};
// A prize number is a label: any integer the store keeps.
inline constexpr IntegerRange PrizeNumber{-MaxStoredInteger, MaxStoredInteger};
// A grid cell: 0 for a blank, else a number of the draw.
inline constexpr IntegerRange GridCell{0, 90};
inline constexpr IntegerRange DrawnNumber{1, 90};
} // namespace IntegerRanges

// What a form field's text holds, read as an integer of `range`.
struct FieldInteger {
    // Set when the text is a whole number of the range.
    std::optional<qint64> value;
    // The text is a whole number outside the range (or beyond 64 bits).
    bool outOfRange = false;
};

// Reads `text` (surrounding white space ignored, an optional sign, decimal
// digits). Anything else, the empty text included, is no integer.
FieldInteger readFieldInteger(const QString &text, IntegerRange range);

} // namespace ferovine
