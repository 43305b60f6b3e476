/*
 * Edits the games of an evening's GameBook behind a QML page. Choices such as the type or the
 * state go to the book first, then the game's row is refreshed, currentGame is announced and the
 * changes flag rises until save() or discard(). The two text fields live in the page and are
 * handed over on saving, though the prize also goes to the book whenever it is set. start() and
 * leave() each take effect once, and after leave() a deletion can no longer be undone. Failed
 * writes become notices and leave the form as it was.
 */
#include "ui/editors/editorpagestate.h"

#include "shell/pricetext.h"
#include "evening/evening.h"
#include "ui/app/lotoapp.h"

#include <algorithm>

namespace ferovine {

namespace {

const QString InfoIcon = QStringLiteral("info");
const QString DeletedIcon = QStringLiteral("cleaning_services");

} // namespace

// m_list receives this page and m_model, so m_model has to stay declared before it to be built
// first. The callbacks tie the list to the book: where the games come from, which texts a search
// looks in, how a deletion is asked and done. Those that call book() need m_evening, which is
// still null while this constructor runs.
EditorPageState::EditorPageState(QObject *parent)
    : ListPageState(parent),
      m_model(this),
      m_list(*this, m_model,
             ListPolicy{ListPolicy::OnToggle::LastMarked, ListPolicy::AfterDeletion::ClearMarks,
                        ListPolicy::AfterChange::ShowAll, true, false},
             {[this]() -> const QList<GamePtr> & { return book().games(); },
              [](const QList<GamePtr> &all, const QString &search) {
                  return filterRecords(all, search,
                                       [](const Game &g) { return QStringList{g.title, g.type, g.prize}; });
              },
              [](const QList<GamePtr> &games, bool) {
                  return QStringLiteral("Êtes-vous sûr de vouloir supprimer %1 partie(s) ?").arg(games.size());
              },
              [this](const QList<GamePtr> &games, bool) { return removeGames(games); },
              [this](bool changed) {
                  // Another game current: the form's fields are loaded from it.
                  if (changed && current())
                      loadFields(current()->prize, current()->typeManual);
                  // Emitted whether or not another game became current, and after loadFields(), so
                  // handlers of a switch find the new fields.
                  emit currentGameChanged();
              }})
{
    setControl(m_list);
}

EditorPageState::EditorPageState(Evening &evening, QObject *parent)
    : EditorPageState(parent)
{
    m_evening = &evening;
}

void EditorPageState::classBegin()
{
    // An evening given to the other constructor wins over the application's.
    if (!m_evening)
        m_evening = &eveningOf(this);
}

GameBook &EditorPageState::book() const
{
    return m_evening->games();
}

EditorPageState::~EditorPageState()
{
    // A page that never started has opened nothing, and may have no evening for leave() to reach
    // through book().
    if (m_started)
        leave();
}

void EditorPageState::start()
{
    // m_started is never reset, so a page that was left cannot be opened again.
    if (m_started)
        return;
    m_started = true;
    // A games box that does not open leaves the page empty, its games in memory only.
    book().open();
    m_list.recordsChanged();
    // Set whatever open() did: it says that the opening was tried, not that it worked.
    m_initialized = true;
    emit initializedChanged();
}

void EditorPageState::leave()
{
    if (m_left)
        return;
    // removeGames() and undoDeletion() read this flag: from here on a deletion offers no undo.
    m_left = true;
    // A deletion is final once the page is gone: its boxes are closed.
    book().close();
}

QStringList EditorPageState::gameTypes()
{
    return GameBook::gameTypes();
}

QStringList EditorPageState::gameStates()
{
    return GameBook::gameStates();
}

QStringList EditorPageState::gameStateLabels()
{
    QStringList labels;
    for (const QString &state : gameStates())
        labels.append(gameStateLabel(state));
    return labels;
}

QVariantList EditorPageState::gameStateColors()
{
    QVariantList colors;
    for (const QString &state : gameStates())
        colors.append(gameStateColor(state));
    return colors;
}

QString EditorPageState::otherType()
{
    return GameType::Other;
}

void EditorPageState::_showNotification(const QString &message)
{
    showNotice(message, NoticeDuration, InfoIcon);
}

void EditorPageState::loadFields(const QString &prize, const QString &typeManual)
{
    m_prizeField = prize;
    m_typeManualField = typeManual;
    emit fieldsChanged();
}

QList<PrizePtr> EditorPageState::getSelectedPrizesForGame(const Game &game) const
{
    return book().prizesOf(game);
}

// ---- form ---------------------------------------------------------------

QVariantMap EditorPageState::currentGame() const
{
    if (!current())
        return {};
    const Game &g = *current();
    // Sorted on a copy, so the game's own list keeps its order: 42, 7, 15 is shown as 7, 15, 42.
    QList<qint64> sorted = g.drawnNumbersList;
    std::sort(sorted.begin(), sorted.end());
    QVariantList drawn;
    for (qint64 n : std::as_const(sorted))
        drawn.append(n);
    // A game without a state shows "Brouillon"; an unknown state selects nothing.
    const int stateIndex = g.state.isEmpty() ? 0 : int(gameStates().indexOf(g.state));
    return {
        {QStringLiteral("number"), g.number},
        {QStringLiteral("title"), g.title},
        {QStringLiteral("type"), g.type},
        {QStringLiteral("typeIndex"), int(gameTypes().indexOf(g.type))},
        {QStringLiteral("typeManual"), g.typeManual},
        {QStringLiteral("state"), g.state},
        {QStringLiteral("stateIndex"), stateIndex},
        {QStringLiteral("done"), g.done},
        {QStringLiteral("resetGame"), g.resetGame},
        {QStringLiteral("prize"), g.prize},
        {QStringLiteral("winner"), g.winner},
        {QStringLiteral("drawnNumbers"), drawn},
    };
}

QVariantList EditorPageState::prizeChips() const
{
    QVariantList out;
    for (const PrizePtr &prize : book().prizes()) {
        out.append(QVariantMap{
            {QStringLiteral("id"), prize->id},
            {QStringLiteral("name"), prize->name},
            {QStringLiteral("selected"), current() && current()->prizeIds.contains(prize->id)},
        });
    }
    return out;
}

QVariantList EditorPageState::selectedPrizes() const
{
    QVariantList out;
    if (!current())
        return out;
    for (const PrizePtr &prize : getSelectedPrizesForGame(*current())) {
        out.append(QVariantMap{
            {QStringLiteral("name"), prize->name},
            {QStringLiteral("price"), frenchMoneyText(prize->purchasePrice)},
        });
    }
    return out;
}

void EditorPageState::setChanges(bool changes)
{
    if (changes == m_changes)
        return;
    m_changes = changes;
    emit hasChangesChanged();
}

void EditorPageState::currentEdited()
{
    // Callers make sure a game is current and give the edit to the book first, since the row and
    // currentGame are read again from that game.
    m_list.refresh(current().get());
    emit currentGameChanged();
    setChanges(true);
}

void EditorPageState::setPrizeField(const QString &text)
{
    // Stored even without a current game, because addGame() passes this text to createGame().
    if (text != m_prizeField) {
        m_prizeField = text;
        emit fieldsChanged();
    }
    if (!current())
        return;
    book().setPrize(current(), text);
    currentEdited();
}

void EditorPageState::setTypeManualField(const QString &text)
{
    if (text != m_typeManualField) {
        m_typeManualField = text;
        emit fieldsChanged();
    }
    // Unlike the prize, this text does not reach the book here but in save(); until then
    // currentGame still gives the game's own typeManual.
    if (current())
        setChanges(true);
}

void EditorPageState::setType(const QString &type)
{
    if (!current())
        return;
    book().setType(current(), type);
    currentEdited();
}

bool EditorPageState::needsDraftNotice(const QString &state) const
{
    return current() && GameBook::needsDraftNotice(*current(), state);
}

void EditorPageState::setGameState(const QString &state)
{
    if (!current())
        return;
    book().setState(current(), state);
    currentEdited();
}

void EditorPageState::setResetGame(bool reset)
{
    if (!current())
        return;
    book().setResetGame(current(), reset);
    currentEdited();
}

void EditorPageState::togglePrize(const QString &prizeId)
{
    if (!current())
        return;
    book().togglePrize(current(), prizeId);
    currentEdited();
}

void EditorPageState::save()
{
    if (!current())
        return;
    // Only the two text fields are passed: the type, the state, the reset flag and the ticked
    // prizes already went to the book through their setters.
    const Outcome outcome = book().save(current(), m_prizeField, m_typeManualField);
    if (!outcome) {
        // The form keeps what was typed and its changes, to be saved again.
        showFailure(outcome.error);
        return;
    }
    m_list.refresh(current().get());
    emit currentGameChanged();
    setChanges(false);
}

void EditorPageState::discard()
{
    // Edits already given to the book stay in the game; only the flag falls.
    setChanges(false);
}

void EditorPageState::addGame()
{
    const GameBook::Creation created = book().createGame(m_prizeField);
    if (!created.outcome) {
        showFailure(created.outcome.error);
        return;
    }
    m_list.recordsChanged();
    // May call back into loadFields() with the new game's prize, which is why the fields are
    // emptied after it and not before.
    m_list.setCurrent(created.game);
    // The new game's fields start empty.
    loadFields(QString(), QString());
}

// ---- deletion -----------------------------------------------------------

void EditorPageState::requestDelete()
{
    m_list.askDeletion(m_list.marked(), false);
}

bool EditorPageState::removeGames(const QList<GamePtr> &games)
{
    const GameBook::Deletion deletion = book().removeGames(games);
    if (!deletion.outcome) {
        // Nothing was deleted: the list, the marks and the form stay.
        showFailure(deletion.outcome.error);
        return false;
    }
    loadFields(QString(), QString());
    // The token names this deletion in the book. The notice is given it so that an undo can refer
    // to it; on a page already left no undo can follow, so it is given up at once.
    if (m_left)
        book().forgetDeletion(deletion.token);
    else
        showUndoNotice(QStringLiteral("%1 partie(s) supprimée(s)").arg(deletion.count), deletion.token,
                       DeletedIcon);
    return true;
}

void EditorPageState::undoDeletion(int token)
{
    // After the page was left its boxes are closed and the deletion is final.
    if (m_left || !book().canUndo(token))
        return;
    const Outcome outcome = book().undoDeletion(token);
    if (!outcome) {
        // The notice and its action are gone: the deletion stays done.
        book().forgetDeletion(token);
        showFailure(outcome.error);
        return;
    }
    // The book has the games again, so the list has to read them anew.
    m_list.recordsChanged();
}

void EditorPageState::forgetDeletion(int token)
{
    book().forgetDeletion(token);
}

} // namespace ferovine
