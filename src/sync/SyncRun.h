#pragma once
#include "sync/SyncOptions.h"

#include <QString>

class SqlConnection;

// Keeps the collection and a synced folder (WebDAV or local) in step, both ways, from the recipe
// store's change record and the folder's tags: only what changed on either side since the last
// run is read or written. Every recipe write goes through the recipe store, and what the sync
// writes itself is not sent back on the next run. On a connection of its own it runs beside the
// user's work: a recipe the user changes meanwhile is neither overwritten nor deleted, and the
// change is the next run's.
namespace Sync {

Report Synchronize(SqlConnection& connection, Target& target, const Options& options);
// The same on the main connection.
Report Synchronize(Target& target, const Options& options);

// The device name to use when the setting is empty: the host name.
QString DefaultDevice();

}
