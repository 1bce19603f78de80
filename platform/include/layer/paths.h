// The kernel's path translation, for components that hand paths to Linux
// themselves (image and media readers): see win32/kernel_file.h for the rules.
#pragma once

#include <win32/kernel.h>

#include <string>

namespace layer {

// The Linux path of a Windows path (CP932), resolved without regard to case
// where the exact name is missing. False, with the last error set, for a path
// that cannot exist (too long, bad characters, an unknown drive).
bool ToHostPath(LPCSTR windowsPath, std::string& hostPath);
// The Windows error for an errno value of a file operation on `hostPath`
// (ENOENT tells a missing file from a missing folder).
DWORD FileErrorFromErrno(int error, const std::string& hostPath);

}  // namespace layer
