#include "support/ProgramFolderFixture.h"

#include "core/Dialogs.h"
#include "recipes/UnitConversion.h"

#include <QSet>

TEST(UnitConversion, AmountFilterKeepsDigitsAndOneComma)
{
    const struct {
        const char* typed;
        const char* kept;
    } cases[] = {
        {"1a2", "12"},          {"1,2,3", "1,23"}, {"", ""},    {",5", ",5"},   {"12,,", "12,"},  {"abc", ""},
        {"1.5", "15"},          {"2 ", "2"},       {"-3", "3"}, {"0,0", "0,0"}, {"1,5kg", "1,5"}, {"١٢", ""},
        {"12,3,4,5", "12,345"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FiltrMnozstvi(QString::fromUtf8(c.typed)), QString::fromUtf8(c.kept)) << c.typed;
}

TEST(UnitConversion, ResultRoundsToTwoPlacesHalfToEven)
{
    const struct {
        const char* amount;
        const char* f1;
        const char* f2;
        const char* result;
    } cases[] = {
        {"", "1", "1", ""},    // no amount
        {"0", "1", "1", ""},   // exactly "0" shows nothing
        {"00", "1", "1", "0"}, // but 00 and 0,0 are numbers
        {"0,0", "1", "1", "0"},
        {"1", "5", "15", "0,33"},            // one teaspoon in tablespoons: a third
        {"250", "1", "100", "2,5"},          // 250 ml in decilitres
        {"1,5", "1000", "1", "1500"},        // kilograms in grams
        {"2", "250", "236.5882365", "2,11"}, // cups: the table writes a decimal point
        {"1", "28,349523125", "1", "28,35"}, // a decimal comma works as well
        {"0,125", "1", "1", "0,12"},         // a tie goes to the even digit
        {"0,135", "1", "1", "0,14"},
        {"999999", "1000", "1", "999999000"},
        {",", "1", "1", ""}, // a lone comma is no number
        {"1", "0", "1", ""}, // unusable factors give no result
        {"1", "1", "0", ""},
        {"1", "abc", "1", ""},
        {"1", "", "1", ""},
        {"1", "-5", "1", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VysledekPrevodu(QString::fromUtf8(c.amount), QString::fromUtf8(c.f1), QString::fromUtf8(c.f2)),
                  QString::fromUtf8(c.result))
            << c.amount << " x " << c.f1 << " / " << c.f2;
}

TEST(UnitConversion, HandedTextGivesAmountAndUnitWord)
{
    const struct {
        const char* text;
        bool hasAmount;
        const char* amount;
        bool lookUp;
        const char* word;
    } cases[] = {
        {"250 g", true, "250", true, "g"},
        {"1,5kg", true, "1,5", true, "kg"},
        {"", false, "", false, ""},
        {"300", true, "300", false, ""},
        {"g", false, "", true, "g"},
        {"200 g mouky", true, "200", true, "g mouky"},
        {" 250 g", false, "", true, "250 g"}, // a leading blank: no amount
        {"1,5,", false, "", false, ""},       // digits and commas only, but no number
        {",", false, "", false, ""},
        {"2 lžíce\r\n", true, "2", true, "lžíce"},
        {"2 čl.", true, "2", true, "čl"},            // an abbreviation's full stop is dropped
        {"1 čl. soli", true, "1", true, "čl. soli"}, // only at the end
        {"250 g .", true, "250", true, "g"},
        {".", false, "", true, ""},
        {"půl hrnečku", true, "0,5", true, "hrnečku"}, // a half written as a word
        {"Půl", true, "0,5", false, ""},
        {"půlka cibule", false, "", true, "půlka cibule"},
        {" půl hrnku", false, "", true, "půl hrnku"},
    };
    for (const auto& c : cases) {
        const RozborVstupu r = RozborTextu(QString::fromUtf8(c.text));
        EXPECT_EQ(r.maMnozstvi, c.hasAmount) << c.text;
        EXPECT_EQ(r.mnozstvi, QString::fromUtf8(c.amount)) << c.text;
        EXPECT_EQ(r.hledatJednotku, c.lookUp) << c.text;
        EXPECT_EQ(r.slovo, QString::fromUtf8(c.word)) << c.text;
    }
}

TEST(UnitConversion, DisplayTextAndPattern)
{
    Jednotka gram{"1", "g", "gram", "1", "", "|g|", "1"};
    Jednotka cup{"12", "", "hrnek", "250", "", "|hrnek|", "2"};
    EXPECT_EQ(gram.zobrazeni(), "gram (g)");
    EXPECT_EQ(cup.zobrazeni(), "hrnek");
    EXPECT_EQ(VzorJednotky("g"), "%|g|%");
    EXPECT_EQ(VzorJednotky("50%"), "%|50\\%|%");
    EXPECT_EQ(VzorJednotky("a_b\\"), "%|a\\_b\\\\|%");
    EXPECT_EQ(RadekJednotky({gram, cup}, "hrnek"), 1);
    EXPECT_EQ(RadekJednotky({gram, cup}, "gram"), -1);
    int group = 0;
    EXPECT_TRUE(SkupinaJednotky(cup, &group));
    EXPECT_EQ(group, 2);
    cup.skupina.clear();
    EXPECT_FALSE(SkupinaJednotky(cup, &group));
}

class UnitTable : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        startCore();
    }
};

TEST_F(UnitTable, LoadsTheShippedUnitsInOrderWithTheirNames)
{
    ASSERT_TRUE(NacteniJednotek());
    const QVector<Jednotka>& units = PoleJednotek();
    ASSERT_EQ(units.size(), 17);
    for (int i = 0; i < units.size(); ++i)
        EXPECT_EQ(units.at(i).cislo, QString::number(i + 1));
    EXPECT_EQ(units.at(0).zobrazeni(), "gram (g)");
    EXPECT_EQ(units.at(9).zobrazeni(), "čajová lžička (ČL)");
    EXPECT_EQ(units.at(11).zobrazeni(), "hrnek");
    EXPECT_EQ(units.at(3).koeficient, "28.349523125");
    QSet<QString> groups;
    for (const Jednotka& j : units)
        groups.insert(j.skupina);
    EXPECT_EQ(groups, QSet<QString>({"1", "2", "3"}));
}

TEST_F(UnitTable, FindsAUnitByOneOfItsWords)
{
    const struct {
        const char* word;
        int cislo;
    } cases[] = {
        {"g", 1},
        {"kg", 3},
        {"dkg", 2},
        {"ČL", 10},
        {"čl", 10},
        {"Lžíce", 11},
        {"polévková lžíce", 11},
        {"hrnky", 12},
        {"l", 9},
        {"mouky", 0},
        {"g mouky", 0},
        {"g|kg", 0}, // the separator inside a word matches
                     // nothing
        {"gr_m", 0}, // "_" is a plain character, not any character
        {"%", 0},    // "%" is a plain character, not any text
        {"k%", 0},
        {"o'clock", 0}, // an apostrophe is quoted, not SQL
    };
    for (const auto& c : cases)
        EXPECT_EQ(HledaniJednotky(QString::fromUtf8(c.word)), c.cislo) << c.word;
    EXPECT_TRUE(Dialogs::messages().isEmpty());
}

// What a cook selects in a recipe, with the amount and the unit (Cislo) the converter takes from it.
TEST_F(UnitTable, FindsTheUnitOfAnAmountAsCooksWriteIt)
{
    const struct {
        const char* text;
        const char* amount;
        int cislo;
    } cases[] = {
        {"1 kl", "1", 10},
        {"2 čl.", "2", 10},
        {"3 kávové lžičky", "3", 10},
        {"1 KÁVOVOU LŽIČKU", "1", 10},
        {"2 PL.", "2", 11},
        {"půl hrnečku", "0,5", 12},
        {"1 hrnek", "1", 12},
        {"1 šálek", "1", 13},
        {"půl šálku", "0,5", 13},
        {"2 šálky", "2", 13},
        {"1,5 l.", "1,5", 9},
        {"1 čl. soli", "1", 0}, // more than a unit: nothing to select
        {"2 lž.", "2", 0},      // spoon or teaspoon? neither is guessed
    };
    for (const auto& c : cases) {
        const RozborVstupu r = RozborTextu(QString::fromUtf8(c.text));
        EXPECT_TRUE(r.maMnozstvi) << c.text;
        EXPECT_EQ(r.mnozstvi, QString::fromUtf8(c.amount)) << c.text;
        EXPECT_EQ(HledaniJednotky(r.slovo), c.cislo) << c.text;
    }
    EXPECT_TRUE(Dialogs::messages().isEmpty());
}
