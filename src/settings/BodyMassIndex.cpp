/*
 * Computes the body-mass index from the typed height and weight, with its category and the
 * matching weight range, and remembers the height and sex in the Nastaveni table. Unusable input
 * returns a default result before anything is derived. The category is chosen from the unrounded
 * index, so it can differ from what the displayed decimal suggests.
 */
#include "settings/BodyMassIndex.h"

#include "core/Database.h"
#include "core/Language.h"
#include "core/Region.h"
#include "core/Settings.h"

namespace {
// A box's number, or false when it gives nothing to compute with.
bool number(const QString& text, double* value)
{
    if (text.isEmpty() || text == QLatin1String("0") || !Region::isNumeric(text))
        return false;
    *value = Region::toNumber(text);
    return true;
}

// A limit itself belongs to the higher category: 25 for a man and 24 for a woman both give BM012.
const char* categoryKey(double index, bool man)
{
    // The limits for women lie one point lower.
    const double shift = man ? 0.0 : 1.0;
    if (index < 20 - shift)
        return "BM010";
    if (index < 25 - shift)
        return "BM011";
    if (index < 30 - shift)
        return "BM012";
    if (index < 40 - shift)
        return "BM013";
    return "BM014";
}
}

VysledekBMI VypocetBMI(const QString& vyska, const QString& hmotnost, bool muz)
{
    VysledekBMI r;
    double height = 0;
    double weight = 0;
    if (!number(vyska, &height) || !number(hmotnost, &weight) || height == 0)
        return r;
    if (!(weight < 1000 && height < 300))
        return r;
    // Centimetres become metres first. At 170 cm the square is 2.89, so 70 kg gives about 24.22:
    // BM011 for a man, but BM012 for a woman.
    const double square = (height / 100) * (height / 100);
    r.platny = true;
    r.index = weight / square;
    r.textIndexu = Region::formatNumber(Region::roundHalfEven(r.index, 1));
    r.klicKategorie = QLatin1String(categoryKey(r.index, muz));
    r.textKategorie = TextLokalizace(r.klicKategorie);
    // The index formula turned round: the square times an index gives a weight. For a man of 170
    // cm, 57.8 and 71.96 kg, the latter shown rounded to 72.
    const double low = muz ? 20.0 : 19.0;
    const double high = muz ? 24.9 : 23.9;
    r.textRozsahu = Region::formatNumber(Region::roundHalfEven(square * low, 1)) + QStringLiteral(" - ")
                    + Region::formatNumber(Region::roundHalfEven(square * high, 1)) + QStringLiteral(" kg");
    return r;
}

VstupyBMI NacteniVstupuBMI()
{
    VstupyBMI v;
    v.muz = NacteniNastaveni(QStringLiteral("BMIPohlavi")) == QLatin1String("M");
    v.vyska = NacteniNastaveni(QStringLiteral("BMIVyska"));
    return v;
}

void UlozeniVstupuBMI(const QString& vyska, const QString& hmotnost, bool muz)
{
    // The weight only decides whether to save; it is not stored itself.
    if (vyska.isEmpty() || hmotnost.isEmpty())
        return;
    ProvedeniSQL(QStringLiteral("UPDATE Nastaveni SET ValueN = ") + LiteralSQL(vyska)
                 + QStringLiteral(" WHERE NameN = 'BMIVyska'"));
    ProvedeniSQL(QStringLiteral("UPDATE Nastaveni SET ValueN = ")
                 + LiteralSQL(muz ? QStringLiteral("M") : QStringLiteral("Z"))
                 + QStringLiteral(" WHERE NameN = 'BMIPohlavi'"));
}
