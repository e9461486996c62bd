// The print layout table, its in-memory copy and the editor's list entries, on the shipped rows.
#include "support/ProgramFolderFixture.h"

#include "core/Database.h"
#include "core/NutritionStore.h"
#include "printing/PrintLayout.h"

#include <gtest/gtest.h>

namespace {
std::string s(const QString& q)
{
    return q.toStdString();
}

// Turns one layout row into plain strings in the column order of the SELECT, so that a whole row
// is compared with one braced list and a mismatch prints readably.
std::vector<std::string> row(const RadekSestavy& r)
{
    std::vector<std::string> v;
    for (const QString& t : r)
        v.push_back(s(t));
    return v;
}

// Needs only a started core on the shipped data; startCore() comes after the base SetUp() because
// it works in the folder prepared there.
class PrintLayout : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        startCore();
    }
};
}

TEST_F(PrintLayout, LoadsEveryShippedRowInOrder)
{
    const QStringList list = NacteniSestavy(QString(), QStringLiteral("Poradi"));
    EXPECT_EQ(s(PosledniSQL()), "SELECT Polozka,Lng,Zobrazovat,Poradi,FBold,FItalic,FUnderline,FAlignment,FColor,"
                                "FSize,FFont,NovyRadek FROM Sestava ORDER BY Poradi ASC;");
    // The load fills a shared array with all rows, while its return value lists only the shown
    // ones: 24 rows here against 15 entries.
    const QVector<RadekSestavy>& rows = PoleSestavy();
    ASSERT_EQ(rows.size(), 24);
    EXPECT_EQ(row(rows[0]), (std::vector<std::string>{"Nazev", "SS102", "True", "1", "True", "False", "False", "2", "8320",
                                                      "18", "Noto Serif", "False"}));
    EXPECT_EQ(row(rows[14]), (std::vector<std::string>{"Autor", "SS109", "True", "15", "False", "True", "False", "0",
                                                       "6316128", "9", "Noto Sans", "False"}));
    EXPECT_EQ(row(rows[21]), (std::vector<std::string>{"NameNazev", "SS202", "False", "22", "True", "False", "False", "2",
                                                       "8320", "18", "Noto Serif", "True"}));
    // The nutrition values and their heading, not shown until the user adds them.
    EXPECT_EQ(row(rows[23]), (std::vector<std::string>{"NutricniHodnoty", "SS112", "False", "24", "False", "False", "False",
                                                       "0", "0", "10", "Noto Sans", "True"}));
    // The shipped order has no gaps, so the row at index i carries order i + 1.
    for (int i = 0; i < rows.size(); ++i)
        EXPECT_EQ(s(rows[i][Sestava::Poradi]), std::to_string(i + 1));

    // The 15 shown rows come first in the order, at indexes 0 to 14, and that is why entry 1 of
    // the list also names row 1 of the array below.
    ASSERT_EQ(list.size(), 15);
    EXPECT_EQ(s(list.first()), "(SS102)\tNázev receptu");
    EXPECT_EQ(s(list.at(1)), "(SS201)\tKategorie – popisek");
    EXPECT_EQ(s(list.last()), "(SS109)\tAutor");

    // The entry form, and the row it names.
    EXPECT_EQ(s(KlicPolozkySeznamu(list.at(1))), "SS201");
    // An entry is "(key)", a tab and the caption; the three helpers take it apart again and find
    // its row by the key.
    EXPECT_EQ(s(NazevPolozkySeznamu(list.at(1))), "Kategorie – popisek");
    EXPECT_EQ(RadekPolozkySeznamu(list.at(1)), 1);
    // A well-formed entry whose key is in no row gives -1, not row 0.
    EXPECT_EQ(RadekPolozkySeznamu(QStringLiteral("(XX000)\tnic")), -1);

    // A second load gives the same array: looking captions up leaves the keys alone.
    const QVector<RadekSestavy> first = rows;
    // The copy above is taken by value: a reference could follow the shared array through this
    // reload, and the comparison would then prove nothing.
    EXPECT_EQ(NacteniSestavy(QString(), QStringLiteral("Poradi")), list);
    EXPECT_EQ(PoleSestavy(), first);
}

TEST_F(PrintLayout, ConditionOrderAndOddRows)
{
    // Hidden rows only: they load, none is listed.
    EXPECT_TRUE(NacteniSestavy(QStringLiteral("Zobrazovat=0"), QStringLiteral("Poradi")).isEmpty());
    // The other side of the first test's count: 24 rows less 15 shown leaves 9.
    EXPECT_EQ(PoleSestavy().size(), 9);
    // The statement is compared to the letter, including the two blanks before FROM that appear
    // only when there is a condition.
    EXPECT_EQ(s(PosledniSQL()), "SELECT Polozka,Lng,Zobrazovat,Poradi,FBold,FItalic,FUnderline,FAlignment,FColor,"
                                "FSize,FFont,NovyRadek  FROM Sestava WHERE Zobrazovat=0 ORDER BY Poradi ASC;");

    // A Null flag is neither shown nor hidden; a key missing from the language file lists
    // with an empty caption and stays as it was in the row.
    ExecOrFail(QStringLiteral("UPDATE Sestava SET Zobrazovat = NULL WHERE Lng = 'SS102'"));
    // SS103 is the shown row with order 11, so it is looked for at index 10 below.
    ExecOrFail(QStringLiteral("UPDATE Sestava SET Lng = 'ZZ999' WHERE Lng = 'SS103'"));
    const QStringList list = NacteniSestavy(QString(), QStringLiteral("Poradi"));
    // Only the row with the Null flag drops out, 15 - 1 = 14; the one with the unknown key stays
    // listed.
    EXPECT_EQ(list.size(), 14);
    // Null arrives in the array as an empty string, which is neither "True" nor "False".
    EXPECT_EQ(s(PoleSestavy()[0][Sestava::Zobrazovat]), "");
    EXPECT_FALSE(list.contains(QStringLiteral("(SS102)\tNázev receptu")));
    EXPECT_TRUE(list.contains(QStringLiteral("(ZZ999)\t")));
    EXPECT_EQ(s(PoleSestavy()[10][Sestava::Lng]), "ZZ999");

    // An order that is no column of the table is left out of the statement.
    NacteniSestavy(QString(), QStringLiteral("Poradi; DROP TABLE Recepty"));
    // The ORDER BY clause goes as a whole, ASC included, and nothing of the passed text reaches
    // the database; the load itself still succeeds with all 24 rows.
    EXPECT_EQ(s(PosledniSQL()), "SELECT Polozka,Lng,Zobrazovat,Poradi,FBold,FItalic,FUnderline,FAlignment,FColor,"
                                "FSize,FFont,NovyRadek FROM Sestava;");
    EXPECT_EQ(PoleSestavy().size(), 24);
}

// The array keeps one row of 12 empty strings, one for each selected column, although the returned
// list is empty. Code that wants to know whether there is a layout can't go by the array's size.
TEST_F(PrintLayout, EmptyTableLeavesOneEmptyRow)
{
    ExecOrFail(QStringLiteral("DELETE FROM Sestava"));
    EXPECT_TRUE(NacteniSestavy(QString(), QStringLiteral("Poradi")).isEmpty());
    ASSERT_EQ(PoleSestavy().size(), 1);
    EXPECT_EQ(row(PoleSestavy()[0]), std::vector<std::string>(12, ""));
}

TEST_F(PrintLayout, ShownItemsForThePrintDocument)
{
    // Row SS101 is the item Kategorie, third in the order, and is checked at index 2 below.
    ExecOrFail(QStringLiteral("UPDATE Sestava SET FAlignment = NULL, FFont = NULL WHERE Lng = 'SS101'"));
    QVector<PolozkaSestavy> items;
    // This load fills the caller's vector with the shown items only and reports success separately
    // from their number.
    ASSERT_TRUE(NacteniTiskoveSestavy(items));
    ASSERT_EQ(items.size(), 15);
    QStringList order;
    for (const PolozkaSestavy& i : items)
        order << i.Polozka;
    // A caption item stands directly before its value item; Nazev alone has no caption among the
    // shown ones.
    EXPECT_EQ(s(order.join(QLatin1Char(' '))),
              "Nazev NameKategorie Kategorie NameCasovaNarocnost CasovaNarocnost NameNarocnost Narocnost "
              "NamePocetOsob PocetOsob NameSuroviny Suroviny NamePostup Postup NameAutor Autor");
    const PolozkaSestavy& title = items.first();
    // The three flags are joined without a separator, so "TrueFalseFalse" reads bold, not italic,
    // not underlined.
    EXPECT_EQ(s(title.FBold + title.FItalic + title.FUnderline + "|" + title.FAlignment + "|" + title.FColor + "|"
                + title.FSize + "|" + title.FFont + "|" + title.NovyRadek),
              "TrueFalseFalse|2|8320|18|Noto Serif|False");
    // Both Nulls come back as empty strings, which leaves just the separator.
    EXPECT_EQ(s(items.at(2).FAlignment + "|" + items.at(2).FFont), "|");

    // Only a caption item has a caption key; a value item gives an empty one.
    EXPECT_EQ(s(KlicPopisku(QStringLiteral("NamePocetOsob"))), "91428");
    EXPECT_EQ(s(KlicPopisku(QStringLiteral("PocetOsob"))), "");
}

// A layout of an earlier build gets the nutrition items, hidden, after its own; once only.
TEST_F(PrintLayout, AnOlderLayoutGetsTheNutritionItemsOnce)
{
    ExecOrFail(QStringLiteral("DELETE FROM Sestava WHERE Polozka IN ('NameNutricniHodnoty','NutricniHodnoty')"));
    // The 22 remaining rows now run from 11 to 32. The new items must therefore get 33 and 34, one
    // past the largest order; numbering by row count would give 23 and 24 and put them among the
    // old rows.
    ExecOrFail(QStringLiteral("UPDATE Sestava SET Poradi = Poradi + 10"));
    // The second pass has to succeed too, but add nothing: 22 + 2 rows stay 24.
    for (int pass = 0; pass < 2; ++pass) {
        QString why;
        ASSERT_TRUE(Vyziva::DoplnitSestavu(*Spojeni(), &why)) << s(why);
    }
    NacteniSestavy(QString(), QStringLiteral("Poradi"));
    const QVector<RadekSestavy>& rows = PoleSestavy();
    ASSERT_EQ(rows.size(), 24);
    EXPECT_EQ(row(rows[22]), (std::vector<std::string>{"NameNutricniHodnoty", "SS212", "False", "33", "True", "False",
                                                       "False", "0", "8320", "13", "Noto Serif", "True"}));
    EXPECT_EQ(row(rows[23]), (std::vector<std::string>{"NutricniHodnoty", "SS112", "False", "34", "False", "False", "False",
                                                       "0", "0", "10", "Noto Sans", "True"}));
}
