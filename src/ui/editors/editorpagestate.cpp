#include "ui/editors/editorpagestate.h"

#include "shell/pricetext.h"
#include "store/boxstore.h"

#include <algorithm>

namespace ferovine {

namespace {

const QString InfoIcon = QStringLiteral("info");
const QString DeletedIcon = QStringLiteral("cleaning_services");

} // namespace

EditorPageState::EditorPageState(QObject *parent)
    : EditorPageState(BoxStore::instance(), parent)
{
}

EditorPageState::EditorPageState(BoxStore &store, QObject *parent)
    : NoticeSource(parent), m_book(store), m_model(this)
{
}

EditorPageState::~EditorPageState()
{
    if (m_started)
        leave();
}

void EditorPageState::start()
{
    if (m_started)
        return;
    m_started = true;
    // A games box that does not open leaves the page empty, its games in memory only.
    m_book.open();
    showAll();
    m_initialized = true;
    emit initializedChanged();
}

void EditorPageState::leave()
{
    if (m_left)
        return;
    m_left = true;
    // A deletion is final once the page is gone: its boxes are closed.
    m_book.close();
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

void EditorPageState::showAll()
{
    m_model.setRows(m_book.games(), m_marks.set());
    emit gamesChanged();
}

// ---- list, search, marks ------------------------------------------------

void EditorPageState::setSearchText(const QString &text)
{
    if (text != m_searchText) {
        m_searchText = text;
        emit searchTextChanged();
    }
    filterGames();
}

void EditorPageState::filterGames()
{
    m_model.setRows(filterRecords(m_book.games(), m_searchText,
                                  [](const Game &g) {
                                      return QStringList{g.title, g.type, g.prize};
                                  }),
                    m_marks.set());
    emit gamesChanged();
}

void EditorPageState::setCurrent(GamePtr game, bool load)
{
    const bool changed = game != m_current;
    m_current = std::move(game);
    if (changed && m_current && load)
        loadFields(m_current->prize, m_current->typeManual);
    emit currentGameChanged();
}

void EditorPageState::loadFields(const QString &prize, const QString &typeManual)
{
    m_prizeField = prize;
    m_typeManualField = typeManual;
    emit fieldsChanged();
}

void EditorPageState::toggleMark(int row)
{
    const GamePtr game = m_model.at(row);
    if (!game)
        return;
    if (m_marks.toggle(game))
        setCurrent(game, true);
    else
        setCurrent(m_marks.isEmpty() ? nullptr : m_marks.list().last(), true);
    m_model.refreshRecord(game.get());
    emit marksChanged();
}

void EditorPageState::selectRow(int row)
{
    if (const GamePtr game = m_model.at(row))
        setCurrent(game, true);
}

void EditorPageState::tapSelectAll()
{
    const QList<GamePtr> &shown = m_model.rows();
    if (m_marks.size() == shown.size()) {
        m_marks.clear();
        setCurrent(nullptr, true);
    } else {
        m_marks.assign(shown);
        setCurrent(shown.isEmpty() ? nullptr : shown.first(), true);
    }
    m_model.refreshAll();
    emit marksChanged();
}

QList<PrizePtr> EditorPageState::getSelectedPrizesForGame(const Game &game) const
{
    return m_book.prizesOf(game);
}

// ---- form ---------------------------------------------------------------

QVariantMap EditorPageState::currentGame() const
{
    if (!m_current)
        return {};
    const Game &g = *m_current;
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
    for (const PrizePtr &prize : m_book.prizes()) {
        out.append(QVariantMap{
            {QStringLiteral("id"), prize->id},
            {QStringLiteral("name"), prize->name},
            {QStringLiteral("selected"), m_current && m_current->prizeIds.contains(prize->id)},
        });
    }
    return out;
}

QVariantList EditorPageState::selectedPrizes() const
{
    QVariantList out;
    if (!m_current)
        return out;
    for (const PrizePtr &prize : getSelectedPrizesForGame(*m_current)) {
        out.append(QVariantMap{
            {QStringLiteral("name"), prize->name},
            {QStringLiteral("price"), amountText(prize->purchasePrice)},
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
    m_model.refreshRecord(m_current.get());
    emit currentGameChanged();
    setChanges(true);
}

void EditorPageState::setPrizeField(const QString &text)
{
    if (text != m_prizeField) {
        m_prizeField = text;
        emit fieldsChanged();
    }
    if (!m_current)
        return;
    m_book.setPrize(m_current, text);
    currentEdited();
}

void EditorPageState::setTypeManualField(const QString &text)
{
    if (text != m_typeManualField) {
        m_typeManualField = text;
        emit fieldsChanged();
    }
    if (m_current)
        setChanges(true);
}

void EditorPageState::setType(const QString &type)
{
    if (!m_current)
        return;
    m_book.setType(m_current, type);
    currentEdited();
}

bool EditorPageState::needsDraftNotice(const QString &state) const
{
    return m_current && GameBook::needsDraftNotice(*m_current, state);
}

void EditorPageState::setGameState(const QString &state)
{
    if (!m_current)
        return;
    m_book.setState(m_current, state);
    currentEdited();
}

void EditorPageState::setResetGame(bool reset)
{
    if (!m_current)
        return;
    m_book.setResetGame(m_current, reset);
    currentEdited();
}

void EditorPageState::togglePrize(const QString &prizeId)
{
    if (!m_current)
        return;
    m_book.togglePrize(m_current, prizeId);
    currentEdited();
}

void EditorPageState::save()
{
    if (!m_current)
        return;
    const Outcome outcome = m_book.save(m_current, m_prizeField, m_typeManualField);
    if (!outcome) {
        // The form keeps what was typed and its changes, to be saved again.
        showFailure(outcome.error);
        return;
    }
    m_model.refreshRecord(m_current.get());
    emit currentGameChanged();
    setChanges(false);
}

void EditorPageState::discard()
{
    setChanges(false);
}

void EditorPageState::addGame()
{
    const GameBook::Creation created = m_book.createGame(m_prizeField);
    if (!created.outcome) {
        showFailure(created.outcome.error);
        return;
    }
    showAll();
    m_current = created.game;
    loadFields(QString(), QString());
    emit currentGameChanged();
}

// ---- deletion -----------------------------------------------------------

void EditorPageState::requestDelete()
{
    if (m_marks.isEmpty())
        return;
    m_pendingDelete = m_marks.list();
    emit deleteConfirmationRequested(
        QStringLiteral("Êtes-vous sûr de vouloir supprimer %1 partie(s) ?").arg(m_pendingDelete.size()));
}

void EditorPageState::confirmDelete()
{
    // Nothing was asked, or the question was already answered.
    if (!m_pendingDelete.isEmpty())
        _handleDelete(std::exchange(m_pendingDelete, {}));
}

void EditorPageState::dismissDelete()
{
    m_pendingDelete.clear();
}

void EditorPageState::_handleDelete(const QList<GamePtr> &games)
{
    const GameBook::Deletion deletion = m_book.removeGames(games);
    if (!deletion.outcome) {
        // Nothing was deleted: the list, the marks and the form stay.
        showFailure(deletion.outcome.error);
        return;
    }
    loadFields(QString(), QString());
    m_marks.clear();
    setCurrent(nullptr, false);
    showAll();
    emit marksChanged();
    if (m_left)
        m_book.forgetDeletion(deletion.token);
    else
        showUndoNotice(QStringLiteral("%1 partie(s) supprimée(s)").arg(deletion.count),
                       deletion.token, DeletedIcon);
}

void EditorPageState::undoDeletion(int token)
{
    // After the page was left its boxes are closed and the deletion is final.
    if (m_left || !m_book.canUndo(token))
        return;
    const Outcome outcome = m_book.undoDeletion(token);
    if (!outcome) {
        // The notice and its action are gone: the deletion stays done.
        m_book.forgetDeletion(token);
        showFailure(outcome.error);
        return;
    }
    showAll();
}

void EditorPageState::forgetDeletion(int token)
{
    m_book.forgetDeletion(token);
}

} // namespace ferovine
