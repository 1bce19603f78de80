#include <win32/crt.h>
#include <win32/kernel.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Path.h"

namespace {

struct Line {
  std::string text;  // without the line end
  std::string end;   // "\r\n", "\n" or "" for a last line without one
};

enum class Kind { kOther, kSection, kValue };

// What one line is: its section name, or its key and value, trimmed.
struct Parsed {
  Kind kind = Kind::kOther;
  std::string name;
  std::string value;
};

std::mutex& ProfileLock() {
  static auto* lock = new std::mutex;
  return *lock;
}

std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A line ends at a NUL byte, as the text of a C string would: a value read
// and written back then reads the same.
Parsed Parse(const std::string& text) {
  const std::string line = Trim(text.substr(0, text.find('\0')));
  Parsed parsed;
  if (line.empty() || line[0] == ';') return parsed;
  if (line[0] == '[') {
    parsed.kind = Kind::kSection;
    parsed.name =
        Trim(line.substr(1, line.find(']') == std::string::npos ? std::string::npos : line.find(']') - 1));
    return parsed;
  }
  const size_t equals = line.find('=');
  if (equals == std::string::npos) return parsed;
  parsed.kind = Kind::kValue;
  parsed.name = Trim(line.substr(0, equals));
  parsed.value = Trim(line.substr(equals + 1));
  return parsed;
}

bool SameName(const std::string& a, const char* b) {
  return _mbsicmp(a.c_str(), b) == 0;
}

// The file's lines; nothing when it cannot be read.
std::optional<std::vector<Line>> ReadLines(LPCSTR fileName) {
  HANDLE file = CreateFileA(fileName, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  std::string content;
  char block[4096];
  DWORD done = 0;
  while (ReadFile(file, block, sizeof block, &done, nullptr) && done > 0) content.append(block, done);
  CloseHandle(file);
  std::vector<Line> lines;
  size_t start = 0;
  while (start < content.size()) {
    const size_t newline = content.find('\n', start);
    const size_t stop = newline == std::string::npos ? content.size() : newline;
    const bool crlf = stop > start && content[stop - 1] == '\r';
    lines.push_back({content.substr(start, stop - start - (crlf ? 1 : 0)), newline == std::string::npos ? ""
                                                                           : crlf ? "\r\n"
                                                                                  : "\n"});
    start = stop + 1;
  }
  return lines;
}

// Writes every byte or fails with the Windows reason.
bool WriteAll(int fd, const std::string& content) {
  size_t done = 0;
  while (done < content.size()) {
    const ssize_t written = write(fd, content.data() + done, content.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += static_cast<size_t>(written);
  }
  return fsync(fd) == 0;
}

// The new text goes to a temporary file beside the old one, which then
// replaces it in one step: a crash or a full disk leaves the old file whole.
bool WriteLines(LPCSTR fileName, const std::vector<Line>& lines) {
  std::string content;
  for (const Line& line : lines) content += line.text + line.end;
  const DWORD attributes = GetFileAttributesA(fileName);
  if (attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  std::string hostPath;
  if (!kernel::TranslatePath(fileName, hostPath)) return false;
  struct stat info {};
  const mode_t mode = stat(hostPath.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0666;
  const std::string temp = hostPath + "." + std::to_string(getpid()) + ".tmp";
  const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) {
    SetLastError(kernel::ErrorFromErrno(errno, hostPath));
    return false;
  }
  bool done = WriteAll(fd, content);
  int error = errno;
  if (close(fd) != 0 && done) {
    done = false;
    error = errno;
  }
  if (done && rename(temp.c_str(), hostPath.c_str()) != 0) {
    done = false;
    error = errno;
  }
  if (!done) {
    unlink(temp.c_str());
    SetLastError(kernel::ErrorFromErrno(error, hostPath));
  }
  return done;
}

// The lines [first, last) of the first section of that name: `first` is its
// header. Nothing when there is no such section.
struct Range {
  size_t first;
  size_t last;
};

std::optional<Range> FindSection(const std::vector<Line>& lines, const char* section) {
  for (size_t i = 0; i < lines.size(); ++i) {
    const Parsed parsed = Parse(lines[i].text);
    if (parsed.kind != Kind::kSection || !SameName(parsed.name, section)) continue;
    size_t last = i + 1;
    while (last < lines.size() && Parse(lines[last].text).kind != Kind::kSection) ++last;
    return Range{i, last};
  }
  return std::nullopt;
}

std::optional<size_t> FindKey(const std::vector<Line>& lines, Range range, const char* key) {
  for (size_t i = range.first + 1; i < range.last; ++i) {
    const Parsed parsed = Parse(lines[i].text);
    if (parsed.kind == Kind::kValue && SameName(parsed.name, key)) return i;
  }
  return std::nullopt;
}

std::string Unquote(const std::string& value) {
  if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0]) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

// The value of the key, unquoted; nothing when the file, section or key is missing.
std::optional<std::string> ReadValue(LPCSTR section, LPCSTR key, LPCSTR fileName) {
  const std::optional<std::vector<Line>> lines = ReadLines(fileName);
  if (!lines) return std::nullopt;
  const std::optional<Range> range = FindSection(*lines, section);
  if (!range) return std::nullopt;
  const std::optional<size_t> index = FindKey(*lines, *range, key);
  if (!index) return std::nullopt;
  return Unquote(Parse((*lines)[*index].text).value);
}

// The section names, or the key names of one section.
std::vector<std::string> ListNames(LPCSTR section, LPCSTR fileName) {
  std::vector<std::string> names;
  const std::optional<std::vector<Line>> lines = ReadLines(fileName);
  if (!lines) return names;
  Range range{0, lines->size()};
  if (section != nullptr) {
    const std::optional<Range> found = FindSection(*lines, section);
    if (!found) return names;
    range = *found;
  }
  const Kind wanted = section == nullptr ? Kind::kSection : Kind::kValue;
  for (size_t i = range.first; i < range.last; ++i) {
    const Parsed parsed = Parse((*lines)[i].text);
    if (parsed.kind == wanted && (section == nullptr || i > range.first)) names.push_back(parsed.name);
  }
  return names;
}

DWORD CopyValue(const std::string& value, LPSTR out, DWORD size) {
  const size_t length = value.size() < size ? value.size() : size - 1;
  std::memcpy(out, value.data(), length);
  out[length] = '\0';
  return static_cast<DWORD>(length);
}

// Names each with its NUL and one more NUL; a cut list ends in two NULs and gives size - 2.
DWORD CopyList(const std::vector<std::string>& names, LPSTR out, DWORD size) {
  std::string list;
  for (const std::string& name : names) list += name + '\0';
  if (list.size() + 1 <= size) {
    std::memcpy(out, list.data(), list.size());
    out[list.size()] = '\0';
    return static_cast<DWORD>(list.size());
  }
  if (size < 2) {
    out[0] = '\0';
    return 0;
  }
  std::memcpy(out, list.data(), size - 2);
  out[size - 2] = '\0';
  out[size - 1] = '\0';
  return size - 2;
}

// A line ends before the next one is added behind it.
void EndLine(std::vector<Line>& lines, size_t index) {
  if (index < lines.size() && lines[index].end.empty()) lines[index].end = "\r\n";
}

void SetValue(std::vector<Line>& lines, LPCSTR section, LPCSTR key, LPCSTR value) {
  const std::string text = std::string(key) + "=" + value;
  const std::optional<Range> range = FindSection(lines, section);
  if (!range) {
    if (!lines.empty()) EndLine(lines, lines.size() - 1);
    lines.push_back({std::string("[").append(section).append("]"), "\r\n"});
    lines.push_back({text, "\r\n"});
    return;
  }
  if (const std::optional<size_t> index = FindKey(lines, *range, key)) {
    lines[*index].text = text;
    return;
  }
  size_t last = range->first;  // behind the section's last line that is not blank
  for (size_t i = range->first + 1; i < range->last; ++i) {
    if (!Trim(lines[i].text).empty()) last = i;
  }
  EndLine(lines, last);
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(last + 1), Line{text, "\r\n"});
}

// The section's lines that are not blank, trimmed, in file order.
std::vector<std::string> SectionLines(LPCSTR section, LPCSTR fileName) {
  std::vector<std::string> body;
  const std::optional<std::vector<Line>> lines = ReadLines(fileName);
  if (!lines) return body;
  const std::optional<Range> range = FindSection(*lines, section);
  if (!range) return body;
  for (size_t i = range->first + 1; i < range->last; ++i) {
    std::string text = Trim((*lines)[i].text.substr(0, (*lines)[i].text.find('\0')));
    if (!text.empty()) body.push_back(std::move(text));
  }
  return body;
}

// The section's lines become the given ones; blank lines at its end stay
// (they part it from the next section). A missing section is added at the end.
void ReplaceSection(std::vector<Line>& lines, LPCSTR section, const std::vector<std::string>& body) {
  std::vector<Line> fresh;
  for (const std::string& text : body) fresh.push_back({text, "\r\n"});
  const std::optional<Range> range = FindSection(lines, section);
  if (!range) {
    if (!lines.empty()) EndLine(lines, lines.size() - 1);
    lines.push_back({std::string("[").append(section).append("]"), "\r\n"});
    lines.insert(lines.end(), fresh.begin(), fresh.end());
    return;
  }
  size_t last = range->last;
  while (last > range->first + 1 && Trim(lines[last - 1].text).empty()) --last;
  EndLine(lines, range->first);
  const auto begin = lines.begin() + static_cast<std::ptrdiff_t>(range->first + 1);
  lines.erase(begin, lines.begin() + static_cast<std::ptrdiff_t>(last));
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(range->first + 1), fresh.begin(), fresh.end());
}

// Deletes the key's line, or the whole section when the key is null; false when nothing matched.
bool Delete(std::vector<Line>& lines, LPCSTR section, LPCSTR key) {
  const std::optional<Range> range = FindSection(lines, section);
  if (!range) return false;
  if (key == nullptr) {
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(range->first),
                lines.begin() + static_cast<std::ptrdiff_t>(range->last));
    return true;
  }
  const std::optional<size_t> index = FindKey(lines, *range, key);
  if (!index) return false;
  lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(*index));
  return true;
}

}  // namespace

DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR returned, DWORD size,
                               LPCSTR fileName) {
  if (returned == nullptr || size == 0) return 0;
  std::lock_guard guard(ProfileLock());
  if (fileName == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    returned[0] = '\0';
    return 0;
  }
  if (section == nullptr || key == nullptr) return CopyList(ListNames(section, fileName), returned, size);
  if (std::optional<std::string> value = ReadValue(section, key, fileName))
    return CopyValue(*value, returned, size);
  std::string fallback = defaultValue != nullptr ? defaultValue : "";
  fallback.erase(fallback.find_last_not_of(' ') + 1);
  return CopyValue(fallback, returned, size);
}

UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName) {
  if (section == nullptr || key == nullptr || fileName == nullptr) return static_cast<UINT>(defaultValue);
  std::optional<std::string> value;
  {
    std::lock_guard guard(ProfileLock());
    value = ReadValue(section, key, fileName);
  }
  if (!value) return static_cast<UINT>(defaultValue);
  const char* p = value->c_str();
  while (*p == ' ' || *p == '\t') ++p;
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  uint32_t result = 0;
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    for (p += 2; std::isxdigit(static_cast<unsigned char>(*p)); ++p) {
      result = result * 16 + static_cast<uint32_t>(*p <= '9' ? *p - '0' : (*p | 0x20) - 'a' + 10);
    }
  } else {
    for (; *p >= '0' && *p <= '9'; ++p) result = result * 10 + static_cast<uint32_t>(*p - '0');
  }
  return negative ? 0u - result : result;
}

namespace {

// Reads the file (a missing one is empty), lets `edit` change its lines and
// writes it when `edit` answers true. The caller holds the profile lock.
template <class Edit>
BOOL EditFile(LPCSTR fileName, Edit edit) {
  std::optional<std::vector<Line>> read = ReadLines(fileName);
  // A file that is there but cannot be read must not be replaced.
  if (!read && GetLastError() != ERROR_FILE_NOT_FOUND) return FALSE;
  std::vector<Line> lines = read.value_or(std::vector<Line>{});
  return !edit(lines) || WriteLines(fileName, lines) ? TRUE : FALSE;
}

}  // namespace

BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName) {
  if (section == nullptr && key == nullptr && value == nullptr) return TRUE;  // a flush: nothing is cached
  if (section == nullptr || fileName == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard guard(ProfileLock());
  return EditFile(fileName, [&](std::vector<Line>& lines) {
    if (key == nullptr || value == nullptr) return Delete(lines, section, key);
    SetValue(lines, section, key, value);
    return true;
  });
}

DWORD GetPrivateProfileSectionA(LPCSTR section, LPSTR returned, DWORD size, LPCSTR fileName) {
  if (returned == nullptr || size == 0) return 0;
  if (section == nullptr || fileName == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    returned[0] = '\0';
    return 0;
  }
  std::lock_guard guard(ProfileLock());
  return CopyList(SectionLines(section, fileName), returned, size);
}

BOOL WritePrivateProfileSectionA(LPCSTR section, LPCSTR text, LPCSTR fileName) {
  if (section == nullptr || text == nullptr || fileName == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::vector<std::string> body;
  for (const char* p = text; *p != '\0'; p += std::strlen(p) + 1) {
    std::string line = Trim(p);
    if (!line.empty()) body.push_back(std::move(line));
  }
  std::lock_guard guard(ProfileLock());
  return EditFile(fileName, [&](std::vector<Line>& lines) {
    ReplaceSection(lines, section, body);
    return true;
  });
}
