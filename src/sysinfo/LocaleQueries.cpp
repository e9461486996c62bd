#include "sysinfo/LocaleQueries.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iconv.h>
#include <langinfo.h>
#include <utility>

namespace velbrin::locales {

Locale Locale::user()
{
    for (const char* name : {"", "C.UTF-8", "C"})
        if (locale_t l = ::newlocale(LC_ALL_MASK, name, locale_t(nullptr)))
            return Locale(l);
    return Locale(locale_t(nullptr));
}

namespace {
std::string SystemLocaleName()
{
    for (const char* file : {"/etc/default/locale", "/etc/locale.conf"}) {
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind("LANG=", 0) != 0)
                continue;
            std::string value = line.substr(5);
            while (!value.empty() && (value.back() == '\r' || value.back() == ' '))
                value.pop_back();
            if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
                value = value.substr(1, value.size() - 2);
            if (!value.empty())
                return value;
        }
    }
    return {};
}
}

Locale Locale::system()
{
    const std::string name = SystemLocaleName();
    if (name.empty() || name.find('/') != std::string::npos)
        return Locale(locale_t(nullptr));
    return Locale(::newlocale(LC_ALL_MASK, name.c_str(), locale_t(nullptr)));
}

Locale::Locale(Locale&& o) noexcept : m_locale(std::exchange(o.m_locale, locale_t(nullptr))) {}

Locale::~Locale()
{
    if (m_locale)
        ::freelocale(m_locale);
}

namespace {

std::string Item(const Locale& locale, nl_item item)
{
    const char* text = ::nl_langinfo_l(item, locale.get());
    return text ? std::string(text) : std::string();
}

// Locale texts come in the locale's character set; clients get UTF-8.
std::string AsUtf8(const Locale& locale, std::string text)
{
    const std::string codeset = Item(locale, CODESET);
    if (codeset == "UTF-8" || codeset == "ANSI_X3.4-1968" || text.empty())
        return text;
    const iconv_t cd = ::iconv_open("UTF-8", codeset.c_str());
    if (cd == iconv_t(-1))
        return text;
    std::string out(text.size() * 4 + 4, '\0');
    char* in = text.data();
    std::size_t inLeft = text.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    const bool ok = ::iconv(cd, &in, &inLeft, &outPtr, &outLeft) != std::size_t(-1);
    ::iconv_close(cd);
    if (!ok)
        return text;
    out.resize(out.size() - outLeft);
    return out;
}

bool IsAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::string Picture(const Locale& locale, std::string_view format, int depth);

// The picture letters for one conversion of a C library pattern; "" for conversions that
// have none (week numbers, time zones).
std::string Conversion(const Locale& locale, char code, bool padded, int depth)
{
    switch (code) {
    case 'd': return padded ? "dd" : "d";
    case 'e': return "d";
    case 'm': return padded ? "MM" : "M";
    case 'b':
    case 'h': return "MMM";
    case 'B': return "MMMM";
    case 'a': return "ddd";
    case 'A': return "dddd";
    case 'y':
    case 'g': return "yy";
    case 'Y':
    case 'G': return "yyyy";
    case 'H': return padded ? "HH" : "H";
    case 'k': return "H";
    case 'I': return padded ? "hh" : "h";
    case 'l': return "h";
    case 'M': return padded ? "mm" : "m";
    case 'S': return padded ? "ss" : "s";
    case 'p':
    case 'P': return "tt";
    case 'D': return "MM/dd/yy";
    case 'F': return "yyyy-MM-dd";
    case 'T': return "HH:mm:ss";
    case 'R': return "HH:mm";
    case 'r': {
        const std::string ampm = Item(locale, T_FMT_AMPM);
        return ampm.empty() || depth > 1 ? "hh:mm:ss tt" : Picture(locale, ampm, depth + 1);
    }
    case 'x': return depth > 1 ? "" : Picture(locale, Item(locale, D_FMT), depth + 1);
    case 'X': return depth > 1 ? "" : Picture(locale, Item(locale, T_FMT), depth + 1);
    case 'c': return depth > 1 ? "" : Picture(locale, Item(locale, D_T_FMT), depth + 1);
    default: return "";
    }
}

void AppendLiteral(std::string& out, std::string& literal)
{
    if (literal.empty())
        return;
    bool quote = false;
    for (char c : literal)
        if (IsAsciiLetter(c) || c == '\'' || static_cast<unsigned char>(c) >= 0x80)
            quote = true;
    if (quote) {
        out += '\'';
        for (char c : literal) {
            out += c;
            if (c == '\'')
                out += '\'';
        }
        out += '\'';
    } else {
        out += literal;
    }
    literal.clear();
}

std::string Picture(const Locale& locale, std::string_view format, int depth)
{
    std::string out;
    std::string literal;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            literal += format[i];
            continue;
        }
        bool padded = true;
        ++i;
        while (i < format.size() && std::strchr("-_0^#", format[i])) {
            if (format[i] == '-' || format[i] == '_')
                padded = false;
            ++i;
        }
        while (i < format.size() && format[i] >= '0' && format[i] <= '9')
            ++i;
        if (i < format.size() && (format[i] == 'E' || format[i] == 'O'))
            ++i;
        if (i >= format.size())
            break;
        const char code = format[i];
        if (code == '%' || code == 'n' || code == 't') {
            literal += code == '%' ? '%' : code == 'n' ? '\n' : '\t';
            continue;
        }
        AppendLiteral(out, literal);
        out += Conversion(locale, code, padded, depth);
    }
    AppendLiteral(out, literal);
    return out;
}

// The first character of a picture that separates its fields.
std::string Separator(const std::string& picture)
{
    for (char c : picture)
        if (!IsAsciiLetter(c) && c != '\'')
            return std::string(1, c);
    return {};
}

struct LanguageEntry {
    const char* language;
    const char* country; // nullptr: the language's default
    std::uint16_t id;
};

// Language identifiers of the usual languages (primary language in the low ten bits,
// country variant above them).
constexpr LanguageEntry kLanguages[] = {
    {"ar", nullptr, 0x0401}, {"bg", nullptr, 0x0402}, {"ca", nullptr, 0x0403},
    {"zh", "TW", 0x0404},    {"zh", "CN", 0x0804},    {"zh", "HK", 0x0C04},    {"zh", "SG", 0x1004},
    {"zh", nullptr, 0x0804}, {"cs", nullptr, 0x0405}, {"da", nullptr, 0x0406},
    {"de", "DE", 0x0407},    {"de", "CH", 0x0807},    {"de", "AT", 0x0C07},    {"de", "LU", 0x1007},
    {"de", "LI", 0x1407},    {"de", nullptr, 0x0407}, {"el", nullptr, 0x0408},
    {"en", "US", 0x0409},    {"en", "GB", 0x0809},    {"en", "AU", 0x0C09},    {"en", "CA", 0x1009},
    {"en", "NZ", 0x1409},    {"en", "IE", 0x1809},    {"en", "ZA", 0x1C09},    {"en", nullptr, 0x0409},
    {"es", "ES", 0x0C0A},    {"es", "MX", 0x080A},    {"es", nullptr, 0x0C0A}, {"fi", nullptr, 0x040B},
    {"fr", "FR", 0x040C},    {"fr", "BE", 0x080C},    {"fr", "CA", 0x0C0C},    {"fr", "CH", 0x100C},
    {"fr", "LU", 0x140C},    {"fr", nullptr, 0x040C}, {"he", nullptr, 0x040D}, {"hu", nullptr, 0x040E},
    {"is", nullptr, 0x040F}, {"it", "IT", 0x0410},    {"it", "CH", 0x0810},    {"it", nullptr, 0x0410},
    {"ja", nullptr, 0x0411}, {"ko", nullptr, 0x0412}, {"nl", "NL", 0x0413},    {"nl", "BE", 0x0813},
    {"nl", nullptr, 0x0413}, {"nb", nullptr, 0x0414}, {"no", nullptr, 0x0414}, {"nn", nullptr, 0x0814},
    {"pl", nullptr, 0x0415}, {"pt", "BR", 0x0416},    {"pt", "PT", 0x0816},    {"pt", nullptr, 0x0816},
    {"ro", nullptr, 0x0418}, {"ru", nullptr, 0x0419}, {"hr", nullptr, 0x041A}, {"sk", nullptr, 0x041B},
    {"sq", nullptr, 0x041C}, {"sv", "SE", 0x041D},    {"sv", "FI", 0x081D},    {"sv", nullptr, 0x041D},
    {"th", nullptr, 0x041E}, {"tr", nullptr, 0x041F}, {"uk", nullptr, 0x0422}, {"be", nullptr, 0x0423},
    {"sl", nullptr, 0x0424}, {"et", nullptr, 0x0425}, {"lv", nullptr, 0x0426}, {"lt", nullptr, 0x0427},
    {"vi", nullptr, 0x042A},
};

}

std::int32_t LanguageId(const Locale& locale)
{
    if (!locale.valid())
        return 0;
    const std::string language = Item(locale, _NL_ADDRESS_LANG_AB);
    const std::string country = Item(locale, _NL_ADDRESS_COUNTRY_AB2);
    if (language.empty())
        return 0;
    for (const LanguageEntry& e : kLanguages)
        if (language == e.language && e.country && country == e.country)
            return e.id;
    for (const LanguageEntry& e : kLanguages)
        if (language == e.language && !e.country)
            return e.id;
    return 0;
}

std::string LanguageName(const Locale& locale)
{
    return locale.valid() ? Item(locale, _NL_IDENTIFICATION_LANGUAGE) : std::string();
}

std::string PictureFromFormat(const Locale& locale, std::string_view format)
{
    return Picture(locale, format, 0);
}

std::optional<std::string> LocaleText(const Locale& locale, std::int32_t type)
{
    if (!locale.valid())
        return std::nullopt;
    auto text = [&](nl_item item) { return AsUtf8(locale, Item(locale, item)); };
    auto timeFormat = [&] {
        std::string format = Item(locale, T_FMT);
        if (format.empty())
            format = Item(locale, T_FMT_AMPM);
        return AsUtf8(locale, PictureFromFormat(locale, format));
    };
    // Day 1 is Monday here, Sunday in the C library.
    if (type >= 42 && type <= 48)
        return text(DAY_1 + (type - 42 + 1) % 7);
    if (type >= 49 && type <= 55)
        return text(ABDAY_1 + (type - 49 + 1) % 7);
    // Month names as they stand alone ("leden", not "ledna").
    if (type >= 56 && type <= 67)
        return text(ALTMON_1 + (type - 56));
    if (type >= 68 && type <= 79)
        return text(_NL_ABALTMON_1 + (type - 68));
    switch (type) {
    case 0x01: {
        const std::int32_t id = LanguageId(locale);
        if (id == 0)
            return std::nullopt;
        char hex[16];
        std::snprintf(hex, sizeof hex, "%04x", static_cast<unsigned>(id));
        return std::string(hex);
    }
    case 0x02: // language
    case 0x1001: return text(_NL_IDENTIFICATION_LANGUAGE);
    case 0x04: return text(_NL_ADDRESS_LANG_NAME);
    case 0x05: return text(_NL_TELEPHONE_INT_PREFIX);
    case 0x06: // country
    case 0x1002: return text(_NL_IDENTIFICATION_TERRITORY);
    case 0x07: return text(_NL_ADDRESS_COUNTRY_AB3);
    case 0x08: return text(_NL_ADDRESS_COUNTRY_NAME);
    case 0x0E: return text(RADIXCHAR);
    case 0x0F: return text(THOUSEP);
    case 0x14: return text(CURRENCY_SYMBOL);
    case 0x15: {
        std::string symbol = text(INT_CURR_SYMBOL);
        while (!symbol.empty() && symbol.back() == ' ')
            symbol.pop_back();
        return symbol;
    }
    case 0x16: return text(MON_DECIMAL_POINT);
    case 0x17: return text(MON_THOUSANDS_SEP);
    case 0x1D: return Separator(PictureFromFormat(locale, Item(locale, D_FMT)));
    case 0x1E: return Separator(timeFormat());
    case 0x1F: return AsUtf8(locale, PictureFromFormat(locale, Item(locale, D_FMT)));
    case 0x28: return text(AM_STR);
    case 0x29: return text(PM_STR);
    case 0x50: return text(POSITIVE_SIGN);
    case 0x51: return text(NEGATIVE_SIGN);
    case 0x59: return text(_NL_ADDRESS_LANG_AB);
    case 0x5A: return text(_NL_ADDRESS_COUNTRY_AB2);
    case 0x1003: return timeFormat();
    default: return std::nullopt;
    }
}

}
