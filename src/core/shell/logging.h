#pragma once

#include <QLoggingCategory>

namespace ferovine {

// Console diagnostics of the application shell (start-up, preferences).
Q_DECLARE_LOGGING_CATEGORY(lcShell)

} // namespace ferovine
