// Documents written by RtfWriter read back the same, by our reader and by unrtf.
#include "rtf/RichText.h"
#include "rtf/RichTextFile.h"
#include "rtf/RtfReader.h"
#include "rtf/RtfWriter.h"
#include "rtf/RtfTestSupport.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Builds a sample document with a QTextCursor, writes it with RtfWriter and checks the result in
// three ways: by reading it back, by looking at the bytes, and by letting unrtf turn it into HTML.
// One description from sample drives them all: build makes the document from it, and the unrtf
// test walks it again to look for each piece of text. The HTML is flattened into one entry per
// QChar with the formats open around it, so a position found in the text is also the position of
// its formats.
struct Piece {
    QString text;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    QString family;
    qreal points = 0;
    QColor colour;
};

// A paragraph without pieces is an empty one and still makes a block.
struct Paragraph {
    Qt::Alignment alignment;
    QList<Piece> pieces;
};

// Every format the reader and writer support, Czech text, characters outside
// Windows-1250 (also one outside the BMP), RTF's own special characters, tabs, line breaks,
// no-break spaces and hyphens, empty paragraphs.
QList<Paragraph> sample()
{
    // Tests below spell these values out: red is \red200\green0\blue0 in the colour table and
    // #c80000 in HTML, blue is #0046c8 and green #008000. A change here has to be made there too.
    const QColor red(200, 0, 0), blue(0, 70, 200), green(0, 128, 0);
    return {
        {Qt::AlignHCenter,
         {{u"Svíčková "_s, true, false, false, false, "Arial", 16, {}},
          {u"na smetaně"_s, false, true, true, false, "Times New Roman", 12, red}}},
        {Qt::AlignRight,
         {{u"Ω ≈ → ½ "_s, false, false, false, true, "DejaVu Sans", 9, blue},
          {u"😀 ok"_s, false, false, false, false, "DejaVu Sans", 9, {}},
          {u"tab\there\u2028nový řádek"_s, true, true, false, false, "Courier New", 10.5, green}}},
        {Qt::AlignJustify, {{u"{závorky} \\zpětné\\lomítko; 100 % «€»"_s, true, true, true, true, "Arial", 20, red}}},
        {Qt::AlignLeft, {}},
        {Qt::AlignLeft,
         {{u"pevná\u00A0mezera, dělení\u00ADslov, pevný\u2011spojovník"_s, false, false, false, false, "Arial", 12, {}},
          {u" ŽLUŤOUČKÝ KŮŇ ÚPĚL ĎÁBELSKÉ ÓDY"_s, false, false, true, false, "Arial", 12, blue}}},
        {Qt::AlignLeft, {{u"konec"_s, false, false, false, false, "Times New Roman", 12, {}}}},
    };
}

// Turns the description into a document. Each piece gets a new character format with its flags set
// either way, so nothing carries over from the piece before.
void build(QTextDocument* document, const QList<Paragraph>& paragraphs)
{
    document->setDefaultFont(QFont(QStringLiteral("Arial"), 12));
    QTextCursor c(document);
    bool first = true;
    for (const Paragraph& p : paragraphs) {
        QTextBlockFormat block;
        block.setAlignment(p.alignment);
        // A new QTextDocument already has one block. The first paragraph formats that block;
        // inserting one for it would leave an empty paragraph in front and make the block count
        // one too high.
        if (first)
            c.setBlockFormat(block);
        else
            c.insertBlock(block);
        first = false;
        for (const Piece& piece : p.pieces) {
            QTextCharFormat f;
            f.setFontWeight(piece.bold ? QFont::Bold : QFont::Normal);
            f.setFontItalic(piece.italic);
            f.setFontUnderline(piece.underline);
            f.setFontStrikeOut(piece.strike);
            f.setFontFamilies({piece.family});
            f.setFontPointSize(piece.points);
            // Text without a colour gets no foreground at all, which keeps it distinct from text
            // that was explicitly made black.
            if (piece.colour.isValid())
                f.setForeground(piece.colour);
            c.insertText(piece.text, f);
        }
    }
}

// The file closes when the function returns, so the bytes are on disk before another process opens
// the path. The name is fixed, so a second call with the same folder overwrites the first file.
QString writeTemp(const QTemporaryDir& dir, const QByteArray& bytes)
{
    const QString path = dir.filePath(QStringLiteral("dokument.rtf"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

}

TEST(RtfRoundTrip, EveryFormatReadsBackTheSame)
{
    QTextDocument original;
    build(&original, sample());
    const QByteArray rtf = RtfWriter::write(original);

    QTextDocument read;
    // Both documents get the same default font, so a format that falls back to it cannot differ
    // for that reason.
    read.setDefaultFont(original.defaultFont());
    QString error;
    ASSERT_TRUE(RtfReader::read(rtf, &read, &error)) << error.toStdString();
    EXPECT_EQ(read.blockCount(), original.blockCount());
    EXPECT_EQ(read.toPlainText(), original.toPlainText());
    EXPECT_EQ(RunsOf(read), RunsOf(original));
    // Reading and writing again changes nothing.
    EXPECT_EQ(QString::fromLatin1(RtfWriter::write(read)), QString::fromLatin1(rtf));
}

TEST(RtfRoundTrip, EmptyAndBlankDocuments)
{
    // These texts have empty paragraphs at either end. The writer ends each block with \par and
    // the reader does not open a paragraph after the last one, so "a\n" is written with two \par
    // marks and comes back as two blocks.
    const QStringList texts = {QString(), u"\n"_s, u"\n\n"_s, u"a\n"_s, u"\na"_s};
    for (const QString& text : texts) {
        QTextDocument original;
        original.setPlainText(text);
        QTextDocument read;
        // Old content makes sure that an empty result comes from the reading and not from a
        // document that was empty anyway.
        read.setPlainText(QStringLiteral("předchozí obsah"));
        ASSERT_TRUE(RtfReader::read(RtfWriter::write(original), &read));
        EXPECT_EQ(read.blockCount(), original.blockCount()) << text.toStdString();
        EXPECT_EQ(read.toPlainText(), text);
    }
}

TEST(RtfWriter, WritesWindows1250WithCrLfAndUnicodeFallbacks)
{
    QTextDocument document;
    build(&document, sample());
    const QByteArray rtf = RtfWriter::write(document);

    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1250\\deff0")) << rtf.left(40).toStdString();
    EXPECT_TRUE(rtf.endsWith("}\r\n"));
    // Line ends are checked from both sides: each line feed needs a carriage return before it and
    // each carriage return a line feed after it. ASSERT stops at the first bad byte instead of
    // reporting thousands.
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        // Where char is signed, bytes from 0x80 up are negative and would pass the comparison
        // without the cast.
        ASSERT_LT(static_cast<unsigned char>(rtf[i]), 0x80) << "8-bit byte at " << i;
        if (rtf[i] == '\n') {
            ASSERT_TRUE(i > 0 && rtf[i - 1] == '\r') << "bare line feed at " << i;
        }
        if (rtf[i] == '\r') {
            ASSERT_TRUE(i + 1 < rtf.size() && rtf[i + 1] == '\n') << "bare carriage return at " << i;
        }
    }
    // Czech letters as Windows-1250 bytes; the rest as \uN with a "?" fallback.
    EXPECT_TRUE(rtf.contains("Sv\\'ed\\'e8kov\\'e1 ")) << rtf.toStdString();
    // Ω is U+03A9, which is 937.
    EXPECT_TRUE(rtf.contains("\\u937?")) << "Ω";
    EXPECT_TRUE(rtf.contains("\\u-10179?\\u-8704?")) << "emoji as a surrogate pair";
    EXPECT_TRUE(rtf.contains("\\'80")) << "€ is in Windows-1250";
    EXPECT_TRUE(rtf.contains("\\{z\\'e1vorky\\} \\\\zp")) << "escaped braces and backslash";
    EXPECT_TRUE(rtf.contains("{\\f0\\fnil\\fcharset238 Arial;}"));
    // The empty entry before the first semicolon is colour 0, the automatic one, so the red from
    // the sample becomes \cf1.
    EXPECT_TRUE(rtf.contains("{\\colortbl ;\\red200\\green0\\blue0;"));
    EXPECT_TRUE(rtf.contains("\\pard\\qc"));
    EXPECT_TRUE(rtf.contains("\\pard\\qr"));
    EXPECT_TRUE(rtf.contains("\\pard\\qj"));
    // The blank ends the control word and is not part of the text; without it a following letter
    // would be read as part of the word.
    EXPECT_TRUE(rtf.contains("\\tab "));
    EXPECT_TRUE(rtf.contains("\\line "));
    // One \par per block, the last directly before the closing brace. \pard is not counted, since
    // neither pattern allows a d after \par.
    EXPECT_EQ(rtf.count("\\par\r\n") + rtf.count("\\par}\r\n"), document.blockCount());
}

TEST(RtfWriter, SavesThroughFileAndLoadsBack)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QTextDocument original;
    build(&original, sample());
    const QString path = dir.filePath(QStringLiteral("export.rtf"));
    QString error;
    ASSERT_TRUE(RtfWriter::writeFile(original, path, &error)) << error.toStdString();
    // What lies on disk must equal what write returns for the same document, byte for byte.
    EXPECT_EQ(ReadAll(path), RtfWriter::write(original));

    QTextDocument loaded;
    ASSERT_TRUE(RichText::loadFile(path, RichText::FileType::Rtf, &loaded, &error)) << error.toStdString();
    EXPECT_EQ(RunsOf(loaded), RunsOf(original));
    // toPlainText has already turned U+2028 into a line feed, so line breaks and paragraph ends
    // both become CR LF.
    EXPECT_EQ(RichText::text(loaded), original.toPlainText().replace(u'\n', u"\r\n"_s));

    // A folder that does not exist: a clear error, nothing written.
    const QString bad = dir.filePath(QStringLiteral("chybí/export.rtf"));
    error.clear();
    EXPECT_FALSE(RtfWriter::writeFile(original, bad, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(bad));
}

// What unrtf's HTML says about one character: the tags open around it.
struct HtmlChar {
    // One UTF-16 unit: an emoji takes two entries, just as it takes two places in a QString.
    QChar c;
    bool bold = false, italic = false, underline = false, strike = false;
    // Empty where no open tag gives the attribute.
    QString face, colour, align;
    qreal points = 0;
};

// unrtf closes its tags out of order, so the tags are tracked as a list of open ones and a
// closing tag ends the latest open tag of its name.
QList<HtmlChar> parseUnrtfHtml(const QString& html)
{
    // One open tag with what it sets; attributes it lacks stay empty or 0 and leave the value of
    // an outer tag in force.
    struct Open {
        QString name, face, colour, align;
        qreal points = 0;
    };
    QList<Open> open;
    QList<HtmlChar> chars;
    HtmlChar current;
    // Builds the state anew from all open tags in the order they were opened, so a later tag
    // overrides an earlier one. When it closes, the earlier value returns: with two font colours
    // open, closing the second brings back the first.
    const auto recompute = [&] {
        current = HtmlChar();
        for (const Open& o : open) {
            current.bold |= o.name == u"b"_s;
            current.italic |= o.name == u"i"_s;
            current.underline |= o.name == u"u"_s;
            current.strike |= o.name == u"s"_s;
            if (!o.face.isEmpty())
                current.face = o.face;
            if (!o.colour.isEmpty())
                current.colour = o.colour;
            if (!o.align.isEmpty())
                current.align = o.align;
            if (o.points > 0)
                current.points = o.points;
        }
    };
    // Starts at the body, so that a title in the head is not taken for document text; without a
    // body tag it starts at the beginning.
    const qsizetype body = html.indexOf(u"<body>"_s);
    static const QRegularExpression tagName(u"^</?([a-zA-Z]+)"_s);
    // A match has either a name in group 1 with its value in group 2, or a size in group 3. For
    // font-size:16pt group 1 is empty, which leads to the last branch below.
    static const QRegularExpression attr(u"(face|color|align)=\"([^\"]*)\"|font-size:([0-9.]+)pt"_s);
    QString pendingHigh;
    for (qsizetype i = body < 0 ? 0 : body; i < html.size();) {
        const QChar c = html[i];
        if (c == u'<') {
            const qsizetype end = html.indexOf(u'>', i);
            const QString tag = html.mid(i, end - i + 1);
            i = end + 1;
            const QString name = tagName.match(tag).captured(1).toLower();
            if (tag.startsWith(u"</"_s)) {
                for (qsizetype k = open.size() - 1; k >= 0; --k)
                    if (open[k].name == name) {
                        open.removeAt(k);
                        break;
                    }
            } else if (name == u"br"_s) {
                // A br has no closing tag, so it becomes a line feed at once and never enters the
                // list of open tags.
                current.c = u'\n';
                chars.append(current);
            } else {
                Open o{name, {}, {}, {}, 0};
                if (name == u"center"_s)
                    o.align = u"center"_s;
                auto it = attr.globalMatch(tag);
                // One tag may carry several attributes, such as a face and a colour, so all
                // matches are collected.
                while (it.hasNext()) {
                    const auto m = it.next();
                    if (m.captured(1) == u"face"_s)
                        o.face = m.captured(2);
                    else if (m.captured(1) == u"color"_s)
                        o.colour = m.captured(2);
                    else if (m.captured(1) == u"align"_s)
                        o.align = m.captured(2);
                    else
                        o.points = m.captured(3).toDouble();
                }
                open.append(o);
            }
            recompute();
            continue;
        }
        QString text;
        if (c == u'&') {
            const qsizetype end = html.indexOf(u';', i);
            const QString entity = html.mid(i, end - i + 1);
            i = end + 1;
            if (entity.startsWith(u"&#"_s)) {
                // Drops "&#" and the semicolon: "&#937;" has 6 characters, so 3 are taken from
                // position 2, giving 937. Codes above 0xFFFF do not fit a QChar and become a
                // surrogate pair.
                const uint code = entity.mid(2, entity.size() - 3).toUInt();
                text = code > 0xFFFF ? QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1)
                                     : QString(QChar(char16_t(code)));
            } else {
                // Named entities are left to Qt's own HTML import, which saves a table of names.
                QTextDocument decode;
                decode.setHtml(entity);
                text = decode.toPlainText();
            }
        } else {
            ++i;
            // Line ends in the HTML source are only layout; the breaks that count come from br
            // tags.
            if (c == u'\n' || c == u'\r')
                continue;
            text = c;
        }
        for (const QChar t : text) {
            current.c = t;
            chars.append(current);
        }
    }
    return chars;
}

// Replaces no-break spaces one for one, so the result has as many QChars as the list has entries.
// htmlCharAt depends on this when it uses a position in the text as an index.
QString textOf(const QList<HtmlChar>& chars)
{
    QString text;
    for (const HtmlChar& h : chars)
        text += h.c == QChar(0x00A0) ? QChar(u' ') : h.c;
    return text;
}

// The character `offset` characters into the first occurrence of `needle`.
HtmlChar htmlCharAt(const QList<HtmlChar>& chars, const QString& needle, int offset = 0)
{
    const qsizetype at = textOf(chars).indexOf(needle);
    EXPECT_GE(at, 0) << "unrtf lost: " << needle.toStdString();
    // A missing needle gives a default entry, so the caller goes on and its comparisons fail
    // instead of an index out of range. ASSERT is no choice here, as it needs a function returning
    // void. The offset must lie within the needle.
    return at < 0 ? HtmlChar() : chars[at + offset];
}

// An independent reader: unrtf turns our file into HTML, whose tags show the formats it read.
TEST(RtfWriter, UnrtfReadsTextAndFormats)
{
    const QString unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
    // Without unrtf the test fails; it is not skipped.
    ASSERT_FALSE(unrtf.isEmpty()) << "unrtf is installed by scripts/setup";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QTextDocument original;
    build(&original, sample());
    const QString path = writeTemp(dir, RtfWriter::write(original));

    QProcess process;
    process.start(unrtf, {QStringLiteral("--html"), path});
    // The limit is 30 seconds, so a hanging unrtf fails the test and does not block the run.
    ASSERT_TRUE(process.waitForFinished(30000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    // Adds the whole HTML to each failure reported from here on.
    SCOPED_TRACE(html.toStdString());
    const QList<HtmlChar> chars = parseUnrtfHtml(html);
    const QString text = textOf(chars);

    // unrtf drops soft and no-break hyphens and shows tabs as blanks: compare the parts between.
    static const QRegularExpression breaks(u"[\t\u2028\u00AD\u2011]"_s);
    for (const Paragraph& p : sample())
        for (const Piece& piece : p.pieces)
            for (QString part : piece.text.split(breaks)) {
                part.replace(QChar(0x00A0), u' ');
                EXPECT_TRUE(text.contains(part)) << "unrtf lost: " << part.toStdString();
            }

    struct Expected {
        QString needle;
        bool bold, italic, underline, strike;
        QString face;
        qreal points;
        QString colour; // "" for the default colour
        QString align;  // of the needle's last character ("" for left)
    };
    // A size of 0 means that the size is not checked, and the colours are those of the sample in
    // hex. #000000 for konec counts the same as no colour.
    const Expected expected[] = {
        {u"Svíčková"_s, true, false, false, false, u"Arial"_s, 16, u""_s, u"center"_s},
        {u"na smetaně"_s, false, true, true, false, u"Times New Roman"_s, 0, u"#c80000"_s, u"center"_s},
        {u"≈ → ½"_s, false, false, false, true, u"DejaVu Sans"_s, 9, u"#0046c8"_s, u"right"_s},
        {u"nový řádek"_s, true, true, false, false, u"Courier New"_s, 0, u"#008000"_s, u"right"_s},
        {u"závorky}"_s, true, true, true, true, u"Arial"_s, 20, u"#c80000"_s, u"justify"_s},
        {u"ŽLUŤOUČKÝ"_s, false, false, true, false, u"Arial"_s, 0, u"#0046c8"_s, u""_s},
        {u"konec"_s, false, false, false, false, u"Times New Roman"_s, 0, u"#000000"_s, u""_s},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.needle.toStdString());
        const HtmlChar first = htmlCharAt(chars, e.needle);
        EXPECT_EQ(first.bold, e.bold);
        EXPECT_EQ(first.italic, e.italic);
        EXPECT_EQ(first.underline, e.underline);
        EXPECT_EQ(first.strike, e.strike);
        EXPECT_EQ(first.face, e.face);
        // unrtf gives some sizes only as <font size="N">: those carry 0 here.
        if (e.points != 0) {
            EXPECT_EQ(first.points, e.points);
        }
        // Default text passes either without a colour or with explicit black.
        if (!e.colour.isEmpty() && e.colour != u"#000000"_s) {
            EXPECT_EQ(first.colour, e.colour);
        } else {
            EXPECT_TRUE(first.colour.isEmpty() || first.colour == u"#000000"_s) << first.colour.toStdString();
        }
        // Positions count QChars, so konec is looked up at offset 4. Only the alignment is taken
        // from there; the other properties come from the first character.
        EXPECT_EQ(htmlCharAt(chars, e.needle, e.needle.size() - 1).align, e.align);
    }
    // Holds only if both halves of the surrogate pair reached the text, next to each other and in
    // order.
    EXPECT_TRUE(text.contains(u"😀"_s));
}
