// A comma- or TAB-separated table of 8-bit cells (code page 932), loaded from
// a file in code page 932, UTF-8 or UTF-16 (converted to code page 932) or
// parsed from an 8-bit buffer.
#pragma once

#include "Sys_TNCsvText.h"

namespace qvk {

class CNCsvFile : public TNCsvText<char> {
 public:
  // Appends the rows of a text of nSize characters (it ends earlier at a NUL).
  bool Parse(const char* pbyBuff, int nSize, int nFormat);
};

}  // namespace qvk
