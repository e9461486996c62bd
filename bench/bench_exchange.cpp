// Reading exchange files of a large collection: the delimited-text reader on a data file,
// the tagged-text reader, and the Windows-1250 encoder that writes them.
#include "core/RecipeRecords.h"
#include "core/TextEncoding.h"
#include "formats/DelimitedText.h"
#include "formats/TaggedText.h"

#include <QStringList>
#include <benchmark/benchmark.h>

namespace {
// Measures two readers and one encoder on text generated in memory, with no file access. recipe
// makes the records, dataFile turns them into delimited text for BM_DataFile and BM_EncodeCp1250,
// and BM_TaggedText joins tagged blocks of the same records. Each input is built before the timed
// loop, so only the reading or encoding is measured.
ZaznamReceptu recipe(int n)
{
    ZaznamReceptu r;
    r.Nazev = QStringLiteral("Svíčková na smetaně číslo %1").arg(n);
    r.Kategorie = QString::number(21 + n % 20);
    r.CasovaNarocnost = QStringLiteral("120");
    r.Hodnoceni = QString::number(n % 4);
    r.PocetOsob = QStringLiteral("4");
    // The line breaks stay inside the quoted field in the data file: four here and one in Postup,
    // so a record covers six lines of text.
    r.Suroviny = QStringLiteral("1 kg hovězí svíčkové\r\n2 mrkve\r\n1 petržel\r\n1/4 celeru\r\n200 ml smetany");
    r.Postup = QStringLiteral("Maso prošpikujeme a opečeme. Zeleninu orestujeme, podlijeme a dusíme do měkka.\r\n"
                              "Omáčku rozmixujeme a zjemníme smetanou. Podáváme s knedlíkem a brusinkami.");
    return r;
}

QString dataFile(int recipes)
{
    QString text;
    for (int n = 0; n < recipes; ++n) {
        const ZaznamReceptu r = recipe(n);
        // Sixteen values in the column order of the data file; only the first record has the
        // suffix, giving ID0;1 and then ID1, ID2.
        const QStringList values{QStringLiteral("ID%1").arg(n) + (n == 0 ? QStringLiteral(";1") : QString()),
                                 r.Kategorie,
                                 r.Nazev,
                                 r.Suroviny,
                                 r.Postup,
                                 r.PocetOsob,
                                 r.CasovaNarocnost,
                                 r.Hodnoceni,
                                 "1",
                                 "Autor",
                                 "1",
                                 "obrazek.jpg",
                                 "0",
                                 "0",
                                 "Poznámka",
                                 "0"};
        // Joining with quote, bar, quote and adding the outer quotes gives "a"|"b". Nothing is
        // escaped, so the values must not contain a quote.
        text += QLatin1Char('"') + values.join(QStringLiteral("\"|\"")) + QStringLiteral("\"\r\n");
    }
    return text;
}

void BM_DataFile(benchmark::State& state)
{
    const QString text = dataFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // A new table for each pass, so records do not pile up from one pass to the next.
        PoleImportu table;
        int lastField = 0;
        NacteniCSV(text, QStringLiteral("|"), lastField, kLimitNacteni, table, 1);
        benchmark::DoNotOptimize(table.pocetZaznamu());
    }
    // QString holds UTF-16, two bytes a unit, so the rate is that of the text in memory.
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
}
// Three sizes show whether the time grows in step with the number of records.
BENCHMARK(BM_DataFile)->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);

void BM_TaggedText(benchmark::State& state)
{
    QString text;
    for (int n = 0; n < state.range(0); ++n)
        text += BlokTGX(recipe(n), QStringLiteral("\\Karta\\"));
    for (auto _ : state) {
        PoleImportu records;
        NacteniTGX(text, records);
        benchmark::DoNotOptimize(records.pocetZaznamu());
    }
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
}
BENCHMARK(BM_TaggedText)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_EncodeCp1250(benchmark::State& state)
{
    const QString text = dataFile(10000);
    for (auto _ : state)
        benchmark::DoNotOptimize(TextEncoding::encodeCp1250Exact(text));
    // Counts the UTF-16 input, not the encoded output, which has one byte a character.
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
}
BENCHMARK(BM_EncodeCp1250)->Unit(benchmark::kMillisecond);
}

BENCHMARK_MAIN();
