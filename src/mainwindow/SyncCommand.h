#pragma once
#include <QObject>
#include <QTimer>

class QWidget;

// "Synchronizovat": one run with the sync's settings, its progress in the progress window; a
// conflict, a question before large deletions and a failure are told once; the recipe list
// follows. `quiet` (at start-up and on the timer) says nothing when the sync is off or the
// server cannot be reached, only in the status line. False when nothing ran or it failed.
bool SynchronizaceReceptu(QWidget* parent, bool quiet);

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
    bool m_running = false;
};
