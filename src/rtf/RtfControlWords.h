#pragma once
#include <cstdint>
#include <string_view>
#include <unordered_map>

// The RTF control words the reader acts on, and what each one means to it. Words not listed
// are ignored; the destinations listed as Skip hold no visible text.
namespace RtfControlWords {
enum class Word : uint8_t {
    Par,
    Line,
    Tab,
    Cell,
    SpecialChar,
    Bold,
    Italic,
    Underline,
    UnderlineNone,
    Strike,
    Hidden,
    Font,
    FontSize,
    Colour,
    Plain,
    Pard,
    AlignLeft,
    AlignCentre,
    AlignRight,
    AlignJustify,
    Uc,
    Unicode,
    AnsiCodePage,
    DefaultFont,
    Bin,
    FontTable,
    ColourTable,
    FontCharset,
    FontCodePage,
    Red,
    Green,
    Blue,
    Skip,
};

struct WordInfo {
    Word word;
    char16_t character = 0;
};

const std::unordered_map<std::string_view, WordInfo>& words();
}
