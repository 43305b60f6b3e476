#pragma once

#include "ui/editors/gamelistmodel.h"
#include "games/gamebook.h"
#include "ui/components/listpagestate.h"
#include "ui/editors/prizelistmodel.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QSet>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace ferovine {

class Evening;

// The game editor's page: exposes a GameBook (the games, their rules and
// their writes) with the list of the list pages (ListPageState; its rule:
// the game ticked becomes current, and on unticking the last game still
// marked), the current game's form fields, the deletion question and the
// notices. The view only binds and forwards gestures.
class EditorPageState : public ferovine::ListPageState, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT

    Q_PROPERTY(bool initialized READ initialized NOTIFY initializedChanged)
    Q_PROPERTY(GameListModel *games READ model CONSTANT)
    Q_PROPERTY(int gameCount READ gameCount NOTIFY shownChanged)
    Q_PROPERTY(QVariantMap currentGame READ currentGame NOTIFY currentGameChanged)
    Q_PROPERTY(QVariantList prizeChips READ prizeChips NOTIFY currentGameChanged)
    Q_PROPERTY(QVariantList selectedPrizes READ selectedPrizes NOTIFY currentGameChanged)
    Q_PROPERTY(bool hasChanges READ hasChanges NOTIFY hasChangesChanged)
    // The form's two text fields; writing them is the user typing.
    Q_PROPERTY(QString prizeField READ prizeField WRITE setPrizeField NOTIFY fieldsChanged)
    Q_PROPERTY(QString typeManualField READ typeManualField WRITE setTypeManualField NOTIFY fieldsChanged)
    Q_PROPERTY(QStringList gameTypes READ gameTypes CONSTANT)
    Q_PROPERTY(QStringList gameStates READ gameStates CONSTANT)
    // The label and the colour of each entry of gameStates, in the same order.
    Q_PROPERTY(QStringList gameStateLabels READ gameStateLabels CONSTANT)
    Q_PROPERTY(QVariantList gameStateColors READ gameStateColors CONSTANT)
    // The game type whose text the user writes in the custom field.
    Q_PROPERTY(QString otherType READ otherType CONSTANT)

public:
    // For QML: the evening of the engine's application; opens when complete.
    explicit EditorPageState(QObject *parent = nullptr);
    // For tests and tools: an explicit evening; call start().
    explicit EditorPageState(Evening &evening, QObject *parent = nullptr);
    ~EditorPageState() override;

    void classBegin() override;
    void componentComplete() override { start(); }

    // Opening: the games box and its games, then the prizes.
    void start();
    // Leaving: closes every open box; the undo of a deletion is dropped.
    Q_INVOKABLE void leave();

    bool initialized() const { return m_initialized; }
    GameListModel *model() { return &m_model; }
    int gameCount() const { return int(book().games().size()); }
    QVariantMap currentGame() const;
    QVariantList prizeChips() const;
    QVariantList selectedPrizes() const;
    bool hasChanges() const { return m_changes; }
    QString prizeField() const { return m_prizeField; }
    void setPrizeField(const QString &text);
    QString typeManualField() const { return m_typeManualField; }
    void setTypeManualField(const QString &text);
    static QStringList gameTypes();
    static QStringList gameStates();
    static QStringList gameStateLabels();
    static QVariantList gameStateColors();
    static QString otherType();

    GameBook &book() const;
    const QList<GamePtr> &gameList() const { return book().games(); }
    const QList<GamePtr> &shownGames() const { return m_list.shown(); }
    const QList<GamePtr> &markedGames() const { return m_list.marked(); }
    GamePtr current() const { return m_list.current(); }
    const QList<PrizePtr> &prizes() const { return book().prizes(); }
    bool hasBox() const { return book().hasBox(); }

    // ---- list ----
    // Recomputes the shown games from the search text: every word in the
    // title, the type or the free-text prize.
    Q_INVOKABLE void filterGames() { m_list.refilter(); }
    // The prizes of the prizes list that `game` references, in the list's order.
    QList<PrizePtr> getSelectedPrizesForGame(const Game &game) const;

    // ---- creation and form ----
    qint64 nextGameNumber() const { return book().nextGameNumber(); }
    Q_INVOKABLE void addGame();
    Q_INVOKABLE void setType(const QString &type);
    // True when choosing `state` must first show the information dialog.
    Q_INVOKABLE bool needsDraftNotice(const QString &state) const;
    Q_INVOKABLE void setGameState(const QString &state);
    Q_INVOKABLE void setResetGame(bool reset);
    Q_INVOKABLE void togglePrize(const QString &prizeId);
    // "Sauvegarder": writes the current game only; on failure the notice says
    // so and the form keeps its fields and its changes.
    Q_INVOKABLE void save();
    // "Ignorer": clears the changes flag, nothing else.
    Q_INVOKABLE void discard();

    // ---- deletion ----
    // "Supprimer les parties sélectionnées": asks for confirmation.
    Q_INVOKABLE void requestDelete();
    // Deletes the games at once (the answer "Oui").
    void _handleDelete(const QList<GamePtr> &games) { m_list.deleteRecords(games, false); }

    // ---- draws exchange ----
    Q_INVOKABLE void exportDraws(const QUrl &folder);
    Q_INVOKABLE void importDraws(const QUrl &file);

signals:
    void initializedChanged();
    void currentGameChanged();
    void hasChangesChanged();
    void fieldsChanged();

protected:
    void undoDeletion(int token) override;
    void forgetDeletion(int token) override;

private:
    void _showNotification(const QString &message);
    bool removeGames(const QList<GamePtr> &games);
    void loadFields(const QString &prize, const QString &typeManual);
    void setChanges(bool changes);
    void currentEdited();

    Evening *m_evening = nullptr;
    bool m_started = false;
    bool m_left = false;
    bool m_initialized = false;
    GameListModel m_model;
    ListController<Game> m_list;
    QString m_prizeField;
    QString m_typeManualField;
    bool m_changes = false;
};

} // namespace ferovine
