#pragma once
#include <QHash>
#include <QJsonObject>
#include <QString>

class SqlConnection;

// What the sync remembers between runs, in two tables of the database: per recipe its folder
// there, the tags of the folder and of its files, the picture and change counter of the last
// sync, and the keys of others in its recipe.json; for the whole, the folder synced and the last
// change counter handled. All on the connection the run works on.
namespace Sync {

struct Known {
    QString id;
    QString folder;
    QString tag;        // the folder's
    QString jsonTag;    // recipe.json's
    QString pictureTag; // full.jpg's, "" for none
    QString picture;    // the picture's name here at the last sync
    qint64 counter = 0; // this machine's change counter at the last sync
    QJsonObject kept;
};

bool EnsureStateTables(SqlConnection& c);
QHash<QString, Known> LoadKnown(SqlConnection& c);
bool SaveKnown(SqlConnection& c, const Known& known);
bool DropKnown(SqlConnection& c, const QString& id);
QString StateValue(SqlConnection& c, const QString& key);
bool SetStateValue(SqlConnection& c, const QString& key, const QString& value);
bool ClearState(SqlConnection& c);

}
