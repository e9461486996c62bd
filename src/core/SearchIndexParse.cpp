/*
 * Reads the text of SQL conditions and turns parts of words into full-text queries. Tokens splits
 * the text, and the small tests after it walk that list by position, so that a caller can find
 * where one test ends and the next begins. For a LIKE pattern, WholeWord yields the bare word,
 * Terms looks up the indexed words that contain it, and TermQueries packs those into SELECTs.
 * Nothing is kept between calls, and whatever cannot be handled exactly is refused with nullopt or
 * false.
 */
#include "core/SearchIndexParse.h"
#include "core/Database.h"
#include "core/SearchIndex.h"
#include "core/SqlConnection.h"
#include "core/SqlFunctions.h"

#include <string>
#include <sqlite3.h>

namespace SearchIndex::Parse {

// Splits the condition into tokens; nullopt for text that is no plain condition.
std::optional<QList<Token>> Tokens(const QString& sql)
{
    QList<Token> out;
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('\'')) {
            const qsizetype start = i;
            QString value;
            ++i;
            for (;;) {
                if (i >= n)
                    return std::nullopt; // an unclosed literal
                if (sql.at(i) == QLatin1Char('\'')) {
                    // A doubled quote stands for one quote inside the literal: 'it''s' gives the
                    // value it's, while from and to span all 7 characters of the source.
                    if (i + 1 < n && sql.at(i + 1) == QLatin1Char('\'')) {
                        value += QLatin1Char('\'');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += sql.at(i++);
            }
            out.append({Token::String, value, start, i});
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            const qsizetype s = i;
            while (i < n && (sql.at(i).isLetterOrNumber() || sql.at(i) == QLatin1Char('_')))
                ++i;
            out.append({Token::Word, sql.mid(s, i - s), s, i});
        } else if (c.isDigit()) {
            // Letters and dots are taken too, so 1.5 and 0x1F are each one token; the text is not
            // checked to be a valid number.
            const qsizetype s = i;
            while (i < n && (sql.at(i).isLetterOrNumber() || sql.at(i) == QLatin1Char('.')))
                ++i;
            out.append({Token::Number, sql.mid(s, i - s), s, i});
        } else if (c == QLatin1Char('(') || c == QLatin1Char(')')) {
            out.append({c == QLatin1Char('(') ? Token::Open : Token::Close, QString(c), i, i + 1});
            ++i;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('[') || c == QLatin1Char('`') || c == QLatin1Char(';')
                   || c == QLatin1Char('-') || c == QLatin1Char('/')) {
            return std::nullopt; // quoted names, comments, a second statement: left as they are
        } else {
            // Operators come out one character at a time: <= is two tokens, the to of the first
            // equal to the from of the second.
            out.append({Token::Other, QString(c), i, i + 1});
            ++i;
        }
    }
    return out;
}

// Only Word tokens match, so a string literal 'AND' is never taken for the operator.
bool Is(const Token& t, const char* keyword)
{
    return t.kind == Token::Word && t.text.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
}

bool Forbidden(const Token& t)
{
    for (const char* k : {"CASE", "WHEN", "THEN", "ELSE", "END", "SELECT", "EXISTS", "ESCAPE", "COLLATE"})
        if (Is(t, k))
            return true;
    return false;
}

// The piece goes into the LIKE pattern as it is, so it must hold no % or _. Unbounded on both
// sides, "cuk" becomes "%cuk%"; bounded before, "cuk%". After false, the list may be partly filled
// and must not be used.
bool Terms(SqlConnection& connection, QLatin1String column, std::string_view piece, bool boundedBefore, bool boundedAfter,
           QStringList* terms)
{
    terms->clear();
    std::string like;
    if (!boundedBefore)
        like += '%';
    like.append(piece);
    if (!boundedAfter)
        like += '%';
    sqlite3_stmt* st = nullptr;
    // One row more than the limit is asked for, so that too many words can be told from exactly
    // the limit.
    const QByteArray sql = "SELECT Slovo FROM HledaniSlova WHERE Slovo LIKE ?1 LIMIT "
                           + QByteArray::number(kMaxWordsPerPart + 1);
    if (sqlite3_prepare_v2(connection.handle(), sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return false;
    }
    // SQLITE_STATIC makes no copy: the pattern must stay unchanged until the statement is
    // finalized.
    sqlite3_bind_text(st, 1, like.data(), static_cast<int>(like.size()), SQLITE_STATIC);
    bool usable = true;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const QByteArray word(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), sqlite3_column_bytes(st, 0));
        const QString text = QString::fromUtf8(word);
        // Invalid UTF-8 is replaced in decoding, so encoding the text again gives other bytes.
        if (terms->size() >= kMaxWordsPerPart || text.toUtf8() != word) {
            usable = false; // too common a part, or a word the full-text query cannot spell
            break;
        }
        // Words are letters and digits only, in small letters: never one of the query's operators.
        *terms << column + QLatin1Char(':') + text;
    }
    sqlite3_finalize(st);
    // An error in stepping also gives false, even when some words were read.
    return usable && (rc == SQLITE_DONE || rc == SQLITE_ROW);
}

QStringList TermQueries(const QStringList& terms)
{
    // The full-text engine limits the depth of one query: at most 64 alternatives in each.
    QStringList selects;
    // 130 terms give three queries, of 64, 64 and 2; no terms give none. A recipe matching terms
    // of two groups comes out of both queries.
    for (qsizetype k = 0; k < terms.size(); k += 64)
        selects << QStringLiteral("SELECT docid FROM HledaniText WHERE HledaniText MATCH ")
                       + LiteralSQL(terms.mid(k, 64).join(QStringLiteral(" OR ")));
    return selects;
}

std::optional<std::string_view> WholeWord(std::string_view pattern)
{
    // The length test refuses a lone "%", which would otherwise count as both ends.
    if (pattern.size() < 2 || pattern.front() != '%' || pattern.back() != '%')
        return std::nullopt;
    const std::string_view inner = pattern.substr(1, pattern.size() - 2);
    if (inner.find_first_of("%_") != std::string_view::npos)
        return std::nullopt;
    size_t at = 0, s = 0, e = 0;
    bool valid = true;
    // The first word must fill the whole inner text: "%hladka mouka%" is refused, as its first
    // word ends at the space.
    if (!NextSearchWord(inner, at, &s, &e, &valid) || !valid || s != 0 || e != inner.size())
        return std::nullopt;
    if (SearchCharacters(inner) < kShortestWord)
        return std::nullopt;
    // The result points into the caller's pattern and is valid only as long as that text.
    return inner;
}

bool EndsCondition(const QList<Token>& tokens, qsizetype i)
{
    return i >= tokens.size() || tokens[i].kind == Token::Close || Is(tokens[i], "AND") || Is(tokens[i], "OR");
}

bool SimpleTest(const QList<Token>& tokens, qsizetype* i)
{
    const qsizetype start = *i;
    int depth = 0;
    bool between = false;
    for (; *i < tokens.size(); ++*i) {
        const Token& t = tokens[*i];
        // Looked for at every depth, so a subquery in parentheses is refused too.
        if (Forbidden(t))
            return false;
        if (t.kind == Token::Open) {
            ++depth;
        } else if (t.kind == Token::Close) {
            if (depth == 0)
                break;
            --depth;
        } else if (depth == 0 && Is(t, "BETWEEN")) {
            // In "Cas BETWEEN 10 AND 20 AND Datum > 5" the first AND only clears this flag; the
            // second, token 5, ends the test.
            between = true;
        } else if (depth == 0 && Is(t, "AND") && between) {
            between = false;
        } else if (depth == 0 && (Is(t, "AND") || Is(t, "OR"))) {
            break;
        }
    }
    return depth == 0 && *i != start;
}
}
