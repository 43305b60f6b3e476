/*
 * Converts a colour to hexadecimal ARGB text and back, refusing what does not fit in 32 bits.
 */
#include "colortext.h"

namespace ferovine {

QString colorToText(const QColor &color)
{
    return QString::number(color.rgba(), 16);
}

std::optional<QColor> colorFromText(const QString &text)
{
    const QString digits = text.trimmed();
    if (digits.isEmpty())
        return std::nullopt;
    // Checked digit by digit because toULongLong in base 16 would also take a 0x prefix or a sign.
    for (const QChar c : digits) {
        const char16_t u = c.unicode();
        const bool hex = (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
        if (!hex)
            return std::nullopt;
    }
    bool ok = false;
    const qulonglong value = digits.toULongLong(&ok, 16);
    if (!ok || value > 0xffffffffULL)
        return std::nullopt;
    return QColor::fromRgba(QRgb(value));
}

} // namespace ferovine
