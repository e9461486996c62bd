// Creates both classes of Velbrin through a registry file, reads every member through the
// table of functions and through Invoke, releases them and unloads the library. Exit code 0
// when every call answered as it should; run under valgrind to prove that nothing leaks.
//   velbrin-create REGISTRY
#include "component/Creation.h"
#include "component/RegistryFile.h"
#include "sysinfo/VelbrinInterfaces.h"

#include <cstdio>
#include <string>

namespace {

// Check raises this for each failed test and main reads it once at the end, so a single failure is
// enough for exit code 1.
int g_failures = 0;

// A failed check is reported and counted but does not stop the run, so one run can list several
// failures.
void Check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "velbrin-create: %s failed\n", what);
        ++g_failures;
    }
}

// Accepts whatever com::Succeeded accepts. Where one exact status is required, as with kOverflow
// and kOk below, the callers compare it themselves and use Check.
void CheckStatus(com::Status status, const char* what)
{
    Check(com::Succeeded(status), what);
}

// Every member by dispatch id, with one argument where the member takes one.
void InvokeAll(com::Dispatch* object, std::initializer_list<com::DispId> ids, const com::Variant* argument)
{
    // Parameters, argument, result and exception are made anew for each id, so nothing left by one
    // call reaches the next.
    for (const com::DispId id : ids) {
        com::DispParams params;
        com::Variant arg;
        if (argument) {
            // Each call gets its own copy, which is cleared at the end of the round. The caller's
            // variant stays as it was and remains the caller's to clear.
            com::VariantCopy(arg, *argument);
            params.args = &arg;
            params.argCount = 1;
        }
        com::ScopedVariant result;
        com::ExceptionInfo exception;
        std::uint32_t argError = 0;
        // Both flags are passed so that the same loop can reach an id whether it is exposed as a
        // method or as a property.
        const com::Status status = object->Invoke(id, com::Guid(), 0, com::kDispatchMethod | com::kDispatchPropertyGet,
                                                  &params, result.put(), &exception, &argError);
        CheckStatus(status, "Invoke");
        // Cleared after every call, succeeded or not, because the object may have left strings in
        // it.
        com::ClearExceptionInfo(exception);
        com::VariantClear(arg);
    }
}

// The interface pointers are locals, so they are gone when this returns and main can then ask
// whether the library is still in use.
void ReadSystemInfo(const std::string& registry)
{
    using namespace velbrin;
    com::Ptr<ISystemInfo> info;
    CheckStatus(com::CreateInstance(registry, kClsidSystemInfo, kIidSystemInfo, info), "creating SystemInfo");
    // CheckStatus has already counted the failure, and without an object there is no member to
    // call.
    if (!info)
        return;
    double number = 0;
    com::BString text;
    // The drive is passed by its slot because the call replaces the string: "C" goes in and "C:\"
    // must come back. VolumeName and DriveType below then receive the rewritten form.
    com::BString drive(u"C");
    CheckStatus(info->FreeMegaBytesOnDisk(drive.slot(), &number), "FreeMegaBytesOnDisk");
    Check(drive.view() == u"C:\\", "Drive rewritten");
    // A null drive is a valid argument here and must succeed too.
    CheckStatus(info->TotalMegaBytesOnDisk(nullptr, &number), "TotalMegaBytesOnDisk");
    VariantBool sound = VariantBool::False;
    CheckStatus(info->HasSoundCard(&sound), "HasSoundCard");
    CheckStatus(info->ComputerName(text.put()), "ComputerName");
    CheckStatus(info->CurrentUser(text.put()), "CurrentUser");
    com::ScopedVariant volume;
    CheckStatus(info->VolumeName(drive.slot(), volume.put()), "VolumeName");
    OS_VERSION os = OS_WINDOWS_2000;
    CheckStatus(info->OSVersion(&os), "OSVersion");
    DRIVE_TYPE type = DRIVE_FIXED;
    CheckStatus(info->DriveType(drive.slot(), &type), "DriveType");
    // These eight members share one signature, so a list of member pointers covers them. A failure
    // in any of them is reported under the same text.
    for (auto member : {&ISystemInfo::AvailablePhysicalMemory, &ISystemInfo::TotalPhysicalMemory,
                        &ISystemInfo::PercentMemoryFree, &ISystemInfo::AvailablePageFile, &ISystemInfo::PageFileSize,
                        &ISystemInfo::AvailableMemory, &ISystemInfo::TotalMemory, &ISystemInfo::MaxScreenColors})
        CheckStatus((info.get()->*member)(&number), "memory or screen member");
    std::int16_t pixels = 0;
    CheckStatus(info->ScreenPixelWidth(&pixels), "ScreenPixelWidth");
    CheckStatus(info->ScreenPixelHeight(&pixels), "ScreenPixelHeight");
    CheckStatus(info->ScreenResolution(text.put()), "ScreenResolution");
    std::int32_t error = 0;
    CheckStatus(info->SystemErrorCode(&error), "SystemErrorCode");
    CheckStatus(info->WindowsDir(text.put()), "WindowsDir");
    CheckStatus(info->SystemDir(text.put()), "SystemDir");

    // The same members again, now through Invoke. Those that need a drive are left for the second
    // call, which supplies one.
    InvokeAll(info.get(),
              {dispid::HasSoundCard, dispid::ComputerName, dispid::CurrentUser, dispid::OSVersion,
               dispid::AvailablePhysicalMemory, dispid::TotalPhysicalMemory, dispid::PercentMemoryFree,
               dispid::AvailablePageFile, dispid::PageFileSize, dispid::AvailableMemory, dispid::TotalMemory,
               dispid::MaxScreenColors, dispid::ScreenPixelWidth, dispid::ScreenPixelHeight, dispid::ScreenResolution,
               dispid::SystemErrorCode, dispid::WindowsDir, dispid::SystemDir},
              nullptr);
    // The drive travels as a string by value here, in the form "C:", so there is no caller's slot
    // to rewrite as in the direct calls. This variant owns the string until VariantClear below.
    com::Variant byValue;
    byValue.vt = com::kVtBStr;
    byValue.bstrVal = com::AllocString(u"C:");
    InvokeAll(info.get(), {dispid::FreeMegaBytesOnDisk, dispid::TotalMegaBytesOnDisk, dispid::VolumeName, dispid::DriveType},
              &byValue);
    com::VariantClear(byValue);

    // The same object must also answer to the earlier interface id. The pointer is only obtained
    // and released; no member is called through it.
    com::Ptr<ISystemInfo> first;
    CheckStatus(info.query(kIidSystemInfoFirst, first), "earlier interface");
}

void ReadLocaleSettings(const std::string& registry)
{
    using namespace velbrin;
    com::Ptr<ILocaleSettings> locale;
    CheckStatus(com::CreateInstance(registry, kClsidLocaleSettings, kIidLocaleSettings, locale), "creating LocaleSettings");
    if (!locale)
        return;
    com::BString text;
    for (auto member :
         {&ILocaleSettings::DateFormat, &ILocaleSettings::TimeFormat, &ILocaleSettings::NumberFormat,
          &ILocaleSettings::ThousandSpecifier, &ILocaleSettings::DecimalSpecifier, &ILocaleSettings::CurrencySpecifier,
          &ILocaleSettings::SysLanguageName, &ILocaleSettings::Country, &ILocaleSettings::LanguageName,
          &ILocaleSettings::NativeCountryName, &ILocaleSettings::PositiveSign, &ILocaleSettings::NegativeSign})
        CheckStatus((locale.get()->*member)(text.put()), "locale text member");
    std::int32_t id = 0;
    CheckStatus(locale->SysLanguageID(&id), "SysLanguageID");
    // Index 1 is valid for months and days alike, so one loop serves all four.
    for (auto member : {&ILocaleSettings::ShortMonthName, &ILocaleSettings::MonthName, &ILocaleSettings::ShortDayName,
                        &ILocaleSettings::DayName})
        CheckStatus((locale.get()->*member)(1, text.put()), "locale name member");
    // A month number far out of range must give exactly kOverflow. The call is meant to fail, so
    // CheckStatus would be the wrong test.
    Check((locale->ShortMonthName(32701, text.put())) == com::kOverflow, "ShortMonthName overflow");

    InvokeAll(locale.get(),
              {dispid::DateFormat, dispid::TimeFormat, dispid::NumberFormat, dispid::ThousandSpecifier,
               dispid::DecimalSpecifier, dispid::CurrencySpecifier, dispid::SysLanguageID, dispid::SysLanguageName,
               dispid::Country, dispid::LanguageName, dispid::NativeCountryName, dispid::PositiveSign, dispid::NegativeSign},
              nullptr);
    // An integer variant owns no memory, so unlike the string above it needs no clearing.
    com::Variant month;
    month.vt = com::kVtI4;
    month.lVal = 2;
    InvokeAll(locale.get(), {dispid::ShortMonthName, dispid::MonthName, dispid::ShortDayName, dispid::DayName}, &month);
}

}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: velbrin-create REGISTRY\n");
        // Wrong usage gives 2, which keeps it apart from a failed check, which gives 1.
        return 2;
    }
    const std::string registry = argv[1];
    // Both readers must return before the unload checks, since an object still alive would keep
    // the library in use.
    ReadSystemInfo(registry);
    ReadLocaleSettings(registry);

    com::RegistryFile file;
    Check(file.load(registry), "reading the registry");
    const std::string library = com::InprocServerPath(file, velbrin::kClsidSystemInfo);
    // Compared with kOk itself: in COM the answer "not yet" is S_FALSE, which counts as success
    // and would slip through CheckStatus.
    Check(com::LibraryCanUnloadNow(library) == com::kOk, "DllCanUnloadNow after release");
    // Exactly one library may be unloaded, so both classes have to come from the same one.
    Check(com::FreeUnusedLibraries() == 1, "unloading the library");
    return g_failures == 0 ? 0 : 1;
}
