#include "core/SearchCondition.h"
#include "core/Database.h"

#include <QList>

namespace {
struct Term {
    QString text;
    QString start; // "" none, "*" anything before, "=" anchored, "-" negated
    QString end;   // "" anchored, "*" anything after, "=" exact, "o" anchored after a leading star, "-" negated
    QString join;  // "" AND, "?" OR
};

QList<Term> parse(const QString& expression)
{
    QList<Term> terms;
    bool quoted = false;
    bool pending = true;
    auto startTerm = [&] {
        terms.append(Term());
        pending = false;
        return &terms.last();
    };
    Term* t = nullptr;
    for (const QChar c : expression) {
        if (quoted) {
            if (c == QLatin1Char('"'))
                quoted = false;
            else
                t->text.append(c);
            continue;
        }
        if (pending) {
            switch (c.unicode()) {
            case u' ':
                continue;
            case u'"':
                t = startTerm();
                t->start = t->end = QStringLiteral("=");
                quoted = true;
                continue;
            case u'?':
                t = startTerm();
                t->join = QStringLiteral("?");
                continue;
            case u'+':
                t = startTerm();
                continue;
            case u'-':
                t = startTerm();
                t->start = t->end = QStringLiteral("-");
                continue;
            case u'*':
                t = startTerm();
                t->start = QStringLiteral("*");
                t->end = QStringLiteral("o");
                continue;
            default:
                t = startTerm();
                break; // the character belongs to the new term: handled below
            }
        }
        switch (c.unicode()) {
        case u'"':
            t->start = t->end = QStringLiteral("=");
            quoted = true;
            break;
        case u'?':
        case u'+':
        case u'-':
            break; // signs inside a word are dropped
        case u'*':
            t->start = t->end == QLatin1String("o") ? QStringLiteral("*") : QStringLiteral("=");
            t->end = QStringLiteral("*");
            break;
        case u' ':
            pending = true;
            break;
        default:
            t->text.append(c);
            if (t->start.isEmpty())
                t->start = QStringLiteral("*");
            if (t->end.isEmpty())
                t->end = QStringLiteral("*");
            break;
        }
    }
    if (terms.isEmpty())
        terms.append(Term());
    return terms;
}

// A term's LIKE pattern. A "|" becomes the one-character wildcard where asked: the stored last
// search uses "|" in place of apostrophes, so a "|" of its own must never stand in a condition
// written from typed words; "_" still finds the "|" typed.
QString pattern(const Term& t, bool negate, bool pipeIsWildcard, bool* notLike)
{
    const bool anyBefore = t.start == QLatin1String("-") || t.start == QLatin1String("*");
    const bool anyAfter = t.end == QLatin1String("*") || t.end == QLatin1String("-");
    *notLike = t.start == QLatin1String("-") || negate;
    QString p = (anyBefore ? QStringLiteral("%") : QString()) + t.text + (anyAfter ? QStringLiteral("%") : QString());
    if (pipeIsWildcard)
        p.replace(QLatin1Char('|'), QLatin1Char('_'));
    // Earlier builds wrote the texts True and False as '1' and '0'; LIKE ignores letter case, so
    // the lower-case spelling matches the same and the written condition stays as it was.
    if (p == QLatin1String("True") || p == QLatin1String("False"))
        p = p.toLower();
    return p;
}
}

SearchNode SearchWords(const QString& expression, const QString& column, bool negate, bool pipeIsWildcard)
{
    const QList<Term> terms = parse(expression);
    // AND binds before OR: the terms joined by "?" split the ANDs.
    std::vector<SearchNode> sides;
    std::vector<SearchNode> run;
    auto close = [&] {
        sides.push_back(run.size() == 1 ? std::move(run.front()) : SearchNode::all(std::move(run)));
        run.clear();
    };
    for (const Term& t : terms) {
        bool notLike = false;
        const QString p = pattern(t, negate, pipeIsWildcard, &notLike);
        run.push_back(SearchNode::word(column, p, notLike));
        if (t.join == QLatin1String("?"))
            close();
    }
    if (!run.empty() || sides.empty())
        close();
    return sides.size() == 1 ? std::move(sides.front()) : SearchNode::any(std::move(sides));
}

QString PodminkaHledani(const QString& expression, const QString& column, bool negate)
{
    return SqlOf(SearchWords(expression, column, negate));
}
