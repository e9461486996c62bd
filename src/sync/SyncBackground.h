#pragma once
#include "sync/SyncRun.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

// One run of the sync in a thread of its own, on a database connection of its own, so that the
// window stays usable meanwhile. What it tells comes on the thread that made it (through its
// event loop): the progress, the question before large deletions (the run waits for the
// answer) and the report at the end.
namespace Sync {

class Background : public QObject {
public:
    struct Hooks {
        std::function<void(int done, int total)> progress; // as Options::progress
        std::function<bool(int here, int there)> confirmDeletes;
        // The run has ended and its thread is gone; the object may be deleted (deleteLater).
        std::function<void(const Report& report)> finished;
    };

    // Starts the run on `databasePath` (the main connection's file) with `target`.
    Background(std::unique_ptr<Target> target, const QString& device, const QString& databasePath, Hooks hooks,
               QObject* parent = nullptr);
    // Stops the run between whole recipes and waits for its thread; `finished` is not called.
    ~Background() override;

    bool running() const { return m_thread.joinable(); }

private:
    void work(std::unique_ptr<Target> target, QString device, QString databasePath);
    void tellProgress(int done, int total);
    bool ask(int here, int there);

    Hooks m_hooks;
    std::atomic<bool> m_stop{false};
    std::atomic<qint64> m_lastProgress{0};
    std::thread m_thread;
};

}
