// The kernel's text conversions, shared by the code-page functions, paths,
// formatted printing and debugger output.
#pragma once

#include <string>
#include <string_view>

namespace kernel {

// Code page 932 to UTF-16. Bytes that are no character become U+30FB and set *invalid.
std::u16string Cp932ToUtf16(std::string_view text, bool* invalid = nullptr);
// UTF-16 to code page 932. Characters it cannot hold become `defaultChar` and
// set *usedDefault; with noBestFit so do those it would only approximate.
std::string Utf16ToCp932(std::u16string_view text, char defaultChar = '?', bool* usedDefault = nullptr,
                         bool noBestFit = false);
// UTF-8 to UTF-16; bad sequences become U+FFFD and set *invalid.
std::u16string Utf8ToUtf16(std::string_view text, bool* invalid = nullptr);
// UTF-16 to UTF-8; lone surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

// True for the lead bytes of code page 932.
inline bool IsCp932Lead(unsigned char c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// The last separator ('\' or '/') and the last '.' of a code page 932 path,
// stepping over double-byte characters (whose trail byte may be 0x5C); null when absent.
void ScanCp932Path(const char* text, const char** lastSeparator, const char** lastDot);

}  // namespace kernel
