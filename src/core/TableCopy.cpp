/*
 * Copies the rows of one table from a source connection into the table of the same name on the
 * connection that SpojeniZalohy gives. Columns are paired by name, and each value travels from the
 * SELECT through a Cell in a Batch to a parameter of one reused INSERT. A plain copy reads on a
 * second thread through ReadAhead, while a merge reads in the calling thread and deletes the
 * matching target rows before each insert. No transaction is opened here, so rows written before a
 * failure stay unless the caller rolls them back.
 */
#include "core/TableCopy.h"
#include "core/Database.h"
#include "core/DatabaseFiles.h"
#include "core/SqlConnection.h"
#include "core/SystemError.h"

#include <QByteArray>
#include <QHash>
#include <QVector>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <sqlite3.h>
#include <thread>

// Looks for parts of the declared type, so the order of the tests decides: "SMALLINT" also
// contains "INT", and "LONGTEXT" also contains "TEXT", so the narrower names come first.
// "varchar(50)" gives Text through "CHAR"; an empty declaration gives Other.
int KodTypuSloupce(const QString& declaredType)
{
    const QString t = declaredType.toUpper();
    if (t.contains(QLatin1String("BIT")) || t.contains(QLatin1String("BOOL")) || t.contains(QLatin1String("YESNO")))
        return TypSloupce::Bit;
    if (t.contains(QLatin1String("SMALLINT")))
        return TypSloupce::SmallInt;
    if (t.contains(QLatin1String("INT")) || t.contains(QLatin1String("COUNTER")))
        return TypSloupce::Integer;
    if (t.contains(QLatin1String("NUMERIC")) || t.contains(QLatin1String("DECIMAL")) || t.contains(QLatin1String("CURRENCY"))
        || t.contains(QLatin1String("MONEY")))
        return TypSloupce::Numeric;
    if (t.contains(QLatin1String("MEMO")) || t.contains(QLatin1String("LONGTEXT")) || t.contains(QLatin1String("CLOB")))
        return TypSloupce::LongText;
    if (t.contains(QLatin1String("TEXT")) || t.contains(QLatin1String("CHAR")))
        return TypSloupce::Text;
    return TypSloupce::Other;
}

// Doubling the inner quotes keeps a name such as a"b in one piece: it becomes "a""b".
QString IdentifikatorSQL(const QString& name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

namespace {
// A prepared statement that goes with its scope.
class Statement {
public:
    Statement(sqlite3* db, const QString& sql) : m_db(db)
    {
        const QByteArray utf8 = sql.toUtf8();
        m_rc = sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &m_stmt, nullptr);
        // The system error is noted at once, before later calls on the connection can replace it.
        if (m_rc != SQLITE_OK)
            SystemError::note(SqlSystemError(db, m_rc));
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Both parts are needed: SQLite prepares a text without any statement successfully but leaves
    // the pointer null.
    bool ok() const { return m_rc == SQLITE_OK && m_stmt; }
    sqlite3_stmt* get() const { return m_stmt; }
    // A failed run has kept its own message in m_error; without one, the connection's current
    // error is described.
    QString error() const
    {
        return m_error.isEmpty() ? DatabaseFiles::Describe(sqlite3_errcode(m_db), QString::fromUtf8(sqlite3_errmsg(m_db)))
                                 : m_error;
    }
    // Runs the bound statement once and makes it ready for the next values.
    bool run()
    {
        const int rc = sqlite3_step(m_stmt);
        const bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
        if (!ok) {
            // The message is taken before the reset and clearing below, which are further calls on
            // the same connection.
            m_error = DatabaseFiles::Describe(rc, QString::fromUtf8(sqlite3_errmsg(m_db)));
            SystemError::note(SqlSystemError(m_db, rc));
        }
        sqlite3_reset(m_stmt);
        // Also drops the pointers that bindCell bound as SQLITE_STATIC, so the batch they point
        // into may be replaced after the run.
        sqlite3_clear_bindings(m_stmt);
        return ok;
    }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
    int m_rc = SQLITE_ERROR;
    QString m_error;
};

// One value read from the source, held until it is written.
struct Cell {
    // The SQLite storage class tells which of the fields below holds the value. A merge reuses its
    // cells, so the other fields may still hold an earlier row's data.
    int type = SQLITE_NULL;
    sqlite3_int64 integer = 0;
    double real = 0;
    QByteArray bytes; // text (UTF-8) or blob
};

// Rows read ahead of the writing, in the order of the copied columns.
struct Batch {
    // Row after row in one run: column c of row r is at r * columns + c. Cells beyond `rows` mean
    // nothing.
    QVector<Cell> cells;
    int rows = 0;
    bool last = false; // the source has no more rows (stepping on would start it afresh)
};

// A stored Yes/No as 1 or 0: numbers other than 0 and the texts "True"/"Ano" or a non-zero
// number are true.
int BoolNaCislo(const Cell& c)
{
    switch (c.type) {
    case SQLITE_INTEGER:
        return c.integer != 0;
    case SQLITE_FLOAT:
        return c.real != 0.0;
    case SQLITE_TEXT: {
        // So " ano " and "-1" give 1, while "0", "Ne" and an empty text give 0.
        const QString t = QString::fromUtf8(c.bytes).trimmed();
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0
            || t.compare(QLatin1String("Ano"), Qt::CaseInsensitive) == 0)
            return 1;
        bool ok = false;
        const double d = t.toDouble(&ok);
        return ok && d != 0.0;
    }
    // NULL and blobs count as 0 here; bindCell keeps a NULL away from this function, so an unknown
    // Yes/No stays NULL.
    default:
        return 0;
    }
}

// NULL becomes an invalid QVariant, which bindVariant turns back into NULL, so a missing value
// survives the trip through volby.uprava.
QVariant toVariant(const Cell& c)
{
    switch (c.type) {
    case SQLITE_INTEGER:
        return QVariant(qint64(c.integer));
    case SQLITE_FLOAT:
        return QVariant(c.real);
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(c.bytes));
    case SQLITE_BLOB:
        return QVariant(c.bytes);
    default:
        return QVariant();
    }
}

// Binds what volby.uprava returned, by the type of the result and not by that of the column. Types
// without a case of their own are written as text.
void bindVariant(sqlite3_stmt* st, int index, const QVariant& v)
{
    if (!v.isValid() || v.isNull()) {
        sqlite3_bind_null(st, index);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
        sqlite3_bind_int64(st, index, v.toLongLong());
        break;
    case QMetaType::Double:
        sqlite3_bind_double(st, index, v.toDouble());
        break;
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        // SQLITE_TRANSIENT makes SQLite take its own copy, since the local array is gone before
        // the statement runs. The text below needs the same.
        sqlite3_bind_blob(st, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        break;
    }
    default: {
        const QByteArray u = v.toString().toUtf8();
        sqlite3_bind_text(st, index, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        break;
    }
    }
}

// One copied column: its index in the source's SELECT, its TypSloupce code, and whether its values
// pass through volby.uprava. Its place in the vector is also its place in a Batch row and, plus
// one, its parameter number in the INSERT.
struct Column {
    int source;
    int kind;
    bool changed;
};

// Binds one held value; the cell must live until the statement has run.
void bindCell(sqlite3_stmt* st, int index, const Cell& c, const Column& column, const VolbyKopie& volby)
{
    // Comes before the Yes/No rule, so a changed column is bound just as volby.uprava returns it,
    // even if it is declared as Bit.
    if (column.changed) {
        bindVariant(st, index, volby.uprava(toVariant(c)));
        return;
    }
    if (column.kind == TypSloupce::Bit && c.type != SQLITE_NULL) {
        sqlite3_bind_int(st, index, BoolNaCislo(c));
        return;
    }
    switch (c.type) {
    case SQLITE_INTEGER:
        sqlite3_bind_int64(st, index, c.integer);
        break;
    case SQLITE_FLOAT:
        sqlite3_bind_double(st, index, c.real);
        break;
    case SQLITE_TEXT:
        // SQLITE_STATIC saves a copy of each text and blob; this is why the cell has to outlive
        // the run.
        sqlite3_bind_text(st, index, c.bytes.constData(), int(c.bytes.size()), SQLITE_STATIC);
        break;
    case SQLITE_BLOB:
        sqlite3_bind_blob(st, index, c.bytes.constData(), int(c.bytes.size()), SQLITE_STATIC);
        break;
    default:
        sqlite3_bind_null(st, index);
        break;
    }
}

// Together these bound the memory by rows, not bytes: 4 waiting batches, one held by the reader
// and one by the writer make at most 6 * 256 = 1536 rows.
constexpr int kBatchRows = 256;
constexpr size_t kBatchesAhead = 4;

// Reads the next rows of `rows` into `batch`. False on a failed read.
bool readBatch(sqlite3_stmt* rows, const QVector<Column>& columns, Batch& batch, int* failure)
{
    batch.rows = 0;
    batch.last = false;
    batch.cells.resize(kBatchRows * columns.size());
    // 600 rows come as 256, 256 and 88, the third marked last. With exactly 512 rows the end shows
    // only on the next step, so a third batch follows with no rows and `last` set.
    while (batch.rows < kBatchRows) {
        const int rc = sqlite3_step(rows);
        if (rc == SQLITE_DONE) {
            batch.last = true;
            break;
        }
        if (rc != SQLITE_ROW) {
            *failure = rc;
            return false;
        }
        Cell* cell = batch.cells.data() + batch.rows * columns.size();
        for (const Column& c : columns) {
            cell->type = sqlite3_column_type(rows, c.source);
            switch (cell->type) {
            case SQLITE_INTEGER:
                cell->integer = sqlite3_column_int64(rows, c.source);
                break;
            case SQLITE_FLOAT:
                cell->real = sqlite3_column_double(rows, c.source);
                break;
            case SQLITE_TEXT:
                // A deep copy, because SQLite's pointer holds only until the next step or the
                // statement's end.
                cell->bytes = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(rows, c.source)),
                                         sqlite3_column_bytes(rows, c.source));
                break;
            case SQLITE_BLOB:
                cell->bytes = QByteArray(static_cast<const char*>(sqlite3_column_blob(rows, c.source)),
                                         sqlite3_column_bytes(rows, c.source));
                break;
            default:
                break;
            }
            ++cell;
        }
        ++batch.rows;
    }
    return true;
}

// Reads batches on a thread of its own while the caller writes the previous ones: the reading
// (decrypting the source) and the writing (encrypting the target) then take their time side by
// side. The source connection is used by nobody else meanwhile.
class ReadAhead {
public:
    // The statement is borrowed and must outlive this object; the columns are copied.
    ReadAhead(sqlite3_stmt* rows, const QVector<Column>& columns) : m_rows(rows), m_columns(columns)
    {
        // Started in the body, not in the initializer list: the mutex, queue and flags that run()
        // uses are declared after m_thread and would not exist yet.
        m_thread = std::thread([this] { run(); });
    }
    // Also serves a copy that ends early. The reader may be waiting for room in the queue, so it
    // is told to stop and woken; a batch being read is finished first, then join returns.
    ~ReadAhead()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }
    // The next batch; false when reading failed, with the SQLite code.
    bool next(Batch& batch, int* failure)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // Waiting batches are handed out before the end or a failure is looked at, so every
        // complete batch read before a failure still reaches the writer. After the batch marked
        // last there is nothing to ask for: a further call would return false with SQLITE_OK.
        m_changed.wait(lock, [this] { return !m_ready.empty() || m_finished; });
        if (!m_ready.empty()) {
            batch = std::move(m_ready.front());
            m_ready.pop_front();
            // Room in the queue may be what the reader is waiting for.
            m_changed.notify_all();
            return true;
        }
        *failure = m_failure;
        return false;
    }

private:
    void run()
    {
        for (;;) {
            Batch batch;
            int failure = SQLITE_OK;
            // Read without the lock, so the writer can fetch waiting batches meanwhile. If the
            // read fails, the rows of this unfinished batch are dropped.
            const bool ok = readBatch(m_rows, m_columns, batch, &failure);
            const bool last = !ok || batch.last;
            std::unique_lock<std::mutex> lock(m_mutex);
            m_changed.wait(lock, [this] { return m_ready.size() < kBatchesAhead || m_stop; });
            if (m_stop)
                break;
            if (ok)
                m_ready.push_back(std::move(batch));
            else
                m_failure = failure;
            if (last)
                break;
            m_changed.notify_all();
        }
        // Leaving the loop has released its lock, so the mutex can be taken again. m_finished is
        // set on every way out; without it next() would wait forever on an empty queue.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_finished = true;
        m_changed.notify_all();
    }

    sqlite3_stmt* m_rows;
    QVector<Column> m_columns;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Batch> m_ready;
    bool m_stop = false;
    bool m_finished = false;
    int m_failure = SQLITE_OK;
};
}

// Returns true when all rows are written, and also when the two tables share no column. On failure
// it returns false and, if `error` is given, puts a message naming the table there. The target
// connection must be open and differ from `source`.
bool KopieTabulky(SqlConnection& source, const QString& table, const VolbyKopie& volby, QString* error)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = QStringLiteral("Tabulku %1 nelze zkopírovat: %2").arg(table, why);
        return false;
    };
    SqlConnection* target = SpojeniZalohy();
    if (!target || target == &source)
        return fail(QStringLiteral("cílová databáze není otevřena"));

    // The columns the target table has, by name without regard to letter case.
    QHash<QString, QString> targetColumns;
    {
        // The key is the lower-case name, the value the target's own spelling, which the INSERT
        // uses.
        SqlQuery info(*target, QStringLiteral("PRAGMA table_info(") + IdentifikatorSQL(table) + QLatin1Char(')'));
        while (info.next())
            targetColumns.insert(info.text(1).toLower(), info.text(1));
        if (info.failed())
            return fail(info.failure().message);
    }
    // SQLite answers table_info for a table that does not exist with no rows, not with an error.
    if (targetColumns.isEmpty())
        return fail(QStringLiteral("cílová databáze tabulku nemá"));

    Statement rows(source.handle(), QStringLiteral("SELECT * FROM ") + IdentifikatorSQL(table));
    if (!rows.ok())
        return fail(rows.error());

    QVector<Column> copied; // source columns that go into the target, in source order
    QStringList names;
    // With source columns ID, Old, Name and target columns name, id, the list becomes ID and Name,
    // bound as parameters 1 and 2 to "id" and "name". Old is skipped; a target column the source
    // lacks is not named in the INSERT and gets its default.
    for (int i = 0, n = sqlite3_column_count(rows.get()); i < n; ++i) {
        const QString name = QString::fromUtf8(sqlite3_column_name(rows.get(), i));
        if (!targetColumns.contains(name.toLower()))
            continue;
        // Null for a column declared without a type, which then counts as Other.
        const char* declared = sqlite3_column_decltype(rows.get(), i);
        // Without a volby.uprava function no column is marked as changed, so bindCell does not
        // call an empty one.
        copied.append({i, KodTypuSloupce(declared ? QString::fromUtf8(declared) : QString()),
                       volby.uprava && name.compare(volby.upravovanySloupec, Qt::CaseInsensitive) == 0});
        names << IdentifikatorSQL(targetColumns.value(name.toLower()));
    }
    if (copied.isEmpty())
        return true; // nothing the target could take

    QStringList marks;
    for (int n = 0; n < copied.size(); ++n)
        marks << QStringLiteral("?");
    Statement insert(target->handle(), QStringLiteral("INSERT INTO ") + IdentifikatorSQL(table) + QStringLiteral(" (")
                                           + names.join(QLatin1Char(',')) + QStringLiteral(") VALUES (")
                                           + marks.join(QLatin1Char(',')) + QLatin1Char(')'));
    if (!insert.ok())
        return fail(insert.error());
    // A merge takes the first copied column as the key, so the source's column order decides what
    // is replaced.
    const QString deleteHead = QStringLiteral("DELETE FROM ") + IdentifikatorSQL(table) + QStringLiteral(" WHERE ")
                               + names.first();
    std::unique_ptr<Statement> deleteKey, deleteNull;
    if (volby.slucovat) {
        deleteKey = std::make_unique<Statement>(target->handle(), deleteHead + QStringLiteral(" = ?"));
        // "= NULL" matches no row in SQL, so rows without a key need a statement of their own.
        deleteNull = std::make_unique<Statement>(target->handle(), deleteHead + QStringLiteral(" IS NULL"));
        if (!deleteKey->ok())
            return fail(deleteKey->error());
        if (!deleteNull->ok())
            return fail(deleteNull->error());
    }

    // A merged table reads and writes in turns (its rows are few); any other reads ahead.
    std::unique_ptr<ReadAhead> ahead;
    // From here the reader steps `rows` on its own thread, so the column names and types had to be
    // fetched above. `ahead` is declared after `rows` and is therefore destroyed first, joining
    // the thread before the statement is finalized.
    if (!volby.slucovat)
        ahead = std::make_unique<ReadAhead>(rows.get(), copied);
    Batch batch;
    for (;;) {
        int failure = SQLITE_OK;
        if (!(ahead ? ahead->next(batch, &failure) : readBatch(rows.get(), copied, batch, &failure))) {
            // The failure may come from the reader's thread, so it arrives as a code, and its text
            // is made from that code alone.
            SystemError::note(SqlSystemError(source.handle(), failure));
            return fail(DatabaseFiles::Describe(failure, QString::fromUtf8(sqlite3_errstr(failure))));
        }
        for (int r = 0; r < batch.rows; ++r) {
            const Cell* row = batch.cells.constData() + r * copied.size();
            if (volby.slucovat) {
                // Every target row with this key goes just before the new one is written. If the
                // source repeats a key, the later row replaces the earlier one.
                Statement& del = row[0].type == SQLITE_NULL ? *deleteNull : *deleteKey;
                if (&del == deleteKey.get())
                    bindCell(del.get(), 1, row[0], copied.first(), volby);
                if (!del.run())
                    return fail(del.error());
            }
            // The key passes through bindCell for the delete and again here, so a volby.uprava
            // that changes the key column must give the same result both times.
            for (int n = 0; n < copied.size(); ++n)
                bindCell(insert.get(), n + 1, row[n], copied[n], volby);
            if (!insert.run())
                return fail(insert.error());
        }
        // Tested after the writing, since the last batch can still hold rows.
        if (batch.last)
            break;
    }
    return true;
}
