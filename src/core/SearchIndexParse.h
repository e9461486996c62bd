#pragma once
#include "core/SearchIndex.h"

// What the reader of stored conditions (SearchNodeParse.cpp) and the word index (SearchNarrowing.cpp,
// SearchIndexHits.cpp) share: a condition's text split into tokens, and the words of the index a
// part of a word stands for. Not for use elsewhere.
#include <QLatin1String>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <string_view>

class SqlConnection;

namespace SearchIndex::Parse {

struct Token {
    enum Kind { Word, Number, String, Open, Close, Other } kind;
    QString text;               // a string's value without quotes
    qsizetype from = 0, to = 0; // where it stands in the condition
};

// Splits the condition into tokens; nullopt for text that is no plain condition.
std::optional<QList<Token>> Tokens(const QString& sql);

bool Is(const Token& t, const char* keyword);
// Words of SQL whose expressions may hold an AND or OR of their own.
bool Forbidden(const Token& t);

// Whether the token at `i` may follow a parenthesised condition: the end, ")", AND or OR ("(a) = 1"
// is not a condition of the kind read here).
bool EndsCondition(const QList<Token>& tokens, qsizetype i);
// Moves `i` from the start of a simple test to its end: the next AND or OR outside parentheses
// (the AND of a BETWEEN belongs to it) or an unmatched ")". False for an empty or unbalanced test,
// or one with a word of Forbidden.
bool SimpleTest(const QList<Token>& tokens, qsizetype* i);

// The condition of the rows in the index of the time a recipe takes (SearchIndex.h).
using SearchIndex::kTimeIndexed;

// The indexed text columns.
inline const char* const kIndexed[] = {"Nazev", "Suroviny", "Postup", "Poznamka", "Autor"};

// The index's own terms ("Column:word") for the words of `column` that contain `piece` (begin or
// end with it, or are it, where bounded). False when too many words hold it or a word cannot be
// spelt in a full-text query; an empty list when no word holds it.
bool Terms(SqlConnection& connection, QLatin1String column, std::string_view piece, bool boundedBefore, bool boundedAfter,
           QStringList* terms);

// The full-text queries that give the recipes of `terms` (at most 64 alternatives each).
QStringList TermQueries(const QStringList& terms);

// When `pattern` is "%word%" of one whole indexed word (letters and digits only, long enough),
// that word: the recipes holding a word that contains it are exactly those LIKE finds.
std::optional<std::string_view> WholeWord(std::string_view pattern);

}
