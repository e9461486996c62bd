// libFuzzer target: any bytes through the recipe-file reader in each character set. Records
// keep their shape and line numbers, and a recipe written from the input's pieces reads back.
#include "core/RecipeRecords.h"
#include "formats/MealMasterFile.h"
#include "formats/MealMasterReader.h"
#include "formats/MealMasterWriter.h"

#include <QStringList>
#include <QTemporaryFile>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {
// The abort is what libFuzzer counts as a crash, so the input that broke a rule is kept; the text
// on stderr tells which rule it was. It does not return, so code after a check may rely on the
// check having held.
void fail(const char* why)
{
    std::fprintf(stderr, "%s\n", why);
    std::abort();
}

QString bezRidicich(QString text)
{
    // Control characters become blanks before simplified() joins runs of blanks and trims the
    // ends: "a", 0x01, 0x02, "b" gives "a b".
    for (QChar& c : text)
        if (c.unicode() < 0x20 || c.isSpace())
            c = QLatin1Char(' ');
    return text.simplified();
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const char* const sets[] = {"UTF-8", "CP437", "CP850", "WINDOWS-1252", "ISO-8859-1"};
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // The length of the input picks the character set, so no byte is spent on the choice: 7 bytes
    // give 7 % 5 = 2, CP850. The file readings below must use the same index, or they could not be
    // compared with this text.
    const QString text = DekodovaniMM(bytes, QLatin1String(sets[size % 5]));
    // An upper bound: CR LF counts twice, so "a\r\nb" gives 3 for its two lines. The 1 is for the
    // last line, which may have no line end.
    const int lines = static_cast<int>(text.count(QLatin1Char('\n')) + text.count(QLatin1Char('\r'))) + 1;

    int last = 0;
    int count = 0;
    CteniMealMaster(
        text,
        [&](ReceptMM&& r) {
            if (r.nazev.isEmpty())
                fail("a recipe without title");
            // Both callbacks move the same `last`, so recipes and refusals together must come in
            // rising order, with no two on one line. As it starts at 0, the first line number
            // allowed is 1.
            if (r.radek <= last || r.radek > lines)
                fail("a recipe out of order");
            if (r.suroviny.contains(QLatin1String("\r\n\r\n")) || r.postup.contains(QLatin1String("\r\n\r\n")))
                fail("an empty ingredient or paragraph");
            last = r.radek;
            ++count;
        },
        [&](OdmitnutyMM&& o) {
            if (o.radek <= last || o.radek > lines)
                fail("a refused record out of order");
            last = o.radek;
        });
    // The file read piece by piece gives the same records at the same lines.
    {
        QTemporaryFile file;
        // The readers open the file by its name, so bytes still in this object's buffer must be
        // flushed first.
        if (!file.open() || file.write(bytes) != bytes.size() || !file.flush())
            fail("no temporary file");
        int pieces = 0;
        QVector<int> refused;
        QVector<int> refusedWhole;
        CteniMealMaster(
            text, [](ReceptMM&&) {}, [&](OdmitnutyMM&& o) { refusedWhole << o.radek; });
        // The last argument follows the size of the input, 4 for 10 bytes, and the added 1 keeps
        // it above zero for inputs under three bytes.
        CteniSouboruMM(
            file.fileName(), QLatin1String(sets[size % 5]), [&](ReceptZeSouboru&&) { ++pieces; },
            [&](OdmitnutyZaznam&& o) { refused << o.radek; }, qint64(size / 3 + 1));
        if (pieces != count || refused != refusedWhole)
            fail("the file read in pieces differs from the whole text");
        // The load step's survey finds the same records with the same fields.
        QStringList whole, survey;
        // Recipes and refusals go into one list per reading, so the comparison also sees their
        // order among each other.
        const auto recipe = [](QStringList& to) {
            return [&to](ReceptMM&& r) {
                to << QString::number(r.radek) + QLatin1Char('|') + r.nazev + QLatin1Char('|') + r.kategorie
                          + QLatin1Char('|') + r.vytezek + QLatin1Char('|') + r.pocetOsob;
            };
        };
        const auto refusal = [](QStringList& to) {
            return [&to](OdmitnutyMM&& o) {
                to << QString::number(o.radek) + QLatin1Char('|') + o.nazev + QLatin1Char('|')
                          + QLatin1String(KodDuvoduMM(o.duvod));
            };
        };
        CteniMealMaster(text, recipe(whole), refusal(whole));
        PrehledMealMaster(text, recipe(survey), refusal(survey));
        if (survey != whole)
            fail("the survey finds other records than the reading");
        int surveyed = 0;
        QVector<int> surveyRefused;
        PrehledSouboruMM(
            file.fileName(), QLatin1String(sets[size % 5]), [&](ReceptZeSouboru&&) { ++surveyed; },
            [&](OdmitnutyZaznam&& o) { surveyRefused << o.radek; }, qint64(size / 3 + 1));
        if (surveyed != count || surveyRefused != refusedWhole)
            fail("the file's survey differs from the whole text");
    }
    PoleImportu records;
    NacteniMM(text, records);
    if (records.pocetPoli() != kPocetPoliMM || records.pocetZaznamu() != count)
        fail("records of another shape");

    // A recipe written from the input's pieces reads back with its title.
    QStringList parts = text.split(QChar(0));
    // Missing pieces become empty strings and those past the fourth are dropped, so the indexes 0
    // to 3 exist for any input.
    parts.resize(4);
    ZaznamReceptu recipe;
    // The cut at 60 can fall just after a blank, which is why the title is compared trimmed below.
    recipe.Nazev = bezRidicich(parts[0]).left(60);
    recipe.Kategorie = bezRidicich(parts[1]);
    recipe.Suroviny = parts[2];
    recipe.Postup = parts[3];
    recipe.PocetOsob = QString::number(size % 13);
    const QString written = ZapisMM(recipe);
    for (const QString& line : written.split(QLatin1String("\r\n")))
        if (line.size() > 80)
            fail("a written line longer than 80 columns");
    int back = 0;
    CteniMealMaster(
        DekodovaniMM(KodovaniMM(written, QStringLiteral("UTF-8")), QStringLiteral("CP437")),
        [&](ReceptMM&& r) {
            ++back;
            if (r.nazev != recipe.Nazev.trimmed())
                fail("a written title reads back differently");
        },
        [&](OdmitnutyMM&&) {});
    // The callback compares titles only when a recipe arrives; this count catches one that was
    // lost or split in two. A blank title sets no count.
    if (!recipe.Nazev.trimmed().isEmpty() && back != 1)
        fail("a written recipe does not read back as one");
    return 0;
}
