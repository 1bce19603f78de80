/*
 * Formats text in a stack buffer and returns a copy; a formatting error gives an empty string.
 */
#include "Report.h"

#include <cstdarg>
#include <cstdio>

std::string FormatToString(const char* format, ...) {
  char buffer[2048];
  va_list args;
  va_start(args, format);
  int written = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return written < 0 ? std::string() : std::string(buffer);
}
