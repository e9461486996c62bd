// Class LocaleSettings of Velbrin against the locale data this machine has, for a Czech, an
// English and the C locale.
#include "SysinfoTestSupport.h"

#include "component/Creation.h"
#include "sysinfo/VelbrinInterfaces.h"
#include "sysinfo/LocaleQueries.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace velbrin;

namespace {

// One locale and what the component must say in it. The two patterns are checked against the
// `locale` command before the pictures are compared with the component, so a machine with other
// locale data fails on that precondition and not on the conversion.
struct LocaleRow {
    const char* name;
    const char* dateFormat; // the C library's pattern the row expects on this machine
    const char* timeFormat;
    const char16_t* datePicture;
    const char16_t* timePicture;
    const char16_t* languageId; // hex text of the language identifier, "" when none
};

// GoogleTest finds this overload through the type of its argument and prints the locale name in
// its messages; without it a row would show as raw bytes.
void PrintTo(const LocaleRow& row, std::ostream* out)
{
    *out << row.name;
}

// The minus flag drops the padding, so "%-d.%-m.%Y" becomes d.M.yyyy, while a plain %m or %d gives
// two letters, MM or dd. "%r" is the locale's whole 12-hour clock in one specifier and must be
// spelled out, with tt for the designator.
const LocaleRow kLocales[] = {
    {"cs_CZ.UTF-8", "%-d.%-m.%Y", "%H:%M:%S", u"d.M.yyyy", u"HH:mm:ss", u"0405"},
    {"en_US.UTF-8", "%m/%d/%Y", "%r", u"MM/dd/yyyy", u"hh:mm:ss tt", u"0409"},
    // Two year letters become four.
    {"C.UTF-8", "%m/%d/%y", "%H:%M:%S", u"MM/dd/YYYY", u"HH:mm:ss", u""},
};

class LocaleSettingsTest : public ::testing::TestWithParam<LocaleRow> {
protected:
    void SetUp() override
    {
        // The variable is set before the object is created, so the row's locale is in force both
        // at creation and in later calls.
        m_locale.emplace("LC_ALL", QByteArray(GetParam().name));
        ASSERT_EQ(com::CreateInstance(StagedRegistry(), kClsidLocaleSettings, kIidLocaleSettings, m_settings), com::kOk);
    }
    void TearDown() override
    {
        // The order matters: a living object keeps its library loaded, so the pointer goes first,
        // then the library can be unloaded, and the environment is put back last.
        m_settings.reset();
        com::FreeUnusedLibraries();
        m_locale.reset();
    }

    QString name() const { return QString::fromLatin1(GetParam().name); }
    // Calls one text property through a pointer to member. The status check is an EXPECT because
    // an ASSERT cannot stand in a function that returns a value; after a failure the comparison in
    // the caller still runs on whatever text is there.
    QString Text(com::Status (ILocaleSettings::*member)(BStr*))
    {
        com::BString value;
        EXPECT_EQ((m_settings.get()->*member)(value.put()), com::kOk);
        return FromBStr(value);
    }
    // The same for members that take a number. A caller expecting an error passes its status and
    // ignores the returned text.
    QString Text(com::Status (ILocaleSettings::*member)(std::int16_t, BStr*), std::int16_t number,
                 com::Status expected = com::kOk)
    {
        com::BString value;
        EXPECT_EQ((m_settings.get()->*member)(number, value.put()), expected) << number;
        return FromBStr(value);
    }

    // Optional, because the locale name is known only in SetUp and the change must end at a chosen
    // point of TearDown.
    std::optional<ScopedEnvironment> m_locale;
    com::Ptr<ILocaleSettings> m_settings;
};

TEST_P(LocaleSettingsTest, SeparatorsSignsAndCurrencyMatchTheLocale)
{
    // The expected texts come from a child process run in the row's locale, independent of the
    // component under test.
    const QString decimal = LocaleKeyword(name(), QStringLiteral("decimal_point"));
    const QString thousands = LocaleKeyword(name(), QStringLiteral("thousands_sep"));
    EXPECT_EQ(Text(&ILocaleSettings::DecimalSpecifier), decimal);
    EXPECT_EQ(Text(&ILocaleSettings::ThousandSpecifier), thousands);
    // The picture is put together from the locale's own separators: with "," and "." it reads
    // ###,###.######, and with an empty thousands separator the first two groups join to
    // ######.######.
    EXPECT_EQ(Text(&ILocaleSettings::NumberFormat),
              QStringLiteral("###") + thousands + QStringLiteral("###") + decimal + QStringLiteral("######"));
    EXPECT_EQ(Text(&ILocaleSettings::CurrencySpecifier), LocaleKeyword(name(), QStringLiteral("currency_symbol")));
    EXPECT_EQ(Text(&ILocaleSettings::PositiveSign), LocaleKeyword(name(), QStringLiteral("positive_sign")));
    EXPECT_EQ(Text(&ILocaleSettings::NegativeSign), LocaleKeyword(name(), QStringLiteral("negative_sign")));
}

TEST_P(LocaleSettingsTest, MonthAndDayNamesMatchTheLocale)
{
    // The alternative month names are the forms that stand alone. Czech has another form for a
    // month after a day number, which the plain month keyword gives.
    const QStringList months = LocaleList(name(), QStringLiteral("alt_mon"));
    const QStringList shortMonths = LocaleList(name(), QStringLiteral("ab_alt_mon"));
    // The sizes are checked before indexing: a keyword without a value still splits into one empty
    // field, and the loop would read past the end.
    ASSERT_EQ(months.size(), 12);
    ASSERT_EQ(shortMonths.size(), 12);
    // The component counts months from 1 and the list from 0, so month 1 is months[0] and month 12
    // is months[11].
    for (std::int16_t m = 1; m <= 12; ++m) {
        EXPECT_EQ(Text(&ILocaleSettings::MonthName, m), months[m - 1]);
        EXPECT_EQ(Text(&ILocaleSettings::ShortMonthName, m), shortMonths[m - 1]);
    }
    // The C library starts the week on Sunday; day 1 here is Monday.
    const QStringList days = LocaleList(name(), QStringLiteral("day"));
    const QStringList shortDays = LocaleList(name(), QStringLiteral("abday"));
    ASSERT_EQ(days.size(), 7);
    for (std::int16_t d = 1; d <= 7; ++d) {
        // The remainder turns one week into the other: day 1 reads days[1], Monday, and day 7
        // reads days[0], Sunday.
        EXPECT_EQ(Text(&ILocaleSettings::DayName, d), days[d % 7]);
        EXPECT_EQ(Text(&ILocaleSettings::ShortDayName, d), shortDays[d % 7]);
    }
}

// The names are positions in one run of numbered items, and the argument is added to a start
// without a range check. DayName(d) is item 41 + d, ShortDayName 48 + d, MonthName 55 + d and
// ShortMonthName 67 + d. MonthName(13) is therefore item 68, the same as ShortMonthName(1), and
// MonthName(0) is item 55, the same as ShortDayName(7).
TEST_P(LocaleSettingsTest, NumbersOutsideTheRangeNameOtherItems)
{
    const QStringList amPm = LocaleList(name(), QStringLiteral("am_pm"));
    EXPECT_EQ(Text(&ILocaleSettings::MonthName, 13), Text(&ILocaleSettings::ShortMonthName, 1));
    EXPECT_EQ(Text(&ILocaleSettings::DayName, 0), amPm.value(1));  // the afternoon designator
    EXPECT_EQ(Text(&ILocaleSettings::DayName, -1), amPm.value(0)); // the morning one
    EXPECT_EQ(Text(&ILocaleSettings::MonthName, 0), Text(&ILocaleSettings::ShortDayName, 7));
    // The two signs follow the twelve short month names directly, as items 80 and 81.
    EXPECT_EQ(Text(&ILocaleSettings::ShortMonthName, 13), Text(&ILocaleSettings::PositiveSign));
    EXPECT_EQ(Text(&ILocaleSettings::ShortMonthName, 14), Text(&ILocaleSettings::NegativeSign));
    // 41 - 40 gives item 1, the language identifier as hex text; the C locale has none and gives
    // an empty text.
    EXPECT_EQ(QString::fromStdU16String(GetParam().languageId), Text(&ILocaleSettings::DayName, -40)); // item 1
    // Full names do not overflow at either end of the 16-bit range. Item 55 + 32767 = 32822 does
    // not exist and gives an empty text with a success status.
    EXPECT_EQ(Text(&ILocaleSettings::MonthName, 32767), QString());
    EXPECT_EQ(Text(&ILocaleSettings::DayName, -32768), QString());

    // Short names sum their item numbers in 16 bits.
    EXPECT_EQ(Text(&ILocaleSettings::ShortMonthName, 32700), QString());
    Text(&ILocaleSettings::ShortMonthName, 32701, com::kOverflow);
    EXPECT_EQ(Text(&ILocaleSettings::ShortDayName, 32719), QString());
    Text(&ILocaleSettings::ShortDayName, 32720, com::kOverflow);
}

TEST_P(LocaleSettingsTest, DateAndTimeFormatsAsPictures)
{
    // These two are ASSERTs because the pictures in the row hold only for exactly these patterns.
    ASSERT_EQ(LocaleKeyword(name(), QStringLiteral("d_fmt")), QString::fromLatin1(GetParam().dateFormat));
    ASSERT_EQ(LocaleKeyword(name(), QStringLiteral("t_fmt")), QString::fromLatin1(GetParam().timeFormat));
    EXPECT_EQ(Text(&ILocaleSettings::DateFormat), QString::fromStdU16String(GetParam().datePicture));
    EXPECT_EQ(Text(&ILocaleSettings::TimeFormat), QString::fromStdU16String(GetParam().timePicture));
}

TEST_P(LocaleSettingsTest, CountryAndLanguageNames)
{
    // Country and NativeCountryName are compared with different keywords, so mixing them up shows
    // wherever the locale spells the two differently.
    EXPECT_EQ(Text(&ILocaleSettings::Country), LocaleKeyword(name(), QStringLiteral("territory")));
    EXPECT_EQ(Text(&ILocaleSettings::LanguageName), LocaleKeyword(name(), QStringLiteral("lang_name")));
    EXPECT_EQ(Text(&ILocaleSettings::NativeCountryName), LocaleKeyword(name(), QStringLiteral("country_name")));
}

TEST_P(LocaleSettingsTest, InvokeGivesWhatTheTableGives)
{
    // Pairs a dispatch identifier with the member it must reach. Each text is read by both routes,
    // and the two results must agree.
    const struct {
        com::DispId id;
        com::Status (ILocaleSettings::*member)(BStr*);
    } texts[] = {
        {dispid::DateFormat, &ILocaleSettings::DateFormat},
        {dispid::TimeFormat, &ILocaleSettings::TimeFormat},
        {dispid::NumberFormat, &ILocaleSettings::NumberFormat},
        {dispid::ThousandSpecifier, &ILocaleSettings::ThousandSpecifier},
        {dispid::DecimalSpecifier, &ILocaleSettings::DecimalSpecifier},
        {dispid::CurrencySpecifier, &ILocaleSettings::CurrencySpecifier},
        {dispid::SysLanguageName, &ILocaleSettings::SysLanguageName},
        {dispid::Country, &ILocaleSettings::Country},
        {dispid::LanguageName, &ILocaleSettings::LanguageName},
        {dispid::NativeCountryName, &ILocaleSettings::NativeCountryName},
        {dispid::PositiveSign, &ILocaleSettings::PositiveSign},
        {dispid::NegativeSign, &ILocaleSettings::NegativeSign},
    };
    for (const auto& t : texts) {
        com::DispParams none;
        com::ScopedVariant result;
        ASSERT_EQ(m_settings->Invoke(t.id, com::Guid(), 0, com::kDispatchPropertyGet, &none, result.put(), nullptr, nullptr),
                  com::kOk);
        // The type is checked first, because bstrVal may be read only when the variant holds a
        // text.
        ASSERT_EQ(result->vt, com::kVtBStr);
        EXPECT_EQ(QString::fromStdU16String(std::u16string(com::StringView(result->bstrVal))), Text(t.member));
    }

    // The language identifier is a 32-bit number and not a text, so it is compared outside the
    // table.
    std::int32_t id = -1;
    ASSERT_EQ(m_settings->SysLanguageID(&id), com::kOk);
    com::DispParams none;
    com::ScopedVariant number;
    ASSERT_EQ(m_settings->Invoke(dispid::SysLanguageID, com::Guid(), 0, com::kDispatchPropertyGet, &none, number.put(),
                                 nullptr, nullptr),
              com::kOk);
    ASSERT_EQ(number->vt, com::kVtI4);
    EXPECT_EQ(number->lVal, id);

    // Names take their number as any whole type; a failure inside the member is reported as
    // an exception with its source.
    const struct {
        // The value is a double so that one column serves the three number types. `status` is what
        // Invoke returns, `inner` the code it leaves in the exception record. 32701 fits 16 bits,
        // so the member runs and fails itself, giving an exception with an overflow inside. 40000
        // does not fit, so the conversion fails and no exception is filled in. A text is refused
        // even though it reads "3".
        std::uint16_t type;
        double value;
        com::Status status;
        com::Status inner;
    } arguments[] = {
        {com::kVtI2, 3, com::kOk, com::kOk},           {com::kVtI4, 3, com::kOk, com::kOk},
        {com::kVtR8, 3.0, com::kOk, com::kOk},         {com::kVtI4, 32701, com::kException, com::kOverflow},
        {com::kVtI4, 40000, com::kOverflow, com::kOk}, {com::kVtBStr, 0, com::kTypeMismatch, com::kOk},
    };
    for (const auto& a : arguments) {
        com::Variant arg;
        arg.vt = a.type;
        // The field written must match the type tag, since Invoke reads the argument by its tag.
        if (a.type == com::kVtI2)
            arg.iVal = static_cast<std::int16_t>(a.value);
        else if (a.type == com::kVtI4)
            arg.lVal = static_cast<std::int32_t>(a.value);
        else if (a.type == com::kVtR8)
            arg.dblVal = a.value;
        else
            arg.bstrVal = com::AllocString(u"3");
        com::DispParams params;
        params.args = &arg;
        params.argCount = 1;
        com::ScopedVariant result;
        com::ExceptionInfo exception;
        // `params` holds only a pointer to `arg`, so the argument must stay alive and uncleared
        // until the call is over.
        ASSERT_EQ(m_settings->Invoke(dispid::ShortMonthName, com::Guid(), 0, com::kDispatchPropertyGet, &params,
                                     result.put(), &exception, nullptr),
                  a.status)
            << a.type << " " << a.value;
        if (a.status == com::kOk) {
            EXPECT_EQ(QString::fromStdU16String(std::u16string(com::StringView(result->bstrVal))),
                      Text(&ILocaleSettings::ShortMonthName, 3));
        }
        // Checked for all rows: where the member itself did not fail, the record must still hold
        // the success code.
        EXPECT_EQ(exception.scode, a.inner);
        if (a.status == com::kException) {
            EXPECT_EQ(com::StringView(exception.source), u"Velbrin.LocaleSettings");
        }
        // Both records can own texts, the exception its source and the argument the allocated "3",
        // so they are released before the next row.
        com::ClearExceptionInfo(exception);
        com::VariantClear(arg);
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, LocaleSettingsTest, ::testing::ValuesIn(kLocales),
                         [](const ::testing::TestParamInfo<LocaleRow>& info) {
                             // GoogleTest allows only letters, digits and underscores here, so the
                             // name is cut at the dot: "cs_CZ.UTF-8" gives cs_CZ and "C.UTF-8"
                             // gives C. Rows that differ only after the dot would clash.
                             std::string n = info.param.name;
                             return n.substr(0, n.find('.')) == "C" ? std::string("C") : n.substr(0, n.find('.'));
                         });

// The system's default language comes from the system's own setting; where the system sets
// none (as Debian does), from the locale the program runs in.
TEST(LocaleSettingsSystem, SystemLanguageFromTheSystemElseTheProcess)
{
    QByteArray systemLang;
    for (const QString& file : {QStringLiteral("/etc/default/locale"), QStringLiteral("/etc/locale.conf")}) {
        QFile f(file);
        // The first file that names a language wins; a file that cannot be opened is passed over.
        if (!systemLang.isEmpty() || !f.open(QIODevice::ReadOnly))
            continue;
        // A line LANG="cs_CZ.UTF-8" yields cs_CZ.UTF-8. Commented lines do not start with LANG=
        // and drop out, and of several such lines in one file the last counts.
        for (const QByteArray& line : f.readAll().split('\n'))
            if (line.startsWith("LANG="))
                systemLang = line.mid(5).replace('"', "").trimmed();
    }
    // The numbers are the identifiers in decimal: 1033 is hex 0409, 1029 is 0405 and 2057 is 0809.
    // Unlike the language item of the C locale, which is empty, the system language falls back to
    // United States English for C and POSIX.
    const struct {
        const char* process;
        std::int32_t id;
        const char* name;
    } rows[] = {
        {"C", 1033, "English (United States)"},
        {"POSIX", 1033, "English (United States)"},
        {"C.UTF-8", 1033, "English (United States)"},
        {"cs_CZ.UTF-8", 1029, "Czech (Czech Republic)"},
        {"en_GB.UTF-8", 2057, "English (United Kingdom)"},
    };
    for (const auto& row : rows) {
        // Declared before the object, so the variable is restored after the object has gone.
        const ScopedEnvironment process("LC_ALL", row.process);
        com::Ptr<ILocaleSettings> settings;
        ASSERT_EQ(com::CreateInstance(StagedRegistry(), kClsidLocaleSettings, kIidLocaleSettings, settings), com::kOk);
        std::int32_t id = -1;
        com::BString languageName;
        ASSERT_EQ(settings->SysLanguageID(&id), com::kOk);
        ASSERT_EQ(settings->SysLanguageName(languageName.put()), com::kOk);
        if (systemLang.isEmpty()) {
            EXPECT_EQ(id, row.id) << row.process;
            EXPECT_EQ(FromBStr(languageName), QString::fromUtf8(row.name)) << row.process;
        } else {
            // The system's own setting holds whatever the process runs in.
            EXPECT_EQ(id, locales::LanguageIdOfName(systemLang.toStdString())) << systemLang.toStdString();
            // The name is looked up from the number just returned, so the two members must also
            // agree with each other.
            EXPECT_EQ(FromBStr(languageName).toStdString(), locales::LanguageNameOfId(id));
        }
        // Unloading between rows makes the next one start with a freshly loaded library, with
        // nothing carried over from the previous locale.
        settings.reset();
        com::FreeUnusedLibraries();
    }
}

// A number passed by reference through a null pointer is refused, as a text is.
TEST(LocaleSettingsArguments, NullReferenceGivesThePointerError)
{
    com::Ptr<ILocaleSettings> settings;
    ASSERT_EQ(com::CreateInstance(StagedRegistry(), kClsidLocaleSettings, kIidLocaleSettings, settings), com::kOk);
    // Runs the four members that take a number against the three number types, so no combination
    // may read through the null pointer.
    for (const com::DispId member : {dispid::ShortMonthName, dispid::MonthName, dispid::ShortDayName, dispid::DayName}) {
        for (const std::uint16_t type : {com::kVtI2, com::kVtI4, com::kVtR8}) {
            com::Variant arg;
            arg.vt = static_cast<std::uint16_t>(type | com::kVtByRef);
            // The pointer fields of a variant share their storage, so one null serves all three
            // types.
            arg.piVal = nullptr;
            com::DispParams params;
            params.args = &arg;
            params.argCount = 1;
            com::ScopedVariant result;
            // A start value that is no valid position here, so the 0 checked below, the first
            // argument, must have been written by the call.
            std::uint32_t argError = 99;
            EXPECT_EQ(settings->Invoke(member, com::Guid(), 0, com::kDispatchPropertyGet, &params, result.put(), nullptr,
                                       &argError),
                      com::kInvalidPointer)
                << std::hex << member << " " << type;
            EXPECT_EQ(argError, 0u);
            EXPECT_EQ(result->vt, com::kVtEmpty);
        }
    }
    settings.reset();
    com::FreeUnusedLibraries();
}

}
