#pragma once
#include "sync/SyncTarget.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

// What a sync run is given and what it gives back (Sync::Synchronize).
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

}
