/*
 * Answers automation calls with texts of the user's locale and with the system's language. Invoke
 * checks the member, the flags and the arguments, then hands the matching method to Read or
 * ReadWith. Many methods pass an item number to ReturnItem, which loads the locale, fetches the
 * text through LocaleText and returns it; the date and number formats do further work on theirs.
 * SysLanguageID and SysLanguageName ask for the system's default language instead. No locale is
 * kept between calls, so a change of the process's environment shows in the next one.
 */
#include "sysinfo/LocaleSettings.h"

#include "sysinfo/LocaleQueries.h"
#include "sysinfo/ObjectSupport.h"

#include <cstdint>

namespace velbrin {

namespace {

// Error source that Invoke passes on for members without a text of their own.
constexpr std::u16string_view kErrorSource = u"Velbrin.LocaleSettings";

// Numbers of the locale items the members ask for.
constexpr std::int32_t kNativeLanguageName = 4;
constexpr std::int32_t kNativeCountryName = 8;
// These are the decimal forms of the hex cases in LocaleText: 14 is 0x0E, 31 is 0x1F, 4098 is
// 0x1002 and 4099 is 0x1003. The two sides must change together.
constexpr std::int32_t kDecimalSign = 14;
constexpr std::int32_t kThousandsSeparator = 15;
constexpr std::int32_t kCurrencySymbol = 20;
constexpr std::int32_t kShortDate = 31;
// The four bases lie one below their first item, so that adding a number counted from 1 lands on
// it: 41 + 1 = 42 is Monday, and 67 + 12 = 79 is the short name of December.
constexpr std::int32_t kDayNameBase = 41;
constexpr std::int32_t kShortDayNameBase = 48;
constexpr std::int32_t kMonthNameBase = 55;
constexpr std::int32_t kShortMonthNameBase = 67;
constexpr std::int32_t kPositiveSign = 80;
constexpr std::int32_t kNegativeSign = 81;
constexpr std::int32_t kEnglishCountryName = 4098;
constexpr std::int32_t kTimeFormat = 4099;

// Serves both the name lookup in GetIDsOfNames and the membership test in Invoke, so a new member
// needs an entry here as well as a case in Invoke's switch.
constexpr com::Member kMembers[] = {
    {dispid::DateFormat, u"DateFormat"},
    {dispid::TimeFormat, u"TimeFormat"},
    {dispid::NumberFormat, u"NumberFormat"},
    {dispid::ThousandSpecifier, u"ThousandSpecifier"},
    {dispid::DecimalSpecifier, u"DecimalSpecifier"},
    {dispid::CurrencySpecifier, u"CurrencySpecifier"},
    {dispid::SysLanguageID, u"SysLanguageID"},
    {dispid::SysLanguageName, u"SysLanguageName"},
    {dispid::ShortMonthName, u"ShortMonthName"},
    {dispid::MonthName, u"MonthName"},
    {dispid::ShortDayName, u"ShortDayName"},
    {dispid::DayName, u"DayName"},
    {dispid::Country, u"Country"},
    {dispid::LanguageName, u"LanguageName"},
    {dispid::NativeCountryName, u"NativeCountryName"},
    {dispid::PositiveSign, u"PositiveSign"},
    {dispid::NegativeSign, u"NegativeSign"},
};

// The text of one locale item of the user's locale; "" when the item is unknown.
std::string GetLocaleText(std::int32_t type)
{
    // The temporary Locale lives until the end of this expression and LocaleText returns a string
    // of its own, so the result does not depend on the freed locale.
    return locales::LocaleText(locales::Locale::user(), type).value_or(std::string());
}

// Refuses a null result before the locale is loaded. Building the text can throw, so it happens
// inside com::Guarded.
com::Status ReturnItem(std::int32_t type, BStr* result)
{
    if (!result)
        return com::kInvalidPointer;
    return com::Guarded([&] { return ReturnText(GetLocaleText(type), result); });
}

// Item numbers for the short names are summed in 16 bits, as their parameter is.
com::Status ReturnShortItem(std::int32_t base, std::int16_t number, BStr* result)
{
    // The sum is made in 32 bits, where it cannot overflow, and then held against the 16-bit
    // limit: with base 67, 32700 gives 32767 and passes, while 32701 is refused. A negative number
    // needs no check, since the positive base keeps the sum above INT16_MIN.
    const std::int32_t type = base + number;
    if (type > INT16_MAX)
        return com::kOverflow;
    return ReturnItem(type, result);
}

// Folds ASCII letters alone and leaves the bytes of multi-byte UTF-8 characters as they are.
char Fold(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Returns the first match at or after from, or npos. An empty find counts as not found; otherwise
// Replace would match it at one position after another without end.
std::size_t FindNoCase(std::string_view text, std::string_view find, std::size_t from)
{
    if (find.empty() || text.size() < find.size())
        return std::string_view::npos;
    // Adding on the left avoids an unsigned subtraction that could wrap, and it also ends the loop
    // at once when from is at or past the end.
    for (std::size_t i = from; i + find.size() <= text.size(); ++i) {
        std::size_t k = 0;
        while (k < find.size() && Fold(text[i + k]) == Fold(find[k]))
            ++k;
        if (k == find.size())
            return i;
    }
    return std::string_view::npos;
}

}

// Resumes the search behind the inserted text, so a replacement that contains the search text is
// not matched again: YY to YYYY turns "dd.MM.yy" into "dd.MM.YYYY" and stops. Neither view may
// point into text, which changes while they are in use.
void Replace(std::string& text, std::string_view find, std::string_view replacement)
{
    std::size_t at = FindNoCase(text, find, 0);
    while (at != std::string::npos) {
        text.replace(at, find.size(), replacement);
        at = FindNoCase(text, find, at + replacement.size());
    }
}

bool LocaleSettings::Answers(const com::Guid& iid)
{
    return iid == kIidLocaleSettings;
}

// The unnamed interface and locale parameters play no part in the lookup.
com::Status LocaleSettings::GetIDsOfNames(const com::Guid&, const char16_t* const* names, std::uint32_t nameCount,
                                          std::uint32_t, com::DispId* ids)
{
    return com::NamesToIds(kMembers, names, nameCount, ids);
}

com::Status LocaleSettings::Invoke(com::DispId member, const com::Guid&, std::uint32_t, std::uint16_t flags,
                                   com::DispParams* params, com::Variant* result, com::ExceptionInfo* exception,
                                   std::uint32_t* argError)
{
    // A call with neither flag, such as a plain property put, gets the same answer as an unknown
    // member, before its arguments are looked at.
    if (!com::HasMember(kMembers, member) || !(flags & (com::kDispatchMethod | com::kDispatchPropertyGet)))
        return com::kMemberNotFound;
    return com::Guarded([&]() -> com::Status {
        const com::InvokeArguments args(params);
        // The four members that name a month or day take one argument, the others none. The count
        // is checked before args.at(0) is read.
        const bool takesNumber = member == dispid::ShortMonthName || member == dispid::MonthName
                                 || member == dispid::ShortDayName || member == dispid::DayName;
        const std::uint32_t count = takesNumber ? 1 : 0;
        com::Status status = args.check(count, count);
        if (com::Failed(status))
            return status;
        std::int16_t number = 0;
        if (takesNumber) {
            status = com::ShortArgument(args.at(0), number);
            if (com::Failed(status)) {
                // argError is optional for the caller; 0 is the index of the single argument.
                if (argError)
                    *argError = 0;
                return status;
            }
        }

        // The lambda is called on the spot with member, so source is settled before the dispatch.
        // Three members report a text of their own.
        const auto source = [](com::DispId id) -> std::u16string_view {
            switch (id) {
            case dispid::DateFormat:
                return u"CGLocaleInfo GetDateFormat";
            case dispid::NumberFormat:
                return u"CGLocaleInfo GetNumberFormat";
            case dispid::SysLanguageName:
                return u"CGLocaleInfo GetSysLanguageName";
            default:
                return kErrorSource;
            }
        }(member);

        // Read serves the members without an argument, and ReadWith also passes on the number
        // converted above.
        switch (member) {
        case dispid::DateFormat:
            return Read(this, &LocaleSettings::DateFormat, result, exception, source);
        case dispid::TimeFormat:
            return Read(this, &LocaleSettings::TimeFormat, result, exception, source);
        case dispid::NumberFormat:
            return Read(this, &LocaleSettings::NumberFormat, result, exception, source);
        case dispid::ThousandSpecifier:
            return Read(this, &LocaleSettings::ThousandSpecifier, result, exception, source);
        case dispid::DecimalSpecifier:
            return Read(this, &LocaleSettings::DecimalSpecifier, result, exception, source);
        case dispid::CurrencySpecifier:
            return Read(this, &LocaleSettings::CurrencySpecifier, result, exception, source);
        case dispid::SysLanguageID:
            return Read(this, &LocaleSettings::SysLanguageID, result, exception, source);
        case dispid::SysLanguageName:
            return Read(this, &LocaleSettings::SysLanguageName, result, exception, source);
        case dispid::ShortMonthName:
            return ReadWith(this, &LocaleSettings::ShortMonthName, number, result, exception, source);
        case dispid::MonthName:
            return ReadWith(this, &LocaleSettings::MonthName, number, result, exception, source);
        case dispid::ShortDayName:
            return ReadWith(this, &LocaleSettings::ShortDayName, number, result, exception, source);
        case dispid::DayName:
            return ReadWith(this, &LocaleSettings::DayName, number, result, exception, source);
        case dispid::Country:
            return Read(this, &LocaleSettings::Country, result, exception, source);
        case dispid::LanguageName:
            return Read(this, &LocaleSettings::LanguageName, result, exception, source);
        case dispid::NativeCountryName:
            return Read(this, &LocaleSettings::NativeCountryName, result, exception, source);
        case dispid::PositiveSign:
            return Read(this, &LocaleSettings::PositiveSign, result, exception, source);
        case dispid::NegativeSign:
            return Read(this, &LocaleSettings::NegativeSign, result, exception, source);
        default:
            // Meant for an identifier that is listed in kMembers but has no case here.
            return com::kMemberNotFound;
        }
    });
}

// The search for YYYY must come first: without it, the two YY pairs of "d.M.yyyy" would each be
// doubled to eight letters. As matching ignores case, "dd/MM/yy" becomes "dd/MM/YYYY", whereas a
// picture that already has four year letters keeps its lower case.
com::Status LocaleSettings::DateFormat(BStr* result)
{
    if (!result)
        return com::kInvalidPointer;
    return com::Guarded([&] {
        std::string format = GetLocaleText(kShortDate);
        // Two-digit years are shown with four.
        if (FindNoCase(format, "YYYY", 0) == std::string::npos)
            Replace(format, "YY", "YYYY");
        return ReturnText(format, result);
    });
}

// Needs no rework, as LocaleText already delivers a picture: a locale pattern of %T arrives as
// "HH:mm:ss".
com::Status LocaleSettings::TimeFormat(BStr* result)
{
    return ReturnItem(kTimeFormat, result);
}

com::Status LocaleSettings::NumberFormat(BStr* result)
{
    if (!result)
        return com::kInvalidPointer;
    return com::Guarded([&] {
        // One locale serves both lookups, so the two signs come from the same load.
        const locales::Locale locale = locales::Locale::user();
        const auto decimal = locales::LocaleText(locale, kDecimalSign);
        const auto thousands = locales::LocaleText(locale, kThousandsSeparator);
        // Both item numbers are known to LocaleText, so a missing value means that no locale could
        // be loaded; the caller then gets an empty text.
        if (!decimal || !thousands)
            return ReturnText(std::string_view(), result);
        // With "," and "." this gives "###,###.######"; a locale without a thousands separator
        // gives "######.######".
        return ReturnText("###" + *thousands + "###" + *decimal + "######", result);
    });
}

com::Status LocaleSettings::ThousandSpecifier(BStr* result)
{
    return ReturnItem(kThousandsSeparator, result);
}

com::Status LocaleSettings::DecimalSpecifier(BStr* result)
{
    return ReturnItem(kDecimalSign, result);
}

com::Status LocaleSettings::CurrencySpecifier(BStr* result)
{
    return ReturnItem(kCurrencySymbol, result);
}

// Reports the system's default language, which may differ from the user's locale behind the other
// members. An unknown language is stored as 0 and still returns kOk.
com::Status LocaleSettings::SysLanguageID(std::int32_t* result)
{
    if (!result)
        return com::kInvalidPointer;
    *result = locales::SystemLanguageId();
    return com::kOk;
}

// Looks the identifier up in the language table, so the name is in English, and an unknown
// language gives an empty text.
com::Status LocaleSettings::SysLanguageName(BStr* result)
{
    if (!result)
        return com::kInvalidPointer;
    return com::Guarded([&] { return ReturnText(locales::LanguageNameOfId(locales::SystemLanguageId()), result); });
}

// Month 3 becomes item 70, the short name of March. A sum beyond 16 bits is refused with
// kOverflow.
com::Status LocaleSettings::ShortMonthName(std::int16_t iMonthNum, BStr* result)
{
    return ReturnShortItem(kShortMonthNameBase, iMonthNum, result);
}

// The sum is 32-bit, so there is no overflow case as for the short names: 32767 gives item 32822,
// which LocaleText does not know, and the text is empty.
com::Status LocaleSettings::MonthName(std::int16_t iMonthNum, BStr* result)
{
    return ReturnItem(kMonthNameBase + iMonthNum, result);
}

// Day 1 becomes item 49, Monday, and day 7 becomes item 55, Sunday.
com::Status LocaleSettings::ShortDayName(std::int16_t iDayNum, BStr* result)
{
    return ReturnShortItem(kShortDayNameBase, iDayNum, result);
}

// Counts from Monday like ShortDayName, but without its 16-bit limit.
com::Status LocaleSettings::DayName(std::int16_t iDayNum, BStr* result)
{
    return ReturnItem(kDayNameBase + iDayNum, result);
}

// Takes the territory from the locale's identification data, while NativeCountryName reads the
// country name from its address data.
com::Status LocaleSettings::Country(BStr* result)
{
    return ReturnItem(kEnglishCountryName, result);
}

// Comes from the user's locale, unlike SysLanguageName, which goes through the system's language
// identifier.
com::Status LocaleSettings::LanguageName(BStr* result)
{
    return ReturnItem(kNativeLanguageName, result);
}

com::Status LocaleSettings::NativeCountryName(BStr* result)
{
    return ReturnItem(kNativeCountryName, result);
}

// A locale that defines no positive sign gives an empty text, not an error.
com::Status LocaleSettings::PositiveSign(BStr* result)
{
    return ReturnItem(kPositiveSign, result);
}

com::Status LocaleSettings::NegativeSign(BStr* result)
{
    return ReturnItem(kNegativeSign, result);
}

}
