// The word index's own costs over generated Czech recipes (MORVELINA_BENCH_RECIPES, 100,000 when
// not set): building it for a file of an earlier build, the file's growth, searches through it
// beside the same conditions read from every text, and what the index adds to a batch of 10,000
// new recipes. Every search's count is checked against the plain condition.
//
// Two other layouts are built on the same rows for comparison (their build time and size): a
// table of trigrams and recipe numbers with its own index, and a full-text table fed with the
// texts' trigrams (the size a trigram word splitter would give).
#include "BenchSetup.h"
#include "RecipeGenerator.h"

#include "core/Database.h"
#include "core/Dialogs.h"
#include "core/SearchCondition.h"
#include "core/SearchIndex.h"
#include "core/SqlFunctions.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <set>
#include <string>
#include <vector>

namespace {
// Measures the word index on one generated database that all the benchmarks here share and change
// in turn, so the order of registration at the end matters. The plain import and plain searches
// come first, then BuildIndex leaves an index for the indexed searches, NarrowOnly and the later
// imports. For the searches, condition() turns a Query into SQL, SearchIndex::Narrowed() rewrites
// it when the index is to be used, and count() steps through the hits so that both ways can be
// compared.
const int kRecipes = bench::RecipeCount();

bench::GeneratedProgramFolder& folder()
{
    // Made on the first call and kept until the process ends. Rows, indexes and triggers that one
    // benchmark leaves behind are therefore still there for the next one.
    static bench::GeneratedProgramFolder f(QStringLiteral(MORVELINA_PRISTINE_DIR), kRecipes);
    return f;
}

qint64 pages()
{
    SqlQuery q(*Spojeni(), QStringLiteral("PRAGMA page_count"));
    return q.next() ? q.integer(0) : 0;
}

double mib(qint64 pageCount)
{
    // The cast comes first so that the product is computed in floating point and the division
    // keeps its fraction. With pages of 4096 bytes, 384 pages would give 1.5.
    return static_cast<double>(pageCount) * SqlConnection::kPageSize / (1024.0 * 1024.0);
}

// On false the state already carries its error, so a caller only has to return before its timing
// loop.
bool ready(benchmark::State& state)
{
    Dialogs::setTestMode(true);
    if (!folder().ok()) {
        state.SkipWithError("the generated database could not be made");
        return false;
    }
    return true;
}

void BuildIndex(benchmark::State& state)
{
    if (!ready(state))
        return;
    // Taken once, before the loop, so the difference below is the growth over the whole run; with
    // the single registered iteration that is one build.
    const qint64 before = pages();
    for (auto _ : state) {
        QString why;
        if (!SearchIndex::Build(*Spojeni(), nullptr, &why))
            state.SkipWithError(qPrintable(why));
    }
    state.counters["file_MiB"] = mib(pages());
    state.counters["index_MiB"] = mib(pages() - before);
}

// A table of trigrams (of the folded texts) and recipe numbers, with its own index.
void BuildTrigramTable(benchmark::State& state)
{
    if (!ready(state))
        return;
    for (auto _ : state) {
        // A table left by an earlier iteration has to go first, or the CREATE below would fail.
        Spojeni()->exec(QStringLiteral("DROP TABLE IF EXISTS ZkusebniTrigramy"));
        const qint64 before = pages();
        // One transaction surrounds all the inserts; without it SQLite would commit each row on
        // its own, and the commits would dominate the time.
        Spojeni()->exec(QStringLiteral("BEGIN"));
        // WITHOUT ROWID stores the rows in the primary key's own b-tree, ordered by trigram and
        // then by recipe, so the recipes of one trigram lie side by side.
        Spojeni()->exec(
            QStringLiteral("CREATE TABLE ZkusebniTrigramy(T INTEGER, R INTEGER, PRIMARY KEY(T,R)) WITHOUT ROWID"));
        sqlite3* db = Spojeni()->handle();
        sqlite3_stmt* read = nullptr;
        sqlite3_stmt* add = nullptr;
        // The order of the columns matters: 0 is the recipe number bound below, and 1 to 5 are the
        // texts the inner loop walks through.
        sqlite3_prepare_v2(db, "SELECT rowid,Nazev,Suroviny,Postup,Poznamka,Autor FROM Recepty", -1, &read, nullptr);
        sqlite3_prepare_v2(db, "INSERT OR IGNORE INTO ZkusebniTrigramy VALUES(?,?)", -1, &add, nullptr);
        std::string folded;
        // A set, so that a trigram repeated within a recipe, in whichever of its columns, gives
        // one row.
        std::set<uint64_t> grams;
        while (sqlite3_step(read) == SQLITE_ROW) {
            grams.clear();
            for (int c = 1; c <= 5; ++c) {
                folded.clear();
                // The text is fetched before its byte count, because fetching may convert the
                // value and the count must belong to the result. For SQL NULL the pointer is null
                // and the count 0, which becomes an empty view.
                const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(read, c));
                FoldUtf8(std::string_view(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(read, c))), folded, true);
                // Trigrams are three bytes, not three letters, so one may begin or end inside a
                // multi-byte letter. "mouky" gives mou, ouk and uky, and "abc" is packed as
                // 0x616263. Writing the test as i + 3 <= size lets texts under three bytes give
                // none, where size - 3 would wrap around. The uint8_t casts keep bytes above 127
                // from being sign-extended into the other bits.
                for (size_t i = 0; i + 3 <= folded.size(); ++i)
                    grams.insert((uint64_t(uint8_t(folded[i])) << 16) | (uint64_t(uint8_t(folded[i + 1])) << 8)
                                 | uint8_t(folded[i + 2]));
            }
            for (uint64_t g : grams) {
                sqlite3_bind_int64(add, 1, static_cast<sqlite3_int64>(g));
                sqlite3_bind_int64(add, 2, sqlite3_column_int64(read, 0));
                sqlite3_step(add);
                // SQLite refuses new bindings on a statement that has been stepped and not reset,
                // so the reset must come before the next trigram.
                sqlite3_reset(add);
            }
        }
        sqlite3_finalize(read);
        sqlite3_finalize(add);
        Spojeni()->exec(QStringLiteral("COMMIT"));
        state.counters["index_MiB"] = mib(pages() - before);
    }
    Spojeni()->exec(QStringLiteral("DROP TABLE IF EXISTS ZkusebniTrigramy"));
}

// A full-text table whose words are the texts' trigrams: the size of a trigram word splitter.
void BuildTrigramFullText(benchmark::State& state)
{
    if (!ready(state))
        return;
    for (auto _ : state) {
        Spojeni()->exec(QStringLiteral("DROP TABLE IF EXISTS ZkusebniFts"));
        const qint64 before = pages();
        Spojeni()->exec(QStringLiteral("BEGIN"));
        // The simple tokenizer splits at ASCII characters that are neither letters nor digits,
        // which is why the trigrams are written below as hexadecimal words.
        Spojeni()->exec(QStringLiteral("CREATE VIRTUAL TABLE ZkusebniFts USING fts4(T, tokenize=simple)"));
        sqlite3* db = Spojeni()->handle();
        sqlite3_stmt* read = nullptr;
        sqlite3_stmt* add = nullptr;
        sqlite3_prepare_v2(db, "SELECT rowid,Nazev,Suroviny,Postup,Poznamka,Autor FROM Recepty", -1, &read, nullptr);
        sqlite3_prepare_v2(db, "INSERT INTO ZkusebniFts(docid,T) VALUES(?,?)", -1, &add, nullptr);
        std::string folded, grams;
        static const char hex[] = "0123456789abcdef";
        while (sqlite3_step(read) == SQLITE_ROW) {
            // Cleared once per recipe, not per column: the trigrams of all five texts form one
            // document. Repeats are kept here, unlike in the set of BuildTrigramTable.
            grams.clear();
            for (int c = 1; c <= 5; ++c) {
                folded.clear();
                const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(read, c));
                FoldUtf8(std::string_view(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(read, c))), folded, true);
                for (size_t i = 0; i + 3 <= folded.size(); ++i) {
                    // Each byte becomes two digits, high half first, so "mou" is written as
                    // 6d6f75. Raw bytes would not do: a trigram holding a space or punctuation
                    // would be split into several words.
                    for (int k = 0; k < 3; ++k) {
                        grams += hex[uint8_t(folded[i + k]) >> 4];
                        grams += hex[uint8_t(folded[i + k]) & 15];
                    }
                    grams += ' ';
                }
            }
            sqlite3_bind_int64(add, 1, sqlite3_column_int64(read, 0));
            // SQLITE_STATIC means SQLite reads the buffer in place without copying it, so grams
            // must stay unchanged until the step below is done. It is next cleared only after the
            // reset.
            sqlite3_bind_text(add, 2, grams.data(), static_cast<int>(grams.size()), SQLITE_STATIC);
            sqlite3_step(add);
            sqlite3_reset(add);
        }
        sqlite3_finalize(read);
        sqlite3_finalize(add);
        // FTS4 takes this insert into the column named like the table as a command: it merges the
        // index's separate segments into one and adds no row.
        Spojeni()->exec(QStringLiteral("INSERT INTO ZkusebniFts(ZkusebniFts) VALUES('optimize')"));
        Spojeni()->exec(QStringLiteral("COMMIT"));
        state.counters["index_MiB"] = mib(pages() - before);
    }
    Spojeni()->exec(QStringLiteral("DROP TABLE IF EXISTS ZkusebniFts"));
}

// The pointers are not owned. The lists below fill them with string literals, so copies of a Query
// stay valid.
struct Query {
    const char* expression;
    const char* column;
    bool negate;
    const char* extra; // another condition joined by AND, or nullptr
};

QString condition(const Query& q)
{
    QString c = QLatin1Char('(') + PodminkaHledani(QString::fromUtf8(q.expression), QString::fromLatin1(q.column), q.negate)
                + QLatin1Char(')');
    // Both sides are in parentheses because AND binds tighter than OR. With "Kategorie=1 OR
    // Kategorie=2" left bare, every recipe of category 2 would pass without the word being tested.
    if (q.extra)
        c += QStringLiteral(" AND (") + QString::fromLatin1(q.extra) + QLatin1Char(')');
    return c;
}

qint64 count(const QString& where)
{
    // Steps through every matching row instead of asking for count(*), so the time includes
    // handing each hit over.
    SqlQuery q(*Spojeni(), QStringLiteral("SELECT rowid FROM Recepty WHERE ") + where);
    qint64 n = 0;
    while (q.next())
        ++n;
    return n;
}

// Each run goes through all the queries of one kind once, every one a different search.
void Searches(benchmark::State& state, std::vector<Query> queries, bool indexed)
{
    if (!ready(state))
        return;
    // Checked up front because a benchmark filter can leave BuildIndex out. The plain runs never
    // call Narrowed and need no index.
    if (indexed && !SearchIndex::Ready(*Spojeni())) {
        state.SkipWithError("no index: run BuildIndex first");
        return;
    }
    std::vector<QString> conditions;
    std::vector<qint64> expected;
    for (const Query& q : queries) {
        conditions.push_back(condition(q));
        // The expected counts come from the plain condition in both modes and are taken before the
        // clock starts, so this pass is not timed. It also reads the rows once before the measured
        // searches do.
        expected.push_back(count(conditions.back()));
    }
    qint64 hits = 0;
    QElapsedTimer clock;
    clock.start();
    for (auto _ : state) {
        hits = 0;
        for (size_t i = 0; i < conditions.size(); ++i) {
            // The rewriting is inside the timed loop, so an indexed search is charged for it too;
            // NarrowOnly shows that share alone.
            const QString where = indexed ? SearchIndex::Narrowed(*Spojeni(), conditions[i]) : conditions[i];
            const qint64 n = count(where);
            if (n != expected[i])
                state.SkipWithError("a search found other recipes than the plain condition");
            hits += n;
        }
    }
    state.counters["queries"] = static_cast<double>(conditions.size());
    // Wall time over all searches made: 3 iterations of 10 queries in 600 ms give 20 ms per query.
    state.counters["ms_per_query"] = static_cast<double>(clock.nsecsElapsed()) / 1e6
                                     / static_cast<double>(state.iterations() * conditions.size());
    state.counters["hits"] = static_cast<double>(hits);
}

// What the index's own part of a search costs: the candidates read, the condition rewritten.
void NarrowOnly(benchmark::State& state, std::vector<Query> queries)
{
    if (!ready(state) || !SearchIndex::Ready(*Spojeni()))
        return;
    // The conditions are built ahead, so the loop times Narrowed alone and no search is run with
    // its result.
    std::vector<QString> conditions;
    for (const Query& q : queries)
        conditions.push_back(condition(q));
    for (auto _ : state)
        for (const QString& c : conditions)
            benchmark::DoNotOptimize(SearchIndex::Narrowed(*Spojeni(), c));
    state.counters["queries"] = static_cast<double>(conditions.size());
}

std::vector<Query> oneWord()
{
    // The words are spread over four columns, and "gulas" is typed without its marks.
    return {{"svíčková", "Nazev", false, nullptr},   {"gulas", "Nazev", false, nullptr},
            {"knedlík", "Nazev", false, nullptr},    {"losos", "Suroviny", false, nullptr},
            {"kuskus", "Suroviny", false, nullptr},  {"avokádo", "Suroviny", false, nullptr},
            {"tuňáka", "Suroviny", false, nullptr},  {"vypeckujeme", "Postup", false, nullptr},
            {"babičky", "Poznamka", false, nullptr}, {"jíškou", "Postup", false, nullptr}};
}
std::vector<Query> twoWords()
{
    return {{"hladké mouky", "Suroviny", false, nullptr},     {"kuřecí prsou", "Suroviny", false, nullptr},
            {"vlašských ořechů", "Suroviny", false, nullptr}, {"bílého zelí", "Suroviny", false, nullptr},
            {"Rajská polévka", "Nazev", false, nullptr},      {"?kapr ?losos", "Nazev", false, nullptr},
            {"smetany cibule", "Suroviny", false, nullptr},   {"pohanky rozinek", "Suroviny", false, nullptr},
            {"mrkvový dort", "Nazev", false, nullptr},        {"rybu citronem", "Postup", false, nullptr}};
}
std::vector<Query> forbidden()
{
    // Every entry is negated. The three with nullptr have the forbidden words as their whole
    // condition.
    return {{"cibule", "Suroviny", true, "Nazev LIKE '%guláš%'"},
            {"česneku", "Suroviny", true, "Nazev LIKE '%polévka%'"},
            {"mouky", "Suroviny", true, "Suroviny LIKE '%vejce%'"},
            {"smetany", "Suroviny", true, "Nazev LIKE '%omáčka%'"},
            {"vejce", "Suroviny", true, "Suroviny LIKE '%tvarohu%'"},
            {"cukru", "Suroviny", true, nullptr},
            {"soli", "Suroviny", true, nullptr},
            {"mléka másla", "Suroviny", true, nullptr},
            {"pepř", "Suroviny", true, "Nazev LIKE '%kachna%'"},
            {"rýže", "Suroviny", true, "Nazev LIKE '%rizoto%'"}};
}
std::vector<Query> categoryWord()
{
    // The extra conditions test number columns, and those with OR rely on the parentheses added by
    // condition().
    return {{"mouky", "Suroviny", false, "Kategorie=1 OR Kategorie=2"},
            {"knedlík", "Nazev", false, "Kategorie=21 OR Kategorie=22 OR Kategorie=23"},
            {"vejce", "Suroviny", false, "Hodnoceni=3"},
            {"dort", "Nazev", false, "Kategorie=51"},
            {"česnek", "Postup", false, "Narocnost=1 OR Narocnost=2"}};
}

// 10,000 new recipes in one transaction, as a batch import writes them.
void Import10000(benchmark::State& state, bool withIndex)
{
    if (!ready(state))
        return;
    // The index must be in the state the run's name claims, otherwise the figure would be reported
    // under the wrong label.
    if (withIndex != SearchIndex::Ready(*Spojeni())) {
        state.SkipWithError(withIndex ? "no index: run BuildIndex first" : "the index is there already");
        return;
    }
    // Static, so the registered runs continue one sequence and no batch repeats a seed: 7001 to
    // 7003 for the first run, 7004 to 7006 for the second. The recipes stay in the database,
    // 30,000 more after each run of three iterations.
    static quint32 seed = 7000;
    for (auto _ : state) {
        if (!bench::InsertRecipes(*Spojeni(), 10000, ++seed))
            state.SkipWithError("the batch could not be written");
    }
    if (withIndex) {
        state.counters["waiting"] = static_cast<double>(SearchIndex::Waiting(*Spojeni()));
        // The index finds the recipes written last.
        const QString c = QStringLiteral("Nazev LIKE '%guláš%'");
        // Both counts are made after the timing. They must agree even while imported recipes are
        // still waiting for their words to be indexed.
        if (count(SearchIndex::Narrowed(*Spojeni(), c)) != count(c))
            state.SkipWithError("the index does not find the imported recipes");
    }
}

// The same batches on a file of the same size with the triggers taken away: what the index's
// triggers cost, apart from the file's growth. They are put back afterwards.
void ImportWithoutTriggers(benchmark::State& state)
{
    if (!ready(state))
        return;
    // The definitions must be read before the drop, since their rows leave sqlite_master with the
    // triggers. The stored text has no closing semicolon, so one is added to run them all in a
    // single call.
    QString triggers;
    {
        SqlQuery q(*Spojeni(),
                   QStringLiteral("SELECT sql FROM sqlite_master WHERE type='trigger' AND name LIKE 'Hledani%'"));
        while (q.next())
            triggers += q.text(0) + QLatin1Char(';');
    }
    // The names are fixed here while the query above goes by prefix, so the two must cover the
    // same triggers. One missing from this list would keep firing during the imports, and creating
    // it again afterwards would fail.
    Spojeni()->exec(QStringLiteral("DROP TRIGGER HledaniPoVlozeni; DROP TRIGGER HledaniPredZmenou; DROP TRIGGER "
                                   "HledaniPoZmene; DROP TRIGGER HledaniPredVymazem; DROP TRIGGER HledaniPoVymazu;"));
    // Starts apart from the seeds of Import10000, so these batches differ from those.
    static quint32 seed = 5000;
    for (auto _ : state)
        if (!bench::InsertRecipes(*Spojeni(), 10000, ++seed))
            state.SkipWithError("the batch could not be written");
    // The recipes written meanwhile wait for their words by their numbers, as any new ones.
    Spojeni()->exec(triggers);
}

// The words of the imported recipes going into the index afterwards (in slices between events
// in the program).
void IndexImported(benchmark::State& state)
{
    if (!ready(state))
        return;
    qint64 n = 0;
    for (auto _ : state) {
        QString why;
        n = 0;
        // Goes on in slices until a call reports nothing more done.
        for (qint64 k; (k = SearchIndex::CatchUp(*Spojeni(), 500, &why)) > 0;)
            n += k;
        // The loop above ends on 0 and on a negative result alike, so the message is what tells a
        // failure from completion.
        if (!why.isEmpty())
            state.SkipWithError(qPrintable(why));
    }
    state.counters["recipes"] = static_cast<double>(n);
    state.counters["file_MiB"] = mib(pages());
}
}

// Has to run before BuildIndex, as it refuses to start once the index is ready. Being ahead of the
// plain searches as well, it leaves them the same rows that the indexed searches later read.
BENCHMARK_CAPTURE(Import10000, without_index, false)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(Searches, plain_one_word, oneWord(), false)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(Searches, plain_two_words, twoWords(), false)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(Searches, plain_forbidden_word, forbidden(), false)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(Searches, plain_category_and_word, categoryWord(), false)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BuildIndex)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(Searches, indexed_one_word, oneWord(), true)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(Searches, indexed_two_words, twoWords(), true)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(Searches, indexed_forbidden_word, forbidden(), true)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(Searches, indexed_category_and_word, categoryWord(), true)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(NarrowOnly, one_word, oneWord())->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(NarrowOnly, two_words, twoWords())->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(Import10000, with_index, true)->Unit(benchmark::kMillisecond)->Iterations(3);
// Comes after the import with the index, whose recipes are its work. One iteration only: a second
// would find nothing left to add.
BENCHMARK(IndexImported)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(ImportWithoutTriggers)->Unit(benchmark::kMillisecond)->Iterations(3);
// Repeats the import right after the run without triggers, on a file that has grown by that run's
// batches, so the two can be set side by side.
BENCHMARK_CAPTURE(Import10000, with_index_again, true)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BuildTrigramTable)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BuildTrigramFullText)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    // QCoreApplication is enough, as nothing here makes a window or a text document.
    return bench::RunOffscreen<QCoreApplication>(argc, argv);
}
