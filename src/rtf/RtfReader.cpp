/*
 * Turns RTF bytes into the content of a QTextDocument. readFile loads and checks a file, read
 * empties the document and runs a Parser from the opening brace on, and plainText does the same
 * with a temporary document. In the parser, run takes the input byte by byte: braces push and pop
 * a State, a backslash leads through controlSequence to a word or a symbol, and other bytes are
 * text. The parsing methods share the read pointer m_p, the State on top of the stack and the
 * fallback count m_skip.
 */
#include "rtf/RtfReader.h"
#include "rtf/RtfParser.h"

#include "rtf/RichText.h"
#include "rtf/RtfCodePage.h"
#include "rtf/RtfControlWords.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rtf_parser {

void Parser::run()
{
    // One edit block: views lay the document out once, not after every insertion.
    m_cursor.beginEditBlock();
    while (m_p < m_end && !m_finished) {
        const char c = *m_p++;
        switch (c) {
        case '{':
            pushGroup();
            break;
        case '}':
            popGroup();
            break;
        case '\\':
            controlSequence();
            break;
        // Raw line breaks only wrap the source; paragraphs come from control words. They do not
        // use up the fallback count either.
        case '\r':
        case '\n':
            break;
        default:
            if (m_stack.empty())
                break; // nothing outside the document's group
            byte(static_cast<unsigned char>(c));
        }
    }
    // The last paragraph may have no \par, so its text and alignment are settled here. Once the
    // outer group has closed, the stack is empty and the alignment is the one popGroup saved;
    // input that ends early still has its State.
    flushText();
    setAlignment(m_stack.empty() ? m_finalAlignment : state().alignment);
    // A last \par closes the last paragraph rather than opening an empty one.
    if (m_paragraphs > 0 && !m_blockHasText)
        m_cursor.deletePreviousChar();
    m_cursor.endEditBlock();
}

void Parser::pushGroup()
{
    m_skip = 0;
    // A new group starts as a copy of its parent, so popping it restores the parent's formats.
    // Beyond the limit groups are only counted: with 256 States on the stack, the next "{" sets
    // m_overflow to 1 and pushes nothing.
    if (m_stack.size() >= static_cast<size_t>(kMaxDepth)) {
        ++m_overflow;
        return;
    }
    if (m_stack.empty())
        m_stack.emplace_back();
    else
        m_stack.push_back(m_stack.back());
}

void Parser::popGroup()
{
    m_skip = 0;
    // Groups beyond the limit are the innermost ones, so their closing braces come first and must
    // not pop a State.
    if (m_overflow > 0) {
        --m_overflow;
        return;
    }
    if (m_stack.empty())
        return;
    // Noted before the pop, because state() is the parent's afterwards. In {\fonttbl{\f0 Arial;}}
    // the inner brace leaves a parent that is still in the font table, so only the outer one
    // commits.
    const bool fontTable = state().destination == Destination::FontTable;
    if (m_stack.size() == 1)
        m_finalAlignment = state().alignment;
    m_stack.pop_back();
    // Leaving the font table ends its last entry, even one without its ";".
    if (fontTable && (m_stack.empty() || state().destination != Destination::FontTable))
        commitFont();
    // The document ends with its outer group; run reads nothing after it.
    if (m_stack.empty())
        m_finished = true;
}

void Parser::controlSequence()
{
    if (m_p >= m_end)
        return;
    const char c = *m_p;
    // The letter is left in place, as controlWord collects the name from its first character. A
    // symbol is a single character and is consumed here.
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
        controlWord();
        return;
    }
    ++m_p;
    if (m_stack.empty())
        return;
    controlSymbol(c);
}

static bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
static bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

void Parser::controlWord()
{
    char name[kMaxWordLength];
    int length = 0;
    bool tooLong = false;
    while (m_p < m_end && isLetter(*m_p)) {
        // Letters beyond the limit are consumed but not stored. The flag keeps the shortened name
        // from being looked up as if it were whole.
        if (length < kMaxWordLength)
            name[length++] = *m_p;
        else
            tooLong = true;
        ++m_p;
    }
    const Parametr p = parameter();
    if (m_stack.empty())
        return;
    // Ten digits fit in 64 bits but not always in an int, so the clamp must come before the cast:
    // \fs9999999999 arrives as 2147483647.
    const int64_t value = std::clamp<int64_t>(p.negative ? -p.magnitude : p.magnitude, INT32_MIN + 1, INT32_MAX);
    word(std::string_view(name, static_cast<size_t>(length)), tooLong, p.present, static_cast<int>(value));
}

Parser::Parametr Parser::parameter()
{
    Parametr p;
    // A minus belongs to the number only when a digit follows; otherwise it stays in the input as
    // text.
    if (m_p + 1 < m_end && *m_p == '-' && isDigit(m_p[1])) {
        p.negative = true;
        ++m_p;
    }
    int digits = 0;
    while (m_p < m_end && isDigit(*m_p)) {
        p.present = true;
        // Digits past the tenth no longer count but are still consumed, or they would show up in
        // the text.
        if (digits < kMaxDigits) {
            p.magnitude = p.magnitude * 10 + (*m_p - '0');
            ++digits;
        }
        ++m_p;
    }
    // One blank ends the word and is dropped; a second one is text.
    if (m_p < m_end && *m_p == ' ')
        ++m_p;
    return p;
}

void Parser::controlSymbol(char c)
{
    // Every symbol but the optional-destination mark counts as one fallback character.
    if (m_skip > 0 && c != '*' && c != '\'') {
        --m_skip;
        return;
    }
    switch (c) {
    case '\\':
    case '{':
    case '}':
        // Passed through byte so that an escaped brace also works inside a font name.
        byte(static_cast<unsigned char>(c));
        return;
    case '\'': {
        int value = 0;
        int digits = 0;
        // Up to two hex digits make one byte: \'e1 gives 14 * 16 + 1 = 225. One digit is accepted;
        // with none, nothing is output and the fallback count stays.
        while (digits < 2 && m_p < m_end) {
            const char h = *m_p;
            int d;
            if (h >= '0' && h <= '9')
                d = h - '0';
            else if (h >= 'a' && h <= 'f')
                d = h - 'a' + 10;
            else if (h >= 'A' && h <= 'F')
                d = h - 'A' + 10;
            else
                break;
            value = value * 16 + d;
            ++digits;
            ++m_p;
        }
        if (digits == 0)
            return;
        // Checked only after the digits are consumed, since the whole sequence is one fallback
        // character.
        if (m_skip > 0) {
            --m_skip;
            return;
        }
        // byte is bypassed on purpose: there, \'3b in a font name would act as the ";" that ends
        // the entry.
        const QChar ch = decode(static_cast<unsigned char>(value));
        if (state().destination == Destination::FontTable) {
            if (m_font.name.size() < kMaxFontNameLength)
                m_font.name.append(ch);
            return;
        }
        character(ch.unicode());
        return;
    }
    case '*':
        // An optional destination: nothing under it is visible text.
        if (m_stack.size() > 1)
            skipGroup();
        return;
    case '~':
        character(0x00A0);
        return;
    case '-':
        character(0x00AD);
        return;
    case '_':
        character(0x2011);
        return;
    // A backslash before a line break works like \par. For CR LF this case takes the CR and run
    // ignores the LF, so only one paragraph ends.
    case '\r':
    case '\n':
        if (state().destination == Destination::Text)
            endParagraph();
        return;
    default:
        return;
    }
}

void Parser::word(std::string_view name, bool tooLong, bool hasParam, int param)
{
    // While fallback is being skipped, a word counts as one character, even an unknown or overlong
    // one.
    if (tooLong) {
        if (m_skip > 0)
            --m_skip;
        return;
    }
    const auto& table = words();
    const auto found = table.find(name);
    if (found == table.end()) {
        if (m_skip > 0)
            --m_skip;
        return;
    }
    const WordInfo info = found->second;
    if (info.word == Word::Bin) {
        // Binary data is never text, whatever the fallback count says.
        skipBytes(hasParam ? param : 0);
        return;
    }
    if (m_skip > 0) {
        --m_skip;
        return;
    }
    State& s = state();
    // \b and \b1 switch on, \b0 switches off.
    const bool on = !hasParam || param != 0;
    switch (info.word) {
    case Word::Par:
        if (s.destination == Destination::Text)
            endParagraph();
        break;
    case Word::Line:
        character(0x2028);
        break;
    case Word::Tab:
    case Word::Cell:
        character(u'\t');
        break;
    case Word::SpecialChar:
        character(info.character);
        break;
    case Word::Bold:
        s.chr.bold = on;
        break;
    case Word::Italic:
        s.chr.italic = on;
        break;
    case Word::Underline:
        s.chr.underline = on;
        break;
    case Word::UnderlineNone:
        s.chr.underline = false;
        break;
    case Word::Strike:
        s.chr.strike = on;
        break;
    case Word::Hidden:
        s.chr.hidden = on;
        break;
    case Word::Font:
        // In the font table \f opens an entry instead of choosing a font. Committing first saves a
        // previous entry that lacked its ";".
        if (s.destination == Destination::FontTable) {
            commitFont();
            m_fontNumber = param;
        } else if (hasParam) {
            s.chr.font = param;
        }
        break;
    case Word::FontSize:
        // The unit is half a point: \fs24 is 12 points. A missing, zero or negative size gives the
        // default.
        s.chr.halfPoints = hasParam && param > 0 ? std::min(param, kMaxHalfPoints) : kDefaultHalfPoints;
        break;
    case Word::Colour:
        // charFormat ignores an index past the end of the table, so only negative values have to
        // be caught here.
        s.chr.colour = std::max(param, 0);
        break;
    case Word::Plain:
        s.chr = CharState();
        break;
    case Word::Pard:
        s.alignment = Qt::AlignLeft;
        break;
    case Word::AlignLeft:
        s.alignment = Qt::AlignLeft;
        break;
    case Word::AlignCentre:
        s.alignment = Qt::AlignHCenter;
        break;
    case Word::AlignRight:
        s.alignment = Qt::AlignRight;
        break;
    case Word::AlignJustify:
        s.alignment = Qt::AlignJustify;
        break;
    case Word::Uc:
        s.uc = std::max(param, 0);
        break;
    case Word::Unicode:
        if (hasParam)
            unicode(param);
        break;
    case Word::AnsiCodePage:
        if (param == 1250 || param == 1252)
            m_docCodePage = param;
        break;
    case Word::DefaultFont:
        m_defaultFont = param;
        break;
    case Word::FontTable:
        // Only a group with a State of its own may change destination. The outer group, or one
        // beyond kMaxDepth, would leave the change in force for the text that follows.
        if (m_stack.size() > 1 && m_overflow == 0)
            s.destination = Destination::FontTable;
        break;
    case Word::ColourTable:
        if (m_stack.size() > 1 && m_overflow == 0) {
            s.destination = Destination::ColourTable;
            // Colours are numbered by position, so a new table has to start again at 0.
            m_colours.clear();
        }
        break;
    case Word::FontCharset:
        // This goes into the entry being read, and commitFont stores it. 0 means the document's
        // code page; a later \cpg may replace the value.
        if (s.destination == Destination::FontTable)
            m_font.codePage = param == 238 ? 1250 : param == 2 ? kSymbolCharset : 0;
        break;
    case Word::FontCodePage:
        if (s.destination == Destination::FontTable && (param == 1250 || param == 1252))
            m_font.codePage = param;
        break;
    case Word::Red:
        // A part that was given is never negative, which lets commitColour take three times -1 as
        // the automatic colour.
        if (s.destination == Destination::ColourTable)
            m_red = std::clamp(param, 0, 255);
        break;
    case Word::Green:
        if (s.destination == Destination::ColourTable)
            m_green = std::clamp(param, 0, 255);
        break;
    case Word::Blue:
        if (s.destination == Destination::ColourTable)
            m_blue = std::clamp(param, 0, 255);
        break;
    case Word::Skip:
        // The document's own group is never skipped: a stray word must not hide the text.
        if (m_stack.size() > 1)
            skipGroup();
        break;
    // Handled before the switch; listed so that the switch covers every Word.
    case Word::Bin:
        break;
    }
}

// Jumps over the rest of the current group and closes it, reading only braces, escapes
// and the lengths of binary data.
void Parser::skipGroup()
{
    int depth = 0;
    while (m_p < m_end) {
        const char c = *m_p++;
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            // At depth 0 this brace closes the group being skipped, so popGroup must see it to
            // keep the stack and the overflow count right.
            if (depth == 0) {
                popGroup();
                return;
            }
            --depth;
        } else if (c == '\\' && m_p < m_end) {
            // An escaped brace or backslash is stepped over so that it does not count as nesting.
            if (!isLetter(*m_p)) {
                ++m_p;
                continue;
            }
            const char* start = m_p;
            while (m_p < m_end && isLetter(*m_p))
                ++m_p;
            // Binary data may contain bytes that look like braces, so its length has to be
            // respected here too.
            const bool bin = m_p - start == 3 && std::string_view(start, 3) == "bin";
            const Parametr p = parameter();
            if (bin && !p.negative)
                skipBytes(p.magnitude);
        }
    }
}

void Parser::skipBytes(qint64 n)
{
    if (n <= 0)
        return;
    // Limited to what is left, so a length larger than the input stops at m_end.
    m_p += std::min<qint64>(n, m_end - m_p);
}

int Parser::codePage()
{
    if (m_stack.empty())
        return m_docCodePage;
    const State& s = state();
    // A font's name is read in the code page of its own entry, which is not in m_fonts yet.
    if (s.destination == Destination::FontTable)
        return m_font.codePage != 0 ? m_font.codePage : m_docCodePage;
    const auto font = m_fonts.constFind(s.chr.font < 0 ? m_defaultFont : s.chr.font);
    if (font != m_fonts.cend() && font->codePage != 0)
        return font->codePage;
    return m_docCodePage;
}

QChar Parser::decode(unsigned char b)
{
    const int cp = codePage();
    if (cp == kSymbolCharset)
        // Word processors write list bullets as \'b7 in the Symbol font.
        return b == 0xB7 ? QChar(0x2022) : RtfCodePage::decode(m_docCodePage, b);
    return RtfCodePage::decode(cp, b);
}

} // namespace rtf_parser

namespace {
// Where the document's group starts, or -1.
qsizetype rtfStart(const QByteArray& bytes)
{
    qsizetype i = 0;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        i = 3;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n'))
        ++i;
    // For blank or empty input i equals the size; the slice is then empty and the result is -1.
    return QByteArrayView(bytes).sliced(i).startsWith("{\\rtf") ? i : -1;
}
}

using rtf_parser::Parser;

bool RtfReader::isRtf(const QByteArray& bytes)
{
    return rtfStart(bytes) >= 0;
}

bool RtfReader::read(const QByteArray& rtf, QTextDocument* document, QString* error)
{
    if (!document) {
        if (error)
            *error = QStringLiteral("Není dokument, do kterého číst.");
        return false;
    }
    const qsizetype start = rtfStart(rtf);
    if (start < 0) {
        if (error)
            *error = QStringLiteral("Obsah není dokument RTF.");
        return false;
    }
    // Loading is not an edit the user could undo; keeping it out of the undo stack also
    // saves a copy of the whole text.
    const bool undo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    // Cleared only after the checks above, so a refused input leaves the document as it was.
    document->clear();
    {
        Parser parser(rtf.constData() + start, rtf.size() - start, document);
        parser.run();
    }
    document->setUndoRedoEnabled(undo);
    // Filling the document marks it as modified, so the flag is reset last.
    document->setModified(false);
    return true;
}

bool RtfReader::readFile(const QString& path, QTextDocument* document, QString* error)
{
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Soubor „%1“ nelze číst: %2").arg(name, file.errorString());
        return false;
    }
    // Tested before readAll, so that an oversized file is not loaded into memory.
    if (file.size() > kMaxFileSize) {
        if (error)
            *error = QStringLiteral("Soubor „%1“ je příliš velký.").arg(name);
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = QStringLiteral("Soubor „%1“ nelze číst: %2").arg(name, file.errorString());
        return false;
    }
    // read checks this again, but its message cannot name the file.
    if (!isRtf(bytes)) {
        if (error)
            *error = QStringLiteral("Soubor „%1“ není dokument RTF.").arg(name);
        return false;
    }
    return read(bytes, document, error);
}

QString RtfReader::plainText(const QByteArray& rtf)
{
    QTextDocument document;
    // Input that is not RTF gives a null string.
    if (!read(rtf, &document))
        return QString();
    return RichText::text(document);
}
