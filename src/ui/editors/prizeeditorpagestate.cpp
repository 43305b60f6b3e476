#include "ui/editors/prizeeditorpagestate.h"

#include "store/boxstore.h"

namespace ferovine {

namespace {

const QString InfoIcon = QStringLiteral("info");

} // namespace

PrizeEditorPageState::PrizeEditorPageState(QObject *parent)
    : PrizeEditorPageState(BoxStore::instance(), parent)
{
}

PrizeEditorPageState::PrizeEditorPageState(BoxStore &store, QObject *parent)
    : NoticeSource(parent), m_book(store), m_model(this)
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
    m_started = true;
    // A box that does not open leaves the page empty, its prizes in memory only.
    m_book.open();
    showAll();
    m_initialized = true;
    emit initializedChanged();
}

void PrizeEditorPageState::leave()
{
    if (m_left)
        return;
    m_left = true;
    m_book.close();
}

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

void PrizeEditorPageState::showAll()
{
    m_model.setRows(m_book.prizes(), m_marks.set());
    emit prizesChanged();
}

// ---- list, search, marks ------------------------------------------------

void PrizeEditorPageState::setSearchText(const QString &text)
{
    if (text != m_searchText) {
        m_searchText = text;
        emit searchTextChanged();
    }
    filterPrizes();
}

void PrizeEditorPageState::filterPrizes()
{
    m_model.setRows(filterRecords(m_book.prizes(), m_searchText,
                                  [](const Prize &p) {
                                      return QStringList{p.name, p.provider, p.additionalInfo};
                                  }),
                    m_marks.set());
    emit prizesChanged();
}

void PrizeEditorPageState::setCurrent(PrizePtr prize)
{
    m_current = std::move(prize);
    m_priceRefused = false;
    if (m_current) {
        m_fields = PrizeBook::formOf(*m_current);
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
    const PrizeBook::Creation created = m_book.createPrize();
    if (!created.outcome) {
        showFailure(created.outcome.error);
        return;
    }
    showAll();
    setCurrent(created.prize);
}

void PrizeEditorPageState::setStatus(int index)
{
    if (!m_current || index < 0 || index > int(PrizeStatus::validated))
        return;
    m_book.setStatus(m_current, PrizeStatus(index));
    prizeEdited();
    setChanges(true);
}

bool PrizeEditorPageState::save()
{
    if (!m_current)
        return false;
    const PrizeBook::Saving saving = m_book.save(m_current, m_fields);
    if (!saving.outcome) {
        // The form keeps what was typed and its changes, to be saved again.
        showFailure(saving.outcome.error);
        return false;
    }
    if (saving.unreadablePrice) {
        // Nothing was taken; the field says why.
        m_priceRefused = true;
        emit fieldsChanged();
        return false;
    }
    prizeEdited();
    setChanges(false);
    return true;
}

QString PrizeEditorPageState::priceError() const
{
    if (readPriceText(m_fields.price))
        return QString();
    return m_priceRefused || !m_fields.price.trimmed().isEmpty() ? PrizeTexts::PriceInvalid : QString();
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
    if (m_book.prizes().isEmpty())
        return;
    m_pendingDelete = m_book.prizes();
    emit deleteConfirmationRequested(
        QStringLiteral("Êtes-vous sûr de vouloir supprimer tous les lots ?"));
}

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
    const Outcome outcome = m_book.removePrizes(prizes);
    if (!outcome) {
        // Nothing was deleted: the list, the marks and the form stay.
        showFailure(outcome.error);
        return;
    }
    m_marks.clear();
    setCurrent(nullptr);
    showAll();
    emit marksChanged();
    showNotice(QStringLiteral("%1 lot(s) supprimé(s)").arg(prizes.size()), NoticeDuration, InfoIcon);
}

} // namespace ferovine
