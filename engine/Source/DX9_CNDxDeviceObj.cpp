/*
 * Counts references to a device object and ties it to at most one container, which it leaves on
 * its last release or when SetContainer names another.
 */
#include "DX9_CNDxDeviceObj.h"

#include "DX9_CNDxDeviceObjContainer.h"
#include "Sys_CustomAssert.h"

namespace qvk {

CNDxDeviceObj::~CNDxDeviceObj() {
  NASSERT(m_nRefCnt == 0);
}

bool CNDxDeviceObj::SetContainer(CNDxDeviceObjContainer* pContainer) {
  if (m_pContainer != nullptr) m_pContainer->Unregister(this);
  m_pContainer = pContainer;
  return pContainer != nullptr ? pContainer->Register(this) : true;
}

int32_t CNDxDeviceObj::Release() {
  if (m_nRefCnt < 0) {
    NASSERT(m_nRefCnt > 0);
    return -2;
  }
  // A count of 0 or 1 falls through to destruction; 2 becomes 1 and returns.
  if (m_nRefCnt > 0 && --m_nRefCnt > 0) return m_nRefCnt;
  int32_t result = 0;
  if (m_pContainer != nullptr && !m_pContainer->Unregister(this)) result = -1;
  m_pContainer = nullptr;
  Destroy();
  return result;
}

}  // namespace qvk
