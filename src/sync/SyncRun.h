#pragma once
#include "sync/SyncTarget.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

class SqlConnection;

// Keeps the collection and a synced folder (WebDAV or local) in step, both ways, from the recipe
// store's change record and the folder's tags: only what changed on either side since the last
// run is read or written. Every recipe write goes through the recipe store, and what the sync
// writes itself is not sent back on the next run. On a connection of its own it runs beside the
// user's work: a recipe the user changes meanwhile is neither overwritten nor deleted, and the
// change is the next run's.
namespace Sync {

struct Options {
    QString device; // this machine's name in the files it writes and in conflict copies
    // Asked before a run deletes more than a fifth of either side: the number of recipes it
    // would delete here and there. False keeps them: they come back to the side that lost them.
    std::function<bool(int here, int there)> confirmDeletes;
    // Progress: done of total recipes, first of those read there, then of those written; called
    // from the run's threads, one call at a time.
    std::function<void(int done, int total)> progress;
    // When it holds, the run stops between whole recipes (outcome Stopped).
    const std::atomic<bool>* stop = nullptr;
};

struct Report {
    Outcome outcome;     // the failure that ended the run; what was done before it is kept
    int sent = 0;        // recipes written to the folder
    int received = 0;    // recipes written here
    int deletedHere = 0; // recipes deleted here
    int deletedThere = 0;
    // Recipes changed on both sides since the last run: both kept, the other one as a copy
    // "<name> (z <device>)"; the copies' names.
    QStringList conflicts;
    bool deletesKept = false; // the user kept recipes the run would have deleted
    bool ok() const { return outcome.ok(); }
};

Report Synchronize(SqlConnection& connection, Target& target, const Options& options);
// The same on the main connection.
Report Synchronize(Target& target, const Options& options);

// The device name to use when the setting is empty: the host name.
QString DefaultDevice();

}
