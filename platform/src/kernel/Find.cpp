/*
 * Lists the entries of one folder that match a Windows pattern. FindFirstFileA reads the whole
 * folder at once, keeps the names that match and that code page 932 can spell, sorts them and
 * hands out the first. The handle it returns holds the list and a position in it, which
 * FindNextFileA advances. Files created or removed after the first call therefore do not change
 * the results.
 */
#include "CodePage.h"
#include "KernelObject.h"
#include "Path.h"

#include <win32/kernel.h>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace kernel {
namespace {

struct Entry {
  // Upper-cased name behind U+FFFF, which places it after "." and "..", whose keys lack that
  // prefix.
  std::u16string sortKey;
  WIN32_FIND_DATAA data{};
};

class FindList : public KernelObject {
 public:
  explicit FindList(std::vector<Entry> entries) : m_entries(std::move(entries)) {}
  // The next entry, or false at the end.
  bool Next(WIN32_FIND_DATAA& data) {
    if (m_next >= m_entries.size()) return false;
    data = m_entries[m_next++].data;
    return true;
  }

 private:
  std::vector<Entry> m_entries;
  size_t m_next = 0;
};

// '*' matches any run, '?' one character; both sides upper-cased.
bool Matches(std::u16string_view pattern, std::u16string_view name) {
  size_t p = 0;
  size_t n = 0;
  size_t starPattern = std::u16string_view::npos;
  size_t starName = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == u'?' || pattern[p] == name[n])) {
      ++p, ++n;
    } else if (p < pattern.size() && pattern[p] == u'*') {
      starPattern = p++;
      starName = n;
    } else if (starPattern != std::u16string_view::npos) {
      p = starPattern + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == u'*') ++p;
  // The name is used up, so what is left of the pattern after any stars must be nothing.
  return p == pattern.size();
}

// "*.*" and other patterns ending in ".*" also match names without a dot.
bool MatchesWindows(const std::u16string& pattern, const std::u16string& name) {
  if (Matches(pattern, name)) return true;
  // "README" fails against "*.*" for want of a dot; with ".*" cut off, the remaining "*" matches
  // it.
  return pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, u".*") == 0 &&
         name.find(u'.') == std::u16string::npos && Matches(pattern.substr(0, pattern.size() - 2), name);
}

void StoreTime(const timespec& time, FILETIME& out) {
  const uint64_t value = 116444736000000000ull + static_cast<uint64_t>(time.tv_sec) * 10000000ull +
                         static_cast<uint64_t>(time.tv_nsec) / 100;
  out.dwLowDateTime = static_cast<DWORD>(value);
  out.dwHighDateTime = static_cast<DWORD>(value >> 32);
}

// The entry for a name in the folder; false when code page 932 cannot spell it.
bool MakeEntry(const std::string& folder, const std::string& hostName, const std::u16string& name,
               Entry& entry) {
  bool unmappable = false;
  const std::string windowsName = Utf16ToCp932(name, '?', &unmappable);
  // Such a name is left out, since a spelling with '?' would not lead back to the file. The size
  // test leaves room for the terminator in cFileName.
  if (unmappable || windowsName.size() >= MAX_PATH) return false;
  struct stat info {};
  stat((folder + "/" + hostName).c_str(), &info);
  WIN32_FIND_DATAA& data = entry.data;
  data.dwFileAttributes = S_ISDIR(info.st_mode)      ? FILE_ATTRIBUTE_DIRECTORY
                          : (info.st_mode & S_IWUSR) ? FILE_ATTRIBUTE_NORMAL
                                                     : FILE_ATTRIBUTE_READONLY;
  // struct stat has no birth time, so the last status change is given as the creation time.
  StoreTime(info.st_ctim, data.ftCreationTime);
  StoreTime(info.st_atim, data.ftLastAccessTime);
  StoreTime(info.st_mtim, data.ftLastWriteTime);
  const uint64_t size = S_ISDIR(info.st_mode) ? 0 : static_cast<uint64_t>(info.st_size);
  data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
  data.nFileSizeLow = static_cast<DWORD>(size);
  std::memcpy(data.cFileName, windowsName.c_str(), windowsName.size() + 1);
  // "." and ".." come first, as the file system lists them.
  entry.sortKey = name == u"." || name == u".." ? name : u"\xFFFF" + UpperName(name);
  return true;
}

std::vector<Entry> ListMatches(const std::string& folder, const std::u16string& pattern) {
  std::vector<Entry> entries;
  DIR* dir = opendir(folder.c_str());
  // A folder that cannot be read looks like one without matches, which FindFirstFileA reports as
  // file not found.
  if (dir == nullptr) return entries;
  const std::u16string upperPattern = UpperName(pattern);
  while (dirent* found = readdir(dir)) {
    const std::string hostName = found->d_name;
    if (folder == "/" && (hostName == "." || hostName == "..")) continue;  // a drive's root has neither
    bool invalid = false;
    const std::u16string name = Utf8ToUtf16(hostName, &invalid);
    Entry entry;
    // Names that are not valid UTF-8 are skipped, as they have no exact UTF-16 form to match or
    // report.
    if (!invalid && MatchesWindows(upperPattern, UpperName(name)) &&
        MakeEntry(folder, hostName, name, entry)) {
      entries.push_back(std::move(entry));
    }
  }
  closedir(dir);
  // readdir promises no order; sorting by the keys gives a stable one that ignores case.
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return a.sortKey < b.sortKey; });
  return entries;
}

}  // namespace
}  // namespace kernel

using namespace kernel;

HANDLE FindFirstFileA(LPCSTR fileName, LPWIN32_FIND_DATAA findData) {
  std::string hostPath;
  if (!TranslatePath(fileName, hostPath, true)) return INVALID_HANDLE_VALUE;
  // A path that ends in a separator leaves no name to match.
  if (hostPath.back() == '/') {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  const std::string folder = ParentOf(hostPath);
  struct stat info {};
  if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  auto find = std::make_shared<kernel::FindList>(
      ListMatches(folder, Utf8ToUtf16(hostPath.substr(hostPath.rfind('/') + 1))));
  // The first entry is taken before a handle exists, so an empty result leaves none to close.
  if (!find->Next(*findData)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  return AddHandle(std::move(find));
}

BOOL FindNextFileA(HANDLE findFile, LPWIN32_FIND_DATAA findData) {
  std::shared_ptr<kernel::FindList> find = FindObject<FindList>(findFile);
  if (!find) return FALSE;
  if (find->Next(*findData)) return TRUE;
  SetLastError(ERROR_NO_MORE_FILES);
  return FALSE;
}

BOOL FindClose(HANDLE findFile) {
  // Makes sure the handle is a search before closing it, so that a file handle passed by mistake
  // stays open.
  if (!FindObject<FindList>(findFile)) return FALSE;
  return CloseHandle(findFile);
}
