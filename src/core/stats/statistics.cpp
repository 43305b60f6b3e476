/*
 * Turns games, cards and prizes into the dashboard's figures. Records go one at a time into a
 * StatisticsTally, which keeps running sums and one total per buyer name; result() then copies the
 * sums and sorts the buyers. computeStatistics() feeds it from lists, loadStatistics() from the
 * store's boxes, adding the till read from the sales journal. The share functions work apart from
 * the tally, on two plain numbers.
 */
#include "statistics.h"

#include "models/game.h"
#include "models/lottocard.h"
#include "models/prize.h"
#include "store/boxstore.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

namespace ferovine {

void StatisticsTally::addGame(const Game &)
{
    ++m_stats.games;
}

void StatisticsTally::addCard(const LottoCard &card)
{
    ++m_stats.cards;
    if (card.state == CardState::Sold) {
        ++m_stats.soldCards;
        // A sold card without a price still counts as sold, for the totals and for its buyer.
        const double price = card.price.value_or(0.0);
        m_stats.receipts += price;
        // Trimming joins " Martin " and "Martin" in one total, but the hash key keeps its case, so
        // "martin" stays a separate buyer.
        const QString name = card.buyer.value_or(QString()).trimmed();
        BuyerTotal &buyer = m_buyers[name];
        buyer.name = name;
        ++buyer.cards;
        buyer.amount += price;
    }
}

void StatisticsTally::addPrize(const Prize &prize)
{
    ++m_stats.prizes;
    m_stats.expenses += prize.purchasePrice;
    if (prize.status == PrizeStatus::validated)
        ++m_stats.validatedPrizes;
}

QCollator nameCollator()
{
    // French dictionary order whatever the system's language, numbers by
    // their value: "Émile" before "martin", "Acheteur 9" before "Acheteur 10".
    QCollator collator(QLocale(QLocale::French, QLocale::France));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    return collator;
}

Statistics StatisticsTally::result() const
{
    Statistics stats = m_stats;
    // A hash gives its values in no fixed order, so the list must be sorted.
    stats.buyers = m_buyers.values();
    const QCollator collator = nameCollator();
    std::sort(stats.buyers.begin(), stats.buyers.end(), [&collator](const BuyerTotal &a, const BuyerTotal &b) {
        if (a.name.isEmpty() != b.name.isEmpty())
            return b.name.isEmpty(); // the sales without a name come last
        const int order = collator.compare(a.name, b.name);
        // The collator can call "Martin" and "martin" equal; comparing the strings themselves then
        // keeps the order the same from run to run.
        return order != 0 ? order < 0 : a.name < b.name;
    });
    return stats;
}

Statistics computeStatistics(const QList<Game> &games, const QList<LottoCard> &cards,
                             const QList<Prize> &prizes)
{
    StatisticsTally tally;
    for (const Game &game : games)
        tally.addGame(game);
    for (const LottoCard &card : cards)
        tally.addCard(card);
    for (const Prize &prize : prizes)
        tally.addPrize(prize);
    return tally.result();
}

Statistics loadStatistics(BoxStore &store)
{
    // The journal first: opening it may still write the cards of its last sale.
    const Till till = tillOf(SaleJournal::read(store));
    const std::shared_ptr<Box> games = store.open(QString::fromLatin1(GamesBoxName));
    const std::shared_ptr<Box> cards = store.open(QString::fromLatin1(CardsBoxName));
    const std::shared_ptr<Box> prizes = store.open(QString::fromLatin1(PrizesBoxName));
    StatisticsTally tally;
    // A value that is not of the wanted record type gives a null pointer and is passed over.
    for (const Value &value : games->values())
        if (const auto game = value.record<Game>())
            tally.addGame(*game);
    for (const Value &value : cards->values())
        if (const auto card = value.record<LottoCard>())
            tally.addCard(*card);
    for (const Value &value : prizes->values())
        if (const auto prize = value.record<Prize>())
            tally.addPrize(*prize);
    Statistics stats = tally.result();
    stats.till = till;
    return stats;
}

std::optional<qint64> sharePercent(qint64 part, qint64 whole)
{
    if (whole < 1)
        return std::nullopt;
    // Integer arithmetic: a floating-point quotient turns some exact halves
    // (23 of 40 is 57.5) into 57.4999... and rounds them the wrong way.
    const qint64 twice = 200 * part;
    // Integer division cuts towards zero, so the rounding is done on the positive size and the
    // sign put back: -1 of 8 gives -(208 / 16) = -13.
    const qint64 sign = twice < 0 ? -1 : 1;
    // Adding `whole` before dividing by twice `whole` adds one half: for 23 of 40, (4600 + 40) /
    // 80 = 58.
    const qint64 magnitude = (sign * twice + whole) / (2 * whole);
    return sign * magnitude;
}

QString shareText(qint64 part, qint64 whole, const QString &suffix)
{
    const std::optional<qint64> share = sharePercent(part, whole);
    // A share of zero still gives a text, such as "0% vendus"; only a missing share gives the
    // empty string.
    return share ? QString::number(*share) + suffix : QString();
}

} // namespace ferovine
