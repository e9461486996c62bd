// The background check of the whole database file after start-up (DatabaseCheck), over 100,000
// generated recipes (MORVELINA_BENCH_RECIPES sets another number), on Qt's offscreen platform.
// BM_CheckWholeFile: the check from its start to its result, with the file first dropped from the
// operating system's cache (cold=1) or not; meanwhile a 1 ms timer of the window's thread measures
// the longest gap between its events (the window never waits for the check). BM_WriteDuringCheck:
// a save of one recipe while the check holds its read lock, against the same save without a check.
#include "BenchSetup.h"
#include "ProcessTools.h"
#include "RecipeGenerator.h"

#include "core/Database.h"
#include "core/DatabaseOpening.h"
#include "core/DatabaseCheck.h"
#include "core/Dialogs.h"
#include "core/ProgramFolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {
bench::GeneratedProgramFolder& folder()
{
    static bench::GeneratedProgramFolder f(QStringLiteral(MORVELINA_PRISTINE_DIR), bench::RecipeCount());
    return f;
}

bool ready(benchmark::State& state)
{
    if (!folder().ok()) {
        state.SkipWithError("the generated database could not be made");
        return false;
    }
    SetProgramFolder(folder().path());
    if (!Spojeni())
        OtevreniDatabaze();
    return Spojeni() != nullptr;
}

// Runs the event loop until `done` or 10 minutes; the longest gap between 1 ms ticks, in ms.
template <class Done>
double runEventsUntil(Done done)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.nsecsElapsed(), longest = 0;
    QEventLoop loop;
    QTimer tick;
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
        if (done() || clock.elapsed() > 600000)
            loop.quit();
    });
    tick.start();
    loop.exec();
    return static_cast<double>(longest) / 1e6;
}

double saveOneRecipeMs(int n)
{
    QElapsedTimer t;
    t.start();
    const bool ok = Spojeni()->exec(QStringLiteral("UPDATE Recepty SET Poznamka = 'uloženo %1' WHERE rowid = 1").arg(n));
    const double ms = static_cast<double>(t.nsecsElapsed()) / 1e6;
    return ok ? ms : -1;
}

void BM_CheckWholeFile(benchmark::State& state)
{
    if (!ready(state))
        return;
    const bool cold = state.range(0) != 0;
    const QString file = folder().path() + QStringLiteral("/data.dnk");
    double gap = 0, rss = 0;
    int result = 0;
    for (auto _ : state) {
        state.PauseTiming();
        UzavreniDatabaze();
        if (cold)
            bench::EvictFromOsCache(file);
        OtevreniDatabaze();
        const double rssBefore = bench::StatusKiB("VmRSS") / 1024.0;
        state.ResumeTiming();
        DatabaseCheck::Start();
        gap = std::max(gap, runEventsUntil([] { return !DatabaseCheck::IsRunning(); }));
        result = DatabaseCheck::Result();
        rss = std::max(rss, bench::StatusKiB("VmRSS") / 1024.0 - rssBefore);
    }
    if (result != 1)
        state.SkipWithError("the check did not find the file whole");
    state.counters["longest_event_gap_ms"] = gap;
    state.counters["memory_growth_MiB"] = rss;
    state.counters["file_MiB"] = static_cast<double>(QFileInfo(file).size()) / (1 << 20);
    state.counters["recipes"] = bench::RecipeCount();
}
BENCHMARK(BM_CheckWholeFile)->ArgName("cold")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same measure of the window's thread with no check running: what the machine itself gives.
void BM_EventGapWithoutCheck(benchmark::State& state)
{
    if (!ready(state))
        return;
    double gap = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        gap = std::max(gap, runEventsUntil([&t] { return t.elapsed() > 1000; }));
    }
    state.counters["longest_event_gap_ms"] = gap;
}
BENCHMARK(BM_EventGapWithoutCheck)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WriteDuringCheck(benchmark::State& state)
{
    if (!ready(state))
        return;
    const bool duringCheck = state.range(0) != 0;
    int n = 0, restarts = 0;
    for (auto _ : state) {
        state.PauseTiming();
        DatabaseCheck::Stop();
        if (duringCheck) {
            DatabaseCheck::Start();
            runEventsUntil([] { return DatabaseCheck::Checking(); });
        }
        state.ResumeTiming();
        const double ms = saveOneRecipeMs(++n);
        state.PauseTiming();
        if (ms < 0)
            state.SkipWithError("the save failed");
        if (duringCheck)
            runEventsUntil([] { return DatabaseCheck::Restarts() > 0 || !DatabaseCheck::IsRunning(); });
        restarts += DatabaseCheck::Restarts();
        DatabaseCheck::Stop();
        state.ResumeTiming();
    }
    state.counters["check_interrupted"] = restarts;
    state.counters["recipes"] = bench::RecipeCount();
}
BENCHMARK(BM_WriteDuringCheck)->ArgName("during_check")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);
}

int main(int argc, char** argv)
{
    // The check's worker and its timer go while the application still exists.
    return bench::RunOffscreen<QCoreApplication>(argc, argv, [] { UzavreniDatabaze(); });
}
