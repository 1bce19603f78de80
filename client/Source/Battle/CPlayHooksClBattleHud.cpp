// The play hooks' side of the battle HUD: the own character's data message
// feeds the chain display, the result display's count and the banner.
#include "Battle/CBattleInstanceCl.h"
#include "Battle/CBtlActorCl.h"
#include "Battle/CBtlActorManagerCl.h"
#include "Battle/CBtlBanner.h"
#include "Battle/CMyCharaBattlePart.h"
#include "CPlayStateHooksCl.h"

void CPlayStateHooksCl::ApplyChainRecord(const uint8_t* pRecord, size_t uSize) {
  if (CMyCharaBattlePart* pPart = GetMyCharaBattlePart()) pPart->m_Chain.OnRecord(pRecord, uSize);
}

void CPlayStateHooksCl::SetResultCount(uint32_t dwCount) {
  if (CMyCharaBattlePart* pPart = GetMyCharaBattlePart()) pPart->m_ResultHud.SetTargetCount(int32_t(dwCount));
}

void CPlayStateHooksCl::SetBanner(CBtlActorCl* pActor, uint32_t dwValue) {
  const CBtlActorManagerCl* pManager = pActor != nullptr ? pActor->GetManager() : nullptr;
  CBattleInstanceCl* pBattle = pManager != nullptr ? pManager->GetInstance() : nullptr;
  if (pBattle != nullptr && pBattle->GetBanner() != nullptr) pBattle->GetBanner()->Start(dwValue);
}
