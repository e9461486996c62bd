#pragma once
#include <QHash>
#include <QJsonObject>
#include <QString>

// What the sync remembers between runs, in two tables of the database: per recipe its folder
// there, the tags of the folder and of its files, the picture and change counter of the last
// sync, and the keys of others in its recipe.json; for the whole, the folder synced and the last
// change counter handled.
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

bool EnsureStateTables();
QHash<QString, Known> LoadKnown();
bool SaveKnown(const Known& known);
bool DropKnown(const QString& id);
QString StateValue(const QString& key);
bool SetStateValue(const QString& key, const QString& value);
bool ClearState();

}
