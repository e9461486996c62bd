/*
 * Finds a file system's label in two ways: libblkid first reads the device's superblock, and if
 * that recognises no single file system or cannot read the device, a folder of links named after
 * labels is searched. DeviceLabel drives both steps and fails only when the device cannot be found
 * with stat. A recognised file system without a label is a final answer, so the links are not
 * consulted for it.
 */
#include "sysinfo/VolumeLabel.h"

#include <blkid/blkid.h>

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <memory>
#include <string_view>
#include <sys/stat.h>
#include <type_traits>

namespace velbrin::platform {

namespace {

enum class Probe { Found, NoFileSystem, Unreadable };

// Asks libblkid for the file system's label; the label is "" for a file system without one.
Probe ProbeLabel(const std::string& device, std::string& label)
{
    struct ProbeFree {
        void operator()(blkid_probe p) const { blkid_free_probe(p); }
    };
    const std::unique_ptr<std::remove_pointer_t<blkid_probe>, ProbeFree> probe(
        blkid_new_probe_from_filename(device.c_str()));
    if (!probe)
        return Probe::Unreadable;
    blkid_probe_enable_superblocks(probe.get(), 1);
    blkid_probe_set_superblocks_flags(probe.get(), BLKID_SUBLKS_LABEL | BLKID_SUBLKS_TYPE);
    // 1: nothing recognised, -2: more than one file system claims the device.
    const int rc = blkid_do_safeprobe(probe.get());
    if (rc == 1 || rc == -2)
        return Probe::NoFileSystem;
    if (rc != 0)
        return Probe::Unreadable;
    const char* value = nullptr;
    std::size_t size = 0;
    label.clear();
    // The value belongs to the probe, so it is copied into label before the probe is freed on
    // return.
    if (blkid_probe_lookup_value(probe.get(), "LABEL", &value, &size) == 0 && value)
        label = value;
    return Probe::Found;
}

// Link names escape unsafe bytes as "\xHH".
std::string LabelFromLinkName(std::string_view name)
{
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // "My\x20Disk" gives "My Disk"; a sequence without two hex digits, such as "\x4g", is
        // copied unchanged.
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x') {
            char hex[3] = {name[i + 2], name[i + 3], '\0'};
            char* end = nullptr;
            const long v = std::strtol(hex, &end, 16);
            if (end == hex + 2) {
                out.push_back(static_cast<char>(v));
                // Together with the loop's own step this passes all four characters of the escape.
                i += 3;
                continue;
            }
        }
        out.push_back(name[i]);
    }
    return out;
}

std::string Resolved(const std::string& path)
{
    // Given a null buffer, realpath allocates the result, which must be released with free.
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
    return real ? std::string(real.get()) : std::string();
}

std::string LinkedLabel(const std::string& device, const std::string& linkFolder)
{
    const std::string target = Resolved(device);
    struct DirCloser {
        void operator()(DIR* d) const { ::closedir(d); }
    };
    const std::unique_ptr<DIR, DirCloser> dir(::opendir(linkFolder.c_str()));
    // An unresolved device must stop here: a dangling link also resolves to "", and the two would
    // compare equal.
    if (target.empty() || !dir)
        return {};
    while (const dirent* e = ::readdir(dir.get())) {
        if (e->d_name[0] == '.')
            continue;
        if (Resolved(linkFolder + "/" + e->d_name) == target)
            return LabelFromLinkName(e->d_name);
    }
    return {};
}

}

bool DeviceLabel(const std::string& device, std::string& label, const std::string& linkFolder)
{
    label.clear();
    struct stat st;
    if (device.empty() || ::stat(device.c_str(), &st) != 0) {
        // stat was not called for an empty name, so errno is set by hand.
        if (device.empty())
            errno = ENOENT;
        return false;
    }
    if (ProbeLabel(device, label) == Probe::Found)
        return true;
    // Only root and the disk group may read a disk; udev's links say the label to anyone.
    label = LinkedLabel(device, linkFolder);
    return true;
}

}
