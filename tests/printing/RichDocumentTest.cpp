// The rich document: positions in text with CR LF, formats of a selection, RTF in and out.
#include "printing/RichDocument.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <memory>

namespace {
// Checks the rich document in two coordinates: text positions, where a line break takes two places
// (CR LF), and QTextDocument positions, where it takes one. The tests mostly fill a document with
// setText or setRtf, select a range, write through the setSel methods, then select again and read
// text or formats back. The order of calls matters, because reads and writes apply to the current
// selection or caret, and writing text leaves the caret behind the new text. QString values are
// turned into std::string for comparison, so that a failed check prints readable text.
std::string s(const QString& q)
{
    return q.toStdString();
}

// Text positions: "ab" 0-1, break 2-3, "cd" 4-5, breaks 6-7 and 8-9, "ef" 10-11, so the length is
// 12. The document itself holds 9 characters before its end, one for each of the three breaks. The
// tables below rely on these numbers.
const QString kText = QStringLiteral("ab\r\ncd\r\n\r\nef");

// The same text twice: once as four paragraphs, once with the first break a line break inside
// a paragraph (as RTF's \line reads), which the document keeps as a line separator.
std::unique_ptr<RichDocument> paragraphsDocument()
{
    auto d = std::make_unique<RichDocument>();
    d->setText(kText);
    return d;
}

std::unique_ptr<RichDocument> lineBreakDocument()
{
    auto d = std::make_unique<RichDocument>();
    // EXPECT rather than ASSERT, because a gtest ASSERT can only be used in a function returning
    // void. The two \par in a row make the empty paragraph before "ef".
    EXPECT_TRUE(d->setRtf(QByteArray("{\\rtf1\\ansi ab\\line cd\\par\\par ef}")));
    return d;
}

// The document position of every text position, counted the slow way.
int naiveTextPosition(const QTextDocument& doc, int documentPosition)
{
    // toPlainText gives one '\n' for a paragraph end and for a line separator alike, so its
    // indexes are document positions. Each '\n' before the position adds one for the second half
    // of CR LF: position 3 gives "ab\n", 3 + 1 = 4.
    QString plain = doc.toPlainText().left(documentPosition);
    return plain.size() + plain.count(QLatin1Char('\n'));
}
}

TEST(RichDocument, SelectionPositionsCountALineBreakAsTwo)
{
    // Start and end are adjusted separately. With {1, 6} the end is 7, inside the break at 6-7, so
    // it moves to 8 and the length becomes 7. With {3, 0} only the start counts: it goes back to 2
    // and the selection stays empty instead of growing over the break. A negative start becomes 0
    // while the length asked for is kept.
    const struct {
        int start, length;
        int selStart, selLength;
        const char* selText;
    } cases[] = {
        {0, 0, 0, 0, ""},
        {0, 2, 0, 2, "ab"},
        {1, 3, 1, 3, "b\r\n"},
        {1, 4, 1, 4, "b\r\nc"},
        {2, 2, 2, 2, "\r\n"},
        // A start inside a break goes back to the break, an end inside it forward.
        {3, 1, 2, 2, "\r\n"},
        {2, 1, 2, 2, "\r\n"},
        {3, 0, 2, 0, ""},
        {1, 6, 1, 7, "b\r\ncd\r\n"},
        {5, 5, 5, 5, "d\r\n\r\n"},
        {5, 6, 5, 6, "d\r\n\r\ne"},
        {4, 8, 4, 8, "cd\r\n\r\nef"},
        // Out of range: clamped to the text.
        {10, 100, 10, 2, "ef"},
        {100, 5, 12, 0, ""},
        {-3, 2, 0, 2, "ab"},
        {12, 0, 12, 0, ""},
        {0, 12, 0, 12, "ab\r\ncd\r\n\r\nef"},
    };
    // Both documents must give the same results, so callers need not know which kind of break the
    // text holds.
    for (auto make : {paragraphsDocument, lineBreakDocument}) {
        const auto d = make();
        // ASSERT stops here if the text differs, since every number in the table would then be
        // meaningless.
        ASSERT_EQ(s(d->text()), s(kText));
        ASSERT_EQ(d->length(), 12);
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "select(" << c.start << ", " << c.length << ")");
            d->select(c.start, c.length);
            EXPECT_EQ(d->selStart(), c.selStart);
            EXPECT_EQ(d->selLength(), c.selLength);
            EXPECT_EQ(s(d->selText()), c.selText);
        }
    }
}

TEST(RichDocument, WritingTheSelectionAcrossBreaks)
{
    // The caret is expected after the inserted text as it reads back, not as it was passed in:
    // "x\ny\rz" has 5 characters but reads back as 7, so from 6 the caret goes to 13.
    const struct {
        int start, length;
        const char* insert;
        const char* text;
        int caret;
    } cases[] = {
        {1, 4, "X", "aXd\r\n\r\nef", 2},
        {2, 2, "", "abcd\r\n\r\nef", 2},
        {0, 0, "1\r\n2", "1\r\n2ab\r\ncd\r\n\r\nef", 4},
        {12, 0, "g", "ab\r\ncd\r\n\r\nefg", 13},
        // A lone LF or CR is a line break as well, and reads back as CR LF.
        {6, 0, "x\ny\rz", "ab\r\ncdx\r\ny\r\nz\r\n\r\nef", 13},
        {4, 6, "", "ab\r\nef", 4},
    };
    for (auto make : {paragraphsDocument, lineBreakDocument}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.text);
            // A fresh document for each case, because the write changes the text that the next
            // case's positions refer to.
            const auto d = make();
            d->select(c.start, c.length);
            d->setSelText(QString::fromUtf8(c.insert));
            EXPECT_EQ(s(d->text()), c.text);
            EXPECT_EQ(d->length(), d->text().size());
            EXPECT_EQ(d->selStart(), c.caret);
            EXPECT_EQ(d->selLength(), 0);
        }
    }
}

TEST(RichDocument, TextAtTheEndLeavesTheCaretAfterIt)
{
    RichDocument d;
    d.setText(QStringLiteral("Polévka"));
    // Positions count QString characters, not UTF-8 bytes, so the accented letters take one place
    // each.
    d.setSelStart(d.text().size());
    d.setSelText(QStringLiteral("\r\nGuláš"));
    EXPECT_EQ(s(d.text()), "Polévka\r\nGuláš");
    EXPECT_EQ(d.selStart(), d.text().size());
    // Written without setting the caret again: "!" lands at the end only if the previous write
    // left the caret behind its own text.
    d.setSelText(QStringLiteral("!"));
    EXPECT_EQ(s(d.text()), "Polévka\r\nGuláš!");
}

TEST(RichDocument, PositionsAgreeWithTheTextOnAnEditedDocument)
{
    // Paragraphs, line separators and edits in between: every position maps both ways.
    for (auto make : {paragraphsDocument, lineBreakDocument}) {
        auto d = make();
        // A fixed seed repeats the same edits on each run, so a failing round number can be
        // reproduced.
        QRandomGenerator random(21);
        const QStringList pieces{QStringLiteral("x"), QStringLiteral("\r\n"), QStringLiteral("yz\r\n\r\n"),
                                 QStringLiteral("čaj"), QString()};
        for (int round = 0; round < 60; ++round) {
            const int start = random.bounded(d->length() + 1);
            // The start may fall inside a break and the end may lie past the text, so these edits
            // also go through the rounding and clamping. The empty piece then deletes whatever is
            // selected.
            d->select(start, random.bounded(4));
            d->setSelText(pieces.at(random.bounded(pieces.size())));
            if (round % 20 == 10) {
                // An edit from outside, as a window's editor makes it: a line separator inside a paragraph.
                QTextCursor c(d->document());
                // characterCount includes the final paragraph end, so the highest position drawn
                // is the one after the last character. The cursor edits the QTextDocument
                // directly, bypassing the RichDocument methods, and the position mapping must
                // still be right afterwards.
                c.setPosition(random.bounded(d->document()->characterCount()));
                c.insertText(QString(QChar::LineSeparator));
            }
            const QTextDocument& doc = *d->document();
            const QString text = d->text();
            ASSERT_EQ(d->length(), text.size()) << "round " << round;
            // Runs up to and including the end of the text. Going back from p must give exactly q,
            // which also shows that no two document positions share a text position.
            for (int q = 0; q < doc.characterCount(); ++q) {
                const int p = d->toTextPosition(q);
                ASSERT_EQ(p, naiveTextPosition(doc, q)) << "round " << round << ", position " << q;
                ASSERT_EQ(d->toDocumentPosition(p), q);
            }
        }
    }
}

TEST(RichDocument, MixedFormatsReadAsNone)
{
    RichDocument d;
    d.setText(QStringLiteral("Knedlík\r\nzelí"));
    d.select(0, 7);
    d.setSelBold(true);
    d.setSelFontSize(14);
    d.setSelColor(QColor(128, 32, 0));
    d.setSelFontName(QStringLiteral("Noto Serif"));
    // "zelí" starts at 9: seven letters and two places for the break.
    d.select(9, 4);
    d.setSelItalic(true);
    d.setSelUnderline(true);
    d.setSelStrikeThru(true);

    d.select(0, 7);
    EXPECT_EQ(d.selBold(), std::optional<bool>(true));
    // An optional holding false means the whole selection is not italic; an empty optional means
    // that it is mixed. The two must not be confused.
    EXPECT_EQ(d.selItalic(), std::optional<bool>(false));
    EXPECT_EQ(d.selFontSize(), std::optional<double>(14));
    EXPECT_EQ(d.selColor(), std::optional<QColor>(QColor(128, 32, 0)));
    EXPECT_EQ(d.selFontName(), std::optional<QString>(QStringLiteral("Noto Serif")));

    // Across the break: every property differs, all read as none.
    d.select(5, 6);
    EXPECT_FALSE(d.selBold().has_value());
    EXPECT_FALSE(d.selItalic().has_value());
    EXPECT_FALSE(d.selUnderline().has_value());
    EXPECT_FALSE(d.selStrikeThru().has_value());
    EXPECT_FALSE(d.selFontSize().has_value());
    EXPECT_FALSE(d.selColor().has_value());
    EXPECT_FALSE(d.selFontName().has_value());

    // One character of each side differs only where it was set.
    d.select(3, 2);
    EXPECT_EQ(d.selBold(), std::optional<bool>(true));
    d.select(10, 3);
    EXPECT_EQ(d.selUnderline(), std::optional<bool>(true));
    EXPECT_EQ(d.selBold(), std::optional<bool>(false));
    EXPECT_EQ(d.selColor(), std::optional<QColor>(QColor(Qt::black)));

    // The caret reads the format new text takes.
    d.setSelStart(3);
    EXPECT_EQ(d.selBold(), std::optional<bool>(true));
    EXPECT_EQ(d.selFontSize(), std::optional<double>(14));
}

TEST(RichDocument, InsertionFormatAtTheCaret)
{
    RichDocument d;
    d.setText(QStringLiteral("ab"));
    d.setSelStart(2);
    // With nothing selected, the format changes no existing text and waits for the next text
    // written at the caret.
    d.setSelBold(true);
    d.setSelFontSize(20);
    d.setSelText(QStringLiteral("CD"));
    // The write left an empty selection at 4, so the new letters have to be selected before their
    // format can be read.
    d.select(2, 2);
    EXPECT_EQ(d.selBold(), std::optional<bool>(true));
    EXPECT_EQ(d.selFontSize(), std::optional<double>(20));
    d.select(0, 2);
    EXPECT_EQ(d.selBold(), std::optional<bool>(false));

    // A selection replaced by nothing leaves its format for the next text at the caret.
    d.setSelStart(4);
    d.setSelText(QStringLiteral(" "));
    d.select(4, 1);
    d.setSelBold(false);
    d.setSelUnderline(true);
    d.setSelFontSize(10);
    // Writing the empty string deletes the blank. The "e" that follows must take the blank's
    // format, not that of the bold 20 point "CD" before it.
    d.select(4, 1);
    d.setSelText(QString());
    EXPECT_EQ(s(d.text()), "abCD");
    d.setSelText(QStringLiteral("e"));
    d.select(4, 1);
    EXPECT_EQ(d.selBold(), std::optional<bool>(false));
    EXPECT_EQ(d.selUnderline(), std::optional<bool>(true));
    EXPECT_EQ(d.selFontSize(), std::optional<double>(10));

    // Moving the caret drops a pending insertion format.
    d.setSelStart(1);
    d.setSelItalic(true);
    // Setting the caret to the place where it already stands is enough to drop the pending italic.
    d.setSelStart(1);
    d.setSelText(QStringLiteral("x"));
    d.select(1, 1);
    EXPECT_EQ(d.selItalic(), std::optional<bool>(false));
}

TEST(RichDocument, AlignmentOfEveryParagraphTheSelectionTouches)
{
    RichDocument d;
    d.setText(QStringLiteral("first\r\nsecond\r\nthird"));
    // Paragraphs start at 0, 7 and 15. One selected character aligns the whole of "first", and
    // below a bare caret at 9 does the same for "second".
    d.select(2, 1);
    d.setSelAlignment(RichDocument::Centre);
    d.select(9, 0);
    d.setSelAlignment(RichDocument::Right);
    // The numbers read back are 0 for left, 1 for right and 2 for centre. {10, 6} reaches one
    // character into "third" and is mixed, while {10, 5} stops at 15, where "third" begins, and
    // reads as "second" alone.
    const struct {
        int start, length;
        std::optional<int> alignment;
    } cases[] = {
        {0, 5, 2},
        {0, 7, 2}, // ends where "second" begins: does not touch it
        {0, 8, std::nullopt},
        {7, 6, 1},
        {10, 6, std::nullopt},
        {10, 5, 1},
        {15, 5, 0},
        {20, 0, 0},
        {0, 20, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << "," << c.length);
        d.select(c.start, c.length);
        EXPECT_EQ(d.selAlignment(), c.alignment);
    }
    // Setting it over two paragraphs sets both.
    d.select(3, 6);
    d.setSelAlignment(RichDocument::Left);
    d.select(0, 13);
    EXPECT_EQ(d.selAlignment(), std::optional<int>(0));
}

TEST(RichDocument, RtfKeepsTextAndFormats)
{
    RichDocument d;
    d.setText(QStringLiteral("Svíčková\r\nna smetaně"));
    d.select(0, 8);
    d.setSelBold(true);
    d.setSelColor(QColor(0, 0, 160));
    d.setSelFontSize(18);
    d.setSelAlignment(RichDocument::Centre);
    d.select(10, 10);
    d.setSelItalic(true);

    // The directory is deleted with this object, so it has to outlive both loads of the file
    // below.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("recept.rtf"));
    QString error;
    ASSERT_TRUE(d.saveFile(path, &error)) << s(error);

    // The first pass takes the RTF through memory, the second through the saved file; both must
    // give the same document.
    for (int way = 0; way < 2; ++way) {
        RichDocument copy;
        if (way == 0)
            ASSERT_TRUE(copy.setRtf(d.rtf()));
        else
            ASSERT_TRUE(copy.loadFile(path, RichText::FileType::Rtf, &error)) << s(error);
        EXPECT_EQ(s(copy.text()), "Svíčková\r\nna smetaně");
        copy.select(0, 8);
        EXPECT_EQ(copy.selBold(), std::optional<bool>(true));
        EXPECT_EQ(copy.selColor(), std::optional<QColor>(QColor(0, 0, 160)));
        EXPECT_EQ(copy.selFontSize(), std::optional<double>(18));
        EXPECT_EQ(copy.selAlignment(), std::optional<int>(2));
        copy.select(10, 10);
        EXPECT_EQ(copy.selItalic(), std::optional<bool>(true));
        // Bold and centring must end with the first paragraph and not run on into the second.
        EXPECT_EQ(copy.selBold(), std::optional<bool>(false));
        EXPECT_EQ(copy.selAlignment(), std::optional<int>(0));
    }

    RichDocument plain;
    // Loaded as plain text, the same file shows its markup instead of being interpreted.
    ASSERT_TRUE(plain.loadFile(path, RichText::FileType::PlainText, &error)) << s(error);
    EXPECT_TRUE(plain.text().startsWith(QLatin1String("{\\rtf1")));
    // A rejected setRtf returns false and leaves the earlier content in place.
    EXPECT_FALSE(plain.setRtf(QByteArray("no rtf here")));
    EXPECT_TRUE(plain.text().startsWith(QLatin1String("{\\rtf1")));
}

TEST(RichDocument, ChangesAndSelectionAreAnnounced)
{
    RichDocument d;
    QSignalSpy changed(&d, &RichDocument::textChanged);
    QSignalSpy selection(&d, &RichDocument::selectionChanged);
    d.setText(QStringLiteral("abc"));
    // Only a lower bound, as one call may announce the change more than once.
    EXPECT_GE(changed.count(), 1);
    changed.clear();
    selection.clear();
    d.select(1, 1);
    EXPECT_EQ(selection.count(), 1);
    EXPECT_EQ(changed.count(), 0);
    d.select(1, 1);
    EXPECT_EQ(selection.count(), 1); // the same selection again is no change
    // A change of format alone counts as a change of the text.
    d.setSelBold(true);
    EXPECT_GE(changed.count(), 1);
    changed.clear();
    d.setSelText(QStringLiteral("X"));
    EXPECT_GE(changed.count(), 1);
    // Replacing "b" turns the selection into a caret, which is the second announcement; setting
    // bold before it added none.
    EXPECT_EQ(selection.count(), 2);
    EXPECT_TRUE(d.canUndo());
    // One undo takes back both the removal of "b" and the insertion of "X".
    d.undo();
    EXPECT_EQ(s(d.text()), "abc");
    d.setText(QString());
    EXPECT_TRUE(d.isEmpty());
    EXPECT_EQ(d.length(), 0);
}

TEST(RichDocument, OnlyLineBreaksSelectedReadTheirOwnFormat)
{
    RichDocument d;
    d.setText(QStringLiteral("a"));
    d.setSelStart(1);
    d.setSelText(QStringLiteral("\r\n\r\n\r\n"));
    // The three breaks fill positions 1 to 6, so this selection holds no letters and "b" comes at
    // 7.
    d.select(1, 6);
    d.setSelFontSize(10);
    d.setSelStart(7);
    d.setSelText(QStringLiteral("b"));
    d.select(7, 1);
    d.setSelFontSize(30);
    d.select(1, 6);
    // The breaks must report their own 10, not the 30 of the "b" right behind the selection.
    EXPECT_EQ(d.selFontSize(), std::optional<double>(10));
    EXPECT_EQ(s(d.text()), "a\r\n\r\n\r\nb");
}

TEST(RichDocument, SelectionAsADocumentOfItsOwn)
{
    RichDocument d;
    d.setText(QStringLiteral("Guláš\r\nhovězí maso\r\ncibule"));
    d.select(0, 5);
    d.setSelBold(true);
    d.setSelAlignment(RichDocument::Centre);
    // Positions 2 to 15: three letters, the break as two, and nine characters of the second line.
    // The part is a QTextDocument, so its plain text has a single '\n' there.
    d.select(2, 14);
    const std::unique_ptr<QTextDocument> part = d.selectionDocument();
    EXPECT_EQ(s(part->toPlainText()), "láš\nhovězí ma");
    EXPECT_EQ(part->firstBlock().begin().fragment().charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(part->lastBlock().begin().fragment().charFormat().fontWeight(), QFont::Normal);
    EXPECT_EQ(s(d.text()), "Guláš\r\nhovězí maso\r\ncibule"); // the document itself is untouched
}
