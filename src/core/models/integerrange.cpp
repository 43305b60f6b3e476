#include "integerrange.h"

namespace ferovine {

namespace {

// An optional sign, then decimal digits only.
bool isWholeNumber(const QString &text)
{
    qsizetype i = 0;
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        ++i;
    if (i == text.size())
        return false;
    for (; i < text.size(); ++i) {
        if (text.at(i) < QLatin1Char('0') || text.at(i) > QLatin1Char('9'))
            return false;
    }
    return true;
}

} // namespace

QString IntegerRange::bounds() const
{
    return QStringLiteral("entre %1 et %2").arg(min).arg(max);
}

QString IntegerRange::refusal(const QString &field) const
{
    return QStringLiteral("\"%1\" doit être un entier %2").arg(field, bounds());
}

FieldInteger readFieldInteger(const QString &text, IntegerRange range)
{
    const QString trimmed = text.trimmed();
    if (!isWholeNumber(trimmed))
        return {};
    bool ok = false;
    const qint64 value = trimmed.toLongLong(&ok);
    // A whole number that does not fit in 64 bits is out of every range.
    if (!ok || !range.contains(value))
        return {std::nullopt, true};
    return {value, false};
}

} // namespace ferovine
