#pragma once

#include "models/game.h"
#include "ui/components/shownlistmodel.h"

#include <QColor>
#include <QtQml/qqmlregistration.h>

namespace ferovine {

using GamePtr = std::shared_ptr<Game>;

// The label of a game state word ("Brouillon", "Démarrée", "Terminée"), or "".
QString gameStateLabel(const QString &state);
// The colour of a game state word: done green, started amber, draft blue, else grey.
QColor gameStateColor(const QString &state);

// The shown games of the game editor, one row per game.
class GameListModel : public ShownListModel<Game> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by EditorPageState")

public:
    enum Role {
        NumberRole = Qt::UserRole + 1,
        TitleRole,
        TypeRole,
        PrizeRole,
        GameStateRole,
        StateLabelRole,
        StateColorRole,
        HasWinnerRole,
        MarkedRole,
    };
    Q_ENUM(Role)

    explicit GameListModel(QObject *parent = nullptr) : ShownListModel<Game>(parent) {}

    QHash<int, QByteArray> roleNames() const override;

protected:
    QVariant recordData(const Game &game, int role) const override;
};

} // namespace ferovine
