// The exchange data file written from the database and read back, byte for byte.
#include "ExchangeSupport.h"

#include "core/Database.h"
#include "core/Dialogs.h"
#include "core/TextEncoding.h"
#include "formats/DelimitedText.h"
#include "formats/ExchangeDataFile.h"
#include "archives/Packages.h"
#include "formats/TaggedText.h"
#include "support/Seed.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {
// Turns a QString into UTF-8 std::string so that a failed comparison prints readable text, accents
// included.
std::string s(const QString& q)
{
    return q.toStdString();
}

// Values of one record in file order.
QStringList values(const DatovySoubor& file, int record)
{
    // The values are looked up by the names the reader gave this file, so a record of a
    // fourteen-field file yields fourteen entries, and the list can be handed back to
    // zapsatHodnoty() unchanged.
    QStringList list;
    for (const QString& name : file.nazvyPoli)
        list << file.hodnota(record, name);
    return list;
}

class DataFile : public ExchangeFixture {
protected:
    void seed()
    {
        // The neighbouring 2 and 3 differ on purpose for the layout check: the data file holds
        // them in the opposite order, as "3"|"2".
        SeedRecipe a = Recipe("ID1", QStringLiteral("Guláš"), 21, 90, 2, 3, false, true, false, 0, QStringLiteral("Máma"),
                              "gulas.jpg", 1);
        // The line break and the bar sit inside the value, so the tests see that neither ends a
        // field or a record when quoted.
        a.suroviny = QStringLiteral("500 g masa\r\n2 cibule | velké");
        a.postup = QStringLiteral("Dusíme.\r\nPodáváme.");
        SeedRecipe b = Recipe("ID2", QStringLiteral("Čaj"), 8, 5, 0, 0, false, false, false, 0, QString(), "smazany.jpg");
        SeedRecipes({a, b});
        // SQLite's char(13) and char(10) put a real CR LF into the note. The two flags are set on
        // ID1 alone, so the records differ in those fields too.
        ExecOrFail("UPDATE Recepty SET Poznamka='Pozor, pálí' || char(13) || char(10) || 'hodně', Neprepocitavat=1, "
                   "Odeslano=1 WHERE ID='ID1'");
        // The recipe stores "gulas.jpg", which differs from this file in letter case alone. No
        // file is made for the "smazany.jpg" of ID2, so that recipe stands for one whose picture
        // is gone.
        WriteAll(path("Pictures/Gulas.JPG"), "JPEG-1");
    }
};
}

TEST_F(DataFile, WrittenBytesFollowTheLayout)
{
    seed();
    ZapisMVD writer;
    // Blanks around the ID are tolerated: the record is found and written as ID1.
    ASSERT_TRUE(writer.zapsatRecept(QStringLiteral(" ID1 ")));
    ASSERT_TRUE(writer.zapsatRecept(QStringLiteral("ID2")));
    EXPECT_FALSE(writer.zapsatRecept(QStringLiteral("ID9"))); // no such recipe: nothing written
    EXPECT_EQ(writer.pocetZaznamu(), 2);

    // The bytes are Windows-1250, for example 9A for š and EC for ě. The first record's ID carries
    // the version mark ";1", the second has none, and the picture field of ID2 is empty because
    // its file does not exist. The literal is split after \xC8 because the following "a" would be
    // read as another hex digit of the escape.
    const QByteArray expected
        = "\"ID1;1\"|\"21\"|\"Gul\xE1\x9A\"|\"500 g masa\r\n2 cibule | velk\xE9\"|\"Dus\xEDme.\r\nPod\xE1v\xE1me.\"|\"4\"|"
          "\"90\"|\"3\"|\"2\"|\"M\xE1ma\"|\"1\"|\"gulas.jpg\"|\"1\"|\"1\"|\"Pozor, p\xE1l\xED\r\nhodn\xEC\"|\"1\"\r\n"
          "\"ID2\"|\"8\"|\"\xC8"
          "aj\"|\"\"|\"\"|\"4\"|\"5\"|\"0\"|\"0\"|\"\"|\"0\"|\"\"|\"0\"|\"0\"|\"\"|\"0\"\r\n";
    EXPECT_EQ(writer.data().toStdString(), expected.toStdString());
    // The picture found ignoring letter case is copied under the stored name; the missing one is not.
    EXPECT_EQ(tmpZipFiles(), QStringList{"gulas.jpg"});
    EXPECT_EQ(ReadAll(tmpZip("gulas.jpg")), QByteArray("JPEG-1"));
}

// Follows the whole way of a package: records to Recepty.mvd, packing with the pictures in TmpZip,
// marking, then the same steps backwards. The steps depend on their order, since packing takes
// what lies in TmpZip and unpacking needs the ZIP signature restored.
TEST_F(DataFile, PackageRoundTripIsByteForByte)
{
    seed();
    ZapisMVD writer;
    ASSERT_TRUE(writer.zapsatRecept("ID1"));
    ASSERT_TRUE(writer.zapsatRecept("ID2"));
    QString error;
    ASSERT_TRUE(writer.ulozit(tmpZip("Recepty.mvd"), &error)) << s(error);
    ASSERT_EQ(ZabaleniMVF("Recepty"), 0);
    // Marking replaces the leading "PK" of the ZIP signature with "MV", as the two startsWith
    // checks below show.
    OznaceniMVF(tmpZip("Recepty.mvf"));
    const QString package = path("user/Recepty.mvf");
    // QFile::copy does not create folders, so the target folder has to exist first.
    QDir().mkpath(path("user"));
    ASSERT_TRUE(QFile::copy(tmpZip("Recepty.mvf"), package));
    // With the work folder emptied, whatever is found there after unpacking must have come out of
    // the package.
    VycisteniTmpZip();
    EXPECT_TRUE(ReadAll(package).startsWith("MV\x03\x04"));

    ObnoveniHlavickyZip(package);
    EXPECT_TRUE(ReadAll(package).startsWith("PK\x03\x04"));
    ASSERT_TRUE(RozbaleniMVF(package));
    // The expected order follows a case-sensitive sort, where "R" comes before "g".
    EXPECT_EQ(tmpZipFiles(), (QStringList{"Recepty.mvd", "gulas.jpg"}));
    EXPECT_EQ(ReadAll(tmpZip("Recepty.mvd")), writer.data());

    const DatovySoubor file = NacteniMVD(tmpZip("Recepty.mvd"));
    ASSERT_EQ(file.stav, DatovySoubor::Nacten);
    EXPECT_EQ(file.verze, 1);
    // The last field is a zero-based index, so 15 means sixteen fields.
    EXPECT_EQ(file.posledniPole, 15);
    ASSERT_EQ(file.pocetZaznamu(), 2);
    EXPECT_EQ(values(file, 0),
              (QStringList{"ID1", "21", QStringLiteral("Guláš"), QStringLiteral("500 g masa\r\n2 cibule | velké"),
                           QStringLiteral("Dusíme.\r\nPodáváme."), "4", "90", "3", "2", QStringLiteral("Máma"), "1",
                           "gulas.jpg", "1", "1", QStringLiteral("Pozor, pálí\r\nhodně"), "1"}));
    EXPECT_EQ(s(file.hodnota(1, "ID")), "ID2"); // the mark is on the first record only

    // Written again from what was read, the file is the same.
    ZapisMVD again;
    // The values read back hold a plain "ID1" without its mark. The files can match only if the
    // writer itself adds ";1" to the first record.
    for (int r = 0; r < file.pocetZaznamu(); ++r)
        again.zapsatHodnoty(values(file, r));
    EXPECT_EQ(again.data(), writer.data());
}

TEST_F(DataFile, QuotesAreDoubledAndReadBack)
{
    ZapisMVD writer;
    // The list starts with a null string for each field of the layout. Indexes 2 and 4 are the
    // fields read back below as Nazev and Postup.
    QStringList v(kPocetPoliMVD);
    v[0] = "X1";
    v[2] = QStringLiteral("Řekl \"ano\"");
    // Holds the sequence quote, bar, quote, which looks like a border between two fields. Doubled,
    // it is written as a|b""|""c and must still come back as one value.
    v[4] = QStringLiteral("a|b\"|\"c");
    writer.zapsatHodnoty(v);
    // The value ends in three quotes: two for the doubled quote after "ano" and one that closes
    // the field.
    EXPECT_TRUE(writer.data().contains("\"\xD8"
                                       "ekl \"\"ano\"\"\""));
    // The parser works on text, so the Windows-1250 bytes are decoded first.
    const DatovySoubor file = RozborMVD(TextEncoding::decode(writer.data()));
    ASSERT_EQ(file.pocetZaznamu(), 1);
    EXPECT_EQ(s(file.hodnota(0, "Nazev")), s(v[2]));
    EXPECT_EQ(s(file.hodnota(0, "Postup")), s(v[4]));
}

TEST_F(DataFile, VersionsAndLayouts)
{
    // Formats the values as given. Unlike the writer class it adds no version mark, so each case
    // states its own in the ID.
    auto line = [](QStringList v) { return ZaznamMVD(v); };
    // The category 23 shows the renumbering: it stays 23 in a version 1 file and becomes 26 in a
    // version 0 file, whether that version is written as "A;0" or implied by a missing mark.
    QStringList sixteen{"A;1", "23", "N", "", "", "4", "10", "1", "0", "", "0", "p.jpg", "0", "0", "note", "1"};
    // The shorter layout ends before the note, so Poznamka has to read as empty there.
    QStringList fourteen = sixteen.mid(0, 14);
    const struct {
        const char* name;
        QString text;
        DatovySoubor::Stav stav;
        int version, lastField, records;
        QString category, note;
    } cases[] = {
        {"version 1", line(sixteen), DatovySoubor::Nacten, 1, 15, 1, "23", "note"},
        {"fourteen fields", line(fourteen) + line(QStringList(fourteen).replaceInStrings("A;1", "B")), DatovySoubor::Nacten,
         1, 13, 2, "23", ""},
        {"version 0 renumbers categories", line(QStringList(sixteen).replaceInStrings("A;1", "A")), DatovySoubor::Nacten, 0,
         15, 1, "26", "note"},
        {"explicit version 0", line(QStringList(sixteen).replaceInStrings("A;1", "A;0")), DatovySoubor::Nacten, 0, 15, 1,
         "26", "note"},
        {"version 2 refused", line(QStringList(sixteen).replaceInStrings("A;1", "A;2")), DatovySoubor::Odmitnut, 2, 15, 1,
         "", ""},
        {"unreadable version refused", line(QStringList(sixteen).replaceInStrings("A;1", "A;x")), DatovySoubor::Odmitnut, -1,
         15, 1, "", ""},
        {"empty file", "", DatovySoubor::Nacten, 0, 100, 0, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The version comes from the mark in the first record's ID: "A;2" gives 2 and is refused,
        // "A;x" gives -1 and is refused. The version, last field and record count are still
        // reported for a refused file.
        const DatovySoubor file = RozborMVD(c.text);
        EXPECT_EQ(file.stav, c.stav);
        EXPECT_EQ(file.verze, c.version);
        EXPECT_EQ(file.posledniPole, c.lastField);
        EXPECT_EQ(file.pocetZaznamu(), c.records);
        // A refused or empty file has no values to compare.
        if (c.stav != DatovySoubor::Nacten || c.records == 0)
            continue;
        EXPECT_EQ(s(file.hodnota(0, "ID")), "A");
        EXPECT_EQ(s(file.hodnota(0, "Kategorie")), s(c.category));
        EXPECT_EQ(s(file.hodnota(0, "Poznamka")), s(c.note));
        // One name per field: last field 13 gives 14 names, 15 gives 16.
        EXPECT_EQ(file.nazvyPoli.size(), c.lastField == 13 ? 14 : 16);
    }
    // A reader that knows fewer names ignores the fields beyond them.
    EXPECT_EQ(NazvyPoliMVD(15).last(), QStringLiteral("Poznamka"));
}

TEST_F(DataFile, PictureNamesFromAFileMustBeBareNames)
{
    // A name holding a slash, a backslash or a drive colon, or being just "." or "..", is read as
    // empty. Two dots inside a longer name are harmless text, so "dva..body.jpg" is kept.
    const struct {
        QString name, kept;
    } cases[] = {
        {"gulas.jpg", "gulas.jpg"},
        {"../x.jpg", ""},
        {"sub/p.jpg", ""},
        {"a\\..\\b.jpg", ""},
        {"C:x.jpg", ""},
        {"..", ""},
        {".", ""},
        {"dva..body.jpg", "dva..body.jpg"},
    };
    for (const auto& c : cases) {
        QStringList v(kPocetPoliMVD);
        v[0] = "A;1";
        // Index 11 is the picture field, read back as Obrazek.
        v[11] = c.name;
        EXPECT_EQ(s(RozborMVD(ZaznamMVD(v)).hodnota(0, "Obrazek")), s(c.kept)) << s(c.name);
    }
}

TEST_F(DataFile, FilesAbove64MiBAreRefusedWithAMessage)
{
    QFile big(path("big.mvd"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // One byte over the limit, the smallest size that must be refused.
    ASSERT_TRUE(big.resize(64LL * 1024 * 1024 + 1)); // sparse: nothing is really written
    big.close();
    Dialogs::clear();
    EXPECT_EQ(NacteniMVD(path("big.mvd")).stav, DatovySoubor::Chyba);
    ASSERT_EQ(ShownMessages().size(), 1);
    EXPECT_TRUE(ShownMessages().first().contains(QStringLiteral("64 MB"))) << s(ShownMessages().first());

    // Cleared again so that the count below belongs to the missing file alone.
    Dialogs::clear();
    EXPECT_EQ(NacteniMVD(path("chybi.mvd")).stav, DatovySoubor::Chyba);
    EXPECT_EQ(ShownMessages().size(), 1);
}

// A NUL in a text file reads as a blank in every reader of records, as in the XML and JSON
// readers: stored, it would end the text for the word index.
TEST_F(DataFile, ANulInATextFileReadsAsABlank)
{
    // Built from a QChar because a NUL inside a plain C string literal would end the text there.
    const QString nul = QString(QChar(0));
    // A record of three fields is enough, as Nazev is the third.
    WriteAll(path("nul.mvd"), TextEncoding::encodeCp1250Exact("\"X1;1\"|\"\"|\"Guláš" + nul + "segedínský\"\r\n"));
    const DatovySoubor file = NacteniMVD(path("nul.mvd"));
    ASSERT_EQ(file.pocetZaznamu(), 1);
    EXPECT_EQ(s(file.hodnota(0, "Nazev")), "Guláš segedínský");

    PoleImportu table;
    int lastField = 0;
    // The table is addressed as (field, record), so (0, 0) is the first field of the first record.
    NacteniCSV("\"Guláš" + nul + "segedínský\";\"maso\"\r\n", ";", lastField, kLimitNacteni, table, 1);
    EXPECT_EQ(s(table(0, 0)), "Guláš segedínský");

    NacteniTGX("[BEGIN]\r\n[TITLE]\r\nGuláš" + nul + "segedínský\r\n\r\n[END]\r\n", table);
    EXPECT_EQ(s(table(0, 0)), "Guláš segedínský");
}
