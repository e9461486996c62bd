// The candidates the word index gives for a search condition. The condition is read as SQL:
// conditions joined by AND and OR, in parentheses or not; a test "column LIKE 'pattern'" on
// an indexed text column gives the recipes that hold the pattern's words, and anything else
// (NOT LIKE, numbers, dates, functions) gives no narrowing. AND keeps what any side narrows,
// OR narrows only when both sides do. The narrowing is true of every row the condition is true
// of, so "narrowing AND condition" finds exactly the rows of the condition.
#include "core/Database.h"
#include "core/SearchIndex.h"
#include "core/SearchIndexParse.h"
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

struct Replacement {
    qsizetype from, to;
    QString text;
};

class Narrower {
public:
    // `waiting`: the test of a recipe whose words are not indexed yet ("" when none waits).
    // `scan`: membership written so that the engine reads the recipes in order, not one by one.
    Narrower(SqlConnection& connection, const QList<Token>& tokens, const QString& waiting, bool scan)
        : m_db(connection), m_t(tokens), m_waiting(waiting), m_rowid(scan ? "+rowid" : "rowid")
    {
    }

    // How many recipes the narrowing lets through at most, by the index.
    qint64 estimate(const QString& narrowing) const { return m_estimates.value(narrowing, kMany); }

    // Word tests the index answers exactly, with what to run in their place.
    const QList<Replacement>& replacements() const { return m_replacements; }
    // Tests on indexed text columns left to read the texts.
    int textTestsLeft() const { return m_textTestsLeft; }

    // The narrowing of the whole condition ("" for none); false when the condition is not
    // one this reader understands.
    bool run(QString* narrowing)
    {
        if (!expression(narrowing))
            return false;
        return m_i == m_t.size();
    }

private:
    SqlConnection& m_db;
    const QList<Token>& m_t;
    QString m_waiting;
    qsizetype m_i = 0;
    QList<Replacement> m_replacements;
    int m_textTestsLeft = 0;
    QLatin1String m_rowid;
    static constexpr qint64 kMany = std::numeric_limits<qint64>::max() / 4;
    QHash<QString, qint64> m_estimates; // narrowing -> recipes it lets through at most

    bool atEnd() const { return m_i >= m_t.size(); }

    bool expression(QString* out)
    {
        if (!conjunction(out))
            return false;
        while (!atEnd() && Is(m_t[m_i], "OR")) {
            ++m_i;
            QString right;
            if (!conjunction(&right))
                return false;
            if (out->isEmpty() || right.isEmpty()) {
                out->clear(); // a side that restricts nothing lets every row through
            } else {
                const qint64 n = estimate(*out) + estimate(right);
                *out = QLatin1Char('(') + *out + QStringLiteral(") OR (") + right + QLatin1Char(')');
                m_estimates.insert(*out, n);
            }
        }
        return true;
    }

    bool conjunction(QString* out)
    {
        if (!operand(out))
            return false;
        while (!atEnd() && Is(m_t[m_i], "AND")) {
            ++m_i;
            QString right;
            if (!operand(&right))
                return false;
            if (out->isEmpty()) {
                *out = right;
            } else if (!right.isEmpty()) {
                const qint64 n = std::min(estimate(*out), estimate(right));
                *out += QStringLiteral(" AND ") + right;
                m_estimates.insert(*out, n);
            }
        }
        return true;
    }

    bool operand(QString* out)
    {
        if (atEnd())
            return false;
        if (m_t[m_i].kind == Token::Open) {
            ++m_i;
            QString inner;
            if (!expression(&inner) || atEnd() || m_t[m_i].kind != Token::Close)
                return false;
            ++m_i;
            if (!Parse::EndsCondition(m_t, m_i))
                return false;
            *out = inner.isEmpty() ? QString() : QLatin1Char('(') + inner + QLatin1Char(')');
            m_estimates.insert(*out, estimate(inner));
            return true;
        }
        const qsizetype start = m_i;
        if (!Parse::SimpleTest(m_t, &m_i))
            return false;
        out->clear();
        bool exact = false;
        if (m_i - start == 3 && m_t[start].kind == Token::Word && Is(m_t[start + 1], "LIKE")
            && m_t[start + 2].kind == Token::String)
            for (const char* column : Parse::kIndexed)
                if (Is(m_t[start], column))
                    *out = likeNarrowing(QLatin1String(column), m_t[start + 2].text, &exact);
        if (exact) {
            // The index answers this test for every indexed recipe: only waiting ones read the text.
            const QString atom = m_t[start].text + QStringLiteral(" LIKE ") + LiteralSQL(m_t[start + 2].text);
            m_replacements.append({m_t[start].from, m_t[m_i - 1].to,
                                   m_waiting.isEmpty()
                                       ? QLatin1Char('(') + *out + QLatin1Char(')')
                                       : QStringLiteral("(CASE WHEN ") + m_waiting + QStringLiteral(" THEN ") + atom
                                             + QStringLiteral(" ELSE ") + *out + QStringLiteral(" END)")});
            return true;
        }
        for (qsizetype k = start; k < m_i; ++k)
            for (const char* column : Parse::kIndexed)
                if (Is(m_t[k], column))
                    ++m_textTestsLeft;
        return true;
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
    if (condition.trimmed().isEmpty() || !condition.contains(QLatin1String("LIKE"), Qt::CaseInsensitive))
        return condition;
    const std::optional<QList<Token>> t = Parse::Tokens(condition);
    if (!t || !Ready(connection) || !Sound(connection))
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
    narrower.emplace(connection, *t, waitingTest, false);
    QString narrowing;
    if (!narrower->run(&narrowing) || narrowing.isEmpty())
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
        narrower.emplace(connection, *t, waitingTest, true);
        narrowing.clear();
        if (!narrower->run(&narrowing) || narrowing.isEmpty())
            return condition;
    }
    if (waiting) {
        narrowing = QLatin1Char('(') + narrowing + QStringLiteral(") OR ") + waitingTest;
        ScheduleCatchUp();
    }
    // The tests the index answers exactly run as membership tests.
    QString rewritten;
    qsizetype copied = 0;
    for (const Replacement& r : narrower->replacements()) {
        rewritten += QStringView(condition).sliced(copied, r.from - copied);
        rewritten += r.text;
        copied = r.to;
    }
    rewritten += QStringView(condition).sliced(copied);
    // When the index answers every word test and nothing waits, the membership tests say it all.
    const QString narrowed = !waiting && narrower->textTestsLeft() == 0 && !narrower->replacements().isEmpty()
                                 ? rewritten
                                 : QLatin1Char('(') + narrowing + QStringLiteral(") AND (") + rewritten + QLatin1Char(')');
    return compiles(connection, narrowed) ? narrowed : condition;
}

}
