/*
 * Fits the main window to its screen: the minimum size is capped to the work area, the window is
 * centred, then shown maximised and asked for focus.
 */
#include "windowsetup.h"

#include "models/error.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace ferovine {

void checkWindowSystem()
{
    if (!QGuiApplication::primaryScreen())
        throw Error(QStringLiteral("aucun écran disponible"));
}

QSize mainWindowMinimumSize(const QSize &available)
{
    // A work area of 1366 × 728 gives 1280 × 688: the width fits, the height is 728 less the 40
    // for the title bar.
    return {std::min(kMainWindowMinimumSize.width(), available.width()),
            std::min(kMainWindowMinimumSize.height(), available.height() - kTitleBarAllowance)};
}

void prepareMainWindow(QWindow *window)
{
    if (!window)
        return;
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    window->setMinimumSize(screen ? mainWindowMinimumSize(screen->availableGeometry().size())
                                  : kMainWindowMinimumSize);
    if (screen) {
        // The frame includes the title bar and borders, so the window is centred as a whole.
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
