#pragma once
// The Linux facts behind the members of SystemInfo. Each query returns false and leaves
// errno set when the system cannot answer.
#include <cstdint>
#include <string>
#include <string_view>

namespace velbrin::platform {

// The path a Drive text stands for. The system drive "C:\" is the root file system, so a
// text beginning with "C:\" (either case) becomes "/" followed by the rest with "\" turned
// into "/". Other drive letters name nothing on Linux and give "". Any other text (a Linux
// path, a share) is used as it stands.
std::string DrivePath(std::u16string_view drive);

struct DiskSpace {
    std::int64_t bytesPerCluster = 0;
    std::uint64_t freeClusters = 0; // available to the calling user
    std::uint64_t totalClusters = 0;
};
bool QueryDiskSpace(const std::string& path, DiskSpace& space);

// Byte counts. The page file is the swap space.
struct MemoryStatus {
    std::uint64_t totalPhysical = 0;
    std::uint64_t availablePhysical = 0;
    std::uint64_t totalPageFile = 0;
    std::uint64_t availablePageFile = 0;
};
bool QueryMemoryStatus(MemoryStatus& status);

bool QueryComputerName(std::string& name);
// The name of the user the program runs as.
bool QueryUserName(std::string& name);
// The label of the file system holding `path`; "" when it has none.
bool QueryVolumeLabel(const std::string& path, std::string& label);
// The drive type value of the file system holding `path`: 1 when the path does not exist,
// 0 for kernel pseudo file systems whose type means nothing here.
std::int32_t QueryDriveType(const std::string& path);

// Where the kernel's sound system describes its cards.
inline constexpr char kSoundFolder[] = "/proc/asound";
// The number of playback devices of all sound cards, as listed in `soundFolder`; false, with
// errno set, when there is no such list (no sound system).
bool QueryWaveOutputDevices(const std::string& soundFolder, int& count);

struct ScreenFacts {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
};
// The default screen of the X display in DISPLAY; false when there is none.
bool QueryScreen(ScreenFacts& screen);

// The operating system's tree (/usr/) and the folder of the system's shared libraries,
// each ending with "/".
std::string WindowsFolder();
std::string SystemFolder();

}
