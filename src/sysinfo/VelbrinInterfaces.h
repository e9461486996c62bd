#pragma once
// The identity of the library Velbrin as its clients see it: class and interface
// identifiers, the two interfaces with their members in table order, their dispatch ids and
// the enumerations. Clients include this header only; they never link the library and never
// name its file: they create the classes by identifier through the component layer.
#include "component/AutomationString.h"
#include "component/Dispatch.h"

#include <cstdint>

namespace velbrin {

using com::BStr;
using com::DispId;
using com::Guid;
using com::Status;
using com::Variant;
using com::VariantBool;

// Type library "Velbrin", version 2.1, locale neutral.
inline constexpr Guid kLibraryId{0x94F7C566, 0x7991, 0x4290, {0xA0, 0xB8, 0x48, 0x41, 0x00, 0x9A, 0xA4, 0x64}};
inline constexpr std::uint16_t kLibraryMajor = 2;
inline constexpr std::uint16_t kLibraryMinor = 1;

// Class SystemInfo (type version 1.1), its interface _SystemInfo and the interface of the
// first version, which lacks the last two members.
inline constexpr Guid kClsidSystemInfo{0x0A35CDC2, 0x917B, 0x418D, {0x93, 0xC5, 0x6D, 0x6E, 0x06, 0x82, 0xFC, 0xB6}};
inline constexpr Guid kIidSystemInfo{0x91E7D7E4, 0xC81B, 0x4816, {0xBE, 0xAE, 0xD7, 0xFE, 0x37, 0x75, 0x6B, 0x0F}};
inline constexpr Guid kIidSystemInfoFirst{0x959DD010, 0x26AF, 0x4858, {0x99, 0x94, 0xA9, 0x9C, 0x5F, 0x7B, 0x7B, 0xE2}};

// Class LocaleSettings (type version 1.0) and its interface _LocaleSettings.
inline constexpr Guid kClsidLocaleSettings{0xF231B700, 0x2B7F, 0x4020, {0xB4, 0x21, 0xE1, 0xA9, 0x13, 0xB6, 0xA2, 0x95}};
inline constexpr Guid kIidLocaleSettings{0xAE5CD045, 0xF967, 0x4B8C, {0xB0, 0x30, 0x5A, 0x61, 0x78, 0x46, 0xDD, 0x94}};

// The two enumerations' type identifiers.
inline constexpr Guid kTypeIdDriveType{0xB006EFA1, 0x47AD, 0x455E, {0xA9, 0xBD, 0x11, 0x88, 0x95, 0x9C, 0xC4, 0x1B}};
inline constexpr Guid kTypeIdOsVersion{0x7E4BBEFA, 0x2CC1, 0x4377, {0xB5, 0x15, 0xEA, 0xBF, 0xBA, 0x29, 0xEB, 0x09}};

enum OS_VERSION : std::int32_t {
    OS_WINDOWS_UNKNOWN = 0,
    OS_WINDOWS_3X = 1,
    OS_WINDOWS_95 = 2,
    OS_WINDOWS_98 = 3,
    OS_WINDOWS_NT3X = 4,
    OS_WINDOWS_NT40 = 5,
    OS_WINDOWS_2000 = 6,
};

// 0 (the type cannot be determined) has no name but can be returned.
enum DRIVE_TYPE : std::int32_t {
    DRIVE_DOESNT_EXIST = 1,
    DRIVE_REMOVABLE = 2,
    DRIVE_FIXED = 3,
    DRIVE_REMOTE = 4,
    DRIVE_CDROM = 5,
    DRIVE_RAMDISK = 6,
};

// Registered as "_SystemInfo". Members taking a Drive rewrite it in place (a bare letter
// becomes "C:\"); a null Drive means the default "C:\" where the member allows one.
class ISystemInfo : public com::Dispatch {
public:
    virtual Status FreeMegaBytesOnDisk(BStr* Drive, double* result) = 0;
    virtual Status TotalMegaBytesOnDisk(BStr* Drive, double* result) = 0;
    virtual Status HasSoundCard(VariantBool* result) = 0;
    virtual Status ComputerName(BStr* result) = 0;
    virtual Status CurrentUser(BStr* result) = 0;
    virtual Status VolumeName(BStr* Drive, Variant* result) = 0;
    virtual Status OSVersion(OS_VERSION* result) = 0;
    virtual Status DriveType(BStr* Drive, DRIVE_TYPE* result) = 0;
    virtual Status AvailablePhysicalMemory(double* result) = 0;
    virtual Status TotalPhysicalMemory(double* result) = 0;
    virtual Status PercentMemoryFree(double* result) = 0;
    virtual Status AvailablePageFile(double* result) = 0;
    virtual Status PageFileSize(double* result) = 0;
    virtual Status AvailableMemory(double* result) = 0;
    virtual Status TotalMemory(double* result) = 0;
    virtual Status MaxScreenColors(double* result) = 0;
    virtual Status ScreenPixelWidth(std::int16_t* result) = 0;
    virtual Status ScreenPixelHeight(std::int16_t* result) = 0;
    virtual Status ScreenResolution(BStr* result) = 0;
    virtual Status SystemErrorCode(std::int32_t* result) = 0;
    // Not in the first version of the interface.
    virtual Status WindowsDir(BStr* result) = 0;
    virtual Status SystemDir(BStr* result) = 0;

protected:
    ~ISystemInfo() = default;
};

// Registered as "_LocaleSettings".
class ILocaleSettings : public com::Dispatch {
public:
    virtual Status DateFormat(BStr* result) = 0;
    virtual Status TimeFormat(BStr* result) = 0;
    virtual Status NumberFormat(BStr* result) = 0;
    virtual Status ThousandSpecifier(BStr* result) = 0;
    virtual Status DecimalSpecifier(BStr* result) = 0;
    virtual Status CurrencySpecifier(BStr* result) = 0;
    virtual Status SysLanguageID(std::int32_t* result) = 0;
    virtual Status SysLanguageName(BStr* result) = 0;
    virtual Status ShortMonthName(std::int16_t iMonthNum, BStr* result) = 0;
    virtual Status MonthName(std::int16_t iMonthNum, BStr* result) = 0;
    virtual Status ShortDayName(std::int16_t iDayNum, BStr* result) = 0;
    virtual Status DayName(std::int16_t iDayNum, BStr* result) = 0;
    virtual Status Country(BStr* result) = 0;
    virtual Status LanguageName(BStr* result) = 0;
    virtual Status NativeCountryName(BStr* result) = 0;
    virtual Status PositiveSign(BStr* result) = 0;
    virtual Status NegativeSign(BStr* result) = 0;

protected:
    ~ILocaleSettings() = default;
};

// Dispatch ids of the members, for clients that call through Invoke.
namespace dispid {
inline constexpr DispId FreeMegaBytesOnDisk = 0x6003000B;
inline constexpr DispId TotalMegaBytesOnDisk = 0x6003000C;
inline constexpr DispId HasSoundCard = 0x68030008;
inline constexpr DispId ComputerName = 0x68030007;
inline constexpr DispId CurrentUser = 0x68030006;
inline constexpr DispId VolumeName = 0x6003000E;
inline constexpr DispId OSVersion = 0x68030005;
inline constexpr DispId DriveType = 0x6003000F;
inline constexpr DispId AvailablePhysicalMemory = 0x60030010;
inline constexpr DispId TotalPhysicalMemory = 0x60030011;
inline constexpr DispId PercentMemoryFree = 0x60030012;
inline constexpr DispId AvailablePageFile = 0x60030013;
inline constexpr DispId PageFileSize = 0x60030014;
inline constexpr DispId AvailableMemory = 0x60030015;
inline constexpr DispId TotalMemory = 0x60030016;
inline constexpr DispId MaxScreenColors = 0x68030004;
inline constexpr DispId ScreenPixelWidth = 0x68030003;
inline constexpr DispId ScreenPixelHeight = 0x68030002;
inline constexpr DispId ScreenResolution = 0x68030001;
inline constexpr DispId SystemErrorCode = 0x68030000;
inline constexpr DispId WindowsDir = 0x60030018;
inline constexpr DispId SystemDir = 0x60030019;

inline constexpr DispId DateFormat = 0x68030021;
inline constexpr DispId TimeFormat = 0x68030020;
inline constexpr DispId NumberFormat = 0x6803001F;
inline constexpr DispId ThousandSpecifier = 0x6803001E;
inline constexpr DispId DecimalSpecifier = 0x6803001D;
inline constexpr DispId CurrencySpecifier = 0x6803001C;
inline constexpr DispId SysLanguageID = 0x6803001B;
inline constexpr DispId SysLanguageName = 0x6803001A;
inline constexpr DispId ShortMonthName = 0x68030019;
inline constexpr DispId MonthName = 0x68030018;
inline constexpr DispId ShortDayName = 0x68030017;
inline constexpr DispId DayName = 0x68030016;
inline constexpr DispId Country = 0x68030015;
inline constexpr DispId LanguageName = 0x68030014;
inline constexpr DispId NativeCountryName = 0x68030013;
inline constexpr DispId PositiveSign = 0x68030012;
inline constexpr DispId NegativeSign = 0x68030011;
}

}
