/*
 * Converts numbers, dates and money amounts between their stored values and Czech text with a
 * decimal comma and day-first dates, without looking at the machine's own regional settings. A
 * date with its time can also travel as one floating-point day number, and money as an integer
 * with four implied decimals. The text parsers hand out a value only on success, so a caller has
 * to look at the returned flag before using it. Nothing here keeps changing state, so the
 * functions can be called in any order.
 */
#include "core/Region.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>

namespace Region {

const QLocale& czech()
{
    static const QLocale locale = [] {
        QLocale l(QLocale::Czech, QLocale::Czechia);
        l.setNumberOptions(QLocale::OmitGroupSeparator);
        return l;
    }();
    return locale;
}

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. NaN gives 0 and values out of
// range stop at the nearest limit, because casting such a double to an integer is undefined.
qint64 roundHalfEven(double value)
{
    if (std::isnan(value))
        return 0;
    const double rounded = std::nearbyint(value); // default rounding mode: to nearest, ties to even
    // 2^63 is the first double beyond qint64; -2^63 itself still fits.
    constexpr double kLimit = 9223372036854775808.0;
    if (rounded >= kLimit)
        return std::numeric_limits<qint64>::max();
    if (rounded < -kLimit)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(rounded);
}

// Clamps while the value is still 64-bit, so a huge input ends at `high` instead of wrapping in
// the cast to int. `fallback` is returned as it is, even outside the bounds; `low` must not exceed
// `high`.
int boundedInt(double value, int low, int high, int fallback)
{
    if (std::isnan(value))
        return fallback;
    return static_cast<int>(std::clamp<qint64>(roundHalfEven(value), low, high));
}

// With two decimals 0.125 scales to the tie 12.5, goes to the even 12 and returns 0.12.
double roundHalfEven(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    // Undo binary noise (2.675 is stored as 2.67499...) before deciding on a tie.
    const double cleaned = std::round(scaled * 1e6) / 1e6;
    return std::nearbyint(cleaned) / scale;
}

QString formatNumber(double value)
{
    // Catches negative zero too, which would otherwise print with a minus sign.
    if (value == 0.0)
        return QStringLiteral("0");
    // Fifteen significant digits hide binary noise, so 0.1 + 0.2 prints as 0,3.
    QString s = QString::number(value, 'g', 15);
    if (s.contains(QLatin1Char('e'), Qt::CaseInsensitive)) {
        // Keep plain notation for the ranges kitchen amounts use.
        if (std::fabs(value) >= 1e-6 && std::fabs(value) < 1e15) {
            s = QString::number(value, 'f', 15);
            // Stops once the point is gone, so zeros of the whole part survive. 0.00001 arrives as
            // 1e-05, is rewritten as 0.000010000000000 and ends as 0,00001.
            while (s.contains(QLatin1Char('.')) && (s.endsWith(QLatin1Char('0')) || s.endsWith(QLatin1Char('.'))))
                s.chop(1);
        }
    }
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

bool isNumeric(const QString& text)
{
    bool ok = false;
    toNumber(text, 0.0, &ok);
    return ok;
}

// Takes an optional sign and digits with at most one comma. A decimal point, a group space or an
// exponent makes the whole text fail, so "1.5" returns `fallback`.
double toNumber(const QString& text, double fallback, bool* ok)
{
    const QString t = text.trimmed();
    int i = 0;
    const int n = t.size();
    if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
        ++i;
    int digits = 0, commas = 0;
    for (; i < n; ++i) {
        // isDigit() also accepts digits of other scripts; the second test keeps to ASCII.
        if (t[i].isDigit() && t[i].unicode() < 128)
            ++digits;
        else if (t[i] == QLatin1Char(',') && commas == 0)
            ++commas;
        else
            break;
    }
    if (i != n || digits == 0) {
        if (ok)
            *ok = false;
        return fallback;
    }
    QString c = t;
    c.replace(QLatin1Char(','), QLatin1Char('.'));
    bool good = false;
    const double v = c.toDouble(&good);
    if (ok)
        *ok = good;
    return good ? v : fallback;
}

QString formatDate(const QDate& date)
{
    return date.toString(QStringLiteral("d.M.yyyy"));
}

}

namespace Region {

namespace {
const QDate& dayZero()
{
    static const QDate d(1899, 12, 30);
    return d;
}
}

// Day 0 is 30 December 1899, so 1 January 1900 is 2.
double dayNumber(const QDate& date)
{
    return static_cast<double>(dayZero().daysTo(date));
}

double dayNumber(const QDateTime& dateTime)
{
    const double days = dayNumber(dateTime.date());
    // The divisor is the number of milliseconds in a day. 18:00 on 29 December 1899 becomes -1.75,
    // which fromDayNumber() splits back into day -1 and 0.75 of a day.
    const double fraction = dateTime.time().isValid() ? dateTime.time().msecsSinceStartOfDay() / 86400000.0 : 0.0;
    // Before day 0 the whole part goes backwards but the time of day still runs forwards.
    return days >= 0 ? days + fraction : days - fraction;
}

bool fromDayNumber(double day, QDateTime* dateTime)
{
    // NaN would slip through both range comparisons, hence the finiteness test.
    if (!std::isfinite(day) || day < kFirstDayNumber || day >= kLastDayNumber + 0.00001)
        return false;
    const double whole = std::trunc(day);
    qint64 seconds = std::llround(std::fabs(day - whole) * 86400.0);
    QDate date = dayZero().addDays(static_cast<qint64>(whole));
    // Rounding to seconds can fill the day: 0.999999 gives 86400, which becomes midnight of the
    // next day. The year is tested only afterwards, since this carry can change it.
    if (seconds >= 86400) {
        date = date.addDays(1);
        seconds -= 86400;
    }
    if (!date.isValid() || date.year() > 9999)
        return false;
    *dateTime = QDateTime(date, QTime(0, 0).addSecs(static_cast<int>(seconds)));
    return true;
}

// Reads day-month-year with dots or slashes, the same separator twice, or year-month-day with
// hyphens; a time may follow. 3/4/2024 is therefore 3 April.
bool parseDate(const QString& text, QDateTime* dateTime)
{
    static const QRegularExpression czech(
        QStringLiteral(R"(^\s*(\d{1,2})\s*([./])\s*(\d{1,2})\s*\2\s*(\d{1,4})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?)?\s*$)"));
    static const QRegularExpression iso(
        QStringLiteral(R"(^\s*(\d{4})-(\d{1,2})-(\d{1,2})(?:[ T](\d{1,2}):(\d{2})(?::(\d{2}))?)?\s*$)"));
    int day = 0, month = 0, year = 0, firstTime = 0;
    QRegularExpressionMatch m = czech.match(text);
    if (m.hasMatch()) {
        day = m.captured(1).toInt();
        month = m.captured(3).toInt();
        const QString y = m.captured(4);
        year = y.toInt();
        // Goes by the digits typed: "29" means 2029 and "30" means 1930, while "0029" stays 29 and
        // is refused below.
        if (y.size() <= 2)
            year += year < 30 ? 2000 : 1900;
        firstTime = 5;
    } else {
        m = iso.match(text);
        if (!m.hasMatch())
            return false;
        year = m.captured(1).toInt();
        month = m.captured(2).toInt();
        day = m.captured(3).toInt();
        firstTime = 4;
    }
    if (year < 100 || year > 9999)
        return false;
    const QDate date(year, month, day);
    if (!date.isValid())
        return false;
    QTime time(0, 0);
    // `firstTime` is the group of the hour, with minutes and seconds in the next two; a group that
    // took no part is empty, leaving midnight.
    if (!m.captured(firstTime).isEmpty()) {
        time = QTime(m.captured(firstTime).toInt(), m.captured(firstTime + 1).toInt(),
                     m.captured(firstTime + 2).isEmpty() ? 0 : m.captured(firstTime + 2).toInt());
        if (!time.isValid())
            return false;
    }
    *dateTime = QDateTime(date, time);
    return true;
}

QString formatDateTime(const QDateTime& dateTime)
{
    QString s = formatDate(dateTime.date());
    const QTime t = dateTime.time();
    // Midnight is left out; parseDate() reads a bare date back as midnight.
    if (t.isValid() && t.msecsSinceStartOfDay() != 0)
        s += QLatin1Char(' ') + t.toString(QStringLiteral("H:mm:ss"));
    return s;
}

// Works on the digits themselves, never through a double, so no binary error gets in. "1,23455"
// keeps 12345 and, being an odd value at an exact half, rounds to 12346; "1,23445" stays 12344.
bool toCurrency(const QString& text, qint64* scaled)
{
    const QString t = text.trimmed();
    int i = 0;
    const int n = t.size();
    bool negative = false;
    if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
        negative = t[i++] == QLatin1Char('-');
    QString whole, fraction;
    bool comma = false;
    for (; i < n; ++i) {
        const QChar c = t[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            (comma ? fraction : whole).append(c);
        else if (c == QLatin1Char(',') && !comma)
            comma = true;
        else
            return false;
    }
    if (whole.isEmpty() && fraction.isEmpty())
        return false;
    // Leading zeros must not count towards the length limit, which keeps the unsigned arithmetic
    // below from wrapping.
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    if (whole.size() > 15)
        return false;
    quint64 value = whole.isEmpty() ? 0 : whole.toULongLong();
    value *= static_cast<quint64>(kCurrencyScale);
    const QString kept = (fraction + QStringLiteral("0000")).left(4);
    value += kept.toULongLong();
    // Round on the digits beyond the fourth, halves to even.
    if (fraction.size() > 4) {
        const QChar fifth = fraction[4];
        bool restNonZero = false;
        for (int k = 5; k < fraction.size(); ++k)
            restNonZero = restNonZero || fraction[k] != QLatin1Char('0');
        if (fifth > QLatin1Char('5') || (fifth == QLatin1Char('5') && (restNonZero || (value & 1))))
            ++value;
    }
    if (value > static_cast<quint64>(std::numeric_limits<qint64>::max()))
        return false;
    *scaled = negative ? -static_cast<qint64>(value) : static_cast<qint64>(value);
    return true;
}

QString formatCurrency(qint64 scaled)
{
    const bool negative = scaled < 0;
    // Negating as unsigned also works for the lowest qint64, whose positive counterpart does not
    // fit in the signed type.
    const quint64 magnitude = negative ? 0 - static_cast<quint64>(scaled) : static_cast<quint64>(scaled);
    const quint64 whole = magnitude / static_cast<quint64>(kCurrencyScale);
    const quint64 part = magnitude % static_cast<quint64>(kCurrencyScale);
    QString s = QString::number(whole);
    if (part != 0) {
        // The padding keeps the decimal place: a part of 5 becomes ",0005", not ",5".
        QString f = QString::number(part).rightJustified(4, QLatin1Char('0'));
        while (f.endsWith(QLatin1Char('0')))
            f.chop(1);
        s += QLatin1Char(',') + f;
    }
    return negative ? QLatin1Char('-') + s : s;
}

// `factor` is a plain count, not a scaled amount, so the product keeps the scale. On false
// `result` holds the wrapped product and must not be used.
bool multiplyCurrency(qint64 scaled, qint64 factor, qint64* result)
{
    return !__builtin_mul_overflow(scaled, factor, result);
}

}
