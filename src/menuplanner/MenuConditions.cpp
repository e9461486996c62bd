#include "menuplanner/MenuConditions.h"

#include "core/Region.h"
#include "core/SearchCondition.h"
#include "core/TextUtils.h"

namespace {
// The stored digits or numbers that are whole numbers within [low, high].
QList<qint64> numbers(const QStringList& values, int low, int high)
{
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

// A search box's words in parentheses; nothing when the box holds no word.
SearchNode searchTerm(const QString& expression, const QString& column, bool negate)
{
    if (expression.trimmed().isEmpty())
        return SearchNode();
    return SearchWords(expression, column, negate).inParentheses();
}
}

SearchNode CourseCategories(int chod)
{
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
    std::vector<SearchNode> terms;

    SearchNode categories = SearchNode::inSet(QStringLiteral("Kategorie"),
                                              numbers(omezeni.seznam(chod, Omezeni::Kategorie), 0, 82));
    if (categories.numbers.isEmpty())
        categories = courseList(chod);
    terms.push_back(std::move(categories).inParentheses());

    const QString& timeFrom = omezeni.pole(chod, Omezeni::CasOd);
    if (!timeFrom.trimmed().isEmpty()) {
        qint64 from = kCasOdMenu, to = kCasDoMenu;
        if (!CteniCasuMenu(timeFrom, &from))
            from = kCasOdMenu;
        if (!CteniCasuMenu(omezeni.pole(chod, Omezeni::CasDo), &to))
            to = kCasDoMenu;
        terms.push_back(SearchNode::range(QStringLiteral("CasovaNarocnost"), from, to).inParentheses());
    }

    const QString& dateFrom = omezeni.pole(chod, Omezeni::DatumOd);
    const QString& dateTo = omezeni.pole(chod, Omezeni::DatumDo);
    if (!dateFrom.isEmpty() && !dateTo.isEmpty()) {
        QDate from, to;
        if (!CteniDataMenu(dateFrom, &from) || !CteniDataMenu(dateTo, &to)) {
            result.platna = false;
            result.chybnePole = CteniDataMenu(dateFrom, &from) ? Omezeni::DatumDo : Omezeni::DatumOd;
            return result;
        }
        terms.push_back(SearchNode::range(QStringLiteral("Datum"), static_cast<qint64>(Region::dayNumber(from)),
                                          static_cast<qint64>(Region::dayNumber(to)))
                            .inParentheses());
    }

    for (const auto& [field, column] :
         {std::pair{Omezeni::Narocnosti, "Narocnost"}, std::pair{Omezeni::Hodnoceni, "Hodnoceni"}}) {
        const QList<qint64> ticked = numbers(omezeni.seznam(chod, field), 0, 3);
        if (!ticked.isEmpty())
            terms.push_back(SearchNode::inSet(QString::fromLatin1(column), ticked).inParentheses());
    }

    const QString& tried = omezeni.pole(chod, Omezeni::Vyzkouseno);
    if (!tried.isEmpty()) {
        const bool yes = tried == QLatin1String("1") || tried.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
        terms.push_back(SearchNode::yesNo(QStringLiteral("Vyzkouseno"), yes).inParentheses());
    }

    terms.push_back(searchTerm(omezeni.pole(chod, Omezeni::ZakazaneSuroviny), QStringLiteral("Suroviny"), true));
    terms.push_back(searchTerm(omezeni.pole(chod, Omezeni::Poznamka), QStringLiteral("Poznamka"), false));
    terms.push_back(searchTerm(omezeni.pole(chod, Omezeni::Suroviny), QStringLiteral("Suroviny"), false));

    result.podminka = SearchNode::all(std::move(terms));
    result.sql = SqlOf(result.podminka);
    return result;
}
