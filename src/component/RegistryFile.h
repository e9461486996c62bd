#pragma once
#include "component/Guid.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

// The registry file: which library serves which class identifier.
//
// It is a UTF-8 text of "key=value" lines; keys are paths in the registry's usual layout and
// compare without regard to case, lines starting with ";" are comments. For example:
//   CLSID\{0A35CDC2-917B-418D-93C5-6D6E0682FCB6}\InprocServer32=/opt/Morvelina/libvelbrin.so
// A relative library path is relative to the registry file's folder (an install writes one).
// The program reads the file `components.reg` in its library folder. A library's registration
// writes the same file beside the library (the staged library lives beside the program),
// or the file that the environment variable MORVELINA_REGISTRY names.
namespace com {

inline constexpr std::string_view kRegistryFileName = "components.reg";
inline constexpr const char* kRegistryVariable = "MORVELINA_REGISTRY";

class RegistryFile {
public:
    // Reads `path`. A file that does not exist reads as empty; false (errno set) only when
    // the file is there but cannot be read.
    bool load(const std::string& path);
    // Writes the entries back to the path loaded, through a temporary file in the same folder
    // renamed over the old one, so that readers never see half a file. False with errno set.
    bool save() const;

    std::optional<std::string> value(std::string_view key) const;
    // False when the key or value would break the line format (line ends, "=" in the key).
    bool set(std::string_view key, std::string_view value);
    // Removes `key` and every key below it; the count of removed entries.
    std::size_t removeTree(std::string_view key);
    std::size_t size() const { return m_values.size(); }
    const std::string& path() const { return m_path; }

private:
    struct NoCase {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };
    std::string m_path;
    std::map<std::string, std::string, NoCase> m_values;
};

// "CLSID\{...}": the key under which a class is registered.
std::string ClassKey(const Guid& clsid);
// The library registered for `clsid` in `registry`, or "" when there is none.
std::string InprocServerPath(const RegistryFile& registry, const Guid& clsid);
// Where a library's registration writes: MORVELINA_REGISTRY when set, else the registry file
// in `folder`.
std::string RegistryFileIn(const std::string& folder);

}
