// A stored condition read into a search tree: split into tokens, read as conditions joined by AND
// and OR, in parentheses or not. A test of a shape the program writes becomes its node; any other
// test stays its text. The tree is kept only when SqlOf writes the very text back.
#include "core/SearchIndexParse.h"
#include "core/SearchNode.h"

#include <QRegularExpression>

namespace {
using SearchIndex::Parse::Is;
using SearchIndex::Parse::Token;

bool wholeNumber(const Token& t, qint64* value)
{
    if (t.kind != Token::Number)
        return false;
    for (const QChar c : t.text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    bool ok = false;
    *value = t.text.toLongLong(&ok);
    // Fifteen digits stay far below the qint64 limit. Leading zeros pass here, but 007 is written
    // back as 7, so the comparison in test turns that reading down.
    return ok && t.text.size() <= 15;
}

bool columnName(const Token& t)
{
    if (t.kind != Token::Word)
        return false;
    for (const char* k : {"NOT", "AND", "OR", "LIKE", "BETWEEN", "IN", "IS", "NULL", "GLOB", "MATCH", "REGEXP"})
        if (Is(t, k))
            return false;
    return !SearchIndex::Parse::Forbidden(t);
}

// Recursive descent with one level per precedence: expression reads OR, conjunction reads AND,
// operand reads a test or a parenthesis and calls expression again for what is inside. These
// levels advance the same cursor m_i, so a reader serves one run. After a false result the output
// may be half filled and must be dropped. The text and tokens are held by reference and must
// outlive the reader.
class Reader {
public:
    Reader(const QString& text, const QList<Token>& tokens) : m_text(text), m_t(tokens) { }

    // Leftover tokens mean the tree covers only part of the text, so they count as failure.
    bool run(SearchNode* out) { return expression(out) && m_i == m_t.size(); }

private:
    const QString& m_text;
    const QList<Token>& m_t;
    qsizetype m_i = 0;

    bool atEnd() const { return m_i >= m_t.size(); }

    bool expression(SearchNode* out)
    {
        std::vector<SearchNode> sides(1);
        if (!conjunction(&sides.back()))
            return false;
        while (!atEnd() && Is(m_t[m_i], "OR")) {
            ++m_i;
            sides.emplace_back();
            if (!conjunction(&sides.back()))
                return false;
        }
        *out = sides.size() == 1 ? std::move(sides.front()) : SearchNode::any(std::move(sides));
        // "Kategorie=1 OR Kategorie=2": one set of numbers.
        if (out->kind == SearchNode::Kind::Any) {
            SearchNode set = SearchNode::inSet(out->children.front().column, {});
            for (const SearchNode& c : out->children) {
                // One side that is grouped, of another kind or on another column keeps the whole
                // Any as it is; merging would lose its text.
                if (c.kind != SearchNode::Kind::InSet || c.grouped || c.column != set.column)
                    return true;
                // Order and duplicates are kept, because the set must write the same text again.
                set.numbers += c.numbers;
            }
            *out = std::move(set);
        }
        return true;
    }

    bool conjunction(SearchNode* out)
    {
        std::vector<SearchNode> sides(1);
        if (!operand(&sides.back()))
            return false;
        while (!atEnd() && Is(m_t[m_i], "AND")) {
            ++m_i;
            sides.emplace_back();
            if (!operand(&sides.back()))
                return false;
        }
        *out = sides.size() == 1 ? std::move(sides.front()) : SearchNode::all(std::move(sides));
        return true;
    }

    bool operand(SearchNode* out)
    {
        if (atEnd())
            return false;
        if (m_t[m_i].kind == Token::Open) {
            ++m_i;
            SearchNode inner;
            if (!expression(&inner) || atEnd() || m_t[m_i].kind != Token::Close)
                return false;
            ++m_i;
            if (!SearchIndex::Parse::EndsCondition(m_t, m_i))
                return false;
            // "((a))": the outer parentheses around a node that has its own.
            *out = inner.grouped ? SearchNode::all({std::move(inner)}).inParentheses() : std::move(inner).inParentheses();
            return true;
        }
        // A failed energy leaves the cursor where it was, so the simple test starts from the same
        // token.
        if (energy(out))
            return true;
        const qsizetype start = m_i;
        if (!SearchIndex::Parse::SimpleTest(m_t, &m_i))
            return false;
        *out = test(start, m_i);
        return true;
    }

    // The energy test SqlOf writes ("ID IN (SELECT ... NutricniHodnoty ...)"), which holds a
    // SELECT that no other test may.
    bool energy(SearchNode* out)
    {
        if (m_i + 3 >= m_t.size() || !Is(m_t[m_i], "ID") || !Is(m_t[m_i + 1], "IN") || m_t[m_i + 2].kind != Token::Open
            || !Is(m_t[m_i + 3], "SELECT"))
            return false;
        // Starts on the opening parenthesis, which takes depth to 1; the loop stops on the one
        // that brings it back to 0. Without a match, end runs to the token count.
        qsizetype end = m_i + 2;
        for (int depth = 0; end < m_t.size(); ++end) {
            depth += m_t[end].kind == Token::Open ? 1 : m_t[end].kind == Token::Close ? -1 : 0;
            if (depth == 0)
                break;
        }
        if (end >= m_t.size() || !SearchIndex::Parse::EndsCondition(m_t, end + 1))
            return false;
        const QString text = m_text.mid(m_t[m_i].from, m_t[end].to - m_t[m_i].from);
        static const QRegularExpression shape(
            QStringLiteral("^ID IN \\(SELECT ID FROM NutricniHodnoty WHERE Energie>=(0|\\d{1,9}\\.5)"
                           "(?: AND Energie<(\\d{1,9})\\.5 AND Nezapocteno=0)?\\)$"));
        const QRegularExpressionMatch m = shape.match(text);
        if (!m.hasMatch())
            return false;
        const QString low = m.captured(1);
        // Undoes EnergyTest: 199.5 loses its last two characters and 199 + 1 gives 200. The upper
        // bound needs no such step, as 300.5 is written for 300.
        const qint64 from = low == QLatin1String("0") ? 0 : low.chopped(2).toLongLong() + 1;
        std::optional<qint64> to;
        if (m.hasCaptured(2))
            to = m.captured(2).toLongLong();
        SearchNode node = SearchNode::energy(from, to);
        // The shape admits leading zeros, such as 0199.5, that would not be written back the same.
        if (SqlOf(node) != text)
            return false;
        *out = std::move(node);
        m_i = end + 1;
        return true;
    }

    // The node of the test of tokens [from, to): the first reading that writes its text back.
    SearchNode test(qsizetype from, qsizetype to) const
    {
        // Needs at least one token in the range. The text is cut from the source by token offsets,
        // so its spacing takes part in the comparison below.
        const QString text = m_text.mid(m_t[from].from, m_t[to - 1].to - m_t[from].from);
        const qsizetype n = to - from;
        const Token* t = m_t.constData() + from;
        QList<SearchNode> readings;
        qint64 a = 0, b = 0;
        if (columnName(t[0])) {
            const QString column = t[0].text;
            if (n == 3 && Is(t[1], "LIKE") && t[2].kind == Token::String)
                readings << SearchNode::word(column, t[2].text, false);
            if (n == 4 && Is(t[1], "NOT") && Is(t[2], "LIKE") && t[3].kind == Token::String)
                readings << SearchNode::word(column, t[3].text, true);
            if (n == 5 && Is(t[1], "BETWEEN") && wholeNumber(t[2], &a) && Is(t[3], "AND") && wholeNumber(t[4], &b))
                readings << SearchNode::range(column, a, b);
            // The loop accepts an operator spread over several tokens and joins them before
            // comparing.
            if (n >= 3 && wholeNumber(t[n - 1], &a)) {
                QString op;
                bool plain = true;
                for (qsizetype k = 1; k < n - 1; ++k) {
                    plain = plain && t[k].kind == Token::Other;
                    op += t[k].text;
                }
                if (plain && op == QLatin1String("=")) {
                    // Both readings can fit the number 1 or 0, and spacing decides: "a=1" is the
                    // set, "a = 1" the Yes/No test. "a = 5" fits neither and stays text.
                    readings << SearchNode::inSet(column, {a});
                    if (a == 0 || a == 1)
                        readings << SearchNode::yesNo(column, a == 1);
                } else if (plain
                           && (op == QLatin1String("<") || op == QLatin1String("<=") || op == QLatin1String(">")
                               || op == QLatin1String(">="))) {
                    readings << SearchNode::compare(column, op, a);
                }
            }
        }
        for (const SearchNode& r : std::as_const(readings))
            if (SqlOf(r) == text)
                return r;
        return SearchNode::sql(text);
    }
};
}

SearchNode ParseCondition(const QString& condition)
{
    if (condition.isEmpty())
        return SearchNode();
    const std::optional<QList<Token>> tokens = SearchIndex::Parse::Tokens(condition);
    SearchNode tree;
    // The run must come before SqlOf, as it fills the tree. A text such as "a=1  AND b=2", with
    // two spaces, can be read but is written with one, so it is kept whole as one Sql node.
    if (tokens && !tokens->isEmpty() && Reader(condition, *tokens).run(&tree) && SqlOf(tree) == condition)
        return tree;
    return SearchNode::sql(condition);
}
