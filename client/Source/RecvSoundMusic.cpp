/*
 * Hands the server's sound and music numbers to the game sound object, if there is one; music is
 * also skipped while background music is off.
 */
#include "RecvSoundMusic.h"

#include "CGameSoundCl.h"

#include <Net_LeBytes.h>

using qvk::NGetLE32;

void RecvSoundPlay(const uint8_t* pMsg, size_t /*uSize*/) {
  if (CGameSoundCl* pSound = GetGameSound()) pSound->PlayTableSe(NGetLE32(pMsg + 12), NGetLE32(pMsg + 16));
}

void RecvMusicPlay(const uint8_t* pMsg, size_t /*uSize*/) {
  CGameSoundCl* pSound = GetGameSound();
  if (pSound != nullptr && pSound->IsBgmOn()) pSound->PlayBgmById(static_cast<int32_t>(NGetLE32(pMsg + 12)));
}
