/*
 * Turns the draw session into what the phones read: the state of the draw as compact JSON, a table
 * of the sold grids, and one card as JSON. Session fields are copied into values that no longer
 * depend on it, so only the first two steps need the session; a card is later written from the
 * table alone.
 */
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
    // A value of 0 or less is left out, the order is kept: 42, 0, 0 gives [42].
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
    // QJsonValue has no unsigned 64-bit form, hence the cast of seq.
    const QJsonObject state{
        {QStringLiteral("seq"), qint64(seq)},
        {QStringLiteral("partie"), game},
        {QStringLiteral("derniers"), last},
        {QStringLiteral("tires"), drawn},
        {QStringLiteral("gagnants"), winners},
    };
    return QJsonDocument(state).toJson(QJsonDocument::Compact);
}

SoldGrids soldGrids(const DrawSession &session)
{
    SoldGrids out;
    for (const auto &card : session.cards()) {
        // When a number comes up twice among the sold cards, the first one is kept.
        if (card->state == CardState::Sold && !out.contains(card->number))
            out.insert(card->number, card->numbersList);
    }
    return out;
}

QByteArray cardJson(qint64 number, const Grid &grid)
{
    // Written by hand, since digits and punctuation need no escaping: card 7 with rows 0,12 and
    // 5,0 gives {"numero":7,"grille":[[0,12],[5,0]]}.
    QByteArray out = "{\"numero\":" + QByteArray::number(number) + ",\"grille\":[";
    for (qsizetype r = 0; r < grid.size(); ++r) {
        out += r ? ",[" : "[";
        for (qsizetype c = 0; c < grid[r].size(); ++c) {
            if (c)
                out += ',';
            out += QByteArray::number(grid[r][c]);
        }
        out += ']';
    }
    return out + "]}";
}

} // namespace ferovine::PhoneFeed
