/*
 * Formats into the fixed buffer and sets the last unit to zero itself, since _vsnwprintf writes no
 * terminator once the text fills all 32 units.
 */
#include "SWPrintf32.h"

#include <win32.h>

#include <cstdarg>

int SWPrintf32(char16_t (&buffer)[32], const char16_t* pszFormat, ...) {
  constexpr int kUnits = 32;
  va_list args;
  va_start(args, pszFormat);
  const int result = _vsnwprintf(buffer, kUnits, pszFormat, args);
  va_end(args);
  if (result >= 0 && result < kUnits) return result;
  buffer[kUnits - 1] = 0;
  return kUnits - 1;
}
