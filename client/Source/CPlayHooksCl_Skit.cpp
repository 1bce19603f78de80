// The skit start (423) and the end request's words go to the game context's
// skit player.
#include "CGameContextCl.h"
#include "CPlayHooksCl.h"
#include "Event/CEventSkitManagerCl.h"

namespace {

CEventSkitManagerCl* SkitPlayer() {
  CGameContextCl* pGame = GetGameContext();
  return pGame != nullptr ? pGame->m_pSkitManager : nullptr;
}

}  // namespace

bool CPlayHooksCl::StartSkit(const uint8_t* pMsg, size_t uSize) {
  CEventSkitManagerCl* pSkits = SkitPlayer();
  return pSkits != nullptr && pSkits->StartSkit(pMsg, uSize);
}

bool CPlayHooksCl::GetSkitWords(uint32_t (&adwWords)[3]) {
  const CEventSkitManagerCl* pSkits = SkitPlayer();
  if (pSkits == nullptr) return false;
  pSkits->GetEndWords(adwWords);
  return true;
}
