#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace ferovine {

// A price at the door: a label, what it buys (a number of cards, or one
// planche of 3 or 6 cards) and its price in cents.
struct Tariff {
    // The price of one stake from which a tariff needs the warning of the rule.
    static constexpr qint64 StakeLimitCents = 2000;

    QString label;
    int cards = 1;       // cards bought; for a planche, its size
    int plancheSize = 0; // 3 or 6 for a planche, else 0
    qint64 priceCents = 0;

    bool isPlanche() const { return plancheSize > 0; }
    // Cards the tariff hands over: the planche's size or the count.
    int cardCount() const { return isPlanche() ? plancheSize : cards; }
    // The price of one stake: the planche, or one card (rounded up to the cent).
    qint64 stakeCents() const;
    // A stake of StakeLimitCents or more: the tariff is saved only after the warning.
    bool needsStakeWarning() const { return stakeCents() >= StakeLimitCents; }
    // Empty when the tariff can be saved: a label, 1 to 100 cards or a
    // planche of 3 or 6, a price from 0.
    QString problem() const;

    // The stored form: one JSON object as text.
    QString toText() const;
    static std::optional<Tariff> fromText(const QString &text);

    bool operator==(const Tariff &) const = default;
};

// The warning a tariff with a stake of 20 € or more is saved after.
QString stakeWarningText(const Tariff &tariff);

// `totalCents` spread over `count` shares that differ by a cent at most, the
// larger first, whose sum is exactly the total (800 over 3: 267, 267, 266).
// Empty for a count below 1.
QList<qint64> spreadCents(qint64 totalCents, int count);

// A price in cents from a typed price ("8", "2,50"); nothing when unreadable.
std::optional<qint64> centsOf(const QString &priceText);
// A whole number of cents as euros.
inline double euros(qint64 cents) { return double(cents) / 100.0; }

// The tariff of `label` in `tariffs` (case and spaces around ignored).
std::optional<Tariff> findTariff(const QList<Tariff> &tariffs, const QString &label);

} // namespace ferovine
