#pragma once
#include "core/ResultSet.h"
#include "core/SqlConnection.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

// The program's access to its database: the main connection on data.dnk, the second connection
// used while a backup, restore or upgrade runs, and the one shared result set.

// The result of a statement when the database refused it (syntax, constraint, type).
inline constexpr int kSqlRefused = 40002;

SqlConnection* Spojeni();       // the main connection, or nullptr when closed
SqlConnection* SpojeniZalohy(); // the second connection, or nullptr
void NastavSpojeniZalohy(std::unique_ptr<SqlConnection> connection);
// Puts `connection` in place of the main connection (the upgrade reads the old database on it).
void NastavSpojeni(std::unique_ptr<SqlConnection> connection);
ResultSet& VysledekDotazu(); // the shared result set every query replaces
QString& PosledniSQL();      // the last statement
bool& ChybaDatabaze();       // opening the database failed

// Creates Pictures, installs a delivered Data/data.dnk, opens data.dnk. Sets ChybaDatabaze on failure.
void OtevreniDatabaze();
// True for UPDATE/INSERT/DELETE that ran; a query's first value ("" for no row or NULL);
// kSqlRefused when the database refused the statement; false after the common error box otherwise.
QVariant ProvedeniSQL(const QString& statement);
// The same on the second connection; failures come back in `failure` instead of a message.
QVariant ProvedeniSQLZalohy(const QString& statement, SqlFailure* failure);
// A value as an SQL literal: NULL for empty, '1'/'0' for True/False, otherwise quoted by
// LiteralSQL. Settings and flags are written through here.
QString HodnotaSQL(const QVariant& value);
// The one quoting function: `text` between single quotes with apostrophes doubled, whatever it
// holds ("" and "True" included). Every text that goes into SQL is quoted here, HodnotaSQL's too;
// free texts and copies of stored values use it directly so that they stay as they were.
QString LiteralSQL(const QString& text);
// Opens the second connection on databackup.dnk.
void OtevreniZalohyDatabaze();
// Opens the second connection on `path`; on failure says why in `error` and shows nothing.
bool OtevreniZalohyDatabaze(const QString& path, QString* error);
void UzavreniDatabaze();
// A connection of its own on `path` (the main connection's file) for work in another thread: its
// writes wait up to a minute for the program's, the program's for it as for any other; a small
// page cache. Null, with `error` set, when it cannot be opened.
std::unique_ptr<SqlConnection> OpenWorkConnection(const QString& path, QString* error);
// How work on such a connection is stopped: closing the main connection (the program's end, a
// restore, an install) stops it first. Null for none.
void SetWorkStop(std::function<void()> stop);
void UzavreniZalohyDatabaze();

// Opens a list query on the main connection into the shared result set (storing it in PosledniSQL).
// On failure shows the common error box and returns false.
bool OtevreniVysledku(const QString& statement);

// Helpers on ProvedeniSQL's result.
inline bool JeSelhani(const QVariant& r)
{
    return r.typeId() == QMetaType::Bool && !r.toBool();
}
inline bool JeOdmitnuto(const QVariant& r)
{
    return r.typeId() == QMetaType::Int && r.toInt() == kSqlRefused;
}
