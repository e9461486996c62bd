#pragma once
#include <functional>

// After the main window shows, the whole live file is checked once, so that damage in a table that
// start-up does not read (the category conversion, say) is found before a backup or a restore runs
// into it. A damaged page fails the cipher's check when it is read, so the check reads every page of
// every table and index (long texts' overflow pages included), on a connection of its own on a
// worker thread: the window's thread never waits for it. It starts once the page warm-up is done
// and reads in slices of a few milliseconds, each a read of its own; a write of the program that
// meets a slice's read lock interrupts it, and the slice is read again afterwards. (The engine's
// PRAGMA quick_check cannot be sliced and ignores an interrupt: a write would wait for all of it.)
// Damage is told once, with the damaged-database message and the offer to restore the last backup;
// damage in the word index alone, with the offer to make the index afresh. The word index is read
// first, so that searches learn soon whether they may use it.
namespace DatabaseCheck {

// Starts the check of the main connection's file (after the warm-up, when one runs).
void Start();
// Stops it and waits for the worker; also before the live file is replaced.
void Stop();
bool IsRunning();

// What the last finished check found: 0 not finished, 1 whole, 2 damaged.
int Result();
// The damage the last check found lies in the word index alone (SearchIndex), which is made
// afresh from the recipes: the user is offered that, not a restore, and may have it done.
bool OnlyIndexDamaged();
// Whether the program may write its own upkeep (indexes) to the live file now: not while the
// check reads it, and never once damage was found, so that a damaged file stays as it is for the
// user to restore. `later` tells that the check still runs.
bool MayKeepUp(bool* later);
// Runs `work` now when the file may take upkeep, else between events once the check has found it
// sound; never on a damaged file.
void WhenSound(std::function<void()> work);
// Times a slice of the check gave way to a write and was read again (for the benchmark and tests).
int Restarts();

// While one lives, and for a moment after it (until the list it fills is painted), the check
// reads no further slice: a search the user started has the disk and the processor to itself.
// True while a UserWaits lives and for that moment after it: other upkeep waits too.
bool UserIsWaiting();
class UserWaits {
public:
    UserWaits();
    ~UserWaits();
    UserWaits(const UserWaits&) = delete;
    UserWaits& operator=(const UserWaits&) = delete;
};

// Tests and the benchmark: `report` replaces telling the user (nullptr: the normal message).
void SetReport(std::function<void()> report);
// Tests: true while a slice of the check runs (and holds its read lock).
bool Checking();
// Tests: each slice, once it holds its read lock, waits there until released or until a write
// interrupts it, so that a write surely meets a running check.
void SetHold(bool hold);
}
