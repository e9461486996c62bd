#pragma once
#include "core/SearchNode.h"

#include <QString>

// Turns what the user types into a search box into an SQL condition on one text column:
//   word      the column contains it          -word   does not contain it
//   ?word     joined to the next by OR        "a b"   equals the phrase
//   *word     ends with it                    word*   starts with it
// Terms are joined by AND unless marked "?". With `negate` every LIKE becomes NOT LIKE.
// The result has no parentheses of its own; callers put it between parentheses.
QString PodminkaHledani(const QString& expression, const QString& column, bool negate);

// The same condition as a search tree: the words' tests joined as the condition joins them (an
// OR of ANDs). With `pipeIsWildcard` a "|" stands for any one character, as PodminkaHledani
// writes it; otherwise it is searched for as it is.
SearchNode SearchWords(const QString& expression, const QString& column, bool negate, bool pipeIsWildcard = true);
