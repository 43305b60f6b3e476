#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <utility>

namespace ferovine {

// The transient notices of a list page, and the undo of its deletions. The
// token of the deletion whose notice is shown stays here, in C++: the view
// only shows the notice and reports its action ("Annuler") or its end.
// A new notice ends the previous one, so its deletion becomes final. A
// notice may carry another action instead (« Ouvrir le dossier »), also kept
// here until the notice ends.
class NoticeSource : public QObject {
    Q_OBJECT
    QML_ANONYMOUS

public:
    static constexpr int NoticeDuration = 2000;
    static constexpr int UndoNoticeDuration = 5000;
    // A write the disk refused stays long enough to be read in a noisy hall.
    static constexpr int FailureNoticeDuration = 5000;
    inline static const QString UndoAction = QStringLiteral("Annuler");

    using QObject::QObject;

    // The deletion whose notice is shown, or -1.
    int shownUndoToken() const { return m_undoToken; }

    // The action button of the notice: "Annuler" undoes the deletion it
    // shows; any other action runs once.
    Q_INVOKABLE void undoShownDeletion()
    {
        if (auto action = std::exchange(m_action, {})) {
            action();
            return;
        }
        const int token = std::exchange(m_undoToken, -1);
        if (token >= 0)
            undoDeletion(token);
    }
    // The notice has gone (its time ran out, or another replaced it).
    Q_INVOKABLE void noticeClosed() { endUndo(); }

signals:
    // `action` is the text of the notice's button ("Annuler" for a deletion),
    // empty for none; `icon` names a Material icon or is empty.
    void notify(const QString &message, int duration, const QString &icon, const QString &action);

protected:
    void showNotice(const QString &message, int duration = NoticeDuration,
                    const QString &icon = QString())
    {
        endUndo();
        emit notify(message, duration, icon, QString());
    }
    // The notice of a failed action: its French text, with the warning icon.
    void showFailure(const QString &message)
    {
        showNotice(message, FailureNoticeDuration, QStringLiteral("warning"));
    }
    void showUndoNotice(const QString &message, int token, const QString &icon = QString())
    {
        endUndo();
        m_undoToken = token;
        emit notify(message, UndoNoticeDuration, icon, UndoAction);
    }
    // A notice with a button other than "Annuler"; `action` runs when it is pressed.
    void showActionNotice(const QString &message, int duration, const QString &icon,
                          const QString &actionText, std::function<void()> action)
    {
        endUndo();
        m_action = std::move(action);
        emit notify(message, duration, icon, actionText);
    }

    virtual void undoDeletion(int token) = 0;
    virtual void forgetDeletion(int token) = 0;

private:
    void endUndo()
    {
        m_action = {};
        const int token = std::exchange(m_undoToken, -1);
        if (token >= 0)
            forgetDeletion(token);
    }

    int m_undoToken = -1;
    std::function<void()> m_action;
};

} // namespace ferovine
