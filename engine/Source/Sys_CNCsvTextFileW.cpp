/*
 * Rejects a null UTF-16 buffer with an assert and passes other input to ParseText.
 */
#include "Sys_CNCsvTextFileW.h"

#include "Sys_CustomAssert.h"

namespace qvk {

bool CNCsvTextFileW::Parse(const char16_t* pwchBuff, int nSize, int nFormat) {
  if (pwchBuff == nullptr) {
    NASSERT(pwchBuff != 0);
    return false;
  }
  return ParseText(pwchBuff, nSize, nFormat);
}

}  // namespace qvk
