// The recipes a search tree finds, as sets of row numbers, without reading the recipes' texts.
// A test "column LIKE '%word%'" on an indexed text column is the set
// of recipes the word index gives for it; "column NOT LIKE '%word%'" is every recipe less those
// and less the recipes whose column is empty (NULL: the test is not true of them either). A test
// on the list's own columns (category, rating, time, dates, ID) runs on its own, through their
// indexes. Only AND and OR join the tests, so a row is found when the tests' sets say so.
#include "core/Database.h"
#include "core/SearchIndex.h"
#include "core/SearchIndexParse.h"
#include "core/SearchNode.h"
#include "core/SqlConnection.h"

#include <QHash>
#include <QList>
#include <bit>
#include <optional>
#include <sqlite3.h>

namespace SearchIndex {

void RowSet::intersect(const RowSet& other)
{
    for (size_t i = 0; i < m_bits.size(); ++i)
        m_bits[i] &= i < other.m_bits.size() ? other.m_bits[i] : 0;
}

void RowSet::unite(const RowSet& other)
{
    for (size_t i = 0; i < m_bits.size() && i < other.m_bits.size(); ++i)
        m_bits[i] |= other.m_bits[i];
}

void RowSet::remove(const RowSet& other)
{
    for (size_t i = 0; i < m_bits.size() && i < other.m_bits.size(); ++i)
        m_bits[i] &= ~other.m_bits[i];
}

qint64 RowSet::count() const
{
    qint64 n = 0;
    for (quint64 w : m_bits)
        n += std::popcount(w);
    return n;
}

FileStamp StampOf(SqlConnection& connection)
{
    FileStamp s;
    s.connection = &connection;
    s.serial = connection.serial();
    s.dataChanges = connection.dataChanges();
    SqlQuery q(connection, QStringLiteral("PRAGMA data_version"));
    s.dataVersion = q.next() ? q.integer(0) : -2;
    return s;
}

namespace {
using Parse::Is;
using Parse::Token;

// Beyond this many row numbers (a file whose numbers were given by hand) the sets cost too much.
constexpr qint64 kMostRows = qint64(1) << 28;

// Words a test on the list's own columns may hold: the columns that the small indexes of table
// Recepty hold, and the operators the search conditions use.
const char* const kListWords[] = {"ID",         "Kategorie", "CasovaNarocnost",
                                  "Narocnost",  "Puvod",     "Obrazek",
                                  "Vyzkouseno", "Hodnoceni", "Datum",
                                  "BETWEEN",    "AND",       "OR",
                                  "NOT",        "IN",        "IS",
                                  "NULL",       "LIKE"};

QString emptyIndexName(const char* column)
{
    return QStringLiteral("HledaniBez") + QLatin1String(column);
}

// The sets of the tests on the list's own columns and of every recipe, by their statements: a
// search window's time and date ranges and categories come again and again.
struct KeptSets {
    FileStamp stamp;
    QHash<QString, RowSet> sets;
};
KeptSets& kept()
{
    static KeptSets k;
    return k;
}
constexpr qsizetype kMostKeptSets = 32;

// Adds the row numbers the statement gives (its first column); false when it does not run.
bool collect(SqlConnection& connection, const QString& sql, RowSet* rows)
{
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(connection.handle(), text.constData(), static_cast<int>(text.size()), &st, nullptr)
        != SQLITE_OK) {
        sqlite3_finalize(st);
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        rows->add(sqlite3_column_int64(st, 0));
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
}

// The set of a statement's row numbers, kept for the next searches while the file is unchanged.
bool keptOrCollect(SqlConnection& connection, const FileStamp& stamp, const QString& sql, RowSet* rows)
{
    KeptSets& k = kept();
    if (k.stamp != stamp) {
        k.sets.clear();
        k.stamp = stamp;
    }
    if (auto it = k.sets.constFind(sql); it != k.sets.cend() && it->size() == rows->size()) {
        *rows = *it;
        return true;
    }
    if (!collect(connection, sql, rows))
        return false;
    if (k.sets.size() >= kMostKeptSets)
        k.sets.clear();
    k.sets.insert(sql, *rows);
    return true;
}

bool listed(const QString& word)
{
    for (const char* w : kListWords)
        if (word.compare(QLatin1String(w), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

class Evaluator {
public:
    Evaluator(SqlConnection& connection, qint64 size) : m_db(connection), m_size(size), m_stamp(StampOf(connection)) { }

    bool run(const SearchNode& n, RowSet* out)
    {
        using K = SearchNode::Kind;
        switch (n.kind) {
        case K::All:
        case K::Any: {
            bool first = true;
            for (const SearchNode& c : n.children) {
                if (c.isEverything())
                    continue;
                RowSet side;
                if (!run(c, first ? out : &side))
                    return false;
                if (!first && n.kind == K::All)
                    out->intersect(side);
                else if (!first)
                    out->unite(side);
                first = false;
            }
            return !first; // a group of nothing: the condition itself runs
        }
        case K::Word:
            for (const char* column : Parse::kIndexed)
                if (n.column.compare(QLatin1String(column), Qt::CaseInsensitive) == 0)
                    return wordTest(column, n.pattern, n.negated, out);
            return listTest(n, out);
        case K::InSet: {
            // One set per number: a search's categories come again in other searches.
            SearchNode one = n;
            one.grouped = false;
            *out = RowSet(m_size);
            for (const qint64 v : n.numbers) {
                one.numbers = {v};
                RowSet side;
                if (!listTest(one, &side))
                    return false;
                out->unite(side);
            }
            return true;
        }
        case K::Compare:
        case K::Range:
        case K::YesNo:
            return listTest(n, out);
        case K::Sql:
            return keptTest(n.pattern, out);
        case K::Energy:
            // Through the index on the kept energy; never kept, as the values are worked out
            // in the background.
            *out = RowSet(m_size);
            return collect(m_db,
                           QStringLiteral("SELECT Recepty.rowid FROM NutricniHodnoty JOIN Recepty ON Recepty.ID="
                                          "NutricniHodnoty.ID WHERE ")
                               + EnergyTest(n),
                           out);
        default:
            return false;
        }
    }

private:
    SqlConnection& m_db;
    qint64 m_size;
    FileStamp m_stamp;
    std::optional<RowSet> m_all;
    QHash<QString, RowSet> m_empty; // column -> recipes whose text there is NULL

    // A test on the list's own columns, through their indexes.
    bool listTest(const SearchNode& n, RowSet* out)
    {
        if (!listed(n.column))
            return false; // a text column: the condition itself must run
        SearchNode plain = n;
        plain.grouped = false;
        const QString test = SqlOf(plain);
        *out = RowSet(m_size);
        // The search window's time range, read from the time's own index (a blob is never
        // between two numbers); any other test through the indexes the engine chooses.
        if (n.kind == SearchNode::Kind::Range
            && n.column.compare(QLatin1String("CasovaNarocnost"), Qt::CaseInsensitive) == 0)
            return keptOrCollect(m_db, m_stamp,
                                 QStringLiteral("SELECT rowid FROM Recepty INDEXED BY HledaniCas WHERE ")
                                     + QLatin1String(Parse::kTimeIndexed) + QStringLiteral(" AND ") + test,
                                 out);
        // A LIKE's answer follows the setting of the diacritics: never kept.
        const QString sql = QStringLiteral("SELECT rowid FROM Recepty WHERE ") + test;
        return n.kind == SearchNode::Kind::Word ? collect(m_db, sql, out) : keptOrCollect(m_db, m_stamp, sql, out);
    }

    // A test kept as written: answered when it names only the list's own columns.
    bool keptTest(const QString& test, RowSet* out)
    {
        const std::optional<QList<Token>> t = Parse::Tokens(test);
        if (!t || t->isEmpty())
            return false;
        bool compares = false;
        for (const Token& token : *t) {
            if (token.kind != Token::Word)
                continue;
            compares = compares || Is(token, "LIKE");
            if (!listed(token.text))
                return false; // a text column, a function: the condition itself must run
        }
        *out = RowSet(m_size);
        const QString sql = QStringLiteral("SELECT rowid FROM Recepty WHERE ") + test;
        return compares ? collect(m_db, sql, out) : keptOrCollect(m_db, m_stamp, sql, out);
    }

    bool wordTest(const char* column, const QString& pattern, bool negated, RowSet* out)
    {
        const QByteArray bytes = pattern.toUtf8();
        const std::optional<std::string_view> word = Parse::WholeWord(
            std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
        QStringList terms;
        if (!word || !Parse::Terms(m_db, QLatin1String(column), *word, false, false, &terms))
            return false;
        RowSet found(m_size);
        for (const QString& query : Parse::TermQueries(terms))
            if (!collect(m_db, query, &found))
                return false;
        if (!negated) {
            *out = std::move(found);
            return true;
        }
        if (!m_all) {
            m_all.emplace(m_size);
            if (!keptOrCollect(m_db, m_stamp, QStringLiteral("SELECT rowid FROM Recepty"), &*m_all))
                return false;
        }
        const QString name = QLatin1String(column);
        if (!m_empty.contains(name)) {
            // Only through the index of the empty ones: without it the texts would be read.
            RowSet empty(m_size);
            if (!keptOrCollect(m_db, m_stamp,
                               QStringLiteral("SELECT rowid FROM Recepty INDEXED BY ") + emptyIndexName(column)
                                   + QStringLiteral(" WHERE ") + name + QStringLiteral(" IS NULL"),
                               &empty))
                return false;
            m_empty.insert(name, std::move(empty));
        }
        *out = *m_all;
        out->remove(found);
        out->remove(m_empty.value(name));
        return true;
    }
};
}

bool Hits(SqlConnection& connection, const QString& condition, RowSet* rows)
{
    return Hits(connection, ParseCondition(condition), rows);
}

bool Hits(SqlConnection& connection, const SearchNode& whole, RowSet* rows)
{
    if (whole.isEverything() || !Ready(connection) || !Sound(connection))
        return false;
    const SearchNode search = WithoutIdleTests(connection, whole);
    if (search.isEverything())
        return false; // every recipe: the full list
    qint64 size = 0;
    bool waiting = false;
    {
        SqlQuery q(connection, QStringLiteral("SELECT ifnull(max(rowid),0) FROM Recepty"));
        if (!q.next())
            return false;
        size = q.integer(0) + 1;
    }
    if (size <= 0 || size > kMostRows)
        return false;
    {
        SqlQuery q(connection, QStringLiteral("SELECT EXISTS (SELECT 1 FROM HledaniFronta) OR (SELECT ifnull(max(rowid),0) "
                                              "FROM Recepty) > (SELECT Hranice FROM HledaniStav)"));
        waiting = !q.next() || q.integer(0) != 0;
    }
    RowSet found;
    Evaluator evaluator(connection, size);
    if (!evaluator.run(search, &found))
        return false;
    if (waiting) {
        // Recipes whose words are not indexed yet: the condition itself tells.
        const QString test = QStringLiteral("(rowid > (SELECT Hranice FROM HledaniStav) OR rowid IN (SELECT R FROM "
                                            "HledaniFronta))");
        RowSet pending(size);
        if (!collect(connection, QStringLiteral("SELECT rowid FROM Recepty WHERE ") + test, &pending))
            return false;
        found.remove(pending);
        if (!collect(connection,
                     QStringLiteral("SELECT rowid FROM Recepty WHERE ") + test + QStringLiteral(" AND (") + SqlOf(search)
                         + QLatin1Char(')'),
                     &found))
            return false;
        ScheduleCatchUp();
    }
    *rows = std::move(found);
    return true;
}

}
