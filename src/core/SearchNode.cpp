/*
 * Builds the nodes of a search tree and writes a tree out as the text of an SQL condition. The
 * factory functions set a kind and the fields that go with it; write then descends from the root,
 * joins the texts of the children of All and Any, and turns each leaf into text unless the
 * caller's replacement supplies one. A node whose text comes out empty drops out of its parent.
 * Parentheses have two sources: a node's own grouped flag, and the need to hold an OR together
 * inside an AND.
 */
#include "core/SearchNode.h"
#include "core/Database.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

SearchNode SearchNode::all(std::vector<SearchNode> children)
{
    SearchNode n;
    n.kind = Kind::All;
    n.children = std::move(children);
    return n;
}

SearchNode SearchNode::any(std::vector<SearchNode> children)
{
    SearchNode n;
    n.kind = Kind::Any;
    n.children = std::move(children);
    return n;
}

SearchNode SearchNode::word(const QString& column, const QString& pattern, bool negated)
{
    SearchNode n;
    n.kind = Kind::Word;
    n.column = column;
    n.pattern = pattern;
    n.negated = negated;
    return n;
}

SearchNode SearchNode::inSet(const QString& column, const QList<qint64>& numbers)
{
    SearchNode n;
    n.kind = Kind::InSet;
    n.column = column;
    n.numbers = numbers;
    return n;
}

SearchNode SearchNode::compare(const QString& column, const QString& op, qint64 number)
{
    SearchNode n;
    n.kind = Kind::Compare;
    n.column = column;
    n.pattern = op;
    n.numbers = {number};
    return n;
}

SearchNode SearchNode::range(const QString& column, qint64 from, qint64 to)
{
    SearchNode n;
    n.kind = Kind::Range;
    n.column = column;
    n.numbers = {from, to};
    return n;
}

SearchNode SearchNode::yesNo(const QString& column, bool yes)
{
    SearchNode n;
    n.kind = Kind::YesNo;
    n.column = column;
    n.numbers = {yes ? 1 : 0};
    return n;
}

SearchNode SearchNode::sql(const QString& text)
{
    SearchNode n;
    n.kind = Kind::Sql;
    n.pattern = text;
    return n;
}

// Negative bounds are raised to 0. The length of numbers alone records whether there is an upper
// bound: energy(-5, 300) holds {0, 300}, energy(200, nullopt) holds {200}.
SearchNode SearchNode::energy(qint64 from, std::optional<qint64> to)
{
    SearchNode n;
    n.kind = Kind::Energy;
    n.column = QStringLiteral("Energie");
    n.numbers = {std::max<qint64>(from, 0)};
    if (to)
        n.numbers << std::max<qint64>(*to, 0);
    return n;
}

QString EnergyTest(const SearchNode& n)
{
    // Whole kcal as the lists show them: a value rounds to `from` from half a kcal below.
    const qint64 from = n.numbers.value(0);
    // The half is put on as digits, so no floating-point rounding or locale comes in: from 200
    // gives 199.5, while 0 stays 0 and does not become a negative bound.
    QString test = QStringLiteral("Energie>=")
                   + (from > 0 ? QString::number(from - 1) + QStringLiteral(".5") : QStringLiteral("0"));
    // With an upper bound of 300 the test is Energie<300.5, so 300.4 still passes and 300.5, which
    // rounds up to 301, does not.
    if (n.numbers.size() > 1)
        test += QStringLiteral(" AND Energie<") + QString::number(n.numbers.at(1)) + QStringLiteral(".5 AND Nezapocteno=0");
    return test;
}

SearchNode SearchNode::inParentheses() const&
{
    SearchNode n = *this;
    n.grouped = true;
    return n;
}

SearchNode SearchNode::inParentheses() &&
{
    grouped = true;
    return std::move(*this);
}

namespace {
QString number(const SearchNode& n, qsizetype i)
{
    return QString::number(i < n.numbers.size() ? n.numbers.at(i) : 0);
}

// Whether the node, written without parentheses, has an OR at its top.
bool topOr(const SearchNode& n)
{
    if (n.grouped)
        return false;
    if (n.kind == SearchNode::Kind::Any)
        return n.children.size() > 1;
    if (n.kind == SearchNode::Kind::InSet)
        return n.numbers.size() > 1;
    if (n.kind != SearchNode::Kind::Sql)
        return false;
    // A kept text may hold an OR of its own (a test read from a stored condition never does).
    static const QRegularExpression orWord(QStringLiteral("\\bOR\\b"), QRegularExpression::CaseInsensitiveOption);
    // This looks at words only, so an OR inside a quoted text counts too. That costs a pair of
    // parentheses and leaves the meaning unchanged.
    return n.pattern.contains(orWord);
}

QString write(const SearchNode& n, const SearchLeafText& replace)
{
    using K = SearchNode::Kind;
    QString body;
    if (n.kind == K::All || n.kind == K::Any) {
        QStringList parts;
        QList<bool> ors;
        for (const SearchNode& c : n.children) {
            const QString part = write(c, replace);
            if (part.isEmpty())
                continue; // restricts nothing
            parts << part;
            // Added only after the empty check, so ors and parts keep the same indexes.
            ors << topOr(c);
        }
        // AND binds before OR: an OR inside an AND keeps its own parentheses.
        if (n.kind == K::All && parts.size() > 1)
            for (qsizetype i = 0; i < parts.size(); ++i)
                if (ors.at(i))
                    parts[i] = QLatin1Char('(') + parts.at(i) + QLatin1Char(')');
        // For All, a set {1, 2} on Kategorie beside another test has become (Kategorie=1 OR
        // Kategorie=2) by now; Any needs no such step, since an AND inside it binds first anyway.
        body = parts.join(QLatin1String(n.kind == K::All ? " AND " : " OR "));
    } else if (n.kind != K::Everything) {
        if (replace)
            if (std::optional<QString> text = replace(n))
                body = *text;
        // Null means no replacement was given. A replacement that is empty but not null counts as
        // given, and the leaf then drops out.
        if (body.isNull()) {
            switch (n.kind) {
            case K::Word:
                body = n.column + QLatin1String(n.negated ? " NOT LIKE " : " LIKE ") + LiteralSQL(n.pattern);
                break;
            case K::InSet: {
                QStringList terms;
                for (const qint64 v : n.numbers)
                    terms << n.column + QLatin1Char('=') + QString::number(v);
                body = terms.join(QStringLiteral(" OR "));
                break;
            }
            case K::Compare:
                body = n.column + n.pattern + number(n, 0);
                break;
            case K::Range:
                body = n.column + QStringLiteral(" BETWEEN ") + number(n, 0) + QStringLiteral(" AND ") + number(n, 1);
                break;
            case K::YesNo:
                body = n.column + QStringLiteral(" = ") + number(n, 0);
                break;
            case K::Energy:
                body = QStringLiteral("ID IN (SELECT ID FROM NutricniHodnoty WHERE ") + EnergyTest(n) + QLatin1Char(')');
                break;
            default:
                body = n.pattern;
                break;
            }
        }
    }
    // An empty body gets no parentheses, so the parent can still see that it restricts nothing and
    // leave it out.
    if (n.grouped && !body.isEmpty())
        return QLatin1Char('(') + body + QLatin1Char(')');
    return body;
}
}

QString SqlOf(const SearchNode& node, const SearchLeafText& replace)
{
    return write(node, replace);
}
