// The category step of the import: rows from the file's values, table Konverze filled and
// mapped once, the filter, all into one category, and what Next writes.
#include "ImportExportSupport.h"

#include "core/Categories.h"
#include "core/Database.h"
#include "core/Dialogs.h"
#include "core/Language.h"
#include "imports/ImportCategories.h"

#include <gtest/gtest.h>

namespace {
std::string s(const QString& q)
{
    return q.toStdString();
}

PoleImportu records(const QStringList& categories)
{
    PoleImportu p(2, static_cast<int>(categories.size()));
    for (int r = 0; r < categories.size(); ++r) {
        p(0, r) = QStringLiteral("Recept %1").arg(r);
        p(1, r) = categories.at(r);
    }
    return p;
}

QStringList konverze()
{
    QStringList rows;
    SqlQuery q(*Spojeni(), "SELECT Nazev,Kategorie FROM Konverze ORDER BY Nazev");
    while (q.next())
        rows << q.text(0) + "=" + q.text(1);
    return rows;
}

class Categories : public ExchangeFixture {
protected:
    void SetUp() override
    {
        ExchangeFixture::SetUp();
        ExecOrFail("DELETE FROM Konverze");
        volby[SlotImportu::Typ] = "CSV";
        volby[SlotImportu::PoradiPoli] = "Nazev;Kategorie";
    }
    VolbyImportu volby;
};
}

TEST(ImportCategoryValues, NumbersAndNamesThatNameACategory)
{
    // Without a program folder the names are empty: only checks of what needs no texts.
    EXPECT_FALSE(KategorieHodnoty("").has_value());
    EXPECT_EQ(s(NazevCislaKategorie(-1)), "");
    EXPECT_EQ(s(NazevCislaKategorie(83)), "");
}

TEST_F(Categories, ValuesMapOnceAndAreRememberedAtTheNextImport)
{
    const QString polevky = NazvyKategorii(2);
    ASSERT_FALSE(polevky.isEmpty());
    Dialogs::clear();
    KonverzeImportu step;
    const PoleImportu file = records(
        {polevky.toUpper(), "Hlavní Jídlo", polevky.toLower(), "", "5", "3", "99", "HLAVNÍ JÍDLO", polevky});
    EXPECT_FALSE(step.zobrazeni(volby, file));
    ASSERT_EQ(step.pocet(), 5);
    const QStringList expectedNames{polevky.toLower(), QStringLiteral("hlavní jídlo"), "5", "3", "99"};
    for (int i = 0; i < step.pocet(); ++i)
        EXPECT_EQ(s(step.radek(i).nazev), s(expectedNames.at(i)));
    EXPECT_EQ(s(step.radek(0).kategorie), s(polevky));           // a name in any case
    EXPECT_EQ(s(step.radek(2).kategorie), s(NazvyKategorii(5))); // a category number
    EXPECT_EQ(s(step.radek(1).kategorie), "");                   // unknown: unmapped
    EXPECT_EQ(s(step.radek(3).kategorie), "");                   // a group number names no category
    EXPECT_EQ(s(step.radek(4).kategorie), "");                   // out of range: silently none
    EXPECT_TRUE(ShownMessages().isEmpty());
    EXPECT_EQ(konverze(), (QStringList{"3=0", "99=0", QStringLiteral("hlavní jídlo=0")}));

    // The filter is on: only the rows without category show.
    EXPECT_TRUE(step.jenBezKategorie());
    EXPECT_FALSE(step.zobrazen(0));
    EXPECT_TRUE(step.zobrazen(1));
    EXPECT_EQ(step.prvniZobrazeny(), 1);
    EXPECT_FALSE(step.vse());
    EXPECT_FALSE(step.dalsiPovoleno());

    // Headings and the none item change nothing; a real category maps the row, which stays shown.
    const QStringList list = KonverzeImportu::seznamKategorii();
    EXPECT_TRUE(list.first().startsWith("=="));
    EXPECT_FALSE(step.zvoleni(1, list.first()));
    const QString heading = *std::find_if(list.begin() + 1, list.end(),
                                          [](const QString& i) { return i.startsWith("==="); });
    EXPECT_FALSE(step.zvoleni(1, heading));
    EXPECT_TRUE(step.zvoleni(1, NazvyKategorii(4)));
    EXPECT_TRUE(step.zobrazen(1));
    EXPECT_TRUE(step.zvoleni(3, NazvyKategorii(6)));
    EXPECT_FALSE(step.dalsiPovoleno());
    EXPECT_FALSE(step.ulozeni(volby)); // row "99" has none: the step stays, the rows before are written
    EXPECT_TRUE(step.zvoleni(4, NazvyKategorii(18)));
    EXPECT_EQ(step.radekPoEnteru(3), 4);
    EXPECT_EQ(step.radekPoEnteru(4), 4);
    step.setJenBezKategorie(true);
    EXPECT_EQ(step.prvniZobrazeny(), -1);
    EXPECT_TRUE(step.dalsiPovoleno());
    ASSERT_TRUE(step.ulozeni(volby));
    EXPECT_EQ(s(volby[SlotImportu::KategorieVse]), "");
    EXPECT_EQ(konverze(), (QStringList{"3=6", "99=18", QStringLiteral("hlavní jídlo=4")}));

    // The next import of the same values in any case shows their categories at once.
    KonverzeImportu next;
    EXPECT_TRUE(next.zobrazeni(volby, records({"HLAVNÍ JÍDLO", "3"})));
    EXPECT_EQ(s(next.radek(0).kategorie), s(NazvyKategorii(4)));
    EXPECT_EQ(s(next.radek(1).kategorie), s(NazvyKategorii(6)));
    EXPECT_FALSE(next.jenBezKategorie());
    EXPECT_TRUE(next.dalsiPovoleno());
}

TEST_F(Categories, AllIntoOneCategoryAndUnmappedRowsRemoved)
{
    KonverzeImportu step;
    EXPECT_FALSE(step.zobrazeni(volby, records({"cizí", "jiná"})));
    EXPECT_EQ(konverze().size(), 2);
    EXPECT_TRUE(step.setVse(true));
    EXPECT_FALSE(step.dalsiPovoleno());
    step.setKategorieVse(KonverzeImportu::seznamKategorii().first()); // the none item
    EXPECT_FALSE(step.dalsiPovoleno());
    step.setKategorieVse(NazvyKategorii(12));
    EXPECT_TRUE(step.dalsiPovoleno());
    ASSERT_TRUE(step.ulozeni(volby));
    EXPECT_EQ(s(volby[SlotImportu::KategorieVse]), "12");
    EXPECT_TRUE(konverze().isEmpty()); // every unmapped value went
}

TEST_F(Categories, WithoutRowsOnlyAllIntoOneCategory)
{
    KonverzeImportu step;
    // No field Kategorie.
    volby[SlotImportu::PoradiPoli] = "Nazev;NO";
    EXPECT_FALSE(step.zobrazeni(volby, records({"x"})));
    EXPECT_FALSE(step.maPoleKategorie());
    EXPECT_EQ(step.pocet(), 0);
    EXPECT_TRUE(step.vse());
    EXPECT_FALSE(step.setVse(false)); // cannot be unchecked
    EXPECT_TRUE(step.vse());
    EXPECT_FALSE(step.dalsiPovoleno());

    // A field without values; an earlier run's all-into choice enables Next at once.
    volby[SlotImportu::PoradiPoli] = "Nazev;Kategorie";
    volby[SlotImportu::KategorieVse] = "14";
    EXPECT_TRUE(step.zobrazeni(volby, records({"", ""})));
    EXPECT_TRUE(step.vse());
    EXPECT_EQ(s(step.kategorieVse()), s(NazvyKategorii(14)));
    EXPECT_TRUE(step.dalsiPovoleno());
    ASSERT_TRUE(step.ulozeni(volby));
    EXPECT_EQ(s(volby[SlotImportu::KategorieVse]), "14");

    // No records at all (XLS).
    volby[SlotImportu::KategorieVse].clear();
    EXPECT_TRUE(step.zobrazeni(volby, PoleImportu(1, 0)));
    EXPECT_FALSE(step.dalsiPovoleno());
}

TEST_F(Categories, GridHeadingsAndListMatchTheSettingsEditor)
{
    EXPECT_EQ(s(KonverzeImportu::nadpisNazvu()), s(TextLokalizace("IM021")));
    EXPECT_EQ(s(KonverzeImportu::nadpisKategorie()), s(TextLokalizace("91402")));
    const QStringList list = KonverzeImportu::seznamKategorii();
    EXPECT_EQ(s(list.first()), s("== " + TextLokalizace("00002").toUpper() + " =="));
    EXPECT_TRUE(list.contains("===" + TextLokalizace("S1003").toUpper() + "==="));
    EXPECT_EQ(list.size(), 1 + 14 + 4 + 24 + 11 + 3 + 2);
}
