/*
 * Runs Synchronize() on a worker thread and brings its callbacks back to the thread of the
 * Background object as queued calls. The constructor starts work(), which opens its own database
 * connection, runs the sync and posts the report. Both threads share m_stop, which ends the run
 * early and also releases a question still waiting for its answer.
 */
#include "sync/SyncBackground.h"

#include "core/Database.h"

#include <QMetaObject>
#include <chrono>
#include <future>

namespace Sync {
namespace {
// The progress is told at most this often: the status line needs no more.
constexpr qint64 kProgressEveryMs = 100;

// The steady clock isn't moved when the system time is set, so the differences stay right.
qint64 nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}

Background::Background(std::unique_ptr<Target> target, const QString& device, const QString& databasePath, Hooks hooks,
                       QObject* parent)
    : QObject(parent), m_hooks(std::move(hooks))
{
    // The lambda owns the target and copies of both strings, as the constructor's references may
    // be gone before the thread uses them; mutable lets it move the target on.
    m_thread = std::thread(
        [this, t = std::move(target), device, databasePath]() mutable { work(std::move(t), device, databasePath); });
}

Background::~Background()
{
    // Set before joining: if the run waits in ask(), this thread can't answer while it is blocked
    // here, and only the flag ends that wait.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

void Background::work(std::unique_ptr<Target> target, QString device, QString databasePath)
{
    Report report;
    {
        QString error;
        std::unique_ptr<SqlConnection> db = OpenWorkConnection(databasePath, &error);
        if (!db)
            report.outcome = {Fault::Other, 0, error};
        else {
            Options options;
            options.device = device;
            options.stop = &m_stop;
            options.progress = [this](int done, int total) { tellProgress(done, total); };
            options.confirmDeletes = [this](int here, int there) { return ask(here, there); };
            report = Synchronize(*db, *target, options);
        }
        // The connections close before the run is told ended.
        target.reset();
    }
    // Queued because a thread can't join itself. The join comes before the hook, so running() is
    // already false when finished is called.
    QMetaObject::invokeMethod(
        this,
        [this, report] {
            if (m_thread.joinable())
                m_thread.join();
            if (m_hooks.finished)
                m_hooks.finished(report);
        },
        Qt::QueuedConnection);
}

void Background::tellProgress(int done, int total)
{
    const qint64 now = nowMs();
    // The last step passes regardless of time: 5 of 40 coming 60 ms after the previous report is
    // dropped, 40 of 40 is not.
    if (done < total && now - m_lastProgress.load() < kProgressEveryMs)
        return;
    m_lastProgress = now;
    if (m_hooks.progress)
        QMetaObject::invokeMethod(
            this, [this, done, total] { m_hooks.progress(done, total); }, Qt::QueuedConnection);
}

// Asked on the object's thread; the run waits, and a stop meanwhile keeps the recipes.
bool Background::ask(int here, int there)
{
    if (!m_hooks.confirmDeletes)
        return false;
    // Shared with the queued call, which may still run after a stop has made this function return;
    // it then sets a promise that nobody reads.
    auto answer = std::make_shared<std::promise<bool>>();
    std::future<bool> given = answer->get_future();
    const auto question = m_hooks.confirmDeletes;
    QMetaObject::invokeMethod(
        this, [question, answer, here, there] { answer->set_value(question(here, there)); }, Qt::QueuedConnection);
    while (given.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready)
        if (m_stop)
            return false;
    return given.get();
}

}
