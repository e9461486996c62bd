/*
 * Builds, measures and frees length-prefixed UTF-16 strings on the C heap, and converts text
 * between UTF-8 and UTF-16. AllocString lays out the block that FreeString and StringLength rely
 * on: both step back over the prefix from the character pointer, so a pointer without one must not
 * reach them. The converters replace malformed input with U+FFFD instead of failing.
 */
#include "component/AutomationString.h"
#include "component/Utf8.h"

#include <cstdlib>
#include <cstring>

namespace com {

BStr AllocString(std::u16string_view text)
{
    const std::size_t bytes = text.size() * sizeof(char16_t);
    // The cap keeps the byte count within the 32-bit prefix and leaves room for the prefix and
    // terminator in the sum below.
    if (bytes > 0x7FFFFFF0u)
        return nullptr;
    auto* block = static_cast<unsigned char*>(std::malloc(sizeof(std::uint32_t) + bytes + sizeof(char16_t)));
    if (!block)
        return nullptr;
    const auto length = static_cast<std::uint32_t>(bytes);
    std::memcpy(block, &length, sizeof length);
    auto* chars = reinterpret_cast<char16_t*>(block + sizeof(std::uint32_t));
    if (bytes)
        std::memcpy(chars, text.data(), bytes);
    chars[text.size()] = u'\0';
    return chars;
}

void FreeString(BStr text) noexcept
{
    if (text)
        std::free(reinterpret_cast<unsigned char*>(text) - sizeof(std::uint32_t));
}

std::uint32_t StringLength(const char16_t* text) noexcept
{
    if (!text)
        return 0;
    std::uint32_t bytes;
    std::memcpy(&bytes, reinterpret_cast<const unsigned char*>(text) - sizeof(std::uint32_t), sizeof bytes);
    return bytes / sizeof(char16_t);
}

std::u16string_view StringView(const char16_t* text) noexcept
{
    return text ? std::u16string_view(text, StringLength(text)) : std::u16string_view();
}

std::u16string Utf16FromUtf8(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Unless a valid sequence is decoded below, one byte is consumed as U+FFFD, and decoding
        // resumes at the next byte.
        char32_t cp = 0xFFFD;
        std::size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else {
            std::size_t need = 0;
            char32_t v = 0;
            if ((c & 0xE0) == 0xC0) {
                need = 1;
                v = c & 0x1F;
            } else if ((c & 0xF0) == 0xE0) {
                need = 2;
                v = c & 0x0F;
            } else if ((c & 0xF8) == 0xF0) {
                need = 3;
                v = c & 0x07;
            }
            bool ok = need > 0;
            for (std::size_t k = 1; ok && k <= need; ++k) {
                ok = i + k < text.size() && (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
                if (ok)
                    v = (v << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
            }
            // Smallest code point allowed per number of continuation bytes, against overlong
            // forms: C0 80 decodes to 0, below 0x80, and so gives two U+FFFD.
            static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
            if (ok && v >= kMinimum[need] && v <= 0x10FFFF && (v < 0xD800 || v > 0xDFFF)) {
                cp = v;
                len = need + 1;
            }
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += len;
    }
    return out;
}

std::string Utf8FromUtf16(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        AppendUtf8(cp, out);
    }
    return out;
}

// A failed allocation leaves m_s null, while empty text still gets a block, so get() tells them
// apart.
BString::BString(std::u16string_view text) : m_s(AllocString(text)) { }

}
