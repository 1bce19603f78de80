/*
 * Finds the sound-effect manager through the game interface and uses it to end the sounds listed
 * in an element's parameters.
 */
#include "EffectSoundCueStop.h"

#include "CEffectObj.h"
#include "CGameInterfaceCl.h"

#include <Dx8_CNSeManager2.h>
#include <Gam_CNGameSound2.h>

namespace {

constexpr uint32_t kStopWithElement = 0x1 | 0x1000;

}  // namespace

qvk::CNSeManager2* EffectSeManager() {
  if (g_pGameInterface == nullptr || g_pGameInterface->m_pSound2 == nullptr) return nullptr;
  return g_pGameInterface->m_pSound2->m_pSeManager;
}

void StopEffectSoundCues(CEffectObj& obj, bool bFlaggedOnly) {
  if (!obj.m_refParam) return;
  std::list<t_EffectSoundCue>& cues = obj.m_refParam->m_lstSounds;
  qvk::CNSeManager2* pSe = cues.empty() ? nullptr : EffectSeManager();
  for (auto it = cues.begin(); it != cues.end();) {
    if (bFlaggedOnly && (it->m_dwCueFlags & kStopWithElement) == 0) {
      ++it;
      continue;
    }
    // Without a manager the entry is still erased, so the list empties either way. Erase returns
    // the next entry, which keeps the walk valid.
    if (pSe != nullptr) pSe->Stop(it->m_dwHandle);
    it = cues.erase(it);
  }
}
