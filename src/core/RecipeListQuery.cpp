#include "core/RecipeListQuery.h"
#include "core/NameOrderIndex.h"
#include "core/SqlConnection.h"

namespace RecipeListQuery {

int ColumnOfKey(const QString& key)
{
    for (int i = 0; i < kColumns; ++i)
        if (key == QLatin1String(kKeys[static_cast<size_t>(i)]))
            return i;
    return -1;
}

QString SortKey(const QString& key)
{
    if (key == QLatin1String(kKeys[Energie]))
        return QStringLiteral("(SELECT Energie FROM NutricniHodnoty WHERE NutricniHodnoty.ID=Recepty.ID)");
    return key;
}

namespace {
bool isTextSortColumn(const QString& column)
{
    return column.compare(QLatin1String("Nazev"), Qt::CaseInsensitive) == 0
           || column.compare(QLatin1String("Autor"), Qt::CaseInsensitive) == 0
           || column.compare(QLatin1String("Obrazek"), Qt::CaseInsensitive) == 0;
}

QString orderBy(const QString& sortColumn, const QString& direction)
{
    QString sql = QStringLiteral(" ORDER BY ") + SortKey(sortColumn);
    // Names sort the Czech way, letter case ignored.
    if (isTextSortColumn(sortColumn))
        sql += QStringLiteral(" COLLATE CZECH");
    return sql + QLatin1Char(' ') + direction;
}
}

QString Statement(const QString& condition, const QString& sortColumn, const QString& direction)
{
    QString sql = QStringLiteral(
        "SELECT ID,Kategorie,Nazev,CasovaNarocnost,Narocnost,Autor,Puvod,Obrazek,Vyzkouseno,Hodnoceni,Datum ");
    if (condition.isEmpty())
        sql += QStringLiteral("FROM Recepty");
    else
        sql += QStringLiteral(" FROM Recepty WHERE ") + condition;
    if (!sortColumn.isEmpty())
        sql += orderBy(sortColumn, direction);
    return sql + QLatin1Char(';');
}

// A search's date range mostly spans the whole collection, and reading every row through the
// date index (one table look-up for each) costs three times a plain scan of the table. "+Datum"
// finds the same rows (the column holds whole numbers only) with the planner off that index.
QString WithoutDateIndex(const QString& sql)
{
    static const QLatin1String range("Datum BETWEEN ");
    QString out;
    qsizetype copied = 0;
    bool quoted = false, changed = false;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'')) {
            quoted = !quoted; // a doubled quote inside a literal closes and opens again
            continue;
        }
        if (quoted || c != QLatin1Char('D') || !QStringView(sql).sliced(i).startsWith(range))
            continue;
        const QChar before = i > 0 ? sql.at(i - 1) : QLatin1Char(' ');
        if (before != QLatin1Char('(') && before != QLatin1Char(' '))
            continue;
        out += QStringView(sql).sliced(copied, i - copied);
        out += QLatin1Char('+');
        copied = i;
        changed = true;
    }
    if (!changed)
        return sql;
    out += QStringView(sql).sliced(copied);
    return out;
}

Plan Planned(SqlConnection& connection, const SearchNode& whole, const QString& sortColumn, const QString& direction,
             const std::function<bool(const SearchIndex::RowSet& hits)>& orderHeld)
{
    Plan p;
    p.statement = Statement(SqlOf(whole), sortColumn, direction);
    // Tests every recipe passes are left out: a search of nothing else is the full list.
    const SearchNode search = SearchIndex::WithoutIdleTests(connection, whole);
    const QString condition = SqlOf(search);
    // Only the IDs are read, with the sort column when the rows are sorted by the caller: the
    // sort keys of the Czech order are made once per row instead of once per comparison.
    p.sortIndex = sortColumn.isEmpty() ? -1 : ColumnOfKey(sortColumn);
    p.descending = direction.compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0;
    p.textSort = p.sortIndex == Nazev || p.sortIndex == Autor || p.sortIndex == Obrazek;
    // The whole list by a text column comes in order from its order index, with no sort.
    p.fromIndex = condition.isEmpty() && p.textSort && NameOrderIndex::Present(connection, sortColumn);
    p.sortHere = p.sortIndex >= Kategorie && !p.fromIndex;
    QString keys = QStringLiteral("SELECT ID");
    if (p.sortHere || p.fromIndex)
        keys += QLatin1Char(',') + SortKey(QString::fromLatin1(kKeys[static_cast<size_t>(p.sortIndex)]));
    // The full list keeps its order with each recipe's row number, for the searches after it.
    p.keepOrder = condition.isEmpty();
    p.rowidColumn = p.sortHere || p.fromIndex ? 2 : 1;
    if (p.keepOrder)
        keys += QStringLiteral(",rowid");
    keys += QStringLiteral(" FROM Recepty");
    if (p.fromIndex)
        keys += QStringLiteral(" INDEXED BY \"") + NameOrderIndex::Name(sortColumn) + QStringLiteral("\" ORDER BY ")
                + QLatin1String(kKeys[static_cast<size_t>(p.sortIndex)]) + QStringLiteral(" COLLATE CZECH ")
                + QLatin1String(p.descending ? "DESC" : "ASC");
    // A search the word index answers whole is picked out of the full list's order; otherwise the
    // index narrows the rows the condition is tested on. The rows found stay the same.
    if (!p.keepOrder && SearchIndex::Hits(connection, search, &p.hits)) {
        p.picked = orderHeld && orderHeld(p.hits);
        if (p.picked) {
            p.keys = QStringLiteral("SELECT 1 WHERE 0");
            return p;
        }
        if (p.hits.count() <= kListedRows) {
            // The few recipes found, read by their row numbers: no text is tested again.
            QString rows;
            rows.reserve(static_cast<qsizetype>(p.hits.count()) * 8);
            for (qint64 r = 0; r < p.hits.size(); ++r)
                if (p.hits.has(r))
                    rows += (rows.isEmpty() ? QString() : QStringLiteral(",")) + QString::number(r);
            keys += QStringLiteral(" WHERE rowid IN (") + rows + QLatin1Char(')');
            if (!p.sortHere && !p.fromIndex && !sortColumn.isEmpty())
                keys += orderBy(sortColumn, direction);
            p.keys = keys;
            return p;
        }
    }
    if (!condition.isEmpty())
        keys += QStringLiteral(" WHERE ") + SearchIndex::Narrowed(connection, search);
    if (!p.sortHere && !p.fromIndex && !sortColumn.isEmpty())
        keys += orderBy(sortColumn, direction);
    p.keys = WithoutDateIndex(keys);
    return p;
}

}
