#pragma once
// The Linux facts behind the members of LocaleSettings: the C library's locale data, asked
// by the numbers of the locale items that the class's clients know.
#include <cstdint>
#include <locale.h>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velbrin::locales {

// One loaded locale, freed with the object.
class Locale {
public:
    // The user's locale, from the environment (LC_ALL, LC_*, LANG) as programs start with it;
    // the C locale when the environment names one that is not installed.
    static Locale user();

    Locale(const Locale&) = delete;
    Locale& operator=(const Locale&) = delete;
    Locale(Locale&& o) noexcept;
    ~Locale();

    bool valid() const { return m_locale != locale_t(nullptr); }
    locale_t get() const { return m_locale; }

private:
    explicit Locale(locale_t locale) : m_locale(locale) { }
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

// The same for a locale name ("cs_CZ.UTF-8" gives 0x0405); the C locale (C, POSIX, C.UTF-8)
// is US English. The locale need not be installed.
std::int32_t LanguageIdOfName(std::string_view name);
// The English name of a language identifier ("English (United States)"); "" when unknown.
std::string LanguageNameOfId(std::int32_t id);

// Where systems keep their default locale.
inline const std::vector<std::string> kSystemLocaleFiles = {"/etc/default/locale", "/etc/locale.conf"};
// LANG of the first of `files` that sets it; "" when none does.
std::string SystemLocaleName(const std::vector<std::string>& files);
// The locale the process runs in: LC_ALL, LC_MESSAGES or LANG, else the C library's current
// one; "C" when nothing names one.
std::string ProcessLocaleName();
// The system's default language identifier: that of the system's locale, else of the
// process's locale.
std::int32_t SystemLanguageId(const std::vector<std::string>& systemFiles = kSystemLocaleFiles);

}
