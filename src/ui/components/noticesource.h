#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <utility>

namespace ferovine {

// The transient notices of a list page, and the undo of its deletions. The
// token of the deletion whose notice is shown stays here, in C++: the view
// only shows the notice and reports its action ("Annuler") or its end.
// A new notice ends the previous one, so its deletion becomes final.
class NoticeSource : public QObject {
    Q_OBJECT
    QML_ANONYMOUS

public:
    static constexpr int NoticeDuration = 2000;
    static constexpr int UndoNoticeDuration = 5000;
    // A write the disk refused stays long enough to be read in a noisy hall.
    static constexpr int FailureNoticeDuration = 5000;

    using QObject::QObject;

    // The deletion whose notice is shown, or -1.
    int shownUndoToken() const { return m_undoToken; }

    // "Annuler" of the notice: undoes the deletion it shows.
    Q_INVOKABLE void undoShownDeletion()
    {
        const int token = std::exchange(m_undoToken, -1);
        if (token >= 0)
            undoDeletion(token);
    }
    // The notice has gone (its time ran out, or another replaced it).
    Q_INVOKABLE void noticeClosed() { endUndo(); }

signals:
    // `undoable` adds the action "Annuler"; `icon` names a Material icon or is empty.
    void notify(const QString &message, int duration, const QString &icon, bool undoable);

protected:
    void showNotice(const QString &message, int duration = NoticeDuration,
                    const QString &icon = QString())
    {
        endUndo();
        emit notify(message, duration, icon, false);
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
        emit notify(message, UndoNoticeDuration, icon, true);
    }

    virtual void undoDeletion(int token) = 0;
    virtual void forgetDeletion(int token) = 0;

private:
    void endUndo()
    {
        const int token = std::exchange(m_undoToken, -1);
        if (token >= 0)
            forgetDeletion(token);
    }

    int m_undoToken = -1;
};

} // namespace ferovine
