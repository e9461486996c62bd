// Type-ahead in the grid: the first row whose name starts with the typed text.
#include "mainwindow/RecipeGridModel.h"

#include "core/Database.h"
#include "core/RecipeListQuery.h"
#include "core/SearchIndex.h"
#include "core/SqlConnection.h"
#include "core/SqlFunctions.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_set>

namespace {
constexpr size_t kNameCell = 1; // the name among the cells of columns 3-12

// A name or an ID as the list shows it ("" for NULL).
QString plainText(const SqlQuery& q, int c)
{
    switch (q.type(c)) {
    case SqlQuery::Null:
        return QString();
    case SqlQuery::Integer:
        return QString::number(q.integer(c));
    case SqlQuery::Text:
        return QString::fromUtf8(q.utf8(c));
    default:
        return VariantText(q.value(c));
    }
}
}

int RecipeGridModel::firstRowWhereName(const QString& typed, const std::function<bool(QByteArrayView name)>& matches) const
{
    // The first page from the cells at hand; a type-ahead mostly ends there.
    const int n = rows();
    const int near = std::min(n, kPageRows);
    for (int r = 0; r < near; ++r)
        if (matches(cells(r)[kNameCell].toUtf8()))
            return r + 1;
    if (n == near || connectionChanged())
        return 0;
    const bool byName = m_sortColumn.compare(QLatin1String("Nazev"), Qt::CaseInsensitive) == 0
                        && m_direction.compare(QLatin1String("DESC"), Qt::CaseInsensitive) != 0;
    // Rows added or edited since the list need not stand in its order.
    if (byName && m_edited.empty() && !m_rowsAdded && m_placeholders == 0 && !typed.isEmpty())
        return firstRowByName(typed, matches);
    return firstRowFrom(near, typed, matches);
}

QString RecipeGridModel::nameOfRow(int row) const
{
    const quint32 id = idOfRow(row);
    if (auto it = m_cache.find(id); it != m_cache.end())
        return it->second[kNameCell];
    if (auto it = m_names.find(id); it != m_names.end())
        return it->second;
    if (idBytes(id).isEmpty())
        return QString();
    QString name;
    SqlQuery q(*Spojeni(),
               QStringLiteral("SELECT Nazev FROM Recepty WHERE ID = ") + HodnotaSQL(idText(id)) + QLatin1Char(';'));
    if (q.next())
        name = plainText(q, 0);
    if (m_names.size() >= 1024)
        m_names.clear();
    m_names[id] = name;
    return name;
}

// Rows in the Czech order of their names: a name that starts with the typed text has a sort key
// that starts with the typed text's primary weights (a "c" typed before an "h" of the name makes
// "ch", which sorts later still), so no row before the first key at or after those weights can
// match. Found by halving, reading only the names probed.
int RecipeGridModel::firstRowByName(const QString& typed, const std::function<bool(QByteArrayView)>& matches) const
{
    std::string target;
    AppendCzechSortKey(typed, target);
    if (const size_t level = target.find('\x01'); level != std::string::npos)
        target.resize(level);
    int lo = 0, hi = rows();
    std::string key;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        key.clear();
        AppendCzechSortKey(nameOfRow(mid), key);
        if (key < target)
            lo = mid + 1;
        else
            hi = mid;
    }
    // Mostly the row found matches; a few after it are looked at before the narrowed look-up.
    const int end = std::min(rows(), lo + 16);
    for (int r = lo; r < end; ++r)
        if (matches(nameOfRow(r).toUtf8()))
            return r + 1;
    return end == rows() ? 0 : firstRowFrom(end, typed, matches);
}

// The first matching row at or after `from`: the names that start with the typed text, narrowed
// in SQL (the list's condition too while every row came from it), then the first row of those.
int RecipeGridModel::firstRowFrom(int from, const QString& typed, const std::function<bool(QByteArrayView)>& matches) const
{
    QStringList where;
    if (!m_search.isEverything() && !m_rowsAdded)
        where << QLatin1Char('(') + SearchIndex::Narrowed(*Spojeni(), m_search) + QLatin1Char(')');
    // A typed '%' or '_' would be a wildcard; such a text is compared in full below.
    if (!typed.isEmpty() && !typed.contains(QLatin1Char('%')) && !typed.contains(QLatin1Char('_')))
        where << SqlOf(SearchNode::word(QStringLiteral("Nazev"), typed + QLatin1Char('%'), false));
    QString sql = QStringLiteral("SELECT ID,Nazev FROM Recepty");
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    std::vector<std::string> ids;
    {
        SqlQuery q(*Spojeni(), RecipeListQuery::WithoutDateIndex(sql + QLatin1Char(';')));
        while (q.next())
            if (matches(q.type(1) == SqlQuery::Text ? q.utf8(1) : plainText(q, 1).toUtf8()))
                ids.push_back(plainText(q, 0).toStdString());
    }
    if (ids.empty() && m_edited.empty())
        return 0;
    const std::unordered_set<std::string_view> found(ids.begin(), ids.end());
    for (int r = from; r < rows(); ++r) {
        const quint32 id = idOfRow(r);
        if (!m_edited.empty()) {
            if (auto it = m_edited.find(id); it != m_edited.end()) {
                if (matches(it->second[kNameCell].toUtf8()))
                    return r + 1;
                continue;
            }
        }
        const QByteArrayView bytes = idBytes(id);
        if (!bytes.isEmpty() && found.count(std::string_view(bytes.data(), static_cast<size_t>(bytes.size()))))
            return r + 1;
    }
    return 0;
}
