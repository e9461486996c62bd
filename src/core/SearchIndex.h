#pragma once
#include <QString>
#include <functional>

struct sqlite3;
class SqlConnection;

// The word index of the recipes' texts (name, ingredients, procedure, note, author). It answers
// the word conditions of a search with candidate recipes, and the search's own condition then
// runs on those rows only, so that a search over a large collection does not read every text.
//
// - HledaniText: a full-text table on the texts of table Recepty (its content stays in
//   Recepty), with our own word splitting: words are runs of letters and digits, kept with their
//   letter case folded (SqlFunctions.h, NextSearchWord).
// - HledaniSlova: every word the texts have held (words stay until the index is built again),
//   through which a part of a word finds the whole words that contain it.
// - HledaniStav: the version of the index's format, written when a build completes.
// Triggers on Recepty keep both in step on every insert, change and delete, in the statement's
// own transaction, whatever part of the program writes.
namespace SearchIndex {

// Registers the word splitting and the trigger function on a new connection.
void Register(sqlite3* db);
// Forgets the connection's state before it closes.
void Release(sqlite3* db);

// Whether the connection's file has a complete index of the current format.
bool Ready(SqlConnection& connection);
// Builds the index afresh in one transaction (a file without one, one of an older format, or
// the maintenance tool's rebuild). `progress` gets the recipes done and their number.
bool Build(SqlConnection& connection, const std::function<void(qint64 done, qint64 total)>& progress, QString* error);
// Builds the index when the file has none of the current format yet.
bool Ensure(SqlConnection& connection, const std::function<void(qint64 done, qint64 total)>& progress, QString* error);

// The main connection's file gets its index when it has none of the current format yet (a file
// of an earlier build, a restored backup), with the progress in the main window's status line.
// Until then searches read the texts as before.
void EnsureForMainConnection();

// The condition to run in place of `condition` (a condition on table Recepty without WHERE):
// the same condition, preceded by the candidates the index gives for its word tests when it
// can narrow them ("rowid IN (...) AND (condition)"), otherwise `condition` unchanged. The rows
// found are exactly those of `condition`.
QString Narrowed(SqlConnection& connection, const QString& condition);

// How many vocabulary words a part of a word may stand for before its test reads the texts.
inline constexpr int kMaxWordsPerPart = 300;

}
