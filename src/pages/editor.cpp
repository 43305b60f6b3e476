/*
 * Holds the working state behind a game editing page: games and prizes are read from their boxes,
 * shown through a list model, edited in memory and written back. start() must run before the lists
 * hold anything, and leave() ends writing for good. Edits go to the shared current game and pass
 * through currentEdited(), which refreshes its row and raises the change flag; save() then writes
 * the record. Adding, deleting and restoring write to the box at once, through boxForWrite(), so
 * that without an open box the same actions work on memory alone. Deletion runs in two steps, a
 * question and its answer, and the last one can be undone until leave().
 */
#include "editor.h"

#include "models/error.h"
#include "store/boxstore.h"

#include <QLoggingCategory>
#include <algorithm>

namespace ferovine {

Q_LOGGING_CATEGORY(lcEditor, "ferovine.editor")

namespace {

const QString InfoIcon = QStringLiteral("info");
const QString DeletedIcon = QStringLiteral("cleaning_services");
constexpr int NoticeDuration = 2000;
constexpr int UndoDuration = 5000;

} // namespace

EditorPageState::EditorPageState(QObject *parent)
    : EditorPageState(BoxStore::instance(), parent)
{
}

// Opens no box; the lists stay empty until start() runs.
EditorPageState::EditorPageState(BoxStore &store, QObject *parent)
    : QObject(parent), m_store(store), m_model(this)
{
}

EditorPageState::~EditorPageState()
{
    // A page that was never started has opened nothing, so the store's boxes are left alone.
    // leave() returns early if it has already run.
    if (m_started)
        leave();
}

// Runs once; later calls return at the flag, which is set before the box is opened, so a failed
// opening is not retried. Games are sorted before showAll() hands them to the model, and
// initializedChanged comes last, when both lists are in place.
void EditorPageState::start()
{
    if (m_started)
        return;
    m_started = true;
    try {
        m_box = m_store.open(QString::fromLatin1(GamesBoxName));
        m_games = m_box->valuesOf<Game>();
        sortGames();
    } catch (const std::exception &e) {
        // The page opens empty and keeps its games in memory only.
        m_box.reset();
        qCWarning(lcEditor) << "Games box not opened:" << e.what();
    }
    loadPrizes();
    showAll();
    m_initialized = true;
    emit initializedChanged();
}

// Reads the prizes once and keeps no handle on their box, so later changes to that box do not show
// up here. A failure is logged and does not stop the page from opening.
void EditorPageState::loadPrizes()
{
    try {
        m_prizes = m_store.open(QString::fromLatin1(PrizesBoxName))->valuesOf<Prize>();
    } catch (const std::exception &e) {
        qCWarning(lcEditor) << "Prizes box not opened:" << e.what();
    }
}

// The left flag is set first, which makes boxForWrite() return null from here on. The page then
// drops its own handle before the store closes its boxes. Standard exceptions are caught because
// the destructor calls this, and one escaping there would end the program.
void EditorPageState::leave()
{
    if (m_left)
        return;
    m_left = true;
    m_box.reset();
    // A deletion is final once the page is gone: its boxes are closed.
    m_undo.clear();
    try {
        m_store.closeAll();
    } catch (const std::exception &e) {
        qCDebug(lcEditor) << "Closing the boxes failed:" << e.what();
    }
}

// The order matters: typeIndex in currentGame() is a position in this list. The empty last entry
// gives a game without a type index 4 instead of -1.
QStringList EditorPageState::gameTypes()
{
    return {GameType::FullCard, GameType::Quine, GameType::DoubleQuine, GameType::Other, QString()};
}

// Draft has to stay first, since currentGame() uses index 0 for a game whose state is empty.
QStringList EditorPageState::gameStates()
{
    return {GameState::Draft, GameState::Started, GameState::Done};
}

void EditorPageState::_showNotification(const QString &message)
{
    emit notify(message, NoticeDuration, InfoIcon, false);
}

// The single gate for writes to the games box. It gives null after leave(), when start() could not
// open the box, or when the box has been closed meanwhile; callers then skip the write and carry
// on in memory. The returned shared pointer keeps the box object alive during the write.
std::shared_ptr<Box> EditorPageState::boxForWrite() const
{
    return !m_left && m_box && m_box->isOpen() ? m_box : nullptr;
}

// An Error from the box is logged and goes no further, so callers get no sign that the write
// failed.
void EditorPageState::writeGame(const GamePtr &game)
{
    if (std::shared_ptr<Box> box = boxForWrite()) {
        try {
            box->put(BoxKey(game->id), Value(game));
        } catch (const Error &e) {
            qCWarning(lcEditor) << "Game not written:" << e.message();
        }
    }
}

void EditorPageState::sortGames()
{
    // The stable sort keeps games that share a number in their previous relative order.
    std::stable_sort(m_games.begin(), m_games.end(),
                     [](const GamePtr &a, const GamePtr &b) { return a->number < b->number; });
}

void EditorPageState::showAll()
{
    m_model.setRows(m_games, m_marks.set());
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

// Matches the search text against title, type and prize only; the manual type is not searched. The
// marks are handed over again with the new rows, so filtering does not drop them.
void EditorPageState::filterGames()
{
    m_model.setRows(filterRecords(m_games, m_searchText,
                                  [](const Game &g) {
                                      return QStringList{g.title, g.type, g.prize};
                                  }),
                    m_marks.set());
    emit gamesChanged();
}

void EditorPageState::setCurrent(GamePtr game, bool load)
{
    // The comparison must come before the move, which leaves the parameter empty. Fields are
    // loaded only when the game really changes, so tapping the current row again keeps a manual
    // type that was typed but not yet saved.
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
    // A newly marked game becomes the current one. Removing a mark moves the current game to the
    // last one still marked, or to none: with A and B marked, unmarking B makes A current.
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
    // Equal counts are taken as everything marked, so the tap clears. With 5 rows shown and 2
    // marks it marks the 5 rows and makes the first one current; with no rows and no marks it
    // takes the clearing branch.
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

// The result follows the order of the prize list, not the order in which ids were added to the
// game. An id with no matching prize is left out.
QList<PrizePtr> EditorPageState::getSelectedPrizesForGame(const Game &game) const
{
    QList<PrizePtr> out;
    for (const PrizePtr &prize : m_prizes) {
        if (game.prizeIds.contains(prize->id))
            out.append(prize);
    }
    return out;
}

// ---- form ---------------------------------------------------------------

QVariantMap EditorPageState::currentGame() const
{
    if (!m_current)
        return {};
    const Game &g = *m_current;
    // Sorts a copy, so the game's own list keeps its order.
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
    for (const PrizePtr &prize : m_prizes) {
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
            {QStringLiteral("price"), moneyDigits(prize->purchasePrice)},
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

// Common end of the edits that change the current game directly. Callers check that there is a
// current game first.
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
    // The prize text reaches the game on each edit, so its row follows the typing. The manual type
    // differs: it waits in its field until save() copies it.
    m_current->prize = text;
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
    m_current->type = type;
    currentEdited();
}

bool EditorPageState::needsDraftNotice(const QString &state) const
{
    return m_current && state == GameState::Draft && m_current->state != GameState::Draft;
}

// Keeps the two flags in step with the state: Started gives started without done, Done gives both,
// and Draft or any other text gives neither and empties the drawn numbers.
void EditorPageState::setGameState(const QString &state)
{
    if (!m_current)
        return;
    Game &g = *m_current;
    g.state = state;
    if (state == GameState::Started) {
        g.started = true;
        g.done = false;
    } else if (state == GameState::Done) {
        g.started = true;
        g.done = true;
    } else {
        g.started = false;
        g.done = false;
        // The box keeps the numbers until the game is saved.
        g.drawnNumbersList.clear();
    }
    currentEdited();
}

void EditorPageState::setResetGame(bool reset)
{
    if (!m_current)
        return;
    m_current->resetGame = reset;
    currentEdited();
}

void EditorPageState::togglePrize(const QString &prizeId)
{
    if (!m_current)
        return;
    QStringList &ids = m_current->prizeIds;
    if (ids.contains(prizeId))
        ids.removeAll(prizeId);
    else
        ids.append(prizeId);
    currentEdited();
}

void EditorPageState::save()
{
    if (!m_current)
        return;
    // Both fields are copied into the game before the write, as the box would otherwise receive
    // the old manual type.
    m_current->prize = m_prizeField;
    m_current->typeManual = m_typeManualField;
    writeGame(m_current);
    m_model.refreshRecord(m_current.get());
    emit currentGameChanged();
    setChanges(false);
}

void EditorPageState::discard()
{
    setChanges(false);
}

// Games numbered 1, 2 and 5 give 6, and an empty list gives 1. The list size counts only when
// numbers repeat or are low: 1, 1 and 2 give 4.
qint64 EditorPageState::nextGameNumber() const
{
    qint64 highest = 0;
    for (const GamePtr &game : m_games)
        highest = std::max(highest, game->number);
    // After the highest number, so that a new game never repeats a number
    // left by a deletion (the draw plays the games in number order).
    return std::max(highest, qint64(m_games.size())) + 1;
}

void EditorPageState::addGame()
{
    const qint64 n = nextGameNumber();
    auto game = std::make_shared<Game>(n, QStringLiteral("Partie %1").arg(n), GameType::FullCard,
                                       m_prizeField, false, false, GameState::Draft,
                                       QList<qint64>(), QString(), true);
    writeGame(game);
    m_games.append(game);
    showAll();
    m_current = game;
    loadFields(QString(), QString());
    emit currentGameChanged();
}

// ---- deletion -----------------------------------------------------------

void EditorPageState::requestDelete()
{
    if (m_marks.isEmpty())
        return;
    // Keeps its own copy of the marked games, so changing marks while the question is open does
    // not alter what gets deleted.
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

// Replaces the previous undo buffer, so only the latest deletion can be restored. Each game is
// removed from the box separately: a failure on one is logged and the rest still go, and the game
// leaves the list either way.
void EditorPageState::_handleDelete(const QList<GamePtr> &games)
{
    m_undo = games;
    for (const GamePtr &game : games) {
        if (std::shared_ptr<Box> box = boxForWrite()) {
            try {
                box->removeMany({BoxKey(game->id)});
            } catch (const Error &e) {
                qCWarning(lcEditor) << "Game not deleted from the box:" << e.message();
            }
        }
        m_games.removeOne(game);
    }
    loadFields(QString(), QString());
    // Marks are cleared before showAll(), which passes the mark set to the model with the
    // remaining rows.
    m_marks.clear();
    setCurrent(nullptr, false);
    showAll();
    emit marksChanged();
    if (!m_left)
        emit notify(QStringLiteral("%1 partie(s) supprimée(s)").arg(m_undo.size()), UndoDuration,
                    DeletedIcon, true);
}

void EditorPageState::restoreDeletedGames()
{
    // After the page was left its boxes are closed and the buffer is gone.
    if (m_undo.isEmpty() || m_left)
        return;
    // Emptying the buffer first makes a second call do nothing. The games are appended at the end,
    // hence the sort afterwards; their marks and the current game are not brought back.
    const QList<GamePtr> games = std::exchange(m_undo, {});
    for (const GamePtr &game : games) {
        if (std::shared_ptr<Box> box = boxForWrite()) {
            try {
                box->putMany({{BoxKey(game->id), Value(game)}});
            } catch (const Error &e) {
                qCWarning(lcEditor) << "Game not restored in the box:" << e.message();
            }
        }
        m_games.append(game);
    }
    sortGames();
    showAll();
}

} // namespace ferovine
