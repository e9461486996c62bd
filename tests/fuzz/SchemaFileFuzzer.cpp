// libFuzzer target: any bytes through the schema.org file reader, as a JSON document and as a
// whole file (JSON, or a Nextcloud Cookbook zip archive); and a recipe.json written from the
// input's pieces reads back with its name, servings and time.
#include "core/RecipeRecords.h"
#include "formats/SchemaFileReader.h"
#include "formats/SchemaWriter.h"

#include <QDir>
#include <QJsonDocument>
#include <QTemporaryFile>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {
// Reports the broken rule and aborts, which libFuzzer takes as a crash and so keeps the input.
void fail(const char* why)
{
    std::fprintf(stderr, "%s\n", why);
    std::abort();
}

bool bareName(const QString& name)
{
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && name != QLatin1String("..");
}

void checkRecipe(const ReceptZeSouboru& r)
{
    if (r.recept.nazev.isEmpty())
        fail("a recipe without name");
    if (r.recept.nazev.contains(QLatin1Char('\n')) || r.recept.nazev != r.recept.nazev.trimmed())
        fail("a name that is not one tidy line");
    // Data and name come together or not at all, so whoever stores the picture never has one
    // without the other.
    if (r.obrazekData.isEmpty() != r.obrazekNazev.isEmpty())
        fail("a picture without name or a name without picture");
    if (!r.obrazekNazev.isEmpty() && (!bareName(r.obrazekNazev) || r.obrazekNazev.startsWith(QLatin1Char('.'))))
        fail("a picture name that is no bare file name");
}

void checkRefusal(const OdmitnutyZaznam& o)
{
    // Reasons are compared as text with this list, so a new refusal reason in the reader has to be
    // entered here too.
    static const QStringList reasons{QLatin1String(kDuvodSchemaJson),
                                     QLatin1String(kDuvodSchemaNazev),
                                     QLatin1String(kDuvodSchemaRecept),
                                     QLatin1String(kDuvodSchemaClen),
                                     QLatin1String(kDuvodSchemaVelky),
                                     QLatin1String(KodOdmitnuti::PrilisPomaly),
                                     QLatin1String(KodOdmitnuti::ArchivPrilisVelky)};
    if (!reasons.contains(o.duvod))
        fail("an unknown reason");
    if (!bareName(o.polozka))
        fail("a member named with its folders");
}

QString oneLine(QString text)
{
    // "<" and "&" could be taken for markup when the text is read back, so they become blanks as
    // well: "a<b & c" gives "a b c". Halves of surrogate pairs are not printable, so characters
    // beyond the basic plane go the same way.
    for (QChar& c : text)
        if (!c.isPrint() || c.isSpace() || c == QLatin1Char('<') || c == QLatin1Char('&'))
            c = QLatin1Char(' ');
    return text.simplified();
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    int recipes = 0;
    const PrijemReceptu recipe = [&](ReceptZeSouboru&& r) {
        checkRecipe(r);
        ++recipes;
    };
    // Refusals are checked but not counted, as the rules below limit only the number of recipes.
    const PrijemOdmitnuti refused = [&](OdmitnutyZaznam&& o) { checkRefusal(o); };

    // A negative result means the text is no JSON; otherwise it is the upper limit for recipes,
    // since an object found may still be refused.
    const int found = CteniJsonSchematu(bytes, QStringLiteral("x.json"), recipe, refused);
    if (found < 0 && recipes != 0)
        fail("recipes of a text that is no JSON");
    if (found >= 0 && recipes > found)
        fail("more recipes than Recipe objects");

    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/schema-fuzz-XXXXXX.json"));
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush())
        fail("cannot write the input");
    file.close();
    // The counter still holds the recipes of the first reading. The condition below calls the
    // reader before it looks at the counter.
    recipes = 0;
    if (CteniSchematu(file.fileName(), QString(), recipe, refused) != StavCteni::Precteno && recipes != 0)
        fail("recipes of a file that was not read");
    JeReceptSchematu(bytes.left(64 * 1024), file.fileName());

    // A recipe written from the input's pieces reads back.
    QStringList parts = QString::fromUtf8(bytes).split(QChar(0));
    parts.resize(3);
    ZaznamReceptu r;
    // The cut at 80 may leave a blank at the end, so the name is trimmed again. Form C joins a
    // letter and its separate accent into one character, so that both spellings compare equal
    // after the reading.
    r.Nazev = oneLine(parts[0]).left(80).trimmed().normalized(QString::NormalizationForm_C);
    r.Suroviny = oneLine(parts[1]);
    r.Postup = oneLine(parts[2]);
    // Servings run from 0 to 8 and minutes from 0 to 199: an input of 409 bytes writes 4 servings
    // and 9 minutes.
    r.PocetOsob = QString::number(size % 9);
    r.CasovaNarocnost = QString::number(size % 200);
    QVector<ReceptZeSouboru> back;
    CteniJsonSchematu(
        QJsonDocument(ReceptJakoSchema(r, QString())).toJson(), QString(),
        [&](ReceptZeSouboru&& x) { back.append(std::move(x)); }, [](OdmitnutyZaznam&&) {});
    // With an empty name there is nothing to compare, and the reading back only has to end.
    if (!r.Nazev.isEmpty()) {
        if (back.size() != 1 || back[0].recept.nazev != r.Nazev) {
            // The fixed text of fail() would not show the two names, so they are printed first;
            // the list may be empty here.
            std::fprintf(stderr, "written: %s\nread: %s\n", qPrintable(r.Nazev),
                         back.isEmpty() ? "(none)" : qPrintable(back[0].recept.nazev));
            fail("a written recipe does not read back with its name");
        }
        if (back[0].recept.porce != static_cast<int>(size % 9))
            fail("written servings read back differently");
        // A written 0 reads back as -1, no time given: 245 bytes expect 45 minutes, 400 bytes
        // expect -1.
        if (back[0].recept.minuty != (size % 200 == 0 ? -1 : static_cast<int>(size % 200)))
            fail("a written time reads back differently");
    }
    return 0;
}
