#pragma once
#include <functional>

// After the main window shows, the whole live file is checked once (PRAGMA quick_check), so that
// damage in a table that start-up does not read (the category conversion, say) is found before a
// backup or a restore runs into it. The engine's check cannot be cut into slices, so it runs on a
// connection of its own on a worker thread and the window's thread never waits for it: it starts
// once the page warm-up is done, and when the program wants to write while the check holds its
// read lock, the check is interrupted at once and starts again after a quiet spell. Damage is told
// once, with the damaged-database message and the offer to restore the last backup.
namespace DatabaseCheck {

// Starts the check of the main connection's file (after the warm-up, when one runs).
void Start();
// Stops it and waits for the worker; also before the live file is replaced.
void Stop();
bool IsRunning();

// What the last finished check found: 0 not finished, 1 whole, 2 damaged.
int Result();
// Times the check was interrupted by a write and started again (for the benchmark and tests).
int Restarts();

// Tests and the benchmark: `report` replaces telling the user (nullptr: the normal message).
void SetReport(std::function<void()> report);
// Tests: the quiet spell after an interruption, in milliseconds (normally 2000).
void SetRetryDelay(int ms);
// Tests: true while the worker's check statement runs (and holds its read lock).
bool Checking();
// Tests: the check, once its statement holds the read lock, waits there until released or until
// a write interrupts it, so that a write surely meets a running check.
void SetHold(bool hold);
}
