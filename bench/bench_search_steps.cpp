// The steps of the later searches of bench_first_search inside this process, on the same kept
// collection (MORVELINA_BENCH_RECIPES recipes, 100,000 when not set): the condition narrowed by
// the word index, the hits' row numbers read through the narrowed condition, the list's keys
// read so, the hits worked out from the index alone (SearchIndex::Hits), and the grid's whole
// fill after a full list, each timed over all the searches of one kind. Each fill's number of rows is checked against the
// plain SQL. Shows where a search's time goes; the times a user waits are bench_first_search's.
#include "ProgramDriver.h"

#include "core/DatabaseOpening.h"
#include "core/SqlConnection.h"
#include "mainwindow/RecipeGridModel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <functional>
#include <string>
#include <vector>

namespace {
struct Opened {
    QString folder;
    std::map<std::string, long> counts;
    bool ok = false;
};

Opened& opened()
{
    static Opened o = [] {
        Opened made;
        made.folder = bench::CollectionFolder(bench::RecipeCount());
        if (made.folder.isEmpty())
            return made;
        made.counts = bench::PlainCounts(made.folder, bench::LaterSearches());
        SetProgramFolder(made.folder);
        OtevreniDatabaze();
        bench::LoadCzechAndSettings(made.folder);
        QString why;
        made.ok = !ChybaDatabaze() && Spojeni() && made.counts.count("*")
                  && SearchIndex::EnsureTestIndexes(*Spojeni(), &why);
        return made;
    }();
    return o;
}

std::vector<bench::Search> ofKind(const std::string& kind)
{
    std::vector<bench::Search> out;
    for (const bench::Search& s : bench::LaterSearches()) {
        const std::string words = std::string(s.nazev) + s.suroviny;
        const std::string k = *s.zakazane                            ? "forbidden"
                              : s.kategorie > 0                      ? "category"
                              : words.find(' ') != std::string::npos ? "two_words"
                                                                     : "one_word";
        if (k == kind)
            out.push_back(s);
    }
    return out;
}

qint64 rowsOf(const QString& sql)
{
    SqlQuery q(*Spojeni(), sql);
    qint64 n = 0;
    while (q.next())
        ++n;
    return n;
}

void Steps(benchmark::State& state, const std::string& kind)
{
    if (!opened().ok) {
        state.SkipWithError("the collection could not be opened");
        return;
    }
    const std::vector<bench::Search> searches = ofKind(kind);
    std::vector<QString> conditions;
    for (const bench::Search& s : searches)
        conditions.push_back(SestaveniPodminky(s.criteria()));
    double narrowMs = 0, rowidMs = 0, keyMs = 0, hitsMs = 0, fillMs = 0;
    RecipeGridModel model;
    // The whole list first, as at start: its order serves the searches.
    model.fill(QString(), QStringLiteral("Nazev"), QStringLiteral("ASC"));
    QElapsedTimer clock;
    for (auto _ : state) {
        for (size_t i = 0; i < searches.size(); ++i) {
            clock.start();
            const QString narrowed = SearchIndex::Narrowed(*Spojeni(), conditions[i]);
            narrowMs += static_cast<double>(clock.nsecsElapsed()) / 1e6;
            clock.start();
            benchmark::DoNotOptimize(rowsOf(QStringLiteral("SELECT rowid FROM Recepty WHERE ") + narrowed));
            rowidMs += static_cast<double>(clock.nsecsElapsed()) / 1e6;
            clock.start();
            benchmark::DoNotOptimize(rowsOf(QStringLiteral("SELECT ID,Nazev FROM Recepty WHERE ") + narrowed));
            keyMs += static_cast<double>(clock.nsecsElapsed()) / 1e6;
            clock.start();
            SearchIndex::RowSet hits;
            if (!SearchIndex::Hits(*Spojeni(), conditions[i], &hits))
                state.SkipWithError(("search " + searches[i].line() + " not answered by the index").c_str());
            hitsMs += static_cast<double>(clock.nsecsElapsed()) / 1e6;
            clock.start();
            model.fill(conditions[i], QStringLiteral("Nazev"), QStringLiteral("ASC"));
            fillMs += static_cast<double>(clock.nsecsElapsed()) / 1e6;
            if (model.rows() != opened().counts.at(searches[i].line()))
                state.SkipWithError(("search " + searches[i].line() + " found other recipes").c_str());
        }
    }
    const double n = static_cast<double>(state.iterations() * searches.size());
    state.counters["narrow_ms"] = narrowMs / n;
    state.counters["rowids_ms"] = rowidMs / n;
    state.counters["keys_ms"] = keyMs / n;
    state.counters["hits_ms"] = hitsMs / n;
    state.counters["fill_ms"] = fillMs / n;
    state.counters["searches"] = static_cast<double>(searches.size());
}

BENCHMARK_CAPTURE(Steps, one_word, std::string("one_word"))->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(Steps, two_words, std::string("two_words"))->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(Steps, forbidden, std::string("forbidden"))->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(Steps, category, std::string("category"))->Unit(benchmark::kMillisecond)->Iterations(3);
}

int main(int argc, char** argv)
{
    return bench::RunOffscreen<QApplication>(argc, argv, [] { UzavreniDatabaze(); });
}
