#pragma once

#include <QString>
#include <optional>

namespace ferovine {

// A price as typed: a decimal number with a point or a decimal comma
// ("12,50" is 12.5); nothing for an empty text, letters or a non-finite value.
std::optional<double> readPriceText(const QString &text);

// An amount with exactly two decimals and a point: "12.50".
QString amountText(double amount);
// The money text: "12.50 €" (with `spaced`) or "12.50€".
QString moneyText(double amount, bool spaced = true);
// An amount as French texts write it: a no-break space between groups of
// three digits, a decimal comma, and "€" after a no-break space
// ("1 234,50 €", "-3,00 €"). Rounded to the cent; a rounded zero has no sign.
QString frenchMoneyText(double amount);
// The same amount for a spreadsheet cell: decimal comma, no grouping, no
// currency ("1234,50").
QString frenchAmountText(double amount);

// A price put back into a form field: the shortest decimal form that always
// shows a point and never an exponent ("2.5", "3.0", "100000.0", "0.0001").
// Every price field and price text of the application goes through it.
QString priceFieldText(double price);

} // namespace ferovine
