#include "CTaskPlayInitLoad.h"

#include "CBlinkCounter.h"
#include "CGameContextCl.h"
#include "CGameInterfaceCl.h"
#include "CMyCharaDataCl.h"
#include "GameModes.h"

void CTaskPlayInitLoad::Exec(const qvk::t_NTaskFrameInfo& info) {
  const CGameContextCl* pContext = GetGameContext();
  if (!IsModeInputStep(info) || pContext == nullptr || !pContext->HasActorManager()) return;
  CMyCharaDataCl* pOwn = pContext->m_pMyCharaData;
  if (pOwn != nullptr && pOwn->m_pTargetMarker != nullptr && g_pGameInterface != nullptr)
    pOwn->m_pTargetMarker->Init(g_pGameInterface->m_pImageBankMap, kIconBank, 0);
  Kill(KILL_NOW);
}
