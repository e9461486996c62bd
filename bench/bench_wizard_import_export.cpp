// The import and the export of 100,000 MealMaster recipes on the user's path: the real program in
// a process of its own on Qt's offscreen platform over a collection of 100,000 recipes
// (MORVELINA_BENCH_RECIPES sets another number).
// The import: File > Import, MealMaster chosen in the wizard, the file through its file dialog,
// Next to read it, Next past the categories to save, Close; timed from the file chosen until the
// grid lists the new recipes painted, each time into a fresh copy of the collection, the number
// stored checked by the plain SQL afterwards. Goal: 4,000 ms.
// The export: the first 100,000 recipes of the list marked, File > Export > MealMaster, its
// character set and file dialogs answered; timed from the file chosen until the closing message,
// the recipes in the file counted. Median and maximum of each.
#include "MealMasterFile.h"
#include "UserPaths.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {
constexpr int kRecipes = 100000;

QString importFile()
{
    static const QString path = [] {
        const QString p = QDir::cleanPath(bench::CollectionsFolder() + QStringLiteral("/import-%1.mmf").arg(kRecipes));
        return bench::MealMasterFile(p, kRecipes) ? p : QString();
    }();
    return path;
}

struct Collection {
    QString folder = bench::CollectionFolder(bench::RecipeCount());
    long all = folder.isEmpty() ? -1 : bench::PlainCounts(folder, {}).at("*");
    bool ok() const { return all >= 0; }
};

const Collection& collection()
{
    static const Collection c;
    return c;
}

// A program folder copied whole from the collection's, removed again at the end.
class FolderCopy {
public:
    explicit FolderCopy(const QString& from)
        : m_path(QDir::cleanPath(bench::CollectionsFolder() + QStringLiteral("/wizard-run")))
    {
        QDir(m_path).removeRecursively();
        QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString target = m_path + QLatin1Char('/') + QDir(from).relativeFilePath(file);
            QDir().mkpath(QFileInfo(target).absolutePath());
            if (!QFile::copy(file, target))
                return;
            QFile::setPermissions(target, QFileInfo(file).permissions());
        }
        m_ok = true;
    }
    ~FolderCopy() { QDir(m_path).removeRecursively(); }
    FolderCopy(const FolderCopy&) = delete;
    FolderCopy& operator=(const FolderCopy&) = delete;

    bool ok() const { return m_ok; }
    const QString& path() const { return m_path; }

private:
    QString m_path;
    bool m_ok = false;
};

long countIn(const QString& folder)
{
    SetProgramFolder(folder);
    OtevreniDatabaze();
    const long n = ChybaDatabaze() || !Spojeni() ? -1
                                                 : ProvedeniSQL(QStringLiteral("SELECT count(*) FROM Recepty")).toLongLong();
    UzavreniDatabaze();
    SetProgramFolder(QString());
    return n;
}

void BM_ImportThroughWizard(benchmark::State& state)
{
    if (!collection().ok() || importFile().isEmpty()) {
        state.SkipWithError("the collection or the file could not be made");
        return;
    }
    std::vector<double> times, reading, saving, listing, cpu;
    double load = 0;
    for (auto _ : state) {
        FolderCopy copy(collection().folder);
        bench::Program p;
        if (!copy.ok() || p.start(copy.path(), collection().all, 600) < 0) {
            state.SkipWithError("the program did not list every recipe");
            return;
        }
        // A user imports once the program has done its start-up upkeep.
        p.waitIdle();
        load += bench::LoadAverage();
        std::vector<double> ms;
        std::vector<long> rows;
        const std::string line = "import\t" + importFile().toStdString() + "\n";
        const double cpuBefore = p.cpuMs();
        if (!p.sendMarked(line, {"chosen", "read", "imported", "shown"}, &ms, &rows, 600)
            || rows[3] != collection().all + kRecipes) {
            state.SkipWithError(
                ("the list shows " + std::to_string(rows.size() > 3 ? rows[3] : -1) + " recipes after the import").c_str());
            return;
        }
        cpu.push_back(p.cpuMs() - cpuBefore);
        p.stop();
        const long stored = countIn(copy.path());
        if (stored != collection().all + kRecipes) {
            state.SkipWithError(("the file holds " + std::to_string(stored) + " recipes after the import").c_str());
            return;
        }
        state.SetIterationTime((ms[3] - ms[0]) / 1000.0);
        times.push_back(ms[3] - ms[0]);
        reading.push_back(ms[1] - ms[0]);
        saving.push_back(ms[2] - ms[1]);
        listing.push_back(ms[3] - ms[2]);
        if (qEnvironmentVariableIsSet("MORVELINA_BENCH_EACH"))
            std::fprintf(stderr, "%8.1f ms: read %.1f, saved %.1f, listed %.1f; the program's processor time %.0f ms\n",
                         times.back(), reading.back(), saving.back(), listing.back(), cpu.back());
    }
    state.counters["median_ms"] = bench::Median(times);
    state.counters["max_ms"] = bench::Maximum(times);
    state.counters["median_read_ms"] = bench::Median(reading);
    state.counters["median_save_ms"] = bench::Median(saving);
    state.counters["median_list_ms"] = bench::Median(listing);
    state.counters["median_program_cpu_ms"] = bench::Median(cpu);
    state.counters["load1"] = times.empty() ? 0 : load / static_cast<double>(times.size());
    state.counters["recipes"] = static_cast<double>(collection().all);
    state.counters["imported"] = kRecipes;
}

// The recipes a MealMaster file holds: its header lines.
long recipesInFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    long n = 0;
    while (!f.atEnd())
        if (f.readLine().startsWith("MMMMM----- Recipe via Meal-Master"))
            ++n;
    return n;
}

void BM_ExportThroughWindow(benchmark::State& state)
{
    if (!collection().ok()) {
        state.SkipWithError("the collection could not be made");
        return;
    }
    const long count = std::min<long>(kRecipes, collection().all);
    const QString target = QDir::cleanPath(bench::CollectionsFolder() + QStringLiteral("/export-run.mmf"));
    std::vector<double> times;
    double load = 0;
    for (auto _ : state) {
        QFile::remove(target);
        bench::Program p;
        if (p.start(collection().folder, collection().all, 600) < 0) {
            state.SkipWithError("the program did not list every recipe");
            return;
        }
        p.waitIdle();
        load += bench::LoadAverage();
        std::vector<double> ms;
        std::vector<long> rows;
        const std::string line = "export\t" + target.toStdString() + "\t" + std::to_string(count) + "\n";
        if (!p.sendMarked(line, {"chosen", "exported", "shown"}, &ms, &rows, 600) || rows[1] != count) {
            state.SkipWithError("the export did not take the marked recipes");
            return;
        }
        p.stop();
        const long written = recipesInFile(target);
        if (written != count) {
            state.SkipWithError(("the file holds " + std::to_string(written) + " recipes").c_str());
            return;
        }
        state.SetIterationTime((ms[1] - ms[0]) / 1000.0);
        times.push_back(ms[1] - ms[0]);
        if (qEnvironmentVariableIsSet("MORVELINA_BENCH_EACH"))
            std::fprintf(stderr, "%8.1f ms\n", times.back());
    }
    QFile::remove(target);
    state.counters["median_ms"] = bench::Median(times);
    state.counters["max_ms"] = bench::Maximum(times);
    state.counters["load1"] = times.empty() ? 0 : load / static_cast<double>(times.size());
    state.counters["recipes"] = static_cast<double>(collection().all);
    state.counters["exported"] = static_cast<double>(count);
}
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::RegisterBenchmark("BM_ImportThroughWizard", BM_ImportThroughWizard)
        ->Iterations(3)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ExportThroughWindow", BM_ExportThroughWindow)
        ->Iterations(3)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
