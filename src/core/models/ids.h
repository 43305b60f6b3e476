#pragma once

#include <QString>

namespace ferovine {

// A new random version-4 UUID in its 36-character lower-case form.
QString newId();

// True when `text` is a 36-character lower-case version-4 UUID.
bool isVersion4Id(const QString &text);

} // namespace ferovine
