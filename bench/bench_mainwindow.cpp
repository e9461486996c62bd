// The main window over 100,000 generated recipes (MORVELINA_BENCH_RECIPES sets another number): marking every row,
// type-ahead to a late name and keystroke by keystroke, scrolling to the end and paging through the list; each should feel
// instant.
#include "ProgramDriver.h"

#include "mainwindow/FMain.h"

#include <QApplication>
#include <QScrollBar>
#include <QTableView>
#include <benchmark/benchmark.h>

namespace {
const int kRecipes = bench::RecipeCount();

FMain* window()
{
    static bench::CollectionCopy folder(kRecipes);
    static FMain* w = []() -> FMain* {
        if (!folder.ok())
            return nullptr;
        bench::LoadCzechAndSettings(folder.path());
        Konfigurace(Setting::AutomatKontrolaAktualizace) = QStringLiteral("False"); // no web check
        FMain* m = FMain::instance();                                               // lists every recipe, as at start
        m->resize(1200, 800);
        m->show();
        QApplication::processEvents();
        return m;
    }();
    return w;
}

void BM_MarkAndUnmarkAll(benchmark::State& state)
{
    FMain* w = window();
    if (!w || w->grid()->rows() != kRecipes) {
        state.SkipWithError("no main window over the generated recipes");
        return;
    }
    for (auto _ : state) {
        w->OznacitVse();
        QApplication::processEvents();
        w->OdznacitVse();
        QApplication::processEvents();
    }
}

void BM_TypeAheadToLateName(benchmark::State& state)
{
    FMain* w = window();
    if (!w) {
        state.SkipWithError("no main window");
        return;
    }
    int row = 0;
    for (auto _ : state) {
        row = w->HledaniVGridu(QStringLiteral("Zeleninový salát z"));
        QApplication::processEvents();
        w->HledaniVGridu(QString());
    }
    state.counters["row"] = row;
}

// Keystroke after keystroke, as typed: each prefix of a late name looked up in turn, the last
// ones found nowhere, in a list sorted by name (arg 0) or by date (arg 1).
void BM_TypeAheadKeystrokes(benchmark::State& state)
{
    FMain* w = window();
    if (!w || w->grid()->rows() != kRecipes) {
        state.SkipWithError("no main window over the generated recipes");
        return;
    }
    const bool byDate = state.range(0) == 1;
    if (byDate) {
        RazeniSloupec() = QStringLiteral("Datum");
        w->NacteniReceptuDoGridu(QString(), RazeniSloupec());
        QApplication::processEvents();
    }
    const QString name = QStringLiteral("Zeleninový salát zzz");
    int row = 0;
    for (auto _ : state) {
        for (qsizetype n = 1; n <= name.size(); ++n)
            row = w->HledaniVGridu(name.left(n));
        QApplication::processEvents();
    }
    state.counters["row"] = row;
    state.counters["keys"] = static_cast<double>(name.size());
    if (byDate) {
        RazeniSloupec() = QStringLiteral("Nazev");
        w->NacteniReceptuDoGridu(QString(), RazeniSloupec());
        QApplication::processEvents();
    }
}

void BM_ScrollToEndAndPaint(benchmark::State& state)
{
    FMain* w = window();
    if (!w) {
        state.SkipWithError("no main window");
        return;
    }
    QScrollBar* bar = w->gridView()->verticalScrollBar();
    for (auto _ : state) {
        bar->setValue(bar->maximum());
        benchmark::DoNotOptimize(w->gridView()->viewport()->grab());
        bar->setValue(0);
        benchmark::DoNotOptimize(w->gridView()->viewport()->grab());
    }
}

// Page after page down the list, each painted: the rows come from the database as they show.
void BM_PageDownAndPaint(benchmark::State& state)
{
    FMain* w = window();
    if (!w) {
        state.SkipWithError("no main window");
        return;
    }
    QScrollBar* bar = w->gridView()->verticalScrollBar();
    int value = 0;
    for (auto _ : state) {
        value = (value + bar->pageStep() * 97) % std::max(1, bar->maximum());
        bar->setValue(value);
        benchmark::DoNotOptimize(w->gridView()->viewport()->grab());
    }
    state.counters["rss_MiB"] = bench::StatusKiB("VmRSS") / 1024.0;
}

BENCHMARK(BM_MarkAndUnmarkAll)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TypeAheadToLateName)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_TypeAheadKeystrokes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ScrollToEndAndPaint)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_PageDownAndPaint)->Unit(benchmark::kMillisecond)->Iterations(50);
}

int main(int argc, char** argv)
{
    return bench::RunOffscreen<QApplication>(argc, argv, [] { FMain::destroy(); });
}
