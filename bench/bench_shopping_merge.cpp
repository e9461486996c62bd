// Building the shopping list from a basket: lines scaled to the servings and like lines merged.
// Target: a basket of 1,000 lines under 50 ms, growing with the basket and not with its square.
#include "core/Settings.h"
#include "printing/ShoppingMerge.h"

#include <QStringList>
#include <benchmark/benchmark.h>

namespace {
// A basket of `lines` ingredient lines as the basket builder writes them: per-person amounts,
// a tenth of the lines without an amount, some marked "@", the same ingredient in several
// recipes with its letters in another case. `distinct` ingredients in all.
QString basket(int lines, int distinct)
{
    static const char* const kUnits[] = {"kg", "g", "dl", "l", "ks", "lžíce", "hrnek", "špetka"};
    static const char* const kNames[] = {"mouky", "cukru",   "mléka",   "másla", "vejce",  "cibule", "česneku", "soli",
                                         "pepře", "smetany", "brambor", "mrkve", "hrachu", "rýže",   "kmínu"};
    QStringList out;
    out.reserve(lines);
    for (int i = 0; i < lines; ++i) {
        const int kind = (i * 7919) % distinct;
        QString name = QString::fromUtf8(kNames[kind % 15]) + QLatin1Char(' ') + QString::number(kind / 15);
        if (i % 3 == 0)
            name[0] = name[0].toUpper();
        const QString unit = QString::fromUtf8(kUnits[kind % 8]);
        if (i % 10 == 0)
            out << name;
        else if (i % 17 == 0)
            out << QStringLiteral("@") + QString::number(i % 5 + 1) + QLatin1Char(' ') + unit + QLatin1Char(' ') + name;
        else
            out << QStringLiteral("0,%1 ").arg(i % 9 + 1) + unit + QLatin1Char(' ') + name;
    }
    return out.join(QStringLiteral("\r\n"));
}

void BM_ShoppingListFromBasket(benchmark::State& state)
{
    const QString b = basket(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const QString slot = Konfigurace(Setting::PouzivatPrepocitaniReceptu);
    const int servings = PocetPorci();
    Konfigurace(Setting::PouzivatPrepocitaniReceptu) = QStringLiteral("True");
    PocetPorci() = 4;
    qsizetype lines = 0;
    for (auto _ : state) {
        QStringList list = SestaveniNakupnihoSeznamu(b);
        lines = list.size();
        benchmark::DoNotOptimize(list);
    }
    state.counters["merged_lines"] = static_cast<double>(lines);
    Konfigurace(Setting::PouzivatPrepocitaniReceptu) = slot;
    PocetPorci() = servings;
}

// Typical baskets (a hundred kinds of ingredient) and baskets in which no two lines merge.
BENCHMARK(BM_ShoppingListFromBasket)
    ->Args({1000, 100})
    ->Args({1000, 1000})
    ->Args({10000, 100})
    ->Args({10000, 10000})
    ->Unit(benchmark::kMillisecond);
}

BENCHMARK_MAIN();
