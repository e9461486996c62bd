// The DOS recipe program's text files of a large collection: reading 100,000 generated recipes
// through the reader (decoding included), and writing and encoding 100,000.
#include "core/RecipeRecords.h"
#include "formats/MealMasterReader.h"
#include "formats/MealMasterWriter.h"

#include <benchmark/benchmark.h>

namespace {
constexpr int kRecipes = 100000;

// Only the name depends on n. The ingredient lines mix a decimal comma, ranges, a heading without
// an amount and accented units, so the writer meets more than one kind of line.
ZaznamReceptu recipe(int n)
{
    ZaznamReceptu r;
    r.Nazev = QStringLiteral("Crème brûlée number %1").arg(n);
    r.Kategorie = QStringLiteral("Desserts, French");
    r.PocetOsob = QStringLiteral("4");
    r.Suroviny = QStringLiteral("1,5 hrnek heavy cream\r\n4 ks egg yolks\r\n0,5 lžička vanilla extract\r\n"
                                "1-2 lžíce orange zest, finely grated\r\nTopping:\r\n200-250 g brown sugar\r\n"
                                "1 špetka salt");
    r.Postup = QStringLiteral("Heat the cream with the vanilla until it just simmers, then take it off the heat "
                              "and let it stand for ten minutes.\r\n"
                              "Whisk the yolks with the zest and pour in the hot cream in a thin stream.\r\n"
                              "Bake in a water bath at 150 °C for 40 minutes, chill, sprinkle with sugar and "
                              "caramelise under the grill.");
    return r;
}

// The amount fills columns 1 to 7, the unit 9 and 10, and the text starts at 12: 500, g and Flour
// give four blanks, "500 g", two blanks and "Flour". Longer values are not cut and would shift the
// text.
QString ing(const QString& amount, const QString& code, const QString& text)
{
    return amount.rightJustified(7) + QLatin1Char(' ') + code.leftJustified(2) + QLatin1Char(' ') + text;
}

// The right ingredient starts at column 41. The 16 characters of the flour line get 24 blanks
// before the salt; a left part longer than 40 would push the right one out of its column.
QString two(const QString& left, const QString& right)
{
    return (right.isEmpty() ? left : left.leftJustified(40) + right) + QStringLiteral("\r\n");
}

// A file of 100,000 recipes: half as our writer writes them, half with two-column ingredients
// as the old program writes them; CP850, CR LF.
const QByteArray& file()
{
    static const QByteArray bytes = [] {
        QString text;
        text.reserve(kRecipes * 1200);
        // Each pass adds two recipes, so 50,000 passes make 100,000. An odd kRecipes would leave
        // the file one short, and BM_ReadRecipes would report lost recipes.
        for (int n = 0; n < kRecipes / 2; ++n) {
            text += ZapisMM(recipe(n));
            text += QStringLiteral("MMMMM----- Recipe via Meal-Master (tm) v8.05\r\n\r\n"
                                   "      Title: Two columns %1\r\n Categories: Soups\r\n   Servings: 6\r\n\r\n")
                        .arg(n);
            text += two(ing("500", "g", "Flour"), ing("1 1/2", "t", "Salt"));
            text += two(ing("1", "l", "Water"), ing("1-2", "T", "Oil"));
            text += two(ing("", "", "-cold"), QString());
            // The hex escape ends at the l of "let", which is no hex digit; a following digit or a
            // letter from a to f would be taken into it.
            text += QStringLiteral("\r\nMix, knead,\x14let rise and bake.\r\n\r\nMMMMM\r\n\r\n");
        }
        return KodovaniMM(text, QStringLiteral("CP850"));
    }();
    return bytes;
}
}

static void BM_ReadRecipes(benchmark::State& state)
{
    // Fetched before the loop, so that making and encoding the file on the first call is not
    // measured.
    const QByteArray& bytes = file();
    for (auto _ : state) {
        const QString text = DekodovaniMM(bytes, QStringLiteral("CP850"));
        qint64 read = 0, refused = 0;
        // The comparison adds 1 or 0, so a recipe read without ingredients is missing from the
        // count and fails the check below, just as a refused one does.
        CteniMealMaster(
            text, [&](ReceptMM&& r) { read += r.suroviny.size() > 0; }, [&](OdmitnutyMM&&) { ++refused; });
        if (read != kRecipes || refused != 0)
            state.SkipWithError("recipes lost");
        benchmark::DoNotOptimize(read);
    }
    state.counters["recipes"] = kRecipes;
    state.counters["MB"] = bytes.size() / 1e6;
}
BENCHMARK(BM_ReadRecipes)->Unit(benchmark::kMillisecond)->Iterations(3);

static void BM_WriteRecipes(benchmark::State& state)
{
    // The records are made before the loop, which leaves only writing, encoding and joining the
    // bytes in the measured time.
    QVector<ZaznamReceptu> recipes;
    recipes.reserve(kRecipes);
    for (int n = 0; n < kRecipes; ++n)
        recipes.append(recipe(n));
    // As an export writes a file: recipe by recipe, each encoded as it is written.
    for (auto _ : state) {
        QByteArray bytes;
        for (const ZaznamReceptu& r : recipes)
            bytes += KodovaniMM(ZapisMM(r), QStringLiteral("CP850"));
        benchmark::DoNotOptimize(bytes.constData());
        state.counters["MB"] = bytes.size() / 1e6;
    }
    state.counters["recipes"] = kRecipes;
}
BENCHMARK(BM_WriteRecipes)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
