// The play hooks' side of the battle HUD: the own character's data message
// feeds the chain display, the result display's count, the banner and the
// technique-name popup.
#include "Battle/CBattleInstanceCl.h"
#include "Battle/CBtlActorCl.h"
#include "Battle/CBtlActorManagerCl.h"
#include "Battle/CBtlBanner.h"
#include "Battle/CBtlDamageFont.h"
#include "Battle/CMyCharaBattlePart.h"
#include "CPlayStateHooksCl.h"

void CPlayStateHooksCl::ApplyChainRecord(const uint8_t* pRecord, size_t uSize) {
  if (CMyCharaBattlePart* pPart = GetMyCharaBattlePart()) pPart->m_Chain.OnRecord(pRecord, uSize);
}

void CPlayStateHooksCl::SetResultCount(uint32_t dwCount) {
  if (CMyCharaBattlePart* pPart = GetMyCharaBattlePart()) pPart->m_ResultHud.SetTargetCount(int32_t(dwCount));
}

namespace {

CBattleInstanceCl* BattleOf(const CBtlActorCl* pActor) {
  const CBtlActorManagerCl* pManager = pActor != nullptr ? pActor->GetManager() : nullptr;
  return pManager != nullptr ? pManager->GetInstance() : nullptr;
}

// The popup's side of the own party's names.
constexpr uint8_t kOwnSide = 1;

}  // namespace

void CPlayStateHooksCl::SetBanner(CBtlActorCl* pActor, uint32_t dwValue) {
  CBattleInstanceCl* pBattle = BattleOf(pActor);
  if (pBattle != nullptr && pBattle->GetBanner() != nullptr) pBattle->GetBanner()->Start(dwValue);
}

void CPlayStateHooksCl::ShowBattleText(CBtlActorCl* pActor, const std::u16string& text) {
  CBattleInstanceCl* pBattle = BattleOf(pActor);
  if (pBattle != nullptr && pBattle->GetDamageFont() != nullptr)
    pBattle->GetDamageFont()->ShowSkillName(text.c_str(), kOwnSide);
}
