// The tagged recipe text: blocks written byte for byte and read back, and the reader's edge cases.
#include "ExchangeSupport.h"

#include "core/RecipeRecords.h"
#include "core/Settings.h"
#include "core/TextEncoding.h"
#include "formats/TaggedText.h"
#include "formats/TaggedTextExport.h"
#include "support/Seed.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {
// Checks the tagged text in both directions: a record becomes a block of tags, and NacteniTGX
// turns such text into a table of seven fields per recipe. The first tests work on texts in
// memory, with recipe() as the common sample and record() to take one row out of the table. The
// last one goes through stored recipes and the configuration, as there the export also copies
// picture files.
std::string s(const QString& q)
{
    return q.toStdString();
}

// The sample carries its own edge cases: a line of spaces among the ingredients, a leading space
// before "2 cibule" and letters outside ASCII. The expected bytes below spell it out, so a change
// here has to be made there too.
ZaznamReceptu recipe()
{
    ZaznamReceptu r;
    r.Nazev = QStringLiteral("Guláš");
    r.Kategorie = QStringLiteral("21");
    r.CasovaNarocnost = QStringLiteral("90");
    r.Hodnoceni = QStringLiteral("2");
    r.PocetOsob = QStringLiteral("4");
    r.Suroviny = QStringLiteral("500 g hovězího\r\n   \r\n 2 cibule");
    r.Postup = QStringLiteral("Osmahneme.\r\nDusíme.");
    r.Obrazek = QStringLiteral("gulas.jpg");
    return r;
}

// The table is addressed by field first and record second. All fields are taken, so a value
// landing in the wrong column shows.
QStringList record(const PoleImportu& p, int r)
{
    QStringList values;
    for (int f = 0; f < p.pocetPoli(); ++f)
        values << p(f, r);
    return values;
}
}

TEST(TaggedText, WritesTheBlockByteForByte)
{
    // The text is windows-1250: \x9A is š, \xE1 is á. A hex escape runs on over any following hex
    // digit, so a new text with a letter from a to f behind one needs the literal split. The
    // rating 2 is written as 4, the line of spaces disappears and "2 cibule" keeps its space
    // behind the mark.
    const QByteArray expected = "[BEGIN]\r\n"
                                "[TITLE]\r\nGul\xE1\x9A\r\n\r\n"
                                "[CATEGORY]\r\n21\r\n\r\n"
                                "[TIME]\r\n90\r\n\r\n"
                                "[RATING]\r\n4\r\n\r\n"
                                "[HELPING]\r\n4\r\n\r\n"
                                "[INGREDIENTS]\r\n;500 g hov\xECz\xEDho\r\n; 2 cibule\r\n\r\n"
                                "[PROCEDURE]\r\nOsmahneme.\r\nDus\xEDme.\r\n\r\n"
                                "[IMAGE]\r\n\\Storage Card\\Recepty\\gulas.jpg\r\n\r\n"
                                "[END]\r\n";
    EXPECT_EQ(TextEncoding::encodeCp1250Exact(BlokTGX(recipe(), QStringLiteral("\\Storage Card\\Recepty\\"))).toStdString(),
              expected.toStdString());

    // No picture: no image lines; no ingredients: the tag and two empty lines.
    ZaznamReceptu bare = recipe();
    bare.Obrazek.clear();
    bare.Suroviny.clear();
    // A rating that is no number leaves the value empty, but the tag stays.
    bare.Hodnoceni = QStringLiteral("x");
    const QString block = BlokTGX(bare, QString());
    EXPECT_FALSE(block.contains(QStringLiteral("[IMAGE]")));
    EXPECT_TRUE(block.contains(QStringLiteral("[INGREDIENTS]\r\n\r\n\r\n[PROCEDURE]")));
    EXPECT_TRUE(block.contains(QStringLiteral("[RATING]\r\n\r\n\r\n[HELPING]")));
}

// Four blocks in one text also show that a new [BEGIN] starts a new record and that no value leaks
// into the next one.
TEST(TaggedText, ReadsWrittenBlocksBack)
{
    QString text;
    for (int rating = 0; rating <= 3; ++rating) {
        ZaznamReceptu r = recipe();
        r.Hodnoceni = QString::number(rating);
        r.Nazev = QStringLiteral("Recept %1").arg(rating);
        text += BlokTGX(r, QStringLiteral("\\Karta\\"));
    }
    PoleImportu records;
    // Encoding and decoding again sends the text through the code page, as a file would.
    NacteniTGX(TextEncoding::decode(TextEncoding::encodeCp1250Exact(text)), records);
    ASSERT_EQ(records.pocetZaznamu(), 4);
    ASSERT_EQ(records.pocetPoli(), kPocetPoliTGX);
    // The table's order differs from the block's: time comes before the ingredients, servings and
    // rating stand last, and the picture has no column. The space before "2 cibule" is lost, since
    // reading trims each ingredient.
    for (int rating = 0; rating <= 3; ++rating)
        EXPECT_EQ(record(records, rating),
                  (QStringList{QStringLiteral("Recept %1").arg(rating), "21", "90",
                               QStringLiteral("500 g hovězího\r\n2 cibule"), QStringLiteral("Osmahneme.\r\nDusíme."), "4",
                               QString::number(rating)}));
}

TEST(TaggedText, ReaderEdgeCases)
{
    // Expected rows list title, category, time, ingredients, procedure, servings and rating.
    // Ratings 3 to 5 become 1 to 3, and anything else becomes 0; a rating that is not given stays
    // empty, so "0" and "" mean different things. Servings follow the same rule: "pár" gives "0",
    // a missing tag "". In the [velký] case the value ends at the bracket, and the rest of the
    // title is lost because velký is no known tag.
    const struct {
        const char* name;
        QString text;
        QList<QStringList> records;
    } cases[] = {
        {"tags in any letter case, text before the first tag",
         "úvod]x\r\n[begin]\r\n[Title]\r\nA\r\n\r\n[rating]\r\n5\r\n[END]",
         {{"A", "", "", "", "", "", "3"}}},
        {"rating mapping",
         "[BEGIN][RATING]1[BEGIN][RATING]2[BEGIN][RATING]3[BEGIN][RATING]4[BEGIN][RATING]6[BEGIN][RATING]x",
         {{"", "", "", "", "", "", "0"},
          {"", "", "", "", "", "", "0"},
          {"", "", "", "", "", "", "1"},
          {"", "", "", "", "", "", "2"},
          {"", "", "", "", "", "", "0"},
          {"", "", "", "", "", "", "0"}}},
        {"a [ inside a value ends it",
         "[BEGIN][TITLE]Knedlík [velký] s vejcem[TIME]5",
         {{"Knedlík", "", "5", "", "", "", ""}}},
        {"a [ starting a known tag takes over", "[BEGIN][TITLE]A [TIME]7", {{"A", "", "7", "", "", "", ""}}},
        {"ingredient marks and blanks",
         "[BEGIN][INGREDIENTS]\r\n  ;  sůl\r\n;pepř;mletý\r\n\r\n",
         {{"", "", "", "sůl\r\npepř mletý", "", "", ""}}},
        {"servings that are no number, time as written",
         "[BEGIN][HELPING]pár[TIME]hodina",
         {{"", "", "hodina", "", "", "0", ""}}},
        {"quotes and apostrophes kept",
         "[BEGIN][TITLE] Mamin \"koláč\" 'a' ",
         {{"Mamin \"koláč\" 'a'", "", "", "", "", "", ""}}},
        {"image is not read", "[BEGIN][IMAGE]\\a.jpg[END]", {{"", "", "", "", "", "", ""}}},
        {"no BEGIN and no field", "jen text", {{"", "", "", "", "", "", ""}}},
        {"field before BEGIN stops the reading", "[TITLE]A[BEGIN][TITLE]B", {{"", "", "", "", "", "", ""}}},
        {"several BEGIN without fields",
         "[BEGIN][BEGIN][BEGIN]",
         {{"", "", "", "", "", "", ""}, {"", "", "", "", "", "", ""}, {"", "", "", "", "", "", ""}}},
        {"fields after END go into the block",
         "[BEGIN][END][TITLE]A[BEGIN][TITLE]B",
         {{"A", "", "", "", "", "", ""}, {"B", "", "", "", "", "", ""}}},
        {"a part without ] is skipped", "[BEGIN][TITLE]A[neni tag[TIME]3", {{"A", "", "3", "", "", "", ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts with a size that fits none of the cases, so the reader has to set up the table
        // anew.
        PoleImportu records(2, 9);
        NacteniTGX(c.text, records);
        // Must be fatal: the loop below indexes the expected rows by the table's record number.
        ASSERT_EQ(records.pocetZaznamu(), c.records.size());
        for (int r = 0; r < records.pocetZaznamu(); ++r)
            EXPECT_EQ(record(records, r), c.records[r]) << "record " << r;
    }
}

TEST(TaggedText, OdstraneniStredniku)
{
    // Only a semicolon at the start of a line goes, with the spaces around it; the one in "c;d"
    // stays, and so do blank lines and the last line break. The reader above goes further and
    // turns "pepř;mletý" into "pepř mletý".
    const struct {
        QString in, out;
    } cases[] = {
        {"bez středníku", "bez středníku"},
        {"  ;  a\r\n;b\r\n\r\n c;d", "a\r\nb\r\n\r\nc;d"},
        {";x\r\n", "x\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(s(OdstraneniStredniku(c.in)), s(c.out));
}

// A suite of its own, because googletest does not allow TEST and TEST_F under one suite name.
class TaggedTextExport : public ExchangeFixture { };

TEST_F(TaggedTextExport, CopiesThePictureOnlyIntoAFullPathAndOnlyWhenItExists)
{
    SeedRecipe a = Recipe("T1", QStringLiteral("Bábovka"), 7, 60, 1, 3, false, true, false, 0, QString(), "Babovka.JPG");
    a.suroviny = QStringLiteral("mouka\r\ncukr");
    SeedRecipe b = Recipe("T2", QStringLiteral("Chleba"), 12, 30, 0, 0, false, false, false, 0, QString(), "chleba.jpg");
    SeedRecipes({a, b});
    // The file is lower case while the recipe names Babovka.JPG, so finding it needs a search that
    // ignores case.
    WriteAll(path("Pictures/babovka.jpg"), "JPEGDATA");
    const QString device = path("device");
    // Setting 20 is the folder the pictures are copied to, setting 21 the prefix written before
    // the name in [IMAGE]. The test does not create the folder; the export has to.
    Konfigurace(20) = device;
    Konfigurace(21) = QStringLiteral("\\Karta\\");

    // The spaces around the id must not keep the recipe from being found.
    const QString blockA = ZapisReceptuTGX(QStringLiteral(" T1 "));
    EXPECT_TRUE(blockA.contains(QStringLiteral("[IMAGE]\r\n\\Karta\\Babovka.JPG\r\n\r\n")));
    EXPECT_TRUE(blockA.contains(QStringLiteral("[RATING]\r\n5\r\n")));
    EXPECT_EQ(ReadAll(device + "/Babovka.JPG"), QByteArray("JPEGDATA")); // found ignoring case

    // The picture of T2 does not exist: the block still names it, but no file may appear beside
    // the first copy.
    const QString blockB = ZapisReceptuTGX(QStringLiteral("T2"));
    EXPECT_TRUE(blockB.contains(QStringLiteral("[IMAGE]\r\n\\Karta\\chleba.jpg")));
    EXPECT_EQ(QDir(device).entryList(QDir::Files), QStringList{"Babovka.JPG"});

    EXPECT_TRUE(ZapisReceptuTGX(QStringLiteral("nikdo")).isEmpty());

    // The shipped setting "0" is no full path: nothing is copied anywhere.
    QDir(device).removeRecursively();
    Konfigurace(20) = QStringLiteral("0");
    EXPECT_FALSE(ZapisReceptuTGX(QStringLiteral("T1")).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(device));
    // "0" taken as a relative path would end up under the current folder, so that place is checked
    // too.
    EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath("0/Babovka.JPG")));
}
