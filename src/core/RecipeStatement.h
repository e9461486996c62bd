/*
 * Wraps one SQLite statement for the store: prepare() once, bind with text() and number(), then
 * run(), which leaves it unbound and ready for the next row. Errors come back as an SqlFailure
 * that failureOf() reads from the connection, so it must be called before another SQLite call
 * replaces the last error.
 */
#pragma once
#include "core/SqlConnection.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <sqlite3.h>

// What the recipe store's files share (RecipeStore.cpp, RecipeChanges.cpp): a prepared statement
// of their own. Not for use elsewhere.
namespace RecipeStore {

inline SqlFailure failureOf(sqlite3* db, int rc)
{
    SqlFailure f;
    f.code = sqlite3_extended_errcode(db);
    // A failure must not carry SQLITE_OK, so rc is used, or SQLITE_ERROR when that is OK too.
    if (f.code == SQLITE_OK)
        f.code = rc == SQLITE_OK ? SQLITE_ERROR : rc;
    f.message = QString::fromUtf8(sqlite3_errmsg(db));
    f.systemError = SqlSystemError(db, rc);
    return f;
}

// One prepared statement of the store, kept for the writer's life.
class Statement {
public:
    Statement() = default;
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool prepare(sqlite3* db, const char* sql, SqlFailure* failure)
    {
        // Once prepared, the first SQL text stays and a different one is ignored, so a Statement
        // serves a single text.
        if (m_stmt)
            return true;
        m_db = db;
        const int rc = sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr);
        if (rc == SQLITE_OK)
            return true;
        *failure = failureOf(db, rc);
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        return false;
    }
    void text(int i, const QString& value)
    {
        if (value.isEmpty()) {
            sqlite3_bind_null(m_stmt, i);
            return;
        }
        const QByteArray u = value.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, since u is gone when this returns.
        sqlite3_bind_text(m_stmt, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    }
    void number(int i, std::optional<qint64> value)
    {
        if (value)
            sqlite3_bind_int64(m_stmt, i, *value);
        else
            sqlite3_bind_null(m_stmt, i);
    }
    // Runs it; false with `failure`.
    bool run(SqlFailure* failure)
    {
        const int rc = sqlite3_step(m_stmt);
        const bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
        if (!ok)
            *failure = failureOf(m_db, rc);
        sqlite3_reset(m_stmt);
        // A reset keeps the bindings, so they are cleared to stop values reaching the next run.
        sqlite3_clear_bindings(m_stmt);
        return ok;
    }

private:
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
};

}
