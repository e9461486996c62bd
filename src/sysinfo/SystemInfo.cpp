#include "sysinfo/SystemInfo.h"

#include "sysinfo/ObjectSupport.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <string>

namespace velbrin {

namespace {

constexpr std::u16string_view kErrorSource = u"Velbrin.SystemInfo";
constexpr std::u16string_view kDefaultDrive = u"C:\\";

constexpr com::Member kMembers[] = {
    {dispid::FreeMegaBytesOnDisk, u"FreeMegaBytesOnDisk"},
    {dispid::TotalMegaBytesOnDisk, u"TotalMegaBytesOnDisk"},
    {dispid::HasSoundCard, u"HasSoundCard"},
    {dispid::ComputerName, u"ComputerName"},
    {dispid::CurrentUser, u"CurrentUser"},
    {dispid::VolumeName, u"VolumeName"},
    {dispid::OSVersion, u"OSVersion"},
    {dispid::DriveType, u"DriveType"},
    {dispid::AvailablePhysicalMemory, u"AvailablePhysicalMemory"},
    {dispid::TotalPhysicalMemory, u"TotalPhysicalMemory"},
    {dispid::PercentMemoryFree, u"PercentMemoryFree"},
    {dispid::AvailablePageFile, u"AvailablePageFile"},
    {dispid::PageFileSize, u"PageFileSize"},
    {dispid::AvailableMemory, u"AvailableMemory"},
    {dispid::TotalMemory, u"TotalMemory"},
    {dispid::MaxScreenColors, u"MaxScreenColors"},
    {dispid::ScreenPixelWidth, u"ScreenPixelWidth"},
    {dispid::ScreenPixelHeight, u"ScreenPixelHeight"},
    {dispid::ScreenResolution, u"ScreenResolution"},
    {dispid::SystemErrorCode, u"SystemErrorCode"},
    {dispid::WindowsDir, u"WindowsDir"},
    {dispid::SystemDir, u"SystemDir"},
};

// The errno of a failed query as the member's error code; never 0 for a failure.
std::int32_t SystemError()
{
    return errno ? errno : EIO;
}

// A Drive of one character gets ":\", one of two ending in ":" gets "\"; the caller's text
// is rewritten. A null Drive stands for the default; the text to query is returned.
com::Status NormaliseDrive(BStr* drive, std::u16string& text)
{
    if (!drive) {
        text = kDefaultDrive;
        return com::kOk;
    }
    text = com::StringView(*drive);
    const std::size_t before = text.size();
    if (text.size() == 1)
        text += u":\\";
    else if (text.size() == 2 && text[1] == u':')
        text += u"\\";
    if (text.size() != before) {
        BStr rewritten = com::AllocString(text);
        if (!rewritten)
            return com::kOutOfMemory;
        com::FreeString(*drive);
        *drive = rewritten;
    }
    return com::kOk;
}

// Two of the memory figures through the interface (a derived object may answer them), the
// second asked only when the first succeeded.
com::Status TwoFigures(ISystemInfo* self, com::Status (ISystemInfo::*first)(double*), double* a,
                       com::Status (ISystemInfo::*second)(double*), double* b)
{
    const com::Status status = (self->*first)(a);
    return com::Succeeded(status) ? (self->*second)(b) : status;
}

}

bool SystemInfo::Answers(const com::Guid& iid)
{
    // The first version's interface is this one without its last two members, so the same
    // table serves both.
    return iid == kIidSystemInfo || iid == kIidSystemInfoFirst;
}

com::Status SystemInfo::GetIDsOfNames(const com::Guid&, const char16_t* const* names, std::uint32_t nameCount, std::uint32_t,
                                      com::DispId* ids)
{
    return com::NamesToIds(kMembers, names, nameCount, ids);
}

com::Status SystemInfo::Invoke(com::DispId member, const com::Guid&, std::uint32_t, std::uint16_t flags,
                               com::DispParams* params, com::Variant* result, com::ExceptionInfo* exception,
                               std::uint32_t* argError)
{
    if (!com::HasMember(kMembers, member) || !(flags & (com::kDispatchMethod | com::kDispatchPropertyGet)))
        return com::kMemberNotFound;
    return com::Guarded([&]() -> com::Status {
        const com::InvokeArguments args(params);
        const bool takesDrive = member == dispid::FreeMegaBytesOnDisk || member == dispid::TotalMegaBytesOnDisk
                                || member == dispid::VolumeName || member == dispid::DriveType;
        const bool driveRequired = member == dispid::DriveType;
        com::Status status = args.check(0, takesDrive ? 1 : 0);
        if (com::Failed(status))
            return status;

        com::BString copy;
        BStr* drive = nullptr;
        if (takesDrive) {
            status = driveRequired && !args.at(0) ? com::kParamNotOptional
                                                  : com::TextArgumentSlot(args.at(0), kDefaultDrive, copy, drive);
            if (com::Failed(status)) {
                if (argError)
                    *argError = 0;
                return status;
            }
        }

        switch (member) {
        case dispid::FreeMegaBytesOnDisk:
            return ReadWith(this, &SystemInfo::FreeMegaBytesOnDisk, drive, result, exception, kErrorSource);
        case dispid::TotalMegaBytesOnDisk:
            return ReadWith(this, &SystemInfo::TotalMegaBytesOnDisk, drive, result, exception, kErrorSource);
        case dispid::HasSoundCard:
            return Read(this, &SystemInfo::HasSoundCard, result, exception, kErrorSource);
        case dispid::ComputerName:
            return Read(this, &SystemInfo::ComputerName, result, exception, kErrorSource);
        case dispid::CurrentUser:
            return Read(this, &SystemInfo::CurrentUser, result, exception, kErrorSource);
        case dispid::VolumeName:
            return ReadWith(this, &SystemInfo::VolumeName, drive, result, exception, kErrorSource);
        case dispid::OSVersion:
            return Read(this, &SystemInfo::OSVersion, result, exception, kErrorSource);
        case dispid::DriveType:
            return ReadWith(this, &SystemInfo::DriveType, drive, result, exception, kErrorSource);
        case dispid::AvailablePhysicalMemory:
            return Read(this, &SystemInfo::AvailablePhysicalMemory, result, exception, kErrorSource);
        case dispid::TotalPhysicalMemory:
            return Read(this, &SystemInfo::TotalPhysicalMemory, result, exception, kErrorSource);
        case dispid::PercentMemoryFree:
            return Read(this, &SystemInfo::PercentMemoryFree, result, exception, kErrorSource);
        case dispid::AvailablePageFile:
            return Read(this, &SystemInfo::AvailablePageFile, result, exception, kErrorSource);
        case dispid::PageFileSize:
            return Read(this, &SystemInfo::PageFileSize, result, exception, kErrorSource);
        case dispid::AvailableMemory:
            return Read(this, &SystemInfo::AvailableMemory, result, exception, kErrorSource);
        case dispid::TotalMemory:
            return Read(this, &SystemInfo::TotalMemory, result, exception, kErrorSource);
        case dispid::MaxScreenColors:
            return Read(this, &SystemInfo::MaxScreenColors, result, exception, kErrorSource);
        case dispid::ScreenPixelWidth:
            return Read(this, &SystemInfo::ScreenPixelWidth, result, exception, kErrorSource);
        case dispid::ScreenPixelHeight:
            return Read(this, &SystemInfo::ScreenPixelHeight, result, exception, kErrorSource);
        case dispid::ScreenResolution:
            return Read(this, &SystemInfo::ScreenResolution, result, exception, kErrorSource);
        case dispid::SystemErrorCode:
            return Read(this, &SystemInfo::SystemErrorCode, result, exception, kErrorSource);
        case dispid::WindowsDir:
            return Read(this, &SystemInfo::WindowsDir, result, exception, kErrorSource);
        case dispid::SystemDir:
            return Read(this, &SystemInfo::SystemDir, result, exception, kErrorSource);
        default:
            return com::kMemberNotFound;
        }
    });
}

// ---- Disks

com::Status SystemInfo::DiskMegaBytes(BStr* drive, Disk which, double* result)
{
    if (!result)
        return com::kInvalidPointer;
    return com::Guarded([&]() -> com::Status {
        std::u16string text;
        const com::Status status = NormaliseDrive(drive, text);
        if (com::Failed(status))
            return status;
        // A drive that cannot be read has no clusters and gives 0; the error code stays.
        platform::DiskSpace space;
        platform::QueryDiskSpace(platform::DrivePath(text), space);
        if (space.bytesPerCluster > INT32_MAX)
            return com::kOverflow;
        const double clusters = static_cast<double>(which == Disk::Free ? space.freeClusters : space.totalClusters);
        *result = RoundHalfAway(static_cast<double>(space.bytesPerCluster) / 1024.0 / 1024.0 * clusters, 2);
        return com::kOk;
    });
}

com::Status SystemInfo::FreeMegaBytesOnDisk(BStr* Drive, double* result)
{
    return DiskMegaBytes(Drive, Disk::Free, result);
}

com::Status SystemInfo::TotalMegaBytesOnDisk(BStr* Drive, double* result)
{
    return DiskMegaBytes(Drive, Disk::Total, result);
}

com::Status SystemInfo::VolumeName(BStr* Drive, Variant* result)
{
    if (!result)
        return com::kInvalidPointer;
    return com::Guarded([&]() -> com::Status {
        m_lastError = 0;
        std::u16string text;
        const com::Status status = NormaliseDrive(Drive, text);
        if (com::Failed(status))
            return status;
        *result = Variant();
        std::string label;
        if (!platform::QueryVolumeLabel(platform::DrivePath(text), label)) {
            m_lastError = SystemError();
            return com::kOk;
        }
        BStr owned = nullptr;
        const com::Status made = ReturnText(label, &owned);
        if (com::Failed(made))
            return made;
        result->vt = com::kVtBStr;
        result->bstrVal = owned;
        return com::kOk;
    });
}

com::Status SystemInfo::DriveType(BStr* Drive, DRIVE_TYPE* result)
{
    if (!Drive || !result)
        return com::kInvalidPointer;
    return com::Guarded([&]() -> com::Status {
        m_lastError = 0;
        std::u16string text;
        const com::Status status = NormaliseDrive(Drive, text);
        if (com::Failed(status))
            return status;
        errno = 0;
        const std::int32_t type = platform::QueryDriveType(platform::DrivePath(text));
        if (type == DRIVE_DOESNT_EXIST)
            m_lastError = SystemError();
        *result = static_cast<DRIVE_TYPE>(type);
        return com::kOk;
    });
}

// ---- Names, system, sound

com::Status SystemInfo::HasSoundCard(VariantBool* result)
{
    if (!result)
        return com::kInvalidPointer;
    m_lastError = 0;
    int devices = 0;
    if (!platform::QueryWaveOutputDevices(platform::kSoundFolder, devices))
        m_lastError = SystemError();
    *result = devices > 0 ? VariantBool::True : VariantBool::False;
    return com::kOk;
}

com::Status SystemInfo::ComputerName(BStr* result)
{
    if (!result)
        return com::kInvalidPointer;
    return com::Guarded([&] {
        m_lastError = 0;
        std::string name;
        if (!platform::QueryComputerName(name)) {
            m_lastError = SystemError();
            name.clear();
        }
        return ReturnText(name, result);
    });
}

com::Status SystemInfo::CurrentUser(BStr* result)
{
    if (!result)
        return com::kInvalidPointer;
    return com::Guarded([&] {
        m_lastError = 0;
        std::string name;
        if (!platform::QueryUserName(name)) {
            m_lastError = SystemError();
            name.clear();
        }
        return ReturnText(name, result);
    });
}

com::Status SystemInfo::OSVersion(OS_VERSION* result)
{
    if (!result)
        return com::kInvalidPointer;
    m_lastError = 0;
    *result = OsVersionFor(m_major, m_minor, m_platform);
    return com::kOk;
}

com::Status SystemInfo::WindowsDir(BStr* result)
{
    return com::Guarded([&] { return ReturnText(platform::WindowsFolder(), result); });
}

com::Status SystemInfo::SystemDir(BStr* result)
{
    return com::Guarded([&] { return ReturnText(platform::SystemFolder(), result); });
}

com::Status SystemInfo::SystemErrorCode(std::int32_t* result)
{
    if (!result)
        return com::kInvalidPointer;
    *result = m_lastError;
    return com::kOk;
}

// ---- Memory

com::Status SystemInfo::MemoryMegaBytes(Memory which, double* result)
{
    if (!result)
        return com::kInvalidPointer;
    return com::Guarded([&] {
        m_lastError = 0;
        m_memory = platform::MemoryStatus();
        if (!platform::QueryMemoryStatus(m_memory))
            m_lastError = SystemError();
        std::uint64_t bytes = 0;
        switch (which) {
        case Memory::AvailablePhysical:
            bytes = m_memory.availablePhysical;
            break;
        case Memory::TotalPhysical:
            bytes = m_memory.totalPhysical;
            break;
        case Memory::AvailablePageFile:
            bytes = m_memory.availablePageFile;
            break;
        case Memory::PageFile:
            bytes = m_memory.totalPageFile;
            break;
        }
        *result = BytesToMegaBytes(static_cast<double>(bytes));
        return com::kOk;
    });
}

com::Status SystemInfo::AvailablePhysicalMemory(double* result)
{
    return MemoryMegaBytes(Memory::AvailablePhysical, result);
}

com::Status SystemInfo::TotalPhysicalMemory(double* result)
{
    return MemoryMegaBytes(Memory::TotalPhysical, result);
}

com::Status SystemInfo::AvailablePageFile(double* result)
{
    return MemoryMegaBytes(Memory::AvailablePageFile, result);
}

com::Status SystemInfo::PageFileSize(double* result)
{
    return MemoryMegaBytes(Memory::PageFile, result);
}

com::Status SystemInfo::AvailableMemory(double* result)
{
    if (!result)
        return com::kInvalidPointer;
    double pageFile = 0, physical = 0;
    const com::Status status = TwoFigures(this, &ISystemInfo::AvailablePageFile, &pageFile,
                                          &ISystemInfo::AvailablePhysicalMemory, &physical);
    if (com::Succeeded(status))
        *result = pageFile + physical;
    return status;
}

com::Status SystemInfo::TotalMemory(double* result)
{
    if (!result)
        return com::kInvalidPointer;
    double physical = 0, pageFile = 0;
    const com::Status status = TwoFigures(this, &ISystemInfo::TotalPhysicalMemory, &physical, &ISystemInfo::PageFileSize,
                                          &pageFile);
    if (com::Succeeded(status))
        *result = physical + pageFile;
    return status;
}

com::Status SystemInfo::PercentMemoryFree(double* result)
{
    if (!result)
        return com::kInvalidPointer;
    double available = 0, total = 0;
    const com::Status status = TwoFigures(this, &ISystemInfo::AvailableMemory, &available, &ISystemInfo::TotalMemory,
                                          &total);
    if (com::Failed(status))
        return status;
    if (total == 0)
        return com::kDivisionByZero;
    *result = RoundHalfAway(available / total * 100.0, 0);
    return com::kOk;
}

// ---- Screen

com::Status SystemInfo::MaxScreenColors(double* result)
{
    if (!result)
        return com::kInvalidPointer;
    m_lastError = 0;
    platform::ScreenFacts screen;
    std::int32_t bitsPerPixel = 0;
    std::int32_t planes = 0;
    if (platform::QueryScreen(screen)) {
        bitsPerPixel = screen.bitsPerPixel;
        planes = 1;
    } else {
        m_lastError = SystemError();
    }
    *result = std::pow(2.0, bitsPerPixel * planes);
    return com::kOk;
}

com::Status SystemInfo::ScreenPixels(bool width, std::int16_t* result)
{
    if (!result)
        return com::kInvalidPointer;
    m_lastError = 0;
    // With no display there is no screen to measure: 0.
    platform::ScreenFacts screen;
    platform::QueryScreen(screen);
    const int pixels = width ? screen.width : screen.height;
    if (pixels > INT16_MAX || pixels < INT16_MIN)
        return com::kOverflow;
    *result = static_cast<std::int16_t>(pixels);
    return com::kOk;
}

com::Status SystemInfo::ScreenPixelWidth(std::int16_t* result)
{
    return ScreenPixels(true, result);
}

com::Status SystemInfo::ScreenPixelHeight(std::int16_t* result)
{
    return ScreenPixels(false, result);
}

com::Status SystemInfo::ScreenResolution(BStr* result)
{
    if (!result)
        return com::kInvalidPointer;
    ISystemInfo* self = this;
    std::int16_t width = 0, height = 0;
    com::Status status = self->ScreenPixelWidth(&width);
    if (com::Succeeded(status))
        status = self->ScreenPixelHeight(&height);
    if (com::Failed(status))
        return status;
    return com::Guarded([&] { return ReturnText(std::to_string(width) + " X " + std::to_string(height), result); });
}

}
