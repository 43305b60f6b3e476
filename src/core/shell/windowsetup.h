#pragma once

#include <QSize>

class QWindow;

namespace ferovine {

inline constexpr QSize kMainWindowMinimumSize{1280, 800};

// Throws ferovine::Error when there is no screen to show a window on.
void checkWindowSystem();

// Gives the main window its minimum size, centres it on its screen, then
// shows it (restored first if minimised), maximises it and gives it the focus.
void prepareMainWindow(QWindow *window);

} // namespace ferovine
