#include "recipes/UnitConversion.h"

#include "core/Database.h"
#include "core/Language.h"
#include "core/Region.h"
#include "core/SqlConnection.h"
#include "core/TextUtils.h"

namespace {
bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

constexpr QStringView kHalf = u"půl";

// "půl" as a word of its own at the very start of the text, in any letter case.
bool startsWithHalf(const QString& text)
{
    if (!text.startsWith(kHalf, Qt::CaseInsensitive))
        return false;
    return text.size() == kHalf.size() || text.at(kHalf.size()).isSpace();
}

// A factor as the table writes it ("28.349523125" or "28,349523125"); false unless positive.
bool factor(const QString& text, double* value)
{
    bool ok = false;
    const double f = Region::toNumber(Nahrazeni(text, QStringLiteral("."), QStringLiteral(",")), 0.0, &ok);
    if (!ok || !(f > 0.0))
        return false;
    *value = f;
    return true;
}
}

QString Jednotka::zobrazeni() const
{
    if (zkratka.isEmpty())
        return nazev;
    return nazev + QStringLiteral(" (") + zkratka + QLatin1Char(')');
}

QVector<Jednotka>& PoleJednotek()
{
    static QVector<Jednotka> units;
    return units;
}

bool NacteniJednotek()
{
    QVector<Jednotka>& units = PoleJednotek();
    units.clear();
    if (!OtevreniVysledku(QStringLiteral("SELECT * FROM Jednotky ORDER BY Cislo ASC;")))
        return false;
    ResultSet& rs = VysledekDotazu();
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        // Columns by position: number, short form, name key, factor, note, words, group.
        Jednotka j;
        j.cislo = rs.text(0);
        j.zkratka = rs.text(1);
        j.nazev = rs.text(2);
        j.koeficient = rs.field(3).isNull() ? QString() : rs.field(3).toString();
        j.poznamka = rs.text(4);
        j.hledText = rs.text(5);
        j.skupina = rs.text(6);
        units.append(j);
    }
    for (Jednotka& j : units)
        j.nazev = TextLokalizace(j.nazev);
    return true;
}

bool SkupinaJednotky(const Jednotka& jednotka, int* skupina)
{
    bool ok = false;
    const double g = Region::toNumber(jednotka.skupina, 0.0, &ok);
    if (!ok || g != static_cast<double>(static_cast<int>(g)))
        return false;
    *skupina = static_cast<int>(g);
    return true;
}

int RadekJednotky(const QVector<Jednotka>& jednotky, const QString& text)
{
    for (int i = 0; i < jednotky.size(); ++i)
        if (jednotky.at(i).zobrazeni() == text)
            return i;
    return -1;
}

QString FiltrMnozstvi(const QString& text)
{
    QString t = text;
    for (;;) {
        bool comma = false;
        qsizetype bad = -1;
        for (qsizetype i = 0; i < t.size(); ++i) {
            const QChar c = t.at(i);
            if (isAsciiDigit(c))
                continue;
            if (c == QLatin1Char(',') && !comma) {
                comma = true;
                continue;
            }
            bad = i;
            break;
        }
        if (bad < 0)
            return t;
        t.remove(bad, 1);
    }
}

QString VysledekPrevodu(const QString& mnozstvi, const QString& koeficient1, const QString& koeficient2)
{
    if (mnozstvi.isEmpty() || mnozstvi == QLatin1String("0"))
        return QString();
    qint64 scaled = 0;
    if (!Region::toCurrency(mnozstvi, &scaled))
        return QString(); // a lone comma is no number
    double f1 = 0.0;
    double f2 = 0.0;
    if (!factor(koeficient1, &f1) || !factor(koeficient2, &f2))
        return QString();
    const double amount = static_cast<double>(scaled) / static_cast<double>(Region::kCurrencyScale);
    return Region::formatNumber(Region::roundHalfEven(amount * (f1 / f2), 2));
}

RozborVstupu RozborTextu(const QString& text)
{
    RozborVstupu r;
    qsizetype k = 0;
    while (k < text.size() && (isAsciiDigit(text.at(k)) || text.at(k) == QLatin1Char(',')))
        ++k;
    const QString lead = text.left(k);
    if (k > 0 && Region::isNumeric(lead)) {
        r.maMnozstvi = true;
        r.mnozstvi = lead;
    } else if (k == 0 && startsWithHalf(text)) {
        // Cooks write a half as a word: "půl hrnečku", "půl lžičky".
        r.maMnozstvi = true;
        r.mnozstvi = QStringLiteral("0,5");
        k = kHalf.size();
    }
    if (k == text.size())
        return r;
    r.hledatJednotku = true;
    r.slovo = text.mid(k).trimmed();
    // An abbreviation's full stop ("1 čl.", "2 pl.") is no part of the unit word.
    if (r.slovo.endsWith(QLatin1Char('.'))) {
        r.slovo.chop(1);
        r.slovo = r.slovo.trimmed();
    }
    return r;
}

QString VzorJednotky(const QString& slovo)
{
    QString escaped;
    escaped.reserve(slovo.size() + 4);
    for (const QChar c : slovo) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return QStringLiteral("%|") + escaped + QStringLiteral("|%");
}

int HledaniJednotky(const QString& slovo)
{
    const QVariant r = ProvedeniSQL(QStringLiteral("SELECT Cislo FROM Jednotky WHERE HledText LIKE ")
                                    + HodnotaSQL(VzorJednotky(slovo)) + QStringLiteral(" ESCAPE '\\';"));
    if (JeSelhani(r) || JeOdmitnuto(r))
        return -1;
    bool ok = false;
    const int cislo = VariantText(r).toInt(&ok);
    return ok ? cislo : 0;
}
