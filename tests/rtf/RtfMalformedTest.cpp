// Damaged and hostile input: the reader returns a document (or says the input is not RTF)
// and keeps what text it can. How long it takes is measured by bench/RtfBench.
#include "rtf/RtfReader.h"
#include "rtf/RtfWriter.h"
#include "rtf/RtfTestSupport.h"

#include <QRandomGenerator>
#include <QTextBlock>
#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Builds damaged RTF in memory, hands it to RtfReader::read and checks what survives. A table
// pairs each input with whether it must be accepted and which text must come out; one loop runs it
// on documents that already hold text, so a refused input can be seen to leave that text alone.
// Accepted documents also go through RtfWriter and back. A second test nests 100000 groups and
// looks at formats as well as text. Random inputs have fixed seeds, so a failure repeats.
QByteArray repeat(const QByteArray& part, int times)
{
    return part.repeated(times);
}

// A seeded QRandomGenerator gives the same bytes on each run. The bound is exclusive, so values
// run from 0 to 255, and NUL bytes, braces and backslashes can turn up anywhere.
QByteArray randomBytes(quint32 seed, int size)
{
    QRandomGenerator random(seed);
    QByteArray bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random.bounded(256));
    return bytes;
}

// The input is a function, not a ready array, so a megabyte of input exists only while the loop
// works on its case. Where isRtf is false the text is not compared.
struct Case {
    const char* name;
    std::function<QByteArray()> input;
    bool isRtf;
    // The text the document must hold ("*" anywhere: only that it starts with the part before).
    QString text;
};

}

TEST(RtfMalformed, GivesADocumentOrAClearError)
{
    const int deep = 100000;
    const Case cases[] = {
        {"groups left open", [] { return QByteArray(R"({\rtf1 {\b tu\'e8n\'e9 {\i kurz\'edva)"); }, true,
         u"tučné kurzíva"_s},
        {"too many closing braces", [] { return QByteArray(R"({\rtf1 a}}}}} b)"); }, true, u"a"_s},
        {"closing brace first", [] { return QByteArray("{\\rtf1 }}}{a}"); }, true, u""_s},
        {"100000 groups opened, none closed", [&] { return "{\\rtf1 " + repeat("{", deep) + "hluboko"; }, true,
         u"hluboko"_s},
        {"100000 groups with formats, all closed",
         [&] { return "{\\rtf1 " + repeat("{\\b ", deep) + "x" + repeat("}", deep) + " po}"; }, true, u"x po"_s},
        {"100000 nested skipped destinations",
         [&] { return "{\\rtf1 a" + repeat("{\\*\\x ", deep) + "skryté" + repeat("}", deep) + "b}"; }, true, u"ab"_s},
        {"100000 nested font tables",
         [&] { return "{\\rtf1 " + repeat("{\\fonttbl{\\f0 A;}", deep) + repeat("}", deep) + "text}"; }, true, u"text"_s},
        {"control word of a megabyte", [] { return "{\\rtf1 \\" + QByteArray(1 << 20, 'b') + " text}"; }, true, u"text"_s},
        {"parameter of a megabyte", [] { return "{\\rtf1 \\fs" + QByteArray(1 << 20, '9') + " text}"; }, true, u"text"_s},
        {"negative parameter of a megabyte", [] { return "{\\rtf1 \\u-" + QByteArray(1 << 20, '9') + " ?text}"; }, true,
         u"text"_s},
        {"binary data longer than the file", [] { return QByteArray("{\\rtf1 a\\bin99999999999999 xyz}"); }, true, u"a"_s},
        {"cut off in \\'", [] { return QByteArray("{\\rtf1 ab\\'"); }, true, u"ab"_s},
        {"cut off in \\'h", [] { return QByteArray("{\\rtf1 ab\\'e"); }, true, u"ab"_s},
        {"cut off after a backslash", [] { return QByteArray("{\\rtf1 ab\\"); }, true, u"ab"_s},
        {"cut off in \\u", [] { return QByteArray("{\\rtf1 ab\\u26"); }, true, u"ab"_s},
        {"cut off in the font table", [] { return QByteArray("{\\rtf1{\\fonttbl{\\f0\\fcharset238 Ari"); }, true, u""_s},
        {"cut off in a picture", [] { return QByteArray("{\\rtf1 ab{\\pict\\wmetafile8 0100090000"); }, true, u"ab"_s},
        {"only the header", [] { return QByteArray("{\\rtf"); }, true, u""_s},
        {"lone surrogate halves", [] { return QByteArray("{\\rtf1 a\\u-10179?b\\u-8704?c\\u-10179?\\par d}"); }, true,
         u"a\uFFFDb\uFFFDc\uFFFD\nd"_s},
        {"NUL bytes in the text", [] { return QByteArray("{\\rtf1 a\0b\0}", 12); }, true, u"ab"_s},
        {"font table never closed", [] { return "{\\rtf1{\\fonttbl{\\f0 Arial;" + QByteArray(1 << 20, 'x'); }, true, u""_s},
        {"100000 fonts and colours",
         [&] {
             QByteArray fonts = "{\\rtf1{\\fonttbl";
             // Fonts are numbered 0 to 99999, and the colours after the empty first entry 1 to
             // 100000, so \f99999 and \cf99999 both name existing entries.
             for (int i = 0; i < deep; ++i)
                 fonts += "{\\f" + QByteArray::number(i) + " F" + QByteArray::number(i) + ";}";
             return fonts + "}{\\colortbl;" + repeat("\\red1\\green2\\blue3;", deep) + "}\\f99999\\cf99999 text}";
         },
         true, u"text"_s},
        {"huge \\uc", [] { return QByteArray("{\\rtf1 {\\uc2147483647 \\u269 abc}x}"); }, true, u"čx"_s},
        {"garbage after the header", [] { return "{\\rtf1 " + randomBytes(7, 1 << 20); }, true, u"*"_s},
        {"garbage without closing braces", [] { return "{\\rtf1 " + randomBytes(8, 1 << 20).replace('}', ' '); }, true,
         u"*"_s},
        {"binary garbage", [] { return randomBytes(11, 1 << 20); }, false, QString()},
        {"50000 paragraph marks", [] { return "{\\rtf1 " + repeat("a\\par ", 50000) + "}"; }, true, u"a\n*"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray input = c.input();
        QTextDocument d;
        d.setPlainText(u"předtím"_s);
        QString error;
        const bool ok = RtfReader::read(input, &d, &error);
        // ASSERT leaves the test function, so the cases after a wrong verdict do not run.
        ASSERT_EQ(ok, c.isRtf) << error.toStdString();
        if (!ok) {
            EXPECT_FALSE(error.isEmpty());
            EXPECT_EQ(d.toPlainText(), u"předtím"_s);
            continue;
        }
        QString text;
        // Block texts are joined by hand because toPlainText would turn U+2028 into a line feed
        // and no-break spaces into blanks.
        for (QTextBlock b = d.begin(); b.isValid(); b = b.next())
            text += (b == d.begin() ? QString() : u"\n"_s) + b.text();
        // For "a\n*" the prefix is "a\n"; for "*" it is empty, so those cases check no particular
        // text, only acceptance and the round trip.
        const qsizetype star = c.text.indexOf(u'*');
        if (star < 0) {
            EXPECT_EQ(text, c.text);
        } else {
            EXPECT_TRUE(text.startsWith(c.text.left(star))) << text.left(40).toStdString();
        }
        // Whatever came in, what the writer makes of it reads back to the same text.
        QTextDocument again;
        ASSERT_TRUE(RtfReader::read(RtfWriter::write(d), &again));
        EXPECT_EQ(again.toPlainText(), d.toPlainText());
    }
}

// Formats set inside groups beyond the kept depth do not leak out of them.
TEST(RtfMalformed, DeepGroupsRestoreTheFormatOutside)
{
    const int deep = 100000;
    // The x sits inside 100000 bold groups; their closing braces lead back to the italic group for
    // kurzíva, and one more brace to plain text for rovné.
    const QByteArray input = "{\\rtf1 {\\i " + QByteArray("{\\b ").repeated(deep) + "x" + QByteArray("}").repeated(deep)
                             + "kurz\\'edva} rovn\\'e9}";
    QTextDocument d;
    ASSERT_TRUE(RtfReader::read(input, &d));
    EXPECT_EQ(d.toPlainText(), u"xkurzíva rovné"_s);
    EXPECT_TRUE(RunAt(d, u"x"_s).bold);
    const TextRun italic = RunAt(d, u"kurzíva"_s);
    EXPECT_TRUE(italic.italic);
    EXPECT_FALSE(italic.bold);
    const TextRun plain = RunAt(d, u"rovné"_s);
    EXPECT_FALSE(plain.italic);
    EXPECT_FALSE(plain.bold);
}
