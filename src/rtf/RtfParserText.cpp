// The RTF reader's parser (RtfParser.h): text read in the current code page and Unicode, the
// paragraphs and their alignment, and the character formats made from the group's state.
#include "rtf/RtfParser.h"

#include "rtf/RichText.h"
#include "rtf/RtfCodePage.h"

#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

namespace rtf_parser {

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

} // namespace rtf_parser
