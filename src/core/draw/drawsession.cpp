/*
 * Runs a lotto draw: the numbers on the board, the cards they make win and the passage from one
 * planned game to the next, or a free draw when no game is in play. load reads the boxes and adopt
 * installs the result. addNumber then stores a number, puts it on the board, searches the index
 * for winners and announces the new ones. m_current is the index in m_games of the game in play,
 * or -1; winners are kept as positions in m_cards, as m_index gives them. Stored records are
 * changed as copies that replace the old ones only after the write succeeds.
 */
#include "drawsession.h"

#include "models/error.h"
#include "models/game.h"
#include "models/lottocard.h"
#include "models/prize.h"
#include "shell/savefailure.h"
#include "store/box.h"
#include "store/boxstore.h"

#include "drawlog.h"
#include <QRandomGenerator>
#include <algorithm>

namespace ferovine {

Q_LOGGING_CATEGORY(lcDraw, "ferovine.draw")

namespace {

// The card numbers listed in a game's winner text ("12, 30").
QSet<QString> listedWinners(const QString &text)
{
    const QStringList parts = text.split(QStringLiteral(", "));
    return QSet<QString>(parts.cbegin(), parts.cend());
}

} // namespace

DrawSession::DrawSession(BoxStore &store, QObject *parent)
    : QObject(parent), m_store(store), m_currentType(gameTypes().constFirst())
{
}

DrawSession::~DrawSession() = default;

// ---- opening and closing ----------------------------------------------------

DrawSession::Loaded DrawSession::load(BoxStore &store)
{
    // Nothing here touches a member; adopt does that. A failure ends the reading at that point,
    // and what was read before stays in the result: if the games box fails, the cards are still
    // there to draw with.
    Loaded result;
    try {
        result.cardsBox = store.open(QString::fromLatin1(CardsBoxName));
        result.cards = result.cardsBox->valuesOf<LottoCard>();
        result.index.build(result.cards);
        result.gamesBox = store.open(QString::fromLatin1(GamesBoxName));
        result.games = result.gamesBox->valuesOf<Game>();
        result.prizesBox = store.open(QString::fromLatin1(PrizesBoxName));
        result.prizes = result.prizesBox->valuesOf<Prize>();
    } catch (const Error &e) {
        result.error = e.message();
    } catch (const std::exception &e) {
        result.error = QString::fromLocal8Bit(e.what());
    }
    if (!result.error.isEmpty())
        result.error = QStringLiteral("Données inaccessibles : %1").arg(result.error);
    return result;
}

QString DrawSession::adopt(Loaded loaded)
{
    // A new opening keeps nothing of the former one.
    clearNumbers(false);
    clearWinners();
    m_drawInProgress = false;
    m_games.clear();
    m_current = -1;
    m_freeDraw = true;
    m_displayedGameNumber = 1;
    m_displayedPrize.clear();
    m_currentType = gameTypes().constFirst();
    m_cardsBox = std::move(loaded.cardsBox);
    m_cards = std::move(loaded.cards);
    m_index = std::move(loaded.index);
    m_gamesBox = std::move(loaded.gamesBox);
    // Without a games box the values set above stand: a free draw shown as game 1.
    if (m_gamesBox) {
        m_games = std::move(loaded.games);
        chooseGame();
    }
    m_prizesBox = std::move(loaded.prizesBox);
    m_prizes = std::move(loaded.prizes);
    if (!loaded.error.isEmpty())
        qCWarning(lcDraw).noquote() << loaded.error;
    // Set even after a failed load. refresh must come after chooseGame, since it counts with the
    // type and the numbers that the game brings.
    m_loaded = true;
    refresh();
    emit gameChanged();
    emit changed();
    return loaded.error;
}

QString DrawSession::open()
{
    return adopt(load(m_store));
}

void DrawSession::close()
{
    try {
        m_store.closeAll();
    } catch (const std::exception &e) {
        qCWarning(lcDraw) << "Closing the boxes failed:" << e.what();
    }
    // Dropped even if closing failed. Cards and games stay in memory, but a later write finds a
    // null box and ends in a failed Outcome.
    m_cardsBox.reset();
    m_gamesBox.reset();
    m_prizesBox.reset();
}

void DrawSession::chooseGame()
{
    // Games sharing a number keep the box's order.
    std::stable_sort(m_games.begin(), m_games.end(),
                     [](const auto &a, const auto &b) { return a->number < b->number; });
    const auto unfinished = std::find_if(m_games.cbegin(), m_games.cend(),
                                         [](const auto &game) { return !game->done; });
    if (unfinished == m_games.cend())
        return; // free-draw mode
    // m_games must keep this order from now on, since m_current is an index into it. With game 1
    // done and games 2 and 3 open, it becomes 1.
    m_current = int(unfinished - m_games.cbegin());
    const Game &game = **unfinished;
    m_freeDraw = false;
    m_displayedGameNumber = int(game.number);
    m_displayedPrize = game.prize;
    m_currentType = game.getType();
    if (game.started)
        restoreNumbers(game.drawnNumbersList);
}

// ---- numbers -----------------------------------------------------------------

void DrawSession::appendDrawn(int n)
{
    // The caller has checked the range and repeats. m_drawn keeps the order for undo, m_drawnSet
    // answers whether a number is out, and m_turned keeps a number even after it is undone.
    m_drawn.append(n);
    m_drawnSet.insert(n);
    m_turned.insert(n);
}

void DrawSession::restoreNumbers(const QList<qint64> &numbers)
{
    // Stored lists may come from an import: numbers outside 1..90 and
    // repeats are skipped.
    for (qint64 n : numbers) {
        // A list of 5, 91, 5, 12 puts 5 and 12 on the board. The range test runs on the 64-bit
        // value, before the cast could cut it. Only the board changes, not the stored list.
        if (DrawnSet::inRange(n) && !m_drawnSet.contains(n))
            appendDrawn(int(n));
    }
}

void DrawSession::clearNumbers(bool keepTurned)
{
    m_drawn.clear();
    m_drawnSet.clear();
    if (!keepTurned)
        m_turned.clear();
}

void DrawSession::clearWinners()
{
    m_winnerOrder.clear();
    m_winnerSet.clear();
}

void DrawSession::refresh()
{
    // A cached count: call this after each change of the drawn numbers or of the type, before the
    // signals go out.
    m_nearWinCount = m_index.nearWinCount(m_drawnSet, winningRuleFor(m_currentType));
}

std::shared_ptr<Game> DrawSession::currentGame() const
{
    return m_current >= 0 ? m_games.at(m_current) : nullptr;
}

std::shared_ptr<Game> DrawSession::copyOfCurrentGame() const
{
    // A copy to edit freely: the record in m_games stays as it was if the write fails.
    return m_current >= 0 ? std::make_shared<Game>(*m_games.at(m_current)) : nullptr;
}

Outcome DrawSession::writeCurrentGame(const std::shared_ptr<Game> &next, const QString &what)
{
    // Needs a game in play, as m_current is used below as an index without a check. The box is
    // written before m_games, so memory does not get ahead of the store.
    try {
        if (!m_gamesBox)
            throw Error(QStringLiteral("boîte des parties fermée"));
        m_gamesBox->put(next->id, Value(next));
    } catch (const std::exception &e) {
        qCWarning(lcDraw) << "Game not written:" << e.what();
        return Outcome::failure(notSavedText(what, e));
    }
    m_games[m_current] = next;
    return Outcome::success();
}

DrawSession::Draw DrawSession::addNumber(int n)
{
    // A number out of range or already out is not added, yet the winner search below still runs,
    // so sending it again after a failed winner write tries that write once more.
    Draw draw;
    if (DrawnSet::inRange(n) && !m_drawnSet.contains(n)) {
        if (m_current >= 0) {
            auto next = copyOfCurrentGame();
            next->start();
            next->drawnNumbersList.append(n);
            draw.outcome = writeCurrentGame(
                next, QStringLiteral("Le tirage du %1 n'a pas pu être enregistré").arg(n));
            // Nothing on the board has changed yet, so the same number can be sent again.
            if (!draw.outcome)
                return draw;
        }
        appendDrawn(n);
        m_drawInProgress = true;
        draw.added = true;
        refresh();
        emit numberDrawn(n);
        emit changed();
    }
    if (m_currentType.isEmpty())
        return draw;

    const WinnerSearch search = findWinningCards();
    // This can report a failure while added is true: the number is stored and shown, only the
    // winners are not.
    draw.outcome = search.outcome;
    if (!search.outcome)
        return draw;
    // Only cards not announced before: with positions 4 and 9 known, a search giving 2, 4 and 9
    // announces 2.
    QList<int> fresh;
    for (qsizetype i = 0; i < search.cards.size(); ++i) {
        const int position = search.positions.at(i);
        if (!m_winnerSet.contains(position)) {
            fresh.append(position);
            draw.newWinners.append(search.cards.at(i));
        }
    }
    if (fresh.isEmpty())
        return draw;
    for (int position : fresh)
        m_winnerSet.insert(position);
    m_winnerOrder.append(fresh);
    emit winnersFound(draw.newWinners);
    emit changed();
    return draw;
}

int DrawSession::pickRandomNumber() const
{
    QList<int> left;
    for (int n = 1; n <= 90; ++n) {
        if (!m_drawnSet.contains(n))
            left.append(n);
    }
    // 0 lies outside the drawable range and tells the caller that all 90 are out.
    if (left.isEmpty())
        return 0;
    QRandomGenerator generator(QRandomGenerator::system()->generate());
    // bounded excludes its limit: with 3 numbers left the index is 0, 1 or 2. The number is only
    // chosen here; addNumber draws it.
    return left.at(int(generator.bounded(quint32(left.size()))));
}

DrawSession::KeyboardEntry DrawSession::readKeyboardEntry(const QString &text) const
{
    // An entry leaves with a number, a notice or neither, which means ignore it: "07" gives 7,
    // "91" the range notice.
    KeyboardEntry entry;
    // The field takes digits only; anything else is ignored as an empty entry.
    if (text.isEmpty()
        || !std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return entry;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok)
        return entry; // too large for a 64-bit integer
    if (!DrawnSet::inRange(value))
        entry.notice = DrawText::RangeNotice;
    else if (m_drawnSet.contains(value))
        entry.notice = QStringLiteral("Le numéro %1 a déjà été tiré").arg(text);
    else
        entry.number = int(value);
    return entry;
}

DrawSession::Undo DrawSession::undoLastNumber()
{
    Undo undo;
    if (m_drawn.isEmpty())
        return undo;
    const int n = m_drawn.constLast();
    if (m_current >= 0) {
        // A number kept on the board from the previous game may be absent from this game's list;
        // then only the board changes.
        const qsizetype at = m_games.at(m_current)->drawnNumbersList.lastIndexOf(n);
        if (at >= 0) {
            auto next = copyOfCurrentGame();
            next->drawnNumbersList.remove(at);
            undo.outcome = writeCurrentGame(
                next, QStringLiteral("L'annulation du tirage du %1 n'a pas pu être enregistrée").arg(n));
            if (!undo.outcome)
                return undo;
        }
    }
    // The winners already found stay in m_winnerSet, so drawing the number again does not announce
    // them twice.
    m_drawn.removeLast();
    m_drawnSet.remove(n);
    // The cell stays turned over and shows its undrawn colour.
    undo.number = n;
    refresh();
    emit numberUndone(n);
    emit changed();
    return undo;
}

Outcome DrawSession::resetDraw()
{
    if (m_current >= 0) {
        auto next = copyOfCurrentGame();
        next->drawnNumbersList.clear();
        const Outcome written =
            writeCurrentGame(next, QStringLiteral("La remise à 0 du tirage n'a pas pu être enregistrée"));
        if (!written)
            return written;
    }
    m_drawInProgress = false;
    clearNumbers(true);
    refresh();
    emit drawReset();
    emit changed();
    return Outcome::success();
}

// ---- winners -------------------------------------------------------------------

DrawSession::WinnerSearch DrawSession::findWinningCards()
{
    // Two writes, the cards' flags and then the game's text, each skipped when it would change
    // nothing, so a search that failed halfway can simply be run again.
    WinnerSearch search;
    const QList<int> positions = m_index.winners(m_drawnSet, winningRuleFor(m_currentType));
    if (positions.isEmpty())
        return search;

    // The cards not flagged yet, flagged in one write.
    QList<std::pair<int, std::shared_ptr<LottoCard>>> flagged;
    QList<std::pair<BoxKey, Value>> entries;
    for (int position : positions) {
        const std::shared_ptr<LottoCard> &card = m_cards.at(position);
        if (card->winner)
            continue; // as stored: writing it again would change nothing
        auto next = std::make_shared<LottoCard>(*card);
        next->winner = true;
        flagged.append({position, next});
        entries.append({next->id, Value(next)});
    }
    if (!entries.isEmpty()) {
        try {
            if (!m_cardsBox)
                throw Error(QStringLiteral("boîte des cartons fermée"));
            m_cardsBox->putMany(entries);
        } catch (const std::exception &e) {
            qCWarning(lcDraw) << "Winner cards not written:" << e.what();
            search.outcome = Outcome::failure(
                notSavedText(QStringLiteral("Les cartons gagnants n'ont pas pu être enregistrés"), e));
            return search;
        }
        // The copies take the same positions, so m_index and the winner lists still point at the
        // right cards.
        for (const auto &[position, next] : flagged)
            m_cards[position] = next;
    }

    // Their numbers on the game in play, in the same order.
    if (m_current >= 0) {
        const Game &game = *m_games.at(m_current);
        QSet<QString> listed = listedWinners(game.winner);
        QString text = game.winner;
        // With "12, 30" stored and cards 30 and 45 winning, the text becomes "12, 30, 45"; numbers
        // already there are not moved.
        for (int position : positions) {
            const QString number = QString::number(m_cards.at(position)->number);
            if (listed.contains(number))
                continue;
            text = text.isEmpty() ? number : text + QStringLiteral(", ") + number;
            listed.insert(number);
        }
        if (text != game.winner) {
            auto next = copyOfCurrentGame();
            next->winner = text;
            search.outcome = writeCurrentGame(
                next, QStringLiteral("Les gagnants de la partie %1 n'ont pas pu être enregistrés")
                          .arg(next->number));
            // The cards are flagged by now; the next search skips them and only tries the text
            // again.
            if (!search.outcome)
                return search;
        }
    }
    for (int position : positions)
        search.cards.append(m_cards.at(position));
    // positions and cards match index by index, which addNumber relies on. Both stay empty after a
    // failure.
    search.positions = positions;
    return search;
}

QList<std::shared_ptr<LottoCard>> DrawSession::winners() const
{
    QList<std::shared_ptr<LottoCard>> cards;
    cards.reserve(m_winnerOrder.size());
    for (int position : m_winnerOrder)
        cards.append(m_cards.at(position));
    return cards;
}

QList<std::shared_ptr<LottoCard>> DrawSession::cardsByNumber() const
{
    // Sorts a copy: reordering m_cards itself would break the positions held in m_index and the
    // winner lists.
    QList<std::shared_ptr<LottoCard>> sorted = m_cards;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto &a, const auto &b) { return a->number < b->number; });
    return sorted;
}

int DrawSession::positionOfNumberText(const QString &value) const
{
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    if (!ok)
        return -1;
    const auto card = std::find_if(m_cards.cbegin(), m_cards.cend(),
                                   [number](const auto &c) { return c->number == number; });
    return card != m_cards.cend() ? int(card - m_cards.cbegin()) : -1;
}

bool DrawSession::isWinningCard(const QString &value) const
{
    const int position = positionOfNumberText(value);
    return position >= 0 && m_winnerSet.contains(position);
}

DrawSession::CardCheck DrawSession::describeCard(const QString &value) const
{
    CardCheck check;
    const int position = positionOfNumberText(value);
    if (position < 0)
        return check;
    const LottoCard &card = *m_cards.at(position);
    check.found = true;
    check.number = card.number;
    check.buyer = card.buyer.value_or(QString());
    for (const auto &row : card.numbersList) {
        QList<CheckedCell> cells;
        for (qint64 cell : row)
            cells.append({cell, m_drawnSet.contains(cell)});
        check.rows.append(cells);
    }
    const WinningRule rule = winningRuleFor(m_currentType);
    const CardProgress progress = cardProgress(card.numbersList, m_drawnSet, rule);
    check.completeRows = progress.completeRows;
    check.regular = progress.regular;
    check.typeWins = rule != WinningRule::Never;
    check.type = m_currentType;
    check.missing = progress.missing;
    return check;
}

bool DrawSession::nearWinsCounted() const
{
    return m_loaded && winningRuleFor(m_currentType) != WinningRule::Never;
}

QString DrawSession::hallName(const LottoCard &card, bool showNames)
{
    return showNames ? card.buyer.value_or(QString()).trimmed() : QString();
}

// ---- games and header ------------------------------------------------------------

QStringList DrawSession::gameTypes()
{
    return {GameType::FullCard, GameType::Quine, GameType::DoubleQuine, GameType::Other};
}

int DrawSession::currentTypeIndex() const
{
    const qsizetype index = gameTypes().indexOf(m_currentType);
    // A custom type of "Autre" is not an entry: the dropdown shows "Autre".
    return index >= 0 ? int(index) : int(gameTypes().indexOf(GameType::Other));
}

void DrawSession::setCurrentType(const QString &type)
{
    // A game is never played without a type.
    if (type == m_currentType || type.trimmed().isEmpty())
        return;
    m_currentType = type;
    refresh();
    emit gameChanged();
    emit changed();
}

QStringList DrawSession::getSelectedPrizesForGame(const Game &game) const
{
    QStringList names;
    if (game.prizeIds.isEmpty() || !m_prizesBox)
        return names;
    // Names come in the order of the prizes box, not of prizeIds, and an id absent from the box
    // adds nothing.
    for (const auto &prize : m_prizes) {
        if (game.prizeIds.contains(prize->id))
            names.append(prize->name);
    }
    return names;
}

QStringList DrawSession::headerPrizes() const
{
    const std::shared_ptr<Game> game = currentGame();
    // The plain prize text shows only when there is no game or it has no prize ids; a game with
    // ids shows the box names even if none is found.
    if (!game || game->prizeIds.isEmpty())
        return m_displayedPrize.isEmpty() ? QStringList() : QStringList{m_displayedPrize};
    return getSelectedPrizesForGame(*game);
}

bool DrawSession::applyGameEdit(const QString &numberText, const QString &prize, const QString &customType)
{
    bool ok = false;
    const int number = numberText.trimmed().toInt(&ok);
    if (!ok)
        return false;
    // customType counts only when "Autre" or a custom type is current; for another listed type the
    // typed text is ignored.
    const bool custom = m_currentType == GameType::Other || !gameTypes().contains(m_currentType);
    editGame(number, prize, custom ? customType : m_currentType);
    return true;
}

QString DrawSession::customTypeField(const QString &typed) const
{
    // A custom type shows as "Autre" with its text in the custom field.
    return !gameTypes().contains(m_currentType) && typed.isEmpty() ? m_currentType : typed;
}

void DrawSession::editGame(int number, const QString &prize, const QString &type)
{
    // Changes what is shown and played, not the stored game: nothing is written, and beginGame
    // replaces these values. The new type rules the next winner search.
    m_currentType = type;
    m_displayedGameNumber = number;
    m_displayedPrize = prize;
    refresh();
    emit gameChanged();
    emit changed();
}

// ---- progression -------------------------------------------------------------------

Outcome DrawSession::setCurrentGameDone(bool done)
{
    if (m_current < 0)
        return Outcome::success(); // only reached while a planned game is in play
    auto next = copyOfCurrentGame();
    next->done = done;
    const QString what = done ? QStringLiteral("La fin de la partie %1 n'a pas pu être enregistrée")
                              : QStringLiteral("La reprise de la partie %1 n'a pas pu être enregistrée");
    const Outcome written = writeCurrentGame(next, what.arg(next->number));
    if (written)
        emit changed();
    return written;
}

DrawSession::Progress DrawSession::progress(bool marking) const
{
    Progress progress;
    // With the game in play at 0 already done and the next one open, marking highlights 1;
    // otherwise 0 stays highlighted.
    const auto highlighted =
        marking ? std::find_if(m_games.cbegin(), m_games.cend(), [](const auto &g) { return !g->done; })
                : (m_current >= 0 ? m_games.cbegin() + m_current : m_games.cend());
    progress.highlight = highlighted == m_games.cend() ? -1 : int(highlighted - m_games.cbegin());
    qsizetype doneCount = 0;
    for (qsizetype i = 0; i < m_games.size(); ++i) {
        const Game &game = *m_games.at(i);
        doneCount += game.done ? 1 : 0;
        progress.games.append({game.number, game.getType(), game.prize, game.winner, game.done,
                               game.resetGame, i == progress.highlight});
    }
    // Also true when there are no games, 0 being equal to 0.
    progress.summary = doneCount == m_games.size();
    return progress;
}

DrawSession::NextGame DrawSession::nextGame()
{
    NextGame result;
    if (m_current < 0)
        return result;
    // The end is written first; if that fails, the game stays in play and the board is untouched.
    auto finished = copyOfCurrentGame();
    finished->finish();
    result.outcome = writeCurrentGame(
        finished, QStringLiteral("La fin de la partie %1 n'a pas pu être enregistrée").arg(finished->number));
    if (!result.outcome)
        return result;
    m_drawInProgress = false;
    // Looks only forward: an earlier game set back to not done is not returned to here.
    const auto next = std::find_if(m_games.cbegin() + m_current + 1, m_games.cend(),
                                   [](const auto &g) { return !g->done; });
    if (next == m_games.cend()) {
        // m_current, the board and the winners are left as they are for the finished game.
        result.step = NextStep::NoGameLeft;
        emit changed();
        return result;
    }
    result.step = NextStep::Begun;
    result.numbersCleared = (*next)->resetGame;
    beginGame(int(next - m_games.cbegin()));
    return result;
}

void DrawSession::beginGame(int index)
{
    // With 5 and 12 kept on the board and 12 and 40 stored for this game, the board ends as 5, 12,
    // 40. The clearing must come before the restoring, or the restored numbers would be lost.
    m_current = index;
    const Game &game = *m_games.at(index);
    m_currentType = game.getType();
    m_displayedGameNumber = int(game.number);
    m_displayedPrize = game.prize;
    clearWinners();
    // The previous game's record keeps its numbers.
    if (game.resetGame)
        clearNumbers(false);
    // Numbers already on the board (kept from the previous game) are not repeated.
    if (game.started && !game.drawnNumbersList.isEmpty())
        restoreNumbers(game.drawnNumbersList);
    refresh();
    emit gameChanged();
    emit changed();
}

void DrawSession::enterFreeDraw()
{
    m_freeDraw = true;
    // Must come before resetDraw, which would otherwise empty the stored numbers of the game just
    // played.
    m_current = -1;
    clearWinners();
    resetDraw(); // no game in play: nothing is written
    ++m_displayedGameNumber;
    m_displayedPrize.clear();
    refresh();
    emit gameChanged();
    emit changed();
}

void DrawSession::nextFreeGame(bool reset)
{
    m_freeDraw = true;
    m_current = -1;
    // With reset false the numbers stay but the winners are forgotten, so cards that still win are
    // announced again at the next number.
    clearWinners();
    if (reset)
        resetDraw();
    ++m_displayedGameNumber;
    m_displayedPrize.clear();
    refresh();
    emit gameChanged();
    emit changed();
}

} // namespace ferovine
