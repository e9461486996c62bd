#include "sysinfo/SystemQueries.h"
#include "sysinfo/VolumeLabel.h"

#include "component/AutomationString.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <fstream>
#include <memory>
#include <pwd.h>
#include <sstream>
#include <string_view>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace velbrin::platform {

namespace {

bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The canonical absolute path, or "" with errno set.
std::string Resolved(const std::string& path)
{
    if (path.empty()) {
        errno = ENOENT;
        return {};
    }
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
    return real ? std::string(real.get()) : std::string();
}

std::string ReadFirstLine(const std::string& path)
{
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// Mount points in the mount table escape blanks and backslashes as octal "\ooo".
std::string Unescaped(std::string_view field)
{
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && field[i + 1] >= '0' && field[i + 1] <= '3' && field[i + 2] >= '0'
            && field[i + 2] <= '7' && field[i + 3] >= '0' && field[i + 3] <= '7') {
            out.push_back(
                static_cast<char>(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) | (field[i + 3] - '0')));
            i += 3;
        } else {
            out.push_back(field[i]);
        }
    }
    return out;
}

bool IsUnder(const std::string& path, const std::string& mountPoint)
{
    if (mountPoint == "/")
        return true;
    return path.compare(0, mountPoint.size(), mountPoint) == 0
           && (path.size() == mountPoint.size() || path[mountPoint.size()] == '/');
}

struct Mount {
    std::string point;
    std::string type;
    std::string source;
};

// The mount that holds `path` (resolved): the longest mount point above it, the latest one
// when several are stacked on the same point.
bool FindMount(const std::string& resolved, Mount& found)
{
    std::ifstream in("/proc/self/mountinfo");
    if (!in)
        return false;
    bool any = false;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string id, parent, device, root, point;
        fields >> id >> parent >> device >> root >> point;
        std::string word;
        while (fields >> word && word != "-") { }
        Mount m;
        fields >> m.type >> m.source;
        m.point = Unescaped(point);
        m.source = Unescaped(m.source);
        if (m.type.empty() || !IsUnder(resolved, m.point))
            continue;
        if (!any || m.point.size() >= found.point.size()) {
            found = std::move(m);
            any = true;
        }
    }
    if (!any)
        errno = ENOENT;
    return any;
}

bool OneOf(std::string_view value, std::initializer_list<std::string_view> list)
{
    for (std::string_view v : list)
        if (v == value)
            return true;
    return false;
}

bool IsRemovableDevice(const std::string& source)
{
    if (source.rfind("/dev/", 0) != 0)
        return false;
    const std::string device = Resolved(source);
    if (device.rfind("/dev/", 0) != 0)
        return false;
    const std::string block = Resolved("/sys/class/block/" + device.substr(5));
    if (block.empty())
        return false;
    // A partition has the flag on its disk, one folder up.
    for (const std::string& flag : {block + "/removable", block + "/../removable"}) {
        const std::string value = ReadFirstLine(flag);
        if (!value.empty())
            return value == "1";
    }
    return false;
}

}

std::string DrivePath(std::u16string_view drive)
{
    const std::string text = com::Utf8FromUtf16(drive);
    if (text.size() >= 3 && IsLetter(text[0]) && text[1] == ':' && text[2] == '\\') {
        if (text[0] != 'C' && text[0] != 'c')
            return {};
        std::string path = "/" + text.substr(3);
        for (char& c : path)
            if (c == '\\')
                c = '/';
        return path;
    }
    return text;
}

bool QueryDiskSpace(const std::string& path, DiskSpace& space)
{
    if (path.empty()) {
        errno = ENOENT;
        return false;
    }
    struct statvfs fs;
    if (::statvfs(path.c_str(), &fs) != 0)
        return false;
    space.bytesPerCluster = static_cast<std::int64_t>(fs.f_frsize ? fs.f_frsize : fs.f_bsize);
    space.freeClusters = fs.f_bavail;
    space.totalClusters = fs.f_blocks;
    return true;
}

bool QueryMemoryStatus(MemoryStatus& status)
{
    std::ifstream in("/proc/meminfo");
    if (!in)
        return false;
    std::uint64_t total = 0, available = 0, free = 0, buffers = 0, cached = 0, swapTotal = 0, swapFree = 0;
    bool haveAvailable = false;
    std::string name;
    std::uint64_t kib = 0;
    std::string unit;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        if (!(fields >> name >> kib))
            continue;
        if (name == "MemTotal:")
            total = kib;
        else if (name == "MemAvailable:") {
            available = kib;
            haveAvailable = true;
        } else if (name == "MemFree:")
            free = kib;
        else if (name == "Buffers:")
            buffers = kib;
        else if (name == "Cached:")
            cached = kib;
        else if (name == "SwapTotal:")
            swapTotal = kib;
        else if (name == "SwapFree:")
            swapFree = kib;
    }
    if (total == 0) {
        errno = EIO;
        return false;
    }
    // Kernels before 3.14 do not estimate the available memory; this is their nearest figure.
    if (!haveAvailable)
        available = free + buffers + cached;
    status.totalPhysical = total * 1024;
    status.availablePhysical = available * 1024;
    status.totalPageFile = swapTotal * 1024;
    status.availablePageFile = swapFree * 1024;
    return true;
}

bool QueryComputerName(std::string& name)
{
    char buffer[256] = {};
    if (::gethostname(buffer, 255) != 0)
        return false;
    name = buffer;
    return true;
}

bool QueryUserName(std::string& name)
{
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    for (;;) {
        struct passwd entry;
        struct passwd* found = nullptr;
        const int rc = ::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found);
        if (rc == ERANGE && buffer.size() < (1u << 20)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (rc != 0 || !found) {
            errno = rc ? rc : ENOENT;
            return false;
        }
        name = found->pw_name;
        return true;
    }
}

bool QueryVolumeLabel(const std::string& path, std::string& label)
{
    const std::string resolved = Resolved(path);
    if (resolved.empty())
        return false;
    Mount mount;
    if (!FindMount(resolved, mount))
        return false;
    label.clear();
    // File systems without a device (tmpfs, overlay, network shares) have no label.
    if (mount.source.rfind("/dev/", 0) != 0)
        return true;
    const std::string device = Resolved(mount.source);
    if (device.rfind("/dev/", 0) != 0)
        return true;
    DeviceLabel(device, label);
    return true;
}

std::int32_t QueryDriveType(const std::string& path)
{
    const std::string resolved = Resolved(path);
    if (resolved.empty())
        return 1;
    Mount mount;
    if (!FindMount(resolved, mount))
        return 0;
    const std::string& t = mount.type;
    if (OneOf(t, {"nfs", "nfs4", "cifs", "smb3", "smbfs", "ncpfs", "afs", "ceph", "glusterfs", "9p", "davfs", "fuse.sshfs",
                  "fuse.rclone", "fuse.davfs2", "fuse.s3fs"}))
        return 4;
    if (OneOf(t, {"iso9660", "udf"}))
        return 5;
    if (OneOf(t, {"tmpfs", "ramfs"}))
        return 6;
    if (OneOf(t, {"proc",    "sysfs",       "devpts", "devtmpfs", "cgroup", "cgroup2",   "debugfs",
                  "tracefs", "securityfs",  "pstore", "bpf",      "mqueue", "hugetlbfs", "configfs",
                  "fusectl", "binfmt_misc", "autofs", "efivarfs", "nsfs",   "rpc_pipefs"}))
        return 0;
    if (IsRemovableDevice(mount.source))
        return 2;
    return 3;
}

bool QueryWaveOutputDevices(const std::string& soundFolder, int& count)
{
    count = 0;
    // The sound system lists every playback and capture device of every card here.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> pcm(std::fopen((soundFolder + "/pcm").c_str(), "re"),
                                                              &std::fclose);
    if (!pcm)
        return false;
    char line[512];
    while (std::fgets(line, sizeof line, pcm.get()))
        if (std::strstr(line, "playback"))
            ++count;
    return true;
}

namespace {

// The few calls of the X client library the screen members need. The library is loaded on
// first use and stays loaded as long as Velbrin is; Velbrin is never linked against it, so it
// loads on machines without X.
struct XDisplay;
struct XPixmapFormat {
    int depth;
    int bitsPerPixel;
    int scanlinePad;
};

class XLibrary {
public:
    static XLibrary& instance()
    {
        static XLibrary library;
        return library;
    }
    XLibrary(const XLibrary&) = delete;
    XLibrary& operator=(const XLibrary&) = delete;
    ~XLibrary()
    {
        if (m_handle)
            ::dlclose(m_handle);
    }
    bool loaded() const { return m_complete; }

    XDisplay* (*openDisplay)(const char*) = nullptr;
    int (*closeDisplay)(XDisplay*) = nullptr;
    int (*defaultScreen)(XDisplay*) = nullptr;
    int (*displayWidth)(XDisplay*, int) = nullptr;
    int (*displayHeight)(XDisplay*, int) = nullptr;
    int (*defaultDepth)(XDisplay*, int) = nullptr;
    XPixmapFormat* (*listPixmapFormats)(XDisplay*, int*) = nullptr;
    int (*free)(void*) = nullptr;

private:
    XLibrary() : m_handle(::dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL))
    {
        if (!m_handle)
            return;
        m_complete = bind(openDisplay, "XOpenDisplay") && bind(closeDisplay, "XCloseDisplay")
                     && bind(defaultScreen, "XDefaultScreen") && bind(displayWidth, "XDisplayWidth")
                     && bind(displayHeight, "XDisplayHeight") && bind(defaultDepth, "XDefaultDepth")
                     && bind(listPixmapFormats, "XListPixmapFormats") && bind(free, "XFree");
    }
    template <class F>
    bool bind(F& function, const char* name)
    {
        function = reinterpret_cast<F>(::dlsym(m_handle, name));
        return function != nullptr;
    }

    void* m_handle;
    bool m_complete = false;
};

}

bool QueryScreen(ScreenFacts& screen)
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        errno = ENXIO;
        return false;
    }
    XLibrary& x = XLibrary::instance();
    if (!x.loaded()) {
        errno = ELIBACC;
        return false;
    }
    // A busy server whose queue of new connections is full refuses a connection for the
    // moment (EAGAIN) or drops it (ECONNRESET): worth more tries within about a second.
    XDisplay* opened = nullptr;
    for (int attempt = 0; attempt < 100; ++attempt) {
        errno = 0;
        opened = x.openDisplay(nullptr);
        if (opened || (errno != EAGAIN && errno != ECONNRESET && errno != EINTR))
            break;
        ::usleep(10000);
    }
    const std::unique_ptr<XDisplay, int (*)(XDisplay*)> connection(opened, x.closeDisplay);
    if (!connection) {
        if (errno == 0)
            errno = ECONNREFUSED;
        return false;
    }
    const int number = x.defaultScreen(connection.get());
    screen.width = x.displayWidth(connection.get(), number);
    screen.height = x.displayHeight(connection.get(), number);
    const int depth = x.defaultDepth(connection.get(), number);
    // The frame buffer's bits per pixel: 32 for the usual depth of 24.
    screen.bitsPerPixel = depth;
    int count = 0;
    if (XPixmapFormat* formats = x.listPixmapFormats(connection.get(), &count)) {
        for (int i = 0; i < count; ++i)
            if (formats[i].depth == depth)
                screen.bitsPerPixel = formats[i].bitsPerPixel;
        x.free(formats);
    }
    return true;
}

std::string WindowsFolder()
{
    return "/usr/";
}

std::string SystemFolder()
{
    // Where the C library was loaded from is where the system keeps its shared libraries.
    Dl_info info{};
    std::string folder;
    if (::dladdr(reinterpret_cast<void*>(&::gethostname), &info) && info.dli_fname) {
        folder = Resolved(info.dli_fname);
        const std::size_t slash = folder.rfind('/');
        folder = slash == std::string::npos ? std::string() : folder.substr(0, slash);
    }
    if (folder.empty())
        folder = "/usr/lib";
    return folder + "/";
}

}
