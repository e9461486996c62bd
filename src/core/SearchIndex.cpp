#include "core/AppConfig.h"
#include "core/Database.h"
#include "core/DatabaseFiles.h"
#include "core/SearchIndex.h"
#include "core/SqlConnection.h"
#include "core/SqlFunctions.h"

#include <QByteArray>
#include <QList>
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>
#include <sqlite3.h>

// The full-text engine's interface for word splitters (its header is not installed).
struct sqlite3_tokenizer_module;
struct sqlite3_tokenizer {
    const sqlite3_tokenizer_module* pModule;
};
struct sqlite3_tokenizer_cursor {
    sqlite3_tokenizer* pTokenizer;
};
struct sqlite3_tokenizer_module {
    int iVersion;
    int (*xCreate)(int argc, const char* const* argv, sqlite3_tokenizer** ppTokenizer);
    int (*xDestroy)(sqlite3_tokenizer* pTokenizer);
    int (*xOpen)(sqlite3_tokenizer* pTokenizer, const char* pInput, int nBytes, sqlite3_tokenizer_cursor** ppCursor);
    int (*xClose)(sqlite3_tokenizer_cursor* pCursor);
    int (*xNext)(sqlite3_tokenizer_cursor* pCursor, const char** ppToken, int* pnBytes, int* piStartOffset, int* piEndOffset,
                 int* piPosition);
};

namespace SearchIndex {
namespace {

constexpr const char* kTokenizer = "morvelina_slova";
constexpr const char* kColumns = "Nazev,Suroviny,Postup,Poznamka,Autor";

// A word as the index keeps it: letter case folded; a word with bytes that are no valid
// UTF-8 stays as it is, so that like() reads it exactly as it reads the text.
void appendWord(std::string_view word, bool valid, std::string& out)
{
    if (valid)
        FoldUtf8(word, out, false);
    else
        out.append(word);
}

// Calls `take` with every indexed word of `text` (words shorter than kShortestWord left out).
template <class Take>
void forEachWord(std::string_view text, std::string& buffer, Take take)
{
    size_t at = 0, start = 0, end = 0;
    bool valid = true;
    while (NextSearchWord(text, at, &start, &end, &valid)) {
        at = end;
        const std::string_view word = text.substr(start, end - start);
        if (SearchCharacters(word) < kShortestWord)
            continue;
        buffer.clear();
        appendWord(word, valid, buffer);
        take(start, end);
    }
}

// ---- the word splitter of the full-text table ----

// Each word once per text: the index answers which recipes hold a word, never where.
struct Cursor {
    sqlite3_tokenizer_cursor base;
    std::string_view text;
    size_t at = 0;
    int position = 0;
    std::string token;
    std::unordered_set<std::string> seen;
};

int tokCreate(int, const char* const*, sqlite3_tokenizer** out)
{
    *out = new sqlite3_tokenizer{};
    return SQLITE_OK;
}
int tokDestroy(sqlite3_tokenizer* t)
{
    delete t;
    return SQLITE_OK;
}
int tokOpen(sqlite3_tokenizer*, const char* input, int bytes, sqlite3_tokenizer_cursor** out)
{
    auto* c = new Cursor;
    if (!input)
        bytes = 0;
    else if (bytes < 0)
        bytes = static_cast<int>(std::strlen(input));
    c->text = std::string_view(input ? input : "", static_cast<size_t>(bytes));
    *out = &c->base;
    return SQLITE_OK;
}
int tokClose(sqlite3_tokenizer_cursor* c)
{
    delete reinterpret_cast<Cursor*>(c);
    return SQLITE_OK;
}
int tokNext(sqlite3_tokenizer_cursor* cursor, const char** token, int* bytes, int* start, int* end, int* position)
{
    auto* c = reinterpret_cast<Cursor*>(cursor);
    size_t s = 0, e = 0;
    bool valid = true;
    while (NextSearchWord(c->text, c->at, &s, &e, &valid)) {
        c->at = e;
        const std::string_view word = c->text.substr(s, e - s);
        if (SearchCharacters(word) < kShortestWord)
            continue;
        c->token.clear();
        appendWord(word, valid, c->token);
        if (!c->seen.insert(c->token).second)
            continue;
        *token = c->token.data();
        *bytes = static_cast<int>(c->token.size());
        *start = static_cast<int>(s);
        *end = static_cast<int>(e);
        *position = c->position++;
        return SQLITE_OK;
    }
    return SQLITE_DONE;
}

const sqlite3_tokenizer_module kModule = {0, tokCreate, tokDestroy, tokOpen, tokClose, tokNext};

// The last failure of `db` in words for the user: a full disk is named as such.
QString failure(sqlite3* db)
{
    return DatabaseFiles::Describe(sqlite3_extended_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)));
}

bool exec(sqlite3* db, const char* sql, QString* error)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    if (error)
        *error = failure(db);
    return false;
}

// A new recipe gets a row number above every one the index has seen (HledaniStav.Hranice), and
// waits by that alone: an insert needs no trigger (a trigger on every insert of a batch costs
// each statement its own journal). A changed recipe waits in HledaniFronta; its old words leave
// the index before the change (the full-text table reads them from the row as it still stands).
// When the highest rows are deleted the bound comes down, so that a number used again counts
// as new.
QByteArray triggerSql()
{
    const QByteArray cols(kColumns);
    const QByteArray indexed
        = " WHEN old.rowid <= (SELECT Hranice FROM HledaniStav) AND old.rowid NOT IN (SELECT R FROM HledaniFronta)";
    const QByteArray remove = "DELETE FROM HledaniText WHERE docid=old.rowid;";
    return "CREATE TRIGGER HledaniPredZmenou BEFORE UPDATE OF " + cols + " ON Recepty" + indexed + " BEGIN " + remove
           + " END;"
             "CREATE TRIGGER HledaniPoZmene AFTER UPDATE OF "
           + cols
           + " ON Recepty WHEN new.rowid <= (SELECT Hranice FROM HledaniStav) BEGIN "
             "INSERT OR IGNORE INTO HledaniFronta(R) VALUES(new.rowid); END;"
             "CREATE TRIGGER HledaniPredVymazem BEFORE DELETE ON Recepty"
           + indexed + " BEGIN " + remove
           + " END;"
             "CREATE TRIGGER HledaniPoVymazu AFTER DELETE ON Recepty BEGIN "
             "DELETE FROM HledaniFronta WHERE R=old.rowid; "
             "UPDATE HledaniStav SET Hranice = (SELECT ifnull(max(rowid),0) FROM Recepty) "
             "WHERE Hranice > (SELECT ifnull(max(rowid),0) FROM Recepty); END;";
}

constexpr qint64 kBatch = 5000;

const char* const kTriggers[] = {"HledaniPredZmenou", "HledaniPoZmene", "HledaniPredVymazem", "HledaniPoVymazu"};

const char* const kDropAll = "DROP TRIGGER IF EXISTS HledaniPoVlozeni;"
                             "DROP TRIGGER IF EXISTS HledaniPredZmenou;"
                             "DROP TRIGGER IF EXISTS HledaniPoZmene;"
                             "DROP TRIGGER IF EXISTS HledaniPredVymazem;"
                             "DROP TRIGGER IF EXISTS HledaniPoVymazu;"
                             "DROP TABLE IF EXISTS HledaniText;"
                             "DROP TABLE IF EXISTS HledaniSlova;"
                             "DROP TABLE IF EXISTS HledaniFronta;"
                             "DROP TABLE IF EXISTS HledaniStav;";

// The tables of the index; the full-text table keeps its words in tables named after it.
const char* const kTables[] = {"HledaniText", "HledaniSlova", "HledaniFronta", "HledaniStav"};
}

bool IsIndexTable(const QString& table)
{
    for (const char* name : kTables)
        if (table.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    return table.startsWith(QLatin1String("HledaniText_"), Qt::CaseInsensitive);
}

bool Discard(SqlConnection& connection, const QStringList& tables, QString* error)
{
    auto other = SqlConnection::open(connection.path(), AppConfig::databasePassword(), error);
    if (!other)
        return false;
    sqlite3* db = other->handle();
    QStringList names;
    {
        SqlQuery q(*other, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
        while (q.next())
            if (IsIndexTable(q.text(0)) && (tables.isEmpty() || tables.contains(q.text(0), Qt::CaseInsensitive)))
                names << LiteralSQL(q.text(0));
    }
    if (names.isEmpty())
        return true;
    qint64 version = 0;
    {
        SqlQuery q(*other, QStringLiteral("PRAGMA schema_version"));
        if (!q.next()) {
            if (error)
                *error = q.failure().message;
            return false;
        }
        version = q.integer(0);
    }
    // The schema's version changes with it: every connection on the file reads the schema afresh.
    const QByteArray sql = "BEGIN IMMEDIATE; DELETE FROM sqlite_master WHERE tbl_name IN ("
                           + names.join(QLatin1Char(',')).toUtf8()
                           + "); PRAGMA schema_version = " + QByteArray::number(version + 1) + "; COMMIT;";
    exec(db, "PRAGMA writable_schema = ON", nullptr);
    const bool done = exec(db, sql.constData(), error);
    if (!done)
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    exec(db, "PRAGMA writable_schema = OFF", nullptr);
    return done;
}

namespace {
// Every connection gets the word splitting, whoever opens it, from the start of the process.
[[maybe_unused]] const bool kRegistered = (AddConnectionSetup(&Register), true);
}

void Register(sqlite3* db)
{
    // A recipe replaced by INSERT OR REPLACE leaves the index through the delete triggers too.
    sqlite3_exec(db, "PRAGMA recursive_triggers=ON", nullptr, nullptr, nullptr);
    int enabled = 0;
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, 1, &enabled);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT fts3_tokenizer(?1, ?2)", -1, &st, nullptr) == SQLITE_OK) {
        const sqlite3_tokenizer_module* module = &kModule;
        sqlite3_bind_text(st, 1, kTokenizer, -1, SQLITE_STATIC);
        sqlite3_bind_blob(st, 2, &module, sizeof module, SQLITE_TRANSIENT);
        sqlite3_step(st);
    }
    sqlite3_finalize(st);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, 0, &enabled);
}

bool Ready(SqlConnection& connection)
{
    SqlQuery q(connection, QStringLiteral("SELECT Verze FROM HledaniStav"));
    if (!q.next() || q.integer(0) != kFormat)
        return false;
    SqlQuery t(connection, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='trigger' AND name IN "
                                          "('HledaniPredZmenou','HledaniPoZmene','HledaniPredVymazem','HledaniPoVymazu')"));
    return t.next() && t.integer(0) == static_cast<qint64>(std::size(kTriggers));
}

qint64 Waiting(SqlConnection& connection)
{
    SqlQuery q(connection, QStringLiteral("SELECT (SELECT count(*) FROM HledaniFronta) + (SELECT count(*) FROM Recepty "
                                          "WHERE rowid > (SELECT Hranice FROM HledaniStav))"));
    return q.next() && !q.isNull(0) ? q.integer(0) : -1;
}

bool Create(SqlConnection& connection, QString* error)
{
    sqlite3* db = connection.handle();
    if (!exec(db, "BEGIN IMMEDIATE", error))
        return false;
    const QByteArray create = QByteArray(kDropAll) + "CREATE VIRTUAL TABLE HledaniText USING fts4(" + kColumns
                              + ", content=\"Recepty\", tokenize=" + kTokenizer
                              + ");"
                                "CREATE TABLE HledaniSlova(Slovo TEXT PRIMARY KEY) WITHOUT ROWID;"
                                "CREATE TABLE HledaniFronta(R INTEGER PRIMARY KEY);"
                                "CREATE TABLE HledaniStav(Verze INTEGER, Hranice INTEGER);"
                                "INSERT INTO HledaniStav(Verze, Hranice) VALUES("
                              + QByteArray::number(kFormat) + ", 0);" + triggerSql() + "COMMIT;";
    if (exec(db, create.constData(), error))
        return true;
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

qint64 CatchUp(SqlConnection& connection, qint64 maxRecipes, QString* error)
{
    sqlite3* db = connection.handle();
    if (!sqlite3_get_autocommit(db))
        return 0; // the program's own transaction is open: later
    if (!exec(db, "BEGIN IMMEDIATE", error))
        return -1;
    sqlite3_stmt* read = nullptr;
    sqlite3_stmt* add = nullptr;
    sqlite3_stmt* word = nullptr;
    // Changed recipes first, then new ones in the order of their numbers.
    const QByteArray readSql = QByteArray("SELECT rowid,") + kColumns
                               + " FROM Recepty WHERE rowid IN (SELECT R FROM HledaniFronta ORDER BY R LIMIT ?1) UNION ALL "
                                 "SELECT * FROM (SELECT rowid,"
                               + kColumns
                               + " FROM Recepty WHERE rowid > (SELECT Hranice FROM HledaniStav) ORDER BY rowid LIMIT ?1)";
    const QByteArray addSql = QByteArray("INSERT INTO HledaniText(docid,") + kColumns + ") VALUES(?,?,?,?,?,?)";
    bool ok = sqlite3_prepare_v2(db, readSql.constData(), -1, &read, nullptr) == SQLITE_OK
              && sqlite3_prepare_v2(db, addSql.constData(), -1, &add, nullptr) == SQLITE_OK
              && sqlite3_prepare_v2(db, "INSERT OR IGNORE INTO HledaniSlova(Slovo) VALUES(?1)", -1, &word, nullptr)
                     == SQLITE_OK;
    std::unordered_set<std::string> words;
    std::string buffer;
    qint64 done = 0, highest = -1;
    int rc = SQLITE_OK;
    if (ok)
        sqlite3_bind_int64(read, 1, maxRecipes);
    while (ok && done < maxRecipes && (rc = sqlite3_step(read)) == SQLITE_ROW) {
        const qint64 rowid = sqlite3_column_int64(read, 0);
        highest = std::max(highest, rowid);
        sqlite3_bind_int64(add, 1, rowid);
        for (int c = 1; c <= 5; ++c) {
            if (sqlite3_column_type(read, c) == SQLITE_NULL) {
                sqlite3_bind_null(add, c + 1);
                continue;
            }
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(read, c));
            const std::string_view text(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(read, c)));
            sqlite3_bind_text(add, c + 1, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
            forEachWord(text, buffer, [&](size_t, size_t) { words.insert(buffer); });
        }
        ok = sqlite3_step(add) == SQLITE_DONE;
        sqlite3_reset(add);
        ++done;
    }
    if (ok && rc != SQLITE_DONE && rc != SQLITE_ROW)
        ok = false;
    for (auto it = words.begin(); ok && it != words.end(); ++it) {
        sqlite3_bind_text(word, 1, it->data(), static_cast<int>(it->size()), SQLITE_STATIC);
        ok = sqlite3_step(word) == SQLITE_DONE;
        sqlite3_reset(word);
    }
    if (!ok && error)
        *error = failure(db);
    sqlite3_finalize(read);
    sqlite3_finalize(add);
    sqlite3_finalize(word);
    // The changed recipes read leave the queue (with any that lost their recipe); the bound
    // rises to the highest new recipe read.
    const QByteArray dequeue = "DELETE FROM HledaniFronta WHERE R IN (SELECT R FROM HledaniFronta ORDER BY R LIMIT "
                               + QByteArray::number(maxRecipes) + ");" + "UPDATE HledaniStav SET Hranice = max(Hranice, "
                               + QByteArray::number(highest) + ");";
    ok = ok && exec(db, dequeue.constData(), error);
    const qint64 dequeued = done;
    if (!ok || !exec(db, "COMMIT", error)) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return -1;
    }
    return dequeued;
}

bool Build(SqlConnection& connection, const std::function<void(qint64, qint64)>& progress, QString* error)
{
    if (!Create(connection, error))
        return false;
    const qint64 total = Waiting(connection);
    qint64 done = 0;
    for (;;) {
        const qint64 n = CatchUp(connection, kBatch, error);
        if (n < 0)
            return false;
        done += n;
        if (progress)
            progress(std::min(done, total), total);
        if (n < kBatch)
            break;
    }
    // One segment reads fastest.
    return exec(connection.handle(), "INSERT INTO HledaniText(HledaniText) VALUES('optimize')", error);
}

bool Ensure(SqlConnection& connection, const std::function<void(qint64, qint64)>& progress, QString* error)
{
    if (!Ready(connection) && !Build(connection, progress, error))
        return false;
    return EnsureTestIndexes(connection, error);
}

namespace {
// An index per text column of the recipes whose text there is NULL (most have none), and one of
// the time a recipe takes. SQLite keeps them in step with every write. A forbidden word in a
// column without one is left to the condition itself.
QList<QByteArray> testIndexStatements()
{
    QList<QByteArray> statements;
    // Notes and authors are often missing and seldom searched without a word: their NULLs would
    // cost every import more than they save.
    for (const char* column : {"Nazev", "Suroviny", "Postup"})
        statements << QByteArray("CREATE INDEX HledaniBez") + column + " ON Recepty(Kategorie) WHERE " + column + " IS NULL";
    // The time's index holds the rows under a condition no other query states, so that only Hits
    // reads it: a range over the whole collection reads faster from the table than through it.
    statements << QByteArray("CREATE INDEX HledaniCas ON Recepty(CasovaNarocnost) WHERE ") + kTimeIndexed;
    return statements;
}

// The statements of the indexes the file lacks.
QList<QByteArray> missingTestIndexes(SqlConnection& connection)
{
    QList<QByteArray> missing;
    for (const QByteArray& sql : testIndexStatements()) {
        const QByteArray name = sql.split(' ').at(2);
        SqlQuery q(connection, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='index' AND name=")
                                   + LiteralSQL(QString::fromLatin1(name)));
        if (!q.next())
            missing << sql;
    }
    return missing;
}
}

bool TestIndexesMissing(SqlConnection& connection)
{
    return !missingTestIndexes(connection).isEmpty();
}

bool EnsureTestIndexes(SqlConnection& connection, QString* error, bool* done)
{
    const QList<QByteArray> missing = missingTestIndexes(connection);
    for (const QByteArray& sql : missing) {
        if (!exec(connection.handle(), sql.constData(), error))
            return false;
        if (done) {
            *done = missing.size() == 1;
            return true;
        }
    }
    if (done)
        *done = true;
    return true;
}
}
