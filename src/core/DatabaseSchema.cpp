#include "core/DatabaseSchema.h"
#include "core/SqlConnection.h"

#include <QList>
#include <QPair>
#include <QRegularExpression>
#include <sqlite3.h>

namespace DatabaseSchema {

QString WholeNumberCheck(const QString& column)
{
    return QStringLiteral("CHECK(typeof(%1) IN ('integer','null') OR typeof(%1)='text' AND "
                          "typeof(CAST(%1 AS NUMERIC))='integer' AND %1=CAST(%1 AS NUMERIC))")
        .arg(column);
}

namespace {
// The check of earlier builds: the stored type only.
const QRegularExpression& typeOnlyCheck()
{
    static const QRegularExpression re(
        QStringLiteral(R"(CHECK\s*\(\s*typeof\s*\(\s*(\w+)\s*\)\s*IN\s*\(\s*'integer'\s*,\s*'null'\s*\)\s*\))"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

QString rewritten(const QString& createTable)
{
    QString out;
    qsizetype from = 0;
    auto it = typeOnlyCheck().globalMatch(createTable);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += createTable.mid(from, m.capturedStart() - from) + WholeNumberCheck(m.captured(1));
        from = m.capturedEnd();
    }
    return out + createTable.mid(from);
}

// A rewritten CREATE TABLE must stand as SQL on its own before it goes into a file's schema.
bool parses(const QList<QPair<QString, QString>>& tables, QString* error)
{
    sqlite3* scratch = nullptr;
    bool ok = sqlite3_open(":memory:", &scratch) == SQLITE_OK;
    for (const auto& table : tables) {
        if (!ok)
            break;
        ok = sqlite3_exec(scratch, table.second.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
        if (!ok && error)
            *error = QStringLiteral("nové pravidlo tabulky %1 nelze použít: %2")
                         .arg(table.first, QString::fromUtf8(sqlite3_errmsg(scratch)));
    }
    sqlite3_close(scratch);
    return ok;
}

bool run(sqlite3* db, const char* sql, QString* error)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    if (error)
        *error = QString::fromUtf8(sqlite3_errmsg(db));
    return false;
}
}

bool UpdateWholeNumberChecks(SqlConnection& connection, bool* changed, QString* error)
{
    *changed = false;
    QList<QPair<QString, QString>> tables; // name, new CREATE TABLE
    {
        SqlQuery q(connection, QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type='table'"));
        while (q.next()) {
            const QString sql = q.text(1);
            if (typeOnlyCheck().match(sql).hasMatch())
                tables.append({q.text(0), rewritten(sql)});
        }
        if (q.failed()) {
            if (error)
                *error = q.failure().message;
            return false;
        }
    }
    if (tables.isEmpty())
        return true;
    if (!parses(tables, error))
        return false;

    // Only the constraint text changes, never how rows are stored, so the schema entries can be
    // rewritten in place: within one transaction, with the schema's version raised so that
    // every connection reads the new text.
    sqlite3* db = connection.handle();
    if (!run(db, "BEGIN IMMEDIATE", error))
        return false;
    int version = 0;
    {
        SqlQuery q(connection, QStringLiteral("PRAGMA schema_version"));
        if (q.next())
            version = static_cast<int>(q.integer(0));
    }
    bool ok = run(db, "PRAGMA writable_schema=ON", error);
    for (const auto& table : tables) {
        if (!ok)
            break;
        sqlite3_stmt* update = nullptr;
        const QByteArray sql = table.second.toUtf8();
        const QByteArray name = table.first.toUtf8();
        ok = sqlite3_prepare_v2(db, "UPDATE sqlite_master SET sql=?1 WHERE type='table' AND name=?2", -1, &update, nullptr)
                 == SQLITE_OK
             && sqlite3_bind_text(update, 1, sql.constData(), int(sql.size()), SQLITE_STATIC) == SQLITE_OK
             && sqlite3_bind_text(update, 2, name.constData(), int(name.size()), SQLITE_STATIC) == SQLITE_OK
             && sqlite3_step(update) == SQLITE_DONE;
        if (!ok && error)
            *error = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(update);
    }
    ok = ok && run(db, QStringLiteral("PRAGMA schema_version=%1").arg(version + 1).toUtf8().constData(), error);
    run(db, "PRAGMA writable_schema=OFF", nullptr);
    ok = ok && run(db, "COMMIT", error);
    if (!ok) {
        run(db, "ROLLBACK", nullptr);
        return false;
    }
    *changed = true;
    return true;
}

}
