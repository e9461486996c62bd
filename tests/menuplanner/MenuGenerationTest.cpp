// Proposals: all matches in name order, random draws, the whole generation and the menu's IDs.
#include "MenuFixture.h"

#include "core/Database.h"
#include "core/SearchIndex.h"
#include "core/SqlConnection.h"
#include "menuplanner/MenuConditions.h"

#include <QSet>

namespace {
// Draws that repeat a fixed list.
ZdrojNahody cycle(QVector<double> values)
{
    auto index = std::make_shared<int>(0);
    return [values, index] { return values[(*index)++ % values.size()]; };
}

UlozisteOmezeni allModes(RezimChodu rezim)
{
    UlozisteOmezeni o;
    for (int k = 0; k < kPocetChodu; ++k)
        o.nastaveniRezimu(k, rezim);
    return o;
}

class MenuGeneration : public MenuDataFixture { };
}

TEST(MenuRandom, IndexRuleOnATableOfDraws)
{
    const struct {
        int n;
        double r;
        int k;
    } cases[] = {
        {1, 0.0, 0},    {1, 0.9999, 0},       {2, 0.0, 0},   {2, 0.49, 0},
        {2, 0.5, 1},                                                        // 1,5 goes to 2
        {2, 0.9999, 1}, {3, 0.24, 0},         {3, 0.25, 1},  {3, 0.75, 1},  // 2,5 goes to 2
        {3, 0.76, 2},   {3, 0.9999, 2},       {5, 0.125, 1}, {5, 0.375, 1}, // 2,5 to 2
        {5, 0.625, 3},  {5, 0.875, 3},        {5, 0.88, 4},  {1000, 0.7055475115776062, 705},
        {1000, 0.0, 0}, {1000, 0.99999, 999},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IndexNahodnehoReceptu(c.n, c.r), c.k) << "n=" << c.n << " r=" << c.r;
}

TEST(MenuRandom, FirstAndLastRowHaveHalfTheChance)
{
    int hits[3] = {0, 0, 0};
    for (int i = 0; i < 10000; ++i)
        ++hits[IndexNahodnehoReceptu(3, i / 10000.0)];
    EXPECT_EQ(hits[0], 2500);
    EXPECT_EQ(hits[1], 5001);
    EXPECT_EQ(hits[2], 2499);
}

TEST(MenuRandom, SequenceStartsAlikeAtEveryStart)
{
    NahodnaRadaMenu first;
    QVector<double> a;
    for (int i = 0; i < 1000; ++i) {
        a << first.dalsi();
        ASSERT_GE(a.last(), 0.0);
        ASSERT_LT(a.last(), 1.0);
    }
    // The classic sequence from its fixed seed.
    EXPECT_DOUBLE_EQ(a[0], 0.7055475115776062);
    EXPECT_DOUBLE_EQ(a[1], 0.5334240198135376);
    EXPECT_DOUBLE_EQ(a[2], 0.5795186161994934);
    NahodnaRadaMenu restarted;
    ZdrojNahody source = restarted.zdroj();
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(source(), a[i]) << i;
    EXPECT_EQ(QSet<double>(a.begin(), a.end()).size(), 1000);
}

TEST_F(MenuGeneration, AllMatchesInNameOrderWithoutEmptyOrRepeatedIds)
{
    SeznamKandidatu list;
    int ticks = 0;
    ASSERT_TRUE(SeznamReceptuMenu(QStringLiteral("Kategorie<>13"), QStringLiteral("Nazev"), list, [&] { ++ticks; }));
    // 16 rows read: one tick; the two rows without an ID are left out.
    EXPECT_EQ(ticks, 1);
    // Czech order: C before Č, Ch after H, ř after r.
    EXPECT_EQ(ids(list), QStringList({"M04", "M20", "M03", "M11", "M23", "M22", "M02", "M21", "M09", "M07", "M10", "M06",
                                      "M05", "M01"}));
    EXPECT_EQ(list[0].nazev, "Bramboračka");
    // Appending again adds nothing already listed.
    ASSERT_TRUE(SeznamReceptuMenu(QStringLiteral("Kategorie=2"), QStringLiteral("Nazev"), list, {}));
    EXPECT_EQ(list.size(), 14);
    EXPECT_EQ(PrikazSeznamuMenu(QStringLiteral("Kategorie=2"), QStringLiteral("Nazev")),
              "SELECT ID,Nazev FROM Recepty WHERE Kategorie=2 ORDER BY Nazev COLLATE CZECH ASC;");
    EXPECT_EQ(PrikazSeznamuMenu(QString(), QString()), "SELECT ID,Nazev FROM Recepty;");
}

TEST_F(MenuGeneration, AWordRestrictionTakesTheIndexsCandidatesAndListsWhatThePlainConditionFinds)
{
    QString why;
    ASSERT_TRUE(SearchIndex::Ensure(*Spojeni(), {}, &why)) << why.toStdString();
    // A recipe written after the index was made is waiting for its words: still a candidate.
    SeedMenuRecipes({{"M30", "Smetanový koláč", 52, 60, 1, 2, false, 45000, "smetana\r\nmouka", nullptr}});
    const QString condition = QStringLiteral("(Suroviny LIKE '%smetana%') AND NOT (Suroviny LIKE '%mrkev%')");
    SeznamKandidatu viaIndex;
    ASSERT_TRUE(SeznamReceptuMenu(condition, QStringLiteral("Nazev"), viaIndex, {}));
    const QString run = PosledniSQL();
    ASSERT_TRUE(OtevreniVysledku(PrikazSeznamuMenu(condition, QStringLiteral("Nazev"))));
    QStringList plain;
    for (int row = 0; row < VysledekDotazu().rowCount(); ++row)
        plain << VysledekDotazu().row(row).value(0).toString();
    EXPECT_EQ(plain, QStringList({"M21", "M07", "M30"})); // Ch after H
    EXPECT_EQ(ids(viaIndex), plain);
    // The statement run began with the index's candidates instead of reading every recipe.
    EXPECT_NE(run, PrikazSeznamuMenu(condition, QStringLiteral("Nazev")));
    EXPECT_TRUE(run.contains(QStringLiteral("rowid IN"))) << run.toStdString();
}

TEST_F(MenuGeneration, RandomDrawsInDrawOrderWithoutDuplicates)
{
    // Soups in name order: Bramboračka, Cibulačka, Česnečka, Hrachová, Chřestová.
    SeznamKandidatu list;
    int ticks = 0;
    ASSERT_TRUE(NahodneRecepty(
        PodminkaKategoriiChodu(Polevka), QStringLiteral("Nazev"), list, [&] { ++ticks; }, cycle({0.0, 0.99, 0.5, 0.0})));
    EXPECT_EQ(ids(list), QStringList({"M04", "M21", "M03"}));
    EXPECT_EQ(ticks, 2); // twenty draws

    // Five recipes give at most five entries.
    list.clear();
    ASSERT_TRUE(NahodneRecepty(PodminkaKategoriiChodu(Polevka), QStringLiteral("Nazev"), list, {},
                               cycle({0.1, 0.3, 0.5, 0.7, 0.9, 0.2})));
    EXPECT_EQ(ids(list), QStringList({"M04", "M20", "M03", "M22", "M21"}));

    // One recipe: every draw hits it, it is listed once.
    ExecOrFail(QStringLiteral("DELETE FROM Recepty WHERE ID='M02'"));
    list.clear();
    ASSERT_TRUE(
        NahodneRecepty(PodminkaKategoriiChodu(Predkrm), QStringLiteral("Nazev"), list, {}, NahodnaRadaMenu().zdroj()));
    EXPECT_EQ(ids(list), QStringList({"M01"}));

    // None: the list stays empty and shows one empty entry.
    ExecOrFail(QStringLiteral("DELETE FROM Recepty WHERE Kategorie>=51"));
    list.clear();
    ASSERT_TRUE(NahodneRecepty(PodminkaKategoriiChodu(Dezert), QStringLiteral("Nazev"), list, {}, cycle({0.5})));
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(PolozkyVyberuChodu(list), QStringList({""}));
}

TEST_F(MenuGeneration, DrawsLandingOnRowsWithoutIdAddNothing)
{
    // Main courses in name order: Bez ID, Bez ID také, Guláš, Kuře na paprice, řízek, Svíčková.
    SeznamKandidatu list;
    ASSERT_TRUE(
        NahodneRecepty(PodminkaKategoriiChodu(HlavniJidlo), QStringLiteral("Nazev"), list, {}, cycle({0.0, 0.2, 0.4})));
    EXPECT_EQ(ids(list), QStringList({"M23"}));
}

TEST_F(MenuGeneration, GenerationByModes)
{
    UlozisteOmezeni o;
    o.nastaveniRezimu(Predkrm, RezimChodu::Zadne);
    o.nastaveniRezimu(Polevka, RezimChodu::Nahodne);
    o.nastaveniRezimu(HlavniJidlo, RezimChodu::DleOmezeni);
    o.pole(HlavniJidlo, Omezeni::Suroviny) = QStringLiteral("mouka");
    o.nastaveniRezimu(Dezert, RezimChodu::DleOmezeni);
    int ticks = 0;
    NavrhMenu n = GenerovaniMenu(o, cycle({0.0}), [&] { ++ticks; });
    EXPECT_EQ(n.aktivni, (std::array<bool, 4>{false, true, true, true}));
    EXPECT_TRUE(n.kandidati[Predkrm].isEmpty());
    EXPECT_EQ(ids(n.kandidati[Polevka]), QStringList({"M04"}));
    EXPECT_EQ(ids(n.kandidati[HlavniJidlo]), QStringList({"M07", "M06"}));
    EXPECT_EQ(ids(n.kandidati[Dezert]), QStringList({"M11", "M09", "M10"}));
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(PolozkyVyberuChodu(n.kandidati[HlavniJidlo]), QStringList({"Kuře na paprice", "řízek"}));

    // The menu's IDs: the selected candidate of each course that has one.
    EXPECT_EQ(SeznamIDMenu(n, {0, 0, 0, 0}), "M04,M07,M11");
    EXPECT_EQ(SeznamIDMenu(n, {0, 0, 1, 2}), "M04,M06,M10");
    EXPECT_EQ(SeznamIDMenu(n, {-1, -1, 1, -1}), "M06");
    EXPECT_EQ(SeznamIDMenu(n, {-1, -1, -1, -1}), "");

    // A course whose date is no date gets nothing; the others go on.
    o.pole(HlavniJidlo, Omezeni::DatumOd) = QStringLiteral("32.1.2020");
    o.pole(HlavniJidlo, Omezeni::DatumDo) = QStringLiteral("1.1.2021");
    n = GenerovaniMenu(o, cycle({0.0}), {});
    EXPECT_TRUE(n.chybnaData[HlavniJidlo]);
    EXPECT_TRUE(n.kandidati[HlavniJidlo].isEmpty());
    EXPECT_FALSE(n.chybnaData[Dezert]);
    EXPECT_EQ(n.kandidati[Dezert].size(), 3);
    EXPECT_EQ(SeznamIDMenu(n, {0, 0, 0, 0}), "M04,M11");
}

TEST(MenuProgress, BarRunsToHundredAndStartsAgain)
{
    EXPECT_EQ(DalsiHodnotaProgresu(0), 1);
    EXPECT_EQ(DalsiHodnotaProgresu(99), 100);
    EXPECT_EQ(DalsiHodnotaProgresu(100), 0);
}

namespace {
// A thousand recipes spread over every course's categories and some that no course takes.
class ThousandRecipes : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        startCore();
        ExecOrFail(QStringLiteral("DELETE FROM Recepty"));
        ExecOrFail(QStringLiteral("INSERT INTO Recepty (ID, Nazev, Kategorie, CasovaNarocnost, Narocnost, Hodnoceni, Datum) "
                                  "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM n WHERE x<1000) "
                                  "SELECT 'R' || x, 'Recept ' || ((x * 7919) % 1000), "
                                  "CASE x % 6 WHEN 0 THEN 1 WHEN 1 THEN 2 WHEN 2 THEN 21 + x % 24 WHEN 3 THEN 51 + x % 11 "
                                  "WHEN 4 THEN 71 + x % 3 ELSE 13 END, x % 120, x % 4, x % 4, 40000 + x FROM n"));
    }
};

QSet<int> categoriesOf(const SeznamKandidatu& list)
{
    QSet<int> out;
    for (const KandidatMenu& k : list) {
        SqlQuery q(*Spojeni(), QStringLiteral("SELECT Kategorie FROM Recepty WHERE ID=") + LiteralSQL(k.id));
        if (q.next())
            out.insert(static_cast<int>(q.integer(0)));
    }
    return out;
}
}

TEST_F(ThousandRecipes, RandomMenuRepeatsAfterARestart)
{
    const UlozisteOmezeni o = allModes(RezimChodu::Nahodne);
    NahodnaRadaMenu run1;
    const NavrhMenu a = GenerovaniMenu(o, run1.zdroj(), {});
    const NavrhMenu b = GenerovaniMenu(o, run1.zdroj(), {});
    NahodnaRadaMenu run2; // the next start of the program
    const NavrhMenu a2 = GenerovaniMenu(o, run2.zdroj(), {});
    const NavrhMenu b2 = GenerovaniMenu(o, run2.zdroj(), {});
    for (int k = 0; k < kPocetChodu; ++k) {
        EXPECT_EQ(ids(a.kandidati[k]), ids(a2.kandidati[k])) << k;
        EXPECT_EQ(ids(b.kandidati[k]), ids(b2.kandidati[k])) << k;
        EXPECT_NE(ids(a.kandidati[k]), ids(b.kandidati[k])) << k;
        EXPECT_GE(a.kandidati[k].size(), 15) << k; // twenty draws from 167 recipes rarely repeat
        EXPECT_LE(a.kandidati[k].size(), 20) << k;
        const QStringList list = ids(a.kandidati[k]);
        EXPECT_EQ(QSet<QString>(list.begin(), list.end()).size(), list.size()) << k;
    }
    for (int k = 0; k < kPocetChodu; ++k)
        for (const int c : categoriesOf(a.kandidati[k]))
            EXPECT_TRUE(KategorieChodu(k).contains(c)) << "course " << k << " got category " << c;

    // The starter's draws are the rows the index rule picks from the starters in name order.
    SeznamKandidatu starters;
    ASSERT_TRUE(SeznamReceptuMenu(QStringLiteral("Kategorie=1"), QStringLiteral("Nazev"), starters, {}));
    NahodnaRadaMenu run3;
    QStringList expected;
    for (int draw = 0; draw < 20; ++draw) {
        const QString id = starters[IndexNahodnehoReceptu(static_cast<int>(starters.size()), run3.dalsi())].id;
        if (!expected.contains(id))
            expected << id;
    }
    EXPECT_EQ(ids(a.kandidati[Predkrm]), expected);
}
