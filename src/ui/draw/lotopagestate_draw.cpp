// The draw page: drawing, undoing and resetting numbers through the session,
// the sound and the voice, the winners' announcement and the header's texts.
#include "ui/draw/lotopagestate.h"

#include "draw/drawlog.h"
#include "ui/draw/lotoboardmodel.h"
#include "ui/draw/drawsound.h"
#include "models/lottocard.h"

namespace ferovine {

// ---- numbers ---------------------------------------------------------------

QList<QColor> LotoPageState::boardColors() const
{
    QList<QColor> colors;
    colors.reserve(LotoBoardModel::Size);
    for (int cell = 0; cell < LotoBoardModel::Size; ++cell)
        colors.append(m_board->cellColor(cell));
    return colors;
}

QSet<int> LotoPageState::turnedCells() const
{
    // These are cell indexes, not numbers: number 1 turned gives 0 in the set.
    QSet<int> cells;
    for (int cell = 0; cell < LotoBoardModel::Size; ++cell) {
        if (m_board->isTurned(cell))
            cells.insert(cell);
    }
    return cells;
}

void LotoPageState::addNumber(int n)
{
    drawNumber(n);
}

// The common path of addNumber(), randomDraw() and submitKeyboardEntry(). The result tells whether
// the number was added; winners are looked at apart from that, because a number already drawn
// repeats the search and may still bring new ones.
bool LotoPageState::drawNumber(int n)
{
    const DrawSession::Draw draw = m_session->addNumber(n);
    // Heard once the number is on the disk.
    if (draw.added) {
        if (m_options->soundEffects())
            playDrawSound();
        // The second argument tells the announcer whether the draw sound goes with these words.
        if (voiceOn())
            m_announcer->announce(frenchNumberWords(n), soundWillPlay());
    }
    showFailure(draw.outcome);
    if (!draw.newWinners.isEmpty())
        announceWinners(draw.newWinners);
    return draw.added;
}

// The sound is asked for once per batch, while the voice, the lines and the banners go card by
// card: three winners give one sound and three of each of the others.
void LotoPageState::announceWinners(const QList<std::shared_ptr<LottoCard>> &cards)
{
    if (m_options->soundEffects())
        playDrawSound();
    QStringList lines;
    for (const auto &card : cards) {
        lines.append(winnerLine(*card));
        if (voiceOn())
            m_announcer->announce(winnerAnnouncement(card->number), soundWillPlay());
    }
    // Sent whatever the options say; the banners and the dialog below depend on notifyWinners.
    emit winnersAnnounced(lines);
    if (m_options->notifyWinners()) {
        QStringList banners;
        for (const auto &card : cards)
            banners.append(publicBanner(*card));
        // The banners hold this batch alone, the dialog all lines since it opened. If card 12 wins
        // and then card 39 while the dialog is open, the second call sends one banner, for 39, and
        // two dialog lines.
        emit publicBannersRequested(banners);
        // Winners found while the dialog is open are added to it.
        m_winnerLines.append(lines);
        emit winnerLinesChanged();
        emit winnerDialogRequested(m_winnerLines);
    }
}

// Must be called when the dialog closes, or its old lines come back with the next winners. The
// game's own winners stay in the session.
void LotoPageState::winnerDialogClosed()
{
    if (m_winnerLines.isEmpty())
        return;
    m_winnerLines.clear();
    emit winnerLinesChanged();
}

// A card without a buyer still gets the "buyer" key, with an empty text, so QML finds the same
// three keys in each map.
QVariantList LotoPageState::gameWinners() const
{
    QVariantList out;
    for (const auto &card : m_session->winners())
        out.append(QVariantMap{{QStringLiteral("number"), QVariant::fromValue(card->number)},
                               {QStringLiteral("buyer"), card->buyer.value_or(QString())},
                               {QStringLiteral("line"), winnerLine(*card)}});
    return out;
}

QStringList LotoPageState::publicWinners() const
{
    QStringList out;
    for (const auto &card : m_session->winners()) {
        const QString name = DrawSession::hallName(*card, m_options->showWinnerNames());
        // The name is put in last, so a percent sign followed by a digit inside it is not taken
        // for a place to fill.
        out.append(name.isEmpty() ? QString::number(card->number)
                                  : QStringLiteral("%1 - %2").arg(card->number).arg(name));
    }
    return out;
}

QString LotoPageState::publicBanner(const LottoCard &card) const
{
    QString text = QStringLiteral("Carton n° %1 gagnant !").arg(card.number);
    const QString name = DrawSession::hallName(card, m_options->showWinnerNames());
    if (!name.isEmpty())
        text += QLatin1Char('\n') + name;
    return text;
}

// 0 from the session means there is nothing to pick. A picked number is returned only if
// drawNumber() added it, so a refused write gives 0 as well.
int LotoPageState::randomDraw()
{
    const int n = m_session->pickRandomNumber();
    return n != 0 && drawNumber(n) ? n : 0;
}

// Three ends: a failure shows its error, number 0 means nothing was undone and shows nothing, and
// any other number is named in the notice.
void LotoPageState::undoLastNumber()
{
    const DrawSession::Undo undo = m_session->undoLastNumber();
    if (!undo.outcome)
        showFailure(undo.outcome);
    else if (undo.number != 0)
        showNotification(QStringLiteral("Dernier tirage annulé (%1)").arg(undo.number));
}

void LotoPageState::resetGame()
{
    const Outcome outcome = m_session->resetDraw();
    if (outcome)
        showNotification(LotoText::ResetNotice);
    else
        showFailure(outcome);
}

// The session reads the text. A notice means the entry is refused and is shown as it is; number 0
// without a notice draws nothing and says nothing. On false the view keeps the typed text.
bool LotoPageState::submitKeyboardEntry(const QString &text)
{
    const DrawSession::KeyboardEntry entry = m_session->readKeyboardEntry(text);
    if (!entry.notice.isEmpty()) {
        showNotification(entry.notice);
        return false;
    }
    return entry.number != 0 && drawNumber(entry.number);
}

// ---- sound -----------------------------------------------------------------

bool LotoPageState::soundWillPlay() const
{
    // m_audioReady turns true once the player reports a successful load, so a number drawn before
    // that is silent and its sound is not kept for later.
    return m_audioReady && m_options->soundEffects() && m_sound;
}

// Also runs when the checker scans a card, so the test is made here and not left to the callers.
void LotoPageState::playDrawSound()
{
    if (!soundWillPlay())
        return;
    m_sound->play();
}

void LotoPageState::onPlayFailed(const QString &error)
{
    qCDebug(lcDraw).noquote() << "Error playing draw sound: " + error;
    // Stays off, in this and later visits, until switched on again.
    m_options->setSoundEffects(false);
}

// ---- winners ---------------------------------------------------------------

QList<std::shared_ptr<LottoCard>> LotoPageState::findWinningCards()
{
    // Shows a failed write but announces nothing: sound, voice and dialog belong to
    // announceWinners().
    const DrawSession::WinnerSearch search = m_session->findWinningCards();
    showFailure(search.outcome);
    return search.cards;
}

QString LotoPageState::winnerLine(const LottoCard &card)
{
    return QStringLiteral("Carton: #%1 - propriétaire: %2").arg(card.number).arg(card.buyer.value_or(QString()));
}

QList<std::shared_ptr<LottoCard>> LotoPageState::cards() const
{
    return m_checker->isOpened() ? m_session->cardsByNumber() : m_session->cards();
}

// ---- header ----------------------------------------------------------------

QString LotoPageState::headerTitle() const
{
    return QStringLiteral("Tirage %1%2 #%3")
        .arg(m_session->displayedGameNumber())
        .arg(m_session->freeDraw() ? QStringLiteral(" (libre)") : QString())
        .arg(m_session->drawnCount());
}

// Empty when the session does not count near wins, which differs from a count of zero: 0 gives "0
// carton", 1 gives "1 carton" and 3 gives "3 cartons".
QString LotoPageState::nearWinText() const
{
    if (!m_session->nearWinsCounted())
        return {};
    const int count = m_session->nearWinCount();
    return QStringLiteral("À 1 numéro : %1 carton%2").arg(count).arg(count > 1 ? QStringLiteral("s") : QString());
}

} // namespace ferovine
