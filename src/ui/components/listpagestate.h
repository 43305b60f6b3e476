#pragma once

#include "ui/components/noticesource.h"
#include "ui/components/shownlistmodel.h"

#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <utility>

namespace ferovine {

// What a list page's controller does, whatever its records: the face the
// page's QML sees through ListPageState.
class ListControl {
public:
    virtual ~ListControl() = default;
    virtual int shownCount() const = 0;
    virtual int markedCount() const = 0;
    virtual bool hasCurrent() const = 0;
    virtual QString searchText() const = 0;
    virtual void setSearchText(const QString &text) = 0;
    virtual void toggleMark(int row) = 0;
    virtual void selectRow(int row) = 0;
    virtual void tapSelectAll() = 0;
    virtual void confirmDeletion() = 0;
    virtual void dismissDeletion() = 0;
};

// The state of a list page (cards, games, prizes): the shown records and the
// search, the marks, the current record, "Tout sélectionner", and deletion
// with its confirmation. The rules live in one ListController per page; this
// base gives them to QML under the same names on every page.
class ListPageState : public ferovine::NoticeSource {
    Q_OBJECT
    QML_ANONYMOUS

    Q_PROPERTY(int shownCount READ shownCount NOTIFY shownChanged)
    Q_PROPERTY(int markedCount READ markedCount NOTIFY marksChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(bool hasCurrent READ hasCurrent NOTIFY currentChanged)

public:
    int shownCount() const { return m_control->shownCount(); }
    int markedCount() const { return m_control->markedCount(); }
    bool hasCurrent() const { return m_control->hasCurrent(); }
    QString searchText() const { return m_control->searchText(); }
    // Each change the search field reports (its text, or its cursor for the
    // pages whose search runs again then).
    void setSearchText(const QString &text) { m_control->setSearchText(text); }

    // A tap on a row's check box: the mark toggles; the current record
    // follows the page's rule.
    Q_INVOKABLE void toggleMark(int row) { m_control->toggleMark(row); }
    // A tap elsewhere on a row: that record becomes the current one.
    Q_INVOKABLE void selectRow(int row) { m_control->selectRow(row); }
    // A tap on the "Tout sélectionner" bar: when as many records are marked
    // as are shown, every mark goes and there is no current record; otherwise
    // the shown records become the marks and the first of them the current one.
    Q_INVOKABLE void tapSelectAll() { m_control->tapSelectAll(); }
    // "Oui" and "Non" of the deletion's question.
    Q_INVOKABLE void confirmDelete() { m_control->confirmDeletion(); }
    Q_INVOKABLE void dismissDelete() { m_control->dismissDeletion(); }

signals:
    void shownChanged();
    void marksChanged();
    void searchTextChanged();
    void currentChanged();
    // The view asks the question and answers with confirmDelete() or dismissDelete().
    void deleteConfirmationRequested(const QString &question);

protected:
    explicit ListPageState(QObject *parent = nullptr) : NoticeSource(parent) {}
    // The page's controller, a member of the page, set in its constructor.
    void setControl(ListControl &control) { m_control = &control; }

private:
    ListControl *m_control = nullptr;
};

// How a page moves its current record and its marks, and what it shows.
struct ListPolicy {
    // A tap on a row's check box makes the current record...
    enum class OnToggle {
        Toggled,    // the record toggled (cards)
        LastMarked, // the record marked, or on unmarking the last record still marked (games)
        Unchanged,  // stay what it was: marks alone (prizes)
    };
    // After a deletion...
    enum class AfterDeletion {
        UnmarkDeleted, // the deleted records are unmarked (cards)
        ClearMarks,    // every mark goes (games, prizes)
    };
    // After the records changed (a load, a creation, a deletion, an undo, an import)...
    enum class AfterChange {
        Filtered, // the search still applies (cards)
        ShowAll,  // every record is shown until the search field reports a change (games, prizes)
    };
    OnToggle onToggle = OnToggle::Toggled;
    AfterDeletion afterDeletion = AfterDeletion::ClearMarks;
    AfterChange afterChange = AfterChange::ShowAll;
    // The search field reporting its cursor (the same text) filters again.
    bool refilterOnSameText = true;
    // The deletion of no record is still asked and carried out (cards: "0 carton(s)").
    bool deleteNothing = false;
};

// The rules of one list page over records of type T: which records are
// shown, which are marked (in marking order), which is current, and the
// deletion's question. The page gives its records and its own steps (the
// filter, the question, the deletion itself, what follows a change of the
// current record); the controller keeps the page's model in step.
template <class T>
class ListController : public ListControl {
public:
    using Ptr = std::shared_ptr<T>;

    struct Steps {
        // Every record of the page, in its order.
        std::function<const QList<Ptr> &()> records;
        // The records of `all` that the search text shows (called with a text that is not empty).
        std::function<QList<Ptr>(const QList<Ptr> &all, const QString &search)> filter;
        // The question before deleting `records` (`all`: every record of the page).
        std::function<QString(const QList<Ptr> &records, bool all)> question;
        // Deletes the records; false when nothing was deleted (the page said why).
        std::function<bool(const QList<Ptr> &records, bool all)> remove;
        // The current record was set (`changed`: it is another record).
        std::function<void(bool changed)> currentSet;
    };

    ListController(ListPageState &page, ShownListModel<T> &model, ListPolicy policy, Steps steps)
        : m_page(page), m_model(model), m_policy(policy), m_steps(std::move(steps))
    {
    }

    // ---- what the page reads ----
    const QList<Ptr> &shown() const { return m_model.rows(); }
    const QList<Ptr> &marked() const { return m_marks.list(); }
    Ptr current() const { return m_current; }
    const QString &search() const { return m_search; }
    int shownCount() const override { return m_model.rowCount(); }
    int markedCount() const override { return int(m_marks.size()); }
    bool hasCurrent() const override { return m_current != nullptr; }
    QString searchText() const override { return m_search; }

    // ---- changes the page makes ----
    // The records changed: shown again by the page's rule.
    void recordsChanged()
    {
        if (m_policy.afterChange == ListPolicy::AfterChange::Filtered)
            refilter();
        else
            show(m_steps.records());
    }
    // The shown records follow the search (a record changed may match it, or no longer).
    void refilter() { show(filtered()); }
    // The page makes `record` current (a new record, a row chosen elsewhere).
    void setCurrent(Ptr record)
    {
        const bool changed = record != m_current;
        m_current = std::move(record);
        if (changed)
            emit m_page.currentChanged();
        if (m_steps.currentSet)
            m_steps.currentSet(changed);
    }
    void clearMarks()
    {
        m_marks.clear();
        m_model.refreshAll();
        emit m_page.marksChanged();
    }
    // A record's fields changed: its row is drawn again.
    void refresh(const T *record) { m_model.refreshRecord(record); }
    // Records were replaced by changed copies: the marks, the current record
    // and the shown rows take `follow(record)`. With `relist`, the shown
    // records are filtered anew (the page's order may differ); otherwise the
    // rows are followed in place, and filtered again when the search might
    // now show other records.
    template <class Follow>
    void follow(Follow followOne, bool relist)
    {
        m_marks.follow(followOne);
        if (relist) {
            refilter();
        } else {
            m_model.followRecords(followOne);
            if (!m_search.isEmpty()) {
                QList<Ptr> rows = filtered();
                if (rows != m_model.rows())
                    show(std::move(rows));
            }
        }
        emit m_page.marksChanged();
        if (m_current) {
            const Ptr next = followOne(m_current);
            if (next != m_current) {
                m_current = next;
                emit m_page.currentChanged();
            }
        }
    }
    // The page asks before deleting `records` (nothing is asked for none,
    // unless the page deletes nothing too).
    void askDeletion(QList<Ptr> records, bool all)
    {
        if (records.isEmpty() && !m_policy.deleteNothing)
            return;
        m_asked = true;
        m_pending = std::move(records);
        m_pendingAll = all;
        emit m_page.deleteConfirmationRequested(m_steps.question(m_pending, all));
    }

    // Deletes `records` without asking (the answer "Oui"): the page's
    // deletion, then the marks, the current record and the shown records by
    // the page's rule. False when nothing was deleted (the list, the marks and
    // the current record then stay).
    bool deleteRecords(const QList<Ptr> &records, bool all)
    {
        if (!m_steps.remove(records, all))
            return false;
        if (m_policy.afterDeletion == ListPolicy::AfterDeletion::UnmarkDeleted)
            m_marks.remove(records);
        else
            m_marks.clear();
        if (m_marks.isEmpty())
            setCurrent(nullptr);
        recordsChanged();
        emit m_page.marksChanged();
        return true;
    }

    // ---- what the view does ----
    void setSearchText(const QString &text) override
    {
        const bool same = text == m_search;
        if (same && !m_policy.refilterOnSameText)
            return;
        if (!same) {
            m_search = text;
            emit m_page.searchTextChanged();
        }
        refilter();
    }
    void toggleMark(int row) override
    {
        const Ptr record = m_model.at(row);
        if (!record)
            return;
        const bool marked = m_marks.toggle(record);
        switch (m_policy.onToggle) {
        case ListPolicy::OnToggle::Toggled:
            setCurrent(record);
            break;
        case ListPolicy::OnToggle::LastMarked:
            setCurrent(marked ? record : (m_marks.isEmpty() ? nullptr : m_marks.list().constLast()));
            break;
        case ListPolicy::OnToggle::Unchanged:
            break;
        }
        m_model.refreshRecord(record.get());
        emit m_page.marksChanged();
    }
    void selectRow(int row) override
    {
        if (const Ptr record = m_model.at(row))
            setCurrent(record);
    }
    void tapSelectAll() override
    {
        // Only the two counts are compared, not the records themselves.
        const QList<Ptr> &rows = m_model.rows();
        if (m_marks.size() == rows.size()) {
            m_marks.clear();
            setCurrent(nullptr);
        } else {
            m_marks.assign(rows);
            setCurrent(rows.isEmpty() ? nullptr : rows.constFirst());
        }
        m_model.refreshAll();
        emit m_page.marksChanged();
    }
    void confirmDeletion() override
    {
        // Nothing was asked, or the question was already answered.
        if (!std::exchange(m_asked, false))
            return;
        deleteRecords(std::exchange(m_pending, {}), m_pendingAll);
    }
    void dismissDeletion() override
    {
        m_asked = false;
        m_pending.clear();
    }

    // The marks' set, for the model's check boxes.
    const QSet<const T *> *markSet() const { return m_marks.set(); }

private:
    QList<Ptr> filtered() const
    {
        const QList<Ptr> &all = m_steps.records();
        return m_search.isEmpty() ? all : m_steps.filter(all, m_search);
    }
    void show(QList<Ptr> rows)
    {
        m_model.setRows(std::move(rows), m_marks.set());
        emit m_page.shownChanged();
    }

    ListPageState &m_page;
    ShownListModel<T> &m_model;
    ListPolicy m_policy;
    Steps m_steps;
    Marks<T> m_marks;
    Ptr m_current;
    QString m_search;
    QList<Ptr> m_pending;
    bool m_pendingAll = false;
    bool m_asked = false;
};

} // namespace ferovine
