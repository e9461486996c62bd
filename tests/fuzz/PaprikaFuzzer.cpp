// libFuzzer target: any bytes through the Paprika reader, as one member's gzip data, as the
// JSON inside a member, and as a whole file (zip archive or single record). Recipes have their
// name, refusals a known reason, and every name written anywhere is a bare file name.
#include "formats/PaprikaReader.h"

#include <QDir>
#include <QTemporaryFile>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <zlib.h>

namespace {
void fail(const char* why)
{
    std::fprintf(stderr, "%s\n", why);
    std::abort();
}

// Both kinds of separator count on every system. An empty name passes, and so does ".", so callers
// that must exclude these check it themselves.
bool bareName(const QString& name)
{
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && name != QLatin1String("..");
}

QByteArray gzip(const QByteArray& data)
{
    z_stream z{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own.
    // Level 1 is the quickest, which counts as this runs for every input.
    if (deflateInit2(&z, 1, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        fail("deflateInit2");
    // deflateBound gives the most that one call with Z_FINISH can need, so the single deflate
    // below must reach the end of the stream.
    QByteArray out(static_cast<qsizetype>(deflateBound(&z, static_cast<uLong>(data.size()))) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    if (deflate(&z, Z_FINISH) != Z_STREAM_END)
        fail("deflate");
    // Without the cut, the unused zero bytes of the buffer would follow the gzip data as part of
    // the member.
    out.resize(static_cast<qsizetype>(z.total_out));
    deflateEnd(&z);
    return out;
}

void checkRecipe(const ReceptZeSouboru& r)
{
    if (r.recept.nazev.isEmpty())
        fail("a recipe without name");
    if (r.recept.nazev.contains(QLatin1Char('\n')) || r.recept.nazev != r.recept.nazev.trimmed())
        fail("a name that is not one tidy line");
    if (r.obrazekData.isEmpty() != r.obrazekNazev.isEmpty())
        fail("a picture without name or a name without picture");
    // The leading dot also rules out "." and hidden files, which bareName lets through.
    if (!r.obrazekNazev.isEmpty() && (!bareName(r.obrazekNazev) || r.obrazekNazev.startsWith(QLatin1Char('.'))))
        fail("a picture name that is no bare file name");
}

void checkRefusal(const OdmitnutyZaznam& o)
{
    // The full list of reasons accepted here: a reader that gains a new reason needs it added, or
    // the first such refusal ends the run.
    static const QStringList reasons{QLatin1String(kDuvodClenZipu),
                                     QLatin1String(kDuvodVelky),
                                     QLatin1String(kDuvodGzip),
                                     QLatin1String(kDuvodJson),
                                     QLatin1String(kDuvodBezNazvu),
                                     QLatin1String(KodOdmitnuti::PrilisPomaly),
                                     QLatin1String(KodOdmitnuti::ArchivPrilisVelky)};
    if (!reasons.contains(o.duvod))
        fail("an unknown reason");
    if (!bareName(o.polozka))
        fail("a member named with its folders");
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    int handedOver = 0;
    // Both callbacks raise the same counter, so it must be set back to 0 before each reading whose
    // result is checked.
    const PrijemReceptu recipe = [&](ReceptZeSouboru&& r) {
        checkRecipe(r);
        ++handedOver;
    };
    const PrijemOdmitnuti refused = [&](OdmitnutyZaznam&& o) {
        checkRefusal(o);
        ++handedOver;
    };

    // One member: the bytes themselves, and the bytes as the JSON inside one.
    for (const QByteArray& member : {bytes, gzip(bytes)}) {
        handedOver = 0;
        // The member's name has folders on purpose: checkRefusal then sees whether a refusal gives
        // only the file name.
        CteniZaznamuPaprika(member, QStringLiteral("a/b/c.paprikarecipe"), recipe, refused);
        // A member may neither vanish without a word nor be reported twice, for instance as a
        // recipe and a refusal.
        if (handedOver != 1)
            fail("a member gave not exactly one recipe or refusal");
    }

    // A whole file.
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/paprika-fuzz-XXXXXX.paprikarecipes"));
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush())
        fail("cannot write the input");
    // Closing keeps the file on disk under the same name; it is removed when `file` goes out of
    // scope.
    file.close();
    handedOver = 0;
    const StavCteni stav = CteniPaprika(file.fileName(), QString(), recipe, refused);
    // A file that was read may give any number of records, even none, but any other state must
    // come before the first one is handed over.
    if (stav != StavCteni::Precteno && handedOver != 0)
        fail("records of a file that was not read");
    // The answer is not used: the call only has to come back for any first 64 KiB.
    JePaprika(bytes.left(64 * 1024), file.fileName());
    return 0;
}
