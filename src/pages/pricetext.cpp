/*
 * Parses a typed price after turning commas into points, so "1,234.5" has two points and is
 * refused.
 */
#include "pricetext.h"

#include <cmath>

namespace ferovine {

std::optional<double> readPriceText(const QString &text)
{
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = t.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace ferovine
