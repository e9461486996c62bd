#pragma once
#include <QObject>
#include <QTimer>

class QWidget;

// "Synchronizovat": starts one run with the sync's settings in the background, its progress in
// the main window's status line; the window stays usable. When it ends the recipe list follows,
// and a conflict, a question before large deletions and a failure are told once. `quiet` (at
// start-up and on the timer) says nothing when the sync is off or the server cannot be reached,
// only in the status line. False when no run started (off, refused, or one already running,
// which the status line says).
bool SynchronizaceReceptu(QWidget* parent, bool quiet);
// Whether a run is under way.
bool SyncRunning();
// Lets the events pass until the run under way has ended; whether the last run succeeded.
bool WaitForSync();
// Stops the run under way between whole recipes and waits for it (the program closes).
void StopSync();

// Runs the sync at start-up and every so many minutes as the settings say, never while a modal
// window is open.
class SyncSchedule : public QObject {
public:
    explicit SyncSchedule(QWidget* window);
    // The settings changed: the timer follows.
    void restart();

private:
    void due();

    QWidget* m_window;
    QTimer m_timer;
};
