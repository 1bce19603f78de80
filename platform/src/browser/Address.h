// Page addresses: links and images resolved against the page's address, and
// the local file an address names. Nothing outside the machine is reached.
#pragma once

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
// The bytes of the local file the address names; false when there is none.
bool ReadLocalFile(const std::u16string& url, std::string& bytes);

}  // namespace layer::browser
