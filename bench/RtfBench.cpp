// Reading and writing RTF: ordinary documents and the damaged input the reader must get
// through in time linear in its size.
#include "rtf/RtfReader.h"
#include "rtf/RtfWriter.h"

#include <QGuiApplication>
#include <QRandomGenerator>
#include <QTextDocument>
#include <benchmark/benchmark.h>

namespace {

// A recipe-like document of about `kilobytes` KB: Czech text, formats changing every few words.
QByteArray recipeDocument(int kilobytes)
{
    // The header names code page 1250, so the \' escapes below stand for single Czech letters,
    // such as \'e1 for "á".
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fnil\\fcharset238 Arial;}"
                     "{\\f1\\fnil\\fcharset238 Times New Roman;}}{\\colortbl ;\\red192\\green0\\blue0;}\\uc1\r\n";
    // Adds whole blocks until the size is reached, so the document is at most one block too long
    // and its braces stay paired.
    while (rtf.size() < kilobytes * 1024)
        rtf += "\\pard\\qc{\\f0\\fs32\\b Sv\\'ed\\'e8kov\\'e1 na smetan\\'ec}\\par\r\n"
               "\\pard{\\f1\\fs24 500 g hov\\'ec\\'ed zadn\\'ed, }{\\f1\\fs24\\cf1\\i 2 mrkve, celer, "
               "petr\\'9eel}{\\f1\\fs24  a \\u8364? smetana\\tab 200 ml}\\par\r\n";
    return rtf + "}";
}

// The input is built by the caller and stays outside the timing. Each pass fills a new document,
// whose creation and destruction are timed too.
void read(benchmark::State& state, const QByteArray& input)
{
    for (auto _ : state) {
        QTextDocument document;
        benchmark::DoNotOptimize(RtfReader::read(input, &document));
    }
    state.SetBytesProcessed(state.iterations() * input.size());
}

void BM_ReadRecipes(benchmark::State& state)
{
    read(state, recipeDocument(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_ReadRecipes)->Arg(64)->Arg(1024)->Unit(benchmark::kMillisecond);

void BM_WriteRecipes(benchmark::State& state)
{
    QTextDocument document;
    // Done once before the loop, so that only the writing is measured.
    RtfReader::read(recipeDocument(static_cast<int>(state.range(0))), &document);
    qint64 bytes = 0;
    for (auto _ : state) {
        const QByteArray rtf = RtfWriter::write(document);
        bytes += rtf.size();
        benchmark::DoNotOptimize(rtf.data());
    }
    // Counts the bytes written, which need not equal the size of the RTF that was read.
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_WriteRecipes)->Arg(64)->Arg(1024)->Unit(benchmark::kMillisecond);

// Damaged input, each case in two sizes: the time per byte stays flat.
void BM_ReadDeepNesting(benchmark::State& state)
{
    // Each level takes 5 bytes, so 100,000 levels make about 500 KB and a million about 5 MB.
    const int n = static_cast<int>(state.range(0));
    read(state, "{\\rtf1 " + QByteArray("{\\b ").repeated(n) + "x" + QByteArray("}").repeated(n) + "}");
}
BENCHMARK(BM_ReadDeepNesting)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_ReadHugeControlWord(benchmark::State& state)
{
    read(state, "{\\rtf1 \\" + QByteArray(static_cast<int>(state.range(0)), 'a') + "1 x}");
}
BENCHMARK(BM_ReadHugeControlWord)->Arg(1 << 20)->Arg(1 << 23)->Unit(benchmark::kMillisecond);

void BM_ReadParagraphMarks(benchmark::State& state)
{
    read(state, "{\\rtf1 " + QByteArray("a\\par ").repeated(static_cast<int>(state.range(0))) + "}");
}
BENCHMARK(BM_ReadParagraphMarks)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

void BM_ReadGarbage(benchmark::State& state)
{
    // The fixed seed gives the same bytes on each run, so results can be compared.
    QRandomGenerator random(7);
    QByteArray bytes(static_cast<int>(state.range(0)), '\0');
    for (char& c : bytes) {
        c = static_cast<char>(random.bounded(256));
        if (c == '}')
            c = ' '; // else the first brace ends the document
    }
    // No closing brace follows, so the input ends with the outer group still open.
    read(state, "{\\rtf1 " + bytes);
}
BENCHMARK(BM_ReadGarbage)->Arg(1 << 17)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

}

int main(int argc, char** argv)
{
    // Must precede the application object, which loads the platform plugin when constructed. With
    // "offscreen" the benchmarks need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
