// The export for other cookbooks: the Nextcloud Cookbook's zip layout with one folder per
// recipe, read back by the program's own reader (names, ingredients, steps, servings, time,
// picture bytes), unique safe folder names, the empty queue and a target that cannot be written.
#include "ImportExportSupport.h"

#include "core/Language.h"
#include "core/RecipeRecords.h"
#include "formats/RecipeArchives.h"
#include "formats/RecipeFiles.h"
#include "exports/SchemaExport.h"
#include "exports/RecipeExports.h"
#include "formats/SchemaFileReader.h"
#include "printing/PrintDocument.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {
// Exports seeded recipes into a zip and checks the result from three sides: the list of members,
// the program's own reader and a Python script. The fixture seeds the recipes and then writes a
// generated JPEG as the first recipe's picture, keeping the bytes in m_jpeg for later comparison.
// The other tests take the parts singly: the JSON object of one recipe, the folder names drawn
// from a shared set of used ones, and the states returned when there is nothing to write or the
// target refuses. Strings pass through s() so that a failed comparison prints readable UTF-8.
std::string s(const QString& q)
{
    return q.toStdString();
}

// Brings a stored text into the form the reader returns: one trimmed entry per line, blank lines
// dropped. "4 vejce\r\n\r\n250 g cukru\r\n" gives two entries, not four. The text is copied first
// because replace() changes its string in place.
QStringList lines(const QString& text)
{
    QStringList out;
    for (const QString& l : QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n')))
        if (!l.trimmed().isEmpty())
            out << l.trimmed();
    return out;
}

class SchemaExport : public ExchangeFixture {
protected:
    void SetUp() override
    {
        ExchangeFixture::SetUp();
        // Seeding goes before the photo is written, so whatever it puts into Pictures cannot
        // replace the generated gulas.jpg.
        SeedExportRecipes(path("Pictures"));
        // A real photo for the picture the first recipe names, large enough (noise packs badly)
        // to fill the first 64 KiB of the archive, where the format is recognised.
        QImage image(480, 360, QImage::Format_RGB32);
        // A fixed seed gives the same pixels on every run, so a failure can be repeated.
        quint32 seed = 12345;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                // The 32-bit unsigned product wraps around, which is well defined and is what
                // keeps this generator going.
                seed = seed * 1664525u + 1013904223u;
                // The lowest bits of such a generator repeat after a short cycle and would draw a
                // pattern that packs well. Shifting them out leaves 24 bits, eight for each
                // colour.
                image.setPixel(x, y, seed >> 8);
            }
        // The buffer writes straight into m_jpeg, so the member and the file below hold the same
        // encoded bytes.
        QBuffer buffer(&m_jpeg);
        buffer.open(QIODevice::WriteOnly);
        // A fatal failure here, for instance without a JPEG writer, keeps the test body from
        // running at all.
        ASSERT_TRUE(image.save(&buffer, "JPG"));
        WriteAll(path("Pictures/gulas.jpg"), m_jpeg);
        QDir().mkpath(path("out"));
    }
    QByteArray m_jpeg;
};
}

// Goes from the export's own counts to the archive's layout, then to both readers. The unknown E9
// stands in the middle of the queue on purpose: skipping it must not stop E2 and E3 behind it.
TEST_F(SchemaExport, TheZipReadsBackWithEveryRecipeAndItsPicture)
{
    const QString target = path("out/recepty.zip");
    RecordingProgress progress;
    const VysledekExportu v = ExportJSON(QStringLiteral("E1,E9,E2,E3"), target, &progress);
    ASSERT_EQ(v.stav, VysledekExportu::Zapsano);
    EXPECT_EQ(v.zapsano, 3);
    EXPECT_EQ(v.vynechano, 1); // E9 is no stored recipe
    EXPECT_EQ(s(v.cesta), s(target));
    // Progress counts the queue's entries, not the recipes written: four steps for three recipes,
    // so the bar also reaches its end when some are skipped.
    EXPECT_EQ(progress.maximum, 4);
    EXPECT_EQ(progress.steps, (QList<int>{1, 2, 3, 4}));
    EXPECT_EQ(s(progress.caption), s(TitulekExportu(FormatExportu::JSON)));
    EXPECT_EQ(s(TitulekExportu(FormatExportu::JSON)), s(TextLokalizace(QStringLiteral("11202")) + " ZIP"));
    EXPECT_EQ(s(VzorExportu(FormatExportu::JSON)), "*.zip");

    // The layout: one folder per recipe with its recipe.json, the picture beside it.
    ClenyZipu zip;
    ASSERT_TRUE(zip.otevrit(target));
    QStringList members;
    for (const ClenyZipu::Clen& c : zip.cleny())
        members << c.cesta;
    // Sorting makes the check independent of the order in the archive. It compares character
    // codes, not the Czech alphabet, which is why Čaj stands after Guláš and Salát.
    members.sort();
    EXPECT_EQ(s(members.join('|')), "Guláš/full.jpg|Guláš/recipe.json|Salát „po domácku“/recipe.json|Čaj/recipe.json");
    // Recognised by its first bytes, also when a large picture comes before the first recipe.json.
    const QString alone = path("out/gulas.zip");
    ASSERT_EQ(ExportJSON(QStringLiteral("E1"), alone, nullptr).stav, VysledekExportu::Zapsano);
    // Guards the premise of the check below: with a smaller photo, recipe.json could lie within
    // the first 64 KiB and the recognition would prove nothing about large pictures.
    ASSERT_GT(m_jpeg.size(), 64 * 1024);
    for (const QString& file : {target, alone}) {
        const FormatReceptu* format = RozpoznaniFormatu(file);
        // Stops here when the format is not recognised, as the next line reads through the
        // pointer.
        ASSERT_NE(format, nullptr);
        EXPECT_STREQ(format->kod, "SCH");
    }

    QVector<ReceptZeSouboru> read;
    QStringList refused;
    ASSERT_EQ(CteniSchematu(
                  target, QString(), [&](ReceptZeSouboru&& r) { read.append(std::move(r)); },
                  [&](OdmitnutyZaznam&& o) { refused << o.duvod; }),
              StavCteni::Precteno);
    // A refused record would also lower the count below; checked first, it points to the refusal
    // as the cause.
    EXPECT_TRUE(refused.isEmpty());
    ASSERT_EQ(read.size(), 3);
    // Expected values come from the stored records rather than from constants, so changes to the
    // seeded texts need no change in this loop.
    for (const QString& id : {QStringLiteral("E1"), QStringLiteral("E2"), QStringLiteral("E3")}) {
        ZaznamReceptu stored;
        ASSERT_TRUE(NacteniUlozenehoReceptu(id, stored));
        SCOPED_TRACE(s(stored.Nazev));
        // Recipes are paired by name, because the reading order is not assumed. The pointer into
        // the vector stays valid as nothing is appended after the reading.
        const ReceptZeSouboru* back = nullptr;
        for (const ReceptZeSouboru& r : read)
            if (r.recept.nazev == stored.Nazev)
                back = &r;
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->recept.suroviny, lines(stored.Suroviny));
        EXPECT_EQ(back->recept.postup, lines(stored.Postup));
        EXPECT_EQ(back->recept.porce, stored.PocetOsob.toInt());
        // The stored time is a number, a space and a unit, so the part before the first space is
        // the minutes: "75 min" gives 75. An empty or zero time gives 0, which the reader must
        // report as -1, its mark for unknown.
        const int minutes = stored.CasovaNarocnost.section(QLatin1Char(' '), 0, 0).toInt();
        EXPECT_EQ(back->recept.minuty, minutes > 0 ? minutes : -1);
        EXPECT_EQ(s(back->recept.autor), s(stored.Autor));
        EXPECT_EQ(s(back->recept.kategorie.join(", ")), s(stored.Kategorie));
        EXPECT_EQ(s(back->poznamka), s(stored.Poznamka));
        if (id == QLatin1String("E1")) {
            // Equality of the whole array shows that the picture was packed as it is; encoding it
            // again as JPEG would change the bytes.
            EXPECT_EQ(back->obrazekData, m_jpeg); // the photo's own bytes
            EXPECT_EQ(s(back->obrazekNazev), "Gulas.jpg");
        } else {
            EXPECT_TRUE(back->obrazekData.isEmpty()); // E2's picture is missing, E3 has none
        }
    }
    // Another program's zip and JSON reader (Python's) finds the same layout: per folder a
    // recipe.json of type Recipe, and the picture's bytes beside the first recipe.
    ASSERT_EQ(Python(QStringLiteral(R"(
import json, sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
out = []
for name in sorted(z.namelist()):
    folder, _, file = name.rpartition("/")
    if file == "recipe.json":
        r = json.loads(z.read(name).decode("utf-8"))
        assert r["@type"] == "Recipe", name
        pictures = [n for n in z.namelist() if n == folder + "/full.jpg"]
        out.append([folder, r["name"], len(r["recipeIngredient"]), len(r["recipeInstructions"]),
                    r.get("totalTime", ""), r.get("image", ""), len(z.read(pictures[0])) if pictures else 0])
open(sys.argv[2], "w", encoding="utf-8").write(json.dumps(out, ensure_ascii=False))
)"),
                     {target, path("out/python.json")}),
              0);
    // Parsing the answer and writing it compactly removes the spaces Python puts after commas, so
    // only the values count. The script turns missing keys into "" and a missing picture into 0,
    // as in the row of Salát.
    const QJsonArray python = QJsonDocument::fromJson(ReadAll(path("out/python.json"))).array();
    EXPECT_EQ(QString::fromUtf8(QJsonDocument(python).toJson(QJsonDocument::Compact)).toStdString(),
              QStringLiteral("[[\"Guláš\",\"Guláš\",2,2,\"PT1H30M0S\",\"full.jpg\",%1],"
                             "[\"Salát „po domácku“\",\"Salát „po domácku“\",3,1,\"\",\"\",0],"
                             "[\"Čaj\",\"Čaj\",0,0,\"PT0H5M0S\",\"\",0]]")
                  .arg(m_jpeg.size())
                  .toStdString());

    // The first recipe's fields as the other programs read them.
    const ReceptZeSouboru& gulas = *std::find_if(read.begin(), read.end(),
                                                 [](const ReceptZeSouboru& r) { return r.recept.nazev == "Guláš"; });
    // The same 90 minutes that Python saw as PT1H30M0S.
    EXPECT_EQ(gulas.recept.minuty, 90);
    EXPECT_EQ(s(gulas.recept.suroviny.join('|')), "500 g masa|2 cibule");
    EXPECT_EQ(s(gulas.recept.postup.join('|')), "Dusíme.|Podáváme.");
}

// Builds the object straight from a record in memory, so each key can be traced to one field
// without database or archive. The outer spaces of the name and the blank line among the
// ingredients are there to be dropped.
TEST_F(SchemaExport, RecipeJsonHoldsTheVocabularyOtherCookbooksRead)
{
    ZaznamReceptu r;
    r.Nazev = QStringLiteral(" Bábovka ");
    r.Kategorie = QStringLiteral("Moučníky a dezerty");
    r.Suroviny = QStringLiteral("4 vejce\r\n\r\n250 g cukru\r\n");
    r.Postup = QStringLiteral("Vyšleháme.\r\nPečeme 50 minut.");
    r.PocetOsob = QStringLiteral("12");
    // 75 minutes with the unit in the current language; it has to come out as one hour and a
    // quarter, PT1H15M0S.
    r.CasovaNarocnost = QStringLiteral("75 ") + TextLokalizace(QStringLiteral("91404"));
    r.Autor = QStringLiteral("Babička");
    r.Poznamka = QStringLiteral("Nejlepší druhý den.");
    const QJsonObject o = ReceptJakoSchema(r, QStringLiteral("full.jpg"));
    EXPECT_EQ(s(o["@type"].toString()), "Recipe");
    EXPECT_EQ(s(o["@context"].toString()), "http://schema.org");
    EXPECT_EQ(s(o["name"].toString()), "Bábovka");
    EXPECT_EQ(o["recipeIngredient"].toArray(), (QJsonArray{"4 vejce", "250 g cukru"}));
    EXPECT_EQ(o["recipeInstructions"].toArray(), (QJsonArray{"Vyšleháme.", "Pečeme 50 minut."}));
    // toInt() gives 0 for a JSON string, so this also fails when the servings are written as "12"
    // instead of a number.
    EXPECT_EQ(o["recipeYield"].toInt(), 12);
    EXPECT_EQ(s(o["totalTime"].toString()), "PT1H15M0S");
    EXPECT_EQ(s(o["recipeCategory"].toString()), "Moučníky a dezerty");
    EXPECT_EQ(s(o["author"].toObject()["name"].toString()), "Babička");
    EXPECT_EQ(s(o["description"].toString()), "Nejlepší druhý den.");
    EXPECT_EQ(s(o["image"].toString()), "full.jpg");
    // An unknown value is left out, not written as 0 or "": servings and time empty or 0 (the
    // recipe window saves an empty time as 0), no category, note, author or picture.
    for (const char* unknown : {"", "0"}) {
        // The record from above is used again: name, ingredients and steps stay, only the optional
        // fields are emptied.
        r.PocetOsob = QString::fromLatin1(unknown);
        r.CasovaNarocnost = QString::fromLatin1(unknown);
        r.Kategorie.clear();
        r.Poznamka.clear();
        r.Autor.clear();
        const QJsonObject bare = ReceptJakoSchema(r, QString());
        // contains() is needed here, since reading a missing key and reading an empty value both
        // give "".
        for (const char* key : {"recipeYield", "totalTime", "recipeCategory", "description", "author", "image"})
            EXPECT_FALSE(bare.contains(QLatin1String(key))) << key << " for \"" << unknown << '"';
        EXPECT_EQ(s(bare["name"].toString()), "Bábovka");
    }
}

// Each call adds its result to the used names, so the order of the rows matters: a number in
// brackets depends on the rows before it.
TEST_F(SchemaExport, FolderNamesAreSafeAndUnique)
{
    QSet<QString> used;
    // GULÁŠ gets (3) because names differing only in case would meet in one folder on some file
    // systems; its spelling is kept. "../Guláš" loses the path part and then counts as the fourth.
    // Forbidden characters become spaces and runs of spaces shrink to one, so ": " leaves a single
    // space. Names with nothing left become "recept" and are numbered the same way.
    const char* const names[][2] = {{"Guláš", "Guláš"},
                                    {"Guláš", "Guláš (2)"},
                                    {"GULÁŠ", "GULÁŠ (3)"},
                                    {"../Guláš", "Guláš (4)"},
                                    {"Čaj: černý/zelený", "Čaj černý zelený"},
                                    {"a*b?c\"d<e>f|g\\h", "a b c d e f g h"},
                                    {" Salát „po domácku“. ", "Salát „po domácku“"},
                                    {"", "recept"},
                                    {"/", "recept (2)"}};
    for (const auto& n : names)
        EXPECT_EQ(s(NazevSlozkyReceptu(QString::fromUtf8(n[0]), used)), n[1]) << n[0];
    // A new name of 300 letters needs no number, so it is cut to exactly the limit, counted in
    // characters and not in UTF-8 bytes.
    EXPECT_EQ(NazevSlozkyReceptu(QString(300, QChar(0x10D)), used).size(), kNejdelsiNazevSlozky);
}

// Keeps two outcomes apart: nothing to write is a state of its own without a file, while a failed
// write carries an error text for the message.
TEST_F(SchemaExport, NothingToWriteAndATargetThatCannotBeWritten)
{
    EXPECT_EQ(ExportJSON(QString(), path("out/a.zip"), nullptr).stav, VysledekExportu::NicKZapisu);
    // A queue holding only unknown recipes ends like an empty one, and no empty archive is left
    // behind.
    EXPECT_EQ(ExportJSON(QStringLiteral("E9"), path("out/a.zip"), nullptr).stav, VysledekExportu::NicKZapisu);
    EXPECT_FALSE(QFileInfo::exists(path("out/a.zip")));

    // A target that cannot be written: a folder that is not there, a folder of that name.
    QDir().mkpath(path("out/taken.zip/inside"));
    for (const QString& target : {path("no/such/folder/recepty.zip"), path("out/taken.zip")}) {
        SCOPED_TRACE(s(target));
        const VysledekExportu v = ExportJSON(QStringLiteral("E1"), target, nullptr);
        EXPECT_EQ(v.stav, VysledekExportu::ChybaZapisu);
        EXPECT_FALSE(v.chyba.isEmpty());
        const ZpravaExportu z = ZpravaPoExportu(FormatExportu::JSON, v, false);
        EXPECT_TRUE(z.text.startsWith(TextLokalizace(QStringLiteral("EX001")))) << s(z.text);
    }
    // A failed export must leave the disk as it was: the folder in the way keeps its content, and
    // missing parent folders are not created.
    EXPECT_TRUE(QFileInfo(path("out/taken.zip/inside")).isDir());
    EXPECT_FALSE(QFileInfo::exists(path("no")));
}
