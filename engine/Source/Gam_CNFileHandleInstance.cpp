/*
 * Counts references, and on the last release frees the buffer, takes the handle off its list and
 * deletes it.
 */
#include "Gam_CNFileHandleInstance.h"

#include "Gam_CNFileHandleList.h"
#include "Sys_CustomAssert.h"

namespace qvk {

CNFileHandleInstance::CNFileHandleInstance(CNFileSys* pFileSys, CNFileHandleList* pHandleList)
    : CNFileHandle(pFileSys, pHandleList) {}

CNFileHandleInstance::~CNFileHandleInstance() = default;

int CNFileHandleInstance::Release() {
  NASSERT(m_iRefCnt >= 0);
  if (m_iRefCnt > 1) return --m_iRefCnt;
  // The count is set to 0 because the base destructor asserts it.
  m_iRefCnt = 0;
  ReleaseBuffer();
  if (!m_pHandleList || !m_pHandleList->Unregister(this))
    NASSERT_FAIL(
        "\x93o\x98^\x82\xB3\x82\xEA\x82\xC4\x82\xA2\x82\xC8\x82\xA2\x83t\x83@\x83"
        "C\x83\x8B\x83n\x83\x93\x83h\x83\x8B");
  delete this;
  return 0;
}

}  // namespace qvk
