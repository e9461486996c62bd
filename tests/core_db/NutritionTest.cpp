// Nutrition values worked out from ingredient lines against the shipped foods and units of a
// real database, with a small Czech names table of the tests' own.
#include "support/NutritionNames.h"
#include "support/ProgramFolderFixture.h"

#include "core/AppConfig.h"
#include "core/Database.h"
#include "core/DatabaseCheck.h"
#include "core/Nutrition.h"
#include "core/NutritionStore.h"
#include "core/NutritionUpkeep.h"
#include "core/RecipeStore.h"
#include "core/SqlConnection.h"

#include <QTest>

using namespace Vyziva;

namespace {
// Text goes to the assertions as UTF-8 std::string, so a failed comparison prints readable Czech,
// and it can be compared directly with the plain literals below.
std::string s(const QString& q)
{
    return q.toStdString();
}

// Gives each test a started core on a folder of its own and a food table already read from it.
// Tests that change the foods or choices in the file have to read a table anew, because m_table
// keeps what it held when it was loaded.
class NutritionTest : public ProgramFolderFixture {
protected:
    // The order matters: the core opens the connection that Spojeni() hands out, the tests' Czech
    // names are loaded next, and only then is the table read, so that the lines can be matched by
    // those names.
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        startCore();
        LoadTestFoodNames();
        m_table = Tabulka::nacist(*Spojeni());
    }
    // Energy per 100 g, so the sums below multiply it by the weight in hundreds of grams. There is
    // no null check: the number must be one of a food in the table.
    double kcal(int ndb) const { return m_table.potravina(ndb)->na100g[Energie]; }
    Tabulka m_table;
};
}

TEST_F(NutritionTest, TheShippedFoodsAreTheWholeSourceTable)
{
    EXPECT_GE(m_table.pocetPotravin(), 8800);
    const Potravina* butter = m_table.potravina(1001);
    // An ASSERT, since the lines after it dereference the pointer.
    ASSERT_NE(butter, nullptr);
    EXPECT_EQ(s(butter->nazev), "Butter, salted");
    EXPECT_DOUBLE_EQ(butter->na100g[Energie], 717);
    EXPECT_DOUBLE_EQ(butter->na100g[NasyceneTuky], 51.368);
    // Salt is sodium x 2.5: 714 mg of sodium.
    EXPECT_NEAR(butter->na100g[Sul], 1.785, 1e-9);
}

TEST_F(NutritionTest, LinesAreReadWithTheirFoodAndWeight)
{
    // Amounts multiply the weight of one unit: 2 1/2 cups of flour are 2.5 x 130 = 325 g. A range
    // counts as its middle: "2-3 vejce" is 2.5 x 50 = 125 g, "2 až 4" is 3 x 50 = 150 g. A volume
    // in brackets does not replace the spoons: "2 lžíce oleje (30 ml)" stays 2 x 13 = 26 g.
    const struct {
        const char* line;
        // NicNepocita is a line that rightly adds no energy (salt, water, greasing), while
        // BezHmotnosti has a food but no weight and Nenalezen has no food. Only the last two make
        // a recipe incomplete; Zadny, a heading or an empty line, is not an ingredient at all.
        Stav stav;
        // 0 means the food is not checked for this row.
        int ndb;
        // Checked for each row, so a 0 here does demand that no weight comes out.
        double grams;
    } cases[] = {
        {"250 g hladké mouky", Stav::Zapocten, 20081, 250},
        {"0,5 kg mouky", Stav::Zapocten, 20081, 500},
        {"1/2 kg Hladké Mouky", Stav::Zapocten, 20081, 500},
        {"2 lžíce hladké mouky", Stav::Zapocten, 20081, 20},
        {"2 1/2 hrnku hladké mouky", Stav::Zapocten, 20081, 325},
        {"Hladká mouka 500 g", Stav::Zapocten, 20081, 500},
        {"- 40 dkg mouky", Stav::Zapocten, 20081, 400},
        {"3 vejce", Stav::Zapocten, 1123, 150},
        {"2-3 vejce", Stav::Zapocten, 1123, 125},
        {"2 až 4 vajíčka", Stav::Zapocten, 1123, 150},
        {"1 kostka másla", Stav::Zapocten, 1145, 250},
        {"½ hrnku mléka", Stav::Zapocten, 1077, 125},
        {"1,5 l mléka", Stav::Zapocten, 1077, 1500},
        {"2 dl mléka", Stav::Zapocten, 1077, 200},
        {"1 lžička soli", Stav::Zapocten, 2047, 6},
        {"špetka soli", Stav::Zapocten, 2047, 0.5},
        {"lžíce oleje", Stav::Zapocten, 4582, 13},
        {"2 vrchovaté lžíce cukru", Stav::Zapocten, 19335, 24},
        {"2 stroužky česneku", Stav::Zapocten, 11215, 8},
        {"1 cibule", Stav::Zapocten, 11282, 100},
        {"velká cibule", Stav::Zapocten, 11282, 100},
        {"půl cibule", Stav::Zapocten, 11282, 50},
        {"1 sáček prášku do pečiva", Stav::Zapocten, 18369, 12},
        {"1 kelímek zakysané smetany", Stav::Zapocten, 1056, 200},
        {"cca 1 kg brambor", Stav::Zapocten, 11352, 1000},
        {"2 kuřecí prsa (asi 400 g)", Stav::Zapocten, 5062, 400},
        // A weight in brackets tells what the packages weigh: in all, or each ("po"). The food's
        // own pieces weigh what they yield, which a weight with bones would not.
        {"1 kelímek (180 g) zakysané smetany", Stav::Zapocten, 1056, 180},
        {"1 kostka másla (125 g)", Stav::Zapocten, 1145, 125},
        {"3 listy zelí (asi 100 g)", Stav::Zapocten, 11109, 100},
        {"3 kuřecí prsa (asi 700 g s kostí)", Stav::Zapocten, 5062, 600},
        {"2 kelímky zakysané smetany (po 180 g)", Stav::Zapocten, 1056, 360},
        {"500 g (2 kostky) másla", Stav::Zapocten, 1145, 500},
        {"2 lžíce oleje (30 ml)", Stav::Zapocten, 4582, 26},
        {"2 hlávky zelí", Stav::Zapocten, 11109, 2000},
        {"půl hlávky bílého zelí", Stav::Zapocten, 11109, 500},
        {"3 listy zelí", Stav::Zapocten, 11109, 90},
        {"hlávka zelí", Stav::Zapocten, 11109, 1000},
        {"sůl a pepř podle chuti", Stav::NicNepocita, 0, 0},
        {"sůl", Stav::NicNepocita, 0, 0},
        {"mletý pepř", Stav::NicNepocita, 0, 0},
        {"voda", Stav::NicNepocita, 0, 0},
        {"500 ml vody", Stav::NicNepocita, 0, 500}, // its weight counts for the values per 100 g
        {"1/2 l vody", Stav::NicNepocita, 0, 500},
        {"máslo na vymazání", Stav::NicNepocita, 0, 0},
        {"cukr na ozdobu", Stav::NicNepocita, 0, 0},
        {"pažitka", Stav::NicNepocita, 0, 0},
        {"kmín", Stav::NicNepocita, 0, 0},
        {"1 lžička kmínu", Stav::Zapocten, 2014, 5},
        {"2 kmínová semínka", Stav::NicNepocita, 0, 0},
        {"špetka muškátového oříšku", Stav::NicNepocita, 0, 0},
        {"olej na smažení", Stav::BezHmotnosti, 4582, 0},
        {"200 g čokolády", Stav::Nenalezen, 0, 0},
        {"Na těsto:", Stav::Zadny, 0, 0},
        {"", Stav::Zadny, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const Radek r = m_table.rozbor(QString::fromUtf8(c.line));
        // Compared as integers, so that a mismatch prints the two numbers.
        EXPECT_EQ(static_cast<int>(r.stav), static_cast<int>(c.stav));
        if (c.ndb) {
            EXPECT_EQ(r.ndb, c.ndb);
        }
        EXPECT_NEAR(r.gramy, c.grams, 1e-9);
    }
}

// A plain TEST without the fixture: folding needs neither a database nor a food table. Punctuation
// and spaces stay, only case and diacritics are dropped.
TEST(NutritionFolding, CaseAndAccentsGo)
{
    EXPECT_EQ(s(Slozeni(QStringLiteral("Hladké MOUKY, Sójová omáčka, crème fraîche"))),
              "hladke mouky, sojova omacka, creme fraiche");
}

TEST_F(NutritionTest, ARecipeWithUnmatchedLinesIsALowerBound)
{
    const Vysledek v = Spocitat(m_table,
                                QStringLiteral("Na těsto:\r\n500 g hladké mouky\r\n3 vejce\r\n1 kostka másla\r\nsůl\r\n"
                                               "200 g čokolády\r\nolej na smažení"),
                                4);
    // Weights in hundreds of grams: 500 g of flour is 5, three eggs of 50 g are 1.5, and a 250 g
    // piece of butter is 2.5.
    const double total = 5 * kcal(20081) + 1.5 * kcal(1123) + 2.5 * kcal(1145);
    // The heading "Na těsto:" is left out, but salt is among the six.
    EXPECT_EQ(v.surovin, 6);
    // The chocolate, which matches no food, and the oil, which has no weight. Salt adds nothing
    // yet is not missing.
    EXPECT_EQ(v.nezapocteno, 2);
    EXPECT_TRUE(v.neuplny());
    // 500 + 150 + 250 g. The uncounted lines bring no weight, so the values per 100 g below divide
    // the total by 9.
    EXPECT_DOUBLE_EQ(v.hmotnost, 900);
    EXPECT_NEAR(v.naPorci(Energie), total / 4, 1e-9);
    EXPECT_NEAR(v.na100g(Energie), total / 9, 1e-9);
    const double protein = 5 * m_table.potravina(20081)->na100g[Bilkoviny] + 1.5 * m_table.potravina(1123)->na100g[Bilkoviny]
                           + 2.5 * m_table.potravina(1145)->na100g[Bilkoviny];
    EXPECT_NEAR(v.naPorci(Bilkoviny), protein / 4, 1e-9);
    const QString perServing = QString::number(qRound(total / 4));
    EXPECT_EQ(s(TextEnergie(v.naPorci(Energie), v.nezapocteno)),
              s(QStringLiteral("nejméně ") + perServing + QStringLiteral(" kcal, 2 suroviny nezapočteny")));
    // Czech has three forms after a number, hence the counts 1, 2 and 5: both the noun and the
    // participle change. With 0 uncounted the "nejméně" goes too, as the figure is then no lower
    // bound.
    EXPECT_EQ(s(TextEnergie(420, 1)), "nejméně 420 kcal, 1 surovina nezapočtena");
    EXPECT_EQ(s(TextEnergie(420, 5)), "nejméně 420 kcal, 5 surovin nezapočteno");
    EXPECT_EQ(s(TextEnergie(420, 0)), "420 kcal");
    // No servings given count as four, as the servings scaling takes them.
    EXPECT_EQ(Spocitat(m_table, QStringLiteral("3 vejce"), 0).porce, 4);
}

TEST_F(NutritionTest, TheUsersChoiceDecidesFoodOrWeightOfItsWording)
{
    const Radek before = m_table.rozbor(QStringLiteral("200 g čokolády"));
    ASSERT_EQ(before.stav, Stav::Nenalezen);
    // A food picked for the words "čokolády" counts whatever the amount and unit.
    m_table.nastavitVolbu(before.zneniPotraviny, {19080, -1});
    // The -1 in the choice leaves the weight to the line, so 200 g and 0,2 kg both give 200. The
    // capital letter makes no difference, because the wording is the same for both.
    for (const char* line : {"200 g čokolády", "200 g Čokolády", "0,2 kg čokolády"}) {
        SCOPED_TRACE(line);
        const Radek r = m_table.rozbor(QString::fromUtf8(line));
        EXPECT_EQ(r.stav, Stav::Zapocten);
        EXPECT_EQ(r.ndb, 19080);
        EXPECT_NEAR(r.gramy, 200, 1e-9);
    }
    // A weight typed for "olej na smažení": 20 g; with an amount it is the weight of one.
    const Radek oil = m_table.rozbor(QStringLiteral("olej na smažení"));
    // Keyed by the wording of the whole line (zneni), not just that of the food (zneniPotraviny).
    // The food 0 leaves the line's own match in place, so 4582 still comes out, now with a weight.
    m_table.nastavitVolbu(oil.zneni, {0, 20});
    const Radek counted = m_table.rozbor(QStringLiteral("olej na smažení"));
    EXPECT_EQ(counted.stav, Stav::Zapocten);
    EXPECT_EQ(counted.ndb, 4582);
    EXPECT_NEAR(counted.gramy, 20, 1e-9);
    // This choice sets both food and weight. The amount is not part of the wording: what was
    // chosen for "2 hrsti" also serves "3 hrsti", giving 3 x 25 = 75 g.
    m_table.nastavitVolbu(m_table.rozbor(QStringLiteral("2 hrsti ořechů")).zneni, {12155, 25});
    const Radek nuts = m_table.rozbor(QStringLiteral("3 hrsti ořechů"));
    EXPECT_EQ(nuts.ndb, 12155);
    EXPECT_NEAR(nuts.gramy, 75, 1e-9);
}

TEST_F(NutritionTest, TheSearchFindsCzechNamesFirstAndEnglishOnes)
{
    const QList<int> flour = m_table.hledat(QStringLiteral("MOUKA"), 10);
    // An ASSERT, because first() must not be called on an empty list.
    ASSERT_FALSE(flour.isEmpty());
    EXPECT_EQ(flour.first(), 20081);
    const QList<int> chocolate = m_table.hledat(QStringLiteral("chocolate semisweet"), 10);
    EXPECT_TRUE(chocolate.contains(19080));
    // The second argument caps the number of hits, even for a single letter.
    EXPECT_LE(m_table.hledat(QStringLiteral("a"), 5).size(), 5);
}

TEST_F(NutritionTest, KeptValuesFollowTheRecipeStoreAndTheChoices)
{
    // Both tables are emptied so that the numbers returned by Dohnat below concern just the
    // recipes this test stores.
    ExecOrFail(QStringLiteral("DELETE FROM Recepty"));
    ExecOrFail(QStringLiteral("DELETE FROM ZmenyReceptu"));
    SqlConnection& db = *Spojeni();
    ASSERT_TRUE(ZajistitTabulky(db));
    RecipeRecord cake;
    cake.nazev = QStringLiteral("Bábovka");
    cake.suroviny = QStringLiteral("500 g hladké mouky\r\n3 vejce\r\n200 g čokolády");
    cake.pocetOsob = 10;
    RecipeRecord eggs;
    eggs.nazev = QStringLiteral("Míchaná vejce");
    eggs.suroviny = QStringLiteral("4 vejce\r\nsůl");
    eggs.pocetOsob = 2;
    // Insert fills in the id of the record, which the lookups by eggs.id and cake.id rely on.
    ASSERT_EQ(RecipeStore::Insert(cake), RecipeStore::Result::Stored);
    ASSERT_EQ(RecipeStore::Insert(eggs), RecipeStore::Result::Stored);

    // The first pass works out every recipe, in slices.
    EXPECT_EQ(Dohnat(db, m_table, 1), 1);
    // The last argument limits one slice and the return value is the number of recipes handled, so
    // 0 means that nothing is left. The loop after it runs until then.
    EXPECT_EQ(Dohnat(db, m_table, 1), 1);
    while (Dohnat(db, m_table, 1) > 0) { }
    Ulozene kept;
    ASSERT_TRUE(NacistUlozene(db, eggs.id, &kept));
    // Four eggs of 50 g are 4 x 0.5 hundreds of grams, shared by two servings.
    EXPECT_NEAR(kept.naPorci[Energie], 4 * 0.5 * kcal(1123) / 2, 1e-9);
    EXPECT_EQ(kept.nezapocteno, 0);
    ASSERT_TRUE(NacistUlozene(db, cake.id, &kept));
    EXPECT_EQ(kept.nezapocteno, 1);
    // With no change since the last pass there is nothing to do, whatever the limit.
    EXPECT_EQ(Dohnat(db, m_table, 100), 0);

    eggs.suroviny = QStringLiteral("6 vejce");
    ASSERT_EQ(RecipeStore::Update(eggs), RecipeStore::Result::Stored);
    ASSERT_EQ(RecipeStore::Delete({cake.id}), 1);
    // One changed recipe and one deleted: a deletion counts as work too, and it removes the kept
    // values of that recipe.
    EXPECT_EQ(Dohnat(db, m_table, 100), 2);
    ASSERT_TRUE(NacistUlozene(db, eggs.id, &kept));
    EXPECT_NEAR(kept.naPorci[Energie], 6 * 0.5 * kcal(1123) / 2, 1e-9);
    EXPECT_FALSE(NacistUlozene(db, cake.id, &kept));

    // A choice is kept in the file and every recipe is worked out again with it.
    RecipeRecord again = cake;
    // Without an id the copy is stored as a new recipe and gets its own, the deleted cake's id
    // being of no more use.
    again.id.clear();
    ASSERT_EQ(RecipeStore::Insert(again), RecipeStore::Result::Stored);
    const QString wording = m_table.rozbor(QStringLiteral("200 g čokolády")).zneniPotraviny;
    ASSERT_TRUE(UlozitVolbu(db, wording, {19080, -1}));
    // UlozitVolbu writes the choice to the file, and m_table was read before that, so the pass
    // needs a table loaded again.
    const Tabulka reloaded = Tabulka::nacist(db);
    while (Dohnat(db, reloaded, 1000) > 0) { }
    ASSERT_TRUE(NacistUlozene(db, again.id, &kept));
    EXPECT_EQ(kept.nezapocteno, 0);
    // The chocolate now adds its 200 g as 2 x kcal(19080), and the cake has ten servings.
    EXPECT_NEAR(kept.naPorci[Energie], (5 * kcal(20081) + 1.5 * kcal(1123) + 2 * kcal(19080)) / 10, 1e-9);
    // An empty Volba takes the choice back: the next table read does not find the chocolate again.
    ASSERT_TRUE(UlozitVolbu(db, wording, Volba{}));
    EXPECT_EQ(Tabulka::nacist(db).rozbor(QStringLiteral("200 g čokolády")).stav, Stav::Nenalezen);
}

TEST_F(NutritionTest, AFileOfAnEarlierBuildTakesTheFoodsFromTheTemplate)
{
    SqlConnection& db = *Spojeni();
    // Dropping the tables makes the file look like one that never had them.
    for (const char* table : {"Potraviny", "PotravinyCesky", "VolbyPotravin", "NutricniHodnoty", "NutricniStav"})
        ASSERT_TRUE(db.exec(QStringLiteral("DROP TABLE ") + QString::fromLatin1(table))) << table;
    // This only creates the tables, still empty; the foods come from ObnovitPotraviny.
    ASSERT_TRUE(ZajistitTabulky(db));
    EXPECT_EQ(Tabulka::nacist(db).pocetPotravin(), 0);
    QString why;
    ASSERT_TRUE(ObnovitPotraviny(db, path(QStringLiteral("bdf.ctf")), &why)) << s(why);
    const Tabulka loaded = Tabulka::nacist(db);
    EXPECT_EQ(loaded.pocetPotravin(), m_table.pocetPotravin());
    ASSERT_NE(loaded.potravina(20081), nullptr);
    EXPECT_EQ(loaded.potravina(20081)->na100g, m_table.potravina(20081)->na100g);
    // The same foods again: nothing is written, and the values kept stay.
    ExecOrFail(QStringLiteral("INSERT INTO NutricniStav (Poradi,Kurzor) VALUES (7,NULL)"));
    ASSERT_TRUE(ObnovitPotraviny(db, path(QStringLiteral("bdf.ctf")), &why)) << s(why);
    // The 7 is a marker that survives only if the second call left NutricniStav alone.
    SqlQuery q(db, QStringLiteral("SELECT Poradi FROM NutricniStav"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.integer(0), 7);
}

TEST_F(NutritionTest, TheFoodTablesAreComparedAgainOnlyWhenTheShippedOnesChanged)
{
    SqlConnection& db = *Spojeni();
    const QString shipped = path(QStringLiteral("bdf.ctf"));
    // Queries the file at each call. A query without a row gives -1, which cannot be taken for a
    // real count.
    const auto names = [&db] {
        SqlQuery q(db, QStringLiteral("SELECT count(*) FROM PotravinyCesky"));
        return q.next() ? q.integer(0) : -1;
    };
    QString why;
    ASSERT_TRUE(ObnovitPotraviny(db, shipped, &why)) << s(why);
    const qint64 shippedNames = names();
    // The shipped file is the one the tables were last brought to: it is not read again, so not
    // even a row gone since comes back.
    ExecOrFail(QStringLiteral("DELETE FROM PotravinyCesky WHERE rowid=(SELECT max(rowid) FROM PotravinyCesky)"));
    ASSERT_TRUE(ObnovitPotraviny(db, shipped, &why)) << s(why);
    EXPECT_EQ(names(), shippedNames - 1);
    // A newer program ships other values: they come over, with every name.
    {
        // The change goes into the template in the test's own folder. The block closes this
        // connection before ObnovitPotraviny reads the file.
        auto newer = SqlConnection::open(shipped, AppConfig::databasePassword(), &why);
        ASSERT_TRUE(newer) << s(why);
        ASSERT_TRUE(newer->exec(QStringLiteral("UPDATE Potraviny SET Energie=999 WHERE NDB=20081")));
    }
    ASSERT_TRUE(ObnovitPotraviny(db, shipped, &why)) << s(why);
    // The row deleted above is back as well: once the shipped file differs, the names are brought
    // over along with the foods.
    EXPECT_EQ(names(), shippedNames);
    EXPECT_DOUBLE_EQ(Tabulka::nacist(db).potravina(20081)->na100g[Energie], 999);
}

TEST_F(NutritionTest, TheMainFileCatchesUpOnlyOnceTheUsersSearchIsPainted)
{
    ExecOrFail(QStringLiteral("DELETE FROM Recepty"));
    ExecOrFail(QStringLiteral("DELETE FROM ZmenyReceptu"));
    ASSERT_TRUE(ZajistitTabulky(*Spojeni()));
    RecipeRecord eggs;
    eggs.nazev = QStringLiteral("Míchaná vejce");
    eggs.suroviny = QStringLiteral("4 vejce");
    eggs.pocetOsob = 2;
    ASSERT_EQ(RecipeStore::Insert(eggs), RecipeStore::Result::Stored);
    Ulozene kept;
    {
        // Stands for a search the user is waiting for, as long as the object lives. The end of the
        // block releases the upkeep.
        const DatabaseCheck::UserWaits search;
        UdrzovatHlavniSpojeni();
        // Runs the event loop, so that upkeep which did not hold back would have time to store the
        // values and fail the next line.
        QTest::qWait(500);
        EXPECT_FALSE(NacistUlozene(*Spojeni(), eggs.id, &kept));
    }
    // UdrzovatHlavniSpojeni is not called again: the request made during the search must carry on
    // by itself once the wait is over.
    EXPECT_TRUE(QTest::qWaitFor([&] { return NacistUlozene(*Spojeni(), eggs.id, &kept); }, 5000));
}
