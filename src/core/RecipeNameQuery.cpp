/*
 * Builds the two SELECT texts over Recepty, one listing names and one counting, with the condition
 * put in as it stands.
 */
#include "core/RecipeNameQuery.h"

QString RecipeNamesStatement(const QString& condition, const QString& order)
{
    QString sql = QStringLiteral("SELECT ID,Nazev FROM Recepty");
    if (!condition.isEmpty())
        sql += QStringLiteral(" WHERE ") + condition;
    if (!order.isEmpty()) {
        sql += QStringLiteral(" ORDER BY ") + order;
        // Only the exact order text Nazev gets the Czech collation; another column keeps its own
        // ordering.
        if (order == QLatin1String("Nazev"))
            sql += QStringLiteral(" COLLATE CZECH");
        sql += QStringLiteral(" ASC");
    }
    return sql + QLatin1Char(';');
}

QString RecipeCountStatement(const QString& condition)
{
    QString sql = QStringLiteral("SELECT Count(*) AS Pocet FROM Recepty");
    if (!condition.isEmpty())
        sql += QStringLiteral(" WHERE ") + condition;
    return sql + QLatin1Char(';');
}
