#pragma once
#include "component/Unknown.h"

#include <cstddef>
#include <string>

// The client side: objects created by class identifier from the libraries that the registry
// file names, loaded on first use and unloaded once they agree to go.
namespace com {

// The four entry points of a component library.
using GetClassObjectEntry = Status (*)(const Guid& clsid, const Guid& iid, void** object);
using CanUnloadNowEntry = Status (*)();
using RegisterServerEntry = Status (*)();
inline constexpr const char* kGetClassObjectName = "DllGetClassObject";
inline constexpr const char* kCanUnloadNowName = "DllCanUnloadNow";
inline constexpr const char* kRegisterServerName = "DllRegisterServer";
inline constexpr const char* kUnregisterServerName = "DllUnregisterServer";

// Creates an object of class `clsid` and asks it for `iid`. kClassNotRegistered when the
// registry file (or its entry for the class) is missing, kLibraryNotFound when the library
// named there cannot be loaded, kErrorInLibrary when it lacks the entry points.
Status CreateInstance(const std::string& registryFile, const Guid& clsid, const Guid& iid, void** object);

template <class T>
Status CreateInstance(const std::string& registryFile, const Guid& clsid, const Guid& iid, Ptr<T>& object)
{
    return CreateInstance(registryFile, clsid, iid, object.put());
}

// What DllCanUnloadNow of the loaded library at `libraryPath` answers; kOk when that
// library is not loaded through CreateInstance.
Status LibraryCanUnloadNow(const std::string& libraryPath);
// Unloads every library loaded through CreateInstance that agrees to go; the number unloaded.
std::size_t FreeUnusedLibraries();

// Loads the library at `libraryPath` and runs its DllRegisterServer, or DllUnregisterServer
// when `unregister` is set.
Status RegisterServer(const std::string& libraryPath, bool unregister);

}
