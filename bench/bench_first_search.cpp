// Searches as a user waits for them: the real program in a process of its own on Qt's offscreen
// platform, over a generated collection of 100,000 recipes (MORVELINA_BENCH_RECIPES sets another
// number), timed from the search sent to the painted grid of its hits; every number of hits is
// checked against the plain SQL of the search. Memory is the program's VmRSS and VmHWM read from
// /proc from outside. Goals at 300,000 recipes: the first search 0.25 s, later ones 40 ms,
// memory after start-up and ten searches 180 MiB (120 MiB at 100,000); at 1,000,000 a later
// search 100 ms and 400 MiB.
#include "ProgramDriver.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>

namespace {
const bench::SettledCollection& collection()
{
    static const bench::SettledCollection c = [] {
        std::vector<bench::Search> searches = bench::LaterSearches();
        searches.push_back(bench::kFirstSearch);
        return bench::SettledCollection(searches);
    }();
    return c;
}

QString database()
{
    return collection().folder + QStringLiteral("/data.dnk");
}

bool started(benchmark::State& state, bench::Program& p)
{
    if (!collection().ok()) {
        state.SkipWithError("the collection could not be made");
        return false;
    }
    if (p.start(collection().folder, collection().all()) < 0) {
        state.SkipWithError("the program did not list every recipe");
        return false;
    }
    return true;
}

// Runs a search; false (the benchmark skipped) when it failed or found another number of recipes
// than the plain SQL.
bool search(benchmark::State& state, bench::Program& p, const bench::Search& s, double* ms)
{
    long rows = -1;
    *ms = p.send(s.line(), &rows);
    const long expected = collection().counts.at(s.line());
    if (*ms < 0 || rows != expected) {
        state.SkipWithError(
            ("search " + s.line() + " found " + std::to_string(rows) + ", the plain SQL " + std::to_string(expected))
                .c_str());
        return false;
    }
    return true;
}

// The first search in a fresh program, the database file dropped from the cache before the start
// and again right before the search.
void BM_FirstSearchColdFile(benchmark::State& state)
{
    double cached = 0, load = 0;
    long found = 0;
    for (auto _ : state) {
        bench::EvictFromOsCache(database());
        bench::Program p;
        if (!started(state, p))
            return;
        cached += bench::EvictFromOsCache(database());
        load += bench::LoadAverage();
        double ms = 0;
        if (!search(state, p, bench::kFirstSearch, &ms))
            return;
        state.SetIterationTime(ms / 1000.0);
        found = collection().counts.at(bench::kFirstSearch.line());
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["found"] = static_cast<double>(found);
    state.counters["cached_share_after_drop"] = cached / n;
    state.counters["load1"] = load / n;
    state.counters["recipes"] = static_cast<double>(collection().all());
}

// The kind of a later search, for the mean time of each kind.
const char* kindOf(const bench::Search& s)
{
    if (*s.zakazane)
        return "ms_forbidden";
    if (s.kategorie > 0)
        return "ms_category";
    const std::string words = std::string(s.nazev) + s.suroviny;
    return words.find(' ') != std::string::npos ? "ms_two_words" : "ms_one_word";
}

// Later searches in one program: each iteration the next of the different searches.
void BM_LaterSearches(benchmark::State& state)
{
    bench::Program p;
    if (!started(state, p))
        return;
    const std::vector<bench::Search>& searches = bench::LaterSearches();
    double slowest = 0, load = 0;
    size_t next = 0;
    std::map<std::string, std::pair<double, int>> kinds; // kind -> total ms, searches
    const double cpuBefore = p.cpuMs();
    for (auto _ : state) {
        double ms = 0;
        const bench::Search& s = searches[next++ % searches.size()];
        if (!search(state, p, s, &ms))
            return;
        state.SetIterationTime(ms / 1000.0);
        slowest = std::max(slowest, ms);
        load += bench::LoadAverage();
        auto& [total, n] = kinds[kindOf(s)];
        total += ms;
        ++n;
        if (qEnvironmentVariableIsSet("MORVELINA_BENCH_EACH"))
            std::fprintf(stderr, "%8.1f ms  %s", ms, s.line().c_str());
    }
    for (const auto& [kind, sum] : kinds)
        state.counters[kind] = sum.first / sum.second;
    state.counters["slowest_ms"] = slowest;
    state.counters["program_cpu_ms"] = (p.cpuMs() - cpuBefore) / static_cast<double>(state.iterations());
    state.counters["searches"] = static_cast<double>(searches.size());
    state.counters["load1"] = load / static_cast<double>(state.iterations());
    state.counters["recipes"] = static_cast<double>(collection().all());
}

// The program's memory after start-up and ten different searches.
void BM_MemoryAfterTenSearches(benchmark::State& state)
{
    double rss = 0, hwm = 0, startRss = 0;
    for (auto _ : state) {
        bench::Program p;
        if (!started(state, p))
            return;
        startRss = std::max(startRss, p.statusMiB("VmRSS"));
        double total = 0;
        for (size_t i = 0; i < 10; ++i) {
            double ms = 0;
            if (!search(state, p, bench::LaterSearches()[i], &ms))
                return;
            total += ms;
        }
        state.SetIterationTime(total / 1000.0);
        rss = std::max(rss, p.statusMiB("VmRSS"));
        hwm = std::max(hwm, p.statusMiB("VmHWM"));
    }
    state.counters["start_rss_MiB"] = startRss;
    state.counters["rss_MiB"] = rss;
    state.counters["peak_MiB"] = hwm;
    state.counters["recipes"] = static_cast<double>(collection().all());
}

// Sorting the whole list by each column, as a click on its header.
void BM_SortEachColumn(benchmark::State& state)
{
    bench::Program p;
    if (!started(state, p))
        return;
    static const char* const columns[] = {"Kategorie", "Nazev",   "CasovaNarocnost", "Narocnost", "Autor",
                                          "Puvod",     "Obrazek", "Vyzkouseno",      "Hodnoceni", "Datum"};
    double slowest = 0;
    size_t next = 0;
    for (auto _ : state) {
        long rows = -1;
        const double ms = p.send(std::string("sort\t") + columns[next++ % std::size(columns)] + '\n', &rows);
        if (ms < 0 || rows != collection().all()) {
            state.SkipWithError("the sorted list lost recipes");
            return;
        }
        state.SetIterationTime(ms / 1000.0);
        slowest = std::max(slowest, ms);
    }
    state.counters["slowest_ms"] = slowest;
    state.counters["rss_MiB"] = p.statusMiB("VmRSS");
    state.counters["recipes"] = static_cast<double>(collection().all());
}

BENCHMARK(BM_FirstSearchColdFile)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_LaterSearches)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(48);
BENCHMARK(BM_MemoryAfterTenSearches)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_SortEachColumn)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
}

int main(int argc, char** argv)
{
    return bench::RunOffscreen<QApplication>(argc, argv);
}
