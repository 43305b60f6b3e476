/*
 * Turns a game into what a list row shows: its texts, a state label and colour, and its mark.
 * recordData() answers for a role and roleNames() gives the name by which QML reads it, so a new
 * role needs an entry in both. The label and colour functions stand outside the model and also
 * serve the editor page's lists of states.
 */
#include "ui/editors/gamelistmodel.h"

#include "ui/app/palette.h"

namespace ferovine {

QString gameStateLabel(const QString &state)
{
    if (state == GameState::Draft)
        return QStringLiteral("Brouillon");
    if (state == GameState::Started)
        return QStringLiteral("Démarrée");
    if (state == GameState::Done)
        return QStringLiteral("Terminée");
    // An unlisted state has no label but still gets a colour, gameUnknown, from gameStateColor().
    return QString();
}

QColor gameStateColor(const QString &state)
{
    if (state == GameState::Done)
        return QColor::fromRgba(palette::gameDone);
    if (state == GameState::Started)
        return QColor::fromRgba(palette::gameStarted);
    if (state == GameState::Draft)
        return QColor::fromRgba(palette::gameDraft);
    return QColor::fromRgba(palette::gameUnknown);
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
    // Qt::DisplayRole is absent here: it gives the title to C++ callers but has no name in QML.
    return {
        {NumberRole, "number"},       {TitleRole, "title"},
        {TypeRole, "gameType"},       {PrizeRole, "prize"},
        {GameStateRole, "gameState"}, {StateLabelRole, "stateLabel"},
        {StateColorRole, "stateColor"}, {HasWinnerRole, "hasWinner"},
        {MarkedRole, "marked"},
    };
}

} // namespace ferovine
