/*
 * Shows error messages one at a time, each released by a drawn frame. The presenter set by
 * install() passes a message to enqueue(), waitForNextFrame() waits for the window, and showNext()
 * makes the message current. dismiss() starts the wait for the next one. Until attach() supplies a
 * window, messages stay in m_queue.
 */
#include "ui/app/errordialogs.h"

#include "shell/errordialog.h"
#include "ui/app/lotoapp.h"

#include <QJSEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace ferovine {

ErrorDialogs::ErrorDialogs(QObject *parent)
    : QObject(parent)
{
}

ErrorDialogs::~ErrorDialogs()
{
    // Only the object that installed itself removes the presenter.
    if (m_installed)
        setErrorDialogPresenter({});
}

ErrorDialogs *ErrorDialogs::create(QQmlEngine *engine, QJSEngine *)
{
    LotoApp *app = LotoApp::of(engine);
    if (!app)
        qFatal("ErrorDialogs: the engine was not prepared by LotoApp");
    ErrorDialogs *dialogs = &app->errors();
    // The application provides this object, so the engine must not delete it.
    QJSEngine::setObjectOwnership(dialogs, QJSEngine::CppOwnership);
    return dialogs;
}

void ErrorDialogs::install()
{
    m_installed = true;
    QPointer<ErrorDialogs> dialogs(this);
    setErrorDialogPresenter([dialogs](const QString &message) {
        // Always handled on the thread of the user interface.
        if (dialogs)
            QMetaObject::invokeMethod(dialogs, [dialogs, message] {
                if (dialogs)
                    dialogs->enqueue(message);
            });
    });
}

void ErrorDialogs::enqueue(const QString &message)
{
    m_queue.append(message);
    if (!m_active)
        waitForNextFrame();
}

void ErrorDialogs::attach(QObject *hostObject)
{
    disconnect(m_hostWindow);
    auto *host = qobject_cast<QQuickItem *>(hostObject);
    if (!host) {
        setWindow(nullptr);
        return;
    }
    m_hostWindow = connect(host, &QQuickItem::windowChanged, this, &ErrorDialogs::setWindow);
    setWindow(host->window());
}

void ErrorDialogs::dismiss()
{
    if (!m_active)
        return;
    m_active = false;
    emit currentChanged();
    waitForNextFrame();
}

void ErrorDialogs::setWindow(QQuickWindow *window)
{
    if (window == m_window)
        return;
    // A wait on the old window would block the new one, as waitForNextFrame() allows a single wait
    // at a time.
    disconnect(m_frameWait);
    m_window = window;
    if (!m_active)
        waitForNextFrame();
}

void ErrorDialogs::waitForNextFrame()
{
    if (!m_window || m_queue.isEmpty() || m_frameWait)
        return;
    // frameSwapped may come from the render thread: handle it here.
    m_frameWait = connect(m_window, &QQuickWindow::frameSwapped, this, &ErrorDialogs::showNext,
                          Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    // An idle window draws no frames by itself, so without this request the message could wait
    // indefinitely.
    m_window->update();
}

void ErrorDialogs::showNext()
{
    disconnect(m_frameWait);
    m_frameWait = {};
    if (m_active || m_queue.isEmpty())
        return;
    m_message = m_queue.takeFirst();
    m_active = true;
    emit currentChanged();
}

} // namespace ferovine
