#include "pricetext.h"

#include <QLocale>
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

QString amountText(double amount)
{
    return QString::number(amount, 'f', 2);
}

QString moneyText(double amount, bool spaced)
{
    return amountText(amount) + (spaced ? QStringLiteral(" €") : QStringLiteral("€"));
}

QString priceFieldText(double price)
{
    // Fixed notation, never an exponent: 100000 is "100000.0", 0.0001 is "0.0001".
    QString text = QString::number(price, 'f', QLocale::FloatingPointShortest);
    if (!text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return text;
}

} // namespace ferovine
