// Keeping 10,000 recipes with pictures in step through a WebDAV server: Debian's Apache with
// mod_dav on 127.0.0.1, as the household's Nextcloud would be. The first run of the machine that
// holds them (every recipe sent), the first run of a second machine (every recipe received), a
// run with nothing changed, and a run after one recipe changed, on both sides.
// MORVELINA_BENCH_RECIPES sets another number of recipes. The machine's load average at the
// start of each run is reported beside it (the machine may be shared).
#include "BenchSetup.h"
#include "RecipeGenerator.h"
#include "support/DavServer.h"

#include "core/Database.h"
#include "core/DatabaseOpening.h"
#include "core/ProgramFolder.h"
#include "core/RecipeStore.h"
#include "core/Startup.h"
#include "sync/SyncRun.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <cstdio>

namespace {
// The default here is 10,000; bench::RecipeCount() is asked only when the variable is set.
const int kRecipes = qEnvironmentVariableIsSet("MORVELINA_BENCH_RECIPES") ? bench::RecipeCount() : 10000;

// Both point to static objects inside prepare(), so they are null until it has run. Machine 0
// holds the generated recipes; machine 1 starts without them.
QTemporaryDir* machines[2];
DavServer* server;

// Takes the first field of /proc/loadavg, so "0.52 0.40 0.31 ..." gives 0.52; -1 means that the
// file could not be opened.
double load()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? f.readAll().split(' ').value(0).toDouble() : -1;
}

// Makes machine m the current one. The database is process-wide, so the old one is closed before
// the program folder changes and the new one opened after it.
void use(int m)
{
    UzavreniDatabaze();
    SetProgramFolder(machines[m]->path());
    OtevreniDatabaze();
    bench::LoadCzechAndSettings(machines[m]->path());
}

// Switching to the machine happens in here, so timed() counts closing and opening the database as
// part of each run.
Sync::Report run(int m)
{
    use(m);
    Sync::Outcome refused;
    auto target = Sync::OpenWebDav(server->url(), QString::fromLatin1(DavServer::kUser),
                                   QString::fromLatin1(DavServer::kPassword), &refused);
    Sync::Options o;
    o.device = m == 0 ? QStringLiteral("pracovna") : QStringLiteral("kuchyne");
    // On a connection of its own, as the program's run in the background.
    QString error;
    std::unique_ptr<SqlConnection> db = OpenWorkConnection(Spojeni()->path(), &error);
    if (!db) {
        Sync::Report r;
        r.outcome = {Sync::Fault::Other, 0, error};
        return r;
    }
    return Sync::Synchronize(*db, *target, o);
}

// `before` runs outside the measurement. The reported time comes from the QElapsedTimer alone, as
// the benchmarks use manual time.
void timed(benchmark::State& state, int m, const std::function<void()>& before = {})
{
    for (auto _ : state) {
        state.PauseTiming();
        if (before)
            before();
        const double l = load();
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        const Sync::Report r = run(m);
        // elapsed() gives whole milliseconds and the library wants seconds: 1234 becomes 1.234.
        state.SetIterationTime(t.elapsed() / 1000.0);
        if (!r.ok()) {
            state.SkipWithError(Sync::FaultMessage(r.outcome, server->url()).toUtf8().constData());
            return;
        }
        // Assigned, not added up: after several iterations the counters show the last one.
        state.counters["sent"] = r.sent;
        state.counters["received"] = r.received;
        state.counters["load"] = l;
    }
}

void FirstSyncSending(benchmark::State& state)
{
    timed(state, 0);
}
void FirstSyncReceiving(benchmark::State& state)
{
    timed(state, 1);
}
void NothingChanged(benchmark::State& state)
{
    timed(state, 0);
}
void OneChangedSending(benchmark::State& state)
{
    timed(state, 0, [] {
        // The change has to land in machine 0's database, whichever machine ran last.
        use(0);
        const QString id = ProvedeniSQL(QStringLiteral("SELECT ID FROM Recepty ORDER BY ID LIMIT 1")).toString();
        RecipeStore::Set(id, RecipeStore::Flag::Hodnoceni, 3);
    });
}
void OneChangedReceiving(benchmark::State& state)
{
    timed(state, 1);
}

// Builds the state that every benchmark starts from. The folders and the server are static because
// the benchmarks use them after this function has returned.
bool prepare()
{
    static QTemporaryDir a, b;
    static DavServer dav;
    machines[0] = &a;
    machines[1] = &b;
    server = &dav;
    for (QTemporaryDir* d : machines) {
        QDir().mkpath(d->path() + QStringLiteral("/Pictures"));
        for (const char* name : {"data.dnk"})
            if (!QFile::copy(QStringLiteral(MORVELINA_PRISTINE_DIR "/") + QLatin1String(name),
                             d->path() + QLatin1Char('/') + QLatin1String(name))
                && !QFile::exists(d->path() + QLatin1Char('/') + QLatin1String(name))) {
                std::fprintf(stderr, "bench_sync: no %s in %s\n", name, MORVELINA_PRISTINE_DIR);
                return false;
            }
        // The copy takes over the permissions of its source; a read-only original would leave a
        // database that cannot be written.
        QFile::setPermissions(d->path() + QStringLiteral("/data.dnk"), QFile::ReadOwner | QFile::WriteOwner);
    }
    if (!dav.start()) {
        std::fprintf(stderr, "bench_sync: Apache did not start: %s\n", qPrintable(dav.log()));
        return false;
    }
    // Only machine 0 is filled, which leaves everything for machine 1 to receive.
    use(0);
    if (!Spojeni() || !bench::InsertRecipes(*Spojeni(), kRecipes)) {
        std::fprintf(stderr, "bench_sync: the recipes could not be stored\n");
        return false;
    }
    // A photo's worth of picture for each (about 15 KB of JPEG).
    QImage image(320, 240, QImage::Format_RGB32);
    quint32 x = 7;
    // Noise in the green channel keeps the JPEG from shrinking as a smooth gradient would, and the
    // fixed seed repeats the same picture. The top byte of x divided by 4 is at most 63 and y / 2
    // at most 119, so green stays within 182. The first pixel has x = 3429651764 after wrapping,
    // top byte 204, green 51.
    for (int y = 0; y < image.height(); ++y)
        for (int i = 0; i < image.width(); ++i)
            image.setPixel(i, y, qRgb((i + y) % 256, ((x = x * 1103515245u + 12345u) >> 24) / 4 + y / 2, 128));
    QByteArray jpg;
    QBuffer buffer(&jpg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 70);
    // The name stored here must match the file written below for the same ID.
    Spojeni()->exec(QStringLiteral("UPDATE Recepty SET Obrazek=ID||'.jpg'"));
    SqlQuery q(*Spojeni(), QStringLiteral("SELECT ID FROM Recepty"));
    while (q.next()) {
        QFile f(machines[0]->path() + QStringLiteral("/Pictures/") + q.text(0) + QStringLiteral(".jpg"));
        if (!f.open(QIODevice::WriteOnly) || f.write(jpg) != jpg.size())
            return false;
    }
    std::fprintf(stderr, "bench_sync: %d recipes, pictures of %lld bytes\n", kRecipes, static_cast<long long>(jpg.size()));
    return true;
}
}

// The benchmarks run in the order of registration, and each builds on what the earlier ones left
// on the server and the machines. The first runs have one iteration, since a second would find the
// recipes already in step.
BENCHMARK(FirstSyncSending)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FirstSyncReceiving)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(NothingChanged)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(OneChangedSending)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
// One iteration, as the change can be received only once.
BENCHMARK(OneChangedReceiving)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Must precede QGuiApplication, which picks its platform when constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    Dialogs::setTestMode(true);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (!prepare())
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Closed before the static temporary folders are removed at exit.
    UzavreniDatabaze();
    server->stop();
    return 0;
}
