#pragma once

#include <QString>
#include <optional>

namespace ferovine {

// The one reader of prices as typed (sale, buyer edit, prize form, default
// price): digits with at most one decimal point or comma, spaces around
// ("2", "2.", "2.5", ".5", "12,50" is 12.5). Nothing for an empty text, a
// sign, an exponent, letters or a second separator.
std::optional<double> readPriceText(const QString &text);

// An amount with exactly two decimals and a point: "12.50".
QString amountText(double amount);
// The money text: "12.50 €" (with `spaced`) or "12.50€" (the dashboard's);
// no grouping, and a tiny negative amount gives "-0.00 €".
QString moneyText(double amount, bool spaced = true);
// Reads a money text back (with or without its "€") and tells whether the
// amount it shows is zero or more: "-0.00€" counts as zero. An unreadable
// text counts as not negative.
bool moneyTextIsNonNegative(const QString &text);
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
