/*
 * Drives the passage from one game to the next: show() takes a snapshot of the games and asks for
 * a dialog, then cancel() or confirm() carries its answer to the evening. m_marking links the two
 * steps: it remembers that opening the dialog finished the game in play, which cancel() must undo
 * and confirm() must follow with the next game. The evening must be set before any of these calls.
 */
#include "ui/draw/gameprogress.h"

#include "evening/evening.h"

namespace ferovine {

GameProgress::GameProgress(QObject *parent)
    : QObject(parent)
{
}

void GameProgress::showFailure(const QString &error)
{
    if (!error.isEmpty())
        emit notice(error, false);
}

void GameProgress::show(bool markCurrentGameAsCompleted)
{
    DrawSession &draw = m_evening->draw();
    DrawSession::Progress progress;
    if (markCurrentGameAsCompleted) {
        // Without a game in play there is nothing to finish, and no dialog opens.
        if (!draw.currentGame())
            return; // only reached while a planned game is in play
        const GameFinishing finishing = m_evening->finishGame();
        if (!finishing.outcome) {
            showFailure(finishing.outcome.error); // the game stays in play, unfinished
            return;
        }
        progress = finishing.progress;
    } else {
        progress = draw.progress(false);
    }
    m_highlight = progress.highlight;
    m_games.clear();
    for (const DrawSession::ProgressGame &game : std::as_const(progress.games))
        m_games.append(QVariantMap{{QStringLiteral("number"), game.number},
                                   {QStringLiteral("type"), game.type},
                                   {QStringLiteral("prize"), game.prize},
                                   {QStringLiteral("winner"), game.winner},
                                   {QStringLiteral("done"), game.done},
                                   {QStringLiteral("resetGame"), game.resetGame},
                                   {QStringLiteral("highlighted"), game.highlighted}});
    // The summary's "Annuler" leaves the finished game as it is.
    m_marking = markCurrentGameAsCompleted && !progress.summary;
    // The list, the highlight and the marking are all set by now, so the dialog requested next
    // opens on the new state.
    emit changed();
    if (progress.summary)
        emit summaryDialogRequested();
    else
        emit progressDialogRequested();
}

void GameProgress::cancel()
{
    // Resumes the game only if show() finished it; a dialog opened just to look changes nothing.
    if (m_marking)
        showFailure(m_evening->resumeGame().error);
    m_marking = false;
}

void GameProgress::confirm()
{
    const bool marking = m_marking;
    // Cleared before going on, so a later cancel() cannot resume a game already left behind.
    m_marking = false;
    if (marking)
        nextGame();
}

void GameProgress::nextGame()
{
    const DrawSession::NextGame next = m_evening->beginNextGame();
    // A failure does not end the method: the step is still examined, so a dialog or a second
    // notice can follow the error.
    if (!next.outcome)
        showFailure(next.outcome.error);
    if (next.step == DrawSession::NextStep::NoGameLeft)
        emit drawsFinishedDialogRequested();
    else if (next.step == DrawSession::NextStep::Begun && next.numbersCleared)
        emit notice(DrawText::ResetNotice, true);
}

void GameProgress::enterFreeDraw()
{
    m_evening->continueInFreeDraw();
    emit notice(DrawText::ResetNotice, true);
}

void GameProgress::nextFreeGame(bool reset)
{
    m_evening->draw().nextFreeGame(reset);
    if (reset)
        emit notice(DrawText::ResetNotice, true);
}

} // namespace ferovine
