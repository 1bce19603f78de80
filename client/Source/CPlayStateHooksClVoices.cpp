// The character voices of the character state message. They belong to the
// game sound's battle voices, which are built with the battle's sounds;
// until then each is logged once as a message part the client ignores.
#include "CPlayStateHooksCl.h"

#include "GsRecvCommon.h"

namespace {

constexpr uint16_t kOwnCharaData = 178;

}  // namespace

void CPlayStateHooksCl::PlayDamageVoice(const t_CharaRef& /*chara*/) {
  GsIgnoreOnce(kOwnCharaData, "the damage voice (CGameSoundCl::PlayDamageVoice)");
}

void CPlayStateHooksCl::PlayEventVoice(const t_CharaRef& /*chara*/) {
  GsIgnoreOnce(kOwnCharaData, "the event voice (CGameSoundCl::PlayEventVoice)");
}

void CPlayStateHooksCl::PlayBattleVoice(CBtlActorCl* /*pActor*/, uint32_t /*dwVoice*/) {
  GsIgnoreOnce(kOwnCharaData, "the voice by number (CGameSoundCl::PlayVoiceById)");
}
