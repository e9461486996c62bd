// MealMaster files through the import wizard's load and saving steps, and the MealMaster export,
// over a generated collection of 100,000 recipes. Targets: the import of a 100,000-recipe file
// under 4 s with memory that does not grow with the file (peak growth of the 10,000- and the
// 100,000-recipe file alike), the export of 100,000 recipes under 3 s.
#include "BenchSetup.h"
#include "MealMasterFile.h"
#include "ProcessTools.h"
#include "RecipeGenerator.h"

#include "core/Categories.h"
#include "core/Database.h"
#include "core/NameOrderIndex.h"
#include "core/SearchIndex.h"
#include "core/RecipeRecords.h"
#include "imports/ImportLoading.h"
#include "imports/ImportSaving.h"
#include "formats/MealMasterReader.h"
#include "formats/MealMasterWriter.h"
#include "exports/RecipeExports.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStringList>
#include <benchmark/benchmark.h>

#include <fstream>

namespace {
constexpr int kCollection = 100000;

struct Setup {
    bench::GeneratedProgramFolder folder{QStringLiteral(MORVELINA_PRISTINE_DIR), kCollection};
    QString all; // every ID, for the export
    qint64 lastRow = 0;
    bool ok = false;

    Setup()
    {
        if (!folder.ok())
            return;
        // The indexes a user's collection has once the program has run on it: the import keeps
        // them in step.
        QString error;
        if (!SearchIndex::Ensure(*Spojeni(), {}, &error) || !SearchIndex::EnsureTestIndexes(*Spojeni(), &error)
            || !NameOrderIndex::Ensure(*Spojeni(), &error))
            return;
        bench::LoadCzechAndSettings(folder.path());
        if (!OtevreniVysledku(QStringLiteral("SELECT ID FROM Recepty;")))
            return;
        QStringList ids;
        for (ResultSet& rs = VysledekDotazu(); !rs.eof(); rs.moveNext())
            ids << rs.text(0);
        all = ids.join(QLatin1Char(','));
        SqlQuery q(*Spojeni(), QStringLiteral("SELECT MAX(rowid) FROM Recepty"));
        lastRow = q.next() ? q.text(0).toLongLong() : 0;
        ok = ids.size() == kCollection;
    }

    // A file of `count` other recipes.
    QString file(int count)
    {
        const QString path = folder.path() + QStringLiteral("/import%1.mmf").arg(count);
        return bench::MealMasterFile(path, count) ? path : QString();
    }
};

Setup* setup()
{
    static Setup s;
    return s.ok ? &s : nullptr;
}

// Sets the peak resident size back to the current one, so that VmHWM tells the peak of what follows.
void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

void BM_ImportMealMaster(benchmark::State& state)
{
    Setup* s = setup();
    if (!s) {
        state.SkipWithError("no generated recipes");
        return;
    }
    const int count = static_cast<int>(state.range(0));
    const QString file = s->file(count);
    VysledekUlozeni v;
    double growth = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ProvedeniSQL(QStringLiteral("DELETE FROM Recepty WHERE rowid>%1").arg(s->lastRow));
        VolbyImportu volby;
        volby[SlotImportu::Typ] = QStringLiteral("MMF");
        volby[SlotImportu::Cesta] = file;
        volby[SlotImportu::ZnakovaSada] = QStringLiteral("CP850");
        DataImportu data;
        VolbyUlozeni moznosti = VolbyUlozeni::zKonfigurace();
        moznosti.bezDuplicit = true;
        const long before = bench::StatusKiB("VmRSS");
        resetPeak();
        state.ResumeTiming();
        if (NacteniImportu(volby, QString(), data).stav != VysledekNacteni::Nacteno)
            state.SkipWithError("file not read");
        v = UlozeniImportu(volby, data, moznosti);
        state.PauseTiming();
        growth = std::max(growth, (bench::StatusKiB("VmHWM") - before) / 1024.0);
        state.ResumeTiming();
    }
    if (v.ulozeno != count)
        state.SkipWithError("recipes lost");
    state.counters["stored"] = v.ulozeno;
    state.counters["file_MB"] = QFileInfo(file).size() / 1e6;
    state.counters["peak_growth_MiB"] = growth;
}

void BM_ExportMealMaster(benchmark::State& state)
{
    Setup* s = setup();
    if (!s) {
        state.SkipWithError("no generated recipes");
        return;
    }
    const QString target = s->folder.path() + QStringLiteral("/out.mmf");
    ZnakovaSadaExportuMM() = QStringLiteral("CP850");
    qint64 bytes = 0;
    for (auto _ : state) {
        const VysledekExportu v = Export(FormatExportu::MMF, s->all, target, nullptr);
        if (v.stav != VysledekExportu::Zapsano || v.zapsano != kCollection)
            state.SkipWithError("export failed");
        bytes = QFileInfo(target).size();
    }
    state.counters["recipes"] = kCollection;
    state.counters["file_MB"] = bytes / 1e6;
}

BENCHMARK(BM_ImportMealMaster)->ArgName("recipes")->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExportMealMaster)->Unit(benchmark::kMillisecond)->Iterations(3);
}

int main(int argc, char** argv)
{
    return bench::RunOffscreen<QGuiApplication>(argc, argv);
}
