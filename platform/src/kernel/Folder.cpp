/*
 * Serves the Win32 folder calls and path queries with POSIX calls. Incoming Windows paths become
 * host paths through TranslatePath before mkdir, rmdir, chdir or stat sees them, while results
 * travel back as Windows text and leave through CopyOut. A failure leaves a Windows error as the
 * thread's last error. The current folder is the process's own, so SetCurrentDirectoryA changes
 * how later relative paths resolve.
 */
#include "CodePage.h"
#include "Path.h"

#include <win32/kernel.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

using namespace kernel;

namespace {

BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

// The Windows rule of the path getters: the length without the NUL when the
// text fits, else the size needed with it (nothing written).
DWORD CopyOut(const std::string& text, DWORD size, LPSTR buffer, LPSTR* filePart) {
  // With "C:\ab" (5 bytes), size 6 copies and returns 5, while size 5 writes nothing and returns
  // 6.
  if (buffer == nullptr || size <= text.size()) return static_cast<DWORD>(text.size() + 1);
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  if (filePart != nullptr) {
    const char* lastSeparator = nullptr;
    const char* lastDot = nullptr;
    // A plain search for a backslash would go wrong here, as the second byte of a CP932 character
    // can be 0x5C too.
    ScanCp932Path(buffer, &lastSeparator, &lastDot);
    // "C:\ab\c.txt" yields a pointer to "c.txt"; "C:\ab\" names no file and yields null.
    const bool endsInFolder = lastSeparator == nullptr || lastSeparator[1] == '\0';
    *filePart = endsInFolder ? nullptr : buffer + (lastSeparator + 1 - buffer);
  }
  return static_cast<DWORD>(text.size());
}

bool MakeFolder(const std::string& hostPath) {
  if (mkdir(hostPath.c_str(), 0777) == 0) return true;
  // mkdir gives ENOENT when a parent is missing, so the code is fixed here; ErrorFromErrno could
  // answer ERROR_FILE_NOT_FOUND.
  SetLastError(errno == ENOENT ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno, hostPath));
  return false;
}

// Whether a file or folder exists at the Windows path.
bool PathExists(const std::string& windowsPath) {
  std::string hostPath;
  struct stat info {};
  // A path that cannot be translated counts as absent, and so does a dangling link, because stat
  // follows links.
  return TranslatePath(windowsPath.c_str(), hostPath) && stat(hostPath.c_str(), &info) == 0;
}

// Runs a folder call of the C library on the translated path.
BOOL OnFolder(LPCSTR pathName, int (*call)(const char*)) {
  std::string hostPath;
  if (!TranslatePath(pathName, hostPath)) return FALSE;
  // ENOTDIR is caught first because ErrorFromErrno would turn it into ERROR_PATH_NOT_FOUND.
  if (call(hostPath.c_str()) != 0)
    return Fail(errno == ENOTDIR ? ERROR_DIRECTORY : ErrorFromErrno(errno, hostPath));
  return TRUE;
}

bool HasDrive(const char* path) {
  return path[0] != '\0' && path[1] == ':';
}

// "C:x" counts as rooted as well, which keeps SearchPathA from putting a folder in front of a
// drive.
bool IsRooted(const char* path) {
  return HasDrive(path) || path[0] == '\\' || path[0] == '/';
}

}  // namespace

BOOL CreateDirectoryA(LPCSTR pathName, LPSECURITY_ATTRIBUTES) {
  std::string hostPath;
  return TranslatePath(pathName, hostPath) && MakeFolder(hostPath) ? TRUE : FALSE;
}

BOOL CreateDirectoryExA(LPCSTR templateDirectory, LPCSTR newDirectory, LPSECURITY_ATTRIBUTES attributes) {
  // The template only has to exist; nothing is copied from it.
  if (GetFileAttributesA(templateDirectory) == INVALID_FILE_ATTRIBUTES) return FALSE;
  return CreateDirectoryA(newDirectory, attributes);
}

BOOL RemoveDirectoryA(LPCSTR pathName) {
  return OnFolder(pathName, rmdir);
}

DWORD GetFileAttributesA(LPCSTR fileName) {
  std::string hostPath;
  if (!TranslatePath(fileName, hostPath)) return INVALID_FILE_ATTRIBUTES;
  struct stat info {};
  if (stat(hostPath.c_str(), &info) != 0) {
    SetLastError(ErrorFromErrno(errno, hostPath));
    return INVALID_FILE_ATTRIBUTES;
  }
  // Folders return before the write bit is looked at, so a folder is not reported as read-only.
  if (S_ISDIR(info.st_mode)) return FILE_ATTRIBUTE_DIRECTORY;
  return (info.st_mode & S_IWUSR) ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_READONLY;
}

DWORD GetCurrentDirectoryA(DWORD bufferLength, LPSTR buffer) {
  char host[4096];
  std::string windows;
  if (getcwd(host, sizeof host) == nullptr || !HostToWindowsPath(host, windows)) {
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return 0;
  }
  return CopyOut(windows, bufferLength, buffer, nullptr);
}

BOOL SetCurrentDirectoryA(LPCSTR pathName) {
  return OnFolder(pathName, chdir);
}

DWORD GetFullPathNameA(LPCSTR fileName, DWORD bufferLength, LPSTR buffer, LPSTR* filePart) {
  std::string full;
  // Works on the text and the current folder alone, so the named file need not exist.
  if (!FullWindowsPath(fileName, full)) return 0;
  return CopyOut(full, bufferLength, buffer, filePart);
}

DWORD SearchPathA(LPCSTR path, LPCSTR fileName, LPCSTR extension, DWORD bufferLength, LPSTR buffer,
                  LPSTR* filePart) {
  if (fileName == nullptr || fileName[0] == '\0') {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string name = fileName;
  const char* lastSeparator = nullptr;
  const char* lastDot = nullptr;
  ScanCp932Path(fileName, &lastSeparator, &lastDot);
  // A dot in a folder name is no extension: "a.b\c" with ".txt" becomes "a.b\c.txt", while "c.dat"
  // stays as it is.
  if (extension != nullptr && (lastDot == nullptr || (lastSeparator != nullptr && lastDot < lastSeparator))) {
    name += extension;
  }
  std::string folders = path != nullptr ? path : ".";
  // The empty list still gives one pass of the loop, which tries the rooted name by itself.
  if (IsRooted(fileName)) folders = "";
  size_t start = 0;
  do {
    // For "a;b" the passes cut [0,1) and [2,3); start then becomes 4, past the size of 3, and the
    // loop ends.
    const size_t end = std::min(folders.find(';', start), folders.size());
    const std::string folder = folders.substr(start, end - start);
    const std::string candidate = IsRooted(fileName) ? name : folder + "\\" + name;
    std::string full;
    if (PathExists(candidate) && FullWindowsPath(candidate.c_str(), full)) {
      return CopyOut(full, bufferLength, buffer, filePart);
    }
    start = end + 1;
  } while (start <= folders.size());
  // Set last, since failed candidates may have left other codes behind.
  SetLastError(ERROR_FILE_NOT_FOUND);
  return 0;
}
