#include "core/SearchIndex.h"
#include "core/SqlConnection.h"
#include "core/SqlFunctions.h"

#include <QByteArray>
#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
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

// Raised whenever the words or the tables change in a way an existing file must be built again for.
constexpr int kFormat = 1;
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

// ---- the word splitter of the full-text table ----

struct Cursor {
    sqlite3_tokenizer_cursor base;
    std::string_view text;
    size_t at = 0;
    int position = 0;
    std::string token;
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
    if (!NextSearchWord(c->text, c->at, &s, &e, &valid))
        return SQLITE_DONE;
    c->at = e;
    c->token.clear();
    appendWord(c->text.substr(s, e - s), valid, c->token);
    *token = c->token.data();
    *bytes = static_cast<int>(c->token.size());
    *start = static_cast<int>(s);
    *end = static_cast<int>(e);
    *position = c->position++;
    return SQLITE_OK;
}

const sqlite3_tokenizer_module kModule = {0, tokCreate, tokDestroy, tokOpen, tokClose, tokNext};

// ---- the vocabulary kept by the triggers ----

// A connection's words known to be in HledaniSlova, so that a save does not look each one up.
// Forgotten when a transaction is rolled back or another connection changed the file.
struct ConnectionState {
    sqlite3* db = nullptr;
    sqlite3_stmt* insert = nullptr;
    sqlite3_stmt* dataVersion = nullptr;
    sqlite3_int64 seenVersion = -1;
    std::unordered_set<std::string> known;
    std::string word;
};

std::mutex& statesMutex()
{
    static std::mutex m;
    return m;
}
std::unordered_map<sqlite3*, std::unique_ptr<ConnectionState>>& states()
{
    static std::unordered_map<sqlite3*, std::unique_ptr<ConnectionState>> s;
    return s;
}

void forgetKnown(void* state)
{
    static_cast<ConnectionState*>(state)->known.clear();
}

bool otherWriterSince(ConnectionState& s)
{
    if (!s.dataVersion && sqlite3_prepare_v2(s.db, "PRAGMA data_version", -1, &s.dataVersion, nullptr) != SQLITE_OK)
        return true;
    sqlite3_int64 v = -2;
    if (sqlite3_step(s.dataVersion) == SQLITE_ROW)
        v = sqlite3_column_int64(s.dataVersion, 0);
    sqlite3_reset(s.dataVersion);
    const bool changed = v != s.seenVersion;
    s.seenVersion = v;
    return changed;
}

// hledani_slova(text, ...): puts every word of the texts into HledaniSlova.
void wordsFunc(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    auto* s = static_cast<ConnectionState*>(sqlite3_user_data(ctx));
    if (otherWriterSince(*s) || s->known.size() > 200000)
        s->known.clear();
    if (!s->insert
        && sqlite3_prepare_v2(s->db, "INSERT OR IGNORE INTO HledaniSlova(Slovo) VALUES(?1)", -1, &s->insert, nullptr)
               != SQLITE_OK) {
        sqlite3_result_error(ctx, sqlite3_errmsg(s->db), -1);
        return;
    }
    for (int a = 0; a < argc; ++a) {
        if (sqlite3_value_type(argv[a]) == SQLITE_NULL)
            continue;
        const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(argv[a]));
        const std::string_view text(p ? p : "", static_cast<size_t>(sqlite3_value_bytes(argv[a])));
        size_t at = 0, start = 0, end = 0;
        bool valid = true;
        while (NextSearchWord(text, at, &start, &end, &valid)) {
            at = end;
            s->word.clear();
            appendWord(text.substr(start, end - start), valid, s->word);
            if (s->known.count(s->word))
                continue;
            sqlite3_bind_text(s->insert, 1, s->word.data(), static_cast<int>(s->word.size()), SQLITE_STATIC);
            const int rc = sqlite3_step(s->insert);
            sqlite3_reset(s->insert);
            if (rc != SQLITE_DONE) {
                sqlite3_result_error_code(ctx, rc);
                return;
            }
            s->known.insert(s->word);
        }
    }
    sqlite3_result_null(ctx);
}

bool exec(sqlite3* db, const char* sql, QString* error)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    if (error)
        *error = QString::fromUtf8(sqlite3_errmsg(db));
    return false;
}

QByteArray triggerSql()
{
    const QByteArray cols(kColumns);
    QByteArray oldCols, newCols;
    for (const QByteArray& c : cols.split(',')) {
        oldCols += ",old." + c;
        newCols += ",new." + c;
    }
    const QByteArray add = "INSERT INTO HledaniText(docid," + cols + ") VALUES(new.rowid" + newCols
                           + "); SELECT hledani_slova(" + newCols.mid(1) + ");";
    const QByteArray remove = "DELETE FROM HledaniText WHERE docid=old.rowid;";
    return "CREATE TRIGGER HledaniPoVlozeni AFTER INSERT ON Recepty BEGIN " + add
           + " END;"
             "CREATE TRIGGER HledaniPredZmenou BEFORE UPDATE OF "
           + cols + " ON Recepty BEGIN " + remove
           + " END;"
             "CREATE TRIGGER HledaniPoZmene AFTER UPDATE OF "
           + cols + " ON Recepty BEGIN " + add
           + " END;"
             "CREATE TRIGGER HledaniPredVymazem BEFORE DELETE ON Recepty BEGIN "
           + remove + " END;";
}

const char* const kDropAll = "DROP TRIGGER IF EXISTS HledaniPoVlozeni;"
                             "DROP TRIGGER IF EXISTS HledaniPredZmenou;"
                             "DROP TRIGGER IF EXISTS HledaniPoZmene;"
                             "DROP TRIGGER IF EXISTS HledaniPredVymazem;"
                             "DROP TABLE IF EXISTS HledaniText;"
                             "DROP TABLE IF EXISTS HledaniSlova;"
                             "DROP TABLE IF EXISTS HledaniStav;";
}

void Register(sqlite3* db)
{
    // A recipe replaced by INSERT OR REPLACE leaves the index through the delete trigger too.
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

    auto state = std::make_unique<ConnectionState>();
    state->db = db;
    ConnectionState* s = state.get();
    {
        std::lock_guard<std::mutex> lock(statesMutex());
        states()[db] = std::move(state);
    }
    sqlite3_rollback_hook(db, forgetKnown, s);
    sqlite3_create_function(db, "hledani_slova", -1, SQLITE_UTF8, s, wordsFunc, nullptr, nullptr);
}

void Release(sqlite3* db)
{
    std::unique_ptr<ConnectionState> state;
    {
        std::lock_guard<std::mutex> lock(statesMutex());
        auto it = states().find(db);
        if (it == states().end())
            return;
        state = std::move(it->second);
        states().erase(it);
    }
    sqlite3_rollback_hook(db, nullptr, nullptr);
    sqlite3_finalize(state->insert);
    sqlite3_finalize(state->dataVersion);
}

bool Ready(SqlConnection& connection)
{
    SqlQuery q(connection, QStringLiteral("SELECT Verze FROM HledaniStav"));
    if (!q.next())
        return false;
    if (q.integer(0) != kFormat)
        return false;
    SqlQuery t(connection, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='trigger' AND name IN "
                                          "('HledaniPoVlozeni','HledaniPredZmenou','HledaniPoZmene','HledaniPredVymazem')"));
    return t.next() && t.integer(0) == 4;
}

bool Build(SqlConnection& connection, const std::function<void(qint64, qint64)>& progress, QString* error)
{
    sqlite3* db = connection.handle();
    if (!exec(db, "BEGIN IMMEDIATE", error))
        return false;
    auto fail = [&] {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    };
    if (!exec(db, kDropAll, error))
        return fail();
    const QByteArray create = QByteArray("CREATE VIRTUAL TABLE HledaniText USING fts4(") + kColumns
                              + ", content=\"Recepty\", tokenize=" + kTokenizer
                              + ");"
                                "CREATE TABLE HledaniSlova(Slovo TEXT PRIMARY KEY) WITHOUT ROWID;"
                                "CREATE TABLE HledaniStav(Verze INTEGER);";
    if (!exec(db, create.constData(), error))
        return fail();

    qint64 total = 0;
    {
        SqlQuery q(connection, QStringLiteral("SELECT count(*) FROM Recepty"));
        if (q.next())
            total = q.integer(0);
    }
    sqlite3_stmt* read = nullptr;
    sqlite3_stmt* add = nullptr;
    const QByteArray readSql = QByteArray("SELECT rowid,") + kColumns + " FROM Recepty";
    const QByteArray addSql = QByteArray("INSERT INTO HledaniText(docid,") + kColumns + ") VALUES(?,?,?,?,?,?)";
    bool ok = sqlite3_prepare_v2(db, readSql.constData(), -1, &read, nullptr) == SQLITE_OK
              && sqlite3_prepare_v2(db, addSql.constData(), -1, &add, nullptr) == SQLITE_OK;
    std::unordered_set<std::string> words;
    std::string word;
    qint64 done = 0;
    int rc = SQLITE_OK;
    while (ok && (rc = sqlite3_step(read)) == SQLITE_ROW) {
        sqlite3_bind_int64(add, 1, sqlite3_column_int64(read, 0));
        for (int c = 1; c <= 5; ++c) {
            if (sqlite3_column_type(read, c) == SQLITE_NULL) {
                sqlite3_bind_null(add, c + 1);
                continue;
            }
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(read, c));
            const std::string_view text(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(read, c)));
            sqlite3_bind_text(add, c + 1, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
            size_t at = 0, start = 0, end = 0;
            bool valid = true;
            while (NextSearchWord(text, at, &start, &end, &valid)) {
                at = end;
                word.clear();
                appendWord(text.substr(start, end - start), valid, word);
                words.insert(word);
            }
        }
        ok = sqlite3_step(add) == SQLITE_DONE;
        sqlite3_reset(add);
        if (++done % 2000 == 0 && progress)
            progress(done, total);
    }
    if (ok && rc != SQLITE_DONE)
        ok = false;
    if (!ok && error)
        *error = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(read);
    sqlite3_finalize(add);
    if (!ok)
        return fail();

    std::vector<std::string> sorted(words.begin(), words.end());
    words.clear();
    std::sort(sorted.begin(), sorted.end());
    sqlite3_stmt* vocab = nullptr;
    ok = sqlite3_prepare_v2(db, "INSERT INTO HledaniSlova(Slovo) VALUES(?1)", -1, &vocab, nullptr) == SQLITE_OK;
    for (size_t i = 0; ok && i < sorted.size(); ++i) {
        sqlite3_bind_text(vocab, 1, sorted[i].data(), static_cast<int>(sorted[i].size()), SQLITE_STATIC);
        ok = sqlite3_step(vocab) == SQLITE_DONE;
        sqlite3_reset(vocab);
    }
    if (!ok && error)
        *error = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(vocab);
    if (!ok)
        return fail();
    // One segment reads fastest.
    const QByteArray finish = "INSERT INTO HledaniText(HledaniText) VALUES('optimize');"
                              "INSERT INTO HledaniStav(Verze) VALUES("
                              + QByteArray::number(kFormat) + ");" + triggerSql();
    if (!exec(db, finish.constData(), error))
        return fail();
    {
        std::lock_guard<std::mutex> lock(statesMutex());
        if (auto it = states().find(db); it != states().end())
            it->second->known.clear();
    }
    if (!exec(db, "COMMIT", error))
        return fail();
    if (progress)
        progress(total, total);
    return true;
}

bool Ensure(SqlConnection& connection, const std::function<void(qint64, qint64)>& progress, QString* error)
{
    if (Ready(connection))
        return true;
    return Build(connection, progress, error);
}

}
