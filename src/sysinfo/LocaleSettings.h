#pragma once
#include "component/ServerModule.h"
#include "sysinfo/ObjectSupport.h"
#include "sysinfo/VelbrinInterfaces.h"

#include <string>
#include <string_view>

namespace velbrin {

// Replaces every `find` in `text` (compared without regard to case) by `replacement`; the
// search goes on behind each replacement, so a replacement holding `find` is not matched again.
void Replace(std::string& text, std::string_view find, std::string_view replacement);

// Regional formats and names of the user's locale; keeps no state.
class LocaleSettings final : public DispatchObject<LocaleSettings, ILocaleSettings> {
public:
    LocaleSettings() = default;

    // The interface ids answered besides IUnknown and IDispatch.
    static bool Answers(const com::Guid& iid);

    com::Status GetIDsOfNames(const com::Guid& reserved, const char16_t* const* names, std::uint32_t nameCount,
                              std::uint32_t localeId, com::DispId* ids) override;
    com::Status Invoke(com::DispId member, const com::Guid& reserved, std::uint32_t localeId, std::uint16_t flags,
                       com::DispParams* params, com::Variant* result, com::ExceptionInfo* exception,
                       std::uint32_t* argError) override;

    com::Status DateFormat(BStr* result) override;
    com::Status TimeFormat(BStr* result) override;
    com::Status NumberFormat(BStr* result) override;
    com::Status ThousandSpecifier(BStr* result) override;
    com::Status DecimalSpecifier(BStr* result) override;
    com::Status CurrencySpecifier(BStr* result) override;
    com::Status SysLanguageID(std::int32_t* result) override;
    com::Status SysLanguageName(BStr* result) override;
    com::Status ShortMonthName(std::int16_t iMonthNum, BStr* result) override;
    com::Status MonthName(std::int16_t iMonthNum, BStr* result) override;
    com::Status ShortDayName(std::int16_t iDayNum, BStr* result) override;
    com::Status DayName(std::int16_t iDayNum, BStr* result) override;
    com::Status Country(BStr* result) override;
    com::Status LanguageName(BStr* result) override;
    com::Status NativeCountryName(BStr* result) override;
    com::Status PositiveSign(BStr* result) override;
    com::Status NegativeSign(BStr* result) override;
};

}
