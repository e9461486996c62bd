// Registers a component library in a registry file, or removes it again:
//   velbrin-register [-u] [--registry FILE] LIBRARY
// Without --registry the library registers in the registry file beside itself.
#include "component/Creation.h"
#include "component/RegistryFile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {
// Returns the exit code as well, so that main can leave with "return Usage()".
int Usage()
{
    std::fprintf(stderr, "usage: velbrin-register [-u] [--registry FILE] LIBRARY\n");
    return 2;
}
}

int main(int argc, char** argv)
{
    bool unregister = false;
    std::string registry;
    std::string library;
    // Options and library may come in any order. A "--registry" with no file after it, an unknown
    // option, an empty argument or a second library name all end in Usage.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-u" || arg == "--unregister")
            unregister = true;
        else if (arg == "--registry" && i + 1 < argc)
            registry = argv[++i];
        else if (!arg.empty() && arg.front() != '-' && library.empty())
            library = arg;
        else
            return Usage();
    }
    if (library.empty())
        return Usage();

    // realpath gives an absolute path with links resolved, or null when the file cannot be
    // reached. It allocates the result with malloc, hence the free deleter.
    const std::unique_ptr<char, decltype(&std::free)> absolute(::realpath(library.c_str(), nullptr), &std::free);
    if (!absolute) {
        std::fprintf(stderr, "velbrin-register: %s: %s\n", library.c_str(), std::strerror(errno));
        return 1;
    }
    // Must be set before RegisterServer runs. The 1 replaces a value already in the environment;
    // without the option that value stays in force.
    if (!registry.empty())
        ::setenv(com::kRegistryVariable, registry.c_str(), 1);

    const com::Status status = com::RegisterServer(absolute.get(), unregister);
    if (com::Failed(status)) {
        std::fprintf(stderr, "velbrin-register: %s failed for %s: 0x%08X %s\n",
                     unregister ? "unregistration" : "registration", absolute.get(), static_cast<unsigned>(status),
                     com::StatusText(status));
        return 1;
    }
    return 0;
}
