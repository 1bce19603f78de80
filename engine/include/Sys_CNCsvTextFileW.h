// A comma- or TAB-separated table of wide cells, loaded from a file in code
// page 932, UTF-8 or UTF-16 or parsed from a wide buffer; the twin of
// CNCsvFile.
#pragma once

#include "Sys_TNCsvText.h"

namespace qvk {

class CNCsvTextFileW : public TNCsvText<char16_t> {
 public:
  // Appends the rows of a text of nSize characters (it ends earlier at a NUL).
  bool Parse(const char16_t* pwchBuff, int nSize, int nFormat);
};

}  // namespace qvk
