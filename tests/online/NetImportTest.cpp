// How the records of downloaded packages become recipes: the field rules, the counters and the
// result text, the older layouts, duplicates and pictures.
#include "NetTestSupport.h"

#include "core/Categories.h"
#include "core/Database.h"
#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/RecipeStore.h"
#include "core/Settings.h"
#include "core/TextEncoding.h"
#include "formats/ExchangeDataFile.h"
#include "archives/Packages.h"
#include "online/NetExchange.h"
#include "online/NetImport.h"
#include "support/CommitWatch.h"
#include "support/Seed.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {
class NetImportTest : public NetFixture {
protected:
    void SetUp() override
    {
        NetFixture::SetUp();
        VypnoutVolbyUlozeni();
        Dialogs::clear();
    }
    // Puts a package into TmpNetMVF as if it had been downloaded.
    void downloaded(const QString& name, const QByteArray& bytes)
    {
        ASSERT_FALSE(bytes.isEmpty());
        QDir().mkpath(CestaTmpNetMVF());
        ASSERT_TRUE(WriteBytes(CestaTmpNetMVF() + QLatin1Char('/') + name + QStringLiteral(".mvf"), bytes));
    }
    // A missing recipe gives a text of its own, so it cannot be mistaken for one whose column is
    // NULL. The id goes into the SQL as it is and must not hold an apostrophe.
    QString row(const QString& id, const QString& columns) const
    {
        const QStringList r = rows(QStringLiteral("SELECT %1 FROM Recepty WHERE ID = '%2'").arg(columns, id));
        return r.isEmpty() ? QStringLiteral("<none>") : r.first();
    }
};
}

// A1 carries values the import has to correct, A2 a title that would be SQL if it were pasted into
// a statement. Both are stored: a bad field is replaced and does not cost the recipe.
TEST_F(NetImportTest, FieldsAreCleanedCheckedAndBound)
{
    QStringList a = ZaznamBalicku(QStringLiteral("A1"), QStringLiteral("Babiččin 'guláš' \"speciál\""),
                                  TextLokalizace(QStringLiteral("S1002")).toLower());
    // Unreadable or out of range numbers become 0: "hodně" in PocetOsob, a Hodnoceni of 5, a
    // Narocnost of -1 and a 2 in Vyzkouseno. The 45 passes as it is, and so do the 3 and the 2
    // that A2 brings for Hodnoceni and Narocnost.
    a[5] = QStringLiteral("hodně"); // PocetOsob
    a[6] = QStringLiteral("45");    // CasovaNarocnost
    a[7] = QStringLiteral("5");     // Hodnoceni
    a[8] = QStringLiteral("-1");    // Narocnost
    a[10] = QStringLiteral("2");    // Vyzkouseno
    a[15] = QStringLiteral("1");    // Neprepocitavat: not imported
    // The unknown category name ends up as number 17 instead of refusing the recipe.
    QStringList b = ZaznamBalicku(QStringLiteral("A2"), QStringLiteral("x'); DELETE FROM Recepty; --"),
                                  QStringLiteral("Neznámá kategorie"));
    // The blanks at both ends go, the line break inside stays as it is.
    b[3] = QStringLiteral("  2 vejce\n1 hrnek mouky  ");
    b[7] = QStringLiteral("3");
    b[8] = QStringLiteral("2");
    b[12] = QStringLiteral("0");
    b[13] = QStringLiteral("0");
    // An empty note is stored as NULL and not as an empty text.
    b[14] = QString();
    downloaded(QStringLiteral("20040315_pravidla"), BalicekMVF(QStringLiteral("20040315_pravidla"), {a, b}));

    const VysledekNet v = ImportStazenychBalicku(m_dnes);
    EXPECT_EQ(v.text, T("IM025") + QStringLiteral(".\r\n") + T("IM026") + QStringLiteral(": 2."));
    EXPECT_EQ(row(QStringLiteral("A1"), QStringLiteral("Nazev,Kategorie,PocetOsob,CasovaNarocnost,Hodnoceni,Narocnost,"
                                                       "Vyzkouseno,Neprepocitavat,Puvod,Odeslano,AktualNet,Poznamka")),
              QStringLiteral("Babiččin 'guláš' \"speciál\"|2|0|45|0|0|0|0|1|1|1|Poznámka"));
    EXPECT_EQ(row(QStringLiteral("A2"),
                  QStringLiteral("Nazev,Kategorie,Suroviny,Hodnoceni,Narocnost,Puvod,Odeslano,Poznamka")),
              QStringLiteral("x'); DELETE FROM Recepty; --|17|2 vejce\n1 hrnek mouky|3|2|1|1|NULL"));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Recepty")), QStringList{QStringLiteral("2")});
    EXPECT_TRUE(Dialogs::messages().isEmpty());
    // The unpacked packages go once the import is over.
    EXPECT_EQ(QDir(CestaTmpZip()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(NetImportTest, OlderLayoutsAndVersionsAreReadAsTheyWereWritten)
{
    // Version 0 (no mark): the older category numbers are moved; 14 fields: no note.
    QStringList stary = ZaznamBalicku(QStringLiteral("O1"), QStringLiteral("Starý"), QStringLiteral("16"));
    // The -1 leaves the version mark out. Category 16 then becomes 17, while the same 16 in the
    // package of the default version below stays 16.
    downloaded(QStringLiteral("20030101_verze0"), BalicekMVF(QStringLiteral("20030101_verze0"), {stary}, {}, -1));
    QStringList kratky = ZaznamBalicku(QStringLiteral("K1"), QStringLiteral("Krátký"), QStringLiteral("16"));
    // Indexes 0 to 13 stay, so the note at index 14 is missing and is stored as NULL; the record
    // is still accepted.
    kratky = kratky.mid(0, 14);
    downloaded(QStringLiteral("20030102_kratky"), BalicekMVF(QStringLiteral("20030102_kratky"), {kratky}));
    downloaded(QStringLiteral("20030103_novy"),
               BalicekMVF(QStringLiteral("20030103_novy"), {ZaznamBalicku(QStringLiteral("N1"), QStringLiteral("Nový"))}, {},
                          2));

    const VysledekNet v = ImportStazenychBalicku(m_dnes);
    EXPECT_EQ(v.text, T("IM025") + QStringLiteral(".\r\n") + T("IM026") + QStringLiteral(": 2.\r\n") + T("IM035")
                          + QStringLiteral(": 1."));
    EXPECT_EQ(row(QStringLiteral("O1"), QStringLiteral("Kategorie,Poznamka")), QStringLiteral("17|Poznámka"));
    EXPECT_EQ(row(QStringLiteral("K1"), QStringLiteral("Kategorie,Poznamka")), QStringLiteral("16|NULL"));
    EXPECT_EQ(row(QStringLiteral("N1"), QStringLiteral("Nazev")), QStringLiteral("<none>"));
    // The refused package gets no record, so the exchange can offer it again.
    EXPECT_EQ(rows(QStringLiteral("SELECT NameR FROM NetRecept ORDER BY NameR")),
              (QStringList{QStringLiteral("20030101_verze0.mvf"), QStringLiteral("20030102_kratky.mvf")}));
}

TEST_F(NetImportTest, DuplicatesAndTakenIdsAreCountedAndTheFileIsStillRecorded)
{
    Konfigurace(10) = QStringLiteral("True");
    SeedRecipes({Recipe(QStringLiteral("EXIST"), QStringLiteral("Guláš"), 1, 60, 1, 2, false, false, false, 0)});
    ExecOrFail(QStringLiteral("UPDATE Recepty SET Postup = 'UVAŘÍME.' WHERE ID = 'EXIST'"));
    // D1 has a free ID but the title of EXIST and is counted under IM028; the second record has a
    // new title but a taken ID and falls under IM030.
    downloaded(QStringLiteral("20040315_dvojice"),
               BalicekMVF(QStringLiteral("20040315_dvojice"),
                          {ZaznamBalicku(QStringLiteral("D1"), QStringLiteral("Guláš")),
                           ZaznamBalicku(QStringLiteral("EXIST"), QStringLiteral("Jiný guláš"))}));
    const VysledekNet v = ImportStazenychBalicku(m_dnes);
    EXPECT_FALSE(v.uspech);
    EXPECT_EQ(v.text, T("IM027") + QStringLiteral(".\r\n") + T("IM028") + QStringLiteral(": 1.\r\n") + T("IM030")
                          + QStringLiteral(": 1."));
    EXPECT_EQ(rows(QStringLiteral("SELECT ID,Nazev FROM Recepty")), QStringList{QStringLiteral("EXIST|Guláš")});
    // The file was read to its end without an error, so it is recorded although it brought no
    // recipe, and the list will not offer it again. That differs from a damaged or newer package.
    EXPECT_EQ(rows(QStringLiteral("SELECT NameR,DatumR FROM NetRecept")),
              QStringList{QStringLiteral("20040315_dvojice.mvf|5.3.2004")});
}

TEST_F(NetImportTest, ImportSettingsShapeTheTexts)
{
    Konfigurace(7) = QStringLiteral("True");
    Konfigurace(8) = QStringLiteral("True");
    Konfigurace(9) = QStringLiteral("True");
    QStringList r = ZaznamBalicku(QStringLiteral("S1"), QStringLiteral("SMAŽENÝ SÝR"));
    // 1/2 turns into 0,5 and 2 1/2 into 2,5, the whole number being joined with its fraction. The
    // comma between the two ingredients becomes a line break, while the decimal commas must not
    // split a number.
    r[3] = QStringLiteral("1/2 l mléka, 2 1/2 hrnku mouky");
    r[4] = QStringLiteral("Přidáme 1/4 lžičky soli.");
    downloaded(QStringLiteral("20040315_nastaveni"), BalicekMVF(QStringLiteral("20040315_nastaveni"), {r}));
    ImportStazenychBalicku(m_dnes);
    EXPECT_EQ(row(QStringLiteral("S1"), QStringLiteral("Nazev,Suroviny,Postup")),
              QStringLiteral("Smažený sýr|0,5 l mléka\r\n2,5 hrnku mouky|Přidáme 0,25 lžičky soli."));
}

TEST_F(NetImportTest, PicturesComeForStoredRecipesAndNeverReplaceOnes)
{
    const QByteArray stary("starý obrázek");
    // The file is there before any recipe B1 exists, and its bytes differ from those in the
    // package, so an overwrite would be seen.
    ASSERT_TRUE(WriteBytes(path(QStringLiteral("Pictures/B1.jpg")), stary));
    QStringList b1 = ZaznamBalicku(QStringLiteral("B1"), QStringLiteral("S obrázkem"));
    b1[11] = QStringLiteral("B1.jpg");
    QStringList b2 = ZaznamBalicku(QStringLiteral("B2"), QStringLiteral("Nový obrázek"));
    b2[11] = QStringLiteral("B2.jpg");
    QStringList b3 = ZaznamBalicku(QString(), QStringLiteral("Bez klíče")); // refused: no picture either
    b3[11] = QStringLiteral("B3.jpg");
    downloaded(QStringLiteral("20040315_obrazky"), BalicekMVF(QStringLiteral("20040315_obrazky"), {b1, b2, b3},
                                                              {{QStringLiteral("B1.jpg"), "novy 1"},
                                                               {QStringLiteral("B2.jpg"), "novy 2"},
                                                               {QStringLiteral("B3.jpg"), "novy 3"}}));
    const VysledekNet v = ImportStazenychBalicku(m_dnes);
    EXPECT_EQ(v.text, T("IM025") + QStringLiteral(".\r\n") + T("IM026") + QStringLiteral(": 2.\r\n") + T("IM030")
                          + QStringLiteral(": 1."));
    EXPECT_EQ(ReadBytes(path(QStringLiteral("Pictures/B1.jpg"))), stary);
    EXPECT_EQ(ReadBytes(path(QStringLiteral("Pictures/B2.jpg"))), QByteArray("novy 2"));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("Pictures/B3.jpg"))));
    // The recipe is stored with the picture's name all the same and so refers to the file that was
    // there.
    EXPECT_EQ(row(QStringLiteral("B1"), QStringLiteral("Obrazek")), QStringLiteral("B1.jpg"));
}

// Picture files lie outside the transaction, so the import has to write them before the commit and
// delete them itself when the commit fails. The same package goes through twice, first with the
// commit refused and then allowed.
TEST_F(NetImportTest, PicturesAreInPlaceBeforeTheCommitAndGoWhenItFails)
{
    const auto package = [this] {
        QStringList c1 = ZaznamBalicku(QStringLiteral("C1"), QStringLiteral("S obrázkem"));
        c1[11] = QStringLiteral("C1.jpg");
        downloaded(QStringLiteral("20040316_obrazky"),
                   BalicekMVF(QStringLiteral("20040316_obrazky"), {c1}, {{QStringLiteral("C1.jpg"), "obrazek"}}));
    };
    // Watches the commits of this connection and notes at that moment whether C1.jpg exists; with
    // refuse set, the commit fails.
    CommitWatch watch(Spojeni()->handle(), path(QStringLiteral("Pictures/C1.jpg")));
    watch.refuse = true;
    package();
    ImportStazenychBalicku(m_dnes);
    EXPECT_GE(watch.commits, 1);
    // Were the recipe committed first, an interruption before the copy would leave it naming a
    // picture that is not there.
    EXPECT_TRUE(watch.fileThere);
    EXPECT_EQ(row(QStringLiteral("C1"), QStringLiteral("Obrazek")), QStringLiteral("<none>"));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("Pictures/C1.jpg"))));

    watch.refuse = false;
    Dialogs::clear();
    package();
    ImportStazenychBalicku(m_dnes);
    EXPECT_TRUE(watch.fileThere);
    EXPECT_EQ(row(QStringLiteral("C1"), QStringLiteral("Obrazek")), QStringLiteral("C1.jpg"));
    EXPECT_EQ(ReadBytes(path(QStringLiteral("Pictures/C1.jpg"))), QByteArray("obrazek"));
    // Stored through the recipe store: the new recipe is noted, the mark of the download is not.
    const QList<RecipeStore::ChangeNote> notes = RecipeStore::ChangesSince(*Spojeni(), 0);
    // Counted from 0, so both rounds are covered: the import whose commit was refused left no
    // note.
    ASSERT_EQ(notes.size(), 1);
    EXPECT_EQ(notes.first().id, QStringLiteral("C1"));
    EXPECT_EQ(notes.first().kind, RecipeStore::Change::Insert);

    // A package that lacks a recipe's picture: the recipe names none.
    QStringList c2 = ZaznamBalicku(QStringLiteral("C2"), QStringLiteral("Bez souboru"));
    c2[11] = QStringLiteral("C2.jpg");
    downloaded(QStringLiteral("20040317_bez"), BalicekMVF(QStringLiteral("20040317_bez"), {c2}));
    ImportStazenychBalicku(m_dnes);
    // NULL, because a name without a file would point to nothing.
    EXPECT_EQ(row(QStringLiteral("C2"), QStringLiteral("Obrazek")), QStringLiteral("NULL"));
}

TEST_F(NetImportTest, TheResultTextListsEveryCounterInItsOrder)
{
    ImportNet n;
    n.SI = 4;
    n.SO = 1;
    n.SD = 2;
    n.SJ = 3;
    n.SV = 1;
    // The second argument becomes the NX002 line and the third the NX003 line, with the names
    // joined by a comma and each line closed with a full stop.
    const VysledekNet v = TextVysledkuNet(n, {QStringLiteral("a.mvf")}, {QStringLiteral("b.mvf"), QStringLiteral("c.mvf")});
    EXPECT_TRUE(v.uspech);
    EXPECT_EQ(v.text, T("IM025") + ".\r\n" + T("IM026") + ": 4.\r\n" + T("IM028") + ": 1.\r\n" + T("IM030") + ": 2.\r\n"
                          + T("IM029") + ": 3.\r\n" + T("IM035") + ": 1.\r\n" + T("NX002") + ": a.mvf.\r\n" + T("NX003")
                          + ": b.mvf, c.mvf.");
    // Counters at zero and empty lists leave no line, so just the first one remains.
    EXPECT_EQ(TextVysledkuNet(ImportNet{}).text, T("IM027") + QLatin1Char('.'));
}
