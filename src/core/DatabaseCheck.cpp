#include "core/DatabaseCheck.h"
#include "core/AppConfig.h"
#include "core/Database.h"
#include "core/DatabaseDamage.h"
#include "core/Dialogs.h"
#include "core/PageWarmUp.h"
#include "core/Restore.h"
#include "core/SearchIndex.h"
#include "core/Settings.h"
#include "core/SqlFunctions.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <sqlite3.h>
#include <chrono>
#include <thread>

namespace DatabaseCheck {

namespace {
enum Outcome { Pending = 0, Whole = 1, Damaged = 2, Failed = 3, IndexDamaged = 4 };

struct Shared {
    std::mutex lock;
    sqlite3* checking = nullptr; // the worker's connection while its check runs
    std::atomic<bool> writerWaiting{false};
    std::atomic<bool> stop{false};
    std::atomic<bool> inSlice{false};
    std::atomic<int> gaveWay{0};
    std::atomic<bool> hold{false};
    std::atomic<int> userWaits{0};
    std::atomic<qint64> quietUntil{0}; // steady clock, ns: the check waits until then
};
Shared& shared()
{
    static Shared s;
    return s;
}

struct Settings {
    std::function<void()> report;
    int result = 0;
    bool onlyIndex = false; // the damage found lies in the word index alone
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

constexpr qint64 kSliceNs = 8'000'000;
// How long the check still waits after the user's search: the list is painted meanwhile.
constexpr qint64 kQuietNs = 300'000'000;

qint64 steadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Before each slice: the user's search goes first.
void waitForTheUser()
{
    Shared& s = shared();
    while (!s.stop && (s.userWaits.load() > 0 || steadyNs() < s.quietUntil.load()))
        sqlite3_sleep(5);
}

// One b-tree of the file: a table read by rowid, or an index read by its first column. A table
// without rowid is its primary key's index, and read as one.
struct Tree {
    QByteArray table;
    QByteArray index;     // empty for the table itself
    QByteArray column;    // the index's first column
    QByteArray collation; // its collation: the order of the index
    bool keyed = false;   // a table without rowid: `index` names its primary key
    QByteArray part;      // a partial index's condition: its rows only
};

// The condition of a partial index from its CREATE statement; empty for a whole index.
QByteArray partOf(const QByteArray& sql)
{
    const QByteArray upper = sql.toUpper();
    const qsizetype on = upper.indexOf(" ON ");
    const qsizetype columns = on < 0 ? -1 : upper.indexOf(')', on);
    const qsizetype where = columns < 0 ? -1 : upper.indexOf(" WHERE ", columns);
    return where < 0 ? QByteArray() : sql.mid(where + 7).trimmed();
}

QByteArray quoted(const QByteArray& name)
{
    QByteArray q = name;
    q.replace('"', "\"\"");
    return '"' + q + '"';
}

// A value read from a row, to start the next slice after it.
struct Key {
    int type = SQLITE_NULL;
    sqlite3_int64 integer = 0;
    double real = 0;
    QByteArray bytes;
    void take(sqlite3_stmt* stmt, int column)
    {
        type = sqlite3_column_type(stmt, column);
        if (type == SQLITE_INTEGER)
            integer = sqlite3_column_int64(stmt, column);
        else if (type == SQLITE_FLOAT)
            real = sqlite3_column_double(stmt, column);
        else if (type == SQLITE_TEXT || type == SQLITE_BLOB)
            bytes = QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, column)),
                               sqlite3_column_bytes(stmt, column));
    }
    void bind(sqlite3_stmt* stmt, int parameter) const
    {
        if (type == SQLITE_INTEGER)
            sqlite3_bind_int64(stmt, parameter, integer);
        else if (type == SQLITE_FLOAT)
            sqlite3_bind_double(stmt, parameter, real);
        else if (type == SQLITE_TEXT)
            sqlite3_bind_text(stmt, parameter, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        else if (type == SQLITE_BLOB)
            sqlite3_bind_blob(stmt, parameter, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    }
    // Equal as the index orders them: texts by the index's collation.
    bool same(const Key& o, bool czech) const
    {
        if (czech && type == SQLITE_TEXT && o.type == SQLITE_TEXT)
            return CzechEqual(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())),
                              std::string_view(o.bytes.constData(), static_cast<size_t>(o.bytes.size())));
        return type == o.type && integer == o.integer && real == o.real && bytes == o.bytes;
    }
};

QList<Tree> treesOf(sqlite3* db, int* rc)
{
    QList<Tree> trees;
    sqlite3_stmt* stmt = nullptr;
    *rc = sqlite3_prepare_v2(db,
                             "SELECT type, name, tbl_name, sql FROM sqlite_master WHERE type IN ('table','index') "
                             "AND rootpage > 0 ORDER BY rootpage",
                             -1, &stmt, nullptr);
    while (*rc == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
        const QByteArray type = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        const QByteArray name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
        const QByteArray table = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
        Tree tree;
        tree.table = type == "table" ? name : table;
        if (type == "index") {
            tree.index = name;
            tree.part = partOf(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3)));
        }
        trees.append(tree);
    }
    if (*rc == SQLITE_OK)
        *rc = sqlite3_finalize(stmt);
    else
        sqlite3_finalize(stmt);
    for (Tree& t : trees) {
        if (t.index.isEmpty()) {
            sqlite3_stmt* probe = nullptr;
            const bool rowid = sqlite3_prepare_v2(db, "SELECT rowid FROM " + quoted(t.table) + " LIMIT 0", -1, &probe,
                                                  nullptr)
                               == SQLITE_OK;
            sqlite3_finalize(probe);
            probe = nullptr;
            if (rowid
                || sqlite3_prepare_v2(db, "PRAGMA index_list(" + quoted(t.table) + ")", -1, &probe, nullptr) != SQLITE_OK) {
                sqlite3_finalize(probe);
                continue;
            }
            while (sqlite3_step(probe) == SQLITE_ROW)
                if (qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(probe, 3)), "pk") == 0) {
                    t.index = reinterpret_cast<const char*>(sqlite3_column_text(probe, 1));
                    t.keyed = true;
                }
            sqlite3_finalize(probe);
            if (t.index.isEmpty())
                continue;
        }
        sqlite3_stmt* info = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA index_xinfo(" + quoted(t.index) + ")", -1, &info, nullptr) == SQLITE_OK
            && sqlite3_step(info) == SQLITE_ROW && sqlite3_column_type(info, 2) == SQLITE_TEXT) {
            t.column = reinterpret_cast<const char*>(sqlite3_column_text(info, 2));
            if (sqlite3_column_type(info, 4) == SQLITE_TEXT)
                t.collation = reinterpret_cast<const char*>(sqlite3_column_text(info, 4));
        }
        sqlite3_finalize(info);
    }
    return trees;
}

// Reads one slice of `tree` after `from` (nothing read yet when `started` is false), every value
// whole, so that every page of the tree, overflow pages included, is read once over all slices.
// SQLITE_ROW: more to read; SQLITE_DONE: the tree is read; else the failure.
int readSlice(sqlite3* db, const Tree& tree, bool started, Key& from)
{
    QByteArray sql;
    if (tree.index.isEmpty())
        sql = "SELECT rowid, * FROM " + quoted(tree.table) + (started ? " WHERE rowid > ?1" : "") + " ORDER BY rowid";
    else {
        // A table without rowid is read whole in its key's order; its key has no name to index by.
        const QByteArray source = quoted(tree.table) + (tree.keyed ? QByteArray() : " INDEXED BY " + quoted(tree.index));
        // A partial index answers only a query that states its condition.
        const QByteArray part = tree.part.isEmpty() ? QByteArray() : "(" + tree.part + ") AND ";
        if (!started) {
            sql = "SELECT count(*) FROM " + source + " WHERE " + part + quoted(tree.column) + " IS NULL";
        } else {
            // Compared in the index's own collation, the slice is read from the index where it starts.
            const QByteArray column = quoted(tree.column)
                                      + (tree.collation.isEmpty() ? QByteArray() : " COLLATE " + quoted(tree.collation));
            sql = "SELECT " + quoted(tree.column) + (tree.keyed ? ", *" : "") + " FROM " + source + " WHERE " + part + column
                  + (from.type == SQLITE_NULL ? " IS NOT NULL" : " > ?1") + " ORDER BY " + column;
        }
    }
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return rc;
    }
    if (started && (tree.index.isEmpty() || from.type != SQLITE_NULL))
        from.bind(stmt, 1);
    const bool czech = tree.collation.compare("CZECH", Qt::CaseInsensitive) == 0;
    QElapsedTimer clock;
    clock.start();
    shared().inSlice = true;
    int n = 0;
    bool budgetSpent = false;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (!tree.index.isEmpty() && !started)
            break; // the NULL keys are counted: the next slice reads the others
        for (int c = 0, columns = sqlite3_column_count(stmt); c < columns; ++c)
            sqlite3_column_bytes(stmt, c);
        // An index key that repeats is read to its last row: the next slice starts after it.
        Key key;
        key.take(stmt, 0);
        if (budgetSpent && !key.same(from, czech))
            break;
        from = key;
        while (shared().hold && !shared().writerWaiting)
            sqlite3_sleep(1);
        if (shared().writerWaiting || shared().stop) {
            rc = SQLITE_INTERRUPT;
            break;
        }
        if (++n % 32 == 0 && clock.nsecsElapsed() > kSliceNs) {
            if (tree.index.isEmpty())
                break;
            budgetSpent = true;
        }
    }
    shared().inSlice = false;
    sqlite3_finalize(stmt);
    if (!tree.index.isEmpty() && !started && rc == SQLITE_ROW) {
        from = Key();
        return SQLITE_ROW;
    }
    return rc;
}

// A page the cipher refuses: the engine calls it damaged, or, for the continuation of a long
// value, fails with its plain error.
bool damaged(sqlite3* db, int rc)
{
    return DatabaseDamage::IsDamage(rc) || DatabaseDamage::IsDamage(sqlite3_extended_errcode(db))
           || DatabaseDamage::IsRefusedPage(rc, sqlite3_errmsg(db));
}

// The word index's tables first: searches wait for their answer.
void indexFirst(QList<Tree>& trees)
{
    std::stable_partition(trees.begin(), trees.end(),
                          [](const Tree& t) { return SearchIndex::IsIndexTable(QString::fromUtf8(t.table)); });
}

// The check on its own connection, slice by slice, each slice a read of its own: a write of the
// program waits at most for one slice. The answer is one of Outcome. Damage in the word index is
// noted in `indexTables` and the check goes on (IndexDamaged when the rest is whole); damage
// elsewhere ends it.
int runCheck(const QString& path, const QString& password, QStringList* indexTables)
{
    QString error;
    int code = 0;
    std::unique_ptr<SqlConnection> db;
    while (!db) {
        db = SqlConnection::open(path, password, &error, false, &code);
        if (db)
            break;
        if (!givesWay(code) || shared().stop)
            return DatabaseDamage::IsDamage(code) ? Damaged : Failed;
        sqlite3_sleep(50); // a write was being committed just then
    }
    // Every page is read once: a small cache; a writer's lock makes the check give way at once.
    db->exec(QStringLiteral("PRAGMA cache_size=-2048"));
    sqlite3_busy_timeout(db->handle(), 0);
    {
        std::lock_guard<std::mutex> guard(shared().lock);
        shared().checking = db->handle();
    }
    auto finish = [&](int outcome) {
        std::lock_guard<std::mutex> guard(shared().lock);
        shared().checking = nullptr;
        return outcome;
    };
    int rc = SQLITE_OK;
    QList<Tree> trees = treesOf(db->handle(), &rc);
    if (rc != SQLITE_OK)
        return finish(DatabaseDamage::IsDamage(rc) ? Damaged : Failed);
    indexFirst(trees);
    for (const Tree& tree : trees) {
        const QString table = QString::fromUtf8(tree.table);
        if (indexTables->contains(table))
            continue; // damaged already: its other trees can tell nothing more
        if (!tree.index.isEmpty() && tree.column.isEmpty())
            continue; // an index on an expression: none of ours
        Key from;
        bool started = false;
        for (;;) {
            if (shared().stop)
                return finish(Failed);
            waitForTheUser();
            const Key sliceStart = from;
            rc = readSlice(db->handle(), tree, started, from);
            if (rc == SQLITE_ROW) {
                started = true;
                continue;
            }
            if (rc == SQLITE_DONE) {
                if (!tree.index.isEmpty() && !started) {
                    started = true;
                    continue;
                }
                break;
            }
            if (givesWay(rc)) {
                // The program writes: the slice is read again once it is through.
                if (shared().stop)
                    return finish(Failed);
                shared().gaveWay += 1;
                shared().writerWaiting = false;
                from = sliceStart;
                sqlite3_sleep(20);
                continue;
            }
            if (damaged(db->handle(), rc)) {
                if (!SearchIndex::IsIndexTable(table))
                    return finish(Damaged);
                indexTables->append(table);
                break;
            }
            qWarning("database check: %s skipped: %s",
                     tree.index.isEmpty() ? tree.table.constData() : tree.index.constData(), sqlite3_errmsg(db->handle()));
            break;
        }
    }
    return finish(indexTables->isEmpty() ? Whole : IndexDamaged);
}

void tellUser()
{
    if (settings().report) {
        settings().report();
        return;
    }
    if (settings().onlyIndex) {
        SearchIndex::OfferRebuild();
        return;
    }
    const QString backup = QDir(Konfigurace(Setting::AdresarZalohyDat)).filePath(QStringLiteral("databackup.dnk"));
    if (!Konfigurace(Setting::AdresarZalohyDat).isEmpty() && QFileInfo(backup).isFile())
        ObnovaZeZalohy(backup, true, DatabaseDamage::What(QStringLiteral("data.dnk")));
    else
        Dialogs::message(DatabaseDamage::Message(QStringLiteral("data.dnk"), false), Msg::Critical,
                         QStringLiteral("Poškozená databáze"));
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
    void stopWorker() { release(); }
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
                shared().stop = true;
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
            settings().result = outcome == Failed ? 0 : outcome == IndexDamaged ? Damaged : outcome;
            settings().onlyIndex = outcome == IndexDamaged;
            if (outcome != Failed && !m_indexTables.isEmpty())
                SearchIndex::NoteDamage(m_indexTables);
            finish();
            if (outcome == Damaged || outcome == IndexDamaged) {
                DatabaseDamage::Note();
                // From the event loop, not from inside this object: a restore closes the connection.
                QTimer::singleShot(0, QCoreApplication::instance(), tellUser);
            }
            return;
        }
        // The warm-up first: the disk is the window's until then.
        if (PageWarmUp::IsRunning())
            return;
        m_outcome = Pending;
        shared().writerWaiting = false;
        shared().stop = false;
        m_indexTables.clear();
        m_worker = std::thread([this] { m_outcome = runCheck(m_path, m_password, &m_indexTables); });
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
    QStringList m_indexTables; // the worker's until it has answered
    bool m_finished = false;
    bool m_busyHandler = false;
};

QPointer<Checker>& checker()
{
    static QPointer<Checker> c;
    return c;
}
}

namespace {
// The main connection closes: the worker reads the live file, and what it found was about that file.
void closing()
{
    Stop();
    settings().result = 0;
    settings().onlyIndex = false;
}
}

void Start()
{
    Stop();
    SetBeforeClose(&closing);
    SqlConnection* db = Spojeni();
    if (!db)
        return;
    settings().result = 0;
    settings().onlyIndex = false;
    shared().gaveWay = 0;
    checker() = new Checker(db);
}

void Stop()
{
    Checker* c = checker().data();
    if (!c)
        return;
    // After the application's end its timer can no longer be deleted: only the worker ends.
    if (!QCoreApplication::instance()) {
        c->stopWorker();
        return;
    }
    delete c;
}

bool IsRunning()
{
    return !checker().isNull() && checker()->running();
}

int Result()
{
    return settings().result;
}

bool OnlyIndexDamaged()
{
    return settings().result == Damaged && settings().onlyIndex;
}

bool MayKeepUp(bool* later)
{
    *later = IsRunning();
    return !*later && Result() != 2 && !DatabaseDamage::Seen();
}

void WhenSound(std::function<void()> work)
{
    bool later = false;
    if (MayKeepUp(&later))
        work();
    else if (later)
        QTimer::singleShot(500, [work = std::move(work)]() mutable { WhenSound(std::move(work)); });
}

bool UserIsWaiting()
{
    Shared& s = shared();
    return s.userWaits.load() > 0 || steadyNs() < s.quietUntil.load();
}

UserWaits::UserWaits()
{
    ++shared().userWaits;
}

UserWaits::~UserWaits()
{
    shared().quietUntil = steadyNs() + kQuietNs;
    --shared().userWaits;
}

int Restarts()
{
    return shared().gaveWay;
}

void SetReport(std::function<void()> report)
{
    settings().report = std::move(report);
}

bool Checking()
{
    return shared().inSlice;
}

void SetHold(bool hold)
{
    shared().hold = hold;
}

}
