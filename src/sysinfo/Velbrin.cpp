// Velbrin: the system-information library. An in-process component server with two classes,
// SystemInfo and LocaleSettings, created by class identifier through the four entry points
// below; the program loads it on demand and never links against it.
//
// Registration writes the classes, their interfaces, the type library and this library's own
// path into the registry file beside the library (see component/RegistryFile.h).
//
// Where the Windows facts behind the members have no Linux meaning, the nearest Linux
// equivalent stands in, and every member keeps its result type:
// - drive "C:\" is the root file system "/", and "C:\a\b" is "/a/b"; other drive letters
//   name no drive (type 1, 0 MB); a Linux path may be passed as the Drive as it stands;
// - the free space is what the calling user may use (statvfs f_bavail, as df shows it);
// - drive types come from the mount table: network file systems are remote, iso9660/udf
//   CD-ROM, tmpfs/ramfs RAM disks, a block device flagged removable is removable, other
//   devices fixed, and kernel pseudo file systems give 0;
// - the volume name is the file system's label (/dev/disk/by-label), "" when it has none;
// - the page file is the swap space; the available physical memory is MemAvailable;
// - sound cards are the playback devices in /proc/asound/pcm;
// - the screen is the default screen of the X display in DISPLAY (no display: 0 X 0 and an
//   error code from MaxScreenColors); bits per pixel are those of the frame buffer for the
//   screen's depth, and the logical resolution is 96 dpi, so pixel sizes are exact; there is
//   no hidden window: each screen query opens and closes its own connection to the server;
// - the Windows folder is the operating system's tree "/usr/" and the system folder is the
//   folder of the system's shared libraries (where the C library lives), each ending in "/";
// - the operating-system version record is Windows' own and stays empty here, so OSVersion
//   gives OS_WINDOWS_UNKNOWN;
// - locale items come from the C library's data for the user's locale (the environment);
//   month names are the standalone forms; the system language is LANG of
//   /etc/default/locale (or /etc/locale.conf);
// - the error code of the members is errno of the failed query, and 0 after one that worked.
#include "component/RegistryFile.h"
#include "component/ServerModule.h"
#include "sysinfo/LocaleSettings.h"
#include "sysinfo/SystemInfo.h"

#include <dlfcn.h>
#include <string>

#define VELBRIN_EXPORT extern "C" __attribute__((visibility("default")))

VELBRIN_EXPORT com::Status DllGetClassObject(const com::Guid& clsid, const com::Guid& iid, void** object);
VELBRIN_EXPORT com::Status DllCanUnloadNow();
VELBRIN_EXPORT com::Status DllRegisterServer();
VELBRIN_EXPORT com::Status DllUnregisterServer();

namespace {

// The version block of the library, readable with `strings`.
[[gnu::used]] const char kVersionBlock[]
    = "FileVersion=1.00.0006\0ProductVersion=1.00.0006\0Comments=System & Locale Information\0"
      "InternalName=Velbrin\0OLESelfRegister\0";

com::Factory<velbrin::SystemInfo> g_systemInfoFactory;
com::Factory<velbrin::LocaleSettings> g_localeSettingsFactory;

std::string OwnPath()
{
    Dl_info info{};
    if (!::dladdr(reinterpret_cast<void*>(&DllRegisterServer), &info) || !info.dli_fname)
        return {};
    return info.dli_fname;
}

std::string InterfaceKey(const com::Guid& iid)
{
    return "Interface\\" + com::GuidText(iid);
}

std::string LibraryKey()
{
    return "TypeLib\\" + com::GuidText(velbrin::kLibraryId);
}

const std::string kLibraryVersion = std::to_string(velbrin::kLibraryMajor) + "." + std::to_string(velbrin::kLibraryMinor);

struct ClassEntry {
    const com::Guid& clsid;
    const char* name;
    const char* version;
};
const ClassEntry kClasses[] = {
    {velbrin::kClsidSystemInfo, "SystemInfo", "1.1"},
    {velbrin::kClsidLocaleSettings, "LocaleSettings", "1.0"},
};

struct InterfaceEntry {
    const com::Guid& iid;
    const char* name;
};
const InterfaceEntry kInterfaces[] = {
    {velbrin::kIidSystemInfo, "_SystemInfo"},
    {velbrin::kIidSystemInfoFirst, "_SystemInfo"},
    {velbrin::kIidLocaleSettings, "_LocaleSettings"},
};

bool OpenRegistry(const std::string& libraryPath, com::RegistryFile& registry)
{
    const std::size_t slash = libraryPath.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : libraryPath.substr(0, slash);
    return registry.load(com::RegistryFileIn(folder));
}

}

com::Status DllGetClassObject(const com::Guid& clsid, const com::Guid& iid, void** object)
{
    if (!object)
        return com::kInvalidPointer;
    *object = nullptr;
    if (clsid == velbrin::kClsidSystemInfo)
        return g_systemInfoFactory.QueryInterface(iid, object);
    if (clsid == velbrin::kClsidLocaleSettings)
        return g_localeSettingsFactory.QueryInterface(iid, object);
    return com::kClassNotAvailable;
}

com::Status DllCanUnloadNow()
{
    return com::ServerModule::canUnloadNow();
}

com::Status DllRegisterServer()
{
    return com::Guarded([] {
        const std::string path = OwnPath();
        com::RegistryFile registry;
        if (path.empty() || path.front() != '/' || !OpenRegistry(path, registry))
            return com::kRegistrationFailed;
        const std::string libraryId = com::GuidText(velbrin::kLibraryId);
        bool ok = true;
        for (const ClassEntry& c : kClasses) {
            const std::string key = com::ClassKey(c.clsid);
            ok = ok && registry.set(key, c.name) && registry.set(key + "\\InprocServer32", path)
                 && registry.set(key + "\\InprocServer32\\ThreadingModel", "Apartment")
                 && registry.set(key + "\\TypeLib", libraryId) && registry.set(key + "\\Version", c.version);
        }
        for (const InterfaceEntry& i : kInterfaces)
            ok = ok && registry.set(InterfaceKey(i.iid), i.name)
                 && registry.set(InterfaceKey(i.iid) + "\\TypeLib", libraryId);
        const std::string library = LibraryKey() + "\\" + kLibraryVersion;
        ok = ok && registry.set(library, "Velbrin") && registry.set(library + "\\0\\linux", path);
        return ok && registry.save() ? com::kOk : com::kRegistrationFailed;
    });
}

com::Status DllUnregisterServer()
{
    return com::Guarded([] {
        com::RegistryFile registry;
        if (!OpenRegistry(OwnPath(), registry))
            return com::kRegistrationFailed;
        std::size_t removed = 0;
        for (const ClassEntry& c : kClasses)
            removed += registry.removeTree(com::ClassKey(c.clsid));
        for (const InterfaceEntry& i : kInterfaces)
            removed += registry.removeTree(InterfaceKey(i.iid));
        removed += registry.removeTree(LibraryKey());
        if (removed == 0)
            return com::kOk;
        return registry.save() ? com::kOk : com::kRegistrationFailed;
    });
}
