// The first search after the start: the program starts as it does (database opened afresh, its file
// dropped from the operating system's cache first, the main window shown listing every recipe),
// the user waits a moment, then finds two ingredient words in the search window. Over 100,000
// generated recipes (MORVELINA_BENCH_RECIPES sets another number), on Qt's offscreen platform.
// Timed: the click on Find to the filled grid. Targets at 100,000 recipes: the first search under
// 0.4 s, later ones under 100 ms.
#include "ProcessTools.h"
#include "RecipeGenerator.h"

#include "core/Dialogs.h"
#include "core/ProgramFolder.h"
#include "core/Startup.h"
#include "mainwindow/FMain.h"
#include "recipes/FSearch.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QLockFile>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {
bench::GeneratedProgramFolder& folder()
{
    static bench::GeneratedProgramFolder f(QStringLiteral(MORVELINA_STAGE_DIR), bench::RecipeCount());
    static const bool prepared = [] {
        QDir().mkpath(f.path() + QStringLiteral("/Language"));
        QFile::copy(QStringLiteral(MORVELINA_STAGE_DIR "/Language/Cestina.lng"),
                    f.path() + QStringLiteral("/Language/Cestina.lng"));
        Spojeni()->exec(QStringLiteral("UPDATE Nastaveni SET ValueN = '1' WHERE NameN = 'VsechnyRecPoSpusteni';"
                                       "UPDATE Nastaveni SET ValueN = '0' WHERE NameN = 'AutomatKontrolaAktualizace'"));
        UzavreniDatabaze();
        return true;
    }();
    Q_UNUSED(prepared);
    return f;
}

void waitMs(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

double searchMs(const char* words)
{
    FSearch* s = FSearch::instance();
    s->findChild<QLineEdit*>(QStringLiteral("FTNazev"))->setText(QString());
    s->findChild<QLineEdit*>(QStringLiteral("FTSuroviny"))->setText(QString::fromUtf8(words));
    auto* categories = s->findChild<QCheckBox*>(QStringLiteral("FCKategorie"));
    if (categories->isChecked())
        categories->click();
    QElapsedTimer timer;
    timer.start();
    s->Hledat();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// Start, wait `delayMs` with the event loop running, then the first search (timed) and a second one.
void FirstSearchAfterStart(benchmark::State& state, const char* words)
{
    const int delayMs = static_cast<int>(state.range(0));
    if (!folder().ok()) {
        state.SkipWithError("the generated database could not be made");
        return;
    }
    SetProgramFolder(folder().path());
    double later = 0, cached = 0, rss = 0, idleRss = 0;
    int found = 0;
    for (auto _ : state) {
        cached += bench::EvictFromOsCache(folder().path() + QStringLiteral("/data.dnk"));
        std::unique_ptr<QLockFile> lock;
        const StartResult started = Main(
            folder().path() + QStringLiteral("/morvelina"),
            [] {
                FMain* m = FMain::instance();
                m->resize(1200, 800);
                m->show();
            },
            &lock);
        if (started != StartResult::Started) {
            state.SkipWithError("the start failed");
            return;
        }
        QApplication::processEvents(); // the first paint
        waitMs(delayMs);
        state.SetIterationTime(searchMs(words) / 1000.0);
        found = FMain::instance()->grid()->rows();
        later += searchMs(words);
        rss = std::max(rss, bench::StatusKiB("VmRSS") / 1024.0);
        waitMs(300); // the event loop runs: the list replaced is freed
        idleRss = std::max(idleRss, bench::StatusKiB("VmRSS") / 1024.0);
        FSearch::unload();
        FMain::destroy();
        UzavreniDatabaze();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["later_search_ms"] = later / n;
    state.counters["found"] = found;
    state.counters["cached_share_after_drop"] = cached / n;
    state.counters["process_MiB"] = rss;
    state.counters["idle_MiB"] = idleRss;
    state.counters["recipes"] = bench::RecipeCount();
}
BENCHMARK_CAPTURE(FirstSearchAfterStart, accented, "hladké mouky")
    ->ArgName("delay_ms")
    ->Arg(0)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
// Typed without diacritics: finds the same recipes.
BENCHMARK_CAPTURE(FirstSearchAfterStart, without_diacritics, "hladke mouky")
    ->ArgName("delay_ms")
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Dialogs::setTestMode(true);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
