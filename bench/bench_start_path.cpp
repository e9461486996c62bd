// Start-up on the user's path: the real program started in a process of its own on Qt's
// offscreen platform, timed until its main window shows the whole recipe list painted; with the
// database file in the operating system's cache ("cached") and dropped from it first ("file
// dropped", as after a reboot: posix_fadvise, which needs no root). Then the first search right
// after start-up: 24 fresh programs, each searching once (the toolbar's Find button, the words
// typed, Enter) for a different search of the seven kinds, timed from the Enter to the painted
// hits, each number checked against the plain SQL. Median and maximum of each. Over 100,000
// recipes (MORVELINA_BENCH_RECIPES sets another number). Goals at 300,000: start-up 400 ms
// cached and 500 ms dropped, the first search 150 ms; at 1,000,000: 700 / 1000 ms and 300 ms.
#include "UserPaths.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {
using bench::Search;

// The first searches: one of each kind in turn, a different one each time.
const std::vector<Search>& firstSearches()
{
    static const std::vector<Search> s = [] {
        std::vector<Search> out;
        const std::vector<bench::SearchKind>& kinds = bench::SearchKinds();
        for (size_t i = 0; i < 24; ++i)
            out.push_back(kinds[i % kinds.size()].searches[i]);
        return out;
    }();
    return s;
}

const bench::SettledCollection& collection()
{
    static const bench::SettledCollection c(firstSearches());
    return c;
}

QString database()
{
    return collection().folder + QStringLiteral("/data.dnk");
}

void BM_StartToList(benchmark::State& state, bool fileDropped)
{
    if (!collection().ok()) {
        state.SkipWithError("the collection could not be made");
        return;
    }
    std::vector<double> times, cpu;
    double load = 0, rss = 0, cachedAfterDrop = 0;
    for (auto _ : state) {
        if (fileDropped)
            cachedAfterDrop = std::max(cachedAfterDrop, bench::EvictFromOsCache(database()));
        load += bench::LoadAverage();
        bench::Program p;
        const double ms = p.start(collection().folder, collection().all());
        if (ms < 0) {
            state.SkipWithError("the program did not list every recipe");
            return;
        }
        state.SetIterationTime(ms / 1000.0);
        times.push_back(ms);
        cpu.push_back(p.cpuMs());
        rss = std::max(rss, p.statusMiB("VmRSS"));
    }
    state.counters["median_ms"] = bench::Median(times);
    state.counters["max_ms"] = bench::Maximum(times);
    state.counters["median_cpu_ms"] = bench::Median(cpu);
    state.counters["rss_MiB"] = rss;
    state.counters["load1"] = times.empty() ? 0 : load / static_cast<double>(times.size());
    state.counters["recipes"] = static_cast<double>(collection().all());
    if (fileDropped)
        state.counters["cached_share_after_drop"] = cachedAfterDrop;
}

void BM_FirstSearchAfterStart(benchmark::State& state)
{
    if (!collection().ok()) {
        state.SkipWithError("the collection could not be made");
        return;
    }
    std::vector<double> times;
    double load = 0;
    size_t next = 0;
    for (auto _ : state) {
        const Search& s = firstSearches()[next++ % firstSearches().size()];
        bench::Program p;
        if (p.start(collection().folder, collection().all()) < 0) {
            state.SkipWithError("the program did not list every recipe");
            return;
        }
        load += bench::LoadAverage();
        std::vector<double> ms;
        std::vector<long> rows;
        const long expected = collection().counts.at(s.line());
        if (!p.sendMarked("toolbar" + s.line().substr(6), {"typed", "shown"}, &ms, &rows, 120) || rows[1] != expected) {
            state.SkipWithError(("search " + s.line() + " found " + std::to_string(rows.size() > 1 ? rows[1] : -1)
                                 + ", the plain SQL " + std::to_string(expected))
                                    .c_str());
            return;
        }
        const double fromEnter = ms[1] - ms[0];
        state.SetIterationTime(fromEnter / 1000.0);
        times.push_back(fromEnter);
        if (qEnvironmentVariableIsSet("MORVELINA_BENCH_EACH"))
            std::fprintf(stderr, "%8.1f ms  %s", fromEnter, s.line().c_str());
    }
    state.counters["median_ms"] = bench::Median(times);
    state.counters["max_ms"] = bench::Maximum(times);
    state.counters["load1"] = times.empty() ? 0 : load / static_cast<double>(times.size());
    state.counters["recipes"] = static_cast<double>(collection().all());
}
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::RegisterBenchmark("BM_StartToList/cached", BM_StartToList, false)
        ->Iterations(12)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_StartToList/file_dropped", BM_StartToList, true)
        ->Iterations(12)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_FirstSearchAfterStart", BM_FirstSearchAfterStart)
        ->Iterations(24)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
