#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

// Automation strings: UTF-16 text preceded by its length in bytes and followed by a NUL,
// handed around as a pointer to the first character. The library that returns one allocates
// it, the client frees it; both go through the C heap, so the two need not share any code.
namespace com {

using BStr = char16_t*;

// Nullptr when memory runs out.
BStr AllocString(std::u16string_view text);
void FreeString(BStr text) noexcept;
// Characters in `text`; a null string is an empty one.
std::uint32_t StringLength(const char16_t* text) noexcept;
std::u16string_view StringView(const char16_t* text) noexcept;

std::u16string Utf16FromUtf8(std::string_view text);
std::string Utf8FromUtf16(std::u16string_view text);

// Owns one automation string.
class BString {
public:
    BString() = default;
    explicit BString(std::u16string_view text);
    BString(const BString&) = delete;
    BString& operator=(const BString&) = delete;
    BString(BString&& o) noexcept : m_s(std::exchange(o.m_s, nullptr)) { }
    BString& operator=(BString&& o) noexcept
    {
        if (this != &o) {
            FreeString(m_s);
            m_s = std::exchange(o.m_s, nullptr);
        }
        return *this;
    }
    ~BString() { FreeString(m_s); }

    BStr get() const { return m_s; }
    // The slot for an out-parameter; whatever was held is freed first.
    BStr* put()
    {
        reset();
        return &m_s;
    }
    // The string itself, for a member that takes a string by reference and may replace it.
    BStr* slot() { return &m_s; }
    BStr detach() { return std::exchange(m_s, nullptr); }
    void reset() { FreeString(std::exchange(m_s, nullptr)); }

    std::u16string_view view() const { return StringView(m_s); }
    std::string utf8() const { return Utf8FromUtf16(view()); }

private:
    BStr m_s = nullptr;
};

}
