// The cards page at the door: the quick sale by tariff and the refunds of
// door sales.
#include "ui/cards/cardgeneratorpagestate.h"

#include "evening/evening.h"
#include "sales/tariff.h"
#include "shell/pricetext.h"
#include "ui/components/scananswer.h"

#include <QRegularExpression>
#include <cmath>

namespace ferovine {

namespace {

// « 1, 3, 4 » or « 1 3 4 »: the numbers typed; nothing when a word is not one.
std::optional<QList<qint64>> typedNumbers(const QString &text)
{
    // Empty text, or text made only of separators, gives an empty list rather than nullopt.
    // doorSaleOf depends on that difference: empty means "propose cards", nullopt means a typing
    // error.
    QList<qint64> out;
    static const QRegularExpression separators(QStringLiteral("[\\s,;]+"));
    for (const QString &word : text.split(separators, Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 n = word.toLongLong(&ok);
        // One bad word refuses the whole text: "4, 5x" gives nothing instead of selling card 4
        // alone.
        if (!ok || n < 1)
            return std::nullopt;
        out.append(n);
    }
    return out;
}

QString sharesText(const QList<qint64> &shares)
{
    QStringList parts;
    for (qint64 cents : shares)
        parts.append(frenchAmountText(euros(cents)));
    return parts.join(QStringLiteral(" + "));
}

} // namespace

QVariantList CardGeneratorPageState::doorTariffs() const
{
    QVariantList out;
    if (!m_evening)
        return out;
    // The position in this list is the `tariffIndex` that doorSaleOf looks up in the same
    // settings, so entries must be neither filtered nor reordered here.
    for (const Tariff &t : m_evening->settings().tariffs())
        out.append(QVariantMap{{QStringLiteral("label"), t.label},
                               {QStringLiteral("text"), QStringLiteral("%1 · %2").arg(t.label, frenchMoneyText(euros(t.priceCents)))}});
    return out;
}

QStringList CardGeneratorPageState::doorPayments() { return Payment::all(); }

// Builds the sale for both doorProposal and recordDoorSale, so the preview and the recording
// follow the same checks. `error` is written without a null test and must point to a string.
// Payment and buyer are left for recordDoorSale to fill in.
std::optional<DoorSale> CardGeneratorPageState::doorSaleOf(int tariffIndex, const QString &countText,
                                                           const QString &numbersText, QString *error) const
{
    if (!m_evening)
        return std::nullopt;
    const QList<Tariff> tariffs = m_evening->settings().tariffs();
    DoorSale sale;
    int count = 0;
    // An index outside the list, not just -1, falls through to the typed count.
    if (tariffIndex >= 0 && tariffIndex < tariffs.size()) {
        const Tariff &t = tariffs.at(tariffIndex);
        sale.tariff = t.label;
        sale.plancheSize = t.plancheSize;
        sale.totalCents = t.priceCents;
        count = t.cardCount();
    } else {
        bool ok = false;
        count = countText.trimmed().toInt(&ok);
        if (!ok || count < 1 || count > 100) {
            *error = QStringLiteral("Choisissez un tarif ou tapez un nombre de cartons (1 à 100).");
            return std::nullopt;
        }
        const double unit = m_evening->settings().defaultCardPrice();
        sale.tariff = QStringLiteral("À l’unité");
        // The unit price is rounded to whole cents before multiplying, so the total is an exact
        // multiple of it. At 0.29, the product with 100.0 falls just under 29; llround gives 29
        // where a plain cast would give 28, and 3 cards then cost 87 cents.
        sale.totalCents = qint64(std::llround(unit * 100.0)) * count;
    }
    const std::optional<QList<qint64>> numbers = typedNumbers(numbersText);
    if (!numbers) {
        *error = QStringLiteral("Tapez les numéros des cartons séparés par des virgules ou des espaces.");
        return std::nullopt;
    }
    if (!numbers->isEmpty()) {
        // An empty result means the numbers were refused; `error` is handed to the book so that it
        // can give the reason.
        sale.cards = book().cardsByNumbers(*numbers, error);
        if (sale.cards.isEmpty())
            return std::nullopt;
        // The price belongs to a fixed number of cards, so typing "1, 3" under a tariff of 3 cards
        // is refused with the figures 3 and 2.
        if (sale.cards.size() != count) {
            *error = QStringLiteral("Ce tarif vend %1 carton(s) : %2 numéro(s) tapé(s).").arg(count).arg(sale.cards.size());
            return std::nullopt;
        }
    } else {
        sale.cards = book().proposeCards(count, sale.plancheSize);
        if (sale.cards.isEmpty()) {
            *error = sale.plancheSize > 0 ? QStringLiteral("Plus aucune planche de %1 à vendre.").arg(sale.plancheSize)
                                          : QStringLiteral("Moins de %1 carton(s) à vendre.").arg(count);
            return std::nullopt;
        }
    }
    return sale;
}

QVariantMap CardGeneratorPageState::doorScannedCode(const QString &text) const
{
    return scanAnswer(text, cardList());
}

QVariantMap CardGeneratorPageState::doorProposal(int tariffIndex, const QString &countText,
                                                 const QString &numbersText) const
{
    QString error;
    const std::optional<DoorSale> sale = doorSaleOf(tariffIndex, countText, numbersText, &error);
    // The failure map carries the same four keys as the success map, so the view can read each of
    // them in both cases.
    if (!sale)
        return {{QStringLiteral("error"), error}, {QStringLiteral("numbers"), QString()},
                {QStringLiteral("total"), QString()}, {QStringLiteral("shares"), QString()}};
    QStringList numbers;
    for (const CardPtr &card : sale->cards)
        numbers.append(QString::number(card->number));
    return {{QStringLiteral("error"), QString()},
            {QStringLiteral("numbers"), numbers.join(QStringLiteral(", "))},
            {QStringLiteral("total"), frenchMoneyText(euros(sale->totalCents))},
            {QStringLiteral("shares"), sharesText(spreadCents(sale->totalCents, int(sale->cards.size())))}};
}

bool CardGeneratorPageState::recordDoorSale(int tariffIndex, const QString &countText, const QString &numbersText,
                                            const QString &payment, const QString &buyer)
{
    QString error;
    // The sale is worked out again from the fields, not taken from the last proposal. With no
    // numbers typed, the cards are chosen at this moment and can differ from those previewed if
    // the book has changed since.
    std::optional<DoorSale> sale = doorSaleOf(tariffIndex, countText, numbersText, &error);
    if (!sale) {
        showFailure(error);
        return false;
    }
    sale->payment = payment;
    sale->buyer = buyer;
    const DoorSaleResult result = book().sellAtDoor(*sale);
    // Comes before the outcome test so that marks, current card and rows are brought in line with
    // the book on failure too.
    followBook(true);
    if (!result.outcome) {
        showFailure(result.outcome.error);
        return false;
    }
    QStringList numbers;
    for (qint64 n : result.entry.cardNumbers)
        numbers.append(QString::number(n));
    // The three texts go through a single arg call, so a "%1" inside one of them is not taken for
    // a placeholder.
    showNotice(QStringLiteral("Vente n° %1 enregistrée : cartons n° %2, %3 (%4).")
                   .arg(result.entry.seq)
                   .arg(numbers.join(QStringLiteral(", ")), frenchMoneyText(euros(result.entry.totalCents)),
                        result.entry.payment));
    return true;
}

bool CardGeneratorPageState::cancelAsksWholeSale() const
{
    // The first marked card whose sale still has two or more live cards settles the answer. Cards
    // without a journal sale are passed over, and a sale down to one live card raises no question.
    for (const CardPtr &card : m_list.marked())
        if (const SaleEntry *sale = book().journal().saleOfCard(card->id))
            if (book().journal().liveCards(sale->seq).size() > 1)
                return true;
    return false;
}

} // namespace ferovine
