#include "rtf/RtfReader.h"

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

namespace {

// Limits that keep damaged or hostile input cheap. Nesting deeper than kMaxDepth is still
// read, but its groups share the formats of the deepest kept one.
constexpr int kMaxDepth = 256;
constexpr int kMaxWordLength = 32;
constexpr int kMaxDigits = 10;
constexpr int kMaxFonts = 4096;
constexpr int kMaxColours = 4096;
constexpr int kMaxFontNameLength = 256;
constexpr int kDefaultHalfPoints = 24;
constexpr int kMaxHalfPoints = 3276;
constexpr size_t kCachedFormats = 16;

using RtfControlWords::Word;
using RtfControlWords::WordInfo;
using RtfControlWords::words;

enum class Destination : uint8_t { Text, FontTable, ColourTable };

struct CharState {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool hidden = false;
    int font = -1; // -1: the document's default font
    int halfPoints = kDefaultHalfPoints;
    int colour = 0;

    bool operator==(const CharState&) const = default;
};

struct State {
    CharState chr;
    Qt::Alignment alignment = Qt::AlignLeft;
    Destination destination = Destination::Text;
    int uc = 1;
};

// A font of the symbol character set: its bytes are pictures, not letters.
constexpr int kSymbolCharset = -2;

struct Font {
    QString name;
    int codePage = 0; // 0: the document's code page; or kSymbolCharset
};

class Parser {
public:
    Parser(const char* data, qsizetype size, QTextDocument* document) : m_p(data), m_end(data + size), m_cursor(document) { }

    void run();

private:
    State& state() { return m_stack.back(); }
    void pushGroup();
    void popGroup();
    void controlSequence();
    void controlWord();
    // A control word's numeric parameter, and the one blank that may end the word.
    struct Parametr {
        bool present = false;
        bool negative = false;
        int64_t magnitude = 0;
    };
    Parametr parameter();
    void controlSymbol(char c);
    void word(std::string_view name, bool tooLong, bool hasParam, int param);
    void skipGroup();
    void skipBytes(qint64 n);
    void byte(unsigned char b);
    void character(char16_t c);
    void unicode(int value);
    void appendText(char16_t c);
    void flushText();
    void endParagraph();
    void setAlignment(Qt::Alignment alignment);
    int codePage();
    QChar decode(unsigned char b);
    QTextCharFormat charFormat(const CharState& chr);
    void commitFont();
    void commitColour();

    const char* m_p;
    const char* m_end;
    QTextCursor m_cursor;

    std::vector<State> m_stack;
    int m_overflow = 0; // groups opened beyond kMaxDepth and not yet closed
    bool m_finished = false;
    Qt::Alignment m_finalAlignment = Qt::AlignLeft;
    int m_skip = 0; // fallback characters still to skip after \uN
    char16_t m_pendingHigh = 0;

    int m_docCodePage = 1250;
    int m_defaultFont = 0;
    QHash<int, Font> m_fonts;
    int m_fontNumber = -1;
    Font m_font;
    QList<QColor> m_colours;
    int m_red = -1, m_green = -1, m_blue = -1;

    QString m_text;
    CharState m_textFormat;
    bool m_blockHasText = false;
    Qt::Alignment m_blockAlignment = Qt::AlignLeft;
    int m_paragraphs = 0;
    std::vector<std::pair<CharState, QTextCharFormat>> m_formats;
};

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
        case '\r':
        case '\n':
            break;
        default:
            if (m_stack.empty())
                break; // nothing outside the document's group
            byte(static_cast<unsigned char>(c));
        }
    }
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
    if (m_overflow > 0) {
        --m_overflow;
        return;
    }
    if (m_stack.empty())
        return;
    const bool fontTable = state().destination == Destination::FontTable;
    if (m_stack.size() == 1)
        m_finalAlignment = state().alignment;
    m_stack.pop_back();
    // Leaving the font table ends its last entry, even one without its ";".
    if (fontTable && (m_stack.empty() || state().destination != Destination::FontTable))
        commitFont();
    if (m_stack.empty())
        m_finished = true;
}

void Parser::controlSequence()
{
    if (m_p >= m_end)
        return;
    const char c = *m_p;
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
        if (length < kMaxWordLength)
            name[length++] = *m_p;
        else
            tooLong = true;
        ++m_p;
    }
    const Parametr p = parameter();
    if (m_stack.empty())
        return;
    const int64_t value = std::clamp<int64_t>(p.negative ? -p.magnitude : p.magnitude, INT32_MIN + 1, INT32_MAX);
    word(std::string_view(name, static_cast<size_t>(length)), tooLong, p.present, static_cast<int>(value));
}

Parser::Parametr Parser::parameter()
{
    Parametr p;
    if (m_p + 1 < m_end && *m_p == '-' && isDigit(m_p[1])) {
        p.negative = true;
        ++m_p;
    }
    int digits = 0;
    while (m_p < m_end && isDigit(*m_p)) {
        p.present = true;
        if (digits < kMaxDigits) {
            p.magnitude = p.magnitude * 10 + (*m_p - '0');
            ++digits;
        }
        ++m_p;
    }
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
        byte(static_cast<unsigned char>(c));
        return;
    case '\'': {
        int value = 0;
        int digits = 0;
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
        if (m_skip > 0) {
            --m_skip;
            return;
        }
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
        if (s.destination == Destination::FontTable) {
            commitFont();
            m_fontNumber = param;
        } else if (hasParam) {
            s.chr.font = param;
        }
        break;
    case Word::FontSize:
        s.chr.halfPoints = hasParam && param > 0 ? std::min(param, kMaxHalfPoints) : kDefaultHalfPoints;
        break;
    case Word::Colour:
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
        if (m_stack.size() > 1 && m_overflow == 0)
            s.destination = Destination::FontTable;
        break;
    case Word::ColourTable:
        if (m_stack.size() > 1 && m_overflow == 0) {
            s.destination = Destination::ColourTable;
            m_colours.clear();
        }
        break;
    case Word::FontCharset:
        if (s.destination == Destination::FontTable)
            m_font.codePage = param == 238 ? 1250 : param == 2 ? kSymbolCharset : 0;
        break;
    case Word::FontCodePage:
        if (s.destination == Destination::FontTable && (param == 1250 || param == 1252))
            m_font.codePage = param;
        break;
    case Word::Red:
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
            if (depth == 0) {
                popGroup();
                return;
            }
            --depth;
        } else if (c == '\\' && m_p < m_end) {
            if (!isLetter(*m_p)) {
                ++m_p;
                continue;
            }
            const char* start = m_p;
            while (m_p < m_end && isLetter(*m_p))
                ++m_p;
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
    m_p += std::min<qint64>(n, m_end - m_p);
}

int Parser::codePage()
{
    if (m_stack.empty())
        return m_docCodePage;
    const State& s = state();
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

// One byte of text (an 8-bit byte is read in the current code page).
void Parser::byte(unsigned char b)
{
    if (m_skip > 0) {
        --m_skip;
        return;
    }
    State& s = state();
    switch (s.destination) {
    case Destination::FontTable:
        if (b == ';')
            commitFont();
        else if (b >= 0x20 && m_font.name.size() < kMaxFontNameLength)
            m_font.name.append(decode(b));
        return;
    case Destination::ColourTable:
        if (b == ';')
            commitColour();
        return;
    case Destination::Text:
        break;
    }
    if (b == '\t') {
        character(u'\t');
        return;
    }
    if (b < 0x20 || b == 0x7F)
        return;
    character(b < 0x80 ? char16_t(b) : decode(b).unicode());
}

void Parser::unicode(int value)
{
    const int skip = state().uc;
    if (value < 0)
        value += 65536;
    if (value >= 0 && value <= 0xFFFF) {
        const auto c = static_cast<char16_t>(value);
        if (state().destination == Destination::FontTable) {
            if (m_font.name.size() < kMaxFontNameLength && !QChar::isSurrogate(c) && c >= 0x20)
                m_font.name.append(QChar(c));
        } else {
            character(c);
        }
    }
    m_skip = skip;
}

void Parser::character(char16_t c)
{
    if (state().destination != Destination::Text)
        return;
    // Surrogates come in pairs from two \uN; a half on its own is not a character.
    if (m_pendingHigh != 0) {
        const char16_t high = m_pendingHigh;
        m_pendingHigh = 0;
        if (QChar::isLowSurrogate(c)) {
            appendText(high);
            appendText(c);
            return;
        }
        appendText(0xFFFD);
    }
    if (QChar::isHighSurrogate(c)) {
        m_pendingHigh = c;
        return;
    }
    if (QChar::isLowSurrogate(c)) {
        appendText(0xFFFD);
        return;
    }
    if (c < 0x20 && c != u'\t')
        return;
    // Characters the document keeps for its own structure, and non-characters.
    if (c == 0x2029) {
        c = 0x2028;
    } else if (c == 0xFFFC || (c >= 0xFDD0 && c <= 0xFDEF) || c >= 0xFFFE || c == 0x7F) {
        return;
    }
    appendText(c);
}

void Parser::appendText(char16_t c)
{
    const CharState& chr = state().chr;
    if (chr.hidden)
        return;
    if (!m_text.isEmpty() && !(chr == m_textFormat))
        flushText();
    if (m_text.isEmpty())
        m_textFormat = chr;
    m_text.append(QChar(c));
    m_blockHasText = true;
}

void Parser::flushText()
{
    if (m_text.isEmpty())
        return;
    m_cursor.insertText(m_text, charFormat(m_textFormat));
    m_text.clear();
}

// The alignment of the paragraph the cursor is in; set only when it changes, as most
// paragraphs take that of the one before.
void Parser::setAlignment(Qt::Alignment alignment)
{
    if (alignment == m_blockAlignment)
        return;
    QTextBlockFormat block;
    block.setAlignment(alignment);
    m_cursor.setBlockFormat(block);
    m_blockAlignment = alignment;
}

void Parser::endParagraph()
{
    if (m_pendingHigh != 0) {
        m_pendingHigh = 0;
        appendText(0xFFFD);
    }
    flushText();
    setAlignment(state().alignment);
    // An empty paragraph keeps its character format: it sets the height of the line.
    const QTextCharFormat format = charFormat(state().chr);
    if (!m_blockHasText)
        m_cursor.setBlockCharFormat(format);
    m_cursor.insertBlock(m_cursor.blockFormat(), format);
    m_blockHasText = false;
    ++m_paragraphs;
}

QTextCharFormat Parser::charFormat(const CharState& chr)
{
    for (const auto& [state, format] : m_formats)
        if (state == chr)
            return format;
    QTextCharFormat f;
    f.setFontWeight(chr.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(chr.italic);
    f.setFontUnderline(chr.underline);
    f.setFontStrikeOut(chr.strike);
    const auto font = m_fonts.constFind(chr.font < 0 ? m_defaultFont : chr.font);
    if (font != m_fonts.cend() && !font->name.isEmpty())
        f.setFontFamilies(QStringList{font->name});
    f.setFontPointSize(chr.halfPoints / 2.0);
    if (chr.colour < m_colours.size() && m_colours.at(chr.colour).isValid())
        f.setForeground(m_colours.at(chr.colour));
    // Documents switch between a few formats; a handful of them kept saves rebuilding.
    if (m_formats.size() >= kCachedFormats)
        m_formats.erase(m_formats.begin());
    m_formats.emplace_back(chr, f);
    return f;
}

void Parser::commitFont()
{
    if (m_fontNumber >= 0 || !m_font.name.isEmpty()) {
        const QString name = m_font.name.trimmed();
        if (m_fontNumber >= 0 && (m_fonts.size() < kMaxFonts || m_fonts.contains(m_fontNumber))) {
            m_fonts.insert(m_fontNumber, Font{name, m_font.codePage});
            m_formats.clear();
        }
    }
    m_fontNumber = -1;
    m_font = Font();
}

void Parser::commitColour()
{
    if (m_colours.size() < kMaxColours) {
        if (m_red < 0 && m_green < 0 && m_blue < 0)
            m_colours.append(QColor()); // "auto": the text's default colour
        else
            m_colours.append(QColor(std::max(m_red, 0), std::max(m_green, 0), std::max(m_blue, 0)));
        m_formats.clear();
    }
    m_red = m_green = m_blue = -1;
}

// Where the document's group starts, or -1.
qsizetype rtfStart(const QByteArray& bytes)
{
    qsizetype i = 0;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        i = 3;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n'))
        ++i;
    return QByteArrayView(bytes).sliced(i).startsWith("{\\rtf") ? i : -1;
}

}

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
    document->clear();
    {
        Parser parser(rtf.constData() + start, rtf.size() - start, document);
        parser.run();
    }
    document->setUndoRedoEnabled(undo);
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
    if (!read(rtf, &document))
        return QString();
    return RichText::text(document);
}
