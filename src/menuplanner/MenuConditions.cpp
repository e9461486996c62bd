#include "menuplanner/MenuConditions.h"

#include "core/Region.h"
#include "core/SearchCondition.h"
#include "core/TextUtils.h"

namespace {
const QString kAnd = QStringLiteral(" AND ");

// "(column=a OR column=b)" for the stored digits or numbers that are whole numbers within
// [low, high]; "" when none is.
QString orList(const QStringList& values, const QString& column, int low, int high)
{
    QStringList terms;
    for (const QString& v : values) {
        qint64 n = 0;
        if (CteniCasuMenu(v, &n) && n >= low && n <= high)
            terms << column + QLatin1Char('=') + QString::number(n);
    }
    return terms.isEmpty() ? QString() : QLatin1Char('(') + terms.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

QString courseList(int chod)
{
    QStringList terms;
    for (const int n : KategorieChodu(chod))
        terms << QStringLiteral("Kategorie=") + QString::number(n);
    return terms.join(QStringLiteral(" OR "));
}

// A search box's words as a condition in parentheses; "" when the box holds no word.
QString searchTerm(const QString& expression, const QString& column, bool negate)
{
    if (expression.trimmed().isEmpty())
        return QString();
    QString condition = PodminkaHledani(expression, column, negate);
    if (condition.endsWith(kAnd))
        condition.chop(kAnd.size());
    return QLatin1Char('(') + condition + QLatin1Char(')');
}
}

QString PodminkaKategoriiChodu(int chod)
{
    if (chod == Predkrm || chod == Polevka)
        return courseList(chod);
    return QLatin1Char('(') + courseList(chod) + QLatin1Char(')');
}

PodminkaChodu PodminkaOmezeniChodu(const UlozisteOmezeni& omezeni, int chod)
{
    PodminkaChodu result;
    QStringList terms;

    QString categories = orList(omezeni.seznam(chod, Omezeni::Kategorie), QStringLiteral("Kategorie"), 0, 82);
    if (categories.isEmpty())
        categories = QLatin1Char('(') + courseList(chod) + QLatin1Char(')');
    terms << categories;

    const QString& timeFrom = omezeni.pole(chod, Omezeni::CasOd);
    if (!timeFrom.trimmed().isEmpty()) {
        qint64 from = kCasOdMenu, to = kCasDoMenu;
        if (!CteniCasuMenu(timeFrom, &from))
            from = kCasOdMenu;
        if (!CteniCasuMenu(omezeni.pole(chod, Omezeni::CasDo), &to))
            to = kCasDoMenu;
        terms << QStringLiteral("(CasovaNarocnost BETWEEN %1 AND %2)").arg(from).arg(to);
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
        terms << QStringLiteral("(Datum BETWEEN %1 AND %2)")
                     .arg(static_cast<qint64>(Region::dayNumber(from)))
                     .arg(static_cast<qint64>(Region::dayNumber(to)));
    }

    const QString difficulties = orList(omezeni.seznam(chod, Omezeni::Narocnosti), QStringLiteral("Narocnost"), 0, 3);
    if (!difficulties.isEmpty())
        terms << difficulties;
    const QString ratings = orList(omezeni.seznam(chod, Omezeni::Hodnoceni), QStringLiteral("Hodnoceni"), 0, 3);
    if (!ratings.isEmpty())
        terms << ratings;

    const QString& tried = omezeni.pole(chod, Omezeni::Vyzkouseno);
    if (!tried.isEmpty()) {
        const bool yes = tried == QLatin1String("1") || tried.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
        terms << QStringLiteral("(Vyzkouseno = %1)").arg(BoolNaCislo(yes));
    }

    for (const QString& t : {searchTerm(omezeni.pole(chod, Omezeni::ZakazaneSuroviny), QStringLiteral("Suroviny"), true),
                             searchTerm(omezeni.pole(chod, Omezeni::Poznamka), QStringLiteral("Poznamka"), false),
                             searchTerm(omezeni.pole(chod, Omezeni::Suroviny), QStringLiteral("Suroviny"), false)})
        if (!t.isEmpty())
            terms << t;

    result.sql = terms.join(kAnd);
    return result;
}
