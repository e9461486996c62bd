/*
 * Creates component objects by reading a library path from the registry file, opening that library
 * once and asking its class factory for the object. Opened libraries sit in one list guarded by
 * g_mutex, which CreateInstance extends and FreeUnusedLibraries shrinks. The mutex is not
 * recursive and stays locked while library code runs, so that code must not call back on the same
 * thread into the functions that lock it. RegisterServer works apart from the list.
 */
#include "component/Creation.h"

#include "component/ClassFactory.h"
#include "component/RegistryFile.h"

#include <dlfcn.h>
#include <memory>
#include <mutex>
#include <vector>

namespace com {

namespace {

struct LibraryCloser {
    void operator()(void* handle) const { ::dlclose(handle); }
};
using LibraryHandle = std::unique_ptr<void, LibraryCloser>;

struct LoadedLibrary {
    std::string path;
    LibraryHandle handle;
    GetClassObjectEntry getClassObject = nullptr;
    CanUnloadNowEntry canUnloadNow = nullptr;
};

// Libraries stay loaded between creations, as the component runtime keeps them, until
// FreeUnusedLibraries finds them idle.
std::mutex g_mutex;
std::vector<LoadedLibrary>& Loaded()
{
    static std::vector<LoadedLibrary> libraries;
    return libraries;
}

template <class Entry>
Entry EntryPoint(void* handle, const char* name)
{
    return reinterpret_cast<Entry>(::dlsym(handle, name));
}

// Only absolute paths are loaded: a bare name would be searched along the library path.
LibraryHandle Open(const std::string& path)
{
    if (path.empty() || path.front() != '/')
        return nullptr;
    // RTLD_NOW makes unresolved symbols fail here instead of in a later call; RTLD_LOCAL keeps the
    // identically named entry points of different libraries apart.
    return LibraryHandle(::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL));
}

// The caller must hold g_mutex. The pointer handed back goes into the vector, so it is good just
// until the list next changes.
Status Load(const std::string& path, LoadedLibrary*& library)
{
    for (LoadedLibrary& l : Loaded())
        if (l.path == path) {
            library = &l;
            return kOk;
        }
    LoadedLibrary l;
    l.path = path;
    l.handle = Open(path);
    if (!l.handle)
        return kLibraryNotFound;
    l.getClassObject = EntryPoint<GetClassObjectEntry>(l.handle.get(), kGetClassObjectName);
    l.canUnloadNow = EntryPoint<CanUnloadNowEntry>(l.handle.get(), kCanUnloadNowName);
    // Returning here destroys l and so closes the handle: a library lacking an entry point is not
    // kept.
    if (!l.getClassObject || !l.canUnloadNow)
        return kErrorInLibrary;
    Loaded().push_back(std::move(l));
    library = &Loaded().back();
    return kOk;
}

}

Status CreateInstance(const std::string& registryFile, const Guid& clsid, const Guid& iid, void** object)
{
    if (!object)
        return kInvalidPointer;
    *object = nullptr;
    return Guarded([&] {
        RegistryFile registry;
        if (!registry.load(registryFile))
            return kClassNotRegistered;
        std::string path = InprocServerPath(registry, clsid);
        if (path.empty())
            return kClassNotRegistered;
        // An installed registration names the library relative to itself, so that the install
        // may move.
        if (path.front() != '/') {
            // With /opt/app/classes.reg and lib/part.so this gives /opt/app/lib/part.so.
            const std::size_t slash = registryFile.rfind('/');
            path = (slash == std::string::npos ? std::string(".") : registryFile.substr(0, slash)) + "/" + path;
        }

        const std::lock_guard lock(g_mutex);
        LoadedLibrary* library = nullptr;
        Status status = Load(path, library);
        if (Failed(status))
            return status;
        // Declared after the lock, so it is destroyed before another thread can unload the
        // library.
        Ptr<ClassFactory> factory;
        status = library->getClassObject(clsid, kIidClassFactory, factory.put());
        if (Failed(status))
            return status;
        if (!factory)
            return kErrorInLibrary;
        return factory->CreateInstance(nullptr, iid, object);
    });
}

Status LibraryCanUnloadNow(const std::string& libraryPath)
{
    const std::lock_guard lock(g_mutex);
    for (const LoadedLibrary& l : Loaded())
        if (l.path == libraryPath)
            return l.canUnloadNow();
    return kOk;
}

std::size_t FreeUnusedLibraries()
{
    const std::lock_guard lock(g_mutex);
    auto& libraries = Loaded();
    const std::size_t before = libraries.size();
    // A library is asked while still open; erasing its entry destroys the handle, which calls
    // dlclose.
    std::erase_if(libraries, [](const LoadedLibrary& l) { return l.canUnloadNow() == kOk; });
    return before - libraries.size();
}

Status RegisterServer(const std::string& libraryPath, bool unregister)
{
    // Closed on return, after the entry point has run. dlopen counts references, so a library that
    // is also in the list stays loaded.
    const LibraryHandle handle = Open(libraryPath);
    if (!handle)
        return kLibraryNotFound;
    const auto entry = EntryPoint<RegisterServerEntry>(handle.get(),
                                                       unregister ? kUnregisterServerName : kRegisterServerName);
    if (!entry)
        return kErrorInLibrary;
    return entry();
}

}
