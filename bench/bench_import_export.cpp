// The exports of 10,000 marked recipes (package, CSV, RTF) from a collection of 100,000
// (MORVELINA_BENCH_RECIPES sets another number), and the import of a 10,000-recipe package with
// 1,000 pictures into that collection with the duplicate test on; the imported recipes are then
// searched for as the main window lists a search, and must all be found. Targets: each export
// under 2 s, the import under 1.5 s.
#include "ProgramDriver.h"

#include "mainwindow/RecipeGridModel.h"

#include "formats/ExchangeDataFile.h"
#include "imports/ImportLoading.h"
#include "imports/ImportSaving.h"
#include "archives/Packages.h"
#include "exports/RecipeExports.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QStringList>
#include <benchmark/benchmark.h>

namespace {
const int kCollection = bench::RecipeCount();
constexpr int kMarked = 10000;
constexpr int kPackage = 10000;
// Must divide kPackage evenly: Setup gives a picture to one recipe in kPackage / kPictures, here
// one in 10. With 3,000 pictures the step would be rounded down to 3 and give 3,334 files.
constexpr int kPictures = 1000;

// The same n gives the same bytes on every run, so the work stays comparable between runs.
QByteArray pictureBytes(int n)
{
    // About the size of a small recipe photo.
    QByteArray b(24 * 1024, Qt::Uninitialized);
    for (int i = 0; i < b.size(); ++i)
        b[i] = static_cast<char>((i * 131 + n * 7) & 0xFF);
    return b;
}

// Holds what both benchmarks share. The constructor leaves at the first step that fails, and ok
// turns true only after the last one, so setup() never hands out a half-made one.
struct Setup {
    bench::CollectionCopy folder{kCollection};
    QString marked;    // the IDs of the exports
    QString package;   // the package the import reads
    int withFlour = 0; // the package's recipes whose ingredients hold "mouky"
    bool ok = false;

    Setup()
    {
        if (!folder.ok())
            return;
        bench::LoadCzechAndSettings(folder.path());

        // The marked recipes, a thousand of their pictures in Pictures (the others missing).
        if (!OtevreniVysledku(QStringLiteral("SELECT ID,Obrazek FROM Recepty ORDER BY Nazev LIMIT %1;").arg(kMarked)))
            return;
        QStringList ids;
        int pictures = 0;
        // The pictures go to the first recipes by name. A collection of fewer than kMarked recipes
        // gives fewer IDs, and BM_Export then reports a failure, because it expects exactly
        // kMarked written.
        for (ResultSet& rs = VysledekDotazu(); !rs.eof(); rs.moveNext()) {
            ids << rs.text(0);
            if (!rs.text(1).isEmpty() && pictures < kPictures) {
                QFile f(folder.path() + QStringLiteral("/Pictures/") + rs.text(1));
                // The counter moves only when the file opens, so a name that cannot be created
                // does not use up one of the thousand.
                if (f.open(QIODevice::WriteOnly))
                    f.write(pictureBytes(pictures++));
            }
        }
        marked = ids.join(QLatin1Char(','));

        // A package of other recipes, a thousand of them with a picture.
        VycisteniTmpZip();
        QDir().mkpath(CestaTmpZip());
        bench::RecipeGenerator generator(777);
        ZapisMVD data;
        for (int n = 0; n < kPackage; ++n) {
            const bench::GeneratedRecipe r = generator.next();
            // Counts a recipe once however often the word occurs in it, ignoring case;
            // BM_ImportPackage requires its search to list exactly this number.
            if (r.suroviny.contains(QLatin1String("mouky"), Qt::CaseInsensitive))
                ++withFlour;
            const QString picture = n % (kPackage / kPictures) == 0 ? QStringLiteral("imp%1.jpg").arg(n) : QString();
            if (!picture.isEmpty()) {
                QFile f(CestaTmpZip() + QLatin1Char('/') + picture);
                if (f.open(QIODevice::WriteOnly))
                    f.write(pictureBytes(n));
            }
            // The values carry no field names, so their order matters. The IDs run from IMP0 to
            // IMP9999, and BM_ImportPackage deletes and searches by that prefix.
            data.zapsatHodnoty({QStringLiteral("IMP%1").arg(n), QString::number(r.kategorie), r.nazev, r.suroviny, r.postup,
                                QString::number(r.pocetOsob), QString::number(r.casovaNarocnost),
                                QString::number(r.hodnoceni), QString::number(r.narocnost), r.autor,
                                r.vyzkouseno ? "1" : "0", picture, QString::number(r.puvod), "0", r.poznamka,
                                r.neprepocitavat ? "1" : "0"});
        }
        if (!data.ulozit(CestaTmpZip() + QStringLiteral("/import.mvd"), nullptr)
            || ZabaleniMVF(QStringLiteral("import")) != 0)
            return;
        package = folder.path() + QStringLiteral("/import.mvf");
        // The package leaves the temporary folder before that folder is cleared, so that it is
        // still there for every iteration of the import.
        if (!QFile::rename(CestaTmpZip() + QStringLiteral("/import.mvf"), package))
            return;
        VycisteniTmpZip();
        ok = true;
    }
};

// Setup is built on the first call and kept for the whole process. A failed one is not tried
// again: later calls get null as well.
Setup* setup()
{
    static Setup s;
    return s.ok ? &s : nullptr;
}

void BM_Export(benchmark::State& state)
{
    Setup* s = setup();
    if (!s) {
        state.SkipWithError("no generated recipes");
        return;
    }
    const auto format = static_cast<FormatExportu>(state.range(0));
    // Dropping the first character of the pattern leaves the extension: a pattern of the form
    // *.csv would give out.csv.
    const QString target = s->folder.path() + QStringLiteral("/out") + VzorExportu(format).mid(1);
    qint64 bytes = 0;
    for (auto _ : state) {
        const VysledekExportu v = Export(format, s->marked, target, nullptr);
        if (v.stav != VysledekExportu::Zapsano || v.zapsano != kMarked)
            state.SkipWithError("export failed");
        bytes = QFileInfo(target).size();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_ImportPackage(benchmark::State& state)
{
    Setup* s = setup();
    if (!s) {
        state.SkipWithError("no generated recipes");
        return;
    }
    VysledekUlozeni v;
    int found = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Takes out what the previous iteration imported, or the duplicate test would meet those
        // recipes again. The range holds the IDs that begin with IMP, such as IMP0 and IMP9999,
        // since Q follows P. This runs with the clock stopped, so it does not count towards the
        // import.
        ProvedeniSQL(QStringLiteral("DELETE FROM Recepty WHERE ID>='IMP' AND ID<'IMQ'"));
        for (const QString& f : QDir(s->folder.path() + QStringLiteral("/Pictures")).entryList({QStringLiteral("imp*")}))
            QFile::remove(s->folder.path() + QStringLiteral("/Pictures/") + f);
        VolbyImportu volby;
        volby[SlotImportu::Typ] = QStringLiteral("MVF");
        volby[SlotImportu::Cesta] = s->package;
        DataImportu data;
        VolbyUlozeni moznosti = VolbyUlozeni::zKonfigurace();
        moznosti.bezDuplicit = true;
        state.ResumeTiming();
        if (NacteniImportu(volby, QString(), data).stav != VysledekNacteni::Nacteno)
            state.SkipWithError("package not read");
        v = UlozeniImportu(volby, data, moznosti);
        state.PauseTiming();
        // Found by a search as the main window runs it.
        KriteriaHledani k;
        k.suroviny = QStringLiteral("mouky");
        RecipeGridModel list;
        // The parentheses keep the ID range applied to the whole condition: AND binds tighter than
        // OR, so without them an OR inside the condition could let recipes of the collection into
        // the count.
        if (!list.fill(QStringLiteral("(") + SestaveniPodminky(k) + QStringLiteral(") AND ID>='IMP' AND ID<'IMQ'"),
                       QStringLiteral("Nazev"), QStringLiteral("ASC"))
            || list.rows() != s->withFlour || v.ulozeno != kPackage) {
            state.SkipWithError("the imported recipes were not all found");
            return;
        }
        found = list.rows();
        // The clock has to run again before the iteration ends, since the library stops it itself
        // after the last one.
        state.ResumeTiming();
    }
    state.counters["found"] = found;
    state.counters["recipes"] = kCollection;
    state.counters["stored"] = v.ulozeno;
    state.counters["duplicates"] = v.duplicity;
    state.counters["failed"] = v.selhalo + v.odmitnuto;
}

BENCHMARK(BM_Export)
    ->ArgName("format")
    ->Arg(static_cast<int>(FormatExportu::MVF))
    ->Arg(static_cast<int>(FormatExportu::CSV))
    ->Arg(static_cast<int>(FormatExportu::RTF))
    ->Arg(static_cast<int>(FormatExportu::TXT))
    ->Arg(static_cast<int>(FormatExportu::TGX))
    ->Arg(static_cast<int>(FormatExportu::JSON))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
// A fixed number of iterations keeps the unmeasured deleting and checking from being repeated many
// times.
BENCHMARK(BM_ImportPackage)->Unit(benchmark::kMillisecond)->Iterations(3);
}

int main(int argc, char** argv)
{
    return bench::RunOffscreen<QGuiApplication>(argc, argv);
}
