// Reading the recipe of a saved web page: every page of the folder MORVELINA_WEB_CORPUS (its
// *.testhtml or *.html files, in sub-folders too) read once per iteration; the time reported
// is per page. Without the folder the benchmark is skipped.
#include "exchange/WebRecipe.h"

#include <QDirIterator>
#include <QFile>
#include <benchmark/benchmark.h>

namespace {
QList<QByteArray> pages()
{
    QList<QByteArray> result;
    const QString folder = qEnvironmentVariable("MORVELINA_WEB_CORPUS");
    if (folder.isEmpty())
        return result;
    QDirIterator it(folder, {QStringLiteral("*.testhtml"), QStringLiteral("*.html")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly))
            result << f.readAll();
    }
    return result;
}

void BM_WebRecipePage(benchmark::State& state)
{
    static const QList<QByteArray> corpus = pages();
    if (corpus.isEmpty()) {
        state.SkipWithError("MORVELINA_WEB_CORPUS names no folder of saved pages");
        return;
    }
    qint64 bytes = 0;
    for (auto _ : state) {
        for (const QByteArray& page : corpus) {
            const ReceptZeSchematu r = CteniReceptuStranky(page, QUrl(QStringLiteral("https://example.org/recipe/")));
            benchmark::DoNotOptimize(r.nazev.size());
            bytes += page.size();
        }
    }
    state.SetBytesProcessed(bytes);
    state.SetItemsProcessed(state.iterations() * corpus.size());
    // Time per page: the whole folder divided by its pages.
    state.counters["ms_per_page"] = benchmark::Counter(double(corpus.size()) * state.iterations() / 1000.0,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WebRecipePage)->Unit(benchmark::kMillisecond)->Iterations(2);
}

BENCHMARK_MAIN();
