#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVariant>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

// Why a statement failed. `refused` marks what the database itself turned down
// (syntax, a constraint, a wrong type, a missing table): callers count those apart.
struct SqlFailure {
    int code = 0;
    QString message;
    int systemError = 0; // errno of the file operation that failed, 0 for none
    bool refused() const;
};

// One open, keyed database file. Closing happens when the object goes.
class SqlConnection {
public:
    // Bytes per encrypted page: the files this program writes, and those of earlier builds,
    // which still open.
    static constexpr int kPageSize = 4096;
    static constexpr int kOldPageSize = 1024;

    // Opens `path` with `key`; checks the key by reading the schema, since a wrong key
    // only shows at the first read. `create` makes a new empty file when none exists; new and
    // empty files get pages of kPageSize.
    static std::unique_ptr<SqlConnection> open(const QString& path, const QString& key, QString* error, bool create = false,
                                               int* code = nullptr);
    ~SqlConnection();
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;

    // Runs SQL text of the program's own, which may hold several statements (a schema, "BEGIN").
    // Statements built from anything else go through SqlQuery, which runs exactly one.
    bool exec(const QString& sql, SqlFailure* failure = nullptr);
    // Runs such SQL text in one transaction of its own: all of it, or on a failure none of it.
    bool execAll(const QString& sql, SqlFailure* failure = nullptr);
    sqlite3* handle() const { return m_db; }
    QString path() const { return m_path; }
    bool inTransaction() const;
    qint64 changes() const;
    // The file's cipher page size, as found when it was opened.
    int pageSize() const { return m_pageSize; }
    // Tells this connection from any other the process opened, one closed before included (a
    // new connection may take a closed one's address).
    quint64 serial() const { return m_serial; }
    // Rows this connection has written to the file's data: every table but the settings
    // (Nastaveni, NastaveniRoz) and the word index's own tables (Hledani...), which the program
    // writes as it goes and which no list is made of. What is kept about the recipes holds while
    // this stays (and no other connection commits).
    quint64 dataChanges() const { return m_dataChanges; }
    // Whether a write to `table` counts in dataChanges.
    static bool IsDataTable(const char* table);

private:
    SqlConnection(sqlite3* db, const QString& path, int pageSize);
    static void noteWrite(void* self, int operation, const char* database, const char* table, qint64 rowid);
    static int authorize(void* self, int action, const char* a, const char* b, const char* database, const char* trigger);
    sqlite3* m_db;
    QString m_path;
    int m_pageSize;
    quint64 m_serial;
    quint64 m_dataChanges = 0;
    QByteArray m_dropping; // the table a DROP TABLE being prepared drops
};

// One prepared statement; rows are read with next(). Yes/No columns (declared BIT) read back as bool.
// A text holding more than one statement is refused as a whole (blanks and one ";" may follow).
class SqlQuery {
public:
    SqlQuery(SqlConnection& connection, const QString& sql);
    ~SqlQuery();
    SqlQuery(const SqlQuery&) = delete;
    SqlQuery& operator=(const SqlQuery&) = delete;

    bool prepared() const { return m_stmt != nullptr; }
    // Steps to the next row; false at the end or on failure (see failed()).
    bool next();
    // Runs a statement that returns no rows.
    bool run();
    bool failed() const { return m_failure.code != 0; }
    const SqlFailure& failure() const { return m_failure; }

    int columnCount() const;
    QString columnName(int i) const;
    QString declaredType(int i) const;
    QVariant value(int i) const;
    enum Type { Integer = 1, Float = 2, Text = 3, Blob = 4, Null = 5 }; // the storage class of a value
    Type type(int i) const;
    bool isNull(int i) const;
    QString text(int i) const; // the stored text as it stands, "" for NULL
    // The stored text's UTF-8 bytes, valid until the next step; empty for NULL.
    QByteArrayView utf8(int i) const;
    qint64 integer(int i) const;

private:
    sqlite3_stmt* m_stmt = nullptr;
    sqlite3* m_db = nullptr;
    SqlFailure m_failure;
};

// The errno behind the failure `rc` of `db` when it came from the file system (a full disk, a
// file that cannot be written), else 0.
int SqlSystemError(sqlite3* db, int rc);

// A value read from the database as text the way the program shows it: "True"/"False" for Yes/No,
// numbers in the Czech format, "" for NULL.
QString VariantText(const QVariant& v);
