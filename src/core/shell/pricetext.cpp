/*
 * Converts between amounts and their texts, in both directions. Typed prices are checked against a
 * strict pattern before conversion, and the French texts share splitCents(), so that sign,
 * rounding and digits agree between them and belowZeroToTheCent().
 */
#include "pricetext.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace ferovine {

std::optional<double> readPriceText(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*(\\d+([.,]\\d*)?|[.,]\\d+)\\s*$"));
    if (!number.match(text).hasMatch())
        return std::nullopt;
    // "12,50" becomes "12.50", and "2," becomes "2." and then "2".
    QString digits = text.trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
    if (digits.endsWith(QLatin1Char('.')))
        digits.chop(1);
    bool ok = false;
    const double value = digits.toDouble(&ok);
    // A very long run of digits passes the pattern but overflows a double, and is refused here.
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

bool moneyTextIsNonNegative(const QString &text)
{
    QString digits = text.trimmed();
    if (digits.endsWith(QStringLiteral("€")))
        digits.chop(1);
    bool ok = false;
    const double value = digits.trimmed().toDouble(&ok);
    // "-0.00" reads as negative zero, which compares equal to 0.0 and so passes.
    return !ok || value >= 0.0;
}

namespace {

// `amount` in whole cents, and its digits before and after the decimal comma.
struct Cents {
    bool negative = false;
    QString units;
    QString cents;
};

Cents splitCents(double amount)
{
    // The sign is taken after rounding: -0.004 gives -0.4 cents, rounded to 0, hence not negative.
    // Infinity and NaN count as zero.
    const qint64 total = std::isfinite(amount) ? qint64(std::llround(amount * 100.0)) : 0;
    const quint64 magnitude = total < 0 ? quint64(-total) : quint64(total);
    // 1234.05 is 123405 cents: units "1234" and cents "05", padded to two digits.
    return {total < 0, QString::number(magnitude / 100),
            QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'))};
}

} // namespace

QString frenchMoneyText(double amount)
{
    const Cents c = splitCents(amount);
    QString grouped;
    const qsizetype n = c.units.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A separator goes in where a multiple of three digits remains: in "1234" that is before
        // index 1, with 4 - 1 = 3 left.
        if (i > 0 && (n - i) % 3 == 0)
            grouped += QChar(0x00A0);
        grouped += c.units.at(i);
    }
    return (c.negative ? QStringLiteral("-") : QString()) + grouped + QLatin1Char(',') + c.cents
           + QChar(0x00A0) + QStringLiteral("€");
}

bool belowZeroToTheCent(double amount)
{
    return splitCents(amount).negative;
}

QString frenchAmountText(double amount)
{
    const Cents c = splitCents(amount);
    return (c.negative ? QStringLiteral("-") : QString()) + c.units + QLatin1Char(',') + c.cents;
}

QString priceFieldText(double price)
{
    // Fixed notation, never an exponent: 100000 is "100000,0", 0.0001 is "0,0001".
    QString text = QString::number(price, 'f', QLocale::FloatingPointShortest);
    // The shortest form of 3.0 is "3", so the decimal part is added here.
    if (!text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return text.replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace ferovine
