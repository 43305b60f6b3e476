#pragma once

#include <QSize>

class QWindow;

namespace ferovine {

inline constexpr QSize kMainWindowMinimumSize{1280, 800};
// The room a title bar takes above the window's content.
inline constexpr int kTitleBarAllowance = 40;

// 1280 × 800, or less on a screen whose work area (`available`) is smaller,
// with room left for the title bar: the whole window then fits on the screen.
QSize mainWindowMinimumSize(const QSize &available);

// Throws ferovine::Error when there is no screen to show a window on.
void checkWindowSystem();

// Gives the main window its minimum size for its screen, centres it on it, then
// shows it (restored first if minimised), maximises it and gives it the focus.
void prepareMainWindow(QWindow *window);

} // namespace ferovine
