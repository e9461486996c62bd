#include "formats/MealMasterWriter.h"

#include "core/RecipeRecords.h"
#include "formats/MealMasterReader.h"

#include <QHash>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {
const QString kCrLf = QStringLiteral("\r\n");
constexpr int kSirka = 79;      // directions and headings stay within 80 columns
constexpr int kSirkaTextu = 68; // ingredient text after amount and code (11 columns)

// `text` cut at blanks into lines of at most `width` characters; a word longer than that is cut.
QStringList zalomeni(const QString& text, int width)
{
    QStringList lines;
    QString rest = text.simplified();
    while (rest.size() > width) {
        qsizetype cut = rest.lastIndexOf(QLatin1Char(' '), width);
        if (cut <= 0) {
            lines.append(rest.left(width));
            rest = rest.mid(width);
        } else {
            lines.append(rest.left(cut));
            rest = rest.mid(cut + 1);
        }
    }
    if (!rest.isEmpty())
        lines.append(rest);
    return lines;
}

// A direction line that the reader would take for an end line or a heading keeps its meaning
// with a blank dash run broken up.
QString bezpecnyRadek(QString line)
{
    if (line.startsWith(QLatin1String("MMMMM")) || line.startsWith(QLatin1String("-----")))
        line.insert(1, QLatin1Char(' '));
    return line;
}

// Control characters go: the reader drops Ctrl-Z and takes 0x14 for a paragraph's end, so a text
// holding them would read back as other lines (even as a header).
QString bezRidicich(QString text)
{
    const auto ridici = [](QChar c) { return c.unicode() < 0x20 && c != QLatin1Char('\r') && c != QLatin1Char('\n'); };
    // Most texts hold none: they stay shared, not copied.
    if (std::none_of(text.cbegin(), text.cend(), ridici))
        return text;
    text.removeIf([](QChar c) { return c.unicode() < 0x20 && c != QLatin1Char('\r') && c != QLatin1Char('\n'); });
    return text;
}

QString jednoMnozstvi(const QString& text)
{
    bool ok = false;
    const double v = QString(text).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    // Nothing of 8 digits or more fits the column (and would not fit a whole number either).
    if (!ok || !(v >= 0) || v >= 1e7)
        return {};
    const double whole = std::floor(v);
    const double frac = v - whole;
    static const int jmenovatele[] = {2, 3, 4, 8};
    if (frac < 0.005)
        return QString::number(static_cast<qint64>(whole));
    for (int d : jmenovatele) {
        const int n = static_cast<int>(std::lround(frac * d));
        if (n > 0 && n < d && std::fabs(frac - double(n) / d) < 0.005) {
            const QString f = QStringLiteral("%1/%2").arg(n).arg(d);
            return whole > 0 ? QString::number(static_cast<qint64>(whole)) + QLatin1Char(' ') + f : f;
        }
    }
    return QString(text).replace(QLatin1Char(','), QLatin1Char('.'));
}

inline bool cislice(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

qsizetype cislice(QStringView t, qsizetype i)
{
    while (i < t.size() && cislice(t[i]))
        ++i;
    return i;
}

// The end of a number at `i` ("3", "1,5", "1/2", "1 1/2"), -1 when there is none.
qsizetype konecCisla(QStringView t, qsizetype i)
{
    qsizetype e = cislice(t, i);
    if (e == i)
        return -1;
    if (e < t.size() && t[e] == QLatin1Char('/')) {
        const qsizetype f = cislice(t, e + 1);
        return f > e + 1 ? f : -1;
    }
    if (e < t.size() && t[e] == QLatin1Char(',')) {
        const qsizetype f = cislice(t, e + 1);
        if (f == e + 1)
            return -1;
        e = f;
    }
    if (e + 1 < t.size() && t[e] == QLatin1Char(' ')) {
        const qsizetype a = cislice(t, e + 1);
        if (a > e + 1 && a < t.size() && t[a] == QLatin1Char('/')) {
            const qsizetype b = cislice(t, a + 1);
            if (b > a + 1)
                e = b;
        }
    }
    return e;
}

// The length of the amount that begins `t` ("1,5", "1 1/2", "0,5-1"), 0 when it begins with none.
qsizetype delkaMnozstvi(QStringView t)
{
    qsizetype e = konecCisla(t, 0);
    if (e < 0)
        return 0;
    if (e < t.size() && t[e] == QLatin1Char('-')) {
        e = konecCisla(t, e + 1);
        if (e < 0)
            return 0;
    }
    return e == t.size() || t[e] == QLatin1Char(' ') ? e : 0;
}

QString radekSuroviny(const QString& line)
{
    QString text = line.simplified();
    QString amount, unit;
    const qsizetype length = delkaMnozstvi(text);
    if (length > 0) {
        amount = MnozstviDoMM(text.left(length));
        if (!amount.isEmpty())
            text = text.mid(length + 1);
    }
    if (!amount.isEmpty() || !text.isEmpty()) {
        const qsizetype blank = text.indexOf(QLatin1Char(' '));
        const QString word = text.left(blank < 0 ? text.size() : blank);
        unit = KodJednotkyMM(word);
        if (!unit.isEmpty())
            text = blank < 0 ? QString() : text.mid(blank + 1);
    }
    if (amount.isEmpty() && unit.isEmpty()) {
        // "Filling:" alone is a section heading; a leading "-" would read as a continuation.
        if (text.endsWith(QLatin1Char(':')) && text.size() > 1 && text.size() <= 60)
            return QStringLiteral("MMMMM-----") + text.chopped(1) + QStringLiteral("-----");
        while (text.startsWith(QLatin1Char('-')))
            text = text.mid(1).trimmed();
        if (text.isEmpty())
            return {};
    }
    const QStringList parts = zalomeni(text, kSirkaTextu);
    QString out = amount.rightJustified(7) + QLatin1Char(' ') + unit.leftJustified(2) + QLatin1Char(' ') + parts.value(0);
    for (qsizetype i = 1; i < parts.size(); ++i)
        out += kCrLf + QString(11, QLatin1Char(' ')) + QLatin1Char('-') + parts[i];
    return out;
}
}

QString MnozstviDoMM(const QString& mnozstvi)
{
    const QString a = mnozstvi.trimmed();
    const qsizetype dash = a.indexOf(QLatin1Char('-'), 1);
    QString out;
    if (dash > 0) {
        const QString from = jednoMnozstvi(a.left(dash).trimmed()), to = jednoMnozstvi(a.mid(dash + 1).trimmed());
        if (from.isEmpty() || to.isEmpty())
            return {};
        out = from + QLatin1Char('-') + to;
    } else {
        const qsizetype blank = a.indexOf(QLatin1Char(' '));
        if (blank > 0) {
            // "1 1/2" as the program may hold it: already the format's own.
            const QString whole = jednoMnozstvi(a.left(blank));
            const QString frac = a.mid(blank + 1);
            const qsizetype slash = frac.indexOf(QLatin1Char('/'));
            if (whole.isEmpty() || slash < 1 || cislice(frac, 0) != slash || cislice(frac, slash + 1) != frac.size()
                || slash + 1 == frac.size())
                return {};
            out = whole + QLatin1Char(' ') + frac;
        } else if (a.contains(QLatin1Char('/'))) {
            out = a;
        } else {
            out = jednoMnozstvi(a);
        }
    }
    return out.size() <= 7 ? out : QString();
}

QString KodJednotkyMM(const QString& slovo)
{
    static const struct {
        const char* slovo;
        const char* kod;
    } kody[] = {{"lžička", "t"},  {"čl", "t"},      {"lžíce", "T"},  {"pl", "T"},       {"hrnek", "c"},
                {"ks", "ea"},     {"špetka", "pn"}, {"kapka", "dr"}, {"balíček", "pk"}, {"plechovka", "cn"},
                {"plátek", "sl"}, {"svazek", "bn"}, {"malý", "sm"},  {"střední", "md"}, {"velký", "lg"},
                {"cm3", "cb"},    {"g", "g"},       {"kg", "kg"},    {"mg", "mg"},      {"cg", "cg"},
                {"dg", "dg"},     {"ml", "ml"},     {"cl", "cl"},    {"dl", "dl"},      {"l", "l"},
                {"oz", "oz"},     {"lb", "lb"},     {"fl", "fl"},    {"pt", "pt"},      {"qt", "qt"},
                {"ga", "ga"},     {"ds", "ds"},     {"ct", "ct"}};
    // The words made once: an export asks for every ingredient line.
    static const QHash<QString, QString> mapa = [] {
        QHash<QString, QString> m;
        for (const auto& k : kody)
            m.insert(QString::fromUtf8(k.slovo), QLatin1String(k.kod));
        return m;
    }();
    const QString jmeno = slovo.toLower();
    return mapa.value(TvaryJednotekMM().value(jmeno, jmeno));
}

QString ZapisMM(const ZaznamReceptu& zaznam)
{
    ZaznamReceptu recept;
    recept.Nazev = bezRidicich(zaznam.Nazev);
    recept.Kategorie = bezRidicich(zaznam.Kategorie);
    recept.Suroviny = bezRidicich(zaznam.Suroviny);
    recept.Postup = bezRidicich(zaznam.Postup);
    recept.PocetOsob = zaznam.PocetOsob;
    // Each line ends in CR LF; one text grown in place.
    QString out;
    out.reserve(256 + 2 * (recept.Suroviny.size() + recept.Postup.size()));
    const auto radek = [&out](QStringView line) {
        out += line;
        out += kCrLf;
    };
    radek(u"MMMMM----- Recipe via Meal-Master (tm) v8.05");
    radek({});
    // The title has no continuation: what does not fit the line is cut.
    radek(QString(QStringLiteral("      Title: ") + recept.Nazev.simplified().left(kSirka - 13)));
    const QString categories = recept.Kategorie.simplified();
    radek(QString(QStringLiteral(" Categories: ")
                  + (categories.isEmpty() ? QStringLiteral("None") : categories.left(kSirka - 13))));
    bool ok = false;
    const int servings = recept.PocetOsob.trimmed().toInt(&ok);
    if (ok && servings > 0)
        radek(QStringLiteral("      Yield: %1 servings").arg(servings));
    radek({});
    bool any = false;
    for (const QString& line : QString(recept.Suroviny).replace(kCrLf, QStringLiteral("\n")).split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty())
            continue;
        const QString written = radekSuroviny(line);
        if (written.isEmpty())
            continue;
        radek(written);
        any = true;
    }
    if (any)
        radek({});
    for (const QString& paragraph : QString(recept.Postup).replace(kCrLf, QStringLiteral("\n")).split(QLatin1Char('\n'))) {
        const QStringList lines = zalomeni(paragraph, kSirka);
        if (lines.isEmpty())
            continue;
        for (const QString& line : lines)
            radek(bezpecnyRadek(line));
        radek({});
    }
    radek(u"MMMMM");
    radek({});
    return out;
}
