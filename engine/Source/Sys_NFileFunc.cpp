/*
 * Thin wrappers over Win32 file calls, plus a directory maker that builds a path one level at a
 * time and two tests for empty strings.
 */
#include "Sys_NFileFunc.h"

#include "Bas_GNStr.h"
#include "Sys_CNFile.h"

#include <vector>

namespace qvk {

namespace {

bool IsFolder(const char* path) {
  const DWORD attributes = GetFileAttributesA(path);
  // The failure value has all bits set, so it would pass the directory test without the first
  // check.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

bool NDeleteFile(const char* path) {
  return DeleteFileA(path) != FALSE;
}

DWORD NGetFileSize(const char* path, LPDWORD sizeHigh) {
  CNFile file;
  if (!file.OpenRead(path)) {
    if (sizeHigh != nullptr) *sizeHigh = 0xFFFFFFFF;
    return 0xFFFFFFFF;
  }
  return file.GetSize(sizeHigh);
}

bool NGetFileTime(const char* path, LPFILETIME creation, LPFILETIME lastAccess, LPFILETIME lastWrite) {
  CNFile file;
  return file.OpenRead(path) && GetFileTime(file.GetHandle(), creation, lastAccess, lastWrite) != FALSE;
}

void NCreateDirectory(const char* path, bool) {
  if (IsStrEmpty(path)) return;
  char buffer[MAX_PATH];
  StrCopyN(buffer, sizeof(buffer), path, MAX_PATH);
  // The separators, found over whole characters: a trail byte may be 0x5C or 0x2F.
  std::vector<size_t> separators;
  size_t length = 0;
  for (; buffer[length] != '\0'; ++length) {
    if (IsDBCSLeadByte(static_cast<BYTE>(buffer[length])) && buffer[length + 1] != '\0') {
      ++length;
    } else if (buffer[length] == '/' || buffer[length] == '\\') {
      buffer[length] = '\\';
      separators.push_back(length);
    }
  }
  // Trailing separators are cut off, so the last level is not visited twice.
  while (!separators.empty() && separators.back() == length - 1) {
    buffer[--length] = '\0';
    separators.pop_back();
  }
  // The end of the path counts as one more cut: a\b\c is tried as a, then a\b, then a\b\c.
  separators.push_back(length);
  for (size_t end : separators) {
    // A leading separator would leave an empty prefix to create.
    if (end == 0) continue;
    const char saved = buffer[end];
    buffer[end] = '\0';
    const bool made = IsFolder(buffer) || CreateDirectoryA(buffer, nullptr);
    buffer[end] = saved;
    // A level that cannot be made ends the walk; levels made before it stay.
    if (!made) return;
  }
}

}  // namespace qvk

bool IsStrEmpty(const char* text) {
  return text == nullptr || text[0] == '\0';
}

bool IsStrEmptyW(const char16_t* text) {
  return text == nullptr || text[0] == u'\0';
}
