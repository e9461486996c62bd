// libFuzzer target: any bytes as a web page through the recipe reader, with and without a
// charset from the HTTP header. A recipe it reads has its name and tidy texts.
#include "formats/HtmlText.h"
#include "formats/WebRecipe.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {
void fail(const char* why)
{
    std::fprintf(stderr, "%s\n", why);
    std::abort();
}

void checkTidy(const QString& text, bool lines)
{
    if (text != text.trimmed())
        fail("a text with blanks at its ends");
    if (!lines && text.contains(QLatin1Char('\n')))
        fail("a one-line text with a line break");
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QByteArray header = size % 3 == 0 ? QByteArray("text/html; charset=windows-1250") : QByteArray();
    const ReceptZeSchematu r = CteniReceptuStranky(bytes, QUrl(QStringLiteral("https://example.org/a/b")), header);
    if (r.nalezen()) {
        checkTidy(r.nazev, false);
        checkTidy(r.autor, false);
        for (const QString& s : r.suroviny + r.postup) {
            checkTidy(s, false);
            if (s.isEmpty())
                fail("an empty item");
        }
        if (r.porce < 0 || r.minuty < -1)
            fail("a negative number");
    } else if (!r.suroviny.isEmpty() || !r.postup.isEmpty()) {
        fail("parts of a recipe without one");
    }
    const QString text = HtmlText::textZMarkupu(HtmlText::dekodovani(bytes));
    if (text.contains(QStringLiteral("\n\n")))
        fail("an empty line in a text");
    return 0;
}
