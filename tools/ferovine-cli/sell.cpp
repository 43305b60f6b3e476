/*
 * Records one sale at the door. The tariff fixes the price and how many cards are sold; the cards
 * are either those named by --cards or the ones the book proposes. Both ways fill the same list,
 * which goes with the tariff's values into a DoorSale for sellAtDoor. Label, payment and options
 * are checked before the cards are opened.
 */
#include "cards.h"

#include "sales/tariff.h"
#include "shell/pricetext.h"

namespace cli {

namespace {

QList<qint64> numbersOf(const QString &text)
{
    QList<qint64> out;
    // Empty parts are dropped and blanks trimmed: "12, 15," gives 12 and 15. A zero or a word that
    // is not a number refuses the whole list. Repeats are kept, so "12,12" gives two entries.
    for (const QString &word : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 n = word.trimmed().toLongLong(&ok);
        if (!ok || n < 1)
            throw Failure(QStringLiteral("--cards attend des numéros de cartons séparés par des virgules."));
        out.append(n);
    }
    return out;
}

} // namespace

// ferovine-cli sell --tariff LABEL [--payment espèces|chèque|carte]
// [--buyer NAME] [--cards N,...] [--dir D]: a sale at the door, of the next
// cards on sale or of the cards handed over.
int runSell(Arguments &args)
{
    const std::optional<QString> label = args.takeOption(QStringLiteral("--tariff"));
    const QString paymentText = args.takeOption(QStringLiteral("--payment")).value_or(ferovine::Payment::Cash);
    const QString buyer = args.takeOption(QStringLiteral("--buyer")).value_or(QString());
    const std::optional<QString> cardsText = args.takeOption(QStringLiteral("--cards"));
    const QString dir = args.takeDataDir();
    args.expectNothingLeft();
    if (!label)
        throw Failure(QStringLiteral("--tariff attend le nom d'un tarif."));
    // The converted value, not the text typed, is what the sale stores and the closing line
    // prints.
    const std::optional<QString> payment = ferovine::Payment::fromText(paymentText);
    if (!payment)
        throw Failure(QStringLiteral("--payment attend espèces, chèque ou carte."));

    OpenCards cards(dir);
    const QList<ferovine::Tariff> tariffs = cards.evening.settings().tariffs();
    const std::optional<ferovine::Tariff> tariff = ferovine::findTariff(tariffs, *label);
    if (!tariff) {
        // The known labels are gathered for the message, so a mistyped tariff can be corrected
        // from it; an empty list gets a message of its own.
        QStringList known;
        for (const ferovine::Tariff &t : tariffs)
            known.append(QStringLiteral("« %1 »").arg(t.label));
        throw Failure(known.isEmpty()
                          ? QStringLiteral("Aucun tarif n'est défini (Paramètres › Cartons).")
                          : QStringLiteral("Tarif inconnu : « %1 ». Tarifs : %2.").arg(*label, known.join(QStringLiteral(", "))));
    }
    QList<ferovine::CardPtr> sold;
    if (cardsText) {
        QString error;
        // Text that cannot be read as numbers throws from numbersOf with status 2; numbers the
        // book rejects come back through error and give 1.
        sold = cards.book.cardsByNumbers(numbersOf(*cardsText), &error);
        if (!error.isEmpty())
            throw Failure(error, 1);
        // The tariff's price covers a fixed number of cards, so two cards under a tariff of three
        // are refused.
        if (sold.size() != tariff->cardCount())
            throw Failure(QStringLiteral("Le tarif « %1 » vend %2 carton(s), %3 donné(s).")
                              .arg(tariff->label).arg(tariff->cardCount()).arg(sold.size()), 1);
    } else {
        sold = cards.book.proposeCards(tariff->cardCount(), tariff->plancheSize);
        // An empty proposal means the tariff cannot be served, and the command stops before a sale
        // is built.
        if (sold.isEmpty())
            throw Failure(tariff->isPlanche()
                              ? QStringLiteral("Plus aucune planche de %1 à vendre.").arg(tariff->plancheSize)
                              : QStringLiteral("Moins de %1 carton(s) à vendre.").arg(tariff->cardCount()), 1);
    }
    ferovine::DoorSale sale;
    sale.tariff = tariff->label;
    sale.plancheSize = tariff->plancheSize;
    // The amount stays in whole cents; euros() is applied only for the printed text.
    sale.totalCents = tariff->priceCents;
    sale.payment = *payment;
    sale.buyer = buyer;
    sale.cards = sold;
    const ferovine::DoorSaleResult result = cards.book.sellAtDoor(sale);
    if (!result.outcome)
        throw Failure(result.outcome.error, 1);
    QStringList numbers;
    // The numbers come from the entry that sellAtDoor returned, not from the list handed to it.
    for (qint64 n : result.entry.cardNumbers)
        numbers.append(QString::number(n));
    // The four texts are replaced in a single call, so a label that contains "%4" is printed as it
    // is and not filled in by a later argument.
    print(QStringLiteral("Vente n° %1 : « %2 », cartons n° %3, %4 (%5).")
              .arg(result.entry.seq)
              .arg(tariff->label, numbers.join(QStringLiteral(", ")),
                   ferovine::frenchMoneyText(ferovine::euros(tariff->priceCents)), *payment));
    return 0;
}

} // namespace cli
