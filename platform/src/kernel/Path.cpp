/*
 * Translates between CP932 Windows paths and UTF-8 host paths, with drive C standing for the
 * host's root. A Windows path is decoded to UTF-16, split into parts and folded onto the root or
 * the current folder. TranslatePath then matches the parts to real entries without regard to case,
 * while FullWindowsPath turns them back into Windows text. Both set the last error when they
 * return false; HostToWindowsPath does not, so its callers choose the code.
 */
#include "Path.h"

#include "CodePage.h"

#include <layer/paths.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace kernel {
namespace {

using Parts = std::vector<std::u16string>;

struct ParsedPath {
  char16_t drive = 0;  // 0: the current drive
  bool rooted = false;
  bool trailing = false;
  // May hold empty names, since TrimName leaves nothing of "..."; Fold skips them.
  Parts parts;
};

bool IsSeparator(char16_t c) {
  return c == u'\\' || c == u'/';
}

char16_t UpperUnit(char16_t c) {
  if (c >= u'a' && c <= u'z') return c - 0x20;
  // In these Latin, Greek, Cyrillic and full-width ranges the capital lies 0x20 lower. The
  // division sign 0x00F7 and the final sigma 0x03C2 are left out because they have no capital
  // there.
  if ((c >= 0x00E0 && c <= 0x00FE && c != 0x00F7) || (c >= 0x03B1 && c <= 0x03C9 && c != 0x03C2) ||
      (c >= 0x0430 && c <= 0x044F) || (c >= 0xFF41 && c <= 0xFF5A)) {
    return c - 0x20;
  }
  // These Cyrillic letters lie 0x50 above their capitals: 0x0451 becomes 0x0401.
  if (c >= 0x0450 && c <= 0x045F) return c - 0x50;
  return c;
}

// Windows drops trailing dots and spaces from names ("a.txt. " is "a.txt").
std::u16string TrimName(std::u16string name) {
  // Spared because the loop below would strip both down to nothing, and Fold needs them.
  if (name == u"." || name == u"..") return name;
  while (!name.empty() && (name.back() == u'.' || name.back() == u' ')) name.pop_back();
  return name;
}

void ParseWindowsPath(std::u16string_view text, ParsedPath& parsed) {
  // Setting bit 0x20 lowers an ASCII letter, so one range check covers both cases.
  if (text.size() >= 2 && text[1] == u':' && ((text[0] | 0x20) >= u'a' && (text[0] | 0x20) <= u'z')) {
    parsed.drive = text[0];
    text.remove_prefix(2);
  }
  // Tested after the drive is cut off: "C:\a" is rooted, "C:a" is relative.
  parsed.rooted = !text.empty() && IsSeparator(text[0]);
  parsed.trailing = !text.empty() && IsSeparator(text.back());
  std::u16string part;
  // Runs one step past the end so that the last part is stored too. "\a\\b" gives the parts "a"
  // and "b", since the empty one between the separators is dropped.
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && !IsSeparator(text[i])) {
      part += text[i];
      continue;
    }
    if (!part.empty()) parsed.parts.push_back(TrimName(std::move(part)));
    part.clear();
  }
}

// Folds "." and ".." onto the base; ".." never climbs above the root.
Parts Fold(Parts base, const Parts& parts) {
  for (const std::u16string& part : parts) {
    if (part.empty() || part == u".") continue;
    if (part == u"..") {
      // Folding "..", "..", "b" onto the base "a" gives just "b".
      if (!base.empty()) base.pop_back();
      continue;
    }
    base.push_back(part);
  }
  return base;
}

Parts CurrentFolderParts() {
  Parts parts;
  char buffer[4096];
  // Without a current folder the result is empty, which callers treat as the root.
  if (getcwd(buffer, sizeof buffer) == nullptr) return parts;
  std::u16string folder = Utf8ToUtf16(buffer);
  ParsedPath parsed;
  ParseWindowsPath(folder, parsed);
  return Fold({}, parsed.parts);
}

bool ValidName(const std::u16string& name, bool wildcards) {
  for (char16_t c : name) {
    // A drive's colon is already cut off by the parser, so one found here is part of a name.
    if (c < 0x20 || c == u'<' || c == u'>' || c == u':' || c == u'"' || c == u'|') return false;
    if ((c == u'*' || c == u'?') && !wildcards) return false;
  }
  return true;
}

bool Decode(LPCSTR windowsPath, std::u16string& text) {
  if (windowsPath == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  const size_t length = std::char_traits<char>::length(windowsPath);
  if (length == 0) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return false;
  }
  // MAX_PATH includes the NUL, so the longest path accepted is MAX_PATH - 1 bytes, counted in
  // CP932 and not in characters.
  if (length >= MAX_PATH) {
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return false;
  }
  bool invalid = false;
  text = Cp932ToUtf16(windowsPath, &invalid);
  if (!invalid) return true;
  SetLastError(ERROR_INVALID_NAME);
  return false;
}

bool Exists(const std::string& hostPath) {
  struct stat info {};
  // lstat does not follow links, so a dangling link still counts as an entry.
  return lstat(hostPath.c_str(), &info) == 0;
}

// The entry of the folder whose name equals `name` without regard to case;
// the first in byte order when several do. Empty when none does.
std::string FindFolded(const std::string& folder, const std::string& name) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return {};
  const std::u16string wanted = Utf8ToUtf16(name);
  std::string best;
  while (dirent* entry = readdir(dir)) {
    const std::string candidate = entry->d_name;
    if (candidate == "." || candidate == "..") continue;
    // readdir returns entries in no set order; taking the smallest name makes the choice
    // repeatable.
    if (SameNameFolded(Utf8ToUtf16(candidate), wanted) && (best.empty() || candidate < best))
      best = candidate;
  }
  closedir(dir);
  return best;
}

// Returns the host path for the parts, trying the exact spelling first and searching folders only
// when that fails. With /Data on disk, "data", "new", "x" becomes "/Data/new/x".
std::string ResolveCase(const std::vector<std::string>& parts) {
  std::string exact;
  for (const std::string& part : parts) exact += "/" + part;
  if (exact.empty() || Exists(exact)) return exact.empty() ? "/" : exact;
  std::string current;
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string candidate = current + "/" + parts[i];
    // At each level an exact name wins over one that differs in case.
    if (Exists(candidate)) {
      current = candidate;
      continue;
    }
    const std::string match = FindFolded(current.empty() ? "/" : current, parts[i]);
    if (match.empty()) {
      // Nothing can exist below a missing part, so the rest is kept as spelled, which lets a
      // caller create the entry under that name.
      for (size_t k = i; k < parts.size(); ++k) current += "/" + parts[k];
      return current;
    }
    // The choice is final: when a later part is missing here, no other spelling of this folder is
    // tried.
    current += "/" + match;
  }
  return current;
}

}  // namespace

bool SameNameFolded(const std::u16string& a, const std::u16string& b) {
  // The sizes are compared first because std::equal reads as many units of `b` as `a` has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) {
           return UpperUnit(x) == UpperUnit(y);
         });
}

std::u16string UpperName(std::u16string name) {
  for (char16_t& c : name) c = UpperUnit(c);
  return name;
}

bool TranslatePath(LPCSTR windowsPath, std::string& hostPath, bool wildcards) {
  std::u16string text;
  if (!Decode(windowsPath, text)) return false;
  ParsedPath parsed;
  ParseWindowsPath(text, parsed);
  if (parsed.drive != 0 && (parsed.drive | 0x20) != u'c') {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return false;
  }
  for (size_t i = 0; i < parsed.parts.size(); ++i) {
    // Wildcards may stand only in the last part. The check runs before folding, so "a|b\..\c" is
    // refused although ".." would remove the bad name.
    if (!ValidName(parsed.parts[i], wildcards && i + 1 == parsed.parts.size())) {
      SetLastError(ERROR_INVALID_NAME);
      return false;
    }
  }
  const Parts folded = Fold(parsed.rooted ? Parts{} : CurrentFolderParts(), parsed.parts);
  std::vector<std::string> hostParts;
  for (const std::u16string& part : folded) hostParts.push_back(Utf16ToUtf8(part));
  hostPath = ResolveCase(hostParts);
  // The slash is kept so that host calls such as stat refuse a plain file named as a folder.
  if (parsed.trailing && hostPath != "/") hostPath += '/';
  return true;
}

bool FullWindowsPath(LPCSTR windowsPath, std::string& fullPath) {
  std::u16string text;
  if (!Decode(windowsPath, text)) return false;
  ParsedPath parsed;
  ParseWindowsPath(text, parsed);
  const bool currentDrive = parsed.drive == 0 || (parsed.drive | 0x20) == u'c';
  // Only drive C has a current folder here, so "D:a" counts from the root and gives "D:\a".
  const Parts base = parsed.rooted || !currentDrive ? Parts{} : CurrentFolderParts();
  std::u16string full = std::u16string(1, parsed.drive == 0 ? u'C' : parsed.drive) + u":";
  for (const std::u16string& part : Fold(base, parsed.parts)) full += u"\\" + part;
  // A bare "C:" becomes "C:\", and a separator typed at the end is put back after folding has
  // dropped it.
  if (full.size() == 2 || (parsed.trailing && full.back() != u'\\')) full += u'\\';
  bool unmappable = false;
  fullPath = Utf16ToCp932(full, '?', &unmappable);
  // A path with '?' in place of a character would name something else, so it is a failure.
  if (unmappable) {
    SetLastError(ERROR_INVALID_NAME);
    return false;
  }
  return true;
}

bool HostToWindowsPath(const std::string& hostPath, std::string& windowsPath) {
  std::u16string text = u"C:" + Utf8ToUtf16(hostPath);
  std::replace(text.begin(), text.end(), u'/', u'\\');
  // Applies to an empty host path only; "/" has already become "C:\".
  if (text.size() == 2) text += u'\\';
  bool unmappable = false;
  windowsPath = Utf16ToCp932(text, '?', &unmappable);
  return !unmappable;
}

std::string ParentOf(const std::string& hostPath) {
  std::string path = hostPath;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  // "/a/b/" gives "/a", "/a" gives "/" and "a" gives ".". Had the trailing slash stayed, the first
  // would give "/a/b".
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

DWORD ErrorFromErrno(int error, const std::string& hostPath) {
  struct stat info {};
  switch (error) {
    case ENOENT:
      // Windows tells a missing file from a missing folder on the way to it, while ENOENT covers
      // both, so the parent is looked up. That stat may change errno, which does no harm as
      // `error` is a copy.
      return stat(ParentOf(hostPath).c_str(), &info) == 0 && S_ISDIR(info.st_mode) ? ERROR_FILE_NOT_FOUND
                                                                                   : ERROR_PATH_NOT_FOUND;
    case ENOTDIR:
    case ELOOP:
      return ERROR_PATH_NOT_FOUND;
    case EEXIST:
      return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY:
      return ERROR_DIR_NOT_EMPTY;
    case ENAMETOOLONG:
      return ERROR_FILENAME_EXCED_RANGE;
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
      return ERROR_DISK_FULL;
    case EMFILE:
    case ENFILE:
      return ERROR_TOO_MANY_OPEN_FILES;
    case ENOMEM:
      return ERROR_NOT_ENOUGH_MEMORY;
    case EINVAL:
      return ERROR_INVALID_PARAMETER;
    case EBUSY:
    case ETXTBSY:
      return ERROR_SHARING_VIOLATION;
    default:
      // Takes in EACCES and EPERM along with every code not listed above.
      return ERROR_ACCESS_DENIED;
  }
}

}  // namespace kernel

namespace layer {

bool ToHostPath(LPCSTR windowsPath, std::string& hostPath) {
  return kernel::TranslatePath(windowsPath, hostPath);
}

DWORD FileErrorFromErrno(int error, const std::string& hostPath) {
  // The path must be the host path of the failed call, because ENOENT is judged by its parent
  // folder.
  return kernel::ErrorFromErrno(error, hostPath);
}

}  // namespace layer
