/*
 * Checks on destruction that the subsystem pointers are already null; the destructor body frees
 * nothing, so they must be cleared beforehand.
 */
#include "Gam_CNGameInterface.h"

#include "Sys_CustomAssert.h"

namespace qvk {

CNGameInterface::~CNGameInterface() {
  NASSERT(m_pBaseGame == 0);
  NASSERT(m_pFileSys == 0);
  NASSERT(m_pTaskSys == 0);
  NASSERT(m_pWindowsIME == 0);
  NASSERT(m_pWinMsgRouter == 0);
  NASSERT(m_pDataMap == 0);
  NASSERT(m_pPkdFileMap == 0);
  NASSERT(m_pSharedFileMap == 0);
  NASSERT(m_pVrpSys == 0);
}

}  // namespace qvk
