#include "ui/editors/gamelistmodel.h"

namespace ferovine {

QString gameStateLabel(const QString &state)
{
    if (state == GameState::Draft)
        return QStringLiteral("Brouillon");
    if (state == GameState::Started)
        return QStringLiteral("Démarrée");
    if (state == GameState::Done)
        return QStringLiteral("Terminée");
    return QString();
}

QColor gameStateColor(const QString &state)
{
    if (state == GameState::Done)
        return QColor(0x4c, 0xaf, 0x50);
    if (state == GameState::Started)
        return QColor(0xff, 0xc1, 0x07);
    if (state == GameState::Draft)
        return QColor(0x21, 0x96, 0xf3);
    return QColor(0x9e, 0x9e, 0x9e);
}

QVariant GameListModel::recordData(const Game &game, int role) const
{
    switch (role) {
    case NumberRole:
        return game.number;
    case TitleRole:
    case Qt::DisplayRole:
        return game.title;
    case TypeRole:
        return game.type;
    case PrizeRole:
        return game.prize;
    case GameStateRole:
        return game.state;
    case StateLabelRole:
        return gameStateLabel(game.state);
    case StateColorRole:
        return gameStateColor(game.state);
    case HasWinnerRole:
        return !game.winner.isEmpty();
    case MarkedRole:
        return isMarked(&game);
    default:
        return {};
    }
}

QHash<int, QByteArray> GameListModel::roleNames() const
{
    return {
        {NumberRole, "number"},       {TitleRole, "title"},
        {TypeRole, "gameType"},       {PrizeRole, "prize"},
        {GameStateRole, "gameState"}, {StateLabelRole, "stateLabel"},
        {StateColorRole, "stateColor"}, {HasWinnerRole, "hasWinner"},
        {MarkedRole, "marked"},
    };
}

} // namespace ferovine
