// Page addresses: links and images resolved against the page's address, and
// the local file an address names. Nothing outside the machine is reached.
#pragma once

#include <cstdint>
#include <string>

namespace layer::browser {

// Whether the text starts with the prefix (given in lower case), without case.
bool StartsWithFolded(const std::u16string& text, const std::u16string& prefix);
// An address with a scheme or a drive as it stands, another in the folder of
// the page at `location`.
std::u16string ResolveAddress(const std::u16string& href, const std::u16string& location);
// The Linux path of a "file:" address or a plain path; false for any other
// scheme and for a path that cannot exist.
bool LocalFilePath(const std::u16string& url, std::string& hostPath);
// Pages and images larger than this are not read.
constexpr uintmax_t kMaxLocalFileBytes = 64u << 20;
// The bytes of the local file the address names; false when there is none,
// when it is no regular file (a device, a pipe) or larger than the limit.
bool ReadLocalFile(const std::u16string& url, std::string& bytes);

}  // namespace layer::browser
