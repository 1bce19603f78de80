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

}  // namespace loopback
