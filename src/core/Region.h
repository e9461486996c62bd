#pragma once
#include <QDate>
#include <QLocale>
#include <QString>

// The one place that owns the Czech number and date format used inside texts
// (decimal comma, no thousands separator, d.M.yyyy), whatever the machine's locale is.
// Numbers written into SQL never come from here: they use the C format.
namespace Region {
const QLocale& czech();

// Visual Basic's rounding to a whole number: halves go to the even number.
qint64 roundHalfEven(double value);
// Rounds to `decimals` places, halves to even (as the Currency type and Round() do).
double roundHalfEven(double value, int decimals);

// A number as the program writes it into a text: decimal comma, no thousands separator,
// no trailing zeros, at most 15 significant digits.
QString formatNumber(double value);
// True when `text` is a number in the Czech format (optional blanks and sign, digits,
// one decimal comma). An empty text is not a number.
bool isNumeric(const QString& text);
// The number in `text`, or `fallback` when it is not numeric.
double toNumber(const QString& text, double fallback = 0.0, bool* ok = nullptr);

QString formatDate(const QDate& date); // d.M.yyyy
}
