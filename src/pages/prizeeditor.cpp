/*
 * Runs the prize editor page: a searchable list with marks, and a form for one current prize.
 * start() loads m_prizes from the box, and changes then go to the shared Prize objects, to the box
 * through boxForWrite(), and to the model. The form holds separate texts, filled by setCurrent()
 * and carried into the prize by save(). Deletion takes two steps: a request keeps the list, and a
 * confirmation carries it out. After leave() nothing more is written.
 */
#include "prizeeditor.h"

#include "models/error.h"
#include "models/ids.h"
#include "store/boxstore.h"

#include <QLocale>
#include <QLoggingCategory>
#include <cmath>

namespace ferovine {

Q_LOGGING_CATEGORY(lcPrizes, "ferovine.prizes")

PrizeEditorPageState::PrizeEditorPageState(QObject *parent)
    : PrizeEditorPageState(BoxStore::instance(), parent)
{
}

PrizeEditorPageState::PrizeEditorPageState(BoxStore &store, QObject *parent)
    : QObject(parent), m_store(store), m_model(this)
{
}

PrizeEditorPageState::~PrizeEditorPageState()
{
    if (m_started)
        leave();
}

void PrizeEditorPageState::start()
{
    if (m_started)
        return;
    // Set before the box is opened, so a failed opening is not tried again and the destructor
    // still calls leave().
    m_started = true;
    try {
        m_box = m_store.open(QString::fromLatin1(PrizesBoxName));
        m_prizes = m_box->valuesOf<Prize>();
    } catch (const std::exception &e) {
        // The page opens empty and keeps its prizes in memory only.
        m_box.reset();
        qCWarning(lcPrizes) << "Prizes box not opened:" << e.what();
    }
    showAll();
    m_initialized = true;
    emit initializedChanged();
}

void PrizeEditorPageState::leave()
{
    if (m_left)
        return;
    // From here boxForWrite() returns null. The flag also keeps the destructor from closing the
    // boxes a second time when the page was already left.
    m_left = true;
    m_box.reset();
    try {
        m_store.closeAll();
    } catch (const std::exception &e) {
        qCDebug(lcPrizes) << "Closing the boxes failed:" << e.what();
    }
}

// The order must follow the enum's values, since statusIndex() gives the value as an index and
// setStatus() turns the index back into a status.
QStringList PrizeEditorPageState::statusLabels()
{
    return {prizeStatusLabel(PrizeStatus::draft), prizeStatusLabel(PrizeStatus::pending),
            prizeStatusLabel(PrizeStatus::validated)};
}

QVariantList PrizeEditorPageState::statusColors()
{
    return {prizeStatusColor(PrizeStatus::draft), prizeStatusColor(PrizeStatus::pending),
            prizeStatusColor(PrizeStatus::validated)};
}

std::shared_ptr<Box> PrizeEditorPageState::boxForWrite() const
{
    // Null when the page was left, the box never opened or it has since been closed. Callers then
    // skip the disk and go on in memory.
    return !m_left && m_box && m_box->isOpen() ? m_box : nullptr;
}

// A failed write is only logged, and the prize keeps its changes in memory.
void PrizeEditorPageState::writePrize(const PrizePtr &prize)
{
    if (std::shared_ptr<Box> box = boxForWrite()) {
        try {
            box->put(BoxKey(prize->id), Value(prize));
        } catch (const Error &e) {
            qCWarning(lcPrizes) << "Prize not written:" << e.message();
        }
    }
}

void PrizeEditorPageState::showAll()
{
    // Shows the whole list whatever the search text is; filterPrizes() is what applies the search.
    m_model.setRows(m_prizes, m_marks.set());
    emit prizesChanged();
}

// ---- list, search, marks ------------------------------------------------

void PrizeEditorPageState::setSearchText(const QString &text)
{
    if (text != m_searchText) {
        m_searchText = text;
        emit searchTextChanged();
    }
    // Runs even for an unchanged text, so the same search can narrow a list that showAll() has
    // filled again.
    filterPrizes();
}

void PrizeEditorPageState::filterPrizes()
{
    m_model.setRows(filterRecords(m_prizes, m_searchText,
                                  [](const Prize &p) {
                                      return QStringList{p.name, p.provider, p.additionalInfo};
                                  }),
                    m_marks.set());
    emit prizesChanged();
}

void PrizeEditorPageState::setCurrent(PrizePtr prize)
{
    m_current = std::move(prize);
    // With no prize the form's texts stay as they are, and only the change of current prize is
    // announced. A prize without a number gives an empty number field.
    if (m_current) {
        const Prize &p = *m_current;
        m_numberField = p.number ? QString::number(*p.number) : QString();
        m_nameField = p.name;
        m_providerField = p.provider;
        m_priceField = priceFieldText(p.purchasePrice);
        m_infoField = p.additionalInfo;
        emit fieldsChanged();
    }
    emit currentPrizeChanged();
}

void PrizeEditorPageState::toggleMark(int row)
{
    const PrizePtr prize = m_model.at(row);
    if (!prize)
        return;
    m_marks.toggle(prize);
    m_model.refreshRecord(prize.get());
    emit marksChanged();
}

void PrizeEditorPageState::selectRow(int row)
{
    if (const PrizePtr prize = m_model.at(row))
        setCurrent(prize);
}

void PrizeEditorPageState::tapSelectAll()
{
    const QList<PrizePtr> &shown = m_model.rows();
    // Makes a second tap undo the first: with 3 rows shown, 0 marks lead to marking and 3 marks to
    // clearing. An empty list with no marks takes the clearing branch.
    if (m_marks.size() == shown.size()) {
        m_marks.clear();
        setCurrent(nullptr);
    } else {
        m_marks.assign(shown);
        setCurrent(shown.isEmpty() ? nullptr : shown.first());
    }
    m_model.refreshAll();
    emit marksChanged();
}

// ---- creation and form --------------------------------------------------

int PrizeEditorPageState::statusIndex() const
{
    return m_current ? int(prizeStatusOf(*m_current)) : 0;
}

void PrizeEditorPageState::setChanges(bool changes)
{
    if (changes == m_changes)
        return;
    m_changes = changes;
    emit hasChangesChanged();
}

// Changes only the form's text, which `field` refers to; the prize itself waits for save().
// Without a current prize there is nothing to save, so no change is flagged.
void PrizeEditorPageState::edit(QString &field, const QString &text)
{
    if (text != field) {
        field = text;
        emit fieldsChanged();
    }
    if (m_current)
        setChanges(true);
}

void PrizeEditorPageState::prizeEdited()
{
    m_model.refreshRecord(m_current.get());
    emit currentPrizeChanged();
}

void PrizeEditorPageState::addPrize()
{
    auto prize = std::make_shared<Prize>(QStringLiteral("Nouveau lot"), QString(), 0.0,
                                         PrizeStatus::draft, std::nullopt);
    // Written at once, so the new draft is stored even if its form is never saved.
    writePrize(prize);
    m_prizes.append(prize);
    // The full list is shown so that the new prize has a row even when it does not match the
    // search.
    showAll();
    setCurrent(prize);
}

void PrizeEditorPageState::setStatus(int index)
{
    if (!m_current || index < 0 || index > int(PrizeStatus::validated))
        return;
    // Unlike the form's texts, the status goes straight into the prize, but it reaches the box
    // only with save().
    m_current->status = PrizeStatus(index);
    prizeEdited();
    setChanges(true);
}

bool PrizeEditorPageState::save()
{
    if (!m_current)
        return false;
    Prize &p = *m_current;
    bool ok = false;
    // A text that is not a whole number, such as "A7" or an empty one, removes the prize's number
    // and does not stop the save.
    const qint64 number = m_numberField.trimmed().toLongLong(&ok);
    p.number = ok ? std::optional<qint64>(number) : std::nullopt;
    p.name = m_nameField;
    p.provider = m_providerField;
    // An unreadable price is what can refuse the save. The change flag then stays as it was,
    // because it is cleared only after the write step.
    const std::optional<double> price = readPriceText(m_priceField);
    if (!price) {
        // The save stops here: what was taken shows in the list, nothing is written.
        prizeEdited();
        return false;
    }
    p.purchasePrice = *price;
    p.additionalInfo = m_infoField;
    writePrize(m_current);
    prizeEdited();
    setChanges(false);
    return true;
}

void PrizeEditorPageState::discard()
{
    setChanges(false);
}

// ---- deletion -----------------------------------------------------------

void PrizeEditorPageState::requestDeleteCurrent()
{
    if (!m_current)
        return;
    m_pendingDelete = {m_current};
    emit deleteConfirmationRequested(
        QStringLiteral("Êtes-vous sûr de vouloir supprimer %1 lot(s) ?").arg(1));
}

void PrizeEditorPageState::requestDeleteAll()
{
    if (m_prizes.isEmpty())
        return;
    // A copy of the list as it is now: a prize added before the answer is not deleted, and
    // _handleDelete() can shrink m_prizes while it walks the copy.
    m_pendingDelete = m_prizes;
    emit deleteConfirmationRequested(
        QStringLiteral("Êtes-vous sûr de vouloir supprimer tous les lots ?"));
}

// The pending list is emptied before the deletion starts, so confirming again does nothing.
void PrizeEditorPageState::confirmDelete()
{
    // Nothing was asked, or the question was already answered.
    if (!m_pendingDelete.isEmpty())
        _handleDelete(std::exchange(m_pendingDelete, {}));
}

void PrizeEditorPageState::dismissDelete()
{
    m_pendingDelete.clear();
}

void PrizeEditorPageState::_handleDelete(const QList<PrizePtr> &prizes)
{
    // Each prize is removed from the box on its own, so one failure does not stop the others.
    for (const PrizePtr &prize : prizes) {
        if (std::shared_ptr<Box> box = boxForWrite()) {
            try {
                box->removeMany({BoxKey(prize->id)});
            } catch (const Error &e) {
                qCWarning(lcPrizes) << "Prize not deleted from the box:" << e.message();
            }
        }
        m_prizes.removeOne(prize);
    }
    // Marks and the current prize may refer to deleted records, so they are dropped before the
    // list is rebuilt.
    m_marks.clear();
    setCurrent(nullptr);
    showAll();
    emit marksChanged();
    emit notify(QStringLiteral("%1 lot(s) supprimé(s)").arg(prizes.size()));
}

} // namespace ferovine
