/*
 * Estimates the per-mille level from the typed amount, strength and body weight, with the hours to
 * break it down and an advice text, and keeps the sex and metabolism in the Nastaveni table. The
 * calculation reads no stored settings: the caller passes in what was loaded or chosen. The
 * metabolism is a list position shared by the entry texts, the breakdown rates and the stored
 * value, so all three must keep the same order.
 */
#include "settings/BloodAlcohol.h"

#include "core/Database.h"
#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/Region.h"
#include "core/Settings.h"

#include <cmath>

namespace {
// On false, the value is left as it was. Only a bare "0" is refused as text, so a caller that
// divides must still test for zero.
bool number(const QString& text, double* value)
{
    if (text.isEmpty() || text == QLatin1String("0") || !Region::isNumeric(text))
        return false;
    *value = Region::toNumber(text);
    return true;
}

// Each limit belongs to the level above it: exactly 0.5 gives AT011. The tests must stay in rising
// order.
const char* adviceKey(double p)
{
    if (p < 0.29)
        return "";
    if (p < 0.5)
        return "AT010";
    if (p < 0.7)
        return "AT011";
    if (p < 2)
        return "AT012";
    if (p < 3)
        return "AT013";
    if (p < 4)
        return "AT014";
    return "AT015";
}

// One dl at 1 % holds 1 ml of alcohol, which weighs about 0.8 g.
constexpr double kGramsPerDlPercent = 0.8;
constexpr double kBreakdown[3] = {0.1, 0.15, 0.2}; // per mille an hour, slow to fast
}

VysledekAlkoholu VypocetAlkoholu(const QString& mnozstvi, const QString& procento, const QString& hmotnost, int metabolismus,
                                 bool muz)
{
    VysledekAlkoholu r;
    double amount = 0;
    double percent = 0;
    double weight = 0;
    if (!number(mnozstvi, &amount) || !number(hmotnost, &weight) || !number(procento, &percent) || weight == 0
        || metabolismus < 0 || metabolismus > 2)
        return r;
    // Written as a negated condition so that NaN, which fails every comparison, is refused too.
    if (!(weight < 1000 && percent <= 100))
        return r;
    // The share of the body weight over which the alcohol spreads.
    const double water = muz ? 0.68 : 0.55;
    r.platny = true;
    // Grams of alcohol per kilogram give per mille. 5 dl at 5 % is 20 g; a man of 80 kg has 54.4
    // kg to spread it over, so about 0.3676 per mille, 2.45 hours at the middle rate and advice
    // AT010.
    r.promile = amount * percent * kGramsPerDlPercent / (weight * water);
    r.textPromile = Region::formatNumber(Region::roundHalfEven(r.promile, 4));
    r.textHodin = Region::formatNumber(Region::roundHalfEven(r.promile / kBreakdown[metabolismus], 2));
    r.klicRady = QLatin1String(adviceKey(r.promile));
    if (!r.klicRady.isEmpty())
        r.textRady = TextLokalizace(r.klicRady);
    return r;
}

QString FiltrMnozstviAlkoholu(const QString& text)
{
    QString out;
    out.reserve(text.size());
    bool comma = false;
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            out += c;
        } else if (c == QLatin1Char(',') && !comma) {
            comma = true;
            out += c;
        }
    }
    return out;
}

QStringList SeznamMetabolismu()
{
    return {TextLokalizace(QStringLiteral("AT007")).toLower(), TextLokalizace(QStringLiteral("AT008")).toLower(),
            TextLokalizace(QStringLiteral("AT009")).toLower()};
}

int PoziceMetabolismu(const QString& ulozeno)
{
    bool ok = false;
    const double v = Region::toNumber(ulozeno, 0.0, &ok);
    // Checked before rounding, so that only small numbers are converted. The second check is still
    // needed: 2.6 passes here but rounds to 3, and so becomes 1.
    if (!ok || !(v > -2 && v < 3))
        return 1;
    const qint64 whole = Region::roundHalfEven(v);
    return whole >= -1 && whole <= 2 ? static_cast<int>(whole) : 1;
}

void UpozorneniAlkoholu()
{
    Dialogs::message(TextLokalizace(QStringLiteral("AT016")), Msg::Information, TextLokalizace(QStringLiteral("AT000")));
}

VstupyAlkoholu NacteniVstupuAlkoholu()
{
    VstupyAlkoholu v;
    v.muz = NacteniNastaveni(QStringLiteral("AlkoholPohlavi")) == QLatin1String("M");
    v.metabolismus = PoziceMetabolismu(NacteniNastaveni(QStringLiteral("AlkoholMetabolismus")));
    return v;
}

void UlozeniVstupuAlkoholu(bool muz, int metabolismus)
{
    ProvedeniSQL(QStringLiteral("UPDATE Nastaveni SET ValueN = ")
                 + LiteralSQL(muz ? QStringLiteral("M") : QStringLiteral("Z"))
                 + QStringLiteral(" WHERE NameN = 'AlkoholPohlavi'"));
    if (metabolismus >= 0 && metabolismus <= 2)
        ProvedeniSQL(QStringLiteral("UPDATE Nastaveni SET ValueN = ") + LiteralSQL(QString::number(metabolismus))
                     + QStringLiteral(" WHERE NameN = 'AlkoholMetabolismus'"));
}
