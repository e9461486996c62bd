// The recipe record's columns by name, for the readers that map a file's fields onto it.
#include "core/RecipeStore.h"

#include <iterator>

namespace {
// Positions are the column numbers that RecipeRecord::set() switches on, so both must change
// together: Suroviny at index 3 is case 3, AktualNet at index 18 is case 18.
const char* const kColumns[] = {"ID",        "Nazev",          "Autor",     "Suroviny",        "Postup",
                                "Poznamka",  "Obrazek",        "Kategorie", "CasovaNarocnost", "Narocnost",
                                "PocetOsob", "Puvod",          "Hodnoceni", "Datum",           "Vyzkouseno",
                                "Oblibeny",  "Neprepocitavat", "Odeslano",  "AktualNet"};
}

int RecipeRecord::column(const QString& name)
{
    for (int i = 0; i < int(std::size(kColumns)); ++i)
        if (name.compare(QLatin1String(kColumns[i]), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool RecipeRecord::set(const QString& name, const QVariant& value)
{
    // An unknown name becomes -1, which reaches the default case below and gives false with the
    // record untouched.
    return set(column(name), value);
}

bool RecipeRecord::set(int column, const QVariant& value)
{
    const bool none = !value.isValid() || value.isNull();
    auto text = [&](QString& member) {
        // An invalid or null value empties the text; whatever toString() gives is accepted, so
        // this does not fail.
        member = none ? QString() : value.toString();
        return true;
    };
    // Null clears the optional number. Text that is not a whole number, such as "abc", gives false
    // and leaves the earlier value in place.
    auto number = [&](std::optional<qint64>& member) {
        if (none) {
            member.reset();
            return true;
        }
        bool ok = false;
        const qint64 n = value.toLongLong(&ok);
        if (ok)
            member = n;
        return ok;
    };
    auto numberWithDefault = [&](qint64& member) {
        std::optional<qint64> n;
        // These members are plain numbers with no state for a missing value, so null is refused
        // and the member keeps what it held.
        if (none || !number(n))
            return false;
        member = *n;
        return true;
    };
    // Parsed into a local first, so a refused value such as 2 leaves the mark unchanged.
    auto flag = [&](bool& member) {
        std::optional<qint64> n;
        if (none || !number(n) || (*n != 0 && *n != 1))
            return false; // the column takes 0 and 1 only
        member = *n == 1;
        return true;
    };
    switch (column) {
    case 0:
        return text(id);
    case 1:
        return text(nazev);
    case 2:
        return text(autor);
    case 3:
        return text(suroviny);
    case 4:
        return text(postup);
    case 5:
        return text(poznamka);
    case 6:
        return text(obrazek);
    case 7:
        return number(kategorie);
    case 8:
        return number(casovaNarocnost);
    case 9:
        return number(narocnost);
    case 10:
        return number(pocetOsob);
    case 11:
        return numberWithDefault(puvod);
    case 12:
        return numberWithDefault(hodnoceni);
    case 13:
        return numberWithDefault(datum);
    case 14:
        return flag(vyzkouseno);
    case 15:
        return flag(oblibeny);
    case 16:
        return flag(neprepocitavat);
    case 17:
        return flag(odeslano);
    case 18:
        return flag(aktualNet);
    default:
        return false;
    }
}
