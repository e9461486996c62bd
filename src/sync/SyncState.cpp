/*
 * Keeps the sync's memory in two SQLite tables, one with a row per recipe ID and one with keys and
 * values. EnsureStateTables has to run before the reads and writes on a new database; ClearState
 * calls it itself. LoadKnown and SaveKnown name the same columns in the same order, so a new field
 * must go into both and into the table.
 */
#include "sync/SyncState.h"

#include "core/BoundSql.h"

#include <QJsonDocument>

namespace Sync {

bool EnsureStateTables(SqlConnection& c)
{
    // An existing table is left as it is, so a column added here would not reach a database that
    // already has the table.
    return c.exec(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS SyncRecepty (ID TEXT PRIMARY KEY, Slozka TEXT, Znacka TEXT, ZnackaJson TEXT, "
        "ZnackaObrazku TEXT, Obrazek TEXT, Poradi INTEGER CHECK(typeof(Poradi) IN ('integer','null')), Navic TEXT);"
        "CREATE TABLE IF NOT EXISTS SyncStav (Klic TEXT PRIMARY KEY, Hodnota TEXT);"));
}

QHash<QString, Known> LoadKnown(SqlConnection& c)
{
    QHash<QString, Known> all;
    SqlQuery q(c, QStringLiteral("SELECT ID,Slozka,Znacka,ZnackaJson,ZnackaObrazku,Obrazek,Poradi,Navic FROM SyncRecepty"));
    while (q.next()) {
        Known k;
        k.id = q.text(0);
        k.folder = q.text(1);
        k.tag = q.text(2);
        k.jsonTag = q.text(3);
        k.pictureTag = q.text(4);
        k.picture = q.text(5);
        k.counter = q.integer(6);
        // NULL leaves kept an empty object, and so does text that is no JSON object.
        if (!q.isNull(7))
            k.kept = QJsonDocument::fromJson(q.text(7).toUtf8()).object();
        all.insert(k.id, k);
    }
    return all;
}

bool SaveKnown(SqlConnection& c, const Known& k)
{
    // A second save for an ID replaces its whole row, so k must carry all fields, not just the
    // changed ones.
    return RunBound(
        c,
        QStringLiteral("INSERT OR REPLACE INTO SyncRecepty (ID,Slozka,Znacka,ZnackaJson,ZnackaObrazku,Obrazek,Poradi,Navic) "
                       "VALUES (?,?,?,?,?,?,?,?)"),
        {k.id, k.folder, k.tag, k.jsonTag, k.pictureTag, k.picture, k.counter,
         k.kept.isEmpty() ? QVariant() : QVariant(QString::fromUtf8(QJsonDocument(k.kept).toJson(QJsonDocument::Compact)))});
}

bool DropKnown(SqlConnection& c, const QString& id)
{
    return RunBound(c, QStringLiteral("DELETE FROM SyncRecepty WHERE ID=?"), {id});
}

QString StateValue(SqlConnection& c, const QString& key)
{
    QVariant value;
    RunBound(c, QStringLiteral("SELECT Hodnota FROM SyncStav WHERE Klic=?"), {key}, &value);
    return value.toString();
}

bool SetStateValue(SqlConnection& c, const QString& key, const QString& value)
{
    return RunBound(c, QStringLiteral("INSERT OR REPLACE INTO SyncStav (Klic,Hodnota) VALUES (?,?)"), {key, value});
}

bool ClearState(SqlConnection& c)
{
    // Made first so that the deletes also work on a database that has never synced.
    return EnsureStateTables(c) && c.execAll(QStringLiteral("DELETE FROM SyncRecepty; DELETE FROM SyncStav;"));
}

}
