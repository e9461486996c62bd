// The whole program from its start to the first painted main window that lists every one of
// 100,000 generated recipes (MORVELINA_BENCH_RECIPES sets another number). Runs the staged
// program on a display: `xvfb-run -a build/bench/bench_startup`. The program reports the first
// paint of its recipe grid, with its processor time and memory, when MORVELINA_FIRST_PAINT_REPORT
// is set. Targets at 100,000 recipes: under 0.6 s, and the whole process under 200 MB.
#include "ProcessTools.h"
#include "RecipeGenerator.h"

#include "core/Database.h"
#include "core/Dialogs.h"
#include "core/ProgramFolder.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {
// A copy of the staged program folder with `recipes` generated recipes in its data.dnk.
struct Folder {
    QTemporaryDir dir;
    bool ok = false;
    bool settled = false; // started once, untimed
    explicit Folder(int recipes)
    {
        if (!dir.isValid() || !bench::CopyStage(QStringLiteral(MORVELINA_STAGE_DIR), dir.path(), true))
            return;
        SetProgramFolder(dir.path());
        OtevreniDatabaze();
        ok = !ChybaDatabaze() && Spojeni()
             && bench::InsertRecipes(*Spojeni(), recipes)
             // Every recipe listed at start, and no look at the web site meanwhile.
             && Spojeni()->exec(
                 QStringLiteral("UPDATE Nastaveni SET ValueN = '1' WHERE NameN = 'VsechnyRecPoSpusteni';"
                                "UPDATE Nastaveni SET ValueN = '0' WHERE NameN = 'AutomatKontrolaAktualizace'"));
        UzavreniDatabaze();
        SetProgramFolder(QString());
    }
    QString program() const { return dir.filePath(QStringLiteral("morvelina")); }
    QString database() const { return dir.filePath(QStringLiteral("data.dnk")); }
};

Folder& collection()
{
    static Folder f(bench::RecipeCount());
    return f;
}

Folder& emptyCollection()
{
    static Folder f(0);
    return f;
}

struct Report {
    double wallMs = 0;
    double cpuMs = 0;
    double peakMiB = 0;
    double laterRssMiB = 0;
    double laterPeakMiB = 0;
    bool ok = false;
};

// "painted cpu_ms=... peak_kib=... rss_kib=..."
bool parse(const std::string& line, const char* what, double* cpu, double* peak, double* rss)
{
    long p = 0, r = 0;
    const std::string format = std::string(what) + " cpu_ms=%lf peak_kib=%ld rss_kib=%ld";
    if (std::sscanf(line.c_str(), format.c_str(), cpu, &p, &r) != 3)
        return false;
    *peak = p / 1024.0;
    *rss = r / 1024.0;
    return true;
}

// Starts the program, waits for its report of the first paint (and, with `stayMs`, the one after),
// then for its end.
Report run(const Folder& folder, int stayMs)
{
    Report report;
    int out[2];
    if (::pipe(out) != 0)
        return report;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const QByteArray program = QFile::encodeName(folder.program());
    const std::string stay = "MORVELINA_FIRST_PAINT_REPORT=" + std::to_string(stayMs);
    std::vector<char*> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "MORVELINA_FIRST_PAINT_REPORT=", 29) != 0)
            env.push_back(*e);
    env.push_back(const_cast<char*>(stay.c_str()));
    env.push_back(nullptr);
    char* argv[] = {const_cast<char*>(program.constData()), nullptr};

    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int rc = posix_spawn(&child, program.constData(), &actions, nullptr, argv, env.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (rc != 0) {
        ::close(out[0]);
        return report;
    }
    std::string buffer;
    bool painted = false, later = false;
    const auto deadline = start + std::chrono::seconds(60);
    while (!later && std::chrono::steady_clock::now() < deadline) {
        pollfd p{out[0], POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0)
            continue;
        char chunk[512];
        const ssize_t n = ::read(out[0], chunk, sizeof chunk);
        if (n <= 0)
            break;
        buffer.append(chunk, static_cast<size_t>(n));
        size_t end;
        while ((end = buffer.find('\n')) != std::string::npos) {
            const std::string line = buffer.substr(0, end);
            buffer.erase(0, end + 1);
            double rss = 0;
            if (!painted && parse(line, "painted", &report.cpuMs, &report.peakMiB, &rss)) {
                painted = true;
                report.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            } else if (painted && parse(line, "later", &rss, &report.laterPeakMiB, &report.laterRssMiB)) {
                later = true;
            }
        }
    }
    ::close(out[0]);
    if (!later)
        ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    report.ok = painted && later;
    return report;
}

bool canShowWindows(benchmark::State& state)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        state.SkipWithError("no display: run under xvfb-run -a");
        return false;
    }
    return true;
}

void measure(benchmark::State& state, Folder& folder, bool coldFile, int stayMs)
{
    if (!canShowWindows(state))
        return;
    if (!folder.ok) {
        state.SkipWithError("the program folder could not be made");
        return;
    }
    if (!folder.settled) {
        run(folder, 0); // the first start of a folder does its one-time work untimed
        folder.settled = true;
    }
    double cpu = 0, peak = 0, laterRss = 0, laterPeak = 0, cached = 0;
    for (auto _ : state) {
        if (coldFile)
            cached += bench::EvictFromOsCache(folder.database());
        const Report r = run(folder, stayMs);
        if (!r.ok) {
            state.SkipWithError("the program reported no painted main window");
            return;
        }
        state.SetIterationTime(r.wallMs / 1000.0);
        cpu += r.cpuMs;
        peak = std::max(peak, r.peakMiB);
        laterRss = std::max(laterRss, r.laterRssMiB);
        laterPeak = std::max(laterPeak, r.laterPeakMiB);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["cpu_ms"] = cpu / n;
    state.counters["peak_MiB"] = peak;
    if (stayMs > 0) {
        state.counters["later_rss_MiB"] = laterRss;
        state.counters["later_peak_MiB"] = laterPeak;
    }
    if (coldFile)
        state.counters["cached_share_after_drop"] = cached / n;
    state.counters["recipes"] = bench::RecipeCount();
}

// Start to the painted window; the database file in the operating system's cache.
void BM_StartToPaintedWindow(benchmark::State& state)
{
    measure(state, collection(), false, 0);
}
// The same with the database file dropped from the cache first, as after a reboot.
void BM_StartToPaintedWindowColdFile(benchmark::State& state)
{
    measure(state, collection(), true, 0);
}
// The same program with an empty collection: what start-up costs without recipes.
void BM_StartEmptyCollection(benchmark::State& state)
{
    measure(state, emptyCollection(), false, 0);
}
// The memory of the whole process three seconds after the paint, with whatever the program reads
// in meanwhile.
void BM_MemoryThreeSecondsLater(benchmark::State& state)
{
    measure(state, collection(), false, 3000);
}

BENCHMARK(BM_StartToPaintedWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(BM_StartToPaintedWindowColdFile)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_StartEmptyCollection)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(BM_MemoryThreeSecondsLater)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Dialogs::setTestMode(true);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
