/*
 * Turns a link or image reference into a file on this machine and reads it. ResolveAddress joins a
 * reference to the folder of the page's location, LocalFilePath strips the "file:" part and
 * translates the rest to a host path, and ReadLocalFile goes through LocalFilePath before it opens
 * anything. No state is kept between calls.
 */
#include "Address.h"

#include "kernel/Path.h"

#include <win32.h>

#include <cwctype>
#include <filesystem>
#include <fstream>

namespace layer::browser {

bool StartsWithFolded(const std::u16string& text, const std::u16string& prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (towlower(text[i]) != prefix[i]) return false;
  return true;
}

std::u16string ResolveAddress(const std::u16string& href, const std::u16string& location) {
  const size_t colon = href.find(u':');
  if (colon != std::u16string::npos && href.find_first_of(u"/\\") > colon) return href;
  if (!href.empty() && (href[0] == u'/' || href[0] == u'\\')) return href;
  // The folder keeps its closing slash: "b.htm" on "C:/help/a.htm" gives "C:/help/b.htm".
  const size_t folder = location.find_last_of(u"/\\");
  return folder == std::u16string::npos ? href : location.substr(0, folder + 1) + href;
}

bool LocalFilePath(const std::u16string& url, std::string& hostPath) {
  const std::u16string path = StartsWithFolded(url, u"file:///") ? url.substr(8)
                              : StartsWithFolded(url, u"file:")  ? url.substr(5)
                                                                 : url;
  const size_t colon = path.find(u':');
  if (colon != std::u16string::npos && colon != 1) return false;  // a scheme, not a drive
  // This call only measures; an empty path or a failed conversion gives 0 and ends in false below.
  const int length = WideCharToMultiByte(CP_ACP, 0, path.data(), static_cast<int>(path.size()), nullptr, 0,
                                         nullptr, nullptr);
  std::string windowsPath(static_cast<size_t>(std::max(length, 0)), '\0');
  WideCharToMultiByte(CP_ACP, 0, path.data(), static_cast<int>(path.size()), windowsPath.data(), length,
                      nullptr, nullptr);
  return !windowsPath.empty() && kernel::TranslatePath(windowsPath.c_str(), hostPath);
}

bool ReadLocalFile(const std::u16string& url, std::string& bytes) {
  std::string hostPath;
  if (!LocalFilePath(url, hostPath)) return false;
  std::error_code error;
  if (!std::filesystem::is_regular_file(hostPath, error) ||
      std::filesystem::file_size(hostPath, error) > kMaxLocalFileBytes || error)
    return false;
  std::ifstream file(hostPath, std::ios::binary);
  if (!file) return false;
  // A file that grows while it is read stops at the limit all the same.
  bytes.clear();
  char block[65536];
  // A short last block fails the read but still has a count, so its bytes are kept; the next read
  // counts 0 and ends the loop.
  while (file.read(block, sizeof block) || file.gcount() > 0) {
    bytes.append(block, static_cast<size_t>(file.gcount()));
    if (bytes.size() > kMaxLocalFileBytes) return false;
  }
  return !file.bad();
}

}  // namespace layer::browser
