#include "core/Ingredients.h"
#include "core/Region.h"

#include <QStringList>

#include <cmath>

namespace {
const QString kCrLf = QStringLiteral("\r\n");

inline bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

QString trimBlanks(const QString& text)
{
    int begin = 0, end = text.size();
    while (begin < end && text[begin] == QLatin1Char(' '))
        ++begin;
    while (end > begin && text[end - 1] == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

// Phase one of UpravaSurovin: the list cut into lines.
QString splitIntoLines(const QString& text)
{
    if (text.contains(kCrLf)) {
        QStringList lines;
        for (const QString& piece : text.split(kCrLf))
            if (!piece.isEmpty())
                lines.append(trimBlanks(piece));
        return lines.join(kCrLf);
    }

    // The separator is the first candidate that turns up within the first 49 characters.
    static const QString candidates[] = {QStringLiteral("\n"), QStringLiteral(","), QStringLiteral(";"),
                                         QStringLiteral("  "), QStringLiteral("|")};
    QString separator;
    for (const QString& c : candidates) {
        const qsizetype at = text.indexOf(c);
        if (at >= 0 && at <= 48) {
            separator = c;
            break;
        }
    }
    if (separator.isEmpty())
        return text;

    const QStringList pieces = text.split(separator);
    const bool mayRejoin = separator != QLatin1String("\n");
    QStringList lines;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        // "1,5 l" cut at "," comes back together: a piece that begins with a digit
        // continues the amount before it.
        if (mayRejoin && i + 1 < pieces.size() && !pieces[i + 1].isEmpty() && isDigit(pieces[i + 1][0])) {
            lines.append(trimBlanks(pieces[i]) + separator + pieces[i + 1]);
            ++i;
        } else {
            lines.append(trimBlanks(pieces[i]));
        }
    }
    return lines.join(kCrLf);
}

// A run of ASCII digits as a number; false when empty or longer than 15 digits.
bool digitsValue(const QString& digits, double* value)
{
    if (digits.isEmpty() || digits.size() > 15)
        return false;
    *value = digits.toDouble();
    return true;
}

// A list in lines already (CR LF between lines that are not empty, no other CR or LF, no
// blank at either end of a line, no "." before a digit after a line's first character) comes
// out of UpravaSurovin as it went in: most lists it meets a second time are such.
bool hotovySeznam(const QString& text)
{
    const QChar* p = text.constData();
    const qsizetype n = text.size();
    bool crLf = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= n; ++i) {
        if (i < n && p[i] != QLatin1Char('\r') && p[i] != QLatin1Char('\n')) {
            if (p[i] == QLatin1Char('.') && i > start && i + 1 < n && isDigit(p[i + 1]))
                return false;
            continue;
        }
        if (i == start || p[start] == QLatin1Char(' ') || p[i - 1] == QLatin1Char(' '))
            return false;
        if (i == n)
            break;
        if (p[i] != QLatin1Char('\r') || i + 1 >= n || p[i + 1] != QLatin1Char('\n'))
            return false;
        crLf = true;
        ++i;
        start = i + 1;
    }
    return crLf;
}
}

QString UpravaSurovin(const QString& text)
{
    if (hotovySeznam(text))
        return text;
    QStringList lines = splitIntoLines(text).split(kCrLf);
    for (QString& line : lines) {
        line.replace(QLatin1Char('\r'), QLatin1Char(' '));
        line.replace(QLatin1Char('\n'), QLatin1Char(' '));
        line = DesetinnaCarka(line);
    }
    return lines.join(kCrLf);
}

QString DesetinnaCarka(const QString& text)
{
    if (!text.contains(QLatin1Char('.')))
        return text;
    QString s = text;
    for (qsizetype i = 1; i + 1 < s.size(); ++i)
        if (s[i] == QLatin1Char('.') && isDigit(s[i + 1]))
            s[i] = QLatin1Char(',');
    return s;
}

QString PrevodZlomku(const QString& text)
{
    QString s = text;
    qsizetype slash = s.indexOf(QLatin1Char('/'));
    while (slash >= 0) {
        const bool between = slash > 0 && slash + 1 < s.size() && isDigit(s[slash - 1]) && isDigit(s[slash + 1]);
        if (between) {
            qsizetype numStart = slash;
            while (numStart > 0 && isDigit(s[numStart - 1]))
                --numStart;
            qsizetype denEnd = slash + 1;
            while (denEnd < s.size() && isDigit(s[denEnd]))
                ++denEnd;
            double numerator = 0, denominator = 0;
            // A fraction without a value (zero denominator, too many digits) stays as typed, and
            // so does one whose decimals do not end within two places (2/3 is no 0,666666666666667).
            if (digitsValue(s.mid(numStart, slash - numStart), &numerator)
                && digitsValue(s.mid(slash + 1, denEnd - slash - 1), &denominator) && denominator != 0
                && std::fmod(numerator * 100, denominator) == 0) {
                double value = numerator / denominator;
                qsizetype start = numStart;
                // A whole number needs one blank between it and the fraction: "1 1/2".
                if (numStart >= 2 && s[numStart - 1] == QLatin1Char(' ') && isDigit(s[numStart - 2])) {
                    qsizetype wholeStart = numStart - 1;
                    while (wholeStart > 0 && isDigit(s[wholeStart - 1]))
                        --wholeStart;
                    double whole = 0;
                    if (digitsValue(s.mid(wholeStart, numStart - 1 - wholeStart), &whole)) {
                        value = whole + value;
                        start = wholeStart;
                    }
                }
                s.replace(start, denEnd - start, Region::formatNumber(value));
            }
        }
        slash = s.indexOf(QLatin1Char('/'), slash + 1);
    }
    return s;
}

QString UpravaVelkychPismen(const QString& name)
{
    auto keepsCase = [](const QString& word) {
        const QString first = word.mid(0, 1), second = word.mid(1, 1);
        return first.toUpper() == first && second.toUpper() == second;
    };
    QStringList words = name.split(QLatin1Char(' '));
    for (qsizetype i = 0; i < words.size(); ++i) {
        QString& w = words[i];
        const bool capitals = keepsCase(w);
        if (i == 0) {
            if (!w.isEmpty())
                w = w.left(1).toUpper() + (capitals ? w.mid(1).toLower() : w.mid(1));
        } else if (capitals) {
            w = w.toLower();
        }
    }
    return trimBlanks(words.join(QLatin1Char(' ')));
}
