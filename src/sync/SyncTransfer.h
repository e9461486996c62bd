#pragma once
#include "sync/SyncTarget.h"

#include <QByteArray>
#include <QString>
#include <functional>

// The requests of one run, apart from its decisions: what is written there for one recipe, and
// work spread over several connections (a server answers many requests at once far sooner than
// one after another).
namespace Sync {

inline constexpr char kPictureFile[] = "full.jpg";
// What stands for a file's tag when the server gave none for what we wrote: its content's sum.
inline constexpr char kSum[] = "md5:";
QString Sum(const QByteArray& data);

// One recipe to write there, prepared here.
struct Outgoing {
    QString id;
    QString folder;     // the folder there (a new one's name)
    QString renameFrom; // its present name when the recipe was renamed ("" for none)
    bool newFolder = false;
    QByteArray json;
    QByteArray picture; // empty: none
    bool sendPicture = false;
    bool dropPicture = false;
    QString ifMatch;    // recipe.json's tag when last read or written
    QString tempPrefix; // this device's work names
    // What came of it.
    Outcome outcome;
    bool skipped = false; // changed there meanwhile: the next run finds it changed on both sides
    QString jsonTag;
    QString pictureTag;
};

// Writes it: a new folder is filled under a work name and then renamed, so that others never
// see half a recipe; an existing one gets its picture the same way and its recipe.json over the
// version last seen.
void Transmit(Target& target, Outgoing& out);

// Runs work(target, i) for i in [0, count) on up to `connections` connections at once (clones of
// `target`); when the target is told to stop, the rest is not run.
void Spread(Target& target, int count, const std::function<void(Target&, int)>& work, int connections = 6);

QString WorkName(const QString& prefix);

}
