#include "core/Region.h"

#include <cmath>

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

qint64 roundHalfEven(double value)
{
    return static_cast<qint64>(std::nearbyint(value)); // default rounding mode: to nearest, ties to even
}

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
    if (value == 0.0)
        return QStringLiteral("0");
    QString s = QString::number(value, 'g', 15);
    if (s.contains(QLatin1Char('e'), Qt::CaseInsensitive)) {
        // Keep plain notation for the ranges kitchen amounts use.
        if (std::fabs(value) >= 1e-6 && std::fabs(value) < 1e15) {
            s = QString::number(value, 'f', 15);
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

double toNumber(const QString& text, double fallback, bool* ok)
{
    const QString t = text.trimmed();
    int i = 0;
    const int n = t.size();
    if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
        ++i;
    int digits = 0, commas = 0;
    for (; i < n; ++i) {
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
