// What every XML recipe reader must keep for any bytes: records in file order with lines inside
// the file, recipes with a title and tidy one-line ingredients and steps, pictures with a bare
// name. Shared by the fuzz targets of the three readers.
#pragma once
#include "formats/RecipeFiles.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace xmlfuzz {

inline void fail(const char* why)
{
    std::fprintf(stderr, "%s\n", why);
    std::abort();
}

inline void tidyLines(const QStringList& lines)
{
    for (const QString& l : lines) {
        if (l.isEmpty() || l != l.trimmed())
            fail("an empty or untrimmed line");
        if (l.contains(QLatin1Char('\n')))
            fail("a line with a line break");
    }
}

inline int run(StavCteni (*reader)(const QByteArray&, const PrijemReceptu&, const PrijemOdmitnuti&), const uint8_t* data,
               size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const int lines = static_cast<int>(bytes.count('\n') + bytes.count('\r')) + 1;
    int last = 0;
    const StavCteni stav = reader(
        bytes,
        [&](ReceptZeSouboru&& z) {
            if (z.recept.nazev.isEmpty() || z.recept.nazev != z.recept.nazev.simplified())
                fail("a recipe without a tidy title");
            tidyLines(z.recept.suroviny);
            tidyLines(z.recept.postup);
            if (z.recept.porce < 0 || z.recept.minuty < -1)
                fail("servings or minutes out of range");
            if (z.obrazekData.isEmpty() != z.obrazekNazev.isEmpty())
                fail("a picture without its name or a name without a picture");
            if (z.obrazekNazev.contains(QLatin1Char('/')) || z.obrazekNazev.startsWith(QLatin1Char('.')))
                fail("a picture name that is no bare file name");
        },
        [&](OdmitnutyZaznam&& o) {
            if (o.radek < last || o.radek < 1 || o.radek > lines)
                fail("a refused record out of order or outside the file");
            if (o.duvod.isEmpty())
                fail("a refused record without its reason");
            last = o.radek;
        });
    if (stav == StavCteni::Nelze)
        fail("bytes that cannot be read at all");
    return 0;
}

}
