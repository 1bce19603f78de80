// UTF-16LE texts inside game messages.
#pragma once

#include <Net_LeBytes.h>

#include <cstddef>
#include <cstdint>
#include <string>

// At most uMax units at p, up to the first 0.
inline std::u16string ReadWireText(const uint8_t* p, size_t uMax) {
  std::u16string text;
  for (size_t i = 0; i < uMax && qvk::NGetLE16(p + 2 * i) != 0; ++i)
    text += static_cast<char16_t>(qvk::NGetLE16(p + 2 * i));
  return text;
}

// Copies at most N - 1 characters into a field of N units and terminates
// it; a null text gives an empty field.
template <size_t N>
void CopyWTextField(char16_t (&dst)[N], const char16_t* pszText) {
  size_t uCount = 0;
  for (; pszText != nullptr && uCount < N - 1 && pszText[uCount] != 0; ++uCount) dst[uCount] = pszText[uCount];
  dst[uCount] = 0;
}
