/*
 * Checks KonverzeKategorii, which loads the rows of the Konverze table, lets a category name be
 * chosen for each row and writes the matching numbers back. The main tests insert rows with SQL,
 * load them with nacteni(), save with ulozeni() and then read the table directly. Rows are
 * addressed by position while editing but by name when saving, which explains several expected
 * results. Names and numbers are linked through NazvyKategorii().
 */
#include "support/ProgramFolderFixture.h"

#include "settings/KonverzeKategorii.h"

#include "core/Categories.h"
#include "core/Database.h"
#include "core/Dialogs.h"

namespace {
// The condition is pasted into the statement unchanged, so callers quote the text themselves,
// double its apostrophes and may append LIMIT 1. A NULL category comes back as an empty string.
QString category(const QString& where)
{
    return VariantText(ProvedeniSQL("SELECT Kategorie FROM Konverze WHERE " + where));
}
}

class CategoryConversionTest : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        startCore();
    }
};

TEST_F(CategoryConversionTest, TheListHoldsCategoriesUnderTheirHeadings)
{
    const QStringList list = KonverzeKategorii::seznamKategorii();
    // Each 1 is a heading and the number after it counts the categories below it, 59 entries in
    // total. The headings therefore fall at 0, 15, 40, 52 and 56.
    ASSERT_EQ(list.size(), 1 + 14 + 1 + 24 + 1 + 11 + 1 + 3 + 1 + 2);
    EXPECT_EQ(list[0], "== VŠECHNY KATEGORIE ==");
    EXPECT_EQ(list[1], NazvyKategorii(1));
    EXPECT_EQ(list[3], NazvyKategorii(4)); // the groups are not categories
    EXPECT_EQ(list[14], NazvyKategorii(18));
    EXPECT_EQ(list[15], "===HLAVNÍ JÍDLA===");
    EXPECT_EQ(list[16], NazvyKategorii(21));
    EXPECT_EQ(list[40], "===MOUČNÍKY A DEZERTY===");
    EXPECT_EQ(list[52], "===NÁPOJE===");
    EXPECT_EQ(list[56], "===ZAVAŘOVÁNÍ A KONZERVOVÁNÍ===");
    EXPECT_EQ(list.last(), NazvyKategorii(82));
    int headings = 0;
    for (const QString& e : list) {
        EXPECT_FALSE(e.isEmpty());
        headings += KonverzeKategorii::jeNadpis(e) ? 1 : 0;
    }
    EXPECT_EQ(headings, 5);
    EXPECT_EQ(KonverzeKategorii::nadpisKategorie(), "Kategorie");
    EXPECT_FALSE(KonverzeKategorii::nadpisNazvu().isEmpty());
}

TEST_F(CategoryConversionTest, LoadsEditsAndSaves)
{
    KonverzeKategorii k;
    k.nacteni();
    EXPECT_EQ(k.pocet(), 0); // an empty table: nothing to edit

    ExecOrFail("INSERT INTO Konverze (Nazev, Kategorie) VALUES ('predkrmy', 1)");
    ExecOrFail("INSERT INTO Konverze (Nazev, Kategorie) VALUES ('nezname', 0)");
    ExecOrFail("INSERT INTO Konverze (Nazev, Kategorie) VALUES ('skupina', 3)");
    ExecOrFail("INSERT INTO Konverze (Nazev, Kategorie) VALUES ('bez cisla', NULL)");
    ExecOrFail("INSERT INTO Konverze (Nazev, Kategorie) VALUES ('babiččin''s', 0)");
    ExecOrFail("INSERT INTO Konverze (Nazev, Kategorie) VALUES ('', 0)");
    ExecOrFail("INSERT INTO Konverze (Nazev, Kategorie) VALUES (NULL, 0)");
    ExecOrFail("INSERT INTO Konverze (Nazev, Kategorie) VALUES ('mimo', 99)");
    ExecOrFail("INSERT INTO Konverze (Nazev, Kategorie) VALUES ('nezname', 0)");
    // Dropping earlier messages here makes the count checked below belong to this load alone.
    Dialogs::clear();
    k.nacteni();
    ASSERT_EQ(k.pocet(), 9);
    // Of the stored numbers only 1 has a category name to show; 0, the group number 3, NULL and 99
    // leave the cell blank.
    const QString cells[9] = {NazvyKategorii(1), "", "", "", "", "", "", "", ""};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(k.radek(i).kategorie, cells[i]) << i;
    EXPECT_EQ(k.radek(4).nazev, "babiččin's");
    EXPECT_EQ(k.radek(6).nazev, "");
    // The number out of range shows the common error box while loading.
    ASSERT_EQ(Dialogs::messages().size(), 1);
    EXPECT_EQ(Dialogs::messages().first().title, "Chyba programu");

    EXPECT_FALSE(k.zvoleni(1, "== VŠECHNY KATEGORIE =="));
    EXPECT_FALSE(k.zvoleni(1, "===NÁPOJE==="));
    EXPECT_EQ(k.radek(1).kategorie, "");
    EXPECT_TRUE(k.zvoleni(1, NazvyKategorii(22)));
    EXPECT_TRUE(k.zvoleni(8, NazvyKategorii(23))); // the same name twice: the later row wins
    EXPECT_TRUE(k.zvoleni(4, NazvyKategorii(71)));
    EXPECT_TRUE(k.zvoleni(5, NazvyKategorii(2)));
    EXPECT_FALSE(k.zvoleni(9, NazvyKategorii(2)));
    // Enter moves one row down but stops at the last: 0 gives 1, while 8 stays 8.
    EXPECT_EQ(k.radekPoEnteru(0), 1);
    EXPECT_EQ(k.radekPoEnteru(8), 8);

    // Saving matches by name, so both nezname rows end at 23 although row 1 was given 22.
    k.ulozeni();
    EXPECT_EQ(category("Nazev = 'predkrmy'"), "1");
    EXPECT_EQ(category("Nazev = 'nezname' LIMIT 1"), "23");
    EXPECT_EQ(VariantText(ProvedeniSQL("SELECT COUNT(*) FROM Konverze WHERE Nazev = 'nezname' AND Kategorie = 23")), "2");
    EXPECT_EQ(category("Nazev = 'babiččin''s'"), "71");
    EXPECT_EQ(category("Nazev = ''"), "2");
    EXPECT_EQ(category("Nazev IS NULL"), "0");     // the empty name is not the missing one
    EXPECT_EQ(category("Nazev = 'skupina'"), "3"); // rows without a category stay as stored
    EXPECT_EQ(category("Nazev = 'mimo'"), "99");
    EXPECT_EQ(category("Nazev = 'bez cisla'"), "");
}

TEST_F(CategoryConversionTest, TwoCategoriesOfOneNameSaveTheLowerNumber)
{
    // The name table is shared and writable, so the old name is kept here and put back at the end.
    const QString saved = NazvyKategorii(30);
    NazvyKategorii(30) = NazvyKategorii(5);
    ExecOrFail("INSERT INTO Konverze (Nazev, Kategorie) VALUES ('x', 30)");
    KonverzeKategorii k;
    k.nacteni();
    ASSERT_EQ(k.pocet(), 1);
    EXPECT_EQ(k.radek(0).kategorie, NazvyKategorii(5));
    // The row was not edited, yet saving turns 30 into 5: the number is found again from the shown
    // name, and the lower match is taken.
    k.ulozeni();
    EXPECT_EQ(category("Nazev = 'x'"), "5");
    NazvyKategorii(30) = saved;
}
