// Searches on the user's path: the real program in a process of its own on Qt's offscreen
// platform, its search window filled and its Find button pressed (the window's own criteria,
// time and date ranges, and the last search it stores), timed until the grid shows the hits
// painted. Seven kinds of search, 24 different searches each, each once, every number of hits
// checked against the plain SQL of the criteria; the median and the slowest of each kind, and the
// program's own processor time (steadier than the time waited on a shared machine). Over
// 100,000 recipes (MORVELINA_BENCH_RECIPES sets another number). Goals: 40 ms at 300,000
// recipes, 100 ms at 1,000,000; a word that must not occur 60 ms and 150 ms. The program's
// resident memory after each kind's searches is reported beside them.
#include "UserPaths.h"

#include <QApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>

namespace {
using bench::Search;

using Kind = bench::SearchKind;

const std::vector<Kind>& kinds()
{
    return bench::SearchKinds();
}

std::string findLine(const Search& s)
{
    std::string line = s.line();
    return "find" + line.substr(6); // "search" -> "find": the window's own way
}

const bench::SettledCollection& collection()
{
    static const bench::SettledCollection c = [] {
        std::vector<Search> searches{bench::kFirstSearch};
        for (const Kind& k : kinds())
            searches.insert(searches.end(), k.searches.begin(), k.searches.end());
        return bench::SettledCollection(searches);
    }();
    return c;
}

// One program for every kind, as a user searches on after start-up.
struct Run {
    bench::Program program;
    bool ok = false;
    double firstMs = 0;
};
Run& run()
{
    static Run r;
    return r;
}

bool started(benchmark::State& state)
{
    Run& r = run();
    if (r.ok)
        return true;
    if (!collection().ok()) {
        state.SkipWithError("the collection could not be made");
        return false;
    }
    if (r.program.start(collection().folder, collection().all()) < 0) {
        state.SkipWithError("the program did not list every recipe");
        return false;
    }
    long rows = -1;
    r.firstMs = r.program.send(findLine(bench::kFirstSearch), &rows);
    if (r.firstMs < 0 || rows != collection().counts.at(bench::kFirstSearch.line())) {
        state.SkipWithError("the first search found another number of recipes than the plain SQL");
        return false;
    }
    r.ok = true;
    return true;
}

void BM_SearchWindow(benchmark::State& state, size_t kind)
{
    if (!started(state))
        return;
    const Kind& k = kinds()[kind];
    bench::Program& p = run().program;
    std::vector<double> times, cpu;
    double load = 0;
    size_t next = 0;
    for (auto _ : state) {
        const Search& s = k.searches[next++ % k.searches.size()];
        long rows = -1;
        const double cpuBefore = p.cpuMs();
        const double ms = p.send(findLine(s), &rows);
        const long expected = collection().counts.at(s.line());
        if (ms < 0 || rows != expected) {
            state.SkipWithError(
                ("search " + s.line() + " found " + std::to_string(rows) + ", the plain SQL " + std::to_string(expected))
                    .c_str());
            return;
        }
        cpu.push_back(p.cpuMs() - cpuBefore);
        state.SetIterationTime(ms / 1000.0);
        times.push_back(ms);
        load += bench::LoadAverage();
        if (qEnvironmentVariableIsSet("MORVELINA_BENCH_EACH"))
            std::fprintf(stderr, "%8.1f ms %8.1f cpu  %s", ms, cpu.back(), s.line().c_str());
    }
    state.counters["median_ms"] = bench::Median(times);
    state.counters["max_ms"] = times.empty() ? 0 : *std::max_element(times.begin(), times.end());
    state.counters["median_cpu_ms"] = bench::Median(cpu);
    state.counters["first_search_ms"] = run().firstMs;
    state.counters["load1"] = times.empty() ? 0 : load / static_cast<double>(times.size());
    state.counters["recipes"] = static_cast<double>(collection().all());
    // The program's resident memory after the searches so far, and its peak.
    state.counters["rss_mib"] = p.statusMiB("VmRSS");
    state.counters["peak_rss_mib"] = p.statusMiB("VmHWM");
}

// The full list sorted by Autor in a fresh program (the header clicked, then again for the other
// direction), then by name again as the collection was. Goal: 300 ms at 1,000,000 recipes.
void BM_SortFullListByAutor(benchmark::State& state)
{
    if (!collection().ok()) {
        state.SkipWithError("the collection could not be made");
        return;
    }
    run().program.stop(); // one program at a time in the folder
    run().ok = false;
    std::vector<double> times, cpu;
    for (auto _ : state) {
        bench::Program p;
        if (p.start(collection().folder, collection().all()) < 0) {
            state.SkipWithError("the program did not list every recipe");
            return;
        }
        double total = 0;
        for (const char* column : {"Autor", "Autor", "Nazev"}) {
            long rows = -1;
            const double cpuBefore = p.cpuMs();
            const double ms = p.send(std::string("sort\t") + column + "\n", &rows);
            if (ms < 0 || rows != collection().all()) {
                state.SkipWithError("the sorted list lacks recipes");
                return;
            }
            if (column[0] == 'A') {
                cpu.push_back(p.cpuMs() - cpuBefore);
                times.push_back(ms);
                total += ms;
            }
        }
        state.SetIterationTime(total / 2000.0);
    }
    state.counters["median_ms"] = bench::Median(times);
    state.counters["max_ms"] = times.empty() ? 0 : *std::max_element(times.begin(), times.end());
    // All the program's threads: its start-up work (the file check, the page warm-up) goes on meanwhile.
    state.counters["median_cpu_ms"] = bench::Median(cpu);
    state.counters["load1"] = bench::LoadAverage();
    state.counters["recipes"] = static_cast<double>(collection().all());
}
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (size_t i = 0; i < kinds().size(); ++i)
        benchmark::RegisterBenchmark((std::string("BM_SearchWindow/") + kinds()[i].name).c_str(), BM_SearchWindow, i)
            ->Iterations(24)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_SortFullListByAutor", BM_SortFullListByAutor)
        ->Iterations(2)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    run().program.stop();
    return 0;
}
