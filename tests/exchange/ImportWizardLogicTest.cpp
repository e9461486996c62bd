// The import wizard's choices, field assignment, preview and loading by type, without windows.
#include "ImportExportSupport.h"

#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/TextEncoding.h"
#include "imports/PrirazeniPoli.h"
#include "imports/ImportLoading.h"
#include "imports/ImportOptions.h"
#include "formats/RecipeFiles.h"
#include "archives/Packages.h"
#include "exports/RecipeExports.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {
// Follows an import from the choice of a type to the records in memory: the choices kept in
// VolbyImportu, the assignment of columns to fields, the preview, and NacteniImportu, which reads
// the file by those choices into DataImportu and notes the field order it used. The first tests
// need no files; the loading tests write small ones into the test's own folder, or build packages
// with the program's export and the zip tool. Failures are checked through the returned state and
// message, since loading itself opens no dialog. The choices kept for the run are shared by the
// whole process, so the test that changes them puts them back.
std::string s(const QString& q)
{
    return q.toStdString();
}

// Gathers one record across its fields, so that a whole row can be compared at once. The array is
// addressed as (field, record).
QStringList record(const PoleImportu& p, int r)
{
    QStringList values;
    for (int f = 0; f < p.pocetPoli(); ++f)
        values << p(f, r);
    return values;
}

// The choices are new for each load, but data is not reset between loads. A check for no records
// after a failed load therefore also shows that the loading cleared what the previous one had
// left.
class ImportLoad : public ExchangeFixture {
protected:
    QString file(const QString& name, const QByteArray& bytes)
    {
        WriteAll(path("in/") + name, bytes);
        return path("in/") + name;
    }
    // The defaults stand for a semicolon file read from its first row. The order is handed over as
    // an argument and PoradiPoli stays empty, so what a test later finds there was put in by
    // NacteniImportu.
    VysledekNacteni load(const QString& type, const QString& path, const QString& order = QString(),
                         const QString& separatorCode = "2", const QString& other = QString(), const QString& start = "1")
    {
        volby = VolbyImportu();
        volby[SlotImportu::Typ] = type;
        volby[SlotImportu::Cesta] = path;
        volby[SlotImportu::PrvniZaznam] = start;
        volby[SlotImportu::KodOddelovace] = separatorCode;
        volby[SlotImportu::JinyOddelovac] = other;
        return NacteniImportu(volby, order, data);
    }
    VolbyImportu volby;
    DataImportu data;
};
}

TEST(ImportOptions, TypesPatternsAndSeparators)
{
    QStringList codes;
    for (const TypImportu& t : TypyImportu())
        codes << t.kod;
    // The program's own types, the recipe file formats, any recipe file, and the main window's XLS.
    QStringList expected{"MVF", "TGX", "CSV", "CS2", "TXT", "RCP", "WEB"};
    // The format codes come from the program's own list, in its order, so a new format needs no
    // change here; the check for MMF below keeps the comparison from passing with an empty list.
    for (const FormatReceptu& f : FormatyReceptu())
        expected << f.kod;
    expected << "ANY"
             << "XLS";
    EXPECT_EQ(codes, expected);
    EXPECT_TRUE(expected.contains("MMF"));
    EXPECT_EQ(s(KodVolbyImportu("FOT_CS2")), "CS2");
    // XLS is among the types above, yet its menu code leads to no type here.
    EXPECT_EQ(s(KodVolbyImportu("FOT_XLS")), ""); // no option on step 0
    EXPECT_EQ(s(VzorSouboruImportu("TXT")), "*.txt; *.*");
    EXPECT_EQ(s(VzorSouboruImportu("CS2")), "*.csv");
    EXPECT_EQ(s(VzorSouboruImportu("")), "");
    EXPECT_EQ(s(VzorSouboruImportu("HTML")), "");

    const struct {
        const char* type;
        const char* code;
        QString separator;
    } forced[] = {{"CSV", "2", ";"}, {"CS2", "3", ","}, {"RCP", "5", QString(QChar(5))}, {"TXT", "4", " "}};
    // CSV, CS2 and RCP replace the code 4 left from the last run by their own; TXT keeps it. RCP
    // does so as code 5, "other", with the character of value 5.
    for (const auto& f : forced) {
        VolbyImportu v;
        v[SlotImportu::Typ] = f.type;
        v[SlotImportu::KodOddelovace] = "4"; // the last run's blank
        PripravaKroku2(v);
        EXPECT_EQ(s(v[SlotImportu::KodOddelovace]), f.code) << f.type;
        EXPECT_EQ(s(OddelovacImportu(v)), s(f.separator)) << f.type;
        EXPECT_EQ(s(v[SlotImportu::PrvniZaznam]), "1");
    }
    VolbyImportu first;
    first[SlotImportu::Typ] = "TXT";
    PripravaKroku2(first);
    EXPECT_EQ(s(first[SlotImportu::KodOddelovace]), "2"); // the semicolon the first time
    // Start row 3, code 1 for the tab, and an "other" character that does not belong to that code.
    UlozeniKroku2(first, "3", "1", "x");
    EXPECT_EQ(s(first[SlotImportu::PrvniZaznam]), "3");
    EXPECT_EQ(s(OddelovacImportu(first)), "\t");
    EXPECT_EQ(s(first[SlotImportu::JinyOddelovac]), ""); // kept only with "other"
    // Code 5 takes its character from the second argument; the fixed codes need none.
    EXPECT_EQ(s(OddelovacZKodu("5", "|")), "|");
    EXPECT_EQ(s(OddelovacZKodu("4", "")), " ");

    VolbyImportu none;
    PripravaKroku0(none);
    EXPECT_EQ(s(none.typ()), "MVF");
}

TEST(ImportOptions, BackLeadsWhereTheTypesStepsAre)
{
    // MVF has no step between 1 and 6, TGX and XLS have only 5, and CSV comes to 5 from 3. An
    // empty type goes back from 5 to 1, and step 0 stays where it is.
    const struct {
        int from;
        const char* type;
        int to;
    } cases[] = {{6, "MVF", 1}, {5, "TGX", 1}, {6, "TGX", 5}, {5, "CSV", 3}, {6, "CSV", 5}, {3, "TXT", 2},
                 {2, "RCP", 1}, {1, "MVF", 0}, {5, "XLS", 1}, {5, "", 1},    {6, "XLS", 5}, {0, "CSV", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(KrokZpet(c.from, c.type), c.to) << c.from << " " << c.type;
}

TEST(ImportOptions, KeptForTheRun)
{
    // Each call returns a reference to the same object, so values set through one call are seen by
    // the next.
    NastaveniImportu()[SlotImportu::Typ] = "CS2";
    NastaveniImportu()[SlotImportu::Cesta] = "/tmp/a.csv";
    EXPECT_EQ(s(NastaveniImportu().typ()), "CS2");
    EXPECT_EQ(s(NastaveniImportu()[SlotImportu::Cesta]), "/tmp/a.csv");
    // Back to the defaults, as the object outlives this test and others in the process would see
    // its values.
    NastaveniImportu() = VolbyImportu();
}

TEST_F(ProgramFolderFixture, FieldAssignmentOfStepThree)
{
    startCore();
    PrirazeniPoli p;
    EXPECT_EQ(PrirazeniPoli::tlacitka().size(), 12);
    EXPECT_EQ(s(PrirazeniPoli::popisek("Nazev")), s(TextLokalizace("91401")));
    EXPECT_EQ(s(PrirazeniPoli::popisek("NO")), s(TextLokalizace("IM019")));
    // Columns count from 0, so 0 to 4 are valid from here on.
    p.setPocetSloupcu(5);
    EXPECT_FALSE(p.prirazeni(-1, "Nazev")); // no column selected
    EXPECT_TRUE(p.prirazeni(2, "Nazev"));
    EXPECT_FALSE(p.povoleno("Nazev"));
    EXPECT_FALSE(p.prirazeni(0, "Nazev")); // its button is disabled until the field is freed
    // Giving a column another value releases the field it held. That is the only way to move Nazev
    // from column 2 to column 0.
    EXPECT_TRUE(p.prirazeni(2, "NO"));     // frees Nazev
    EXPECT_TRUE(p.povoleno("Nazev"));
    EXPECT_TRUE(p.prirazeni(0, "Nazev"));
    EXPECT_TRUE(p.prirazeni(1, "Suroviny"));
    EXPECT_TRUE(p.prirazeni(3, "Postup"));
    EXPECT_TRUE(p.prirazeni(1, "Autor")); // Suroviny is free again
    EXPECT_TRUE(p.povoleno("Suroviny"));
    EXPECT_TRUE(p.prirazeni(4, "NO")); // NO on many columns
    EXPECT_TRUE(p.povoleno("NO"));
    EXPECT_FALSE(p.prirazeni(0, "ID")); // no button
    // Column 2 still has the NO that freed Nazev, and column 1 shows Autor, which took the place
    // of Suroviny.
    EXPECT_EQ(s(p.poradiPoli()), "Nazev;Autor;NO;Postup;NO");
    // A column set to NO can be given a field directly, and Suroviny is available since Autor
    // displaced it.
    EXPECT_TRUE(p.prirazeni(2, "Suroviny"));
    EXPECT_TRUE(p.prirazeni(4, "Kategorie"));

    // The five columns of the Part's example: Nazev, Suroviny, -, Postup, -.
    PrirazeniPoli example;
    example.setPocetSloupcu(5);
    example.prirazeni(0, "Nazev");
    example.prirazeni(1, "Suroviny");
    example.prirazeni(3, "Postup");
    // A column never assigned leaves an empty entry instead of NO, so five columns always give
    // four semicolons and the positions hold.
    EXPECT_EQ(s(example.poradiPoli()), "Nazev;Suroviny;;Postup;");

    // Back to step 3: the order just used comes back; names without a button leave a column alone.
    PrirazeniPoli back;
    back.setPocetSloupcu(4);
    back.prirazeni(2, "Autor");
    // Nazev goes to column 0 and the empty entry changes nothing. ID has no button, so column 2
    // keeps Autor; column 3 is not in the order at all.
    back.obnoveni("Nazev;;ID");
    EXPECT_EQ(back.sloupce(), (QStringList{"Nazev", "", "Autor", ""}));
    EXPECT_FALSE(back.povoleno("Nazev"));
    // A preview with fewer columns drops the fields of the columns that went.
    back.setPocetSloupcu(2);
    EXPECT_TRUE(back.povoleno("Autor"));
    // Widening again does not bring the dropped field back: column 2 returns empty.
    back.setPocetSloupcu(3);
    EXPECT_EQ(s(back.pole(2)), "");
}

TEST_F(ImportLoad, PreviewShowsTheErrorLineForAWrongSeparator)
{
    // The bytes are Windows-1250, which the reader has to turn into Unicode. The literal is split
    // after \xC8 because the letter a that follows would otherwise be read as part of the hex
    // escape.
    const QString csv = file("a.csv", "N\xE1zev;Suroviny;Postup\r\nGul\xE1\x9A;maso;dus\xEDme\r\n\xC8"
                                      "aj;voda;va\xF8\xEDme\r\n");
    const NahledImportu right = NahledDat(csv, ";", "1");
    EXPECT_FALSE(right.chyba);
    EXPECT_EQ(right.pocetSloupcu, 3);
    // With start row 1 the header line is counted as a record too.
    EXPECT_EQ(right.zaznamy.pocetZaznamu(), 3);
    EXPECT_EQ(record(right.zaznamy, 1), (QStringList{QStringLiteral("Guláš"), "maso", QStringLiteral("dusíme")}));

    const NahledImportu wrong = NahledDat(csv, "\t", "1");
    // Without a tab in the file each line is one single column, and that is what raises the error
    // flag.
    EXPECT_TRUE(wrong.chyba);
    EXPECT_EQ(wrong.pocetSloupcu, 1);

    const NahledImportu second = NahledDat(csv, ";", "2");
    EXPECT_FALSE(second.chyba);
    EXPECT_EQ(second.zaznamy.pocetZaznamu(), 2);
    const NahledImportu beyond = NahledDat(csv, ";", "20");
    EXPECT_EQ(beyond.zaznamy.pocetZaznamu(), 0); // the header row alone
    EXPECT_FALSE(beyond.chyba);
    // A start row that is no number means no preview is made at all, which differs from one that
    // ran and found an error.
    EXPECT_FALSE(NahledDat(csv, ";", "x").proveden);

    // An empty or missing file is the reader's failure.
    EXPECT_TRUE(NahledDat(file("empty.csv", ""), ";", "1").chyba);
    EXPECT_TRUE(NahledDat(path("in/none.csv"), ";", "1").chyba);

    // The preview reads at most 24 records of the file.
    QByteArray many;
    for (int i = 1; i <= 30; ++i)
        many += "r" + QByteArray::number(i) + ";x\r\n";
    const NahledImportu limited = NahledDat(file("many.csv", many), ";", "5");
    // The limit counts from the top of the file and not from the start row: records 5 to 24 are 24
    // - 5 + 1 = 20.
    EXPECT_EQ(limited.zaznamy.pocetZaznamu(), 20);
    EXPECT_EQ(s(limited.zaznamy(0, 0)), "r5");
}

TEST_F(ImportLoad, EachTypeLoadsWithItsSeparatorAndFieldOrder)
{
    // {s} stands for the separator and is replaced for each case. The cells themselves hold no
    // blank, comma or other separator of the list, or the blank case would split them into more
    // fields.
    const QByteArray rows = "Gul\xE1\x9A{s}maso{s}dus\xEDme\r\n\xC8"
                            "aj{s}voda{s}va\xF8\xEDme\r\n";
    const struct {
        const char* type;
        const char* code;
        QString other;
        QByteArray separator;
    } cases[] = {
        {"CSV", "2", "", ";"}, {"CS2", "3", "", ","}, {"TXT", "1", "", "\t"}, {"TXT", "2", "", ";"},
        {"TXT", "3", "", ","}, {"TXT", "4", "", " "}, {"TXT", "5", "#", "#"}, {"RCP", "5", QString(QChar(5)), "\x05"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.code);
        // replace() works in place, so each case starts from its own copy of the rows.
        const QString f = file(QStringLiteral("t.%1").arg(c.type), QByteArray(rows).replace("{s}", c.separator));
        const VysledekNacteni v = load(c.type, f, "Nazev;Suroviny;Postup", c.code, c.other);
        EXPECT_EQ(v.stav, VysledekNacteni::Nacteno);
        EXPECT_EQ(s(volby[SlotImportu::PoradiPoli]), "Nazev;Suroviny;Postup");
        ASSERT_EQ(data.zaznamy.pocetZaznamu(), 2);
        EXPECT_EQ(record(data.zaznamy, 1), (QStringList{QStringLiteral("Čaj"), "voda", QStringLiteral("vaříme")}));
    }
    // Start row 2 skips the first record.
    load("CSV", file("h.csv", "Nazev;Postup\r\nA;B\r\n"), "Nazev;Postup", "2", "", "2");
    ASSERT_EQ(data.zaznamy.pocetZaznamu(), 1);
    EXPECT_EQ(s(data.zaznamy(0, 0)), "A");

    // Tagged text: the fixed order of its seven fields.
    const VysledekNacteni tgx = load("TGX", FixturePath("export/recepty.tgx"));
    EXPECT_EQ(tgx.stav, VysledekNacteni::Nacteno);
    EXPECT_EQ(s(volby[SlotImportu::PoradiPoli]), s(PoradiPoliTGX()));
    ASSERT_EQ(data.zaznamy.pocetZaznamu(), 3);
    EXPECT_EQ(s(data.zaznamy(0, 2)), s(QStringLiteral("Salát „po domácku“")));

    // XLS has no reader: no record, on to the category step.
    const VysledekNacteni xls = load("XLS", file("x.xls", "\xD0\xCF\x11\xE0"));
    EXPECT_EQ(xls.stav, VysledekNacteni::Nacteno);
    // The three records of the tagged text loaded just before must be gone as well.
    EXPECT_EQ(data.zaznamy.pocetZaznamu(), 0);
    EXPECT_EQ(s(volby[SlotImportu::PoradiPoli]), "");
}

TEST_F(ImportLoad, PackagesOfBothLayoutsAndTheirFailures)
{
    SeedExportRecipes(path("Pictures"));
    // The export writes straight to this path, so the folder has to exist before; file() is not
    // used here.
    QDir().mkpath(path("in"));
    ASSERT_EQ(ExportMVF("E1,E2", path("in/balik.mvf"), nullptr).stav, VysledekExportu::Zapsano);
    const VysledekNacteni v = load("MVF", path("in/balik.mvf"));
    EXPECT_EQ(v.stav, VysledekNacteni::Nacteno);
    EXPECT_EQ(s(volby[SlotImportu::PoradiPoli]), s(PoradiPoliMVF(16)));
    EXPECT_EQ(s(volby[SlotImportu::PrvniZaznam]), "1");
    EXPECT_EQ(data.verzeBalicku, 1);
    EXPECT_FALSE(data.balicekNovejsi);
    ASSERT_EQ(data.zaznamy.pocetZaznamu(), 2);
    EXPECT_EQ(s(data.zaznamy(0, 0)), "E1"); // the version mark is cut off
    EXPECT_EQ(s(data.datovySoubor), s(tmpZip("balik.mvd")));
    // Unpacking puts the pictures next to the data file in the temporary folder, where the saving
    // step looks for them.
    EXPECT_TRUE(QFile::exists(tmpZip("gulas.jpg")));
    // The user's file is only read: it keeps its mark.
    EXPECT_TRUE(ReadAll(path("in/balik.mvf")).startsWith("MV"));

    // Fourteen fields: the older order.
    QByteArray old = "\"O1\"|\"23\"|\"Star\xFD\"|\"\"|\"\"|\"4\"|\"10\"|\"1\"|\"0\"|\"\"|\"0\"|\"\"|\"0\"|\"0\"\r\n";
    WriteAll(path("pk/stary.mvd"), old);
    // -j stores the file without its folder, so the data file lies at the top of the archive.
    ASSERT_EQ(RunProgram("zip", {"-j", "-q", path("in/stary.mvf"), path("pk/stary.mvd")}), 0);
    load("MVF", path("in/stary.mvf"));
    // The number of fields in the data file decides between the two orders; fourteen fields give
    // thirteen semicolons.
    EXPECT_EQ(s(volby[SlotImportu::PoradiPoli]), s(PoradiPoliMVF(14)));
    EXPECT_EQ(volby[SlotImportu::PoradiPoli].count(';'), 13);
    EXPECT_EQ(s(data.zaznamy(1, 0)), "26"); // version 0: old numbering renumbered

    // A broken zip and a zip without a data file: the IM031 message, the wizard hides.
    for (const QString& bad : {file("broken.mvf", "PK\x03\x04garbage that is no zip at all"), path("in/nodata.mvf")}) {
        if (bad.endsWith("nodata.mvf")) {
            WriteAll(path("pk/readme.txt"), "hello");
            ASSERT_EQ(RunProgram("zip", {"-j", "-q", bad, path("pk/readme.txt")}), 0);
        }
        const VysledekNacteni failed = load("MVF", bad);
        EXPECT_EQ(failed.stav, VysledekNacteni::ChybaBalicku);
        EXPECT_EQ(s(failed.zprava), s(TextLokalizace("IM031") + "!"));
        EXPECT_EQ(s(failed.titulek), s(TextLokalizace("IM000")));
        // The first round follows a load that left one record, so this also shows that a failed
        // package does not leave old records behind.
        EXPECT_EQ(data.zaznamy.pocetZaznamu(), 0);
    }
}

TEST_F(ImportLoad, FilesThatAreNoTextOrTooLargeAreNotRead)
{
    Dialogs::clear();
    // The length is passed explicitly: without it QByteArray would end at the zero byte and the
    // file would look like ordinary text.
    const QString nul = file("nul.csv", QByteArray("Gul\xE1\x9A;maso\r\n\xC8"
                                                   "aj;vo\0da\r\n",
                                                   24));
    const VysledekNacteni v = load("CSV", nul, "Nazev;Suroviny");
    EXPECT_EQ(v.stav, VysledekNacteni::SouborNenacten);
    // The message names the file without its folder.
    EXPECT_EQ(s(v.zprava), s(TextLokalizace("IM101").arg("nul.csv")));
    EXPECT_EQ(data.zaznamy.pocetZaznamu(), 0);

    // 65 MB lies just above the 64 MB named in the message.
    QFile big(path("in/big.txt"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(65LL * 1024 * 1024)); // sparse
    big.close();
    const VysledekNacteni large = load("TXT", path("in/big.txt"), "Nazev");
    EXPECT_EQ(large.stav, VysledekNacteni::SouborNenacten);
    EXPECT_TRUE(large.zprava.contains("64 MB")) << s(large.zprava);
    // The preview has the same limit and reports it as a state of the file.
    EXPECT_EQ(NahledDat(path("in/big.txt"), ";", "1").soubor, StavSouboru::PrilisVelky);
    EXPECT_TRUE(ShownMessages().isEmpty()); // the window shows the message, once

    // 103 columns: the first 101 are read and the rest is told.
    QStringList cells;
    for (int i = 1; i <= 103; ++i)
        cells << QStringLiteral("c%1").arg(i);
    const QString wide = file("wide.csv", (cells.join(';') + "\r\n" + cells.join(';') + "\r\n").toLatin1());
    const VysledekNacteni w = load("CSV", wide, "Nazev");
    EXPECT_EQ(w.stav, VysledekNacteni::Nacteno);
    // 103 - 101 = 2. The load still succeeds, so the caller has to look at this number to tell the
    // user.
    EXPECT_EQ(w.sloupcuNavic, 2);
    EXPECT_FALSE(ZpravaSloupcuNavic(w.sloupcuNavic).isEmpty());
    // The width comes from the file and not from the order, which names a single field here.
    EXPECT_EQ(data.zaznamy.pocetPoli(), 101);
    EXPECT_EQ(s(data.zaznamy(100, 1)), "c101");
    EXPECT_EQ(NahledDat(wide, ";", "1").sloupcuNavic, 2);
    // The separator inside quotes does not count, and neither does the second line: a, "b;c" and d
    // make three.
    EXPECT_EQ(PocetPoliPrvnihoZaznamu("a;\"b;c\";d\r\ne", ";"), 3);
}
