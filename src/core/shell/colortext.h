#pragma once

#include <QColor>
#include <QString>
#include <optional>

namespace ferovine {

// A colour as stored in the preferences: the lower-case hexadecimal digits of
// its 32-bit ARGB value, without prefix or leading zeros (ff2196f3).
QString colorToText(const QColor &color);
// Reads such a text back; absent for an empty or unreadable text.
std::optional<QColor> colorFromText(const QString &text);

} // namespace ferovine
