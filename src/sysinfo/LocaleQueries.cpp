/*
 * Turns the C library's locale data into UTF-8 texts, date and time pictures and 16-bit language
 * identifiers. LocaleText maps an item number to a library lookup; patterns also pass through
 * Picture and Conversion, which call each other to expand nested patterns. Identifiers come from
 * one table, searched by the locale's own codes or by a locale name, and read backwards for the
 * English name. The system language is worked out from a name in configuration files or the
 * environment, so that path needs no loaded locale. Queries that take a Locale need it to stay
 * alive until they return, and the texts they give back are copies.
 */
#include "sysinfo/LocaleQueries.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iconv.h>
#include <langinfo.h>
#include <utility>

namespace velbrin::locales {

// Tries the environment's locale first, then two fixed names. newlocale with LC_ALL_MASK fails as
// a whole when one category cannot be loaded, so a single uninstalled LC_* setting moves the loop
// on to C.UTF-8 and then to plain C. If all three fail, the object holds a null handle and valid()
// is false, which LanguageId and LocaleText test before they query.
Locale Locale::user()
{
    for (const char* name : {"", "C.UTF-8", "C"})
        if (locale_t l = ::newlocale(LC_ALL_MASK, name, locale_t(nullptr)))
            return Locale(l);
    return Locale(locale_t(nullptr));
}

// Leaves the source with a null handle, so its destructor skips freelocale and the handle is freed
// once, by the new owner.
Locale::Locale(Locale&& o) noexcept : m_locale(std::exchange(o.m_locale, locale_t(nullptr))) { }

Locale::~Locale()
{
    if (m_locale)
        ::freelocale(m_locale);
}

namespace {

// Copies the text at once, because the pointer belongs to the C library and may not outlast the
// locale. The bytes are still in the locale's own character set; AsUtf8 converts them. The locale
// must hold a valid handle.
std::string Item(const Locale& locale, nl_item item)
{
    const char* text = ::nl_langinfo_l(item, locale.get());
    return text ? std::string(text) : std::string();
}

// Locale texts come in the locale's character set; clients get UTF-8.
std::string AsUtf8(const Locale& locale, std::string text)
{
    const std::string codeset = Item(locale, CODESET);
    // ANSI_X3.4-1968 is the C library's name for plain ASCII, which is already valid UTF-8, so
    // neither case needs a converter.
    if (codeset == "UTF-8" || codeset == "ANSI_X3.4-1968" || text.empty())
        return text;
    const iconv_t cd = ::iconv_open("UTF-8", codeset.c_str());
    // An unknown character set is not treated as an error: the text goes back unconverted, as it
    // does below when iconv fails.
    if (cd == iconv_t(-1))
        return text;
    // Room for four bytes of UTF-8 per input byte and four spare: 3 bytes of input get a 16-byte
    // buffer. iconv moves both pointers and counts both remainders down, so afterwards outLeft is
    // the unused tail that the resize cuts off.
    std::string out(text.size() * 4 + 4, '\0');
    char* in = text.data();
    std::size_t inLeft = text.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    // A successful iconv may return a positive count of inexact conversions, so the test is for
    // size_t(-1) and not for zero.
    const bool ok = ::iconv(cd, &in, &inLeft, &outPtr, &outLeft) != std::size_t(-1);
    ::iconv_close(cd);
    if (!ok)
        return text;
    out.resize(out.size() - outLeft);
    return out;
}

// Compares ASCII ranges instead of calling isalpha, whose answer depends on the process's locale.
bool IsAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Declared ahead because Conversion expands nested patterns through Picture, and Picture calls
// Conversion.
std::string Picture(const Locale& locale, std::string_view format, int depth);

// The picture letters for one conversion of a C library pattern; "" for conversions that
// have none (week numbers, time zones).
std::string Conversion(const Locale& locale, char code, bool padded, int depth)
{
    // For numbers, padded chooses the doubled letter, so %d gives dd and %-d gives d. Names such
    // as %a and %B ignore it, and %e, %k and %l, which the C library pads with a space, get the
    // single letter.
    switch (code) {
    case 'd':
        return padded ? "dd" : "d";
    case 'e':
        return "d";
    case 'm':
        return padded ? "MM" : "M";
    case 'b':
    case 'h':
        return "MMM";
    case 'B':
        return "MMMM";
    case 'a':
        return "ddd";
    case 'A':
        return "dddd";
    case 'y':
    case 'g':
        return "yy";
    case 'Y':
    case 'G':
        return "yyyy";
    case 'H':
        return padded ? "HH" : "H";
    case 'k':
        return "H";
    case 'I':
        return padded ? "hh" : "h";
    case 'l':
        return "h";
    case 'M':
        return padded ? "mm" : "m";
    case 'S':
        return padded ? "ss" : "s";
    case 'p':
    case 'P':
        return "tt";
    case 'D':
        return "MM/dd/yy";
    case 'F':
        return "yyyy-MM-dd";
    case 'T':
        return "HH:mm:ss";
    case 'R':
        return "HH:mm";
    // Nested patterns come from locale data, so depth bounds the recursion: PictureFromFormat
    // starts at 0, two levels of nesting are followed, and at depth 2 expansion stops. Without the
    // limit, a D_FMT that contained %x would recurse without end. At the limit %r still yields a
    // fixed twelve-hour picture, as it does for a locale without an AM/PM pattern, while %x, %X
    // and %c yield nothing.
    case 'r': {
        const std::string ampm = Item(locale, T_FMT_AMPM);
        return ampm.empty() || depth > 1 ? "hh:mm:ss tt" : Picture(locale, ampm, depth + 1);
    }
    case 'x':
        // The temporary string from Item lives until Picture has returned, which is what makes
        // passing it as a string_view valid.
        return depth > 1 ? "" : Picture(locale, Item(locale, D_FMT), depth + 1);
    case 'X':
        return depth > 1 ? "" : Picture(locale, Item(locale, T_FMT), depth + 1);
    case 'c':
        return depth > 1 ? "" : Picture(locale, Item(locale, D_T_FMT), depth + 1);
    default:
        return "";
    }
}

// Moves the literal run collected by Picture to the output and empties it for the next run. Bare
// letters would read as picture codes, so a run with a letter, an apostrophe or a non-ASCII byte
// is quoted as a whole: " de " becomes "' de '", while ". " stays bare.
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
        // An apostrophe inside the quotes is doubled, so that it does not end them: "o'clock"
        // becomes "'o''clock'".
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

// Walks the pattern once, collecting literal characters and flushing them before a conversion so
// that the order is kept. In "%-d.%-m.%Y" the '-' clears padded, which gives d, then the run ".",
// then M, "." and yyyy.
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
        // '-' asks for no padding and '_' for spaces, and both select the single letter. The other
        // flags, a width and the E or O modifier have no counterpart in a picture and are skipped,
        // so %Ey is read as %y.
        while (i < format.size() && std::strchr("-_0^#", format[i])) {
            if (format[i] == '-' || format[i] == '_')
                padded = false;
            ++i;
        }
        while (i < format.size() && format[i] >= '0' && format[i] <= '9')
            ++i;
        if (i < format.size() && (format[i] == 'E' || format[i] == 'O'))
            ++i;
        // A pattern that ends inside a conversion drops that piece; the literal text before it is
        // still flushed after the loop.
        if (i >= format.size())
            break;
        const char code = format[i];
        // These three stand for plain characters, so they join the current run and are quoted or
        // left bare together with their neighbours.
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
    // Quotes are skipped along with letters, so "d.M.yyyy" gives "." and "d' de 'MMMM" gives the
    // space inside the quotes.
    for (char c : picture)
        if (!IsAsciiLetter(c) && c != '\'')
            return std::string(1, c);
    return {};
}

// An id such as 0x0C07 splits into 7 for German in the low ten bits and 3 for Austria above them.
// Rows may share an id, as nb and no do with 0x0414; LanguageNameOfId returns the first match, so
// their names must agree.
struct LanguageEntry {
    const char* language;
    const char* country;
    std::uint16_t id;
    const char* name;
    bool languageDefault; // taken for the language when its country is not listed
};

// Language identifiers of the usual languages (primary language in the low ten bits,
// country variant above them) with their English names.
constexpr LanguageEntry kLanguages[] = {
    {"ar", "SA", 0x0401, "Arabic (Saudi Arabia)", true},
    {"bg", "BG", 0x0402, "Bulgarian (Bulgaria)", true},
    {"ca", "ES", 0x0403, "Catalan (Spain)", true},
    {"zh", "TW", 0x0404, "Chinese (Taiwan)", false},
    {"zh", "CN", 0x0804, "Chinese (People's Republic of China)", true},
    {"zh", "HK", 0x0C04, "Chinese (Hong Kong S.A.R.)", false},
    {"zh", "SG", 0x1004, "Chinese (Singapore)", false},
    {"cs", "CZ", 0x0405, "Czech (Czech Republic)", true},
    {"da", "DK", 0x0406, "Danish (Denmark)", true},
    {"de", "DE", 0x0407, "German (Germany)", true},
    {"de", "CH", 0x0807, "German (Switzerland)", false},
    {"de", "AT", 0x0C07, "German (Austria)", false},
    {"de", "LU", 0x1007, "German (Luxembourg)", false},
    {"de", "LI", 0x1407, "German (Liechtenstein)", false},
    {"el", "GR", 0x0408, "Greek (Greece)", true},
    {"en", "US", 0x0409, "English (United States)", true},
    {"en", "GB", 0x0809, "English (United Kingdom)", false},
    {"en", "AU", 0x0C09, "English (Australia)", false},
    {"en", "CA", 0x1009, "English (Canada)", false},
    {"en", "NZ", 0x1409, "English (New Zealand)", false},
    {"en", "IE", 0x1809, "English (Ireland)", false},
    {"en", "ZA", 0x1C09, "English (South Africa)", false},
    {"es", "ES", 0x0C0A, "Spanish (Spain)", true},
    {"es", "MX", 0x080A, "Spanish (Mexico)", false},
    {"fi", "FI", 0x040B, "Finnish (Finland)", true},
    {"fr", "FR", 0x040C, "French (France)", true},
    {"fr", "BE", 0x080C, "French (Belgium)", false},
    {"fr", "CA", 0x0C0C, "French (Canada)", false},
    {"fr", "CH", 0x100C, "French (Switzerland)", false},
    {"fr", "LU", 0x140C, "French (Luxembourg)", false},
    {"he", "IL", 0x040D, "Hebrew (Israel)", true},
    {"hu", "HU", 0x040E, "Hungarian (Hungary)", true},
    {"is", "IS", 0x040F, "Icelandic (Iceland)", true},
    {"it", "IT", 0x0410, "Italian (Italy)", true},
    {"it", "CH", 0x0810, "Italian (Switzerland)", false},
    {"ja", "JP", 0x0411, "Japanese (Japan)", true},
    {"ko", "KR", 0x0412, "Korean (Korea)", true},
    {"nl", "NL", 0x0413, "Dutch (Netherlands)", true},
    {"nl", "BE", 0x0813, "Dutch (Belgium)", false},
    {"nb", "NO", 0x0414, "Norwegian, Bokmål (Norway)", true},
    {"no", "NO", 0x0414, "Norwegian, Bokmål (Norway)", true},
    {"nn", "NO", 0x0814, "Norwegian, Nynorsk (Norway)", true},
    {"pl", "PL", 0x0415, "Polish (Poland)", true},
    {"pt", "BR", 0x0416, "Portuguese (Brazil)", false},
    {"pt", "PT", 0x0816, "Portuguese (Portugal)", true},
    {"ro", "RO", 0x0418, "Romanian (Romania)", true},
    {"ru", "RU", 0x0419, "Russian (Russia)", true},
    {"hr", "HR", 0x041A, "Croatian (Croatia)", true},
    {"sk", "SK", 0x041B, "Slovak (Slovakia)", true},
    {"sq", "AL", 0x041C, "Albanian (Albania)", true},
    {"sv", "SE", 0x041D, "Swedish (Sweden)", true},
    {"sv", "FI", 0x081D, "Swedish (Finland)", false},
    {"th", "TH", 0x041E, "Thai (Thailand)", true},
    {"tr", "TR", 0x041F, "Turkish (Turkey)", true},
    {"uk", "UA", 0x0422, "Ukrainian (Ukraine)", true},
    {"be", "BY", 0x0423, "Belarusian (Belarus)", true},
    {"sl", "SI", 0x0424, "Slovenian (Slovenia)", true},
    {"et", "EE", 0x0425, "Estonian (Estonia)", true},
    {"lv", "LV", 0x0426, "Latvian (Latvia)", true},
    {"lt", "LT", 0x0427, "Lithuanian (Lithuania)", true},
    {"vi", "VN", 0x042A, "Vietnamese (Vietnam)", true},
};

constexpr std::int32_t kUsEnglish = 0x0409;

// Searches twice, since an exact pair must win over the language's default wherever it stands in
// the table: de with AT gives 0x0C07, de with the unlisted BE falls back to 0x0407. An empty
// country also ends at the default row. The comparison is case-sensitive.
std::int32_t IdOf(std::string_view language, std::string_view country)
{
    if (language.empty())
        return 0;
    for (const LanguageEntry& e : kLanguages)
        if (language == e.language && country == e.country)
            return e.id;
    for (const LanguageEntry& e : kLanguages)
        if (language == e.language && e.languageDefault)
            return e.id;
    return 0;
}

// The C library's own locale, whatever its character set.
bool IsCLocale(std::string_view name)
{
    // The prefix test includes the dot, so C.UTF-8 matches but a longer word beginning with C does
    // not.
    return name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0;
}

// Strips trailing blanks and a carriage return first, so that a closing quote is the last
// character, then removes one matching pair of quotes. A lone quote stays, and so do blanks inside
// the quotes.
std::string TrimmedValue(std::string value)
{
    while (!value.empty() && (value.back() == '\r' || value.back() == ' ' || value.back() == '\t'))
        value.pop_back();
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return value;
}

}

// Uses the language and country codes stored in the locale, not its name. The result 0 covers both
// an invalid handle and a language missing from the table.
std::int32_t LanguageId(const Locale& locale)
{
    if (!locale.valid())
        return 0;
    return IdOf(Item(locale, _NL_ADDRESS_LANG_AB), Item(locale, _NL_ADDRESS_COUNTRY_AB2));
}

// Works on the text alone: "cs_CZ.UTF-8" is cut at the dot and split at the underscore into cs and
// CZ. The C names are handled before the split because the table has no row for them.
std::int32_t LanguageIdOfName(std::string_view name)
{
    if (name.empty())
        return 0;
    if (IsCLocale(name))
        return kUsEnglish;
    // language[_COUNTRY][.charset][@modifier]
    const std::string_view base = name.substr(0, name.find_first_of(".@"));
    const std::size_t underscore = base.find('_');
    // Without an underscore substr takes the whole base, so "de" is looked up with an empty
    // country and gets 0x0407.
    const std::string_view language = base.substr(0, underscore);
    const std::string_view country = underscore == std::string_view::npos ? std::string_view() : base.substr(underscore + 1);
    return IdOf(language, country);
}

// The 0 that the lookups return for an unknown language is in no row, so it gives an empty name.
std::string LanguageNameOfId(std::int32_t id)
{
    for (const LanguageEntry& e : kLanguages)
        if (e.id == id)
            return e.name;
    return {};
}

// Takes the first non-empty LANG in file order. A file that cannot be opened yields no lines and
// is passed over, and an empty LANG= lets the search go on.
std::string SystemLocaleName(const std::vector<std::string>& files)
{
    for (const std::string& file : files) {
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line)) {
            // The prefix must start the line, which leaves out commented settings and LANGUAGE=.
            // The 5 below is its length.
            if (line.rfind("LANG=", 0) != 0)
                continue;
            const std::string value = TrimmedValue(line.substr(5));
            if (!value.empty())
                return value;
        }
    }
    return {};
}

// An empty variable counts as unset. setlocale with a null name reports the current locale without
// changing it, and the answer is copied into the returned string.
std::string ProcessLocaleName()
{
    // As the C library picks the language of messages from the environment.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(variable); value && *value)
            return value;
    // A program may have chosen its locale by name rather than through the environment.
    if (const char* current = ::setlocale(LC_MESSAGES, nullptr); current && *current)
        return current;
    return "C";
}

std::int32_t SystemLanguageId(const std::vector<std::string>& systemFiles)
{
    // Many systems (Debian among them) set no system-wide language; the process's own locale
    // is then the best guess at what the machine speaks.
    const std::string system = SystemLocaleName(systemFiles);
    // The process's locale steps in when no file gives a name, not when the name is unknown: an
    // unlisted system language gives 0.
    return LanguageIdOfName(system.empty() ? ProcessLocaleName() : system);
}

std::string PictureFromFormat(const Locale& locale, std::string_view format)
{
    return Picture(locale, format, 0);
}

// Gives nothing for an invalid locale, an unknown number or, for item 1, an unknown language; a
// known item that the locale leaves blank gives an empty string instead.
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
    // Same shift as for the full names: 49 gives (0 + 1) % 7 = 1, Monday, and 55 gives 7 % 7 = 0,
    // Sunday.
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
        // Pads to four lower-case digits: 0x0405 becomes "0405" and 0x040C becomes "040c".
        std::snprintf(hex, sizeof hex, "%04x", static_cast<unsigned>(id));
        return std::string(hex);
    }
    case 0x02: // language
    case 0x1001:
        return text(_NL_IDENTIFICATION_LANGUAGE);
    case 0x04:
        return text(_NL_ADDRESS_LANG_NAME);
    case 0x05:
        return text(_NL_TELEPHONE_INT_PREFIX);
    case 0x06: // country
    case 0x1002:
        return text(_NL_IDENTIFICATION_TERRITORY);
    case 0x07:
        return text(_NL_ADDRESS_COUNTRY_AB3);
    case 0x08:
        return text(_NL_ADDRESS_COUNTRY_NAME);
    case 0x0E:
        return text(RADIXCHAR);
    case 0x0F:
        return text(THOUSEP);
    case 0x14:
        return text(CURRENCY_SYMBOL);
    case 0x15: {
        // The international symbol is a three-letter code followed by a separator, often a space:
        // "EUR " becomes "EUR".
        std::string symbol = text(INT_CURR_SYMBOL);
        while (!symbol.empty() && symbol.back() == ' ')
            symbol.pop_back();
        return symbol;
    }
    case 0x16:
        return text(MON_DECIMAL_POINT);
    case 0x17:
        return text(MON_THOUSANDS_SEP);
    case 0x1D:
        // The separator is derived from the picture, so "d.M.yyyy" gives "." here and "HH:mm:ss"
        // gives ":" for item 0x1E.
        return Separator(PictureFromFormat(locale, Item(locale, D_FMT)));
    case 0x1E:
        return Separator(timeFormat());
    case 0x1F:
        return AsUtf8(locale, PictureFromFormat(locale, Item(locale, D_FMT)));
    case 0x28:
        return text(AM_STR);
    case 0x29:
        return text(PM_STR);
    case 0x50:
        return text(POSITIVE_SIGN);
    case 0x51:
        return text(NEGATIVE_SIGN);
    case 0x59:
        return text(_NL_ADDRESS_LANG_AB);
    case 0x5A:
        return text(_NL_ADDRESS_COUNTRY_AB2);
    case 0x1003:
        return timeFormat();
    default:
        return std::nullopt;
    }
}

}
