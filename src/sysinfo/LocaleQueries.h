#pragma once
// The Linux facts behind the members of LocaleSettings: the C library's locale data, asked
// by the numbers of the locale items that the class's clients know.
#include <cstdint>
#include <locale.h>
#include <optional>
#include <string>
#include <string_view>

namespace velbrin::locales {

// One loaded locale, freed with the object.
class Locale {
public:
    // The user's locale, from the environment (LC_ALL, LC_*, LANG) as programs start with it;
    // the C locale when the environment names one that is not installed.
    static Locale user();
    // The system's default locale (LANG in /etc/default/locale or /etc/locale.conf); not
    // valid when the system sets none or it is not installed.
    static Locale system();

    Locale(const Locale&) = delete;
    Locale& operator=(const Locale&) = delete;
    Locale(Locale&& o) noexcept;
    ~Locale();

    bool valid() const { return m_locale != locale_t(nullptr); }
    locale_t get() const { return m_locale; }

private:
    explicit Locale(locale_t locale) : m_locale(locale) {}
    locale_t m_locale;
};

// The item of locale information number `type` in UTF-8; nothing when the number names no
// item known here. Month 1 is January, day 1 Monday.
std::optional<std::string> LocaleText(const Locale& locale, std::int32_t type);

// A date or time pattern of the C library ("%-d.%-m.%Y") as a picture of day, month and
// year letters ("d.M.yyyy"); literal letters are quoted.
std::string PictureFromFormat(const Locale& locale, std::string_view format);

// The 16-bit language identifier of the locale's language and country; 0 when unknown.
std::int32_t LanguageId(const Locale& locale);
// The English name of the locale's language; "" when unknown.
std::string LanguageName(const Locale& locale);

}
