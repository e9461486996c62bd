// Search conditions run as the recipe list runs them, over 100,000 generated Czech recipes in a
// real keyed database (MORVELINA_BENCH_RECIPES sets another number). Target: a two-word
// ingredient search under 150 ms on one core.
#include "RecipeGenerator.h"

#include "core/AppConfig.h"
#include "core/Database.h"
#include "core/Dialogs.h"
#include "core/SearchCondition.h"
#include "core/SqlFunctions.h"

#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {
const int kRecipes = bench::RecipeCount();

bench::GeneratedProgramFolder& folder()
{
    static bench::GeneratedProgramFolder f(QStringLiteral(MORVELINA_PRISTINE_DIR), kRecipes);
    return f;
}

// The recipe list's statement (grid columns, default sort by name).
QString listStatement(const QString& condition, bool sorted)
{
    return QStringLiteral("SELECT ID,Kategorie,Nazev,CasovaNarocnost,Narocnost,Autor,Puvod,Obrazek,Vyzkouseno,Hodnoceni,"
                          "Datum FROM Recepty WHERE (")
           + condition + QLatin1Char(')') + (sorted ? QStringLiteral(" ORDER BY Nazev ASC") : QString()) + QLatin1Char(';');
}

// The page cache the connection has as the program opens it (SQLite's default).
const QString& programCacheSize()
{
    static const QString size = [] {
        SqlQuery q(*Spojeni(), QStringLiteral("PRAGMA cache_size"));
        return q.next() ? q.text(0) : QStringLiteral("-2000");
    }();
    return size;
}

// With `cached`, the connection keeps every decrypted page (a cache twice the file's size): the
// figures a page cache as large as the database gives, against the program's own setting.
bool prepare(benchmark::State& state, bool cached)
{
    Dialogs::setTestMode(true);
    if (!folder().ok()) {
        state.SkipWithError("the generated database could not be made");
        return false;
    }
    const QString size = programCacheSize();
    const qint64 fileKiB = QFileInfo(Spojeni()->path()).size() / 1024;
    Spojeni()->exec(QStringLiteral("PRAGMA cache_size=") + (cached ? QString::number(-2 * fileKiB - 1024) : size));
    return true;
}

void runList(benchmark::State& state, const QString& sql, bool cached)
{
    if (!prepare(state, cached))
        return;
    if (!OtevreniVysledku(sql)) { // also warms the cache
        state.SkipWithError("the query failed");
        return;
    }
    int rows = 0;
    for (auto _ : state) {
        OtevreniVysledku(sql);
        rows = VysledekDotazu().rowCount();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = rows;
}

void Search(benchmark::State& state, const char* expression, const char* column, bool negate, bool sorted, bool cached)
{
    runList(state, listStatement(PodminkaHledani(QString::fromUtf8(expression), QString::fromUtf8(column), negate), sorted),
            cached);
}

// The scan alone: how long the LIKE tests take without reading rows into the result set.
void Count(benchmark::State& state, const char* expression, const char* column, bool cached)
{
    if (!prepare(state, cached))
        return;
    const QString sql = QStringLiteral("SELECT count(*) FROM Recepty WHERE (")
                        + PodminkaHledani(QString::fromUtf8(expression), QString::fromUtf8(column), false)
                        + QStringLiteral(");");
    qint64 n = ProvedeniSQL(sql).toLongLong();
    for (auto _ : state) {
        n = ProvedeniSQL(sql).toLongLong();
        benchmark::DoNotOptimize(n);
    }
    state.counters["rows"] = static_cast<double>(n);
}

// Case folding of the generated ingredient texts: the work like() does on every row.
void FoldIngredients(benchmark::State& state)
{
    static const std::vector<std::string> texts = [] {
        bench::RecipeGenerator g;
        std::vector<std::string> t;
        for (int i = 0; i < kRecipes; ++i)
            t.push_back(g.next().suroviny.toStdString());
        return t;
    }();
    std::string out;
    size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const std::string& t : texts) {
            out.clear();
            FoldUtf8(t, out);
            bytes += out.size();
        }
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

void BuildCondition(benchmark::State& state)
{
    const QString expression = QStringLiteral("?kuřecích ?krůtích -smetany \"hladké mouky\" sví* *ová");
    for (auto _ : state) {
        QString c = PodminkaHledani(expression, QStringLiteral("Suroviny"), false);
        benchmark::DoNotOptimize(c);
    }
}
}

// The connection as the program opens it.
BENCHMARK_CAPTURE(Search, ingredients_two_words, "hladké mouky", "Suroviny", false, true, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Search, ingredients_two_words_unsorted, "hladké mouky", "Suroviny", false, false, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Count, ingredients_two_words_scan, "hladké mouky", "Suroviny", false)->Unit(benchmark::kMillisecond);
// With a page cache that holds the database.
BENCHMARK_CAPTURE(Search, cached_ingredients_two_words, "hladké mouky", "Suroviny", false, true, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Search, cached_ingredients_two_words_unsorted, "hladké mouky", "Suroviny", false, false, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Search, cached_ingredients_two_rare_words, "krevet kokosového", "Suroviny", false, true, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Search, cached_ingredients_or_and_not, "?kuřecích ?krůtích -smetany", "Suroviny", false, true, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Search, cached_forbidden_ingredients, "vlašských mandlí", "Suroviny", true, true, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Search, cached_procedure_two_words, "troubu předehřejeme", "Postup", false, true, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Search, cached_name_starts_with, "sví*", "Nazev", false, true, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Count, cached_ingredients_two_words_scan, "hladké mouky", "Suroviny", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Count, cached_czech_capitals_scan, "ŘAPÍKATÉHO ČERSTVÉHO", "Suroviny", true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Count, cached_starts_with_scan, "těsto*", "Suroviny", true)->Unit(benchmark::kMillisecond);
// The same words typed without diacritics: they find the words with them too, so the scan
// compares letters without their marks (to be within 10 % of the searches above).
BENCHMARK_CAPTURE(Search, folded_ingredients_two_words, "hladke mouky", "Suroviny", false, true, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Count, folded_ingredients_two_words_scan, "hladke mouky", "Suroviny", false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Search, cached_folded_ingredients_two_words, "hladke mouky", "Suroviny", false, true, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Search, cached_folded_ingredients_two_rare_words, "krevet kokosoveho", "Suroviny", false, true, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Search, cached_folded_ingredients_or_and_not, "?kurecich ?krutich -smetany", "Suroviny", false, true, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Search, cached_folded_forbidden_ingredients, "vlasskych mandli", "Suroviny", true, true, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Search, cached_folded_procedure_two_words, "troubu predehrejeme", "Postup", false, true, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Search, cached_folded_name_starts_with, "svi*", "Nazev", false, true, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Count, cached_folded_ingredients_two_words_scan, "hladke mouky", "Suroviny", true)
    ->Unit(benchmark::kMillisecond);
// Words that begin with vowels: their letters with marks start with more kinds of bytes.
BENCHMARK_CAPTURE(Count, cached_accented_vowels_scan, "uvaříme doměkka", "Postup", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Count, cached_folded_vowels_scan, "uvarime domekka", "Postup", true)->Unit(benchmark::kMillisecond);
BENCHMARK(FoldIngredients)->Unit(benchmark::kMillisecond);
BENCHMARK(BuildCondition);

// Opening the database: the key derivation and the key check by reading the schema, once per
// connection.
void OpenConnection(benchmark::State& state)
{
    if (!folder().ok()) {
        state.SkipWithError("the generated database could not be made");
        return;
    }
    const QString path = Spojeni()->path();
    for (auto _ : state) {
        QString error;
        auto db = SqlConnection::open(path, AppConfig::databasePassword(), &error);
        if (!db) {
            state.SkipWithError("the database did not open");
            return;
        }
    }
}
BENCHMARK(OpenConnection)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
