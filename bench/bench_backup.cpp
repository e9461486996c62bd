// Backup and restore of a database of 100,000 recipes (MORVELINA_BENCH_RECIPES sets another number).
// The program folder is a temporary copy of the staged one (build/Morvelina, or $MORVELINA_STAGE).
#include "RecipeGenerator.h"

#include "core/Backup.h"
#include "core/Database.h"
#include "core/DatabaseOpening.h"
#include "core/Dialogs.h"
#include "core/ProgramFolder.h"
#include "core/Restore.h"
#include "core/SqlConnection.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <random>
#include <sqlite3.h>

namespace {
// Times a full backup and a full restore of a generated recipe database. main calls prepare once,
// which copies the staged files into a temporary folder, opens the database there, fills it and
// makes a first backup. The outcome is kept in the one Setup object that both benchmarks read, and
// they skip themselves unless its ok flag is set. The database stays open through all timings and
// is closed before the temporary folder goes at program exit.
const int kRecipes = bench::RecipeCount();

// The fallback path is relative to the executable, so a QCoreApplication must exist before this is
// called.
QString stageFolder()
{
    const QByteArray env = qgetenv("MORVELINA_STAGE");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../Morvelina");
}

// QFile::copy does not overwrite, so the target folder must not hold these files yet; the first
// failed copy ends the work with false.
bool copyStage(const QString& from, const QString& to)
{
    for (const char* name : {"data.dnk", "bdf.ctf"})
        if (!QFile::copy(from + QLatin1Char('/') + QLatin1String(name), to + QLatin1Char('/') + QLatin1String(name)))
            return false;
    return true;
}

// Recipes of a realistic make: a name, ten ingredient lines, a procedure of about a thousand
// characters, now and then a note, an author and a picture; every 5000th has a very long text.
void insertRecipes(SqlConnection& db, int count)
{
    static const char* words[] = {"kuře",   "švestky", "žloutek", "řízek",    "čočka",     "mouka", "máslo",
                                  "cukr",   "mléko",   "cibule",  "česnek",   "pečeně",    "koláč", "mák",
                                  "tvaroh", "smetana", "rýže",    "brambory", "O'Brienův", "kmín"};
    // The fixed seed gives repeated runs of one build the same recipes for the same count, which
    // keeps their timings comparable.
    std::mt19937 rng(2024);
    auto text = [&](int n) {
        QString s;
        for (int i = 0; i < n; ++i) {
            if (i)
                s += QLatin1Char(' ');
            s += QString::fromUtf8(words[rng() % std::size(words)]);
        }
        return s;
    };
    // One transaction around all inserts spares SQLite a commit to disk for each recipe.
    db.exec(QStringLiteral("BEGIN"));
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db.handle(),
                       "INSERT INTO Recepty (ID,Nazev,Kategorie,CasovaNarocnost,Narocnost,Autor,Puvod,Hodnoceni,PocetOsob,"
                       "Suroviny,Postup,Poznamka,Obrazek,Vyzkouseno,Oblibeny,Neprepocitavat,Datum,Odeslano,AktualNet) "
                       "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                       -1, &st, nullptr);
    auto bindText = [&](int col, const QString& v) {
        const QByteArray u = v.toUtf8();
        // SQLITE_TRANSIENT makes SQLite take its own copy, needed because u is destroyed when the
        // lambda returns, before the statement is stepped.
        sqlite3_bind_text(st, col, u.constData(), u.size(), SQLITE_TRANSIENT);
    };
    for (int n = 0; n < count; ++n) {
        sqlite3_reset(st);
        // A reset keeps the old bindings. Without this call a recipe given no author, note or
        // picture would inherit the previous recipe's; cleared columns are stored as NULL.
        sqlite3_clear_bindings(st);
        const QString id = QStringLiteral("A1B2C3D4%1").arg(n);
        bindText(1, id);
        bindText(2, text(3));
        sqlite3_bind_int(st, 3, 1 + int(rng() % 18));
        sqlite3_bind_int(st, 4, int(rng() % 180));
        sqlite3_bind_int(st, 5, int(rng() % 4));
        if (rng() % 3 == 0)
            bindText(6, text(2));
        sqlite3_bind_int(st, 7, int(rng() % 3));
        sqlite3_bind_int(st, 8, int(rng() % 4));
        sqlite3_bind_int(st, 9, 4);
        QStringList lines;
        for (int l = 0; l < 10; ++l)
            lines << QStringLiteral("%1 g ").arg(rng() % 500) + text(2);
        bindText(10, lines.join(QStringLiteral("\r\n")));
        QString procedure = text(150);
        // Recipe 0 counts too, so even a small collection has one long text; 100,000 recipes have
        // 20 of them (0, 5000, up to 95,000).
        if (n % 5000 == 0)
            while (procedure.size() < 120000)
                procedure += QStringLiteral("\r\n") + text(150);
        bindText(11, procedure);
        if (rng() % 4 == 0)
            bindText(12, text(20));
        if (rng() % 3 == 0)
            bindText(13, id + QStringLiteral(".jpg"));
        // Columns of 0 or 1; 17 is left out because it is Datum, bound below with a number from
        // 40000 to 44999.
        for (int col : {14, 15, 16, 18, 19})
            sqlite3_bind_int(st, col, int(rng() % 2));
        sqlite3_bind_int(st, 17, 40000 + int(rng() % 5000));
        sqlite3_step(st);
    }
    sqlite3_finalize(st);
    db.exec(QStringLiteral("COMMIT"));
}

// The QTemporaryDir deletes the folder with the database and its backups when this object is
// destroyed; ok stays false until prepare has made its backup.
struct Setup {
    QTemporaryDir folder;
    QString backupFolder;
    bool ok = false;
};

// Created on the first call, which comes from prepare, and destroyed after main has returned.
Setup& setup()
{
    static Setup s;
    return s;
}

bool prepare()
{
    Setup& s = setup();
    if (!s.folder.isValid() || !copyStage(stageFolder(), s.folder.path())) {
        std::fprintf(stderr, "bench_backup: the staged program folder was not found (%s)\n", qPrintable(stageFolder()));
        return false;
    }
    // The folder has to be set before the database is opened, so that the temporary copy is filled
    // and not the staged original.
    SetProgramFolder(s.folder.path());
    Dialogs::setTestMode(true);
    OtevreniDatabaze();
    if (ChybaDatabaze() || !Spojeni())
        return false;
    insertRecipes(*Spojeni(), kRecipes);
    s.backupFolder = s.folder.path() + QStringLiteral("/zaloha/");
    QDir().mkpath(s.backupFolder);
    // One backup to restore from, made before the timings.
    QString f = s.backupFolder;
    // With this backup in place BM_Restore does not depend on BM_Backup, which a benchmark filter
    // may leave out.
    s.ok = ZalohaDat(f, false);
    std::fprintf(stderr, "bench_backup: %d recipes, data.dnk %.1f MB\n", kRecipes,
                 QFileInfo(s.folder.path() + QStringLiteral("/data.dnk")).size() / 1048576.0);
    return s.ok;
}

void BM_Backup(benchmark::State& state)
{
    if (!setup().ok) {
        state.SkipWithError("set-up failed");
        return;
    }
    for (auto _ : state) {
        // A fresh copy for each pass, so the shared path stays the same whatever the call does
        // with its argument.
        QString folder = setup().backupFolder;
        if (!ZalohaDat(folder, false))
            state.SkipWithError("backup failed");
    }
    state.counters["recipes"] = kRecipes;
}

void BM_Restore(benchmark::State& state)
{
    if (!setup().ok) {
        state.SkipWithError("set-up failed");
        return;
    }
    for (auto _ : state) {
        // The file name and the answer are for the next dialog only, so both are set again before
        // each restore.
        Dialogs::setNextFileName(setup().backupFolder + QStringLiteral("databackup.dnk"));
        Dialogs::setNextAnswer(Msg::Yes);
        QString folder = setup().backupFolder;
        if (!ObnovaDat(folder, false))
            state.SkipWithError("restore failed");
    }
    state.counters["recipes"] = kRecipes;
}
}

// Real time counts the waiting for the disk, which CPU time would miss; three fixed passes keep
// the run short with a large database.
BENCHMARK(BM_Backup)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Restore)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Runs after the arguments are checked, so a mistyped option ends the program before the slow
    // filling.
    if (!prepare())
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    UzavreniDatabaze();
    benchmark::Shutdown();
    return 0;
}
