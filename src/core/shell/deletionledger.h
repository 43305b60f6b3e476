#pragma once

#include <QHash>
#include <QList>
#include <algorithm>
#include <functional>

namespace ferovine {

// The deletions that can still be undone, each under a token. While a
// deletion is here its records keep their numbers: a new record is numbered
// after them too, so that undoing never gives two records one number.
template <class Ptr> class DeletionLedger {
public:
    int add(QList<Ptr> records)
    {
        const int token = m_next++;
        m_pending.insert(token, std::move(records));
        return token;
    }
    // The records of `token`, still held (undo not yet written).
    QList<Ptr> peek(int token) const { return m_pending.value(token); }
    bool contains(int token) const { return m_pending.contains(token); }
    // The deletion becomes final (the notice has gone, or it was undone).
    void forget(int token) { m_pending.remove(token); }
    void clear() { m_pending.clear(); }
    bool isEmpty() const { return m_pending.isEmpty(); }

    // Every record of every pending deletion.
    QList<Ptr> all() const
    {
        QList<Ptr> out;
        for (const QList<Ptr> &records : m_pending)
            out.append(records);
        return out;
    }
    // The highest value of `number` over the pending records, or `floor`.
    template <class Number> auto highest(Number number, decltype(number(Ptr())) floor) const
    {
        auto best = floor;
        for (const QList<Ptr> &records : m_pending)
            for (const Ptr &record : records)
                best = std::max(best, number(record));
        return best;
    }
    int recordCount() const
    {
        int n = 0;
        for (const QList<Ptr> &records : m_pending)
            n += int(records.size());
        return n;
    }

private:
    QHash<int, QList<Ptr>> m_pending;
    int m_next = 0;
};

} // namespace ferovine
