#pragma once

#include <QString>

namespace ferovine {

// The calling thread's stack as text, one frame per line (empty where the
// platform offers no way to walk it).
QString currentStackTrace();

} // namespace ferovine
