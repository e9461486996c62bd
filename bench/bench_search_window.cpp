// The search window's Find over 100,000 recipes (MORVELINA_BENCH_RECIPES sets another number): from the click to the main
// window's filled grid (condition, list query, grid, stored last search, heading). Target: under 200 ms.
//
// Runs on a copy of the staged program folder (build/Morvelina, or MORVELINA_STAGE) with a
// generated recipe collection, on Qt's offscreen platform.
#include "ProcessTools.h"
#include "RecipeGenerator.h"

#include "core/Categories.h"
#include "core/Database.h"
#include "core/DatabaseOpening.h"
#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/ProgramFolder.h"
#include "core/Settings.h"
#include "core/SqlConnection.h"
#include "mainwindow/FMain.h"
#include "recipes/FSearch.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {
// Read once before main(), so the number of recipes generated and the "recipes" counter come from
// the same value.
const int kRecipes = bench::RecipeCount();

// With the two lists below this gives 20 x 15 x 10 = 3,000 different names, the empty third part
// counted once, so in a large collection many recipes share a name.
const char* const kFirst[] = {"Kuřecí",    "Vepřová",   "Hovězí",    "Zeleninová", "Bramborová", "Rybí",    "Houbová",
                              "Čočková",   "Krůtí",     "Jehněčí",   "Sýrová",     "Fazolová",   "Rajská",  "Dýňová",
                              "Česneková", "Špenátová", "Kapustová", "Telecí",     "Smetanová",  "Pikantní"};
const char* const kSecond[] = {"polévka", "směs", "omáčka",    "pečeně", "rizoto",        "placka", "nákyp",  "guláš",
                               "roláda",  "kaše", "pomazánka", "sekaná", "zapékaná mísa", "salát",  "paštika"};
// Three empty entries of twelve leave about a quarter of the names without a third part. The
// others start with their own space, because the name is joined without one there.
const char* const kThird[] = {"",
                              "",
                              "",
                              " se smetanou",
                              " s knedlíkem",
                              " po selsku",
                              " na víně",
                              " s rýží",
                              " s bramborem",
                              " na česneku",
                              " podle babičky",
                              " na grilu"};
// Each entry starts with its unit, as generateRecipes() puts only a number and a space before it:
// "250 g hladké mouky". The searches below look for "cibule", "mrkve" and "hladké mouky", so
// changing those entries changes what they find.
const char* const kIngredients[] = {"g hladké mouky", "ks vejce",         "ml mléka",        "g másla",
                                    "ks cibule",      "stroužky česneku", "g mrkve",         "g brambor",
                                    "ml smetany",     "g kuřecích prsou", "g vepřové plece", "g hovězího zadního",
                                    "g rýže",         "g těstovin",       "lžíce oleje",     "g sýra",
                                    "ks rajčat",      "g špenátu",        "g hub",           "lžička soli",
                                    "špetka pepře",   "g celeru",         "ks papriky",      "g cukru",
                                    "dl vývaru",      "lžíce petrželky",  "g slaniny",       "ks bobkového listu"};
const char* const kSteps[] = {"Cibuli nakrájíme nadrobno a zpěníme na oleji.",
                              "Přidáme maso a opečeme ze všech stran dozlatova.",
                              "Zalijeme vývarem a dusíme doměkka.",
                              "Zeleninu očistíme a nakrájíme na kostičky.",
                              "Vše dochutíme solí a pepřem.",
                              "Podáváme teplé s čerstvým pečivem.",
                              "Necháme vychladnout a nakrájíme na plátky.",
                              "Pečeme v předehřáté troubě asi 40 minut."};

// The array is taken by reference so that its length N is deduced; a list can grow or shrink
// without any other change here.
template <class T, size_t N>
const T& pick(QRandomGenerator& rnd, const T (&list)[N])
{
    // The upper bound is exclusive, so the index runs from 0 to N - 1.
    return list[rnd.bounded(static_cast<quint32>(N))];
}

// Needs the QApplication to exist, because the fallback is worked out from the executable's
// folder: a program in build/bench looks in build/Morvelina.
QString stageFolder()
{
    const QString fromEnv = qEnvironmentVariable("MORVELINA_STAGE");
    if (!fromEnv.isEmpty())
        return fromEnv;
    return QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../Morvelina")).absolutePath();
}

// A collection with the spread of a real one: names from a few hundred combinations,
// six to twelve ingredient lines, a procedure, every category, dates over ten years.
bool generateRecipes(int count)
{
    // One transaction holds all the inserts; without it each INSERT would be committed by itself,
    // which is far slower for this many rows.
    SqlConnection* db = Spojeni();
    if (!db || !db->exec(QStringLiteral("BEGIN")))
        return false;
    // The fixed seed repeats the same draws in every run, so timings are taken over like data. A
    // draw added or removed below shifts all that follow and changes the recipes.
    QRandomGenerator rnd(20240611);
    // Keeps only the numbers that JeKategorie() accepts. At least one must pass, since every
    // recipe takes its category from this list; prepare() loads the categories before calling
    // here.
    QList<int> categories;
    for (int n = 1; n <= 82; ++n)
        if (JeKategorie(n))
            categories << n;
    // Dates are stored as whole days counted from 30 December 1899, so 1 January 1900 is 2.
    const int today = static_cast<int>(QDate(1899, 12, 30).daysTo(QDate::currentDate()));
    for (int i = 0; i < count; ++i) {
        // Every category is equally likely. In category 2 about 72% of the names get "polévka":
        // 70% directly and one in fifteen of the rest. Elsewhere it is one in fifteen.
        const int category = categories.at(static_cast<int>(rnd.bounded(static_cast<quint32>(categories.size()))));
        // Most recipes of the soups category are soups.
        const QString second = category == 2 && rnd.bounded(10) < 7 ? QStringLiteral("polévka")
                                                                    : QString::fromUtf8(pick(rnd, kSecond));
        const QString name = QString::fromUtf8(pick(rnd, kFirst)) + QLatin1Char(' ') + second
                             + QString::fromUtf8(pick(rnd, kThird));
        QStringList lines;
        const int n = 6 + static_cast<int>(rnd.bounded(7));
        for (int k = 0; k < n; ++k)
            lines << QString::number(1 + rnd.bounded(500)) + QLatin1Char(' ') + QString::fromUtf8(pick(rnd, kIngredients));
        QStringList steps;
        for (int k = 0; k < 4; ++k)
            steps << QString::fromUtf8(pick(rnd, kSteps));
        // Each arg() fills the lowest-numbered marker left, so the calls must follow the column
        // order. Texts already put in are scanned again by later calls, so the word lists must not
        // contain "%" followed by a digit. The ID is padded to at least six digits: 42 becomes
        // B000042, and 1,000,000 becomes B1000000, still unique.
        const QString sql = QStringLiteral("INSERT INTO Recepty (ID, Nazev, Kategorie, CasovaNarocnost, Narocnost, "
                                           "Hodnoceni, Autor, Puvod, PocetOsob, Suroviny, Postup, Vyzkouseno, Datum) "
                                           "VALUES (%1, %2, %3, %4, %5, %6, %7, %8, 4, %9, %10, %11, %12)")
                                .arg(HodnotaSQL(QStringLiteral("B%1").arg(i, 6, 10, QLatin1Char('0'))), HodnotaSQL(name))
                                .arg(category)
                                .arg(5 + rnd.bounded(240))
                                .arg(rnd.bounded(4))
                                .arg(rnd.bounded(4))
                                .arg(HodnotaSQL(rnd.bounded(3) == 0 ? QStringLiteral("Jana Nováková") : QString()))
                                .arg(rnd.bounded(3))
                                .arg(HodnotaSQL(lines.join(QStringLiteral("\r\n"))),
                                     HodnotaSQL(steps.join(QLatin1Char(' '))))
                                .arg(rnd.bounded(2))
                                .arg(today - static_cast<int>(rnd.bounded(3650)));
        if (!db->exec(sql))
            return false;
    }
    return db->exec(QStringLiteral("COMMIT"));
}

// Owns the temporary program folder, which QTemporaryDir deletes together with this object. The
// flag is set only when every step of prepare() has succeeded.
struct Environment {
    QTemporaryDir dir;
    bool ready = false;
};
// A plain pointer, so that main() decides when the folder goes: after the database in it is
// closed.
Environment* env = nullptr;

// Any failing step returns false with the environment not ready; the benchmarks still run then,
// and run() reports an error for each.
bool prepare()
{
    env = new Environment;
    if (!env->dir.isValid() || !bench::CopyStage(stageFolder(), env->dir.path(), false)) {
        std::fprintf(stderr, "No staged program folder at %s (build the project first).\n", qPrintable(stageFolder()));
        return false;
    }
    SetProgramFolder(env->dir.path());
    Dialogs::setTestMode(true);
    OtevreniDatabaze();
    if (ChybaDatabaze())
        return false;
    // The language is read straight from the table because the texts are loaded before
    // NacteniKonfigurace() reads the settings.
    Konfigurace(Setting::Langue) = VariantText(
        ProvedeniSQL(QStringLiteral("SELECT ValueN FROM Nastaveni WHERE NameN = 'Langue'")));
    NacteniLokalizace();
    NacteniKategorii();
    NacteniKonfigurace();
    if (!generateRecipes(kRecipes))
        return false;
    // As the program starts on this file: a fresh connection whose page cache is sized for it.
    UzavreniDatabaze();
    OtevreniDatabaze();
    if (ChybaDatabaze())
        return false;
    // The window is created once the recipes exist, and its pending show events are handled here
    // so that they don't fall into the first timed search.
    FMain* main = FMain::instance();
    main->show();
    QApplication::processEvents();
    env->ready = true;
    return true;
}

// Name, two ingredient words and one category, the rest of the window as it opens.
FSearch* searchWindow(bool withCategory, const char* name = "polévka", const char* ingredients = "cibule mrkve")
{
    // findChild() returns null for an unknown name and the results are used at once, so these
    // names must match the window's object names.
    FSearch* s = FSearch::instance();
    s->findChild<QLineEdit*>(QStringLiteral("FTNazev"))->setText(QString::fromUtf8(name));
    s->findChild<QLineEdit*>(QStringLiteral("FTSuroviny"))->setText(QString::fromUtf8(ingredients));
    auto* onOff = s->findChild<QCheckBox*>(QStringLiteral("FCKategorie"));
    auto* list = s->findChild<CheckList*>(QStringLiteral("FTKategorie"));
    // Clicked only when the state differs, since an earlier benchmark may have left the box either
    // way. Unlike setChecked(), click() also emits clicked(), as a user's click does.
    if (onOff->isChecked() != withCategory)
        onOff->click();
    list->setChecked(0, false); // clears every category
    // The row is looked up by the category's name, so the list's order need not follow the
    // category numbers. It is ticked even when the box is off, which leaves the box as the only
    // difference between the two searches.
    list->setChecked(static_cast<int>(list->texts().indexOf(NazvyKategorii(2))), true);
    return s;
}

// Filling in the search window stays outside the timed loop; each iteration repeats the same
// search over unchanged recipes.
void run(benchmark::State& state, bool withCategory, const char* name = "polévka", const char* ingredients = "cibule mrkve")
{
    if (!env || !env->ready) {
        state.SkipWithError("no test collection");
        return;
    }
    FSearch* s = searchWindow(withCategory, name, ingredients);
    FMain* main = FMain::instance();
    for (auto _ : state) {
        s->Hledat();
        benchmark::DoNotOptimize(main->grid()->rows());
    }
    // Taken from the grid after the last search, to show how many hits the time belongs to.
    state.counters["found"] = main->grid()->rows();
    state.counters["recipes"] = kRecipes;
}

void BM_FindNameIngredientsCategory(benchmark::State& state)
{
    run(state, true);
}
BENCHMARK(BM_FindNameIngredientsCategory)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same words without the category: every recipe is read.
void BM_FindNameIngredientsAllCategories(benchmark::State& state)
{
    run(state, false);
}
BENCHMARK(BM_FindNameIngredientsAllCategories)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A name and two ingredient words as written in the recipes, and the same typed without
// diacritics (which also find the words with them), over every recipe.
void BM_FindAccentedWords(benchmark::State& state)
{
    // Both ingredient words come from a single entry of kIngredients, unlike "cibule mrkve", which
    // needs two different lines in a recipe.
    run(state, false, "polévka", "hladké mouky");
}
BENCHMARK(BM_FindAccentedWords)->Unit(benchmark::kMillisecond)->MinTime(2.0);
void BM_FindWordsWithoutDiacritics(benchmark::State& state)
{
    // The generated recipes contain neither "polevka" nor "hladke", so a hit among them depends on
    // matching across diacritics.
    run(state, false, "polevka", "hladke mouky");
}
BENCHMARK(BM_FindWordsWithoutDiacritics)->Unit(benchmark::kMillisecond)->MinTime(2.0);
}

int main(int argc, char** argv)
{
    // Must be set before the QApplication is constructed, which picks its platform then. A value
    // already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Initialize() has removed the arguments it knows; anything left ends the program before the
    // long preparation starts.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (!prepare())
        std::fprintf(stderr, "Preparing the recipe collection failed.\n");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The windows go first, while the application and database still exist; then the database is
    // closed, and only then does deleting env remove the folder that holds its file.
    FSearch::unload();
    FMain::destroy();
    UzavreniDatabaze();
    delete env;
    return 0;
}
