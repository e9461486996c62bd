#pragma once
#include "component/ServerModule.h"
#include "sysinfo/SystemQueries.h"
#include "sysinfo/ObjectSupport.h"
#include "sysinfo/VelbrinInterfaces.h"

namespace velbrin {

// The operating-system value of a Windows version record. Linux has no such record, so the
// record stays empty and this gives OS_WINDOWS_UNKNOWN there.
constexpr OS_VERSION OsVersionFor(std::int32_t major, std::int32_t minor, std::int32_t platform)
{
    switch (major) {
    case 3:
        return platform == 0 ? OS_WINDOWS_3X : platform == 2 ? OS_WINDOWS_NT3X : OS_WINDOWS_UNKNOWN;
    case 4:
        return platform == 2 ? OS_WINDOWS_NT40 : minor == 0 ? OS_WINDOWS_95 : OS_WINDOWS_98;
    case 5:
        return OS_WINDOWS_2000;
    default:
        return OS_WINDOWS_UNKNOWN;
    }
}

class SystemInfo final : public DispatchObject<SystemInfo, ISystemInfo> {
public:
    SystemInfo() = default;

    // The interface ids answered besides IUnknown and IDispatch.
    static bool Answers(const com::Guid& iid);

    com::Status GetIDsOfNames(const com::Guid& reserved, const char16_t* const* names, std::uint32_t nameCount,
                              std::uint32_t localeId, com::DispId* ids) override;
    com::Status Invoke(com::DispId member, const com::Guid& reserved, std::uint32_t localeId, std::uint16_t flags,
                       com::DispParams* params, com::Variant* result, com::ExceptionInfo* exception,
                       std::uint32_t* argError) override;

    com::Status FreeMegaBytesOnDisk(BStr* Drive, double* result) override;
    com::Status TotalMegaBytesOnDisk(BStr* Drive, double* result) override;
    com::Status HasSoundCard(VariantBool* result) override;
    com::Status ComputerName(BStr* result) override;
    com::Status CurrentUser(BStr* result) override;
    com::Status VolumeName(BStr* Drive, Variant* result) override;
    com::Status OSVersion(OS_VERSION* result) override;
    com::Status DriveType(BStr* Drive, DRIVE_TYPE* result) override;
    com::Status AvailablePhysicalMemory(double* result) override;
    com::Status TotalPhysicalMemory(double* result) override;
    com::Status PercentMemoryFree(double* result) override;
    com::Status AvailablePageFile(double* result) override;
    com::Status PageFileSize(double* result) override;
    com::Status AvailableMemory(double* result) override;
    com::Status TotalMemory(double* result) override;
    com::Status MaxScreenColors(double* result) override;
    com::Status ScreenPixelWidth(std::int16_t* result) override;
    com::Status ScreenPixelHeight(std::int16_t* result) override;
    com::Status ScreenResolution(BStr* result) override;
    com::Status SystemErrorCode(std::int32_t* result) override;
    com::Status WindowsDir(BStr* result) override;
    com::Status SystemDir(BStr* result) override;

private:
    enum class Disk { Free, Total };
    enum class Memory { AvailablePhysical, TotalPhysical, AvailablePageFile, PageFile };
    com::Status DiskMegaBytes(BStr* drive, Disk which, double* result);
    com::Status MemoryMegaBytes(Memory which, double* result);
    com::Status ScreenPixels(bool width, std::int16_t* result);

    // The Windows version record's major and minor version and platform; empty on Linux.
    std::int32_t m_major = 0;
    std::int32_t m_minor = 0;
    std::int32_t m_platform = 0;
    platform::MemoryStatus m_memory;
    std::int32_t m_lastError = 0;
};

static_assert(OsVersionFor(3, 51, 2) == OS_WINDOWS_NT3X);
static_assert(OsVersionFor(3, 10, 0) == OS_WINDOWS_3X);
static_assert(OsVersionFor(3, 10, 1) == OS_WINDOWS_UNKNOWN);
static_assert(OsVersionFor(4, 10, 1) == OS_WINDOWS_98);
static_assert(OsVersionFor(4, 0, 1) == OS_WINDOWS_95);
static_assert(OsVersionFor(4, 0, 2) == OS_WINDOWS_NT40);
static_assert(OsVersionFor(5, 1, 2) == OS_WINDOWS_2000);
static_assert(OsVersionFor(6, 0, 2) == OS_WINDOWS_UNKNOWN);
static_assert(OsVersionFor(0, 0, 0) == OS_WINDOWS_UNKNOWN);

}
