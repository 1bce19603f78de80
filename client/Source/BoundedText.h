// Wide texts into the fixed buffers of the game's records and windows:
// formatting cut to the buffer and copies bounded by a count.
#pragma once

#include <Bas_GNStr.h>

// printf into 256 (512) wide characters: the length, or 255 (511) when the
// text did not fit, cut and terminated in the last character.
template <class... Args>
int FormatWBuf256(char16_t (&buffer)[256], const char16_t* format, Args... args) {
  return qvk::NSPrintfW(buffer, 256, format, args...);
}
template <class... Args>
int FormatWBuf512(char16_t (&buffer)[512], const char16_t* format, Args... args) {
  return qvk::NSPrintfW(buffer, 512, format, args...);
}

// Copies src up to its end or the limit (count when below size, else size
// - 1; a limit below 1 copies nothing), then terminates; dest.
char16_t* NStrCopyWN(char16_t* dest, int size, const char16_t* src, int count);
// An empty text for a null src, else NStrCopyWN (dest, 256, src, 256).
char16_t* NStrCopyW256(char16_t* dest, const char16_t* src);
