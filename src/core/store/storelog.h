#pragma once

#include <QLoggingCategory>

namespace ferovine {

// Console diagnostics of the box store.
Q_DECLARE_LOGGING_CATEGORY(lcStore)

} // namespace ferovine
