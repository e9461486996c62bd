// The print document and the basket of 200 generated recipes, as the print-queue command
// builds them from 200 marked rows. Target: the print document under one second, the basket
// well under that, also when the document already holds a line break inside a paragraph.
#include "BenchSetup.h"
#include "RecipeGenerator.h"

#include "core/PickedRecipes.h"
#include "printing/PrintDocument.h"
#include "printing/RichDocument.h"
#include "printing/ShoppingBasket.h"

#include <QGuiApplication>
#include <QStringList>
#include <QTextDocument>
#include <benchmark/benchmark.h>

namespace {
constexpr int kRecipes = 1000;
constexpr int kQueued = 200;

// The generated recipes with the language texts; the queue of the first kQueued IDs.
const QString* queue()
{
    static bench::GeneratedProgramFolder folder(QStringLiteral(MORVELINA_PRISTINE_DIR), kRecipes);
    static const QString ids = [] {
        if (!folder.ok())
            return QString();
        bench::LoadCzechAndSettings(folder.path());
        if (!OtevreniVysledku(QStringLiteral("SELECT ID FROM Recepty ORDER BY Nazev LIMIT %1;").arg(kQueued)))
            return QString();
        QStringList list;
        for (ResultSet& rs = VysledekDotazu(); !rs.eof(); rs.moveNext())
            list << rs.text(0);
        return list.join(QLatin1Char(','));
    }();
    return ids.isEmpty() ? nullptr : &ids;
}

void BM_PrintDocument(benchmark::State& state)
{
    const QString* ids = queue();
    if (!ids) {
        state.SkipWithError("no generated recipes");
        return;
    }
    const bool lineBreak = state.range(0) != 0;
    int length = 0;
    for (auto _ : state) {
        state.PauseTiming();
        RichDocument d;
        d.document()->setUndoRedoEnabled(false);
        // As a window's editor would leave it: a Shift+Enter break inside the first paragraph.
        if (lineBreak && !d.setRtf(QByteArray("{\\rtf1\\ansi Na\\line stole\\par}")))
            state.SkipWithError("no RTF");
        VybraneID() = *ids;
        TiskFrontaID().clear();
        state.ResumeTiming();
        TiskReceptu(d, nullptr);
        length = d.length();
        benchmark::DoNotOptimize(length);
    }
    state.counters["characters"] = length;
}

void BM_Basket(benchmark::State& state)
{
    const QString* ids = queue();
    if (!ids) {
        state.SkipWithError("no generated recipes");
        return;
    }
    int length = 0;
    for (auto _ : state) {
        state.PauseTiming();
        RichDocument d;
        d.document()->setUndoRedoEnabled(false);
        VybraneID() = *ids;
        KosikFrontaID().clear();
        state.ResumeTiming();
        NakupniKosik(d, nullptr);
        length = d.length();
        benchmark::DoNotOptimize(length);
    }
    state.counters["characters"] = length;
}

BENCHMARK(BM_PrintDocument)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Basket)->Unit(benchmark::kMillisecond)->Iterations(3);
}

int main(int argc, char** argv)
{
    return bench::RunOffscreen<QGuiApplication>(argc, argv);
}
