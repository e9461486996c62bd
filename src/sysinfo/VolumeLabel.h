#pragma once
// The label of a file system, read from the file system itself.
#include <string>

namespace velbrin::platform {

// Where udev links each labelled device by its label.
inline constexpr char kLabelLinkFolder[] = "/dev/disk/by-label";

// The label of the file system on `device` (a block device or an image file); "" when it has
// none or it cannot be told. Read from the file system's own header; when that cannot be
// read (no permission on the device), from the links in `linkFolder`. False, with errno set,
// only when `device` does not exist.
bool DeviceLabel(const std::string& device, std::string& label, const std::string& linkFolder = kLabelLinkFolder);

}
