#pragma once
#include "core/CriteriaTree.h"
#include "core/SearchNode.h"
#include "menuplanner/MenuRestrictions.h"

#include <QString>

// The conditions on table Recepty (without WHERE) from which the planner draws a course.
// Only whole numbers and the quoted words of the search-condition builder reach the SQL.

// The categories of a course: "Kategorie=1", "Kategorie=2", or the course's categories as
// "Kategorie=n" joined by " OR " in parentheses.
QString PodminkaKategoriiChodu(int chod);
SearchNode CourseCategories(int chod);

struct PodminkaChodu {
    SearchNode podminka;
    QString sql; // SqlOf(podminka)
    // False when a date bound is no date; `chybnePole` then names it (DatumOd or DatumDo)
    // and `sql` is empty: the course gets no proposals and the window shows
    // TextNeplatnehoDataMenu().
    bool platna = true;
    Omezeni chybnePole = Omezeni::Rezim;
};

// The restriction condition of course `chod` from its record in `omezeni`: categories (the
// course's own when none are stored), time, dates, difficulties, ratings, tried, forbidden
// ingredients, note and ingredients, each in parentheses and present only when entered,
// joined by " AND ". Times that are no whole numbers read as the bounds of an empty box.
PodminkaChodu PodminkaOmezeniChodu(const UlozisteOmezeni& omezeni, int chod);

// The order in which the planner writes its terms.
const std::vector<Criterion>& PoradiKriteriiMenu();
