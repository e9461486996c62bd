// RtfReader on files of other programs, on the RTF features one by one, and on files.
#include "core/TextEncoding.h"
#include "rtf/RichText.h"
#include "rtf/RichTextFile.h"
#include "rtf/RtfReader.h"
#include "rtf/RtfTestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Loads fixture files, short RTF strings and temporary files, and compares the resulting
// QTextDocument with the paragraphs and formats expected. Text is compared block by block through
// paragraphs, while expectFormats asks RunAt for the run at a piece of text and checks its
// character format and alignment. The fixture tests cover whole documents, the tests after them
// single rules of the reader, and the last one RichText::loadFile, where the caller chooses
// between RTF and plain text. Refused input is tried on a document with content, which must stay
// as it was.
QTextDocument* readFixture(QTextDocument* document, const QString& name)
{
    QString error;
    EXPECT_TRUE(RtfReader::readFile(RtfFixture(name), document, &error)) << error.toStdString();
    return document;
}

// Takes the text of each block instead of toPlainText, which would turn U+2028 into a line feed
// and so make a line break look like a new paragraph.
QStringList paragraphs(const QTextDocument& document)
{
    QStringList list;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
        list << b.text();
    return list;
}

// The tables fill this by position. The four flags in a row have the same type, so swapping two of
// them still compiles and only shows as a wrong expectation.
struct FormatCase {
    QString needle;
    bool bold, italic, underline, strike;
    QString family;
    qreal points;
    // A default-constructed QColor is invalid and stands for text without a colour of its own.
    QColor colour;
    Qt::Alignment alignment;
};

// Uses EXPECT throughout, so one run reports each differing property of each case, with the needle
// in the trace. Sizes are compared exactly, which works because \fs counts half points and such
// values have an exact qreal form.
void expectFormats(const QTextDocument& document, const QList<FormatCase>& cases)
{
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.needle.toStdString());
        const TextRun r = RunAt(document, c.needle);
        EXPECT_EQ(r.bold, c.bold);
        EXPECT_EQ(r.italic, c.italic);
        EXPECT_EQ(r.underline, c.underline);
        EXPECT_EQ(r.strike, c.strike);
        EXPECT_EQ(r.family, c.family);
        EXPECT_EQ(r.points, c.points);
        EXPECT_EQ(r.colour, c.colour);
        EXPECT_EQ(r.alignment, c.alignment);
    }
}

// A plain case-sensitive substring search: a string listed here must not occur in the visible text
// of the fixture either, or the check fails for the wrong reason.
void expectAbsent(const QTextDocument& document, const QStringList& hidden)
{
    const QString text = document.toPlainText();
    for (const QString& h : hidden)
        EXPECT_FALSE(text.contains(h)) << "shown but should not be: " << h.toStdString();
}

}

TEST(RtfReaderFixtures, WordPadOnCzechSystem)
{
    QTextDocument d;
    readFixture(&d, u"wordpad_cs.rtf"_s);
    // The extra parentheses keep the preprocessor from taking the commas between the list entries
    // as separators of macro arguments. The U+2028 in the third entry is a line break inside one
    // paragraph, and the empty entry is a paragraph that must be kept.
    EXPECT_EQ(paragraphs(d), (QStringList{
                                 u"Svíčková na smetaně"_s,
                                 u"Suroviny:"_s,
                                 u"500 g hovězí zadní\t1 cibule\u2028mrkev, celer, petržel"_s,
                                 u"•\tsůl a pepř"_s,
                                 u""_s,
                                 u"starý postup"_s,
                                 u"Žluťoučký kůň úpěl ďábelské ódy."_s,
                             }));
    const QColor none;
    // Neighbouring runs are checked on purpose: ", celer" follows the underlined mrkev and must
    // not be underlined, and hovězí and cibule have different colours within one paragraph.
    expectFormats(d, {
                         {u"Svíčková"_s, true, false, false, false, u"Calibri"_s, 16, none, Qt::AlignHCenter},
                         {u"Suroviny"_s, false, true, false, false, u"Calibri"_s, 11, none, Qt::AlignLeft},
                         {u"hovězí"_s, false, false, false, false, u"Calibri"_s, 11, QColor(192, 0, 0), Qt::AlignLeft},
                         {u"cibule"_s, false, false, false, false, u"Calibri"_s, 11, QColor(0, 112, 192), Qt::AlignLeft},
                         {u"mrkev"_s, false, false, true, false, u"Calibri"_s, 11, none, Qt::AlignLeft},
                         {u", celer"_s, false, false, false, false, u"Calibri"_s, 11, none, Qt::AlignLeft},
                         {u"sůl"_s, false, false, false, false, u"Calibri"_s, 11, none, Qt::AlignLeft},
                         {u"starý"_s, false, false, false, true, u"Calibri"_s, 11, none, Qt::AlignRight},
                         {u"Žluťoučký"_s, false, false, false, false, u"Arial"_s, 14, none, Qt::AlignJustify},
                     });
    expectAbsent(d, {u"Riched"_s, u"0100"_s});
}

TEST(RtfReaderFixtures, WordPadOnWesternSystem)
{
    QTextDocument d;
    readFixture(&d, u"wordpad_western.rtf"_s);
    // Code page 1252 for the Western font, 1250 for the font of charset 238, \u for the euro.
    EXPECT_EQ(paragraphs(d), QStringList{u"Café crème, knedlík a zelí, € 5"_s});
    expectFormats(d, {{u"knedlík"_s, false, false, false, false, u"Calibri"_s, 11, QColor(), Qt::AlignLeft}});
}

TEST(RtfReaderFixtures, WordProcessorFileWithEverythingAround)
{
    QTextDocument d;
    readFixture(&d, u"word_like.rtf"_s);
    // The list label is expected as ordinary text, number and tab included, and the empty entry as
    // a paragraph of its own.
    EXPECT_EQ(paragraphs(d), (QStringList{
                                 u"Česneková polévka"_s,
                                 u"Recept najdete na našem webu."_s,
                                 u"1.\tDva stroužky česneku"_s,
                                 u""_s,
                                 u"žďěškonec"_s,
                                 u"Courier"_s,
                             }));
    const QColor none;
    // The two needles from the second paragraph show that the underline and colour of našem webu
    // do not spread to the words before it.
    expectFormats(d, {
                         {u"Česneková"_s, true, false, false, false, u"Arial"_s, 18, QColor(0, 0, 255), Qt::AlignHCenter},
                         {u"Recept"_s, false, false, false, false, u"Times New Roman"_s, 12, none, Qt::AlignLeft},
                         {u"našem webu"_s, false, false, true, false, u"Times New Roman"_s, 12, QColor(0, 128, 0),
                          Qt::AlignLeft},
                         {u"Courier"_s, false, true, false, false, u"Courier New"_s, 12, none, Qt::AlignRight},
                     });
    // Header, footer, document information, style sheet, link target, footnote, pictures
    // and the object stay out of the text.
    expectAbsent(d, {u"HLAVIČKA"_s, u"PATIČKA"_s, u"Tajný"_s, u"Kuchař"_s, u"Firma"_s, u"Normal"_s, u"Nadpis"_s,
                     u"Helvetica"_s, u"HYPERLINK"_s, u"Poznámka"_s, u"89504e"_s, u"Excel"_s, u"0105"_s, u"wordml"_s});
}

TEST(RtfReaderFixtures, UnicodeWithFallbackBytes)
{
    QTextDocument d;
    readFixture(&d, u"unicode_fallback.rtf"_s);
    EXPECT_EQ(paragraphs(d), (QStringList{
                                 u"Pečená kachna, řížky, „uvozovky“, αβ"_s,
                                 u"😀 emoji"_s,
                             }));
    expectFormats(d, {
                         {u"kachna"_s, false, false, false, false, u"Liberation Serif"_s, 12, QColor(), Qt::AlignLeft},
                         {u"emoji"_s, true, true, false, false, u"Liberation Serif"_s, 12, QColor(128, 128, 128),
                          Qt::AlignLeft},
                     });
    expectAbsent(d, {u"Polévky"_s, u"Výchozí"_s, u"LibreOffice"_s});
}

// One RTF feature at a time: the text each gives.
TEST(RtfReader, FeaturesGiveTheirText)
{
    const struct {
        // \bin takes its bytes raw: of the five braces after \bin4, four are data and the fifth
        // closes the picture. A minus without a digit is text, so "\b- " leaves "- ", while \b-1
        // takes the minus as part of its number.
        const char* rtf;
        // The last \par only ends its paragraph: abc\par gives one paragraph, abc\par\par two.
        // Line feeds in the source are ignored, but a backslash before one acts as \par. A cell
        // ends in a tab and a row in a new paragraph.
        QString text;
    } cases[] = {
        {R"({\rtf1 abc})", u"abc"_s},
        {R"({\rtf1 abc\par})", u"abc"_s},
        {R"({\rtf1 abc\par\par})", u"abc\n"_s},
        {R"({\rtf1 \par abc})", u"\nabc"_s},
        {R"({\rtf1\ansi \'e8\'9a\'ec})", u"čšě"_s},
        {R"({\rtf1\ansi\ansicpg1252 \'e8\'9a\'ec})", u"èšì"_s},
        {R"({\rtf1\ansi\ansicpg1251 \'e8})", u"č"_s},
        {R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0\fcharset0 A;}{\f1\fcharset238 B;}}\f1\'e8\f0\'e8})", u"čè"_s},
        {R"({\rtf1 \'81\'E})", u"?"_s},
        {R"({\rtf1\uc0\u269\u345})", u"čř"_s},
        {R"({\rtf1\uc1\u269?x})", u"čx"_s},
        {R"({\rtf1 \u269\'e8x})", u"čx"_s},
        {R"({\rtf1\uc2 \u269\'e8\'e8x})", u"čx"_s},
        {R"({\rtf1\u269{\'e8}x})", u"ččx"_s},
        {R"({\rtf1{\uc3 a}\u269?x})", u"ačx"_s},
        {R"({\rtf1 \u-10179?\u-8704?})", u"😀"_s},
        {R"({\rtf1 a\tab b\line c})", u"a\tb\u2028c"_s},
        {"{\\rtf1 a\tb}", u"a\tb"_s},
        {R"({\rtf1 \{\}\\\~\_\-})", u"{}\\\u00A0\u2011\u00AD"_s},
        {R"({\rtf1 \emdash\endash\bullet\lquote\rquote\ldblquote\rdblquote})", u"—–•‘’“”"_s},
        {"{\\rtf1 a\r\nb\\\r\nc}", u"ab\nc"_s},
        {R"({\rtf1 x\cell y\cell\row z})", u"x\ty\t\nz"_s},
        {R"({\rtf1 a{\*\unknown skryté {vnořené}}b})", u"ab"_s},
        {R"({\rtf1 a{\v skryté}b})", u"ab"_s},
        {R"({\rtf1 a{\pict\bin4 }}}}}b})", u"ab"_s},
        {R"({\rtf1 a\bin3 {{{b})", u"ab"_s},
        {R"({\rtf1 a{\field{\*\fldinst HYPERLINK "x"}{\fldrslt odkaz}}b})", u"aodkazb"_s},
        {R"({\rtf1 \fooBar123 \foo-5 text})", u"text"_s},
        {R"({\rtf1 \b- \b-1x})", u"- x"_s},
        {R"({\rtf1 \u8233?a})", u"\u2028a"_s},
        {R"({\rtf1\uc0 \u65532\u64976\u65535 a})", u"a"_s},
        {R"({\rtf1 a} trailing text)", u"a"_s},
        {"\xEF\xBB\xBF \r\n{\\rtf1 a}", u"a"_s},
        {R"({\rtf1 a\pict b})", u"ab"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rtf);
        QTextDocument d;
        QString error;
        ASSERT_TRUE(RtfReader::read(QByteArray(c.rtf), &d, &error)) << error.toStdString();
        EXPECT_EQ(paragraphs(d).join(u'\n'), c.text);
        QString text = c.text;
        text.replace(u'\u2028', u'\n').replace(u'\u00A0', u' ').replace(u"\n"_s, u"\r\n"_s);
        EXPECT_EQ(RichText::text(d), text);
        // Line breaks inside a paragraph stay line breaks, not paragraphs.
        EXPECT_EQ(d.blockCount(), c.text.count(u'\n') + 1);
    }
}

TEST(RtfReader, FormatsFollowGroupsPlainAndPard)
{
    QTextDocument d;
    // \deff1 makes Times New Roman the default, at 12 points as no size is given. \qc outlasts
    // \par and \plain and holds until \pard or another alignment. \fs40 is 20 points, \fs0 gives
    // the default 12, and the huge \fs is cut to 1638 points. The table has colour 1 only, so
    // \cf0, \cf7 and \cf-1 all give text without a colour. The line breaks of the raw string add
    // no text.
    ASSERT_TRUE(RtfReader::read(
        R"({\rtf1\ansi\deff1{\fonttbl{\f0 Arial;}{\f1 Times New Roman;}}{\colortbl;\red10\green20\blue30;}
\qc{\b tu\'e8n\'e9}oby\'e8ejn\'e9\par
\b\i\ul\strike\cf1\fs40\f0 v\'9ae\plain\par
\pard\qr napravo\par
\qj\fs0 do bloku\par
\pard\fs99999999 ob\'f8\'ed\cf0 auto\cf7 mimo\cf-1 z\'e1porn\'e1\ul0\ulnone x\uldb dvojit\'ec\ulnone\ul0\b0\i0 konec}
)",
        &d));
    const QColor none;
    const QString times = u"Times New Roman"_s;
    expectFormats(d, {
                         {u"tučné"_s, true, false, false, false, times, 12, none, Qt::AlignHCenter},
                         {u"obyčejné"_s, false, false, false, false, times, 12, none, Qt::AlignHCenter},
                         {u"vše"_s, true, true, true, true, u"Arial"_s, 20, QColor(10, 20, 30), Qt::AlignHCenter},
                         {u"napravo"_s, false, false, false, false, times, 12, none, Qt::AlignRight},
                         {u"do bloku"_s, false, false, false, false, times, 12, none, Qt::AlignJustify},
                         {u"obří"_s, false, false, false, false, times, 1638, none, Qt::AlignLeft},
                         {u"auto"_s, false, false, false, false, times, 1638, none, Qt::AlignLeft},
                         {u"mimo"_s, false, false, false, false, times, 1638, none, Qt::AlignLeft},
                         {u"záporná"_s, false, false, false, false, times, 1638, none, Qt::AlignLeft},
                         {u"dvojitě"_s, false, false, true, false, times, 1638, none, Qt::AlignLeft},
                         {u"konec"_s, false, false, false, false, times, 1638, none, Qt::AlignLeft},
                     });
    // Four \par marks give five paragraphs, since the last one ends with the group. \pard resets
    // the paragraph format but starts no paragraph.
    EXPECT_EQ(paragraphs(d), (QStringList{u"tučnéobyčejné"_s, u"vše"_s, u"napravo"_s, u"do bloku"_s,
                                          u"obříautomimozápornáxdvojitěkonec"_s}));
}

TEST(RtfReader, LoadingReplacesContentAndIsNotUndoable)
{
    QTextDocument d;
    d.setPlainText(u"starý obsah"_s);
    // Set by hand so that the last check proves that reading clears the flag.
    d.setModified(true);
    ASSERT_TRUE(RtfReader::read(R"({\rtf1 nov\'fd})", &d));
    EXPECT_EQ(d.toPlainText(), u"nový"_s);
    EXPECT_FALSE(d.isUndoAvailable());
    // Undo must be on after loading, so that later edits can be undone, although the loading
    // itself cannot.
    EXPECT_TRUE(d.isUndoRedoEnabled());
    EXPECT_FALSE(d.isModified());
}

TEST(RtfReader, NotRtfIsAnErrorAndLeavesTheDocument)
{
    // Besides foreign data there are near misses: a header cut short, control words in capitals,
    // which RTF tells apart from small letters, and a second brace before \rtf. isRtf must give
    // the same verdict as read.
    const QByteArray inputs[] = {"", "prostý text", "\x89PNG\r\n\x1a\n", " {\\rt", "{\\RTF1 a}", "{{\\rtf1 a}"};
    for (const QByteArray& input : inputs) {
        QTextDocument d;
        d.setPlainText(u"zůstane"_s);
        QString error;
        EXPECT_FALSE(RtfReader::read(input, &d, &error)) << input.toStdString();
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(d.toPlainText(), u"zůstane"_s);
        EXPECT_FALSE(RtfReader::isRtf(input));
        EXPECT_EQ(RtfReader::plainText(input), QString());
    }
    // \par and \line both come out as CR LF here, so plainText does not keep the difference
    // between them.
    EXPECT_EQ(RtfReader::plainText("{\\rtf1 a\\par b\\line c}"), u"a\r\nb\r\nc"_s);
}

TEST(RtfFiles, LoadAsRtfOrAsPlainText)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The file is a local object, so it is flushed and closed when the lambda returns, before
    // anything loads it. The result is the full path.
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    // Neither plain text load names an encoding, so the loader has to tell Windows-1250 from UTF-8
    // by the bytes.
    const QString cp1250 = write(u"recept.txt"_s, TextEncoding::encodeCp1250(u"Guláš\r\nhovězí maso"_s));
    // The file holds something that looks like RTF. With FileType::PlainText it must stay literal
    // text: the type passed in decides, not the content.
    const QString utf8 = write(u"utf8.txt"_s, u"Bábovka {\\b ne}"_s.toUtf8());
    const QString rtf = write(u"recept.rtf"_s, "{\\rtf1 \\b Gul\\'e1\\'9a}");

    QTextDocument d;
    QString error;
    ASSERT_TRUE(RichText::loadFile(cp1250, RichText::FileType::PlainText, &d, &error)) << error.toStdString();
    // RichText::text gives CR LF line ends, whereas toPlainText gives line feeds.
    EXPECT_EQ(RichText::text(d), u"Guláš\r\nhovězí maso"_s);
    ASSERT_TRUE(RichText::loadFile(utf8, RichText::FileType::PlainText, &d, &error));
    EXPECT_EQ(d.toPlainText(), u"Bábovka {\\b ne}"_s);
    ASSERT_TRUE(RichText::loadFile(rtf, RichText::FileType::Rtf, &d, &error));
    EXPECT_EQ(d.toPlainText(), u"Guláš"_s);
    EXPECT_TRUE(RunAt(d, u"Guláš"_s).bold);

    // A text file opened as RTF, and a file that is not there: a clear error and the
    // document as it was.
    error.clear();
    // The document still holds Guláš from the last load that worked, which is what the failed
    // loads below must leave in place.
    EXPECT_FALSE(RichText::loadFile(cp1250, RichText::FileType::Rtf, &d, &error));
    EXPECT_TRUE(error.contains(u"recept.txt"_s)) << error.toStdString();
    EXPECT_TRUE(error.contains(u"RTF"_s)) << error.toStdString();
    EXPECT_EQ(d.toPlainText(), u"Guláš"_s);
    for (const auto type : {RichText::FileType::Rtf, RichText::FileType::PlainText}) {
        // Cleared each time, so a message left from the step before cannot satisfy the check.
        error.clear();
        EXPECT_FALSE(RichText::loadFile(dir.filePath(u"chybí.rtf"_s), type, &d, &error));
        EXPECT_TRUE(error.contains(u"chybí.rtf"_s)) << error.toStdString();
        EXPECT_EQ(d.toPlainText(), u"Guláš"_s);
    }
}
