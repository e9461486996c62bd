// The candidates the word index gives for a search tree. A word test "column LIKE 'pattern'" on
// an indexed text column gives the recipes that hold the pattern's words, and any other test (NOT
// LIKE, numbers, dates, kept texts) gives no narrowing. AND keeps what any side narrows, OR
// narrows only when every side does. The narrowing is true of every row the condition is true of,
// so "narrowing AND condition" finds exactly the rows of the condition.
#include "core/Database.h"
#include "core/SearchIndex.h"
#include "core/SearchIndexParse.h"
#include "core/SearchNode.h"
#include "core/SqlConnection.h"
#include "core/SqlFunctions.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sqlite3.h>

namespace SearchIndex {
namespace {

using Parse::Is;
using Parse::Token;

// From this share of the collection on (in per cent), candidates are read faster in order from
// the smallest index than one by one from the table.
constexpr qint64 kScanFromPercent = 4;

bool indexedColumn(const QString& column)
{
    for (const char* c : Parse::kIndexed)
        if (column.compare(QLatin1String(c), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

class Narrower {
public:
    // `waiting`: the test of a recipe whose words are not indexed yet ("" when none waits).
    // `scan`: membership written so that the engine reads the recipes in order, not one by one.
    Narrower(SqlConnection& connection, const QString& waiting, bool scan)
        : m_db(connection), m_waiting(waiting), m_rowid(scan ? "+rowid" : "rowid")
    {
    }

    // How many recipes the narrowing lets through at most, by the index.
    qint64 estimate(const QString& narrowing) const { return m_estimates.value(narrowing, kMany); }

    // What to write in place of the word tests the index answers exactly.
    std::optional<QString> replacement(const SearchNode& leaf) const
    {
        if (auto it = m_replacements.constFind(&leaf); it != m_replacements.cend())
            return *it;
        return std::nullopt;
    }
    bool replaced() const { return !m_replacements.isEmpty(); }
    // Tests on indexed text columns left to read the texts.
    int textTestsLeft() const { return m_textTestsLeft; }

    // The narrowing of the node ("" for none).
    QString narrow(const SearchNode& n)
    {
        using K = SearchNode::Kind;
        switch (n.kind) {
        case K::All: {
            QString out;
            for (const SearchNode& c : n.children) {
                const QString right = narrow(c);
                if (right.isEmpty())
                    continue;
                if (out.isEmpty()) {
                    out = right;
                } else {
                    const qint64 count = std::min(estimate(out), estimate(right));
                    out += QStringLiteral(" AND ") + right;
                    m_estimates.insert(out, count);
                }
            }
            return grouped(out);
        }
        case K::Any: {
            QString out;
            qint64 count = 0;
            bool all = true;
            for (const SearchNode& c : n.children) {
                const QString side = narrow(c); // every side, for its replacements
                all = all && !side.isEmpty();
                if (!all)
                    continue;
                count += estimate(side);
                out += (out.isEmpty() ? QString() : QStringLiteral(" OR ")) + QLatin1Char('(') + side + QLatin1Char(')');
            }
            if (!all || out.isEmpty())
                return QString(); // a side that restricts nothing lets every row through
            m_estimates.insert(out, count);
            return grouped(out);
        }
        case K::Word:
            if (!indexedColumn(n.column))
                return QString();
            if (n.negated) {
                ++m_textTestsLeft;
                return QString();
            }
            return word(n);
        case K::Sql:
            if (const std::optional<QList<Token>> t = Parse::Tokens(n.pattern))
                for (const Token& token : *t)
                    for (const char* column : Parse::kIndexed)
                        if (Is(token, column))
                            ++m_textTestsLeft;
            return QString();
        default:
            return QString();
        }
    }

private:
    SqlConnection& m_db;
    QString m_waiting;
    QHash<const SearchNode*, QString> m_replacements;
    int m_textTestsLeft = 0;
    QLatin1String m_rowid;
    static constexpr qint64 kMany = std::numeric_limits<qint64>::max() / 4;
    QHash<QString, qint64> m_estimates; // narrowing -> recipes it lets through at most

    QString grouped(const QString& narrowing)
    {
        if (narrowing.isEmpty())
            return narrowing;
        const QString out = QLatin1Char('(') + narrowing + QLatin1Char(')');
        m_estimates.insert(out, estimate(narrowing));
        return out;
    }

    QString word(const SearchNode& n)
    {
        bool exact = false;
        const QLatin1String column = canonical(n.column);
        const QString out = likeNarrowing(column, n.pattern, &exact);
        if (!exact) {
            ++m_textTestsLeft;
            return out;
        }
        // The index answers this test for every indexed recipe: only waiting ones read the text.
        SearchNode plain = n;
        plain.grouped = false;
        m_replacements.insert(&n, m_waiting.isEmpty()
                                      ? QLatin1Char('(') + out + QLatin1Char(')')
                                      : QStringLiteral("(CASE WHEN ") + m_waiting + QStringLiteral(" THEN ") + SqlOf(plain)
                                            + QStringLiteral(" ELSE ") + out + QStringLiteral(" END)"));
        return out;
    }

    static QLatin1String canonical(const QString& column)
    {
        for (const char* c : Parse::kIndexed)
            if (column.compare(QLatin1String(c), Qt::CaseInsensitive) == 0)
                return QLatin1String(c);
        return QLatin1String();
    }

    // The recipes whose `column` may match `pattern`: for each run of word characters of the
    // pattern, those holding a word that contains it (begins or ends with it, or is it, where
    // the pattern bounds it).
    QString likeNarrowing(QLatin1String column, const QString& pattern, bool* exact)
    {
        const QByteArray bytes = pattern.toUtf8();
        const std::string_view p(bytes.constData(), static_cast<size_t>(bytes.size()));
        // "%word%" of letters and digits only: the recipes holding a word that contains it are
        // exactly those the test finds.
        const bool containsShape = p.size() >= 2 && p.front() == '%' && p.back() == '%'
                                   && p.substr(1, p.size() - 2).find_first_of("%_") == std::string_view::npos;
        *exact = false;
        QStringList parts;
        size_t i = 0;
        while (i < p.size()) {
            if (p[i] == '%' || p[i] == '_') {
                ++i;
                continue;
            }
            // One literal run between wildcards (or the pattern's ends).
            const size_t runStart = i;
            while (i < p.size() && p[i] != '%' && p[i] != '_')
                ++i;
            const bool openBefore = runStart > 0, openAfter = i < p.size();
            const std::string_view run = p.substr(runStart, i - runStart);
            size_t at = 0, s = 0, e = 0;
            bool valid = true;
            while (NextSearchWord(run, at, &s, &e, &valid)) {
                at = e;
                if (!valid)
                    continue;
                if (SearchCharacters(run.substr(s, e - s)) < kShortestWord)
                    continue; // shorter than any indexed word: the texts answer it
                const bool boundedBefore = s > 0 || !openBefore;
                const bool boundedAfter = e < run.size() || !openAfter;
                const bool whole = containsShape && s == 0 && e == run.size();
                const QString part = wordPart(column, run.substr(s, e - s), boundedBefore, boundedAfter);
                if (part == QLatin1String("0")) {
                    m_estimates.insert(part, 0);
                    *exact = whole;
                    return part; // no recipe holds such a word
                }
                if (part.isEmpty())
                    continue;
                *exact = whole;
                parts << part;
            }
        }
        qint64 n = kMany;
        for (const QString& part : std::as_const(parts))
            n = std::min(n, estimate(part));
        const QString joined = parts.join(QStringLiteral(" AND "));
        m_estimates.insert(joined, n);
        return joined;
    }

    QString wordPart(QLatin1String column, std::string_view piece, bool boundedBefore, bool boundedAfter)
    {
        QStringList terms;
        if (!Parse::Terms(m_db, column, piece, boundedBefore, boundedAfter, &terms))
            return QString();
        if (terms.isEmpty())
            return QStringLiteral("0");
        const QStringList selects = Parse::TermQueries(terms);
        const QString candidates = selects.join(QStringLiteral(" UNION "));
        qint64 n = kMany;
        {
            // Also proves the full-text queries run: one that fails leaves the test to the texts.
            SqlQuery q(m_db, QStringLiteral("SELECT count(*) FROM (") + candidates + QLatin1Char(')'));
            if (!q.next())
                return QString();
            n = q.integer(0);
        }
        const QString part = m_rowid + QStringLiteral(" IN (") + candidates + QLatin1Char(')');
        m_estimates.insert(part, n);
        return part;
    }
};

bool compiles(SqlConnection& connection, const QString& condition)
{
    const QByteArray sql = (QStringLiteral("SELECT rowid FROM Recepty WHERE ") + condition).toUtf8();
    sqlite3_stmt* st = nullptr;
    const bool ok = sqlite3_prepare_v2(connection.handle(), sql.constData(), static_cast<int>(sql.size()), &st, nullptr)
                    == SQLITE_OK;
    sqlite3_finalize(st);
    return ok;
}
}

QString Narrowed(SqlConnection& connection, const QString& condition)
{
    return Narrowed(connection, ParseCondition(condition));
}

QString Narrowed(SqlConnection& connection, const SearchNode& whole)
{
    const SearchNode search = WithoutIdleTests(connection, whole);
    const QString condition = SqlOf(search);
    if (condition.trimmed().isEmpty() || !condition.contains(QLatin1String("LIKE"), Qt::CaseInsensitive))
        return condition;
    if (!Ready(connection) || !Sound(connection))
        return condition;
    // Recipes whose words are not indexed yet are candidates of every search.
    bool waiting = false;
    {
        SqlQuery q(connection, QStringLiteral("SELECT EXISTS (SELECT 1 FROM HledaniFronta) OR (SELECT ifnull(max(rowid),0) "
                                              "FROM Recepty) > (SELECT Hranice FROM HledaniStav)"));
        waiting = !q.next() || q.integer(0) != 0;
    }
    const QString waitingTest = waiting ? QStringLiteral("(rowid > (SELECT Hranice FROM HledaniStav) OR rowid IN "
                                                         "(SELECT R FROM HledaniFronta))")
                                        : QString();
    std::optional<Narrower> narrower;
    narrower.emplace(connection, waitingTest, false);
    QString narrowing = narrower->narrow(search);
    if (narrowing.isEmpty())
        return condition;
    // Many candidates are read faster in order from the smallest index than one by one from
    // the table, when no test needs the texts any more.
    qint64 recipes = 0;
    {
        SqlQuery q(connection, QStringLiteral("SELECT ifnull(max(rowid),0) FROM Recepty"));
        if (q.next())
            recipes = q.integer(0);
    }
    if (narrower->textTestsLeft() == 0 && narrower->estimate(narrowing) > recipes * kScanFromPercent / 100) {
        narrower.emplace(connection, waitingTest, true);
        narrowing = narrower->narrow(search);
        if (narrowing.isEmpty())
            return condition;
    }
    if (waiting) {
        narrowing = QLatin1Char('(') + narrowing + QStringLiteral(") OR ") + waitingTest;
        ScheduleCatchUp();
    }
    // The tests the index answers exactly run as membership tests.
    const QString rewritten = SqlOf(search, [&](const SearchNode& leaf) { return narrower->replacement(leaf); });
    // When the index answers every word test and nothing waits, the membership tests say it all.
    const QString narrowed = !waiting && narrower->textTestsLeft() == 0 && narrower->replaced()
                                 ? rewritten
                                 : QLatin1Char('(') + narrowing + QStringLiteral(") AND (") + rewritten + QLatin1Char(')');
    return compiles(connection, narrowed) ? narrowed : condition;
}

}
