/*
 * Rebuilds the till from the journal in one pass, keeping no running totals between calls. Each
 * entry moves the line of its tariff, the line of its payment and the grand totals, while a count
 * of live cards is kept by sale number. Cards and planches still sold are settled only after the
 * pass, once the refunds have been taken off.
 */
#include "till.h"

#include "sales/tariff.h"

#include <QHash>
#include <cmath>

namespace ferovine {

namespace {

TillLine &lineOf(QList<TillLine> &lines, const QString &name)
{
    for (TillLine &line : lines)
        if (line.name == name)
            return line;
    lines.append({name, 0, 0, 0});
    return lines.last();
}

} // namespace

std::optional<qint64> Till::cashExpectedCents() const
{
    if (!floatCents)
        return std::nullopt;
    qint64 cash = 0;
    for (const TillLine &line : byPayment)
        if (line.name == Payment::Cash)
            cash = line.cents;
    return *floatCents + cash;
}

Till tillOf(const QList<SaleEntry> &entries, std::optional<double> cashFloat)
{
    Till till;
    if (cashFloat)
        till.floatCents = qint64(std::llround(*cashFloat * 100.0));
    for (const QString &payment : Payment::all())
        till.byPayment.append({payment, 0, 0, 0});
    // The cards of each sale still sold.
    QHash<qint64, int> liveCards;
    QHash<qint64, const SaleEntry *> sales;
    for (const SaleEntry &e : entries) {
        // The two references point into different lists, so a line appended by the second call
        // cannot move the first.
        TillLine &tariff = lineOf(till.byTariff, e.tariff);
        TillLine &payment = lineOf(till.byPayment, e.payment);
        const int cards = int(e.cardIds.size());
        if (e.refund) {
            tariff.cents -= e.totalCents;
            payment.cents -= e.totalCents;
            tariff.cards -= cards;
            payment.cards -= cards;
            till.refundedCents += e.totalCents;
            liveCards[e.refundOf] -= cards;
        } else {
            ++tariff.sales;
            ++payment.sales;
            tariff.cents += e.totalCents;
            payment.cents += e.totalCents;
            tariff.cards += cards;
            payment.cards += cards;
            till.receivedCents += e.totalCents;
            liveCards[e.seq] += cards;
            sales.insert(e.seq, &e);
        }
    }
    for (auto it = sales.cbegin(); it != sales.cend(); ++it) {
        const int live = liveCards.value(it.key());
        till.cardsSold += live;
        // A planche counts only while whole: one of 6 with a card refunded has live 5, so it adds
        // 5 cards and no planche.
        if ((*it)->plancheSize > 0 && live == (*it)->cardIds.size())
            ++till.planchesSold;
    }
    // Payments never used are left out, the cash first when it is.
    QList<TillLine> used;
    // Goes by the number of sales, not the amount, so a payment whose sales were refunded in full
    // keeps its line.
    for (const TillLine &line : std::as_const(till.byPayment))
        if (line.sales > 0)
            used.append(line);
    till.byPayment = used;
    return till;
}

} // namespace ferovine
