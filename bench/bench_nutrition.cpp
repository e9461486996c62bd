// Working out the nutrition values of every recipe of a generated collection
// (MORVELINA_BENCH_RECIPES, 100,000 when not set), as an older collection gets them in the
// background after an upgrade: the whole pass through the kept table (read, work out, write, in
// slices of 2,000 as the program takes them), and the working out alone over texts in memory.
// The goal is 100,000 recipes within 10 s. Also the look at the shipped food tables each start
// makes: once the file's tables are those of the shipped file, and when the shipped file is new.
#include "RecipeGenerator.h"

#include "core/AppConfig.h"
#include "core/Database.h"
#include "core/Dialogs.h"
#include "core/NutritionStore.h"
#include "core/TextEncoding.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <limits>

namespace {
const int kRecipes = bench::RecipeCount();

bench::GeneratedProgramFolder& folder()
{
    static bench::GeneratedProgramFolder f(QStringLiteral(MORVELINA_PRISTINE_DIR), kRecipes);
    return f;
}

// The shipped tables; a database without Czech names takes the tests' small table.
const Vyziva::Tabulka& table()
{
    static const Vyziva::Tabulka t = [] {
        Vyziva::Tabulka loaded = Vyziva::Tabulka::nacist(*Spojeni());
        if (loaded.pocetCeskychNazvu() == 0) {
            // MORVELINA_BENCH_CZECH_NAMES may name another table of the same format.
            const QString names = qEnvironmentVariable("MORVELINA_BENCH_CZECH_NAMES",
                                                       QStringLiteral(MORVELINA_SOURCE_DIR
                                                                      "/tests/fixtures/nutrition/PotravinyCesky.tsv"));
            QFile f(names);
            if (f.open(QIODevice::ReadOnly))
                for (const QString& line : TextEncoding::splitLines(QString::fromUtf8(f.readAll())).mid(1)) {
                    const QStringList c = line.split(QLatin1Char('\t'));
                    if (c.size() >= 5)
                        loaded.pridatCeskyNazev(c[0], c[1], c[2].toInt(), c[3].toDouble(), c[4]);
                }
        }
        return loaded;
    }();
    return t;
}

bool ready(benchmark::State& state)
{
    Dialogs::setTestMode(true);
    if (!folder().ok() || !Vyziva::ZajistitTabulky(*Spojeni())) {
        state.SkipWithError("the generated database could not be made");
        return false;
    }
    return true;
}

void WorkOutEveryRecipe(benchmark::State& state)
{
    if (!ready(state))
        return;
    const Vyziva::Tabulka& t = table();
    qint64 done = 0;
    for (auto _ : state) {
        Spojeni()->exec(QStringLiteral("DELETE FROM NutricniStav"));
        done = 0;
        for (qint64 n; (n = Vyziva::Dohnat(*Spojeni(), t, 2000)) > 0;)
            done += n;
        if (done != kRecipes)
            state.SkipWithError("not every recipe was worked out");
    }
    state.counters["recipes"] = static_cast<double>(done);
    state.counters["recipes_per_s"] = benchmark::Counter(static_cast<double>(done), benchmark::Counter::kIsRate);
}

void WorkOutTextsInMemory(benchmark::State& state)
{
    if (!ready(state))
        return;
    const Vyziva::Tabulka& t = table();
    QStringList texts;
    {
        SqlQuery q(*Spojeni(), QStringLiteral("SELECT Suroviny FROM Recepty"));
        while (q.next())
            texts << q.text(0);
    }
    qint64 lines = 0, counted = 0;
    for (auto _ : state) {
        lines = counted = 0;
        for (const QString& text : texts) {
            const Vyziva::Vysledek v = Vyziva::Spocitat(t, text, 4);
            lines += v.surovin;
            counted += v.surovin - v.nezapocteno;
        }
    }
    state.counters["recipes"] = static_cast<double>(texts.size());
    state.counters["lines_counted_pct"] = lines ? 100.0 * static_cast<double>(counted) / static_cast<double>(lines) : 0;
}

void FoodTablesAtStart(benchmark::State& state)
{
    Dialogs::setTestMode(true);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("data.dnk"));
    QFile::copy(QStringLiteral(MORVELINA_PRISTINE_DIR "/data.dnk"), file);
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    QString why;
    auto db = SqlConnection::open(file, AppConfig::databasePassword(), &why);
    const QString shipped = QStringLiteral(MORVELINA_STAGE_DIR "/bdf.ctf");
    // The first start compares the tables and keeps what it compared with.
    if (!db || !Vyziva::ObnovitPotraviny(*db, shipped, &why)) {
        state.SkipWithError(qPrintable(why));
        return;
    }
    // state.range(0) 1: the shipped file is new to the database, whose tables are compared with
    // its tables (and found equal).
    for (auto _ : state) {
        if (state.range(0) == 1)
            db->exec(QStringLiteral("DELETE FROM PotravinySablona"));
        if (!Vyziva::ObnovitPotraviny(*db, shipped, &why))
            state.SkipWithError(qPrintable(why));
    }
}

BENCHMARK(FoodTablesAtStart)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(WorkOutEveryRecipe)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(WorkOutTextsInMemory)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
