/*
 * Keeps sales and refunds as numbered records in one box, with a text-keyed mark telling how far
 * their effect on the cards has been carried. Opening first replays the entries after the mark
 * onto the cards box, then reads the records into memory and builds a hash from card id to the
 * sale that currently holds it. Appending or dropping an entry changes box, list and hash
 * together. Appending leaves the cards alone, so the caller writes them and calls markApplied()
 * once they are on the disk.
 */
#include "salejournal.h"

#include "models/error.h"
#include "store/box.h"
#include "store/boxstore.h"

#include <algorithm>
#include <map>

namespace ferovine {

namespace Payment {

QStringList all() { return {Cash, Cheque, Card}; }

// Both sides are folded the same way, so " CHEQUE " and "Chèque" both become "cheque"; the
// constant's own spelling is returned, not the typed one.
std::optional<QString> fromText(const QString &text)
{
    const auto plain = [](const QString &s) {
        QString folded = s.trimmed().toLower();
        folded.replace(QChar(0x00E8), QLatin1Char('e')); // è
        folded.replace(QChar(0x00E9), QLatin1Char('e')); // é
        return folded;
    };
    const QString wanted = plain(text);
    for (const QString &payment : all())
        if (plain(payment) == wanted)
            return payment;
    return std::nullopt;
}

} // namespace Payment

namespace {

const QString &closedText()
{
    static const QString text = QStringLiteral("Le journal des ventes n’est pas ouvert.");
    return text;
}

// Null when the name is absent or its value has another type. The pointer looks into `map` and
// lives no longer than it.
template <class T> const T *field(const ValueMap &map, const char *name)
{
    for (const std::pair<Value, Value> &entry : map)
        if (const QString *k = entry.first.getIf<QString>(); k && *k == QLatin1String(name))
            return entry.second.template getIf<T>();
    return nullptr;
}

} // namespace

Value SaleEntry::toValue() const
{
    ValueMap map;
    const auto add = [&map](const char *name, Value value) { map.emplace_back(Value(name), std::move(value)); };
    add("seq", seq);
    add("date", date.toString(Qt::ISODateWithMs));
    add("refund", refund);
    add("refundOf", refundOf);
    add("tariff", tariff);
    // Widened because fromValue() asks for a qint64; a value stored as another type would make the
    // whole entry unreadable.
    add("planche", qint64(plancheSize));
    add("payment", payment);
    add("buyer", buyer);
    add("cards", cardIds);
    add("numbers", cardNumbers);
    add("shares", shares);
    add("total", totalCents);
    return Value(std::move(map));
}

std::optional<SaleEntry> SaleEntry::fromValue(const Value &value)
{
    const ValueMap *map = value.getIf<ValueMap>();
    if (!map)
        return std::nullopt;
    const auto *seq = field<qint64>(*map, "seq");
    const auto *date = field<QString>(*map, "date");
    const auto *refund = field<bool>(*map, "refund");
    const auto *refundOf = field<qint64>(*map, "refundOf");
    const auto *tariff = field<QString>(*map, "tariff");
    const auto *planche = field<qint64>(*map, "planche");
    const auto *payment = field<QString>(*map, "payment");
    const auto *buyer = field<QString>(*map, "buyer");
    const auto *cards = field<QStringList>(*map, "cards");
    const auto *numbers = field<QList<qint64>>(*map, "numbers");
    const auto *shares = field<QList<qint64>>(*map, "shares");
    const auto *total = field<qint64>(*map, "total");
    // All or nothing: one missing or mistyped field rejects the entry. An empty buyer is still a
    // present field and passes.
    if (!seq || !date || !refund || !refundOf || !tariff || !planche || !payment || !buyer || !cards ||
        !numbers || !shares || !total)
        return std::nullopt;
    // One number and one share for each card.
    if (numbers->size() != cards->size() || shares->size() != cards->size())
        return std::nullopt;
    SaleEntry e;
    e.seq = *seq;
    e.date = QDateTime::fromString(*date, Qt::ISODateWithMs);
    e.refund = *refund;
    e.refundOf = *refundOf;
    e.tariff = *tariff;
    e.plancheSize = int(*planche);
    e.payment = *payment;
    e.buyer = *buyer;
    e.cardIds = *cards;
    e.cardNumbers = *numbers;
    e.shares = *shares;
    e.totalCents = *total;
    return e;
}

CardPtr SaleEntry::applyTo(const LottoCard &card) const
{
    auto next = std::make_shared<LottoCard>(card);
    // A refund leaves the price as it was; only the state and the buyer's details are reset.
    if (refund) {
        next->state = CardState::Printed;
        next->buyer = QString();
        next->phone = QString();
        next->email = QString();
        return next;
    }
    const qsizetype i = cardIds.indexOf(card.id);
    next->state = CardState::Sold;
    next->buyer = buyer;
    // Shares run parallel to the ids: the second card of a sale with shares 267, 267, 266 gets
    // 2.67.
    if (i >= 0)
        next->price = double(shares.at(i)) / 100.0;
    return next;
}

SaleJournal::SaleJournal(BoxStore &store) : m_store(store) {}

void SaleJournal::open()
{
    // Starting from empty lets open() be called again without stale entries in the hash.
    close();
    m_entries = read(m_store);
    m_box = m_store.open(QString::fromLatin1(SalesBoxName));
    // Opening rolled every entry forward.
    m_applied = m_entries.isEmpty() ? 0 : m_entries.last().seq;
    for (const SaleEntry &e : std::as_const(m_entries))
        index(e);
}

QList<SaleEntry> SaleJournal::read(BoxStore &store)
{
    recover(store);
    QList<SaleEntry> out;
    const std::shared_ptr<Box> box = store.open(QString::fromLatin1(SalesBoxName));
    // Entries have number keys; the mark has a text key and is passed over here.
    for (const BoxKey &key : box->keys())
        if (!key.isText())
            if (const std::optional<Value> v = box->get(key))
                if (std::optional<SaleEntry> e = SaleEntry::fromValue(*v))
                    out.append(std::move(*e));
    return out;
}

void SaleJournal::close()
{
    m_box.reset();
    m_entries.clear();
    m_saleOfCard.clear();
    m_applied = 0;
}

// Must run in journal order: a card sold in 1, refunded in 2 and sold again in 3 ends up under 3.
void SaleJournal::index(const SaleEntry &entry)
{
    for (const QString &id : entry.cardIds) {
        if (entry.refund)
            m_saleOfCard.remove(id);
        else
            m_saleOfCard.insert(id, entry.seq);
    }
}

// The pointer is into m_entries: do not keep it across append(), dropLast(), open() or close().
const SaleEntry *SaleJournal::saleOfCard(const QString &cardId) const
{
    const auto it = m_saleOfCard.constFind(cardId);
    if (it == m_saleOfCard.cend())
        return nullptr;
    const auto e = std::find_if(m_entries.cbegin(), m_entries.cend(),
                                [seq = *it](const SaleEntry &x) { return x.seq == seq; });
    return e == m_entries.cend() ? nullptr : &*e;
}

QStringList SaleJournal::liveCards(qint64 saleSeq) const
{
    QStringList out;
    for (const SaleEntry &e : m_entries)
        if (e.seq == saleSeq)
            for (const QString &id : e.cardIds)
                if (m_saleOfCard.value(id) == saleSeq)
                    out.append(id);
    return out;
}

void SaleJournal::append(const SaleEntry &entry)
{
    if (!m_box || !m_box->isOpen())
        throw Error(closedText());
    // The box comes first: if the write throws, the list and the hash are untouched.
    m_box->put(BoxKey(quint32(entry.seq)), entry.toValue());
    m_entries.append(entry);
    index(entry);
}

void SaleJournal::dropLast()
{
    if (m_entries.isEmpty() || !m_box)
        return;
    const SaleEntry last = m_entries.takeLast();
    m_box->remove(BoxKey(quint32(last.seq)));
    // Rebuilt from the remaining entries, because dropping a refund must give its cards back to
    // their former sale, which the refund had erased from the hash.
    m_saleOfCard.clear();
    for (const SaleEntry &e : m_entries)
        index(e);
}

void SaleJournal::markApplied(qint64 seq)
{
    if (!m_box || !m_box->isOpen())
        throw Error(closedText());
    m_box->put(BoxKey(MarkKey), Value(seq));
    m_applied = seq;
}

int SaleJournal::recover(BoxStore &store)
{
    const std::shared_ptr<Box> sales = store.open(QString::fromLatin1(SalesBoxName));
    const std::optional<Value> mark = sales->get(BoxKey(MarkKey));
    // Without a readable mark, replay starts from the first entry.
    const qint64 applied = mark && mark->getIf<qint64>() ? *mark->getIf<qint64>() : 0;
    QList<SaleEntry> pending;
    for (const BoxKey &key : sales->keys())
        if (!key.isText() && qint64(key.number()) > applied)
            if (const std::optional<Value> v = sales->get(key))
                if (std::optional<SaleEntry> e = SaleEntry::fromValue(*v))
                    pending.append(std::move(*e));
    if (pending.isEmpty())
        return 0;
    // The entries in their order, over the cards as the disk holds them:
    // then one write of the cards and one of the mark.
    const std::shared_ptr<Box> cards = store.open(QString::fromLatin1(CardsBoxName));
    std::map<QString, CardPtr> changed;
    for (const SaleEntry &entry : pending) {
        for (const QString &id : entry.cardIds) {
            // Each card is read once, then later entries build on the result: a sale and its
            // refund both pending give one write, of the refunded card.
            const auto [it, first] = changed.try_emplace(id);
            if (first) {
                const std::optional<Value> v = cards->get(BoxKey(id));
                it->second = v ? v->record<LottoCard>() : nullptr;
            }
            if (it->second) // a card deleted since is left out
                it->second = entry.applyTo(*it->second);
        }
    }
    QList<std::pair<BoxKey, Value>> writes;
    for (const auto &[id, card] : changed)
        if (card)
            writes.append({BoxKey(id), Value(card)});
    cards->putMany(writes);
    // Last on purpose: a stop before this line replays the same entries at the next opening, with
    // the same result, while a mark written first could skip cards never written.
    sales->put(BoxKey(MarkKey), Value(pending.last().seq));
    return int(pending.size());
}

} // namespace ferovine
