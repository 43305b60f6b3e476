/*
 * Keeps an in-memory list of games in step with a box, and carries that list to and from a JSON
 * file. Creating, saving, deleting, undoing and importing share one order: ask boxForWrite() for
 * the box, write to it, turn an exception into a failed Outcome, and change memory only
 * afterwards. The form setters bypass the box and alter the shared Game directly until save()
 * writes it. open() must run first for anything to be persisted; after close() the same calls work
 * on memory alone.
 */
#include "gamebook.h"

#include "models/error.h"
#include "models/jsonforms.h"
#include "shell/savefailure.h"
#include "store/box.h"
#include "store/boxstore.h"

#include <QFile>
#include <QLoggingCategory>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace ferovine {

Q_LOGGING_CATEGORY(lcGames, "ferovine.games")

namespace {

// Diagnostics of the exchange go to the standard output.
void printLine(const QString &line)
{
    // The temporary byte array lives until the end of this statement, so the pointer is valid for
    // the whole call.
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    // Flushed line by line, since standard output sent to a pipe is usually buffered in large
    // blocks.
    std::fflush(stdout);
}

// The copy constructor keeps the id, whereas Game's other constructor draws a new one, so a copy
// is written under the same key as its source.
GamePtr copyOf(const GamePtr &game)
{
    return std::make_shared<Game>(*game);
}

// The copies the box is given for `games`, under their ids.
QList<std::pair<BoxKey, Value>> entriesOf(const QList<GamePtr> &games)
{
    QList<std::pair<BoxKey, Value>> entries;
    entries.reserve(games.size());
    for (const GamePtr &game : games)
        entries.append({BoxKey(game->id), Value(copyOf(game))});
    return entries;
}

[[noreturn]] void throwNotWritten(const QString &path, const QFileDevice &file)
{
    // Read before the message is built, because the calls that build it could overwrite errno.
    const int code = errno;
    throw Error(QStringLiteral("Impossible d'écrire %1 : %2").arg(path, file.errorString()), code);
}

} // namespace

GameBook::GameBook(BoxStore &store) : m_store(store) {}

GameBook::~GameBook() = default;

// Each box has its own try block, so a games box that fails to open does not prevent the prizes
// from being read.
void GameBook::open()
{
    m_closed = false;
    m_games.clear();
    try {
        m_box = m_store.open(QString::fromLatin1(GamesBoxName));
        // Our own objects: the box keeps the ones it was given.
        for (const GamePtr &stored : m_box->valuesOf<Game>())
            m_games.append(copyOf(stored));
        sortGames();
    } catch (const std::exception &e) {
        // The exception may come after m_box was set, while its values are read. Dropping the box
        // keeps later writes away from one whose games were not listed.
        m_box.reset();
        qCWarning(lcGames) << "Games box not opened:" << e.what();
    }
    try {
        m_prizes = m_store.open(QString::fromLatin1(PrizesBoxName))->valuesOf<Prize>();
    } catch (const std::exception &e) {
        m_prizes.clear();
        qCWarning(lcGames) << "Prizes box not opened:" << e.what();
    }
}

void GameBook::close()
{
    if (m_closed)
        return;
    // Set before closing, so boxForWrite() returns null from here on even if closeAll() throws,
    // and a second close() does nothing.
    m_closed = true;
    m_box.reset();
    // Once the boxes are closed a deletion can no longer be written back.
    m_deleted.clear();
    try {
        m_store.closeAll();
    } catch (const std::exception &e) {
        qCDebug(lcGames) << "Closing the boxes failed:" << e.what();
    }
}

bool GameBook::hasBox() const
{
    return boxForWrite() != nullptr;
}

// Null means "memory only": callers skip the write and still succeed. The state is checked at each
// call, so a box closed through the store is noticed too.
std::shared_ptr<Box> GameBook::boxForWrite() const
{
    return !m_closed && m_box && m_box->isOpen() ? m_box : nullptr;
}

void GameBook::sortGames()
{
    // Stable, so games sharing a number keep their list order: after an import, those already
    // listed come before the new ones.
    std::stable_sort(m_games.begin(), m_games.end(),
                     [](const GamePtr &a, const GamePtr &b) { return a->number < b->number; });
}

QList<PrizePtr> GameBook::prizesOf(const Game &game) const
{
    QList<PrizePtr> out;
    for (const PrizePtr &prize : m_prizes) {
        // An id that matches no prize read by open() is left out of the result.
        if (game.prizeIds.contains(prize->id))
            out.append(prize);
    }
    return out;
}

QStringList GameBook::gameTypes()
{
    return {GameType::FullCard, GameType::Quine, GameType::DoubleQuine, GameType::Other};
}

QStringList GameBook::gameStates()
{
    return {GameState::Draft, GameState::Started, GameState::Done};
}

// ---- creation -------------------------------------------------------------

qint64 GameBook::nextGameNumber() const
{
    // Games whose deletion can be undone keep their numbers: a new game goes
    // after them too, so that "Annuler" never gives two games one number.
    qint64 highest = m_deleted.highest([](const GamePtr &g) { return g->number; }, qint64(0));
    for (const GamePtr &game : m_games)
        highest = std::max(highest, game->number);
    // The count matters when numbers repeat: three games all numbered 1 give highest 1 and count
    // 3, so the next is 4. Games 1, 2 and 7, with 7 deleted but undoable, give 8.
    const qint64 count = qint64(m_games.size()) + m_deleted.recordCount();
    // After the highest number, so that a new game never repeats a number
    // (the draw plays the games in number order).
    return std::max(highest, count) + 1;
}

GameBook::Creation GameBook::createGame(const QString &prize)
{
    const qint64 n = nextGameNumber();
    // Reached when a game already holds the maximum; refused before anything is built or written.
    if (n > IntegerRanges::GameNumber.max)
        return {Outcome::failure(EditorTexts::numbersExhaustedText()), nullptr};
    auto game = std::make_shared<Game>(n, QStringLiteral("Partie %1").arg(n), GameType::FullCard,
                                       prize, false, false, GameState::Draft, QList<qint64>(),
                                       QString(), true);
    if (std::shared_ptr<Box> box = boxForWrite()) {
        try {
            box->putMany(entriesOf({game}));
        } catch (const std::exception &e) {
            return {Outcome::failure(notSavedText(EditorTexts::GameNotSaved, e)), nullptr};
        }
    }
    // No sort is needed: the new number is above that of every listed game.
    m_games.append(game);
    return {Outcome::success(), game};
}

// ---- the form -------------------------------------------------------------

void GameBook::setType(const GamePtr &game, const QString &type)
{
    game->type = type;
}

// Only leaving another state for draft counts, as setState() then clears the drawn numbers; draft
// to draft needs no notice.
bool GameBook::needsDraftNotice(const Game &game, const QString &state)
{
    return state == GameState::Draft && game.state != GameState::Draft;
}

// A text that is neither Started nor Done is stored as given, with the flags of a draft.
void GameBook::setState(const GamePtr &game, const QString &state)
{
    Game &g = *game;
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
}

void GameBook::setResetGame(const GamePtr &game, bool reset)
{
    game->resetGame = reset;
}

void GameBook::setPrize(const GamePtr &game, const QString &prize)
{
    game->prize = prize;
}

void GameBook::togglePrize(const GamePtr &game, const QString &prizeId)
{
    QStringList &ids = game->prizeIds;
    // removeAll also drops repeated ids, so one toggle is enough to deselect a prize.
    if (ids.contains(prizeId))
        ids.removeAll(prizeId);
    else
        ids.append(prizeId);
}

Outcome GameBook::save(const GamePtr &game, const QString &prize, const QString &typeManual)
{
    // A game without a type would never have its winners searched.
    if (game->type.trimmed().isEmpty())
        return Outcome::failure(EditorTexts::TypeRequired);
    // The form's texts go onto a copy, so a failed write leaves `game` untouched. On success the
    // fields are assigned back into the same object, and every holder of the pointer, the list
    // included, sees them.
    auto next = copyOf(game);
    next->prize = prize;
    next->typeManual = typeManual;
    if (std::shared_ptr<Box> box = boxForWrite()) {
        try {
            // `next` is handed over without another copy: it is private to this call and only read
            // afterwards.
            box->putMany({{BoxKey(next->id), Value(next)}});
        } catch (const std::exception &e) {
            return Outcome::failure(notSavedText(EditorTexts::GameNotSaved, e));
        }
    }
    *game = *next;
    return Outcome::success();
}

// ---- deletion and undo ----------------------------------------------------

GameBook::Deletion GameBook::removeGames(const QList<GamePtr> &games)
{
    if (std::shared_ptr<Box> box = boxForWrite()) {
        QList<BoxKey> keys;
        for (const GamePtr &game : games)
            keys.append(BoxKey(game->id));
        try {
            box->removeMany(keys);
        } catch (const std::exception &e) {
            return {Outcome::failure(notSavedText(EditorTexts::DeletionNotSaved, e)), -1, 0};
        }
    }
    // removeOne compares pointers, not fields, so callers must pass the objects from games(); a
    // copy with the same id would stay listed.
    for (const GamePtr &game : games)
        m_games.removeOne(game);
    return {Outcome::success(), m_deleted.add(games), int(games.size())};
}

Outcome GameBook::undoDeletion(int token)
{
    if (!m_deleted.contains(token))
        return Outcome::success();
    // Peeked, not taken: the entry leaves the ledger only after the write, so a failed undo can be
    // retried with the same token.
    const QList<GamePtr> games = m_deleted.peek(token);
    if (std::shared_ptr<Box> box = boxForWrite()) {
        try {
            // The same records with all their fields: ids, numbers and drawn
            // numbers come back unchanged.
            box->putMany(entriesOf(games));
        } catch (const std::exception &e) {
            return Outcome::failure(notSavedText(EditorTexts::UndoNotSaved, e));
        }
    }
    m_deleted.forget(token);
    m_games.append(games);
    // Puts the games back in their places: 1, 3 with 2 appended becomes 1, 2, 3.
    sortGames();
    return Outcome::success();
}

void GameBook::forgetDeletion(int token)
{
    m_deleted.forget(token);
}

// ---- draws exchange -------------------------------------------------------

int GameBook::writeExport(const QString &folder) const
{
    const QString path = folder + QLatin1Char('/') + EditorTexts::ExportFileName;
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failed export
    // leaves an earlier file intact.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throwNotWritten(path, file);
    // Exports the games as they stand in memory, unsaved edits included. A failed write is
    // remembered by QSaveFile and makes commit() return false.
    file.write(toCompactJsonArray(m_games));
    if (!file.commit())
        throwNotWritten(path, file);
    return int(m_games.size());
}

DrawsImport GameBook::importFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Impossible de lire %1 : %2").arg(path, file.errorString()));
    const nlohmann::ordered_json value = parseJson(file.readAll());
    if (!value.is_array())
        throw Error(EditorTexts::NotAGameList);

    DrawsImport result;
    if (value.empty()) {
        result.emptyFile = true;
        return result;
    }
    QList<GamePtr> games;
    int position = 0;
    for (const nlohmann::ordered_json &element : value) {
        // Counts refused elements too, from 1: if the second of three is bad, it is reported at
        // position 2.
        ++position;
        try {
            games.append(std::make_shared<Game>(Game::fromJson(element)));
        } catch (const Error &e) {
            ++result.skipped;
            result.refused.append({position, e.message()});
            printLine(EditorTexts::ImportElementError + e.message());
        }
    }
    if (std::shared_ptr<Box> box = boxForWrite(); box && !games.isEmpty()) {
        try {
            box->putMany(entriesOf(games));
        } catch (const std::exception &e) {
            // `imported` is still 0 here, while the refused elements stay in the result.
            result.outcome = Outcome::failure(notSavedText(EditorTexts::ImportNotSaved, e));
            return result;
        }
    }
    m_games.append(games);
    result.imported = int(games.size());
    sortGames();
    return result;
}

} // namespace ferovine
