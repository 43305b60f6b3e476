#pragma once

#include <QLoggingCategory>

namespace ferovine {

// Console diagnostics of the draw page.
Q_DECLARE_LOGGING_CATEGORY(lcDraw)

} // namespace ferovine
