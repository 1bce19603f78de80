/*
 * Prepares a user record with a fresh receive time, and asserts that attached data was detached.
 */
#include "NF1_CNetUserClToX.h"

#include "Sys_CustomAssert.h"

namespace qvk {

void t_NNetUserClToGs::InitUser() {
  m_dwLastRecvTime = timeGetTime();
  m_iNoAnswerCnt = 0;
  m_pvoData = nullptr;
}

void NCheckUserDataReleased(const void* pvoData) {
  NASSERT_MSG(pvoData == nullptr, "ネットユーザーの終了前にSetData()をNULLにしてください");
}

}  // namespace qvk
