#pragma once

#include <QLoggingCategory>

namespace ferovine {

// Console diagnostics of the draw: its session, sound and voice.
Q_DECLARE_LOGGING_CATEGORY(lcDraw)

} // namespace ferovine
