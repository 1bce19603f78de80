/*
 * Rejects a null buffer with an assert and passes other input to ParseText.
 */
#include "Sys_CNCsvFile.h"

#include "Sys_CustomAssert.h"

namespace qvk {

bool CNCsvFile::Parse(const char* pbyBuff, int nSize, int nFormat) {
  if (pbyBuff == nullptr) {
    NASSERT(pbyBuff != 0);
    return false;
  }
  return ParseText(pbyBuff, nSize, nFormat);
}

}  // namespace qvk
