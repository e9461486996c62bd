#include "sync/SyncState.h"

#include "core/BoundSql.h"
#include "core/Database.h"

#include <QJsonDocument>

namespace Sync {
namespace {
bool ran(const QVariant& v)
{
    return v.typeId() == QMetaType::Bool && v.toBool();
}
}

bool EnsureStateTables()
{
    SqlConnection* c = Spojeni();
    if (!c)
        return false;
    return c->exec(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS SyncRecepty (ID TEXT PRIMARY KEY, Slozka TEXT, Znacka TEXT, ZnackaJson TEXT, "
        "ZnackaObrazku TEXT, Obrazek TEXT, Poradi INTEGER CHECK(typeof(Poradi) IN ('integer','null')), Navic TEXT);"
        "CREATE TABLE IF NOT EXISTS SyncStav (Klic TEXT PRIMARY KEY, Hodnota TEXT);"));
}

QHash<QString, Known> LoadKnown()
{
    QHash<QString, Known> all;
    SqlConnection* c = Spojeni();
    if (!c)
        return all;
    SqlQuery q(*c, QStringLiteral("SELECT ID,Slozka,Znacka,ZnackaJson,ZnackaObrazku,Obrazek,Poradi,Navic FROM SyncRecepty"));
    while (q.next()) {
        Known k;
        k.id = q.text(0);
        k.folder = q.text(1);
        k.tag = q.text(2);
        k.jsonTag = q.text(3);
        k.pictureTag = q.text(4);
        k.picture = q.text(5);
        k.counter = q.integer(6);
        if (!q.isNull(7))
            k.kept = QJsonDocument::fromJson(q.text(7).toUtf8()).object();
        all.insert(k.id, k);
    }
    return all;
}

bool SaveKnown(const Known& k)
{
    return ran(ProvedeniSQLHodnot(
        QStringLiteral("INSERT OR REPLACE INTO SyncRecepty (ID,Slozka,Znacka,ZnackaJson,ZnackaObrazku,Obrazek,Poradi,Navic) "
                       "VALUES (?,?,?,?,?,?,?,?)"),
        {k.id, k.folder, k.tag, k.jsonTag, k.pictureTag, k.picture, k.counter,
         k.kept.isEmpty() ? QVariant()
                          : QVariant(QString::fromUtf8(QJsonDocument(k.kept).toJson(QJsonDocument::Compact)))}));
}

bool DropKnown(const QString& id)
{
    return ran(ProvedeniSQLHodnot(QStringLiteral("DELETE FROM SyncRecepty WHERE ID=?"), {id}));
}

QString StateValue(const QString& key)
{
    return ProvedeniSQLHodnot(QStringLiteral("SELECT Hodnota FROM SyncStav WHERE Klic=?"), {key}).toString();
}

bool SetStateValue(const QString& key, const QString& value)
{
    return ran(
        ProvedeniSQLHodnot(QStringLiteral("INSERT OR REPLACE INTO SyncStav (Klic,Hodnota) VALUES (?,?)"), {key, value}));
}

bool ClearState()
{
    SqlConnection* c = Spojeni();
    return c && EnsureStateTables() && c->execAll(QStringLiteral("DELETE FROM SyncRecepty; DELETE FROM SyncStav;"));
}

}
