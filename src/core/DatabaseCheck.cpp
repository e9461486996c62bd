#include "core/DatabaseCheck.h"
#include "core/AppConfig.h"
#include "core/Database.h"
#include "core/DatabaseDamage.h"
#include "core/Dialogs.h"
#include "core/PageWarmUp.h"
#include "core/Restore.h"
#include "core/Settings.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <atomic>
#include <mutex>
#include <sqlite3.h>
#include <thread>

namespace DatabaseCheck {

namespace {
enum Outcome { Pending = 0, Whole = 1, Damaged = 2, Interrupted = 3, Failed = 4 };

struct Shared {
    std::mutex lock;
    sqlite3* checking = nullptr; // the worker's connection while its check runs
    std::atomic<bool> writerWaiting{false};
    std::atomic<bool> hold{false};
};
Shared& shared()
{
    static Shared s;
    return s;
}

struct Settings {
    std::function<void()> report;
    int retryDelayMs = 2000;
    int result = 0;
    int restarts = 0;
};
Settings& settings()
{
    static Settings s;
    return s;
}

// The main connection's busy handler: a write that finds the check's read lock interrupts the
// check (at every retry: an interrupt that comes between two statements is lost) and then waits
// as the engine's own timeout would (5 s).
int busyHandler(void*, int count)
{
    {
        Shared& s = shared();
        std::lock_guard<std::mutex> guard(s.lock);
        if (s.checking) {
            s.writerWaiting = true;
            sqlite3_interrupt(s.checking);
        }
    }
    if (count >= 5000)
        return 0;
    sqlite3_sleep(1);
    return 1;
}

bool givesWay(int rc)
{
    const int primary = rc & 0xff;
    return primary == SQLITE_INTERRUPT || primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// The check on its own connection, in one read transaction; the answer is one of Outcome.
int runCheck(const QString& path, const QString& password)
{
    QString error;
    int code = 0;
    auto db = SqlConnection::open(path, password, &error, false, &code);
    if (!db) {
        if (givesWay(code))
            return Interrupted; // a write was being committed just then
        return DatabaseDamage::IsDamage(code) ? Damaged : Failed;
    }
    // Every page is read once: a small cache; a writer's lock makes the check give way at once.
    db->exec(QStringLiteral("PRAGMA cache_size=-2048"));
    sqlite3_busy_timeout(db->handle(), 0);
    SqlFailure failure;
    if (!db->exec(QStringLiteral("BEGIN; SELECT count(*) FROM sqlite_master;"), &failure))
        return givesWay(failure.code) ? Interrupted : DatabaseDamage::IsDamage(failure.code) ? Damaged : Failed;
    {
        std::lock_guard<std::mutex> guard(shared().lock);
        shared().checking = db->handle();
    }
    while (shared().hold && !shared().writerWaiting)
        sqlite3_sleep(1);
    int rc = shared().writerWaiting ? SQLITE_INTERRUPT : SQLITE_OK;
    bool whole = true;
    int rows = 0;
    sqlite3_stmt* stmt = nullptr;
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(db->handle(), "PRAGMA quick_check", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            ++rows;
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            if (!text || qstrcmp(text, "ok") != 0)
                whole = false;
        }
        if (rc == SQLITE_DONE)
            rc = SQLITE_OK;
    }
    const int extended = rc == SQLITE_OK ? SQLITE_OK : sqlite3_extended_errcode(db->handle());
    sqlite3_finalize(stmt);
    {
        std::lock_guard<std::mutex> guard(shared().lock);
        shared().checking = nullptr;
    }
    db->exec(QStringLiteral("ROLLBACK"));
    if (DatabaseDamage::IsDamage(rc) || DatabaseDamage::IsDamage(extended))
        return Damaged;
    if (rc != SQLITE_OK)
        return givesWay(rc) ? Interrupted : Failed;
    return whole && rows > 0 ? Whole : Damaged;
}

void tellUser()
{
    if (settings().report) {
        settings().report();
        return;
    }
    const QString why = DatabaseDamage::Message(QStringLiteral("data.dnk"), false);
    const QString backup = QDir(Konfigurace(22)).filePath(QStringLiteral("databackup.dnk"));
    if (!Konfigurace(22).isEmpty() && QFileInfo(backup).isFile())
        ObnovaZeZalohy(backup, true, why);
    else
        Dialogs::message(why, Msg::Critical, QStringLiteral("Poškozená databáze"));
}

class Checker;
QPointer<Checker>& checker();

class Checker : public QObject {
public:
    explicit Checker(SqlConnection* connection)
        : m_connection(connection), m_serial(connection->serial()), m_path(connection->path()),
          m_password(AppConfig::databasePassword())
    {
        sqlite3_busy_handler(connection->handle(), busyHandler, nullptr);
        m_busyHandler = true;
        m_timer.setInterval(50);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
        m_timer.start();
    }
    ~Checker() override { release(); }
    bool running() const { return !m_finished; }

private:
    bool live() const { return Spojeni() == m_connection && m_connection->serial() == m_serial; }

    // The worker gives way as to a write; an interrupt that comes just before its statement starts
    // is lost, so it is repeated until the worker has answered.
    void joinWorker()
    {
        if (!m_worker.joinable())
            return;
        while (m_outcome.load() == Pending) {
            {
                std::lock_guard<std::mutex> guard(shared().lock);
                shared().writerWaiting = true;
                if (shared().checking)
                    sqlite3_interrupt(shared().checking);
            }
            sqlite3_sleep(1);
        }
        m_worker.join();
    }

    void tick()
    {
        if (!live()) {
            finish();
            return;
        }
        if (m_worker.joinable()) {
            const int outcome = m_outcome.load();
            if (outcome == Pending)
                return;
            m_worker.join();
            if (outcome == Interrupted) {
                ++settings().restarts;
                m_waitUntil = QDateTime::currentMSecsSinceEpoch() + settings().retryDelayMs;
                return;
            }
            settings().result = outcome == Failed ? 0 : outcome;
            finish();
            if (outcome == Damaged) {
                DatabaseDamage::Note();
                // From the event loop, not from inside this object: a restore closes the connection.
                QTimer::singleShot(0, QCoreApplication::instance(), tellUser);
            }
            return;
        }
        // The warm-up first: the disk is the window's until then.
        if (PageWarmUp::IsRunning() || QDateTime::currentMSecsSinceEpoch() < m_waitUntil)
            return;
        m_outcome = Pending;
        shared().writerWaiting = false;
        m_worker = std::thread([this] { m_outcome = runCheck(m_path, m_password); });
    }

    // The worker ends and the main connection gets back the engine's own wait.
    void release()
    {
        joinWorker();
        if (m_busyHandler && live())
            sqlite3_busy_timeout(m_connection->handle(), 5000);
        m_busyHandler = false;
    }

    void finish()
    {
        m_timer.stop();
        release();
        m_finished = true;
        if (checker() == this)
            checker() = nullptr;
        deleteLater();
    }

    SqlConnection* m_connection;
    quint64 m_serial;
    QString m_path;
    QString m_password;
    QTimer m_timer;
    std::thread m_worker;
    std::atomic<int> m_outcome{Pending};
    qint64 m_waitUntil = 0;
    bool m_finished = false;
    bool m_busyHandler = false;
};

QPointer<Checker>& checker()
{
    static QPointer<Checker> c;
    return c;
}
}

void Start()
{
    Stop();
    SqlConnection* db = Spojeni();
    if (!db)
        return;
    settings().result = 0;
    settings().restarts = 0;
    checker() = new Checker(db);
}

void Stop()
{
    delete checker().data();
}

bool IsRunning()
{
    return !checker().isNull() && checker()->running();
}

int Result()
{
    return settings().result;
}

int Restarts()
{
    return settings().restarts;
}

void SetReport(std::function<void()> report)
{
    settings().report = std::move(report);
}

void SetRetryDelay(int ms)
{
    settings().retryDelayMs = ms;
}

bool Checking()
{
    std::lock_guard<std::mutex> guard(shared().lock);
    return shared().checking != nullptr;
}

void SetHold(bool hold)
{
    shared().hold = hold;
}

}
