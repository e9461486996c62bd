// The meal planner's search on the user's path: the real program in a process of its own on Qt's
// offscreen platform, the planner opened from the toolbar, the main course's restrictions typed
// key by key into its form (ingredients, forbidden ingredients, a category), the other courses
// set to none, then Next until the proposal; timed from that Next until the main course's list
// of candidates is filled and painted. Five kinds of search, 24 different searches each, each
// once, every number of candidates checked against the plain SQL of the restrictions; the median
// and the slowest of each kind. Over 100,000 recipes (MORVELINA_BENCH_RECIPES sets another
// number).
#include "UserPaths.h"

#include "menuplanner/MenuRestrictions.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {
using bench::Search;

// The planner's restrictions: ingredients, forbidden ingredients and a category of the main
// course (0: every category of the course).
std::string plannerLine(const Search& s)
{
    return std::string("planner\t") + s.suroviny + '\t' + s.zakazane + '\t'
           + (s.kategorie > 0 ? std::to_string(s.kategorie) : std::string()) + '\n';
}

const std::vector<bench::SearchKind>& kinds()
{
    static std::deque<std::string> negated;
    static const std::vector<bench::SearchKind> k = [] {
        const std::vector<bench::SearchKind>& all = bench::SearchKinds();
        // The categories of the main course that have recipes of their own (21 is its heading).
        static const int mainCourse[] = {22, 23, 24, 26, 27, 30, 31, 33, 35, 36, 38, 40, 41, 44};
        std::vector<bench::SearchKind> out{{"one_word", all[0].searches},
                                           {"two_words", all[1].searches},
                                           {"category_and_word", {}},
                                           {"forbidden_word", all[5].searches},
                                           {"word_that_must_not_occur", {}}};
        for (size_t i = 0; i < all[0].searches.size(); ++i) {
            out[2].searches.push_back({"", all[2].searches[i].suroviny, "", mainCourse[i % std::size(mainCourse)]});
            negated.push_back(std::string("-") + all[0].searches[i].suroviny);
            out[4].searches.push_back({"", negated.back().c_str(), "", 0});
        }
        return out;
    }();
    return k;
}

// The plain SQL of a search's restrictions: its words as the search window writes them, and
// the category or the main course's categories.
KriteriaHledani criteriaOf(const Search& s)
{
    KriteriaHledani k = s.criteria();
    k.kategorieZapnuto = true;
    k.kategorie.clear();
    if (s.kategorie > 0)
        k.kategorie << NazvyKategorii(s.kategorie);
    else
        for (const int n : KategorieChodu(HlavniJidlo))
            if (!NazvyKategorii(n).isEmpty())
                k.kategorie << NazvyKategorii(n);
    return k;
}

struct Collection {
    QString folder = bench::CollectionFolder(bench::RecipeCount());
    std::map<std::string, long> counts;
    bool ok = false;

    Collection()
    {
        if (folder.isEmpty())
            return;
        // The category names.
        SetProgramFolder(folder);
        OtevreniDatabaze();
        bench::LoadCzechAndSettings(folder);
        UzavreniDatabaze();
        SetProgramFolder(QString());
        std::vector<std::pair<std::string, KriteriaHledani>> criteria;
        for (const bench::SearchKind& k : kinds())
            for (const Search& s : k.searches)
                criteria.emplace_back(plannerLine(s), criteriaOf(s));
        counts = bench::PlainCountsOf(folder, QStringLiteral("plain-counts-planner.tsv"), criteria);
        ok = counts.count("*") > 0;
    }
};

const Collection& collection()
{
    static const Collection c;
    return c;
}

struct Run {
    bench::Program program;
    bool ok = false;
};
Run& run()
{
    static Run r;
    return r;
}

void BM_PlannerSearch(benchmark::State& state, size_t kind)
{
    Run& r = run();
    if (!r.ok) {
        if (!collection().ok) {
            state.SkipWithError("the collection could not be made");
            return;
        }
        if (r.program.start(collection().folder, collection().counts.at("*"), 600) < 0) {
            state.SkipWithError("the program did not list every recipe");
            return;
        }
        r.ok = true;
    }
    const bench::SearchKind& k = kinds()[kind];
    std::vector<double> times, fromOpen;
    double load = 0;
    size_t next = 0;
    for (auto _ : state) {
        const Search& s = k.searches[next++ % k.searches.size()];
        const std::string line = plannerLine(s);
        std::vector<double> ms;
        std::vector<long> rows;
        const long expected = collection().counts.at(line);
        if (!r.program.sendMarked(line, {"typed", "listed"}, &ms, &rows, 120) || rows[1] != expected) {
            state.SkipWithError(("planner " + line + " listed " + std::to_string(rows.size() > 1 ? rows[1] : -1)
                                 + ", the plain SQL " + std::to_string(expected))
                                    .c_str());
            return;
        }
        const double fromNext = ms[1] - ms[0];
        state.SetIterationTime(fromNext / 1000.0);
        times.push_back(fromNext);
        fromOpen.push_back(ms[1]);
        load += bench::LoadAverage();
        if (qEnvironmentVariableIsSet("MORVELINA_BENCH_EACH"))
            std::fprintf(stderr, "%8.1f ms %8.1f from the opening  %6ld  %s", fromNext, ms[1], rows[1], line.c_str());
    }
    state.counters["median_ms"] = bench::Median(times);
    state.counters["max_ms"] = bench::Maximum(times);
    state.counters["median_from_opening_ms"] = bench::Median(fromOpen);
    state.counters["load1"] = times.empty() ? 0 : load / static_cast<double>(times.size());
    state.counters["recipes"] = static_cast<double>(collection().counts.at("*"));
}
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (size_t i = 0; i < kinds().size(); ++i)
        benchmark::RegisterBenchmark((std::string("BM_PlannerSearch/") + kinds()[i].name).c_str(), BM_PlannerSearch, i)
            ->Iterations(24)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    run().program.stop();
    return 0;
}
