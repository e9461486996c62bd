#include "core/Nutrition.h"
#include "core/Language.h"
#include "core/Region.h"

#include <cmath>

namespace Vyziva {

Vysledek Spocitat(const Tabulka& tabulka, const QString& suroviny, int porce)
{
    Vysledek v;
    v.porce = porce > 0 ? porce : 4;
    QString text = suroviny;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        Radek r = tabulka.rozbor(line);
        if (r.stav != Stav::Zadny)
            ++v.surovin;
        if (r.stav == Stav::Zapocten) {
            if (const Potravina* p = tabulka.potravina(r.ndb)) {
                for (size_t i = 0; i < v.soucet.size(); ++i)
                    v.soucet[i] += p->na100g[i] * r.gramy / 100;
                v.hmotnost += r.gramy;
            }
        } else if (r.stav == Stav::NicNepocita) {
            v.hmotnost += r.gramy;
        } else if (r.stav == Stav::BezHmotnosti || r.stav == Stav::Nenalezen) {
            ++v.nezapocteno;
        }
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
    return TextLokalizace(QStringLiteral("NV010")).arg(value, notCounted(nezapocteno));
}

QString TextKjKcal(double kcal)
{
    return number(kcal * kKjNaKcal, 0) + QStringLiteral(" kJ / ") + number(kcal, 0) + QStringLiteral(" kcal");
}

QString TextGramu(double gramy)
{
    return number(gramy, gramy < 10 ? 1 : 0) + QStringLiteral(" g");
}

}
