/*
 * Formats into a local buffer and returns the result as a string of its own.
 */
#include "FormatWString.h"

#include "MsgText.h"

#include <cstdarg>

std::u16string FormatWString(const char16_t* pszFormat, ...) {
  char16_t buffer[kSysLineUnits];
  va_list args;
  va_start(args, pszFormat);
  FormatWText2048(buffer, pszFormat, args);
  va_end(args);
  return buffer;
}
