/*
 * Converts text between UTF-8 and UTF-16, asking the Windows call for the length first and filling
 * a string of that size second. Empty text returns early, since those calls report a length of
 * zero as an error.
 */
#include "Dom.h"

namespace layer::browser {

std::u16string Utf16(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::u16string text(static_cast<size_t>(length), u'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(), length);
  return text;
}

std::string Utf8(const std::u16string& text) {
  if (text.empty()) return {};
  const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
  std::string utf8(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), length, nullptr,
                      nullptr);
  return utf8;
}

std::string Utf8(BSTR text) {
  // The stored length is used, so embedded null characters survive.
  return text == nullptr ? std::string() : Utf8(std::u16string(text, SysStringLen(text)));
}

}  // namespace layer::browser
