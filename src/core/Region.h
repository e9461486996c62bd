#pragma once
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>

// The one place that owns the Czech number and date format used inside texts
// (decimal comma, no thousands separator, d.M.yyyy), whatever the machine's locale is.
// Numbers written into SQL never come from here: they use the C format.
namespace Region {
const QLocale& czech();

// Visual Basic's rounding to a whole number: halves go to the even number. Values beyond the
// range of qint64 (infinity included) give its nearest end, a value that is no number 0: the
// numbers come from stored texts, which may hold anything.
qint64 roundHalfEven(double value);
// `value` rounded half to even and held within [low, high]; a value that is no number gives
// `fallback`. For sizes and indexes taken from stored texts.
int boundedInt(double value, int low, int high, int fallback);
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

// Day numbers as the database stores dates: days since 30 December 1899 (day 0), the time of
// day as the fraction. Before day 0 the fraction still counts forwards within its day
// (-1.25 is 29 December 1899, 6:00), as OLE Automation dates do.
inline constexpr double kFirstDayNumber = -657434.0;    // 1 January 100
inline constexpr double kLastDayNumber = 2958465.99999; // 31 December 9999, end of day
double dayNumber(const QDate& date);
double dayNumber(const QDateTime& dateTime);
// The date and time of a day number (rounded to the second); false outside the years 100-9999.
bool fromDayNumber(double day, QDateTime* dateTime);
// Reads a date as the Czech settings write it ("5.2.2007", "5. 2. 2007", with an optional
// time "14:30" or "14:30:15"; also "2007-02-05"). Two-digit years 00-29 are 20xx, 30-99 19xx.
bool parseDate(const QString& text, QDateTime* dateTime);
// The short date, followed by the time (H:mm:ss) when there is one.
QString formatDateTime(const QDateTime& dateTime);

// Fixed point with four decimals (amounts scaled by 10,000), for the calculations the
// program makes in currency arithmetic.
inline constexpr qint64 kCurrencyScale = 10000;
// Reads a Czech number into fixed point, exactly, rounding the fifth decimal half to even;
// false when the text is not a number or does not fit.
bool toCurrency(const QString& text, qint64* scaled);
// Writes fixed point like formatNumber: decimal comma, no trailing zeros.
QString formatCurrency(qint64 scaled);
// a * factor in fixed point; false on overflow.
bool multiplyCurrency(qint64 scaled, qint64 factor, qint64* result);
}
