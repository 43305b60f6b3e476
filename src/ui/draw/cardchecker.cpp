/*
 * Lists, searches and describes the cards of a draw session for a checking dialog. setSession()
 * must come before the rest, since m_session starts null and the listing, the verdicts and the
 * scan all go through it. open() and setSearch() refill the model from cardsByNumber(), while the
 * verdicts and the scan ask the session and ignore the typed search.
 */
#include "ui/draw/cardchecker.h"
#include "ui/components/scananswer.h"

#include "draw/drawsession.h"

namespace ferovine {

CardChecker::CardChecker(QObject *parent)
    : QObject(parent), m_cards(new CheckerCardModel(this))
{
}

void CardChecker::open()
{
    m_opened = true;
    m_search.clear();
    emit searchChanged();
    // No mark set is given, so every row reads as unmarked.
    m_cards->setRows(m_session->cardsByNumber(), nullptr);
}

void CardChecker::setSearch(const QString &text)
{
    // Outer spaces do not count: typing a space after "12" leaves the search as it was, with no
    // signal and no new listing.
    const QString digits = text.trimmed();
    if (digits == m_search)
        return;
    m_search = digits;
    emit searchChanged();
    QList<std::shared_ptr<LottoCard>> shown;
    for (const auto &card : m_session->cardsByNumber()) {
        // Compares decimal text, not values: "1" keeps 1, 10 and 112 but not 21, and an emptied
        // field keeps every card.
        if (QString::number(card->number).startsWith(digits))
            shown.append(card);
    }
    m_cards->setRows(shown, nullptr);
}

bool CardChecker::isWinningCard(const QString &value) const
{
    return m_session->isWinningCard(value);
}

QVariantMap CardChecker::describeCard(const QString &value) const
{
    const DrawSession::CardCheck check = m_session->describeCard(value);
    if (!check.found)
        return {{QStringLiteral("found"), false}};
    QVariantList rows;
    for (const auto &row : check.rows) {
        QVariantList cells;
        for (const DrawSession::CheckedCell &cell : row)
            cells.append(QVariantMap{{QStringLiteral("value"), cell.value}, {QStringLiteral("drawn"), cell.drawn}});
        // The QVariant keeps the row as one nested element; appending the bare list would add its
        // cells to rows one by one.
        rows.append(QVariant(cells));
    }
    QVariantList missing;
    QStringList missingWords;
    for (int n : check.missing) {
        missing.append(n);
        missingWords.append(QString::number(n));
    }
    QString missingText;
    // The first case that fits decides: an irregular grid is reported even when numbers are
    // missing, and a type that does not win leaves the text empty. Otherwise missing 7 and 42 ends
    // the line with "7, 42".
    if (!check.regular)
        missingText = QStringLiteral("Grille irrégulière : ce carton ne peut pas gagner");
    else if (!check.typeWins)
        missingText = QString();
    else if (missing.isEmpty())
        missingText = QStringLiteral("Aucun numéro manquant (%1)").arg(check.type);
    else
        missingText = QStringLiteral("Numéros manquants (%1) : %2")
                          .arg(check.type, missingWords.join(QStringLiteral(", ")));
    return {{QStringLiteral("found"), true},
            {QStringLiteral("number"), check.number},
            {QStringLiteral("buyer"), check.buyer},
            {QStringLiteral("rows"), rows},
            {QStringLiteral("completeRows"), check.completeRows},
            {QStringLiteral("rowsText"), QStringLiteral("Lignes complètes : %1 / 3").arg(check.completeRows)},
            {QStringLiteral("missing"), missing},
            {QStringLiteral("missingText"), missingText}};
}

QVariantMap CardChecker::scannedCode(const QString &text)
{
    QVariantMap answer = scanAnswer(text, m_session->cards());
    if (answer.value(QStringLiteral("status")) == QLatin1String("card"))
        emit cardScanned();
    return answer;
}

} // namespace ferovine
