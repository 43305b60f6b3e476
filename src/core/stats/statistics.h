#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

#include "sales/till.h"

class QCollator;

namespace ferovine {

class BoxStore;
class Game;
class LottoCard;
class Prize;

// What one buyer bought: the sold cards in their name and what they paid.
struct BuyerTotal {
    QString name; // as written on the cards, trimmed; empty for a sale without a name
    qint64 cards = 0;
    double amount = 0.0;
    bool operator==(const BuyerTotal &) const = default;
};

// The figures shown on the dashboard.
struct Statistics {
    qint64 games = 0;
    qint64 cards = 0;
    qint64 soldCards = 0;         // cards whose state is exactly "Vendu"
    double receipts = 0.0;        // sum of the sold cards' prices (absent counts 0)
    double expenses = 0.0;        // sum of every prize's purchase price
    qint64 prizes = 0;
    qint64 validatedPrizes = 0;
    // The buyers of the sold cards, by name in alphabetical order; the sales
    // without a name last.
    QList<BuyerTotal> buyers;
    // The door's till from the sales journal (without the float).
    Till till;

    double profit() const { return receipts - expenses; }
    // The mean price of a sold card; 0 when none is sold.
    double averagePrice() const { return soldCards > 0 ? receipts / double(soldCards) : 0.0; }
    bool operator==(const Statistics &) const = default;
};

// Adds records one by one into the figures, so that callers can feed records
// straight from a box without copying them into lists first.
class StatisticsTally {
public:
    void addGame(const Game &game);
    void addCard(const LottoCard &card);
    void addPrize(const Prize &prize);
    Statistics result() const;

private:
    Statistics m_stats;
    QHash<QString, BuyerTotal> m_buyers;
};

Statistics computeStatistics(const QList<Game> &games, const QList<LottoCard> &cards,
                             const QList<Prize> &prizes);

// Opens the games, cards and prizes boxes of `store` (in this order) and
// computes the figures from their current values. The boxes stay open.
// Throws whatever the store throws when a box cannot be opened or read.
Statistics loadStatistics(BoxStore &store);

// The order of names in lists and reports: French dictionary order, case
// left aside, numbers by their value. One per thread (a collator is not
// shared between threads).
QCollator nameCollator();

// part / whole as a whole percentage, the exact half rounded away from zero
// (1 of 8 gives 13). Absent when whole is below 1.
std::optional<qint64> sharePercent(qint64 part, qint64 whole);

// "67% vendus"-style text: the percentage followed by `suffix` ("% vendus");
// empty when there is nothing to share.
QString shareText(qint64 part, qint64 whole, const QString &suffix);

inline const QString SoldShareSuffix = QStringLiteral("% vendus");
inline const QString ValidatedShareSuffix = QStringLiteral("% validés");

// The dashboard writes its amounts with frenchMoneyText (shell/pricetext.h).

} // namespace ferovine
