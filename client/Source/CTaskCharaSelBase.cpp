/*
 * Gives the character-select tasks their common start, failure and request polling. The
 * constructor records the task's phase in the shared mode data, and the destructor releases
 * whatever request the handle still holds, so a task may be killed while waiting.
 */
#include "CTaskCharaSelBase.h"

#include "CGameContextCl.h"
#include "CTaskModeDataCharaSelect.h"
#include "GameModes.h"
#include "MasterRequest.h"

CTaskCharaSelBase::CTaskCharaSelBase(CTaskModeDataCharaSelect* pData, uint32_t dwPhase) : m_pData(pData) {
  m_pData->m_dwPhase = dwPhase;
}

CTaskCharaSelBase::~CTaskCharaSelBase() {
  ReleaseMasterRequest(&m_Handle);
}

void CTaskCharaSelBase::FailWith(uint32_t dwError) {
  if (CGameContextCl* pContext = GetGameContext()) pContext->SetError(dwError);
  Kill(KILL_NOW);
}

bool CTaskCharaSelBase::PollRequest(const qvk::t_NTaskFrameInfo& info, int nTimedOut,
                                    const std::function<int()>& answered, int& nResult, bool bNoneWaits, int nNone) {
  if (!IsModeInputStep(info)) return false;
  switch (MasterAnswerState(m_Handle)) {
    case EMasterAnswer::kNone:
      // With bNoneWaits a task that has sent nothing just keeps polling; otherwise nNone becomes
      // its result.
      if (bNoneWaits) return false;
      nResult = nNone;
      return true;
    case EMasterAnswer::kWaiting:
      return false;
    case EMasterAnswer::kTimedOut:
      nResult = nTimedOut;
      return true;
    case EMasterAnswer::kAnswered:
      // The callback runs only here, so it can count on an answer being present.
      nResult = answered();
      return true;
  }
  return false;
}
