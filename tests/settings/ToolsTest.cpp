/*
 * Runs the body mass index, blood alcohol and E number functions against tables of typed input and
 * expected text. In the two calculator tables a nullptr result marks input that must come back
 * invalid and with empty texts. The tests of kept inputs save through one function and check both
 * the matching reader and the raw row in Nastaveni, which stored() fetches. Their calls build on
 * each other, since a later check relies on what an earlier save left in the database. Shown
 * numbers use the decimal comma.
 */
#include "support/ProgramFolderFixture.h"

#include "settings/BloodAlcohol.h"
#include "settings/BodyMassIndex.h"
#include "settings/ENumbers.h"

#include "core/Database.h"
#include "core/Dialogs.h"
#include "core/Language.h"

namespace {
// Reads the row with plain SQL instead of the reading functions under test, so a default filled in
// by those cannot pass for a saved value.
QString stored(const char* key)
{
    return VariantText(
        ProvedeniSQL(QStringLiteral("SELECT ValueN FROM Nastaveni WHERE NameN = ") + LiteralSQL(QLatin1String(key))));
}
}

class ToolsTest : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        // The override hides the base version, so the base preparation has to be called by hand,
        // and startCore() comes after it.
        ProgramFolderFixture::SetUp();
        startCore();
    }
};

TEST_F(ToolsTest, BodyMassIndex)
{
    // The index is weight over the square of the height in metres: 70 / 1.7² = 24.22, shown as
    // 24,2. The ranges agree with that square times 20 and 24.9 for a man, 19 and 23.9 for a
    // woman: 2.89 × 24.9 = 71.96, shown as 72. The category limits depend on sex too, so an index
    // of 19 or 39 gives a woman the next key up. A height of 299 is still accepted, 300 is not.
    const struct {
        const char* height;
        const char* weight;
        bool man;
        const char* index; // nullptr: nothing shown
        const char* key;
        const char* range;
    } cases[] = {
        {"170", "70", true, "24,2", "BM011", "57,8 - 72 kg"},
        {"170", "70", false, "24,2", "BM012", "54,9 - 69,1 kg"},
        {"200", "100", true, "25", "BM012", "80 - 99,6 kg"}, // 25 is not below 25
        {"200", "100", false, "25", "BM012", "76 - 95,6 kg"},
        {"200", "80", true, "20", "BM011", "80 - 99,6 kg"},
        {"200", "80", false, "20", "BM011", "76 - 95,6 kg"},
        {"100", "19", true, "19", "BM010", "20 - 24,9 kg"},
        {"100", "19", false, "19", "BM011", "19 - 23,9 kg"},
        {"200", "156", true, "39", "BM013", "80 - 99,6 kg"},
        {"200", "156", false, "39", "BM014", "76 - 95,6 kg"},
        {"200", "160", true, "40", "BM014", "80 - 99,6 kg"},
        {"200", "97", true, "24,2", "BM011", "80 - 99,6 kg"}, // 24,25: the tie goes to the even digit
        {"200", "99", true, "24,8", "BM011", "80 - 99,6 kg"}, // 24,75
        {"299", "90", true, "10,1", "BM010", "178,8 - 222,6 kg"},
        {"300", "90", true, nullptr, nullptr, nullptr},
        {"0", "70", true, nullptr, nullptr, nullptr},
        {"170", "0", true, nullptr, nullptr, nullptr},
        {"", "70", true, nullptr, nullptr, nullptr},
        {"170", "", true, nullptr, nullptr, nullptr},
        {"00", "70", true, nullptr, nullptr, nullptr},
        {"17a", "70", true, nullptr, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.height) + " cm, " + c.weight + " kg, " + (c.man ? "man" : "woman"));
        const VysledekBMI r = VypocetBMI(c.height, c.weight, c.man);
        if (!c.index) {
            EXPECT_FALSE(r.platny);
            EXPECT_TRUE(r.textIndexu.isEmpty() && r.textKategorie.isEmpty() && r.textRozsahu.isEmpty());
            // The remaining columns are null in such a row and must not reach the comparisons
            // below.
            continue;
        }
        // A failure here leaves the whole test, so the later rows are not tried.
        ASSERT_TRUE(r.platny);
        EXPECT_EQ(r.textIndexu, c.index);
        EXPECT_EQ(r.klicKategorie, c.key);
        EXPECT_EQ(r.textKategorie, TextLokalizace(c.key));
        // Two empty strings would satisfy the comparison above, so a key without a text has to be
        // caught separately.
        EXPECT_FALSE(r.textKategorie.isEmpty());
        EXPECT_EQ(r.textRozsahu, c.range);
    }
}

TEST_F(ToolsTest, BodyMassIndexInputsAreKept)
{
    VstupyBMI v = NacteniVstupuBMI();
    EXPECT_FALSE(v.muz); // nothing stored: a woman
    EXPECT_EQ(v.vyska, "");
    UlozeniVstupuBMI("182", "80", true);
    // Loaded afresh, so the values checked next come from the database and not from the first
    // read.
    v = NacteniVstupuBMI();
    EXPECT_TRUE(v.muz);
    EXPECT_EQ(v.vyska, "182");
    EXPECT_EQ(stored("BMIPohlavi"), "M");
    UlozeniVstupuBMI("165", "", false); // an empty weight box keeps what is stored
    // The refused save must not be half done: the height stays 182 and the sex M, although 165 and
    // false were passed along with the empty weight.
    EXPECT_EQ(stored("BMIVyska"), "182");
    EXPECT_EQ(stored("BMIPohlavi"), "M");
    UlozeniVstupuBMI("165", "60", false);
    EXPECT_EQ(stored("BMIVyska"), "165");
    EXPECT_EQ(stored("BMIPohlavi"), "Z");
}

TEST_F(ToolsTest, BloodAlcohol)
{
    // The expected values agree with grams of alcohol over weight times 0.68 for a man or 0.55 for
    // a woman: 500 ml at 12 % and 0.8 g per ml is 48 g, and 48 / (80 × 0.68) = 0.8824. The hours
    // are that figure divided by 0.10, 0.15 or 0.20 for metabolism 0, 1 or 2, so 0.8824 / 0.15 =
    // 5.88.
    const struct {
        const char* amount;
        const char* percent;
        const char* weight;
        int metabolism;
        bool man;
        const char* promile; // nullptr: nothing shown
        const char* hours;
        const char* key;
    } cases[] = {
        {"5", "12", "80", 1, true, "0,8824", "5,88", "AT012"},
        {"5", "12", "80", 1, false, "1,0909", "7,27", "AT012"},
        {"0,5", "40", "60", 1, false, "0,4848", "3,23", "AT010"},
        {"5", "12", "80", 0, true, "0,8824", "8,82", "AT012"},
        {"5", "12", "80", 2, true, "0,8824", "4,41", "AT012"},
        {"2,75", "10", "80", 1, false, "0,5", "3,33", "AT011"}, // 0,5 is not below 0,5
        {"1", "4", "90", 1, true, "0,0523", "0,35", ""},        // too little for advice
        {"10", "40", "80", 1, true, "5,8824", "39,22", "AT015"},
        {"5", "100", "80", 1, true, "7,3529", "49,02", "AT015"},
        {"5", "101", "80", 1, true, nullptr, nullptr, nullptr},
        {"5", "12", "1000", 1, true, nullptr, nullptr, nullptr},
        {"5", "12", "80", -1, true, nullptr, nullptr, nullptr},
        {"0", "12", "80", 1, true, nullptr, nullptr, nullptr},
        {"5", "0", "80", 1, true, nullptr, nullptr, nullptr},
        {"5", "12", "0", 1, true, nullptr, nullptr, nullptr},
        {"5", "12", "00", 1, true, nullptr, nullptr, nullptr},
        {",", "12", "80", 1, true, nullptr, nullptr, nullptr},
        {"", "12", "80", 1, true, nullptr, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.amount) + " dl, " + c.percent + " %, " + c.weight + " kg");
        const VysledekAlkoholu r = VypocetAlkoholu(c.amount, c.percent, c.weight, c.metabolism, c.man);
        if (!c.promile) {
            EXPECT_FALSE(r.platny);
            EXPECT_TRUE(r.textPromile.isEmpty() && r.textHodin.isEmpty() && r.textRady.isEmpty());
            continue;
        }
        ASSERT_TRUE(r.platny);
        EXPECT_EQ(r.textPromile, c.promile);
        EXPECT_EQ(r.textHodin, c.hours);
        EXPECT_EQ(r.klicRady, c.key);
        // A row without a key expects no advice text at all, so no text is looked up for it.
        EXPECT_EQ(r.textRady, QString(c.key).isEmpty() ? QString() : TextLokalizace(c.key));
    }
}

TEST_F(ToolsTest, AmountBoxAndMetabolism)
{
    // The filter keeps digits and the first comma and drops the rest. A dot is not taken for a
    // comma, so 1.5 turns into 15.
    const std::pair<const char*, const char*> amounts[] = {
        {"1,2,5", "1,25"}, {"12a", "12"},  {"a1b2", "12"}, {",5", ",5"},
        {"1.5", "15"},     {"a,b,c", ","}, {"", ""},       {"0,75", "0,75"},
    };
    for (const auto& [typed, kept] : amounts)
        EXPECT_EQ(FiltrMnozstviAlkoholu(QString::fromUtf8(typed)), kept) << typed;

    // Text is rounded to a whole position, ties going to the even one (0,5 to 0 and 1,5 to 2).
    // Only -1 to 2 are accepted; 2,6 rounds to 3 and so falls back to 1, as does text that is no
    // number.
    const std::pair<const char*, int> positions[] = {
        {"0", 0},    {"1", 1},   {"2", 2},   {"-1", -1},  {"3", 1}, {"-2", 1},  {"2,6", 1},
        {"-1,6", 1}, {"1,5", 2}, {"0,5", 0}, {"-0,4", 0}, {"", 1},  {"abc", 1},
    };
    for (const auto& [text, position] : positions)
        EXPECT_EQ(PoziceMetabolismu(QString::fromUtf8(text)), position) << text;
    EXPECT_EQ(SeznamMetabolismu(), QStringList({"pomalé", "běžné", "rychlé"}));

    VstupyAlkoholu v = NacteniVstupuAlkoholu();
    EXPECT_FALSE(v.muz);
    // With nothing stored the position is the middle entry of the list above.
    EXPECT_EQ(v.metabolismus, 1);
    UlozeniVstupuAlkoholu(true, 2);
    EXPECT_EQ(stored("AlkoholPohlavi"), "M");
    EXPECT_EQ(stored("AlkoholMetabolismus"), "2");
    UlozeniVstupuAlkoholu(false, -1); // no metabolism chosen: it stays
    // Unlike the body mass index inputs, the two values are saved independently: the sex changes
    // although the metabolism is left alone.
    EXPECT_EQ(stored("AlkoholPohlavi"), "Z");
    EXPECT_EQ(stored("AlkoholMetabolismus"), "2");
    v = NacteniVstupuAlkoholu();
    EXPECT_FALSE(v.muz);
    EXPECT_EQ(v.metabolismus, 2);
}

TEST_F(ToolsTest, TheEstimateWarning)
{
    // Earlier messages would spoil the count below.
    Dialogs::clear();
    UpozorneniAlkoholu();
    // The checks after this take the first message, so the test must stop if there is none.
    ASSERT_EQ(Dialogs::messages().size(), 1);
    EXPECT_EQ(Dialogs::messages().first().title, "Alkohol v krvi");
    EXPECT_EQ(Dialogs::messages().first().style, Msg::Information);
    EXPECT_TRUE(Dialogs::messages().first().text.startsWith("Výpočet je jen orientační odhad."));
}

TEST_F(ToolsTest, ENumberLookup)
{
    // A row whose description is NULL, to show that the result then ends after the category
    // sentence, with no blank line behind it.
    ExecOrFail("INSERT INTO Ecka (E, Kategorie, Popis) VALUES (9998, 0, NULL)");
    const QString warning = "Upozornění!!\n";
    // Fewer than three characters count as unfinished typing and give no message, even for
    // letters; from three on, an unknown entry is reported. Leading zeros do not matter: 0100
    // finds the same row as 100.
    const struct {
        const char* typed;
        const char* picture;
        bool bold;
        QString text;
    } cases[] = {
        {"", "", false, ""},
        {"1", "", false, ""},
        {"10", "", false, ""},
        {"103", "", false, "Toto číslo není v seznamu přídatných látek."},
        {"9999", "", false, "Toto číslo není v seznamu přídatných látek."},
        {"100", "o0", false, "Přídatná látka povolená v EU bez zvláštního upozornění.\n\nKurkumin."},
        {"0100", "o0", false, "Přídatná látka povolená v EU bez zvláštního upozornění.\n\nKurkumin."},
        {"102", "o1", true, warning + TextLokalizace("EC003") + ".\n\nTartrazin."},
        {"220", "o2", true, warning + TextLokalizace("EC004") + ".\n\n" + TextLokalizace("E0220") + "."},
        {"123", "o3", true, warning + TextLokalizace("EC005") + ".\n\nAmarant."},
        {"128", "o4", true, warning + "Látka, která už v EU není povolena jako přídatná látka do potravin.\n\nČerveň 2G."},
        {"9998", "o0", false, "Přídatná látka povolená v EU bez zvláštního upozornění."},
        {"ab", "", false, ""},
        {"abc", "", false, "Toto číslo není v seznamu přídatných látek."},
        {"1 2", "", false, "Toto číslo není v seznamu přídatných látek."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const VysledekEcka r = VyhledaniEcka(QString::fromUtf8(c.typed));
        EXPECT_EQ(r.obrazek, c.picture);
        EXPECT_EQ(r.tucne, c.bold);
        EXPECT_EQ(r.text, c.text);
    }
    // Unknown or non-numeric input is answered in the result alone, never by a dialog.
    EXPECT_TRUE(Dialogs::messages().isEmpty());
}
