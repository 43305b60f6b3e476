// The door: sales by tariff written to the sales journal, and their refunds.
#include "cardbook.h"

#include "sales/tariff.h"
#include "shell/savefailure.h"
#include "store/box.h"

#include <QHash>
#include <QLoggingCategory>
#include <QSet>
#include <algorithm>
#include <map>

namespace ferovine {

// Door sales and refunds are recorded in the sales journal first, and the card records follow from
// the entry. Both sellAtDoor and refund build a SaleEntry and hand it to writeEntry, which appends
// it, writes the changed cards to the box without a flush and then swaps them into memory.
// settleDoor later flushes the box and marks the journal as applied, in that order. proposeCards
// and cardsByNumbers only read the list, to choose the cards of a sale.
Q_LOGGING_CATEGORY(lcDoor, "ferovine.door")

namespace {

bool onSale(const CardPtr &card) { return card->state != CardState::Sold; }

} // namespace

// Gives a full choice or an empty list, never a partial one. With a planche size other than 0,
// `count` is ignored and one whole planche is returned.
QList<CardPtr> CardBook::proposeCards(int count, int plancheSize) const
{
    const auto byNumber = [](const CardPtr &a, const CardPtr &b) { return a->number < b->number; };
    // The list is kept in number order but for cards added by hand or imported.
    QList<CardPtr> ordered = m_cards;
    // The stable sort keeps cards that share a number in their list order.
    if (!std::is_sorted(ordered.cbegin(), ordered.cend(), byNumber))
        std::stable_sort(ordered.begin(), ordered.end(), byNumber);
    if (plancheSize == 0) {
        QList<CardPtr> out;
        for (const CardPtr &card : ordered) {
            if (out.size() == count)
                break;
            if (onSale(card))
                out.append(card);
        }
        // With a count of 6 and only 5 cards on sale, the result is empty; a count of 0 or less
        // also gives an empty list.
        return out.size() == count && count > 0 ? out : QList<CardPtr>();
    }
    // Planches in the order of their numbers; the first one wholly on sale.
    std::map<qint64, QList<CardPtr>> planches;
    for (const CardPtr &card : ordered)
        if (card->planche && card->planche->size == plancheSize)
            planches[card->planche->number].append(card);
    for (auto &[number, cards] : planches) {
        // One sold or absent card rules out the whole planche: with a size of 6, a planche with 5
        // cards left on sale is passed over.
        if (cards.size() != plancheSize || !std::all_of(cards.cbegin(), cards.cend(), onSale))
            continue;
        std::sort(cards.begin(), cards.end(), [](const CardPtr &a, const CardPtr &b) {
            return a->planche->position < b->planche->position;
        });
        return cards;
    }
    return {};
}

// Returns the cards in the order asked. The first bad number discards the whole choice and fills
// `error`, which is left untouched otherwise, so an empty request gives an empty list without an
// error.
QList<CardPtr> CardBook::cardsByNumbers(const QList<qint64> &numbers, QString *error) const
{
    QHash<qint64, CardPtr> byNumber;
    // If two cards share a number, the later one in the list replaces the earlier.
    for (const CardPtr &card : m_cards)
        byNumber.insert(card->number, card);
    QList<CardPtr> out;
    QSet<qint64> seen;
    for (qint64 number : numbers) {
        const CardPtr card = byNumber.value(number);
        QString problem;
        if (!card)
            problem = QStringLiteral("Aucun carton ne porte le numéro %1.").arg(number);
        else if (!onSale(card))
            problem = QStringLiteral("Le carton n° %1 est déjà vendu.").arg(number);
        else if (seen.contains(number))
            problem = QStringLiteral("Le carton n° %1 est donné deux fois.").arg(number);
        if (!problem.isEmpty()) {
            if (error)
                *error = problem;
            return {};
        }
        seen.insert(number);
        out.append(card);
    }
    return out;
}

Outcome CardBook::writeEntry(const SaleEntry &entry, const QString &what)
{
    try {
        m_journal.append(entry);
    } catch (const std::exception &e) {
        qCWarning(lcDoor) << "Journal entry not written:" << e.what();
        return Outcome::failure(notSavedText(what, e));
    }
    // The changes go to copies, so the cards in memory still match the former state if the box
    // write throws. Ids no longer in the list are skipped.
    QList<CardPtr> copies;
    for (const QString &id : entry.cardIds)
        if (const CardPtr card = find(id))
            copies.append(entry.applyTo(*card));
    try {
        // The entry is on the disk: a cut before these cards reach it is
        // mended by the next opening. They reach it with the next flush of
        // the box, at the latest when the door is settled.
        if (const std::shared_ptr<Box> box = writableBox(); box && !copies.isEmpty())
            box->putManyUnflushed(entriesOf(copies));
    } catch (const std::exception &e) {
        qCWarning(lcDoor) << "Cards of a journal entry not written:" << e.what();
        // The entry goes too; were that write to fail as well, the next
        // opening would write the cards of the entry instead.
        try {
            // This takes back the right entry only because nothing else is appended to the journal
            // since the append above.
            m_journal.dropLast();
        } catch (const std::exception &again) {
            qCWarning(lcDoor) << "Journal entry not taken back:" << again.what();
        }
        return Outcome::failure(notSavedText(what, e));
    }
    swapIn(copies);
    return Outcome::success();
}

void CardBook::settleDoor()
{
    if (!m_journal.unsettled())
        return;
    const std::shared_ptr<Box> box = writableBox();
    if (!box)
        return; // nothing written since: the next opening rolls the entries forward
    // The flush must come before the mark: entries marked as applied while their cards were still
    // unflushed could lose those cards in a cut.
    box->sync();
    m_journal.markApplied(m_journal.entries().last().seq);
}

// True means that nothing threw, which includes the case where no writable box is open and the
// entries stay unsettled.
bool CardBook::trySettleDoor()
{
    try {
        settleDoor();
        return true;
    } catch (const std::exception &e) {
        qCWarning(lcDoor) << "The door's last sales were not settled:" << e.what();
        return false;
    }
}

// All checks come before writeEntry, so a refused sale leaves the journal, the box and the memory
// unchanged.
DoorSaleResult CardBook::sellAtDoor(const DoorSale &sale)
{
    DoorSaleResult result;
    const auto refuse = [&result](const QString &why) {
        result.outcome = Outcome::failure(CardTexts::SaleNotSaved + QStringLiteral(" : ") + why);
        return result;
    };
    if (sale.cards.isEmpty())
        return refuse(QStringLiteral("aucun carton n’est choisi."));
    if (!Payment::all().contains(sale.payment))
        return refuse(QStringLiteral("le paiement doit être « Espèces », « Chèque » ou « Carte »."));
    if (sale.totalCents < 0)
        return refuse(QStringLiteral("le prix ne peut pas être négatif."));
    if (!m_journal.isOpen() || !writableBox())
        return refuse(QStringLiteral("la boîte des cartons ou le journal des ventes n’est pas ouvert."));
    SaleEntry entry;
    entry.seq = m_journal.nextSeq();
    entry.date = sale.date.isValid() ? sale.date : QDateTime::currentDateTime();
    entry.tariff = sale.tariff;
    entry.plancheSize = sale.plancheSize;
    entry.payment = sale.payment;
    entry.buyer = sale.buyer.trimmed();
    entry.totalCents = sale.totalCents;
    // Shares, ids and numbers are parallel lists in the order of `sale.cards`; refund finds a
    // card's share by its index in them.
    entry.shares = spreadCents(sale.totalCents, int(sale.cards.size()));
    QSet<QString> seen;
    for (const CardPtr &card : sale.cards) {
        // The state is checked on the book's own record, since the caller's pointer may date from
        // before a swap.
        const CardPtr listed = find(card->id);
        if (!listed || !onSale(listed) || seen.contains(card->id))
            return refuse(QStringLiteral("le carton n° %1 n’est pas à vendre.").arg(card->number));
        seen.insert(card->id);
        entry.cardIds.append(card->id);
        entry.cardNumbers.append(card->number);
    }
    result.outcome = writeEntry(entry, CardTexts::SaleNotSaved);
    if (result.outcome)
        result.entry = entry;
    return result;
}

// Writes one refund entry per door sale concerned; cards without one go to cancelSale. A failure
// stops the work, but refunds already written for earlier sales stay.
Outcome CardBook::refund(const QList<CardPtr> &cards, bool wholeSale)
{
    // The cards of each door sale, in the order their sales come.
    std::map<qint64, QStringList> bySale;
    QList<CardPtr> others;
    for (const CardPtr &card : cards) {
        if (const SaleEntry *sale = m_journal.saleOfCard(card->id))
            bySale[sale->seq].append(card->id);
        else
            others.append(card);
    }
    for (auto &[seq, ids] : bySale) {
        // The sale is looked up again by its seq in each round, because writeEntry appends to the
        // journal between rounds.
        const SaleEntry *sale = nullptr;
        for (const SaleEntry &e : m_journal.entries())
            if (e.seq == seq)
                sale = &e;
        if (!sale)
            continue;
        const QStringList live = m_journal.liveCards(seq);
        SaleEntry entry;
        entry.seq = m_journal.nextSeq();
        entry.date = QDateTime::currentDateTime();
        entry.refund = true;
        entry.refundOf = seq;
        entry.tariff = sale->tariff;
        entry.plancheSize = sale->plancheSize;
        entry.payment = sale->payment;
        entry.buyer = sale->buyer;
        // A whole-sale refund takes the sale's live cards, even those not passed in. The amount
        // adds up the stored shares: if three cards hold 334, 333 and 333 cents, refunding the
        // first two gives 667. It stays positive, and the `refund` flag tells its direction.
        for (const QString &id : wholeSale ? live : ids) {
            const qsizetype i = sale->cardIds.indexOf(id);
            entry.cardIds.append(id);
            entry.cardNumbers.append(sale->cardNumbers.at(i));
            entry.shares.append(sale->shares.at(i));
            entry.totalCents += sale->shares.at(i);
        }
        if (const Outcome outcome = writeEntry(entry, CardTexts::RefundNotSaved); !outcome)
            return outcome;
    }
    if (!others.isEmpty())
        return cancelSale(others);
    return Outcome::success();
}

} // namespace ferovine
