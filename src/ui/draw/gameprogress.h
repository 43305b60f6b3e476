#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace ferovine {

class Evening;

// From game to game on the draw page: the progress dialog (the evening's
// games, the next one highlighted), its answers, the next game and the free
// draw, through the evening's workflows (Evening::finishGame, ...). The view
// opens the dialogs it asks for and calls back with the answers.
class GameProgress : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by LotoPageState")

    // The dialog marks the game in play as completed (it comes back on "Annuler").
    Q_PROPERTY(bool marking READ marking NOTIFY changed)
    // The games: maps of "number", "type", "prize", "winner", "done",
    // "resetGame" and "highlighted".
    Q_PROPERTY(QVariantList games READ games NOTIFY changed)
    Q_PROPERTY(int highlight READ highlight NOTIFY changed)

public:
    explicit GameProgress(QObject *parent = nullptr);

    void setEvening(Evening *evening) { m_evening = evening; }

    bool marking() const { return m_marking; }
    QVariantList games() const { return m_games; }
    int highlight() const { return m_highlight; }

    // Opens the progress dialog; marking finishes the game in play first.
    // Every game done: the summary instead.
    Q_INVOKABLE void show(bool markCurrentGameAsCompleted = false);
    // "Annuler" of the progress dialog.
    Q_INVOKABLE void cancel();
    // "Démarrer la partie" or "Commencer".
    Q_INVOKABLE void confirm();
    Q_INVOKABLE void nextGame();
    // "Continuer" of "Tirages terminés", "Continuer en tirage libre" of the summary.
    Q_INVOKABLE void enterFreeDraw();
    // "Tirage suivant": the next free draw, the board cleared or kept.
    Q_INVOKABLE void nextFreeGame(bool reset);

signals:
    void changed();
    void progressDialogRequested();
    void summaryDialogRequested();
    void drawsFinishedDialogRequested();
    // A notice for the page; `resetStyle` for the board cleared.
    void notice(const QString &text, bool resetStyle);

private:
    void showFailure(const QString &error);

    Evening *m_evening = nullptr;
    bool m_marking = false;
    QVariantList m_games;
    int m_highlight = -1;
};

} // namespace ferovine
