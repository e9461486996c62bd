// Whole imports as the wizard runs them (load, category step, saving): files saved by
// LibreOffice Calc, a package made by zip -j, a round trip of 200 recipes, and bad input that
// must leave nothing half-stored.
#include "ImportExportSupport.h"

#include "../../bench/RecipeGenerator.h"
#include "core/Categories.h"
#include "core/Database.h"
#include "core/Settings.h"
#include "imports/ImportCategories.h"
#include "imports/ImportSaving.h"
#include "archives/Packages.h"
#include "exports/RecipeExports.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {
// Runs whole imports against the test database and compares what is stored with what went in. Each
// test picks or writes an input file and hands it to import(), which loads it, answers the
// category step and saves. The returned counts are checked first, then the rows read back, by name
// for CSV and by ID for packages. The result of the load stays in the fixture, because a load that
// fails ends import() before anything is saved.
std::string s(const QString& q)
{
    return q.toStdString();
}

// The members hold the state of the latest import() only; a second call in the same test
// overwrites them.
class EndToEnd : public ExchangeFixture {
protected:
    void SetUp() override
    {
        ExchangeFixture::SetUp();
        // Both tables start empty because the tests compare exact recipe counts and the whole
        // content of Konverze.
        ExecOrFail("DELETE FROM Recepty");
        ExecOrFail("DELETE FROM Konverze");
        // QFile does not create missing folders, so the folder of the input files has to exist
        // before a test writes there.
        QDir().mkpath(path("in"));
    }
    // Steps 3 to 6 of the wizard; `map` answers the category step for the values it names.
    VysledekUlozeni import(const QString& type, const QString& file, const QString& order, const QString& start,
                           const QHash<QString, int>& map = {})
    {
        // Fresh options for each run, so that a choice of an earlier import, such as KategorieVse,
        // is not carried into this one.
        volby = VolbyImportu();
        volby[SlotImportu::Typ] = type;
        volby[SlotImportu::Cesta] = file;
        PripravaKroku2(volby);
        // Set after PripravaKroku2(), so the load gets the caller's first record whatever the
        // preparation put there.
        volby[SlotImportu::PrvniZaznam] = start;
        nacteni = NacteniImportu(volby, order, data);
        // The empty result says nothing about the reason; tests of bad input look at nacteni.stav
        // instead.
        if (nacteni.stav != VysledekNacteni::Nacteno)
            return {};
        // The data lines of a package carry category numbers, so there are no foreign names to
        // map.
        if (type != "MVF") {
            KonverzeImportu step;
            // The result is not checked: it may be false here, since values without a category are
            // mapped only in the loop below.
            step.zobrazeni(volby, data.zaznamy);
            for (int i = 0; i < step.pocet(); ++i)
                if (map.contains(step.radek(i).nazev))
                    step.zvoleni(i, NazvyKategorii(map.value(step.radek(i).nazev)));
            // Without a category column, or with no values in it, the step offers only all into
            // one category. Such recipes get 17, the number the CrLf test expects.
            if (step.vse())
                step.setKategorieVse(NazvyKategorii(17));
            // A foreign value that the caller left out of `map` shows up here, as Next stays
            // disabled while a row has no category.
            EXPECT_TRUE(step.dalsiPovoleno());
            EXPECT_TRUE(step.ulozeni(volby));
        }
        return UlozeniImportu(volby, data, VolbyUlozeni::zKonfigurace());
    }
    // Gives an empty list when no recipe has exactly this name, so callers assert that it is not
    // empty before they index it with the column constants.
    QStringList byName(const QString& name)
    {
        SqlQuery q(*Spojeni(), "SELECT ID FROM Recepty WHERE Nazev=" + LiteralSQL(name));
        return q.next() ? StoredRecipe(q.text(0)) : QStringList();
    }
    VolbyImportu volby;
    DataImportu data;
    VysledekNacteni nacteni;
};
}

TEST_F(EndToEnd, CsvFilesSavedByLibreOfficeCalc)
{
    // One set of expectations serves all five files, so separator, encoding and quoting must leave
    // no trace in the stored recipes.
    const struct {
        const char* file;
        const char* type;
    } files[] = {{"calc-strednik-utf8.csv", "CSV"},
                 {"calc-carka-utf8.csv", "CS2"},
                 {"calc-strednik-cp1250.csv", "CSV"},
                 {"calc-carka-cp1250.csv", "CS2"},
                 {"calc-strednik-utf8-bezuvozovek.csv", "CSV"}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.file);
        // Only the recipes go between the runs, so byName() cannot find one from the previous
        // file. Konverze has to stay, as the check after the loop needs it.
        ExecOrFail("DELETE FROM Recepty");
        // The first run maps the foreign category; later runs find it in Konverze.
        const VysledekUlozeni v = import(f.type, FixturePath(QStringLiteral("calc/") + f.file),
                                         "Nazev;Kategorie;Suroviny;Postup;PocetOsob;CasovaNarocnost;Hodnoceni;Autor", "2",
                                         {{QStringLiteral("hlavní jídlo z páry"), 4}});
        EXPECT_EQ(v.ulozeno, 3);
        EXPECT_EQ(v.duplicity + v.odmitnuto + v.selhalo, 0);

        const QStringList a = byName(QStringLiteral("Bramboračka"));
        ASSERT_FALSE(a.isEmpty());
        EXPECT_EQ(s(a[cKategorie]), "2");
        EXPECT_EQ(s(a[cSuroviny]), s(QStringLiteral("1 kg brambor\r\n2 mrkve\r\nsůl")));
        EXPECT_EQ(s(a[cPostup]), s(QStringLiteral("Uvaříme; podáváme „horké“.")));
        EXPECT_EQ(s(a[cPocetOsob]), "4");
        EXPECT_EQ(s(a[cCas]), "45");
        EXPECT_EQ(s(a[cHodnoceni]), "2");
        EXPECT_EQ(s(a[cAutor]), s(QStringLiteral("Jana Nováková")));

        const QStringList b = byName(QStringLiteral("Knedlíky \"na páře\"")); // quotes stored as written
        ASSERT_FALSE(b.isEmpty());
        EXPECT_EQ(s(b[cKategorie]), "4");
        EXPECT_EQ(s(b[cSuroviny]), "500 g mouky\r\n1 vejce");
        EXPECT_EQ(s(b[cPostup]), s(QStringLiteral("Vypracujeme těsto.\r\nVaříme v páře 20 minut.")));
        EXPECT_EQ(s(b[cAutor]), "");

        const QStringList c = byName(QStringLiteral("Řízek"));
        ASSERT_FALSE(c.isEmpty());
        EXPECT_EQ(s(c[cKategorie]), "2"); // "POLÉVKY"
        EXPECT_EQ(s(c[cSuroviny]), "");
        EXPECT_EQ(s(c[cPocetOsob]), "0");
    }
    // The mapping was asked for once and stays for the next imports and the settings.
    SqlQuery q(*Spojeni(), "SELECT Nazev,Kategorie FROM Konverze");
    // Exactly one row: a value that already names a category, such as "POLÉVKY", is mapped without
    // an entry in Konverze.
    ASSERT_TRUE(q.next());
    EXPECT_EQ(s(q.text(0)), s(QStringLiteral("hlavní jídlo z páry")));
    EXPECT_EQ(q.integer(1), 4);
    EXPECT_FALSE(q.next());
}

TEST_F(EndToEnd, QuotedLineBreaksAndDoubledQuotesWithCrLf)
{
    // The first record has doubled quotes in the name, an empty line within the ingredients and a
    // semicolon with a line break within the procedure. Only Lívance follows as a second recipe.
    WriteAll(path("in/q.csv"), "\"Palačinky \"\"babiččiny\"\"\";\"mouka\r\nmléko\r\n\r\nvejce\";\"Smažíme;\r\nplníme.\"\r\n"
                               "\r\n"
                               "\"\";\"\";\"\"\r\n"
                               "Lívance;\"\";\"\"\r\n");
    const VysledekUlozeni v = import("CSV", path("in/q.csv"), "Nazev;Suroviny;Postup", "1");
    EXPECT_EQ(v.ulozeno, 2); // the blank lines inside the file are no recipes
    const QStringList p = byName(QStringLiteral("Palačinky \"babiččiny\""));
    ASSERT_FALSE(p.isEmpty());
    // The empty line between the second and third ingredient is dropped on import, while the line
    // breaks between the others stay.
    EXPECT_EQ(s(p[cSuroviny]), s(QStringLiteral("mouka\r\nmléko\r\nvejce")));
    EXPECT_EQ(s(p[cPostup]), "Smažíme;\r\nplníme.");
    EXPECT_EQ(s(p[cKategorie]), "17");
    EXPECT_FALSE(byName(QStringLiteral("Lívance")).isEmpty());
}

TEST_F(EndToEnd, PackageMadeByZipJ)
{
    // A data file of the older layout without a version, as another installation wrote it.
    const QByteArray mvd = "\"Z1\"|\"23\"|\"Kachna\"|\"1 kachna\r\nkm\xEDn\"|\"Pe\xE8"
                           "eme.\"|\"4\"|\"180\"|\"3\"|\"2\"|"
                           "\"Babi\xE8ka\"|\"1\"|\"Kachna.JPG\"|\"0\"|\"0\"\r\n"
                           "\"Z2\"|\"72\"|\"Kompot\"|\"\"|\"\"|\"2\"|\"20\"|\"0\"|\"0\"|\"\"|\"0\"|\"\"|\"0\"|\"0\"\r\n";
    // The literal above is split after \xE8 because the next letter, e, is a hex digit and would
    // be taken into the escape. The bytes are Windows-1250, where E8 is č, hence "Pečeme." below.
    WriteAll(path("pk/data.mvd"), mvd);
    WriteAll(path("pk/Kachna.JPG"), "DUCK");
    // With -j zip stores no folder names, so the data file and the picture both lie at the top
    // level of the package.
    ASSERT_EQ(RunProgram("zip", {"-j", "-q", path("in/kachna.mvf"), path("pk/data.mvd"), path("pk/Kachna.JPG")}), 0);
    const VysledekUlozeni v = import("MVF", path("in/kachna.mvf"), QString(), "1");
    EXPECT_EQ(v.ulozeno, 2);
    const QStringList z1 = StoredRecipe("Z1");
    ASSERT_FALSE(z1.isEmpty());
    EXPECT_EQ(s(z1[cKategorie]), "26"); // version 0: renumbered
    EXPECT_EQ(s(z1[cPostup]), s(QStringLiteral("Pečeme.")));
    EXPECT_EQ(s(z1[cSuroviny]), s(QStringLiteral("1 kachna\r\nkmín")));
    EXPECT_EQ(s(z1[cObrazek]), "Kachna.JPG");
    const QStringList z2 = StoredRecipe("Z2");
    ASSERT_FALSE(z2.isEmpty());
    // 72 becomes 82 while 23 became 26: the renumbering is no constant shift, so both ends are
    // checked.
    EXPECT_EQ(s(z2[cKategorie]), "82");
    EXPECT_EQ(ReadAll(path("Pictures/Kachna.JPG")), QByteArray("DUCK"));
}

TEST_F(EndToEnd, RoundTripOf200RecipesThroughAPackage)
{
    // 197 generated recipes and the three from SeedExportRecipes() make the 200 counted below.
    ASSERT_TRUE(bench::InsertRecipes(*Spojeni(), 197, 4242));
    SeedExportRecipes(path("Pictures"));
    QStringList ids;
    QMap<QString, QStringList> before;
    QMap<QString, QByteArray> pictures;
    {
        SqlQuery q(*Spojeni(), "SELECT ID FROM Recepty ORDER BY ID");
        while (q.next())
            ids << q.text(0);
    }
    ASSERT_EQ(ids.size(), 200);
    for (const QString& id : ids) {
        before[id] = StoredRecipe(id);
        const QString picture = before[id][cObrazek];
        // chybi.jpg gets no file, so the export meets a picture that is missing. If recipes share
        // a picture name, the last one written counts, both on disk and in the map.
        if (!picture.isEmpty() && picture != "chybi.jpg") {
            WriteAll(path("Pictures/") + picture, "picture of " + id.toUtf8());
            pictures[picture] = ReadAll(path("Pictures/") + picture);
        }
    }
    // Guards the last loop of the test, which would prove little if few recipes had pictures.
    ASSERT_GT(pictures.size(), 60);

    ASSERT_EQ(ExportMVF(ids.join(','), path("in/vse.mvf"), nullptr).stav, VysledekExportu::Zapsano);
    // Recipes and pictures are both removed, so whatever is found after the import can only come
    // from the package.
    ExecOrFail("DELETE FROM Recepty");
    QDir(path("Pictures")).removeRecursively();
    QDir().mkpath(path("Pictures"));

    const VysledekUlozeni v = import("MVF", path("in/vse.mvf"), QString(), "1");
    EXPECT_EQ(v.ulozeno, 200);
    EXPECT_EQ(v.duplicity + v.odmitnuto + v.selhalo, 0);
    for (const QString& id : ids) {
        SCOPED_TRACE(s(id));
        QStringList expected = before[id];
        QStringList after = StoredRecipe(id);
        // A recipe that was not imported gives an empty list; stopping here keeps the indexing
        // below within range.
        ASSERT_EQ(after.size(), expected.size());
        // Not part of a package: the favourite mark and the internet flag start afresh.
        expected[cOblibeny] = after[cOblibeny] = expected[cAktualNet] = after[cAktualNet] = "";
        // A picture whose file was missing is not carried.
        if (expected[cObrazek] == "chybi.jpg")
            expected[cObrazek] = "";
        // The sender's own recipes are imported ones here; other origins stay.
        if (expected[cPuvod] == "0" || expected[cPuvod].isEmpty())
            expected[cPuvod] = "1";
        // Empty number fields come back as 0, as the import writes every number field.
        if (id == "E3")
            expected[cCas] = expected[cPocetOsob] = "0";
        EXPECT_EQ(after, expected);
    }
    for (auto it = pictures.constBegin(); it != pictures.constEnd(); ++it)
        EXPECT_EQ(ReadAll(path("Pictures/") + it.key()), it.value()) << s(it.key());
}

TEST_F(EndToEnd, BadInputLeavesNothingHalfStored)
{
    // A package of a newer version.
    WriteAll(path("pk/novy.mvd"), "\"N1;2\"|\"21\"|\"Nov\xFD\"\r\n\"N2\"|\"21\"|\"Dal\x9A\xED\"\r\n");
    ASSERT_EQ(RunProgram("zip", {"-j", "-q", path("in/novy.mvf"), path("pk/novy.mvd")}), 0);
    const VysledekUlozeni newer = import("MVF", path("in/novy.mvf"), QString(), "1");
    // The version stands after the semicolon in the first ID, "N1;2". The whole package is
    // refused, so N2 is not stored either, although its own line names no version.
    EXPECT_TRUE(newer.balicekOdmitnut);
    EXPECT_EQ(RecipeCount(), 0);

    // A broken zip.
    WriteAll(path("in/rozbity.mvf"), QByteArray("MV\x03\x04") + QByteArray(300, 'x'));
    import("MVF", path("in/rozbity.mvf"), QString(), "1");
    // This load fails, so import() returns early and its result is ignored; the state kept in the
    // fixture tells the outcome.
    EXPECT_EQ(nacteni.stav, VysledekNacteni::ChybaBalicku);
    EXPECT_EQ(RecipeCount(), 0);

    // A file with a NUL byte.
    WriteAll(path("in/nul.csv"), QByteArray("A;b\r\nC;\0d\r\n", 11));
    import("CSV", path("in/nul.csv"), "Nazev;Postup", "1");
    // The length 11 is given explicitly, since QByteArray would otherwise end the data at the NUL,
    // after 7 bytes.
    EXPECT_EQ(nacteni.stav, VysledekNacteni::SouborNenacten);
    EXPECT_EQ(RecipeCount(), 0);

    // A 65 MiB file.
    QFile big(path("in/big.csv"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(65LL * 1024 * 1024));
    big.close();
    import("CSV", path("in/big.csv"), "Nazev", "1");
    EXPECT_EQ(nacteni.stav, VysledekNacteni::SouborNenacten);
    EXPECT_EQ(RecipeCount(), 0);

    // 103 columns: every record whole, from the 101 columns read.
    QByteArray wide;
    for (int r = 0; r < 3; ++r) {
        QStringList cells;
        // Each cell names its record, counted from 0, and its column, counted from 1, so a shifted
        // value would be recognised.
        for (int i = 1; i <= 103; ++i)
            cells << QStringLiteral("r%1c%2").arg(r).arg(i);
        wide += cells.join(';').toLatin1() + "\r\n";
    }
    WriteAll(path("in/wide.csv"), wide);
    QStringList order(101, "NO");
    order[0] = "Nazev";
    // Index 100 is column 101, the last one read; the two columns beyond it are those counted in
    // sloupcuNavic.
    order[100] = "Postup";
    const VysledekUlozeni w = import("CSV", path("in/wide.csv"), order.join(';'), "1");
    EXPECT_EQ(nacteni.sloupcuNavic, 2);
    EXPECT_EQ(w.ulozeno, 3);
    const QStringList r2 = byName("R2c1"); // the first letter capitalised by the import option
    ASSERT_FALSE(r2.isEmpty());
    EXPECT_EQ(s(r2[cPostup]), "r2c101");
}
