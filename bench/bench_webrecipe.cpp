// Reading the recipe of a saved web page: the pages of the folder MORVELINA_WEB_CORPUS (its
// *.testhtml or *.html files, in sub-folders too), one per iteration. Without the folder the
// benchmark is skipped.
#include "formats/WebRecipe.h"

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

// One page per iteration, the pages in turn: the time shown is the time of one page.
void BM_WebRecipePage(benchmark::State& state)
{
    static const QList<QByteArray> corpus = pages();
    if (corpus.isEmpty()) {
        state.SkipWithError("MORVELINA_WEB_CORPUS names no folder of saved pages");
        return;
    }
    const QUrl address(QStringLiteral("https://example.org/recipe/"));
    qsizetype i = 0;
    qint64 bytes = 0;
    for (auto _ : state) {
        const QByteArray& page = corpus[i];
        const ReceptZeSchematu r = CteniReceptuStranky(page, address);
        benchmark::DoNotOptimize(r.nazev.size());
        bytes += page.size();
        i = (i + 1) % corpus.size();
    }
    state.SetBytesProcessed(bytes);
    state.counters["pages"] = double(corpus.size());
}
// Every page at least once.
BENCHMARK(BM_WebRecipePage)->Unit(benchmark::kMillisecond)->MinTime(10.0);
}

BENCHMARK_MAIN();
