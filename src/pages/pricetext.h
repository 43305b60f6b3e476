#pragma once

#include <QString>
#include <optional>

namespace ferovine {

// A price as typed: a decimal number with a point or a decimal comma
// ("12,50" is 12.5); nothing for an empty text, letters or a non-finite value.
std::optional<double> readPriceText(const QString &text);

} // namespace ferovine
