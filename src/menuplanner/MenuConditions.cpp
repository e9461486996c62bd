/*
 * Turns the stored restrictions of one course into a search condition on recipes.
 * PodminkaOmezeniChodu reads the record's text fields into a CriteriaValues, lets CriteriaTree
 * join them in the order of PoradiKriteriiMenu and renders the tree with SqlOf. Unusable input is
 * treated by kind: list numbers are dropped, times fall back to default bounds, and a bad date
 * ends the work without a condition.
 */
#include "menuplanner/MenuConditions.h"

#include "core/Region.h"
#include "core/CriteriaTree.h"
#include "core/TextUtils.h"

namespace {
// The stored digits or numbers that are whole numbers within [low, high].
QList<qint64> numbers(const QStringList& values, int low, int high)
{
    // With the range 0 to 3, the values "2", "7" and "x" leave only 2.
    QList<qint64> out;
    for (const QString& v : values) {
        qint64 n = 0;
        if (CteniCasuMenu(v, &n) && n >= low && n <= high)
            out << n;
    }
    return out;
}

SearchNode courseList(int chod)
{
    QList<qint64> categories;
    for (const int n : KategorieChodu(chod))
        categories << n;
    return SearchNode::inSet(QStringLiteral("Kategorie"), categories);
}

}

SearchNode CourseCategories(int chod)
{
    // These two courses have a single category. The others give several terms joined by OR, which
    // need parentheses to hold together beside an AND.
    if (chod == Predkrm || chod == Polevka)
        return courseList(chod);
    return courseList(chod).inParentheses();
}

QString PodminkaKategoriiChodu(int chod)
{
    return SqlOf(CourseCategories(chod));
}

PodminkaChodu PodminkaOmezeniChodu(const UlozisteOmezeni& omezeni, int chod)
{
    PodminkaChodu result;
    CriteriaValues v;

    QList<qint64> categories = numbers(omezeni.seznam(chod, Omezeni::Kategorie), 0, 82);
    // Also reached when categories are stored but none is usable; the course then keeps to its own
    // categories instead of losing the restriction.
    if (categories.isEmpty())
        categories = courseList(chod).numbers;
    v.kategorie = categories;

    const QString& timeFrom = omezeni.pole(chod, Omezeni::CasOd);
    // CasOd alone decides: when it is blank, CasDo is not read. Otherwise each bound falls back
    // separately, so "30" with "x" gives 30 to kCasDoMenu.
    if (!timeFrom.trimmed().isEmpty()) {
        qint64 from = kCasOdMenu, to = kCasDoMenu;
        // Set again so that the default holds whatever the failed read left in the variable.
        if (!CteniCasuMenu(timeFrom, &from))
            from = kCasOdMenu;
        if (!CteniCasuMenu(omezeni.pole(chod, Omezeni::CasDo), &to))
            to = kCasDoMenu;
        v.cas = std::pair{from, to};
    }

    const QString& dateFrom = omezeni.pole(chod, Omezeni::DatumOd);
    const QString& dateTo = omezeni.pole(chod, Omezeni::DatumDo);
    // One bound alone adds no date term.
    if (!dateFrom.isEmpty() && !dateTo.isEmpty()) {
        QDate from, to;
        if (!CteniDataMenu(dateFrom, &from) || !CteniDataMenu(dateTo, &to)) {
            result.platna = false;
            // Reads the first bound again to learn which one failed; when both are bad, DatumOd is
            // named.
            result.chybnePole = CteniDataMenu(dateFrom, &from) ? Omezeni::DatumDo : Omezeni::DatumOd;
            return result;
        }
        v.datum = std::pair{static_cast<qint64>(Region::dayNumber(from)), static_cast<qint64>(Region::dayNumber(to))};
    }

    v.narocnost = numbers(omezeni.seznam(chod, Omezeni::Narocnosti), 0, 3);
    v.hodnoceni = numbers(omezeni.seznam(chod, Omezeni::Hodnoceni), 0, 3);

    const QString& tried = omezeni.pole(chod, Omezeni::Vyzkouseno);
    // An empty field leaves the criterion unset, so tried and untried recipes both pass. Text
    // other than "1" or "true" in any letter case, such as "0", asks for untried ones.
    if (!tried.isEmpty())
        v.vyzkouseno = tried == QLatin1String("1") || tried.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;

    v.energieOd = EnergyBound(omezeni.pole(chod, Omezeni::EnergieOd));
    v.energieDo = EnergyBound(omezeni.pole(chod, Omezeni::EnergieDo));

    v.zakazaneSuroviny = omezeni.pole(chod, Omezeni::ZakazaneSuroviny);
    v.poznamka = omezeni.pole(chod, Omezeni::Poznamka);
    v.suroviny = omezeni.pole(chod, Omezeni::Suroviny);

    result.podminka = CriteriaTree(v, PoradiKriteriiMenu());
    result.sql = SqlOf(result.podminka);
    return result;
}

const std::vector<Criterion>& PoradiKriteriiMenu()
{
    // Built on the first call and shared afterwards, so the returned reference stays valid.
    static const std::vector<Criterion> order = {Criterion::Kategorie,        Criterion::Cas,       Criterion::Datum,
                                                 Criterion::Narocnost,        Criterion::Hodnoceni, Criterion::Vyzkouseno,
                                                 Criterion::ZakazaneSuroviny, Criterion::Poznamka,  Criterion::Suroviny,
                                                 Criterion::Energie};
    return order;
}
