// libFuzzer target: any bytes through the delimited-text reader. The table must keep its shape,
// and records written with the quote convention must read back as they were.
#include "core/TextEncoding.h"
#include "formats/DelimitedText.h"

#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {
void fail(const char* why)
{
    std::fprintf(stderr, "%s\n", why);
    std::abort();
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    static const char* const delimiters[] = {";", ",", "\t", " ", "|", "\x05", "\"", ";;"};
    const QString delimiter = QString::fromLatin1(delimiters[data[0] % 8]);
    const int startRow = 1 + data[1] % 25;
    const qint64 limit = data[2] % 2 ? kLimitNahledu : kLimitNacteni;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 3), static_cast<qsizetype>(size - 3));
    const QString text = TextEncoding::decode(bytes);

    PoleImportu table;
    int lastField = -1;
    NacteniCSV(text, delimiter, lastField, limit, table, startRow);
    if (lastField < 0 || lastField > kNejvyssiPole)
        fail("last field index out of range");
    if (table.pocetZaznamu() > 0 && table.posledniPole() != lastField)
        fail("table width differs from the last field index");
    if (table.pocetZaznamu() > limit + 1)
        fail("more records than the limit allows");

    // The same bytes cut into values (at NUL), written quoted with "|" and read back.
    QStringList values = text.split(QChar(0));
    values = values.mid(0, 16);
    values[0].prepend(QLatin1Char('x')); // a record whose values are all empty would be dropped
    QString written;
    for (int record = 0; record < 3; ++record) {
        QStringList quoted;
        for (const QString& v : values)
            quoted << QLatin1Char('"') + QString(v).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
        written += quoted.join(QLatin1Char('|')) + QStringLiteral("\r\n");
    }
    PoleImportu back;
    if (!NacteniCSV(written, QStringLiteral("|"), lastField, kLimitNacteni, back, 1))
        fail("written records do not read");
    if (back.pocetZaznamu() != 3 || back.pocetPoli() != values.size())
        fail("written records read back in another shape");
    for (int record = 0; record < 3; ++record)
        for (int f = 0; f < values.size(); ++f)
            if (back(f, record) != values[f])
                fail("a written value reads back differently");
    return 0;
}
