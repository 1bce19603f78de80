// Wide texts in the loopback servers' messages: UTF-16LE fields of a given
// number of characters.
#pragma once

#include <Net_LeBytes.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace loopback {

// At most uMax characters of the text at the byte offset.
inline void PutText(std::vector<uint8_t>& m, size_t at, const std::u16string& text, size_t uMax) {
  for (size_t i = 0; i < text.size() && i < uMax; ++i) qvk::NPutLE16(&m[at + 2 * i], static_cast<uint16_t>(text[i]));
}

// The text at the byte offset up to its terminator, at most uMax characters
// and not past the message.
inline std::u16string GetText(const std::vector<uint8_t>& m, size_t at, size_t uMax) {
  std::u16string text;
  for (size_t i = 0; i < uMax && at + 2 * i + 1 < m.size() && qvk::NGetLE16(&m[at + 2 * i]) != 0; ++i)
    text += static_cast<char16_t>(qvk::NGetLE16(&m[at + 2 * i]));
  return text;
}

// The text in UTF-8, for the servers' printed log.
inline std::string Utf8(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | c >> 6);
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | c >> 12);
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace loopback
