// Hostile recipe files through the command-line tool and through the import wizard's load step
// (its reading, as the wizard runs it apart from the window), each in a child process whose time
// and peak memory are reported: a Paprika archive of 50 records with 60 MB names (23 KB on disk),
// a MasterCook file with a step of 2 GB (MORVELINA_BENCH_HOSTILE_MB sets another size), and a
// Paprika archive of 100 records with 17 MB pictures (35 KB on disk, past the archive's limit).
// Target: each under 10 s and 300 MiB, the hostile records refused.
#include "HostileFiles.h"

#include "imports/RecipeFileImport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
struct Files {
    QTemporaryDir dir;
    QString paprika, masterCook, pictures;
    bool ok = false;

    Files()
    {
        const qint64 megabytes = qEnvironmentVariableIsSet("MORVELINA_BENCH_HOSTILE_MB")
                                     ? qEnvironmentVariableIntValue("MORVELINA_BENCH_HOSTILE_MB")
                                     : 2048;
        paprika = dir.filePath(QStringLiteral("hostile.paprikarecipes"));
        masterCook = dir.filePath(QStringLiteral("hostile.mx2"));
        pictures = dir.filePath(QStringLiteral("pictures.paprikarecipes"));
        ok = dir.isValid() && bench::WriteHostilePaprika(paprika, 50, 60'000'000)
             && bench::WriteHostileMasterCook(masterCook, megabytes << 20) > 0
             && bench::WriteHostilePaprikaPictures(pictures, 100, 23'000'000);
    }
};

Files& files()
{
    static Files f;
    return f;
}

const QString& file(int which)
{
    return which == 0 ? files().paprika : which == 1 ? files().masterCook : files().pictures;
}

void report(benchmark::State& state, double seconds, long peakKiB)
{
    static const char* const labels[] = {"paprika, 50 records of 60 MB names", "mx2, one long step",
                                         "paprika, 100 records of 17 MB pictures"};
    state.SetLabel(labels[state.range(0)]);
    state.SetIterationTime(seconds);
    state.counters["peak_MiB"] = static_cast<double>(peakKiB) / 1024.0;
    state.counters["file_MiB"] = static_cast<double>(QFileInfo(file(static_cast<int>(state.range(0)))).size()) / 1048576.0;
}

// recipefile on the file: every hostile record refused, the ordinary one read.
void BM_ToolOnHostileFile(benchmark::State& state)
{
    if (!files().ok) {
        state.SkipWithError("the hostile files could not be written");
        return;
    }
    for (auto _ : state) {
        const bench::ChildRun run = bench::RunChild(QStringLiteral(MORVELINA_TOOLS_DIR "/recipefile"),
                                                    {file(static_cast<int>(state.range(0)))}, 0, 600);
        const bool refused = run.output.contains(state.range(0) == 2 ? "archive-too-large" : "too-large");
        if (run.exitCode != 0 || !refused || !run.output.contains(state.range(0) == 2 ? "Fotka" : "Knedl")) {
            state.SkipWithError("the tool did not read the file as it should");
            return;
        }
        report(state, run.seconds, run.peakKiB);
    }
}
BENCHMARK(BM_ToolOnHostileFile)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->ArgNames({"file"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The wizard's load step reading the file in a child of this process.
void BM_WizardLoadOnHostileFile(benchmark::State& state)
{
    if (!files().ok) {
        state.SkipWithError("the hostile files could not be written");
        return;
    }
    for (auto _ : state) {
        const QString path = file(static_cast<int>(state.range(0)));
        const auto start = std::chrono::steady_clock::now();
        const pid_t pid = ::fork();
        if (pid == 0) {
            const PrehledNacteni p = CteniProNacteni(QStringLiteral("ANY"), path, QString());
            // Read, the ordinary recipes (the pictures' within the limit), the hostile ones refused.
            ::_exit(p.stav == StavCteni::Precteno && p.pocetReceptu >= 1 && p.pocetOdmitnutych >= 1 ? 0 : 1);
        }
        int status = 0;
        rusage usage{};
        ::wait4(pid, &status, 0, &usage);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the load step did not read the file as it should");
            return;
        }
        report(state, seconds, usage.ru_maxrss);
    }
}
BENCHMARK(BM_WizardLoadOnHostileFile)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->ArgNames({"file"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
