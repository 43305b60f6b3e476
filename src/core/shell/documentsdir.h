#pragma once

#include <QString>

namespace ferovine {

// The user's documents folder, where the boxes, the log and the printed cards
// live. Created when it does not exist yet (a fresh account may have none).
// Throws ferovine::Error when the platform knows no such folder or it cannot
// be created.
QString documentsDirectory();

} // namespace ferovine
