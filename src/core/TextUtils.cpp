#include "core/TextUtils.h"

#include "core/Region.h"

#include <QDateTime>
#include <limits>

namespace {
inline bool isBlankOrBreak(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// Trim of blanks only: tabs and other white space stay, as the stored texts expect.
QString trimBlanks(const QString& text)
{
    int begin = 0, end = text.size();
    while (begin < end && text[begin] == QLatin1Char(' '))
        ++begin;
    while (end > begin && text[end - 1] == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

bool isNumberType(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

QString dayNumberText(const QDateTime& dateTime)
{
    return Region::formatNumber(Region::roundHalfEven(Region::dayNumber(dateTime), 4));
}
}

QString DoplneniZleva(QString& text, const QString& pad, int width)
{
    if (pad.isEmpty())
        return text;
    while (text.size() < width)
        text.prepend(pad);
    return text;
}

QString DoplneniZleva(const QString& text, const QString& pad, int width)
{
    QString copy = text;
    return DoplneniZleva(copy, pad, width);
}

QString UpravaTextu(const QString& text)
{
    int end = text.size();
    while (end > 0 && text[end - 1] == QLatin1Char(' '))
        --end;
    if (end == 0)
        return QString(QLatin1String(""));
    while (end > 0 && isBlankOrBreak(text[end - 1]))
        --end;
    int begin = 0;
    while (begin < end && isBlankOrBreak(text[begin]))
        ++begin;
    // Quotes stay as typed: every statement binds its texts or quotes them as literals.
    return trimBlanks(text.mid(begin, end - begin));
}

QString UpravaKoncuRadku(const QString& text)
{
    QString s = text;
    int i = 0;
    while ((i = s.indexOf(QLatin1Char('\n'), i)) >= 0) {
        if (i == 0) {
            s.remove(0, 1); // line feeds opening the text go
        } else if (s[i - 1] != QLatin1Char('\r')) {
            s.insert(i, QLatin1Char('\r'));
            i += 2;
        } else {
            ++i;
        }
    }
    return s;
}

qint16 HorniSlovo(qint32 value)
{
    return static_cast<qint16>(static_cast<quint16>(static_cast<quint32>(value) >> 16));
}

qint16 DolniSlovo(qint32 value)
{
    return static_cast<qint16>(static_cast<quint16>(static_cast<quint32>(value) & 0xFFFFu));
}

QString Nahrazeni(const QString& text, const QString& sought, const QString& replacement)
{
    if (sought.isEmpty())
        return text;
    QString s = text;
    if (replacement.contains(sought)) {
        // Replacing again and again would never end: one pass over the text instead.
        s.replace(sought, replacement);
        return s;
    }
    // Each pass replaces the first occurrence. Everything before it held none, so a new one
    // can only begin where the replacement meets the text before it.
    int from = 0;
    int at;
    while ((at = s.indexOf(sought, from)) >= 0) {
        s.replace(at, sought.size(), replacement);
        from = qMax(0, at - static_cast<int>(sought.size()) + 1);
    }
    return s;
}

QString OdstraneniDiakritiky(const QString& text)
{
    static const char16_t accented[15] = {u'ě', u'š', u'č', u'ř', u'ž', u'ý', u'á', u'í',
                                          u'é', u'ú', u'ů', u'ď', u'ť', u'ň', u'ľ'};
    static const char plain[15] = {'e', 's', 'c', 'r', 'z', 'y', 'a', 'i', 'e', 'u', 'u', 'd', 't', 'n', 'l'};
    QString s = text;
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c.unicode() < 0x80)
            continue;
        const char16_t lower = c.toLower().unicode();
        for (int k = 0; k < 15; ++k) {
            if (lower == accented[k]) {
                const QChar p = QLatin1Char(plain[k]);
                s[i] = c.unicode() == accented[k] ? p : p.toUpper();
                break;
            }
        }
    }
    return s;
}

QString PrevodData(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return QString(QLatin1String(""));
    if (value.typeId() == QMetaType::QDate) {
        const QDate d = value.toDate();
        if (d.isValid())
            return dayNumberText(QDateTime(d, QTime(0, 0)));
    }
    if (value.typeId() == QMetaType::QDateTime) {
        const QDateTime dt = value.toDateTime();
        if (dt.isValid())
            return dayNumberText(dt);
    }

    const bool number = isNumberType(value);
    const QString text = number ? QString() : value.toString();
    QDateTime parsed;
    if (!number && Region::parseDate(text, &parsed))
        return dayNumberText(parsed);

    bool numeric = number;
    double day = number ? value.toDouble() : Region::toNumber(text, 0.0, &numeric);
    if (numeric) {
        QDateTime dt;
        if (Region::fromDayNumber(Region::roundHalfEven(day, 4), &dt))
            return Region::formatDateTime(dt);
    }
    return number ? Region::formatNumber(value.toDouble()) : text;
}

bool JeCeleCislo(const QString& text, qint64* value)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 10)
        return false;
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    const qint64 v = t.toLongLong();
    if (v > std::numeric_limits<qint32>::max())
        return false;
    if (value)
        *value = v;
    return true;
}
