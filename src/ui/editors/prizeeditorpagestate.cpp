/*
 * Links the prize editor page to the PrizeBook of the evening. The list controller reads prizes,
 * filters them and deletes them through the callbacks given in the constructor, and calls back
 * when the current prize changes so that the form is loaded. Typed text stays in the form until
 * save() hands it to the book, while a status goes to the book at once. The evening must be set,
 * by the second constructor or by classBegin(), before start() opens the book, and leave() closes
 * it.
 */
#include "ui/editors/prizeeditorpagestate.h"

#include "evening/evening.h"
#include "ui/app/lotoapp.h"

namespace ferovine {

namespace {

const QString InfoIcon = QStringLiteral("info");

} // namespace

// The callbacks reach the book through m_evening, which is still null here, so they fetch it at
// each call instead of keeping a reference.
PrizeEditorPageState::PrizeEditorPageState(QObject *parent)
    : ListPageState(parent),
      m_model(this),
      m_list(*this, m_model,
             ListPolicy{ListPolicy::OnToggle::Unchanged, ListPolicy::AfterDeletion::ClearMarks,
                        ListPolicy::AfterChange::ShowAll, true, false},
             {[this]() -> const QList<PrizePtr> & { return book().prizes(); },
              [](const QList<PrizePtr> &all, const QString &search) {
                  return filterRecords(all, search, [](const Prize &p) {
                      return QStringList{p.name, p.provider, p.additionalInfo};
                  });
              },
              [](const QList<PrizePtr> &prizes, bool all) {
                  return all ? QStringLiteral("Êtes-vous sûr de vouloir supprimer tous les lots ?")
                             : QStringLiteral("Êtes-vous sûr de vouloir supprimer %1 lot(s) ?").arg(prizes.size());
              },
              [this](const QList<PrizePtr> &prizes, bool) { return removePrizes(prizes); },
              [this](bool) { currentSet(); }})
{
    setControl(m_list);
}

PrizeEditorPageState::PrizeEditorPageState(Evening &evening, QObject *parent)
    : PrizeEditorPageState(parent)
{
    m_evening = &evening;
}

void PrizeEditorPageState::classBegin()
{
    if (!m_evening)
        m_evening = &eveningOf(this);
}

PrizeBook &PrizeEditorPageState::book() const
{
    return m_evening->prizes();
}

// A page that was never started opened nothing, so it has nothing to close. If the view already
// called leave(), m_left makes this second call do nothing.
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
    book().open();
    // Comes after open(), since the list takes its rows from the book's prizes.
    m_list.recordsChanged();
    m_initialized = true;
    emit initializedChanged();
}

void PrizeEditorPageState::leave()
{
    if (m_left)
        return;
    m_left = true;
    book().close();
}

// The order must follow the values of PrizeStatus: statusIndex() and setStatus() cast between the
// enum and a position in this list.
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

void PrizeEditorPageState::currentSet()
{
    // A refusal belongs to the prize that was being saved, so the next one starts without it.
    m_priceRefused = false;
    if (current()) {
        m_fields = PrizeBook::formOf(*current());
        emit fieldsChanged();
    }
    emit currentPrizeChanged();
}

// ---- creation and form --------------------------------------------------

int PrizeEditorPageState::statusIndex() const
{
    return current() ? int(prizeStatusOf(*current())) : 0;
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
    // Typing counts as a change even when the text equals the field, but without a current prize
    // there is nothing to save and the flag stays down.
    if (current())
        setChanges(true);
}

void PrizeEditorPageState::prizeEdited()
{
    m_list.refresh(current().get());
    emit currentPrizeChanged();
}

void PrizeEditorPageState::addPrize()
{
    const PrizeBook::Creation created = book().createPrize();
    if (!created.outcome) {
        showFailure(created.outcome.error);
        return;
    }
    // The list takes in the new prize before it is made current, which then loads its form.
    m_list.recordsChanged();
    m_list.setCurrent(created.prize);
}

void PrizeEditorPageState::setStatus(int index)
{
    // The cast below needs a valid enum value: -1, as from a dropdown without selection, is
    // dropped, and validated is the highest index taken.
    if (!current() || index < 0 || index > int(PrizeStatus::validated))
        return;
    book().setStatus(current(), PrizeStatus(index));
    prizeEdited();
    setChanges(true);
}

bool PrizeEditorPageState::save()
{
    if (!current())
        return false;
    const PrizeBook::Saving saving = book().save(current(), m_fields);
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
    // A readable price clears the message, even after a refusal. An empty field gives no message
    // at first, then PriceInvalid once save() refused it; other unreadable text gives it at once.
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
    if (current())
        m_list.askDeletion({current()}, false);
}

void PrizeEditorPageState::requestDeleteAll()
{
    m_list.askDeletion(book().prizes(), true);
}

bool PrizeEditorPageState::removePrizes(const QList<PrizePtr> &prizes)
{
    const Outcome outcome = book().removePrizes(prizes);
    if (!outcome) {
        // Nothing was deleted: the list, the marks and the form stay.
        showFailure(outcome.error);
        return false;
    }
    showNotice(QStringLiteral("%1 lot(s) supprimé(s)").arg(prizes.size()), NoticeDuration, InfoIcon);
    return true;
}

} // namespace ferovine
