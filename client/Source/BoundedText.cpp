/*
 * Copies wide text up to a limit and then writes the terminator.
 */
#include "BoundedText.h"

char16_t* NStrCopyWN(char16_t* dest, int size, const char16_t* src, int count) {
  // With size and count both 256 the limit is 255, which keeps the last slot for the terminator.
  const int limit = count < size ? count : size - 1;
  int n = 0;
  if (src != nullptr)
    for (; n < limit && src[n] != 0; ++n) dest[n] = src[n];
  dest[n] = 0;
  return dest;
}

char16_t* NStrCopyW256(char16_t* dest, const char16_t* src) {
  if (src == nullptr) {
    dest[0] = 0;
    return dest;
  }
  return NStrCopyWN(dest, 256, src, 256);
}
