// The draw page: the header, the progression from game to game, free-draw
// mode and the game edit dialog, through the session.
#include "ui/draw/lotopagestate.h"

#include "models/game.h"

namespace ferovine {

// ---- header ----------------------------------------------------------------

QStringList LotoPageState::gameTypes()
{
    return DrawSession::gameTypes();
}

int LotoPageState::currentTypeIndex() const
{
    return m_session->currentTypeIndex();
}

void LotoPageState::setCurrentType(const QString &type)
{
    m_session->setCurrentType(type);
}

QString LotoPageState::headerTitle() const
{
    return m_session->headerTitle();
}

QStringList LotoPageState::getSelectedPrizesForGame(const Game &game) const
{
    return m_session->getSelectedPrizesForGame(game);
}

QStringList LotoPageState::headerPrizes() const
{
    return m_session->headerPrizes();
}

// ---- progression -----------------------------------------------------------

void LotoPageState::showGameProgressDialog(bool markCurrentGameAsCompleted)
{
    // With true, the game is marked as done before the dialog opens, and the answer then keeps or
    // removes the mark: confirmGameProgress() goes on to the next game, cancelGameProgress() takes
    // the mark back. With false, the dialog only shows the progress and neither answer changes a
    // game.
    if (markCurrentGameAsCompleted) {
        if (!hasCurrentGame())
            return; // only reached while a planned game is in play
        const Outcome outcome = m_session->setCurrentGameDone(true);
        if (!outcome) {
            showFailure(outcome); // the game stays in play, unfinished
            return;
        }
    }
    // Asked for after the mark is written, so that the session answers with the game already done.
    const DrawSession::Progress progress = m_session->progress(markCurrentGameAsCompleted);
    m_progressHighlight = progress.highlight;
    m_progressGames = progress.games;
    // The summary's "Annuler" leaves the finished game as it is.
    m_progressMarking = markCurrentGameAsCompleted && !progress.summary;
    // The fields are filled before the signals, because the view reads them when it opens the
    // dialog.
    emit progressChanged();
    if (progress.summary)
        emit summaryDialogRequested();
    else
        emit progressDialogRequested();
}

// Takes back only a mark made for the dialog now open. The flag is then cleared, so a second
// cancel changes nothing.
void LotoPageState::cancelGameProgress()
{
    if (m_progressMarking)
        showFailure(m_session->setCurrentGameDone(false));
    m_progressMarking = false;
}

void LotoPageState::confirmGameProgress()
{
    // The flag is copied and cleared before nextGame(), whose signals may run view code: a cancel
    // coming from there must not unmark the finished game.
    const bool marking = m_progressMarking;
    m_progressMarking = false;
    if (marking)
        nextGame();
}

void LotoPageState::nextGame()
{
    const DrawSession::NextGame next = m_session->nextGame();
    // Shown first, and apart from the step: an error and the news that no game is left can both
    // appear. The reset notice appears only if a game began and numbers were cleared for it.
    showFailure(next.outcome);
    if (next.step == DrawSession::NextStep::NoGameLeft)
        emit drawsFinishedDialogRequested();
    else if (next.step == DrawSession::NextStep::Begun && next.numbersCleared)
        showNotification(LotoText::ResetNotice);
}

void LotoPageState::enterFreeDraw()
{
    m_session->enterFreeDraw();
    showNotification(LotoText::ResetNotice);
}

void LotoPageState::nextFreeGame(bool reset)
{
    m_session->nextFreeGame(reset);
    if (reset)
        showNotification(LotoText::ResetNotice);
}

// ---- game edit dialog ------------------------------------------------------

void LotoPageState::setEditNumberText(const QString &text)
{
    // An equal text sends no signal, so a field bound both ways does not keep calling itself. The
    // two setters below follow the same rule.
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

// Fills the number afresh each time but leaves the prize alone. The custom type is filled only
// when its field is empty, so text already typed there is kept.
void LotoPageState::editGame()
{
    m_editNumberText = QString::number(displayedGameNumber());
    // A custom type shows as "Autre" with its text in the custom field.
    if (!gameTypes().contains(currentType()) && m_editCustomTypeText.isEmpty())
        m_editCustomTypeText = currentType();
    emit editFieldsChanged();
}

// Returns false and keeps the fields when the number is not a whole number: " 12 " passes as 12,
// "12a" does not.
bool LotoPageState::validateGameEdit()
{
    bool ok = false;
    const int number = m_editNumberText.trimmed().toInt(&ok);
    if (!ok)
        return false;
    // The custom text is used both for "Autre" and for a type outside the list, as editGame()
    // shows such a type in that field.
    const QString type = currentType() == GameType::Other || !gameTypes().contains(currentType())
        ? m_editCustomTypeText
        : currentType();
    // Copied, like the type above, before the fields are emptied; the session receives the copies.
    const QString prize = m_editPrizeText;
    m_editNumberText.clear();
    m_editPrizeText.clear();
    m_editCustomTypeText.clear();
    emit editFieldsChanged();
    m_session->editGame(number, prize, type);
    return true;
}

} // namespace ferovine
