#pragma once

#include "sales/salejournal.h"

#include <QList>
#include <QString>
#include <optional>

namespace ferovine {

// The receipts of one tariff or of one payment: sales less refunds.
struct TillLine {
    QString name;
    int sales = 0;        // sales, refunds not counted out
    int cards = 0;        // cards still sold
    qint64 cents = 0;     // received less paid back
    bool operator==(const TillLine &) const = default;
};

// The till of the door, worked out from the sales journal.
struct Till {
    QList<TillLine> byTariff;  // in the order tariffs were first sold
    QList<TillLine> byPayment; // « Espèces », « Chèque », « Carte », those used
    int cardsSold = 0;         // still sold, planches' cards included
    int planchesSold = 0;      // planches still wholly sold
    qint64 receivedCents = 0;  // sales
    qint64 refundedCents = 0;  // refunds
    std::optional<qint64> floatCents;
    // The float plus the cash received less the cash paid back; nothing
    // without a float.
    std::optional<qint64> cashExpectedCents() const;
    qint64 netCents() const { return receivedCents - refundedCents; }
    bool operator==(const Till &) const = default;
};

// The till of `entries` (in journal order), with the float when one is set.
Till tillOf(const QList<SaleEntry> &entries, std::optional<double> cashFloat = std::nullopt);

} // namespace ferovine
