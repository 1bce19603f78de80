#include "CTaskCharaSelBase.h"

#include "CGameContextCl.h"
#include "CTaskModeDataCharaSelect.h"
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
