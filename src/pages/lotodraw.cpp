// The draw page: drawing, undoing and resetting numbers, the sound, the
// winner search and the card checker.
#include "loto.h"

#include "lotoboard.h"
#include "lotolog.h"
#include "lotosound.h"
#include "lotoworker.h"
#include "models/game.h"
#include "models/lottocard.h"
#include "shell/preferences.h"

#include <QRandomGenerator>
#include <algorithm>

namespace ferovine {

namespace {

// The card numbers listed in a game's winner text ("12, 30").
QSet<QString> listedWinners(const QString &text)
{
    // An empty text splits into one empty string, which matches no card number, so a game without
    // winners needs no special case.
    const QStringList parts = text.split(QStringLiteral(", "));
    return QSet<QString>(parts.cbegin(), parts.cend());
}

} // namespace

// ---- numbers ---------------------------------------------------------------

void LotoPageState::appendDrawn(int n)
{
    // The list keeps the draw order, needed for undo and for the last three numbers; the set
    // answers whether a number is out. The two must change together.
    m_drawnNumbers.append(n);
    m_drawnSet.insert(n);
    // Numbers start at 1 and cells at 0, so number 90 turns cell 89.
    m_board->setCell(n - 1, true, true);
}

void LotoPageState::takeTailNumbers()
{
    // After 5, 17 and 42 the three fields hold 42, 17 and 5. With fewer numbers drawn, the fields
    // left over are 0, which is not a drawable number.
    const qsizetype size = m_drawnNumbers.size();
    m_lastNumber = size >= 1 ? m_drawnNumbers.at(size - 1) : 0;
    m_secondLastNumber = size >= 2 ? m_drawnNumbers.at(size - 2) : 0;
    m_thirdLastNumber = size >= 3 ? m_drawnNumbers.at(size - 3) : 0;
}

void LotoPageState::restoreNumbers(const QList<qint64> &numbers)
{
    // Stored lists may come from an import: numbers outside 1..90 and
    // repeats are skipped.
    for (qint64 n : numbers) {
        if (DrawnSet::inRange(n) && !m_drawnSet.contains(n))
            appendDrawn(int(n));
    }
    takeTailNumbers();
}

void LotoPageState::clearNumbers(bool keepTurned)
{
    m_drawnNumbers.clear();
    m_drawnSet.clear();
    takeTailNumbers();
    m_board->clear(keepTurned);
}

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
    QSet<int> cells;
    for (int cell = 0; cell < LotoBoardModel::Size; ++cell) {
        if (m_board->isTurned(cell))
            cells.insert(cell);
    }
    return cells;
}

void LotoPageState::addNumber(int n)
{
    // A number out of range or already drawn changes nothing in this block, but the redraw and the
    // winner search below still run.
    if (DrawnSet::inRange(n) && !m_drawnSet.contains(n)) {
        appendDrawn(n);
        takeTailNumbers();
        if (m_soundEffects)
            playDrawSound();
        if (voiceAnnouncements())
            m_announcer->announce(frenchNumberWords(n), soundWillPlay());
        setDrawInProgress(true);
        if (m_currentGame) {
            // The game's own list follows m_drawnNumbers and is written after each number, so a
            // page opened later can restore the draw.
            m_currentGame->start();
            m_currentGame->drawnNumbersList.append(n);
            writeGame(*m_currentGame);
        }
    }
    emitDrawChanged();
    if (m_currentType.isEmpty())
        return;

    const QList<std::shared_ptr<LottoCard>> winners = findWinningCards();
    QList<std::shared_ptr<LottoCard>> newWinners;
    for (const auto &card : winners) {
        // Cards are compared by address, which works because the page shares one object per loaded
        // card. undoLastNumber leaves this set alone, so undoing a number and drawing it again
        // does not repeat the announcement.
        if (!m_winnerSet.contains(card.get()))
            newWinners.append(card);
    }
    if (newWinners.isEmpty())
        return;
    for (const auto &card : newWinners)
        m_winnerSet.insert(card.get());
    m_winnersFound.append(newWinners);
    // Announced once the records saying so are on the disk.
    onWorker([] {}, [this, newWinners] { announceWinners(newWinners); });
}

void LotoPageState::announceWinners(const QList<std::shared_ptr<LottoCard>> &cards)
{
    if (m_soundEffects)
        playDrawSound();
    QStringList lines;
    for (const auto &card : cards) {
        lines.append(winnerLine(*card));
        if (voiceAnnouncements())
            m_announcer->announce(winnerAnnouncement(card->number), soundWillPlay());
    }
    // The lines go out in both cases; the option only decides whether a dialog is requested as
    // well.
    emit winnersAnnounced(lines);
    if (m_notifyWinners)
        emit winnerDialogRequested(lines);
}

int LotoPageState::randomDraw()
{
    // Picks among the numbers still left rather than retrying random ones, so one pick is enough
    // even near the end. If only 4 and 90 remain, the index is 0 or 1 and either gives a new
    // number. Returns 0 when all are out.
    QList<int> left;
    for (int n = 1; n <= LotoBoardModel::Size; ++n) {
        if (!m_drawnSet.contains(n))
            left.append(n);
    }
    if (left.isEmpty())
        return 0;
    QRandomGenerator generator(QRandomGenerator::system()->generate());
    const int n = left.at(int(generator.bounded(quint32(left.size()))));
    addNumber(n);
    return n;
}

void LotoPageState::undoLastNumber()
{
    if (m_drawnNumbers.isEmpty()) {
        emitDrawChanged();
        return;
    }
    const int n = m_drawnNumbers.takeLast();
    m_drawnSet.remove(n);
    takeTailNumbers();
    // The cell stays turned over and shows its blue face colour.
    m_board->setCell(n - 1, false, m_board->isTurned(n - 1));
    if (m_currentGame) {
        // The stored list may differ from the page's, since restoreNumbers skips repeats and bad
        // values. Only the last occurrence goes, and nothing is written if there is none.
        const qsizetype at = m_currentGame->drawnNumbersList.lastIndexOf(n);
        if (at >= 0) {
            m_currentGame->drawnNumbersList.remove(at);
            writeGame(*m_currentGame);
        }
    }
    showNotification(QStringLiteral("Dernier tirage annulé (%1)").arg(n));
    emitDrawChanged();
}

void LotoPageState::resetGame()
{
    setDrawInProgress(false);
    if (m_currentGame) {
        // The stored game is emptied too; otherwise the old numbers would come back when the page
        // is next opened.
        m_currentGame->drawnNumbersList.clear();
        writeGame(*m_currentGame);
    }
    clearNumbers(true);
    emitDrawChanged();
    showNotification(LotoText::ResetNotice);
}

bool LotoPageState::submitKeyboardEntry(const QString &text)
{
    if (text.isEmpty())
        return false;
    // The field takes digits only; anything else is ignored as an empty entry.
    if (!std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return false;
    bool ok = false;
    // Leading zeros are accepted, so 007 is read as 7, while 0 gets as far as the range notice.
    const qint64 value = text.toLongLong(&ok);
    if (!ok)
        return false; // too large for a 64-bit integer
    if (!DrawnSet::inRange(value)) {
        showNotification(LotoText::RangeNotice);
        return false;
    }
    if (m_drawnSet.contains(value)) {
        showNotification(QStringLiteral("Le numéro %1 a déjà été tiré").arg(text));
        return false;
    }
    addNumber(int(value));
    return true;
}

// ---- sound -----------------------------------------------------------------

bool LotoPageState::soundWillPlay() const
{
    // Same conditions as in playDrawSound, so the announcer is told about a sound exactly when one
    // is asked for.
    return m_audioReady && m_soundEffects && m_sound;
}

void LotoPageState::playDrawSound()
{
    if (!m_audioReady || !m_soundEffects || !m_sound)
        return;
    m_sound->play();
}

void LotoPageState::onPlayFailed(const QString &error)
{
    qCDebug(lcDraw).noquote() << "Error playing draw sound: " + error;
    // Stays off, in this and later visits, until switched on again.
    setSoundEffects(false);
}

// ---- winners ---------------------------------------------------------------

QList<std::shared_ptr<LottoCard>> LotoPageState::findWinningCards()
{
    QList<std::shared_ptr<LottoCard>> result;
    const QList<int> positions = m_winnerIndex.winners(m_drawnSet, winningRuleFor(m_currentType));
    if (positions.isEmpty())
        return result;
    // Numbers already in the winner text, so that a card which still wins on later draws is not
    // added at each of them.
    QSet<QString> listed;
    if (m_currentGame)
        listed = listedWinners(m_currentGame->winner);
    for (int position : positions) {
        // Positions refer to the order of the box. m_cards cannot be used here because openChecker
        // sorts it.
        const std::shared_ptr<LottoCard> &card = m_cardsInBoxOrder.at(position);
        result.append(card);
        // A card already flagged is as stored: writing it again would change nothing.
        if (!card->winner) {
            card->winner = true;
            writeCard(*card);
        }
        // In a free draw there is no game to hold a winner text, but the card's own flag is still
        // saved.
        if (!m_currentGame)
            continue;
        const QString number = QString::number(card->number);
        if (listed.contains(number))
            continue;
        QString &text = m_currentGame->winner;
        // With "12" stored, card 30 gives "12, 30". The separator must stay the one listedWinners
        // splits on.
        text = text.isEmpty() ? number : text + QStringLiteral(", ") + number;
        listed.insert(number);
        writeGame(*m_currentGame);
    }
    return result;
}

QString LotoPageState::winnerLine(const LottoCard &card)
{
    return QStringLiteral("Carton: #%1 - propriétaire: %2")
        .arg(card.number)
        .arg(card.buyer.value_or(QString()));
}

void LotoPageState::openChecker()
{
    std::stable_sort(m_cards.begin(), m_cards.end(),
                     [](const auto &a, const auto &b) { return a->number < b->number; });
    // Rebuilt from the sorted cards at each opening. The "value" entry is the plain number as
    // text, the form cardByNumberText can parse.
    m_checkerCards.clear();
    m_checkerCards.reserve(m_cards.size());
    for (const auto &card : m_cards) {
        m_checkerCards.append(QVariantMap{
            {QStringLiteral("text"), QStringLiteral("Carton n°%1").arg(card->number)},
            {QStringLiteral("value"), QString::number(card->number)}});
    }
    emit checkerChanged();
}

std::shared_ptr<LottoCard> LotoPageState::cardByNumberText(const QString &value) const
{
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    if (!ok)
        return {};
    // If two cards share a number, the first in box order is returned. Text that is not a number
    // gives null above, as does an unknown number here.
    const auto card = std::find_if(m_cardsInBoxOrder.cbegin(), m_cardsInBoxOrder.cend(),
                                   [number](const auto &c) { return c->number == number; });
    return card != m_cardsInBoxOrder.cend() ? *card : nullptr;
}

bool LotoPageState::isWinningCard(const QString &value) const
{
    const std::shared_ptr<LottoCard> card = cardByNumberText(value);
    // Checks the winners found by this page, not card->winner: that flag is stored with the card
    // and may date from an earlier visit.
    return card && m_winnerSet.contains(card.get());
}

QVariantMap LotoPageState::describeCard(const QString &value) const
{
    const std::shared_ptr<LottoCard> card = cardByNumberText(value);
    // This map holds no other key, so callers need to test "found" before reading the rest.
    if (!card)
        return {{QStringLiteral("found"), false}};

    QVariantList rows;
    for (const auto &row : card->numbersList) {
        QVariantList cells;
        for (qint64 cell : row) {
            cells.append(QVariantMap{{QStringLiteral("value"), cell},
                                     {QStringLiteral("drawn"), m_drawnSet.contains(cell)}});
        }
        // Wrapped in a QVariant on purpose: appending the list itself would join its cells to rows
        // and lose the division into lines.
        rows.append(QVariant(cells));
    }

    const WinningRule rule = winningRuleFor(m_currentType);
    const CardProgress progress = cardProgress(card->numbersList, m_drawnSet, rule);
    QVariantList missing;
    QStringList missingWords;
    for (int n : progress.missing) {
        missing.append(n);
        missingWords.append(QString::number(n));
    }
    QString missingText;
    // The order of the tests matters. An irregular grid is reported whatever the rule, and a type
    // that never wins gives no text, before an empty missing list can be read as a complete card.
    // Missing 7 and 42 end the text with "7, 42".
    if (!progress.regular)
        missingText = QStringLiteral("Grille irrégulière : ce carton ne peut pas gagner");
    else if (rule == WinningRule::Never)
        missingText = QString();
    else if (missing.isEmpty())
        missingText = QStringLiteral("Aucun numéro manquant (%1)").arg(m_currentType);
    else
        missingText = QStringLiteral("Numéros manquants (%1) : %2").arg(m_currentType, missingWords.join(QStringLiteral(", ")));

    return {{QStringLiteral("found"), true},
            {QStringLiteral("number"), card->number},
            {QStringLiteral("buyer"), card->buyer.value_or(QString())},
            {QStringLiteral("rows"), rows},
            {QStringLiteral("completeRows"), progress.completeRows},
            {QStringLiteral("rowsText"), QStringLiteral("Lignes complètes : %1 / 3").arg(progress.completeRows)},
            {QStringLiteral("missing"), missing},
            {QStringLiteral("missingText"), missingText}};
}

// ---- near wins -------------------------------------------------------------

void LotoPageState::refreshNearWins()
{
    // Kept in a member so that nearWinText need not search the cards at each call. emitDrawChanged
    // and emitGameChanged refresh it before they signal.
    m_nearWinCount = m_winnerIndex.nearWinCount(m_drawnSet, winningRuleFor(m_currentType));
}

QString LotoPageState::nearWinText() const
{
    // Stays empty until the cards are loaded, when a count of 0 would mean nothing, and for types
    // without a winning rule.
    if (!m_loaded || winningRuleFor(m_currentType) == WinningRule::Never)
        return {};
    // The plural starts at two, as French requires: 0 and 1 give "carton", 3 gives "cartons".
    return QStringLiteral("À 1 numéro : %1 carton%2")
        .arg(m_nearWinCount)
        .arg(m_nearWinCount > 1 ? QStringLiteral("s") : QString());
}

} // namespace ferovine
