#pragma once
// The RTF reader's parser (Parser): its limits, the character and group state, and the
// parser's class. RtfReader.cpp reads control words and groups; RtfParserText.cpp puts text
// and its formats into the document.
#include "rtf/RtfControlWords.h"

#include <QHash>
#include <QList>
#include <QTextCharFormat>
#include <QTextCursor>

#include <cstdint>
#include <string_view>
#include <vector>

namespace rtf_parser {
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

} // namespace rtf_parser
