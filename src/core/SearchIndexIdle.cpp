// Tests that every recipe passes, found through the indexes of their columns: a window sends its
// time and date ranges and its lists of categories whatever the user set, and a range that takes
// in every value of the column restricts nothing. Such a test is left out of the tree, so that
// no set of a million row numbers is collected for it.
#include "core/Database.h"
#include "core/SearchIndex.h"
#include "core/SearchIndexParse.h"
#include "core/SearchNode.h"
#include "core/SqlConnection.h"

#include <QHash>
#include <QSet>
#include <optional>
#include <sqlite3.h>

namespace SearchIndex {

namespace {
// What a column holds, told by an index on it: whether some recipe lacks a value (NULL or not a
// whole number), the least and the greatest value, and the values when there are few.
struct Span {
    bool known = false; // false: the column cannot be told cheaply; no test on it is idle
    bool gaps = true;   // a recipe without a whole number there
    qint64 least = 0, most = 0;
    std::optional<QSet<qint64>> values; // every value, when no more than kFewValues
};
constexpr int kFewValues = 128;

struct Column {
    const char* name;
    const char* index;
    const char* where; // the rows the index holds
    bool lists;        // tested by lists of values, which are then read
};
// The columns the windows test by ranges and lists, with an index led by each. The time index
// leaves out blobs, which the table's own check refuses (see spanOf).
const Column kColumns[] = {{"CasovaNarocnost", "HledaniCas", Parse::kTimeIndexed, false},
                           {"Datum", "ReceptyDatum", nullptr, false},
                           {"Kategorie", "ReceptyKategorie", nullptr, true}};

struct KeptSpans {
    FileStamp stamp;
    QHash<QString, Span> spans;
};
KeptSpans& kept()
{
    static KeptSpans k;
    return k;
}

bool indexExists(SqlConnection& connection, const char* index)
{
    SqlQuery q(connection,
               QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='index' AND name='%1'").arg(QLatin1String(index)));
    return q.next();
}

// One value through the index: the first of the rows `where` and `more` select in `order`.
// `type`: its storage class.
bool oneValue(SqlConnection& connection, const Column& c, const QString& more, const char* order, qint64* value,
              SqlQuery::Type* type)
{
    QString where = c.where ? QLatin1String(c.where) : QString();
    if (!more.isEmpty())
        where += (where.isEmpty() ? QString() : QStringLiteral(" AND ")) + more;
    SqlQuery q(connection, QStringLiteral("SELECT %1 FROM Recepty INDEXED BY %2%3 ORDER BY %1 %4 LIMIT 1")
                               .arg(QLatin1String(c.name), QLatin1String(c.index),
                                    where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where, QLatin1String(order)));
    if (!q.next())
        return false;
    *type = q.type(0);
    *value = q.integer(0);
    return true;
}

Span spanOf(SqlConnection& connection, const Column& c)
{
    Span s;
    if (!indexExists(connection, c.index))
        return s;
    if (c.where) {
        // The index leaves blobs out: the table's check must refuse them.
        SqlQuery q(connection, QStringLiteral("SELECT sql FROM sqlite_master WHERE type='table' AND name='Recepty'"));
        if (!q.next()
            || !q.text(0).contains(QStringLiteral("CHECK(typeof(%1) IN ('integer','null')").arg(QLatin1String(c.name))))
            return s;
    }
    s.known = true;
    qint64 value = 0;
    SqlQuery::Type type = SqlQuery::Null;
    // An index orders NULL first, then numbers, then texts and blobs.
    if (!oneValue(connection, c, QString(), "ASC", &value, &type)) {
        s.gaps = false; // no recipe at all
        s.values.emplace();
        return s;
    }
    if (type != SqlQuery::Integer)
        return s;
    s.least = value;
    if (!oneValue(connection, c, QString(), "DESC", &value, &type) || type != SqlQuery::Integer)
        return s;
    s.most = value;
    s.gaps = false;
    if (!c.lists)
        return s;
    // The values one after the other, each found in the index, while they are few.
    QSet<qint64> values{s.least};
    qint64 last = s.least;
    while (last < s.most && values.size() <= kFewValues) {
        if (!oneValue(connection, c, QStringLiteral("%1>%2").arg(QLatin1String(c.name)).arg(last), "ASC", &value, &type)
            || type != SqlQuery::Integer)
            return s;
        values.insert(value);
        last = value;
    }
    if (values.size() <= kFewValues)
        s.values = std::move(values);
    return s;
}

const Span* columnSpan(SqlConnection& connection, const QString& name)
{
    for (const Column& c : kColumns) {
        if (name.compare(QLatin1String(c.name), Qt::CaseInsensitive) != 0)
            continue;
        KeptSpans& k = kept();
        const FileStamp stamp = StampOf(connection);
        if (k.stamp != stamp) {
            k.spans.clear();
            k.stamp = stamp;
        }
        const QString key = QLatin1String(c.name);
        auto it = k.spans.find(key);
        if (it == k.spans.end())
            it = k.spans.insert(key, spanOf(connection, c));
        return &*it;
    }
    return nullptr;
}

// Whether every recipe passes the leaf.
bool idle(SqlConnection& connection, const SearchNode& n)
{
    using K = SearchNode::Kind;
    if (n.kind != K::Range && n.kind != K::InSet && n.kind != K::Compare)
        return false;
    const Span* s = columnSpan(connection, n.column);
    if (!s || !s->known || s->gaps)
        return false;
    if (s->values && s->values->isEmpty())
        return true; // no recipe: nothing to restrict
    switch (n.kind) {
    case K::Range:
        return n.numbers.size() == 2 && n.numbers[0] <= s->least && s->most <= n.numbers[1];
    case K::InSet: {
        if (!s->values)
            return false;
        const QSet<qint64> asked(n.numbers.begin(), n.numbers.end());
        return asked.contains(*s->values);
    }
    default: {
        if (n.numbers.isEmpty())
            return false;
        const qint64 v = n.numbers[0];
        const QString& op = n.pattern;
        if (op == QLatin1String("<="))
            return s->most <= v;
        if (op == QLatin1String("<"))
            return s->most < v;
        if (op == QLatin1String(">="))
            return s->least >= v;
        if (op == QLatin1String(">"))
            return s->least > v;
        return false;
    }
    }
}

SearchNode simplified(SqlConnection& connection, const SearchNode& n)
{
    using K = SearchNode::Kind;
    if (n.kind == K::All || n.kind == K::Any) {
        std::vector<SearchNode> children;
        for (const SearchNode& c : n.children) {
            SearchNode s = simplified(connection, c);
            if (s.isEverything()) {
                if (n.kind == K::Any)
                    return SearchNode(); // one side takes every recipe
                continue;
            }
            children.push_back(std::move(s));
        }
        if (children.empty())
            return SearchNode();
        SearchNode out = n;
        out.children = std::move(children);
        return out;
    }
    return idle(connection, n) ? SearchNode() : n;
}

bool hasIdleCandidate(const SearchNode& n)
{
    using K = SearchNode::Kind;
    if (n.kind == K::All || n.kind == K::Any) {
        for (const SearchNode& c : n.children)
            if (hasIdleCandidate(c))
                return true;
        return false;
    }
    if (n.kind != K::Range && n.kind != K::InSet && n.kind != K::Compare)
        return false;
    for (const Column& c : kColumns)
        if (n.column.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}
}

SearchNode WithoutIdleTests(SqlConnection& connection, const SearchNode& search)
{
    if (!hasIdleCandidate(search))
        return search;
    return simplified(connection, search);
}

}
