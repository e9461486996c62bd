// The toolbar's search on the user's path: the real program in a process of its own on Qt's
// offscreen platform, the toolbar's Find button clicked, the words typed key by key into the
// search window it opens, then Enter; timed from the Enter until the grid shows the hits painted
// (and, apart, from the click). Seven kinds of search, 24 different searches each, each once,
// every number of hits checked against the plain SQL of the criteria; the median and the slowest
// of each kind. Over 100,000 recipes (MORVELINA_BENCH_RECIPES sets another number). Goals: 40 ms
// at 300,000 recipes, 100 ms at 1,000,000; a word that must not occur 60 ms and 150 ms.
#include "UserPaths.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {
using bench::Search;

std::string toolbarLine(const Search& s)
{
    return "toolbar" + s.line().substr(6); // "search" -> "toolbar"
}

const bench::SettledCollection& collection()
{
    static const bench::SettledCollection c = [] {
        std::vector<Search> searches{bench::kFirstSearch};
        for (const bench::SearchKind& k : bench::SearchKinds())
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

// Sends a search; the milliseconds from the Enter and from the click to the painted grid, or
// false (the benchmark skipped) when it failed or found another number than the plain SQL.
bool search(benchmark::State& state, const Search& s, double* fromEnter, double* fromClick)
{
    std::vector<double> ms;
    std::vector<long> rows;
    const long expected = collection().counts.at(s.line());
    if (!run().program.sendMarked(toolbarLine(s), {"typed", "shown"}, &ms, &rows, 120) || rows[1] != expected) {
        state.SkipWithError(("search " + s.line() + " found " + std::to_string(rows.size() > 1 ? rows[1] : -1)
                             + ", the plain SQL " + std::to_string(expected))
                                .c_str());
        return false;
    }
    *fromEnter = ms[1] - ms[0];
    *fromClick = ms[1];
    return true;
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
    double fromClick = 0;
    if (!search(state, bench::kFirstSearch, &r.firstMs, &fromClick))
        return false;
    r.ok = true;
    return true;
}

void BM_ToolbarSearch(benchmark::State& state, size_t kind)
{
    if (!started(state))
        return;
    const bench::SearchKind& k = bench::SearchKinds()[kind];
    std::vector<double> times, fromClick;
    double load = 0;
    size_t next = 0;
    for (auto _ : state) {
        const Search& s = k.searches[next++ % k.searches.size()];
        double ms = 0, total = 0;
        if (!search(state, s, &ms, &total))
            return;
        state.SetIterationTime(ms / 1000.0);
        times.push_back(ms);
        fromClick.push_back(total);
        load += bench::LoadAverage();
        if (qEnvironmentVariableIsSet("MORVELINA_BENCH_EACH"))
            std::fprintf(stderr, "%8.1f ms %8.1f from the click  %s", ms, total, s.line().c_str());
    }
    state.counters["median_ms"] = bench::Median(times);
    state.counters["max_ms"] = bench::Maximum(times);
    state.counters["median_from_click_ms"] = bench::Median(fromClick);
    state.counters["first_search_ms"] = run().firstMs;
    state.counters["load1"] = times.empty() ? 0 : load / static_cast<double>(times.size());
    state.counters["recipes"] = static_cast<double>(collection().all());
}
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (size_t i = 0; i < bench::SearchKinds().size(); ++i)
        benchmark::RegisterBenchmark((std::string("BM_ToolbarSearch/") + bench::SearchKinds()[i].name).c_str(),
                                     BM_ToolbarSearch, i)
            ->Iterations(24)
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
