#include "windowsetup.h"

#include "models/error.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace ferovine {

void checkWindowSystem()
{
    if (!QGuiApplication::primaryScreen())
        throw Error(QStringLiteral("aucun écran disponible"));
}

void prepareMainWindow(QWindow *window)
{
    if (!window)
        return;
    window->setMinimumSize(kMainWindowMinimumSize);
    if (QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen()) {
        QRect frame = window->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window->setFramePosition(frame.topLeft());
    }
    if (window->windowStates() & Qt::WindowMinimized)
        window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
    window->showMaximized();
    window->requestActivate();
}

} // namespace ferovine
