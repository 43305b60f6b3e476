#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QSet>
#include <QStringList>
#include <memory>

namespace ferovine {

// The shown records of a list page, one row per record. The page decides
// which records are shown and which are marked; the model only presents them.
template <class T>
class ShownListModel : public QAbstractListModel {
public:
    using Ptr = std::shared_ptr<T>;

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        const T *record = recordAt(index);
        return record ? recordData(*record, role) : QVariant();
    }

    // Replaces the shown records; `marked` is the page's set of marked records.
    void setRows(QList<Ptr> rows, const QSet<const T *> *marked)
    {
        beginResetModel();
        m_rows = std::move(rows);
        m_marked = marked;
        endResetModel();
    }
    // Every row is redrawn (marks or fields of several records changed);
    // `roles` names what changed, all roles when empty.
    void refreshAll(const QList<int> &roles = {})
    {
        if (!m_rows.isEmpty())
            emit dataChanged(index(0), index(int(m_rows.size()) - 1), roles);
    }
    // The fields of `record` changed: its row, if shown, is redrawn.
    void refreshRecord(const T *record)
    {
        for (qsizetype i = 0; i < m_rows.size(); ++i) {
            if (m_rows.at(i).get() == record)
                emit dataChanged(index(int(i)), index(int(i)));
        }
    }
    // Shown records replaced by changed copies: each row takes `follow(record)`
    // and is redrawn when that is another record.
    template <class Follow>
    void followRecords(Follow follow)
    {
        for (qsizetype i = 0; i < m_rows.size(); ++i) {
            Ptr next = follow(m_rows.at(i));
            if (next && next != m_rows.at(i)) {
                m_rows[i] = std::move(next);
                emit dataChanged(index(int(i)), index(int(i)));
            }
        }
    }
    Ptr at(int row) const { return row >= 0 && row < m_rows.size() ? m_rows.at(row) : nullptr; }
    const QList<Ptr> &rows() const { return m_rows; }

protected:
    // The value of `role` for a shown record.
    virtual QVariant recordData(const T &record, int role) const = 0;
    bool isMarked(const T *record) const { return m_marked && m_marked->contains(record); }
    // The record of a valid index, or null.
    const T *recordAt(const QModelIndex &index) const
    {
        return checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)
                   ? m_rows.at(index.row()).get()
                   : nullptr;
    }

private:
    QList<Ptr> m_rows;
    const QSet<const T *> *m_marked = nullptr;
};

// True when every term of `search` (lower-cased, split at each single space)
// is found in at least one of `fields` (compared in lower case). Two spaces in a
// row give an empty term, which every record matches.
inline bool matchesSearch(const QString &search, const QStringList &fields)
{
    const QStringList terms = search.toLower().split(QLatin1Char(' '));
    QStringList lowered;
    for (const QString &field : fields)
        lowered.append(field.toLower());
    for (const QString &term : terms) {
        bool found = false;
        for (const QString &field : std::as_const(lowered)) {
            if (field.contains(term)) {
                found = true;
                break;
            }
        }
        if (!found)
            return false;
    }
    return true;
}

// The marked records of a list page: in marking order, with a set for the
// check boxes of the rows.
template <class T>
class Marks {
public:
    using Ptr = std::shared_ptr<T>;

    const QList<Ptr> &list() const { return m_list; }
    const QSet<const T *> *set() const { return &m_set; }
    qsizetype size() const { return m_list.size(); }
    bool isEmpty() const { return m_list.isEmpty(); }
    // Marks or unmarks `record`; true when it is now marked.
    bool toggle(const Ptr &record)
    {
        if (m_set.remove(record.get())) {
            m_list.removeOne(record);
            return false;
        }
        m_set.insert(record.get());
        m_list.append(record);
        return true;
    }
    void assign(const QList<Ptr> &records)
    {
        m_list = records;
        m_set.clear();
        for (const Ptr &r : records)
            m_set.insert(r.get());
    }
    void clear()
    {
        m_list.clear();
        m_set.clear();
    }
    // Unmarks every record of `records`.
    void remove(const QList<Ptr> &records)
    {
        for (const Ptr &r : records) {
            if (m_set.remove(r.get()))
                m_list.removeOne(r);
        }
    }
    // The marked records replaced by changed copies: each takes `follow(record)`.
    template <class Follow>
    void follow(Follow followOne)
    {
        QList<Ptr> next;
        next.reserve(m_list.size());
        for (const Ptr &r : std::as_const(m_list))
            next.append(followOne(r));
        assign(next);
    }

private:
    QList<Ptr> m_list;
    QSet<const T *> m_set;
};

// The records of `all` that match `search` in the texts `fields` gives for each.
template <class T, class Fields>
QList<std::shared_ptr<T>> filterRecords(const QList<std::shared_ptr<T>> &all, const QString &search,
                                        Fields fields)
{
    if (search.isEmpty())
        return all;
    QList<std::shared_ptr<T>> shown;
    for (const auto &record : all) {
        if (matchesSearch(search, fields(*record)))
            shown.append(record);
    }
    return shown;
}

} // namespace ferovine
