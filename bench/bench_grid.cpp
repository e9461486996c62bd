// The recipe grid filled with all of 100,000 generated recipes (MORVELINA_BENCH_RECIPES sets another number), sorted by name
// the Czech way, from the list query to a painted first screen, in this process. Target: under 500 ms.
#include "ProgramDriver.h"

#include "core/Dialogs.h"
#include "mainwindow/RecipeGridModel.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHeaderView>
#include <QPixmap>
#include <QTableView>
#include <benchmark/benchmark.h>
#include <fstream>
#include <string>

namespace {
const int kRecipes = bench::RecipeCount();

// A fresh connection whose page cache is still empty, as the program starts.
bench::CollectionCopy& folder()
{
    static bench::CollectionCopy f(kRecipes);
    return f;
}

long residentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

void fillAndPaint(benchmark::State& state, const QString& sortColumn)
{
    Dialogs::setTestMode(true);
    if (!folder().ok()) {
        state.SkipWithError("the generated database could not be made");
        return;
    }
    RecipeGridModel model;
    QTableView view;
    view.setModel(&model);
    view.verticalHeader()->setDefaultSectionSize(24);
    view.verticalHeader()->hide();
    view.resize(1100, 700);
    view.show();
    const long before = residentKiB();
    for (auto _ : state) {
        model.fill(QString(), sortColumn, QStringLiteral("ASC"));
        view.selectRow(0);
        QPixmap screen = view.grab(); // paints the first screen
        benchmark::DoNotOptimize(screen);
        state.PauseTiming();
        QCoreApplication::processEvents(); // the previous list is freed after the paint
        state.ResumeTiming();
        if (model.rows() != kRecipes)
            state.SkipWithError("not every recipe was listed");
    }
    state.counters["rows"] = model.rows();
    state.counters["grid_MiB"] = static_cast<double>(residentKiB() - before) / 1024.0;
    state.counters["process_MiB"] = static_cast<double>(residentKiB()) / 1024.0;
}

void BM_GridAllByName(benchmark::State& state)
{
    fillAndPaint(state, QStringLiteral("Nazev"));
}
void BM_GridAllByDate(benchmark::State& state)
{
    fillAndPaint(state, QStringLiteral("Datum"));
}
BENCHMARK(BM_GridAllByName)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_GridAllByDate)->Unit(benchmark::kMillisecond)->Iterations(5);
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
