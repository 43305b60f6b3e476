#pragma once

#include <QString>
#include <optional>

namespace ferovine {

// The one reader of prices as typed (sale, buyer edit, prize form, default
// price): digits with at most one decimal point or comma, spaces around
// ("2", "2.", "2.5", ".5", "12,50" is 12.5). Nothing for an empty text, a
// sign, an exponent, letters or a second separator.
std::optional<double> readPriceText(const QString &text);

// An amount with exactly two decimals and a point: "12.50" (the command-line
// tool's figures).
QString amountText(double amount);
// The command-line tool's money text: "12.50 €" (with `spaced`) or "12.50€";
// no grouping, and a tiny negative amount gives "-0.00 €". The screens write
// their amounts with frenchMoneyText.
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

// Whether `amount` rounded to the cent is below zero (as frenchMoneyText
// shows it: -0.004 is "0,00 €", not negative).
bool belowZeroToTheCent(double amount);

// A price put back into a form field: the shortest decimal form, with a
// decimal comma that is always shown and never an exponent ("2,5", "3,0",
// "100000,0", "0,0001"); readPriceText reads it back. Every price field of
// the application goes through it.
QString priceFieldText(double price);

} // namespace ferovine
