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

// A LIKE pattern as an SQL literal. A "|" becomes the one-character wildcard: the stored last
// search uses "|" in place of apostrophes, so a "|" of its own must never stand in a
// condition; "_" still finds the "|" typed.
QString patternLiteral(const QString& prefix, const QString& text, const QString& suffix)
{
    QString pattern = prefix + text + suffix;
    pattern.replace(QLatin1Char('|'), QLatin1Char('_'));
    if (pattern.isEmpty())
        return QStringLiteral("''");
    // HodnotaSQL writes the texts True and False as '1' and '0'; LIKE ignores letter case,
    // so the lower-case spelling matches the same.
    if (pattern == QLatin1String("True") || pattern == QLatin1String("False"))
        pattern = pattern.toLower();
    return HodnotaSQL(pattern);
}
}

QString PodminkaHledani(const QString& expression, const QString& column, bool negate)
{
    const QList<Term> terms = parse(expression);
    QString sql;
    for (qsizetype i = 0; i < terms.size(); ++i) {
        const Term& t = terms[i];
        sql += column;
        const bool anyBefore = t.start == QLatin1String("-") || t.start == QLatin1String("*");
        const bool notLike = t.start == QLatin1String("-") || negate;
        const bool anyAfter = t.end == QLatin1String("*") || t.end == QLatin1String("-");
        sql += notLike ? QStringLiteral(" NOT LIKE ") : QStringLiteral(" LIKE ");
        sql += patternLiteral(anyBefore ? QStringLiteral("%") : QString(), t.text,
                              anyAfter ? QStringLiteral("%") : QString());
        if (i + 1 < terms.size())
            sql += t.join == QLatin1String("?") ? QStringLiteral(" OR ") : QStringLiteral(" AND ");
    }
    return sql;
}
