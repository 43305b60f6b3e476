#pragma once

#include "models/lottocard.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace ferovine {

class Box;
class BoxStore;
class Value;

inline constexpr const char *SalesBoxName = "ferovine_sales";

namespace Payment {
inline const QString Cash = QStringLiteral("Espèces");
inline const QString Cheque = QStringLiteral("Chèque");
inline const QString Card = QStringLiteral("Carte");
// The three, in the order they are offered.
QStringList all();
// The payment of a typed word ("especes", "Chèque", "CARTE"); nothing else.
std::optional<QString> fromText(const QString &text);
} // namespace Payment

// One entry of the sales journal: a sale at the door, or the refund of
// cards of a former sale.
struct SaleEntry {
    qint64 seq = 0; // from 1, in the order of the journal
    QDateTime date;
    bool refund = false;
    qint64 refundOf = 0; // a refund: the sale it refunds
    QString tariff;      // a refund: the sale's
    int plancheSize = 0; // a sale of planches: 3 or 6
    QString payment;
    QString buyer;
    QStringList cardIds;
    QList<qint64> cardNumbers;
    QList<qint64> shares; // cents, one a card
    qint64 totalCents = 0; // a refund: the amount paid back

    // The stored form: a map of named fields.
    Value toValue() const;
    static std::optional<SaleEntry> fromValue(const Value &value);

    // The card as the entry leaves it: sold to the buyer at its share, or
    // back to « Imprimé » without buyer. Applying it twice changes nothing more.
    CardPtr applyTo(const LottoCard &card) const;
};

// The journal of the door, in its own box: one record a sale or refund,
// under its sequence number, and the mark of the last entry whose cards are
// known to be on the disk.
//
// The journal is written ahead of the cards: an entry is durable before its
// cards are written, and that write does not wait for the disk. The card book
// settles the door (the cards flushed, then the mark written durably) before
// any other change of its cards and when it closes, so that a mark on the
// disk always follows cards on the disk. Opening rolls forward every entry
// after the mark: a program stopped or a power cut between the two writes
// leaves an entry whose cards are written at the next opening, never a card
// sold without its entry, and never undoes a later change of its cards.
class SaleJournal {
public:
    static inline const QString MarkKey = QStringLiteral("applied");

    explicit SaleJournal(BoxStore &store);

    // Opens the box, rolls forward the entries after the mark and reads the
    // journal. Throws Error when a box cannot be opened or written.
    void open();
    void close();
    bool isOpen() const { return m_box != nullptr; }

    const QList<SaleEntry> &entries() const { return m_entries; }
    qint64 nextSeq() const { return m_entries.isEmpty() ? 1 : m_entries.last().seq + 1; }
    // The sale a card was sold in and not refunded from.
    const SaleEntry *saleOfCard(const QString &cardId) const;
    // The cards of a sale not refunded yet, in the sale's order.
    QStringList liveCards(qint64 saleSeq) const;

    // Writes the entry and waits for the disk; throws Error (nothing kept) on failure.
    void append(const SaleEntry &entry);
    // Takes back the last entry when its cards could not be written.
    void dropLast();
    // Entries were written after the mark.
    bool unsettled() const { return !m_entries.isEmpty() && m_entries.last().seq > m_applied; }
    // The cards of every entry up to `seq` are on the disk: the mark, durably.
    void markApplied(qint64 seq);

    // Rolls forward, in `store`, the entries after the mark; returns how
    // many. Opening the journal does it; for the tools that open the
    // boxes themselves.
    static int recover(BoxStore &store);
    // The entries of the journal of `store` in their order, rolled forward
    // first (the box is left open). Throws Error when a box cannot be opened.
    static QList<SaleEntry> read(BoxStore &store);

private:
    void index(const SaleEntry &entry);

    BoxStore &m_store;
    std::shared_ptr<Box> m_box;
    QList<SaleEntry> m_entries;
    QHash<QString, qint64> m_saleOfCard;
    // The last entry whose cards are known to be on the disk (0: none).
    qint64 m_applied = 0;
};

} // namespace ferovine
