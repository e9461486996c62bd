#include "core/PageWarmUp.h"
#include "core/Database.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <sqlite3.h>

namespace PageWarmUp {

namespace {
constexpr qint64 kSliceNs = 4'000'000;

class Reader : public QObject {
public:
    explicit Reader(SqlConnection* connection) : m_connection(connection), m_serial(connection->serial())
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { slice(); });
        m_timer.start();
    }
    bool done() const { return m_done; }

private:
    void finish()
    {
        m_timer.stop();
        m_done = true;
        deleteLater();
    }

    void slice()
    {
        // Only the connection it began on, and never inside the user's own transaction.
        if (Spojeni() != m_connection || m_connection->serial() != m_serial) {
            finish();
            return;
        }
        if (m_connection->inTransaction())
            return;
        sqlite3_stmt* stmt = nullptr;
        // Every text a search reads, overflow pages included: the engine skips what it need not read.
        const char* sql = "SELECT rowid, length(Nazev), length(Suroviny), length(Postup), length(Poznamka),"
                          " length(Autor), length(Obrazek), AktualNet FROM Recepty WHERE rowid > ?1 ORDER BY rowid";
        if (sqlite3_prepare_v2(m_connection->handle(), sql, -1, &stmt, nullptr) != SQLITE_OK) {
            sqlite3_finalize(stmt);
            finish();
            return;
        }
        sqlite3_bind_int64(stmt, 1, m_last);
        QElapsedTimer clock;
        clock.start();
        int rc = SQLITE_ROW;
        int n = 0;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            m_last = sqlite3_column_int64(stmt, 0);
            if (++n % 16 == 0 && clock.nsecsElapsed() > kSliceNs)
                break;
        }
        sqlite3_finalize(stmt);
        if (rc != SQLITE_ROW)
            finish(); // the end, or a failure: nothing is lost, it only stays unread
    }

    SqlConnection* m_connection;
    quint64 m_serial;
    QTimer m_timer;
    sqlite3_int64 m_last = 0;
    bool m_done = false;
};

QPointer<Reader>& reader()
{
    static QPointer<Reader> r;
    return r;
}
}

void Start()
{
    Stop();
    SqlConnection* db = Spojeni();
    if (!db)
        return;
    sqlite3_stmt* stmt = nullptr;
    qint64 cachePages = 0;
    if (sqlite3_prepare_v2(db->handle(), "PRAGMA cache_size", -1, &stmt, nullptr) == SQLITE_OK
        && sqlite3_step(stmt) == SQLITE_ROW)
        cachePages = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    // A negative size is in KiB. Reading more than the cache holds would only push out pages.
    const qint64 cacheBytes = cachePages < 0 ? -cachePages * 1024 : cachePages * db->pageSize();
    if (cacheBytes < QFileInfo(db->path()).size())
        return;
    reader() = new Reader(db);
}

void Stop()
{
    delete reader().data();
}

bool IsRunning()
{
    return !reader().isNull() && !reader()->done();
}

}
