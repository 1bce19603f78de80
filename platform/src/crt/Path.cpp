/*
 * Resolves, splits and joins Windows paths held as code page 932 text. Separators and dots are
 * found by kernel::ScanCp932Path and not by a byte search, because the second byte of a
 * double-byte character can have the value of a backslash. Split parts and joined paths go out
 * through CopyPart, which cuts what does not fit.
 */
#include "../kernel/CodePage.h"

#include <win32/crt.h>
#include <win32/kernel.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Writes at most capacity - 1 bytes and a NUL, so capacity must be at least 1. A null out means
// the caller does not want that part.
void CopyPart(char* out, size_t capacity, const char* begin, const char* end) {
  if (out == nullptr) return;
  size_t length = static_cast<size_t>(end - begin);
  if (length >= capacity) length = capacity - 1;
  std::memcpy(out, begin, length);
  out[length] = '\0';
}

// Whether the text's last character is a separator (never a trail byte).
bool EndsInSeparator(const char* text) {
  const char* lastSeparator = nullptr;
  const char* lastDot = nullptr;
  kernel::ScanCp932Path(text, &lastSeparator, &lastDot);
  return lastSeparator != nullptr && lastSeparator[1] == '\0';
}

}  // namespace

char* _fullpath(char* absolute, const char* relative, size_t size) {
  const char* path = relative == nullptr || relative[0] == '\0' ? "." : relative;
  // Without a buffer the call returns the size needed, NUL included; 0 means failure.
  const DWORD needed = GetFullPathNameA(path, 0, nullptr, nullptr);
  if (needed == 0) {
    errno = EINVAL;
    return nullptr;
  }
  if (absolute == nullptr) {
    // The caller's size is ignored here, and the caller must free the buffer.
    size = needed;
    absolute = static_cast<char*>(std::malloc(size));
    if (absolute == nullptr) {
      errno = ENOMEM;
      return nullptr;
    }
  } else if (size < needed) {
    errno = ERANGE;
    return nullptr;
  }
  GetFullPathNameA(path, static_cast<DWORD>(size), absolute, nullptr);
  return absolute;
}

void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext) {
  const char* rest = path;
  if (path[0] != '\0' && path[1] == ':') rest = path + 2;
  CopyPart(drive, _MAX_DRIVE, path, rest);
  const char* lastSeparator = nullptr;
  const char* lastDot = nullptr;
  kernel::ScanCp932Path(rest, &lastSeparator, &lastDot);
  const char* name = lastSeparator != nullptr ? lastSeparator + 1 : rest;
  CopyPart(dir, _MAX_DIR, rest, name);
  const char* end = rest + std::strlen(rest);
  // A dot before the name belongs to a directory: C:\a.b\file gives the name file and an empty
  // extension. The dot itself goes to ext.
  const char* dot = lastDot != nullptr && lastDot >= name ? lastDot : end;
  CopyPart(fname, _MAX_FNAME, name, dot);
  CopyPart(ext, _MAX_EXT, dot, end);
}

void _makepath(char* path, const char* drive, const char* dir, const char* fname, const char* ext) {
  // Joined aside first, so the parts may point into path itself.
  std::string out;
  if (drive != nullptr && drive[0] != '\0') {
    out += drive[0];
    out += ':';
  }
  if (dir != nullptr && dir[0] != '\0') {
    out += dir;
    if (!EndsInSeparator(dir)) out += '\\';
  }
  if (fname != nullptr) out += fname;
  if (ext != nullptr && ext[0] != '\0') {
    if (ext[0] != '.') out += '.';
    out += ext;
  }
  CopyPart(path, _MAX_PATH, out.data(), out.data() + out.size());
}
