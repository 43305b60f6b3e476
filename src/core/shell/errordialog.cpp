/*
 * Passes error messages to an installed presenter, or queues them until there is one; a single
 * mutex guards both the presenter and the queue.
 */
#include "errordialog.h"

#include "logging.h"

#include <QMutex>
#include <QStringList>

namespace ferovine {

namespace {

struct PresenterState {
    QMutex mutex;
    ErrorDialogPresenter presenter;
    QStringList waiting;
};

PresenterState &state()
{
    static PresenterState s;
    return s;
}

} // namespace

void showErrorDialog(const QString &message)
{
    qCWarning(lcShell).noquote() << "Erreur:" << message;
    PresenterState &s = state();
    ErrorDialogPresenter presenter;
    {
        QMutexLocker lock(&s.mutex);
        if (!s.presenter) {
            s.waiting.append(message);
            return;
        }
        // Copied under the lock and called after it, since a presenter that reports an error
        // itself would otherwise block on the same mutex.
        presenter = s.presenter;
    }
    presenter(message);
}

void setErrorDialogPresenter(ErrorDialogPresenter presenter)
{
    PresenterState &s = state();
    QStringList waiting;
    {
        QMutexLocker lock(&s.mutex);
        s.presenter = presenter;
        if (!presenter)
            return;
        waiting.swap(s.waiting);
    }
    for (const QString &message : waiting)
        presenter(message);
}

} // namespace ferovine
