// The draw page: the header, the progression from game to game, free-draw
// mode and the game edit dialog.
#include "loto.h"

#include "lotoboard.h"
#include "models/game.h"
#include "models/lottocard.h"
#include "models/prize.h"

#include <algorithm>

namespace ferovine {

// ---- header ----------------------------------------------------------------

QStringList LotoPageState::gameTypes()
{
    // The order sets the dropdown's index: the full card is 0 and "Autre" is 3. The empty string
    // at the end makes an unset type an entry of its own at index 4, so it is not taken for a
    // custom type.
    return {GameType::FullCard, GameType::Quine, GameType::DoubleQuine, GameType::Other, QString()};
}

int LotoPageState::currentTypeIndex() const
{
    // A custom type such as "Tombola" gives -1 here and falls back to index 3.
    const qsizetype index = gameTypes().indexOf(m_currentType);
    // A custom type of "Autre" is not an entry: the dropdown shows "Autre".
    return index >= 0 ? int(index) : int(gameTypes().indexOf(GameType::Other));
}

void LotoPageState::setCurrentType(const QString &type)
{
    if (type == m_currentType)
        return;
    m_currentType = type;
    emitGameChanged();
}

QString LotoPageState::headerTitle() const
{
    // Game 4 in free draw with 12 numbers drawn reads "Tirage 4 (libre) #12".
    return QStringLiteral("Tirage %1%2 #%3")
        .arg(m_displayedGameNumber)
        .arg(m_freeDraw ? QStringLiteral(" (libre)") : QString())
        .arg(m_drawnNumbers.size());
}

QStringList LotoPageState::getSelectedPrizesForGame(const Game &game) const
{
    QStringList names;
    if (game.prizeIds.isEmpty() || !m_prizesBox)
        return names;
    // The names come in the order of m_prizes, not of the game's ids, and an id with no matching
    // prize is skipped.
    for (const auto &prize : m_prizes) {
        if (game.prizeIds.contains(prize->id))
            names.append(prize->name);
    }
    return names;
}

QStringList LotoPageState::headerPrizes() const
{
    // The typed prize text is used only when no prize ids are set. A game with ids that match
    // nothing gives an empty list, not that text.
    if (!m_currentGame || m_currentGame->prizeIds.isEmpty())
        return m_displayedPrize.isEmpty() ? QStringList() : QStringList{m_displayedPrize};
    return getSelectedPrizesForGame(*m_currentGame);
}

// ---- progression -----------------------------------------------------------

void LotoPageState::showGameProgressDialog(bool markCurrentGameAsCompleted)
{
    if (markCurrentGameAsCompleted) {
        if (!m_currentGame)
            return; // only reached while a planned game is in play
        // Set before the search and the count below: the highlight then lands on the first game
        // still to play, and finishing the last open game leads to the summary. With games 1 and 2
        // of 5 done and game 3 marked here, the highlight is index 3 and the count is 3.
        m_currentGame->done = true;
        writeGame(*m_currentGame);
    }
    const auto highlighted =
        markCurrentGameAsCompleted
            ? std::find_if(m_games.cbegin(), m_games.cend(), [](const auto &g) { return !g->done; })
            : std::find(m_games.cbegin(), m_games.cend(), m_currentGame);
    // -1 when no game is left to play or the current game is not in the list; no row is
    // highlighted then.
    m_progressHighlight = highlighted == m_games.cend() ? -1 : int(highlighted - m_games.cbegin());
    m_progressGames.clear();
    qsizetype doneCount = 0;
    for (qsizetype i = 0; i < m_games.size(); ++i) {
        const Game &game = *m_games.at(i);
        doneCount += game.done ? 1 : 0;
        m_progressGames.append(QVariantMap{
            {QStringLiteral("number"), game.number},
            {QStringLiteral("type"), game.getType()},
            {QStringLiteral("prize"), game.prize},
            {QStringLiteral("winner"), game.winner},
            {QStringLiteral("done"), game.done},
            {QStringLiteral("resetGame"), game.resetGame},
            {QStringLiteral("highlighted"), i == m_progressHighlight}});
    }
    // An empty game list also counts as a summary, since 0 equals 0.
    const bool summary = doneCount == m_games.size();
    // The summary's "Annuler" leaves the finished game as it is.
    m_progressMarking = markCurrentGameAsCompleted && !summary;
    emit progressChanged();
    if (summary)
        emit summaryDialogRequested();
    else
        emit progressDialogRequested();
}

void LotoPageState::cancelGameProgress()
{
    // Undoes the mark that showGameProgressDialog() stored, in memory and in the record. When the
    // dialog was opened just to look, the flag is false and the game's state is not touched.
    if (m_progressMarking && m_currentGame) {
        m_currentGame->done = false;
        writeGame(*m_currentGame);
    }
    m_progressMarking = false;
}

void LotoPageState::confirmGameProgress()
{
    // The flag is cleared before moving on, so a second confirmation cannot skip a game.
    const bool marking = m_progressMarking;
    m_progressMarking = false;
    if (marking)
        nextGame();
}

void LotoPageState::nextGame()
{
    if (!m_currentGame)
        return;
    setDrawInProgress(false);
    m_currentGame->finish();
    writeGame(*m_currentGame);
    // The search starts after the current game, so games before it are not visited. If the current
    // game is not in the list the range is empty, and the condition below avoids stepping past the
    // end.
    const auto current = std::find(m_games.cbegin(), m_games.cend(), m_currentGame);
    const auto next = std::find_if(current == m_games.cend() ? current : current + 1,
                                   m_games.cend(), [](const auto &g) { return !g->done; });
    // The finished game stays current when nothing follows it.
    if (next == m_games.cend()) {
        emit drawsFinishedDialogRequested();
        return;
    }
    beginGame(*next);
}

void LotoPageState::beginGame(const std::shared_ptr<Game> &game)
{
    m_currentGame = game;
    m_currentType = game->getType();
    m_displayedGameNumber = int(game->number);
    m_displayedPrize = game->prize;
    m_winnersFound.clear();
    m_winnerSet.clear();
    // The reset comes before the restore below, so that it cannot wipe numbers that were just put
    // back.
    if (game->resetGame) {
        // The previous game's record keeps its numbers.
        clearNumbers(false);
        showNotification(LotoText::ResetNotice);
    }
    // Numbers already on the board (kept from the previous game) are not repeated.
    if (game->started && !game->drawnNumbersList.isEmpty())
        restoreNumbers(game->drawnNumbersList);
    // Emitted last, so that listeners read the new game's complete state.
    emitDrawChanged();
    emitGameChanged();
}

void LotoPageState::enterFreeDraw()
{
    m_freeDraw = true;
    // Without a current game, nextGame() and the marking in showGameProgressDialog() return at
    // once, and headerPrizes() falls back to the displayed text.
    m_currentGame.reset();
    m_winnersFound.clear();
    m_winnerSet.clear();
    resetGame();
    ++m_displayedGameNumber;
    m_displayedPrize.clear();
    emitGameChanged();
}

// Moves to another game outside the plan. Without a reset the drawn numbers stay on the board
// while the displayed number still goes up by one.
void LotoPageState::nextFreeGame(bool reset)
{
    m_freeDraw = true;
    m_currentGame.reset();
    m_winnersFound.clear();
    m_winnerSet.clear();
    if (reset)
        resetGame();
    ++m_displayedGameNumber;
    m_displayedPrize.clear();
    emitGameChanged();
}

// ---- game edit dialog ------------------------------------------------------

void LotoPageState::setEditNumberText(const QString &text)
{
    if (text == m_editNumberText)
        return;
    m_editNumberText = text;
    emit editFieldsChanged();
}

void LotoPageState::setEditPrizeText(const QString &text)
{
    if (text == m_editPrizeText)
        return;
    m_editPrizeText = text;
    emit editFieldsChanged();
}

void LotoPageState::setEditCustomTypeText(const QString &text)
{
    if (text == m_editCustomTypeText)
        return;
    m_editCustomTypeText = text;
    emit editFieldsChanged();
}

void LotoPageState::editGame()
{
    m_editNumberText = QString::number(m_displayedGameNumber);
    // A custom type shows as "Autre" with its text in the custom field.
    if (!gameTypes().contains(m_currentType) && m_editCustomTypeText.isEmpty())
        m_editCustomTypeText = m_currentType;
    emit editFieldsChanged();
}

bool LotoPageState::validateGameEdit()
{
    // The number is read before anything is changed: on "12a" or an empty text the type, the prize
    // and the typed texts all stay as they were. Spaces around the number are accepted.
    bool ok = false;
    const int number = m_editNumberText.trimmed().toInt(&ok);
    if (!ok)
        return false;
    // A type already custom also takes the typed text, so it can be renamed. A listed type such as
    // the quine ignores the custom field.
    if (m_currentType == GameType::Other || !gameTypes().contains(m_currentType))
        m_currentType = m_editCustomTypeText;
    m_displayedGameNumber = number;
    m_displayedPrize = m_editPrizeText;
    m_editNumberText.clear();
    m_editPrizeText.clear();
    // editGame() fills this field only when it is empty, so a text left here would hide the next
    // custom type.
    m_editCustomTypeText.clear();
    emit editFieldsChanged();
    emitGameChanged();
    return true;
}

} // namespace ferovine
