#pragma once
// What the benchmarks of the user's paths share (the toolbar's search, the planner's, start-up,
// the import wizard and the export window): the kinds of search with 24 different searches each,
// the plain SQL counts of searches under any key, the median and the maximum. Header-only.
#include "ProgramDriver.h"

#include <algorithm>
#include <deque>

namespace bench {

// The median of `v`; 0 when empty.
inline double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

inline double Maximum(const std::vector<double>& v)
{
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

// A kind of search: its name and 24 different searches.
struct SearchKind {
    const char* name;
    std::vector<Search> searches;
};

// Seven kinds: one word, two words, a category with a word, a word of the name, a word of the
// name with one of the ingredients, a forbidden ingredient, a word that must not occur ("-word",
// half in the name, half in the ingredients).
inline const std::vector<SearchKind>& SearchKinds()
{
    static const char* const ingredientWords[] = {"cibule",  "vejce",   "mléka",  "másla",  "cukru",   "česneku",
                                                  "smetany", "droždí",  "mandlí", "jahod",  "malin",   "lososa",
                                                  "kapra",   "šunky",   "pórku",  "hrachu", "fazolí",  "medu",
                                                  "kakaa",   "švestek", "jablka", "kmínu",  "pažitka", "brokolice"};
    static const char* const nameWords[] = {"guláš",    "polévka",    "knedlíky",  "omáčka",  "salát",    "koláč",
                                            "závin",    "rizoto",     "špagety",   "kachna",  "losos",    "kapr",
                                            "bábovka",  "perníček",   "palačinky", "lívance", "dort",     "placky",
                                            "svíčková", "medailonky", "plátky",    "pečeně",  "česnečka", "sýr"};
    static const char* const pairs[] = {"hladké mouky",      "kuřecích prsou",   "vepřové krkovice",  "hořké čokolády",
                                        "bílého zelí",       "kysaného zelí",    "vlašských ořechů",  "červené čočky",
                                        "mletého masa",      "bílého jogurtu",   "sladké papriky",    "vanilkového cukru",
                                        "polohrubé mouky",   "hovězího vývaru",  "listového špenátu", "prášku pečiva",
                                        "plnotučného mléka", "krůtích prsou",    "vepřové plece",     "cukru krupice",
                                        "mletý pepř",        "stroužky česneku", "hrubé mouky",       "mletého kmínu"};
    static const int categories[] = {1,  2,  4,  5,  6,  10, 11, 12, 13, 14, 15, 16,
                                     17, 18, 21, 22, 23, 24, 26, 27, 30, 31, 33, 35};
    // The "-word" searches' texts, which the searches point into (a deque never moves them).
    static std::deque<std::string> negated;
    static const std::vector<SearchKind> kinds = [] {
        std::vector<SearchKind> out{{"one_word", {}},
                                    {"two_words", {}},
                                    {"category_and_word", {}},
                                    {"title_word", {}},
                                    {"title_and_ingredient", {}},
                                    {"forbidden_word", {}},
                                    {"word_that_must_not_occur", {}}};
        for (int i = 0; i < 24; ++i) {
            out[0].searches.push_back({"", ingredientWords[i], "", 0});
            out[1].searches.push_back({"", pairs[i], "", 0});
            out[2].searches.push_back({"", ingredientWords[(i + 7) % 24], "", categories[i]});
            out[3].searches.push_back({nameWords[i], "", "", 0});
            out[4].searches.push_back({nameWords[(i + 5) % 24], ingredientWords[(i + 3) % 24], "", 0});
            out[5].searches.push_back({"", "", ingredientWords[i], 0});
            if (i % 2 == 0) {
                negated.push_back(std::string("-") + nameWords[i]);
                out[6].searches.push_back({negated.back().c_str(), "", "", 0});
            } else {
                negated.push_back(std::string("-") + ingredientWords[i]);
                out[6].searches.push_back({"", negated.back().c_str(), "", 0});
            }
        }
        return out;
    }();
    return kinds;
}

// The number of recipes the plain SQL of each criteria finds (no index), under its key, and
// of all recipes under "*"; kept beside the collection in `file` for later runs.
inline std::map<std::string, long> PlainCountsOf(const QString& folder, const QString& file,
                                                 const std::vector<std::pair<std::string, KriteriaHledani>>& criteria)
{
    std::map<std::string, long> counts;
    const QString path = folder + QLatin1Char('/') + file;
    {
        std::ifstream in(QFile::encodeName(path).constData());
        std::string key;
        long n = 0;
        while (std::getline(in, key, '\x1f') && in >> n) {
            counts[key] = n;
            in.ignore(1);
        }
    }
    bool missing = !counts.count("*");
    for (const auto& [key, k] : criteria)
        missing = missing || !counts.count(key);
    if (!missing)
        return counts;
    SetProgramFolder(folder);
    OtevreniDatabaze();
    if (!ChybaDatabaze() && Spojeni()) {
        LoadCzechAndSettings(folder);
        counts["*"] = ProvedeniSQL(QStringLiteral("SELECT count(*) FROM Recepty")).toLongLong();
        for (const auto& [key, k] : criteria) {
            const QString condition = SestaveniPodminky(k);
            counts[key] = ProvedeniSQL(QStringLiteral("SELECT count(*) FROM Recepty")
                                       + (condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition))
                              .toLongLong();
        }
    }
    UzavreniDatabaze();
    SetProgramFolder(QString());
    std::ofstream out(QFile::encodeName(path).constData());
    for (const auto& [key, n] : counts)
        out << key << '\x1f' << n << '\n';
    return counts;
}

}
