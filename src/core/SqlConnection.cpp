#include "core/SqlConnection.h"
#include "core/PageMemory.h"
#include "core/Region.h"
#include "core/SqlFunctions.h"
#include "core/SystemError.h"

#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <algorithm>
#include <atomic>
#include <unistd.h>
#include <cerrno>
#include <sqlite3.h>

bool SqlFailure::refused() const
{
    switch (code & 0xff) {
    case SQLITE_ERROR:
    case SQLITE_CONSTRAINT:
    case SQLITE_MISMATCH:
    case SQLITE_TOOBIG:
    case SQLITE_RANGE:
        return true;
    default:
        return false;
    }
}

static QString describe(sqlite3* db, int rc)
{
    if (db && sqlite3_errcode(db) == rc)
        return QString::fromUtf8(sqlite3_errmsg(db));
    return QString::fromUtf8(sqlite3_errstr(rc));
}

// The database keeps the errno of its last failing file operation, which is stale for any other
// kind of failure.
int SqlSystemError(sqlite3* db, int rc)
{
    switch (rc & 0xff) {
    case SQLITE_FULL: {
        // The engine tells a write that found no room by this code alone, keeping no errno.
        const int code = db ? sqlite3_system_errno(db) : 0;
        return code ? code : ENOSPC;
    }
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_READONLY:
        return db ? sqlite3_system_errno(db) : 0;
    default:
        return 0;
    }
}

static void fail(SqlFailure& failure, sqlite3* db, int rc)
{
    failure.code = rc;
    failure.message = describe(db, rc);
    failure.systemError = SqlSystemError(db, rc);
    SystemError::note(failure.systemError);
}

namespace {
// The cipher page size each file opened last time, by absolute path: a file of an earlier build
// then costs one key derivation only, not two.
QMutex& pageSizesLock()
{
    static QMutex m;
    return m;
}
QHash<QString, int>& pageSizes()
{
    static QHash<QString, int> sizes;
    return sizes;
}

int rememberedPageSize(const QString& path)
{
    QMutexLocker lock(&pageSizesLock());
    return pageSizes().value(path, SqlConnection::kPageSize);
}

void rememberPageSize(const QString& path, int size)
{
    QMutexLocker lock(&pageSizesLock());
    pageSizes().insert(path, size);
}

// Opens and keys `path` with cipher pages of `pageSize` bytes and reads the schema: a wrong key
// or a wrong page size shows only at the first read.
int openKeyed(const QByteArray& path, const QByteArray& key, int flags, int pageSize, sqlite3** db)
{
    int rc = sqlite3_open_v2(path.constData(), db, flags, nullptr);
    if (rc != SQLITE_OK)
        return rc;
    // Every file keeps the format SQLCipher 3 reads, so that a collection, a backup or a package
    // opens on either Debian release; a newer SQLCipher is told so before the first read (the
    // older one ignores the pragmas). The default covers files attached later with a key of their
    // own. The page size follows, as the compatibility resets it.
    rc = sqlite3_exec(*db, "PRAGMA cipher_default_compatibility=3;", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_key(*db, key.constData(), key.size());
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(*db, "PRAGMA cipher_compatibility=3;", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        const QByteArray pragma = "PRAGMA cipher_page_size=" + QByteArray::number(pageSize) + ";";
        rc = sqlite3_exec(*db, pragma.constData(), nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(*db, "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
    return rc;
}

// Decrypted pages the connection keeps, in KiB: a modest cache (a sixteenth of the file, 8 to
// 32 MiB). Lists and searches read the index pages they need, which it holds; a cache as large as
// the file cost more memory than a collection is worth, and its first filling cost more time (the
// kernel clearing every fresh page) than decrypting the pages again. Memory-mapped reads do not
// apply: the engine never maps an encrypted file.
qint64 cacheKiB(qint64 fileBytes)
{
    return std::clamp<qint64>(fileBytes / 1024 / 16, 8 * 1024, 32 * 1024);
}
}

std::unique_ptr<SqlConnection> SqlConnection::open(const QString& path, const QString& key, QString* error, bool create,
                                                   int* code)
{
    PageMemory::Install(); // before the engine's first use
    int ignored = 0;
    int& rcOut = code ? *code : ignored;
    rcOut = 0;
    const QFileInfo info(path);
    const QString name = info.fileName();
    if (!create && !info.isFile()) {
        rcOut = SQLITE_CANTOPEN;
        SystemError::note(ENOENT);
        if (error)
            *error = QStringLiteral("Soubor databáze „%1“ nebyl nalezen.").arg(name);
        return nullptr;
    }
    const QByteArray file = path.toUtf8();
    const QByteArray k = key.toUtf8();
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    const QString absolute = info.absoluteFilePath();
    // New files get the current page size; a file of an earlier build is told by its key check
    // failing with one size and passing with the other.
    const bool hasContent = info.isFile() && info.size() > 0;
    int pageSize = hasContent ? rememberedPageSize(absolute) : kPageSize;
    sqlite3* db = nullptr;
    int rc = openKeyed(file, k, flags, pageSize, &db);
    if (rc == SQLITE_NOTADB && hasContent) {
        sqlite3_close_v2(db);
        db = nullptr;
        pageSize = pageSize == kPageSize ? kOldPageSize : kPageSize;
        rc = openKeyed(file, k, flags, pageSize, &db);
    }
    if (rc != SQLITE_OK) {
        rcOut = rc;
        SystemError::note(SqlSystemError(db, rc));
        if (error) {
            if (rc == SQLITE_NOTADB)
                *error = QStringLiteral("Databázi „%1“ nelze otevřít: heslo databáze nesouhlasí nebo je soubor poškozen.")
                             .arg(name);
            else
                *error = QStringLiteral("Databázi „%1“ nelze otevřít: %2").arg(name, describe(db, rc));
        }
        sqlite3_close_v2(db);
        return nullptr;
    }
    if (hasContent)
        rememberPageSize(absolute, pageSize);
    sqlite3_busy_timeout(db, 5000);
    const QByteArray cache = "PRAGMA cache_size=-" + QByteArray::number(cacheKiB(info.isFile() ? info.size() : 0)) + ";";
    sqlite3_exec(db, cache.constData(), nullptr, nullptr, nullptr);
    sqlite3_extended_result_codes(db, 1);
    RegisterSqlFunctions(db);
    return std::unique_ptr<SqlConnection>(new SqlConnection(db, path, pageSize));
}

SqlConnection::SqlConnection(sqlite3* db, const QString& path, int pageSize) : m_db(db), m_path(path), m_pageSize(pageSize)
{
    static std::atomic<quint64> opened{0};
    m_serial = ++opened;
    sqlite3_update_hook(m_db, &SqlConnection::noteWrite, this);
    sqlite3_set_authorizer(m_db, &SqlConnection::authorize, this);
}

bool SqlConnection::IsDataTable(const char* table)
{
    if (!table)
        return true;
    return sqlite3_stricmp(table, "Nastaveni") != 0 && sqlite3_stricmp(table, "NastaveniRoz") != 0
           && sqlite3_strnicmp(table, "Hledani", 7) != 0;
}

void SqlConnection::noteWrite(void* self, int, const char*, const char* table, qint64)
{
    if (IsDataTable(table))
        ++static_cast<SqlConnection*>(self)->m_dataChanges;
}

int SqlConnection::authorize(void* self, int action, const char* table, const char*, const char*, const char*)
{
    // A DELETE without WHERE empties a table at once, telling the update hook nothing: on the
    // data's tables it deletes row by row, so that dataChanges sees it. A DROP TABLE asks for
    // the same right on its table, and would not drop it: that one is granted.
    QByteArray& dropping = static_cast<SqlConnection*>(self)->m_dropping;
    if (action == SQLITE_DROP_TABLE || action == SQLITE_DROP_TEMP_TABLE) {
        dropping = table ? QByteArray(table) : QByteArray();
        return SQLITE_OK;
    }
    if (action != SQLITE_DELETE || !table || sqlite3_strnicmp(table, "sqlite_", 7) == 0 || !IsDataTable(table))
        return SQLITE_OK;
    if (!dropping.isEmpty() && sqlite3_stricmp(table, dropping.constData()) == 0) {
        dropping.clear();
        return SQLITE_OK;
    }
    return SQLITE_IGNORE;
}

SqlConnection::~SqlConnection()
{
    sqlite3_close_v2(m_db);
}

bool SqlConnection::execAll(const QString& sql, SqlFailure* failure)
{
    if (exec(QStringLiteral("BEGIN;") + sql + QStringLiteral("COMMIT;"), failure))
        return true;
    if (inTransaction())
        exec(QStringLiteral("ROLLBACK"));
    return false;
}

bool SqlConnection::exec(const QString& sql, SqlFailure* failure)
{
    char* msg = nullptr;
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &msg);
    if (rc != SQLITE_OK) {
        SqlFailure f;
        fail(f, m_db, rc);
        if (msg)
            f.message = QString::fromUtf8(msg);
        if (failure)
            *failure = f;
    }
    sqlite3_free(msg);
    return rc == SQLITE_OK;
}

bool SqlConnection::inTransaction() const
{
    return sqlite3_get_autocommit(m_db) == 0;
}

qint64 SqlConnection::changes() const
{
    return sqlite3_changes(m_db);
}

namespace {
// What may follow the one statement of a statement text: blanks and at most one more ";".
bool onlyBlanksAfter(const char* tail, const char* end)
{
    bool semicolon = false;
    for (; tail < end; ++tail) {
        const char c = *tail;
        if (c == ';' && !semicolon)
            semicolon = true;
        else if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\f' && c != '\v')
            return false;
    }
    return true;
}
}

SqlQuery::SqlQuery(SqlConnection& connection, const QString& sql) : m_db(connection.handle())
{
    const QByteArray utf8 = sql.toUtf8();
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(m_db, utf8.constData(), utf8.size(), &m_stmt, &tail);
    if (rc != SQLITE_OK) {
        fail(m_failure, m_db, rc);
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    } else if (!m_stmt) {
        m_failure.code = SQLITE_ERROR;
        m_failure.message = QStringLiteral("prázdný příkaz");
    } else if (tail && !onlyBlanksAfter(tail, utf8.constData() + utf8.size())) {
        // One text runs one statement: a second one after it is refused, and nothing of it runs.
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        m_failure.code = SQLITE_ERROR;
        m_failure.message = QStringLiteral("za příkazem následuje další text");
    }
}

SqlQuery::~SqlQuery()
{
    sqlite3_finalize(m_stmt);
}

bool SqlQuery::next()
{
    if (!m_stmt || failed())
        return false;
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        fail(m_failure, m_db, rc);
    return false;
}

bool SqlQuery::run()
{
    while (next()) { }
    return !failed();
}

int SqlQuery::columnCount() const
{
    return m_stmt ? sqlite3_column_count(m_stmt) : 0;
}

QString SqlQuery::columnName(int i) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, i));
}

QString SqlQuery::declaredType(int i) const
{
    const char* t = sqlite3_column_decltype(m_stmt, i);
    return t ? QString::fromUtf8(t) : QString();
}

SqlQuery::Type SqlQuery::type(int i) const
{
    return static_cast<Type>(sqlite3_column_type(m_stmt, i));
}

bool SqlQuery::isNull(int i) const
{
    return sqlite3_column_type(m_stmt, i) == SQLITE_NULL;
}

QVariant SqlQuery::value(int i) const
{
    switch (sqlite3_column_type(m_stmt, i)) {
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_INTEGER: {
        const qint64 v = sqlite3_column_int64(m_stmt, i);
        const char* t = sqlite3_column_decltype(m_stmt, i);
        if (t && qstricmp(t, "BIT") == 0)
            return QVariant(v != 0);
        return QVariant(v);
    }
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, i));
    case SQLITE_BLOB:
        return QVariant(
            QByteArray(static_cast<const char*>(sqlite3_column_blob(m_stmt, i)), sqlite3_column_bytes(m_stmt, i)));
    default:
        return QVariant(text(i));
    }
}

QString SqlQuery::text(int i) const
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i));
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(m_stmt, i)) : QString(QLatin1String(""));
}

QByteArrayView SqlQuery::utf8(int i) const
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i));
    return p ? QByteArrayView(p, sqlite3_column_bytes(m_stmt, i)) : QByteArrayView();
}

qint64 SqlQuery::integer(int i) const
{
    return sqlite3_column_int64(m_stmt, i);
}

QString VariantText(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QStringLiteral("");
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float:
        return Region::formatNumber(v.toDouble());
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    default:
        return v.toString();
    }
}
