#include "support/DamagedDatabase.h"

#include "core/AppConfig.h"
#include "core/SqlConnection.h"

#include <QCryptographicHash>
#include <QFile>
#include <sqlite3.h>

namespace {
// Inverts 64 bytes in the middle of `page`; twice gives the page back.
bool invert(const QString& file, int page, int pageSize)
{
    QFile f(file);
    const qint64 middle = qint64(page - 1) * pageSize + pageSize / 2;
    if (!f.open(QIODevice::ReadWrite) || !f.seek(middle))
        return false;
    QByteArray bytes = f.read(64);
    for (char& b : bytes)
        b = char(~b);
    return f.seek(middle) && f.write(bytes) == bytes.size();
}

// The rows of `table` counted from its own pages alone, -1 when they cannot be read.
qint64 rowsOf(SqlConnection& db, const QString& table)
{
    SqlQuery q(db, QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table));
    return q.next() ? q.integer(0) : -1;
}

// A digest of every value of `table`, long ones whole; empty when they cannot be read.
QByteArray valuesOf(SqlConnection& db, const QString& table)
{
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table).toUtf8();
    if (sqlite3_prepare_v2(db.handle(), sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return {};
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            hash.addData(QByteArrayView(static_cast<const char*>(sqlite3_column_blob(st, c)), sqlite3_column_bytes(st, c)));
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? hash.result() : QByteArray();
}
}

int DamagePageOf(const QString& file, const QString& object, int nth)
{
    int page = 0;
    int pageSize = 0;
    {
        QString error;
        auto db = SqlConnection::open(file, AppConfig::databasePassword(), &error);
        if (!db)
            return 0;
        pageSize = db->pageSize();
        SqlQuery q(*db, QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = '%1'").arg(object));
        if (!q.next())
            return 0;
        page = int(q.integer(0)) + nth;
    }
    QFile f(file);
    if (page < 2 || !f.open(QIODevice::ReadWrite) || f.size() < qint64(page) * pageSize)
        return 0;
    const qint64 middle = qint64(page - 1) * pageSize + pageSize / 2;
    if (!f.seek(middle))
        return 0;
    QByteArray bytes = f.read(64);
    for (char& b : bytes)
        b = char(~b);
    if (!f.seek(middle) || f.write(bytes) != bytes.size())
        return 0;
    return page;
}

int DamageOverflowPageOf(const QString& file, const QString& table, const std::function<bool(SqlConnection&)>& shows)
{
    QString error;
    auto db = SqlConnection::open(file, AppConfig::databasePassword(), &error);
    if (!db)
        return 0;
    const int pageSize = db->pageSize();
    qint64 pages = 0;
    {
        SqlQuery q(*db, QStringLiteral("PRAGMA page_count"));
        if (!q.next())
            return 0;
        pages = q.integer(0);
    }
    const qint64 rows = rowsOf(*db, table);
    const QByteArray values = valuesOf(*db, table);
    if (rows <= 0 || values.isEmpty())
        return 0;
    // Each page in turn, read afresh from the file: the connection's cache is emptied around it.
    for (int page = 2; page <= pages; ++page) {
        if (!invert(file, page, pageSize))
            return 0;
        sqlite3_db_release_memory(db->handle());
        const bool overflow = rowsOf(*db, table) == rows && valuesOf(*db, table) != values;
        if (overflow && (!shows || shows(*db)))
            return page;
        invert(file, page, pageSize);
        sqlite3_db_release_memory(db->handle());
    }
    return 0;
}

QByteArray FileDigest(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}
