// The character voices of the character state message go to the game sound.
#include "CPlayStateHooksCl.h"

#include "CGameContextCl.h"
#include "CGameSoundCl.h"
#include "GsRecvCommon.h"

namespace {

CGameSoundCl* Sound() {
  CGameContextCl* pContext = GsGame();
  return pContext != nullptr ? pContext->m_pGameSound : nullptr;
}

}  // namespace

void CPlayStateHooksCl::PlayDamageVoice(const t_CharaRef& chara) {
  // Only a battle actor keeps the voice that a damage line may not cut.
  if (CGameSoundCl* pSound = Sound()) pSound->PlayDamageVoice(chara.m_pBattle);
}

void CPlayStateHooksCl::PlayEventVoice(const t_CharaRef& chara) {
  if (CGameSoundCl* pSound = Sound()) pSound->PlayEventVoice(chara.m_pBattle, chara.m_pField);
}

void CPlayStateHooksCl::PlayBattleVoice(CBtlActorCl* pActor, uint32_t dwVoice) {
  if (CGameSoundCl* pSound = Sound()) pSound->PlayVoiceById(pActor, static_cast<int32_t>(dwVoice));
}
