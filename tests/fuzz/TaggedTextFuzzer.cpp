// libFuzzer target: any bytes through the tagged-text reader. Records keep their shape, and a
// written block reads back to its cleaned values.
#include "core/RecipeRecords.h"
#include "core/TextEncoding.h"
#include "core/TextUtils.h"
#include "formats/TaggedText.h"

#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {
// The abort makes libFuzzer keep the input that broke the rule named on stderr.
void fail(const char* why)
{
    std::fprintf(stderr, "%s\n", why);
    std::abort();
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString text = TextEncoding::decode(bytes);

    PoleImportu records;
    NacteniTGX(text, records);
    // Even an empty text must give one record, so the code below can count on row 0.
    if (records.pocetPoli() != kPocetPoliTGX || records.pocetZaznamu() < 1)
        fail("records of another shape");
    static const QStringList ratings{QString(), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                                     QStringLiteral("3")};
    for (int r = 0; r < records.pocetZaznamu(); ++r)
        if (!ratings.contains(records(6, r)))
            fail("a rating outside the stored scale");

    // A block written from the input's pieces (without brackets, which end values) reads back.
    QStringList parts = QString(text).remove(QLatin1Char('[')).remove(QLatin1Char(']')).split(QChar(0));
    // Four pieces exist whatever the input: missing ones are empty, further ones are dropped.
    parts.resize(4);
    ZaznamReceptu recipe;
    recipe.Nazev = parts[0];
    recipe.Kategorie = parts[1];
    recipe.CasovaNarocnost = parts[2];
    recipe.Postup = parts[3];
    // The rating stays within 0 to 3 and the servings within 0 to 12: an input of 30 bytes writes
    // 2 and 4.
    recipe.Hodnoceni = QString::number(size % 4);
    recipe.PocetOsob = QString::number(size % 13);
    recipe.Obrazek = parts[3].left(5);
    PoleImportu back;
    NacteniTGX(BlokTGX(recipe, QStringLiteral("\\Karta\\")), back);
    if (back.pocetZaznamu() != 1)
        fail("one block reads back as another number of records");
    // The order is that of the table's fields. Texts are compared after UpravaTextu because the
    // reader cleans them; the two numbers are plain digits and are compared as written.
    const QStringList expected{UpravaTextu(recipe.Nazev),
                               UpravaTextu(recipe.Kategorie),
                               UpravaTextu(recipe.CasovaNarocnost),
                               QString(),
                               UpravaTextu(recipe.Postup),
                               recipe.PocetOsob,
                               recipe.Hodnoceni};
    // Field 3 is not compared; its empty entry in `expected` only keeps fields 4 to 6 at their own
    // index.
    for (int f = 0; f < kPocetPoliTGX; ++f)
        if (f != 3 && back(f, 0) != expected[f])
            fail("a written value reads back differently");
    return 0;
}
