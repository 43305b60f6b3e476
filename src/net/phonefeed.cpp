#include "net/phonefeed.h"

#include "draw/drawsession.h"
#include "draw/winnerindex.h"
#include "models/lottocard.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace ferovine::PhoneFeed {

QByteArray stateJson(const DrawSession &session, quint64 seq)
{
    QJsonArray lots;
    for (const QString &name : session.headerPrizes())
        lots.append(name);
    const QString type = session.currentType();
    const QJsonObject game{
        {QStringLiteral("numero"), session.displayedGameNumber()},
        {QStringLiteral("type"), type},
        {QStringLiteral("lots"), lots},
        {QStringLiteral("libre"), session.freeDraw()},
        {QStringLiteral("lignes"), rowsNeeded(winningRuleFor(type))},
    };
    QJsonArray last;
    for (int n : {session.lastNumber(), session.secondLastNumber(), session.thirdLastNumber()}) {
        if (n > 0)
            last.append(n);
    }
    QJsonArray drawn;
    for (int n : session.drawnNumbers())
        drawn.append(n);
    QJsonArray winners;
    for (const auto &card : session.winners())
        winners.append(qint64(card->number));
    const QJsonObject state{
        {QStringLiteral("seq"), qint64(seq)},
        {QStringLiteral("partie"), game},
        {QStringLiteral("derniers"), last},
        {QStringLiteral("tires"), drawn},
        {QStringLiteral("gagnants"), winners},
    };
    return QJsonDocument(state).toJson(QJsonDocument::Compact);
}

QByteArray cardJson(const DrawSession &session, qint64 number)
{
    for (const auto &card : session.cards()) {
        if (card->number != number || card->state != CardState::Sold)
            continue;
        QJsonArray grid;
        for (const auto &row : card->numbersList) {
            QJsonArray cells;
            for (qint64 cell : row)
                cells.append(cell);
            grid.append(cells);
        }
        const QJsonObject out{{QStringLiteral("numero"), qint64(card->number)},
                              {QStringLiteral("grille"), grid}};
        return QJsonDocument(out).toJson(QJsonDocument::Compact);
    }
    return {};
}

} // namespace ferovine::PhoneFeed
