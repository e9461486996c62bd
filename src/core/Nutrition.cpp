/*
 * Adds up the nutrients of an ingredient list and words the results for display. Each line is
 * parsed by the table, and its state decides whether it adds nutrients, weight only, or to the
 * count of ingredients left out. The text functions take those totals, and that count lets them
 * mark a sum as incomplete.
 */
#include "core/Nutrition.h"
#include "core/Language.h"
#include "core/Region.h"

#include <QStringList>
#include <cmath>

namespace Vyziva {

Vysledek Spocitat(const Tabulka& tabulka, const QString& suroviny, int porce)
{
    Vysledek v;
    // A serving count of zero or less is taken as 4, so dividing by it stays possible.
    v.porce = porce > 0 ? porce : 4;
    QString text = suroviny;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        Radek r = tabulka.rozbor(line);
        if (r.stav != Stav::Zadny)
            ++v.surovin;
        if (r.stav == Stav::Zapocten) {
            if (const Potravina* p = tabulka.potravina(r.ndb)) {
                // The table's values are for 100 g: 250 g of a food with 12 g of a nutrient adds
                // 12 * 250 / 100 = 30 g.
                for (size_t i = 0; i < v.soucet.size(); ++i)
                    v.soucet[i] += p->na100g[i] * r.gramy / 100;
                v.hmotnost += r.gramy;
            }
        } else if (r.stav == Stav::NicNepocita) {
            // Such a line adds to the weight but not to the nutrients, and is not reported as left
            // out.
            v.hmotnost += r.gramy;
        } else if (r.stav == Stav::BezHmotnosti || r.stav == Stav::Nenalezen) {
            ++v.nezapocteno;
        }
        // Moved last, because the branches above still read the row.
        v.radky.append(std::move(r));
    }
    return v;
}

namespace {
QString number(double value, int decimals)
{
    return Region::formatNumber(Region::roundHalfEven(value, decimals));
}

// Czech plural of "surovina nezapočtena": 1, 2-4, 5 and more.
QString notCounted(int n)
{
    const QString key = n == 1             ? QStringLiteral("NV011")
                        : n >= 2 && n <= 4 ? QStringLiteral("NV012")
                                           : QStringLiteral("NV013");
    return TextLokalizace(key).arg(n);
}
}

QString TextEnergie(double kcal, int nezapocteno)
{
    const QString value = number(kcal, 0) + QStringLiteral(" kcal");
    if (nezapocteno <= 0)
        return value;
    // Both values go in with one call, so a percent sign within one is not taken for a
    // placeholder.
    return TextLokalizace(QStringLiteral("NV010")).arg(value, notCounted(nezapocteno));
}

QString TextKjKcal(double kcal)
{
    return number(kcal * kKjNaKcal, 0) + QStringLiteral(" kJ / ") + number(kcal, 0) + QStringLiteral(" kcal");
}

QString TextNaPorci(const Vysledek& v)
{
    if (v.surovin == 0)
        return QString();
    // Indexed by Slozka, so the keys must stay in the order of that enum.
    const char* names[PocetSlozek] = {"NV004", "NV005", "NV006", "NV007", "NV008", "NV009", "NV014", "NV015"};
    auto part = [&](int i) {
        const auto s = static_cast<Slozka>(i);
        return TextLokalizace(QLatin1String(names[i])).toLower() + QLatin1Char(' ')
               + (s == Energie ? TextKjKcal(v.naPorci(s)) : TextGramu(v.naPorci(s)));
    };
    QStringList parts;
    for (int i = 0; i < PocetSlozek; ++i) {
        // "z toho" parts stand in parentheses after their whole.
        if (i == NasyceneTuky || i == Cukry)
            parts.last() += QStringLiteral(" (") + part(i) + QLatin1Char(')');
        else
            parts << part(i);
    }
    QString text = TextLokalizace(QStringLiteral("NV002"));
    if (v.neuplny())
        text += QStringLiteral(", ") + TextLokalizace(QStringLiteral("NV027"));
    text += QStringLiteral(": ") + parts.join(QStringLiteral(", "));
    if (v.neuplny())
        text += QStringLiteral(" (") + notCounted(v.nezapocteno) + QLatin1Char(')');
    return text;
}

QString TextGramu(double gramy)
{
    // The unrounded amount picks the decimals: 4.2 keeps one, 12.4 is shown as 12.
    return number(gramy, gramy < 10 ? 1 : 0) + QStringLiteral(" g");
}

}
