// The one translation between the program's Windows paths (code page 932)
// and Linux paths; see win32/kernel_file.h for the rules.
#pragma once

#include <win32/kernel.h>

#include <string>

namespace kernel {

// The Linux path of a Windows path, each missing level looked up without
// regard to case. With `wildcards` the last name may hold '*' and '?'.
// False with the last error set when the path cannot exist.
bool TranslatePath(LPCSTR windowsPath, std::string& hostPath, bool wildcards = false);
// The absolute Windows form of a path, folded lexically (GetFullPathNameA).
bool FullWindowsPath(LPCSTR windowsPath, std::string& fullPath);
// The Windows form ("C:\...") of an absolute Linux path; false when code page
// 932 cannot spell it.
bool HostToWindowsPath(const std::string& hostPath, std::string& windowsPath);
// The Windows error of a failed file operation on a Linux path.
DWORD ErrorFromErrno(int error, const std::string& hostPath);
// The folder part of a Linux path ("/" for a top-level name).
std::string ParentOf(const std::string& hostPath);
// Whether two names are equal without regard to case, as the file system sees it.
bool SameNameFolded(const std::u16string& a, const std::u16string& b);
// The upper-case form the file system compares and sorts by.
std::u16string UpperName(std::u16string name);

}  // namespace kernel
