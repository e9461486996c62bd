// The program from its start until its main window's grid holds every recipe of the collection
// and is painted: the real program in a process of its own on Qt's offscreen platform, over a
// generated collection of 100,000 recipes (MORVELINA_BENCH_RECIPES sets another number), once
// with the database file in the operating system's cache and once dropped from it. The rows the
// grid lists are checked against the database; memory is read from /proc from outside.
// Goals at 300,000 recipes: 1.0 s; at 1,000,000: 2.5 s.
#include "ProgramDriver.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {
struct Collection {
    QString folder;
    long recipes = -1;
    bool settled = false; // started once, untimed: a first start's one-time work
};

Collection& collection(int recipes)
{
    static std::map<int, Collection> made;
    Collection& c = made[recipes];
    if (c.recipes < 0) {
        c.folder = bench::CollectionFolder(recipes);
        if (!c.folder.isEmpty())
            c.recipes = bench::PlainCounts(c.folder, {}).at("*");
    }
    return c;
}

void measure(benchmark::State& state, int recipes, bool coldFile)
{
    Collection& c = collection(recipes);
    if (c.folder.isEmpty() || c.recipes < 0) {
        state.SkipWithError("the collection could not be made");
        return;
    }
    const QString database = c.folder + QStringLiteral("/data.dnk");
    if (!c.settled) {
        bench::Program p;
        if (p.start(c.folder, c.recipes, 600) < 0) {
            state.SkipWithError("the program did not list the collection");
            return;
        }
        c.settled = true;
    }
    double cached = 0, rss = 0, hwm = 0, load = 0, cpu = 0;
    for (auto _ : state) {
        if (coldFile)
            cached += bench::EvictFromOsCache(database);
        load += bench::LoadAverage();
        bench::Program p;
        const double ms = p.start(c.folder, c.recipes);
        if (ms < 0) {
            state.SkipWithError("the program did not list every recipe");
            return;
        }
        state.SetIterationTime(ms / 1000.0);
        cpu += p.cpuMs();
        rss = std::max(rss, p.statusMiB("VmRSS"));
        hwm = std::max(hwm, p.statusMiB("VmHWM"));
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["program_cpu_ms"] = cpu / n;
    state.counters["rss_MiB"] = rss;
    state.counters["peak_MiB"] = hwm;
    state.counters["recipes"] = static_cast<double>(c.recipes);
    state.counters["load1"] = load / n;
    if (coldFile)
        state.counters["cached_share_after_drop"] = cached / n;
}

// The database file in the operating system's cache.
void BM_StartToFullList(benchmark::State& state)
{
    measure(state, bench::RecipeCount(), false);
}
// The database file dropped from the cache first, as after a reboot.
void BM_StartToFullListColdFile(benchmark::State& state)
{
    measure(state, bench::RecipeCount(), true);
}
// An empty collection: what start-up costs without recipes.
void BM_StartEmptyCollection(benchmark::State& state)
{
    measure(state, 0, false);
}

BENCHMARK(BM_StartToFullList)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_StartToFullListColdFile)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_StartEmptyCollection)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
}

int main(int argc, char** argv)
{
    return bench::RunOffscreen<QApplication>(argc, argv);
}
