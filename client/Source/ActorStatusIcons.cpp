/*
 * Copies an actor's buffs into a plain list and hands that list to the game's status draw, so
 * drawing works on a snapshot. An actor without a buff list gives an empty one.
 */
#include "ActorStatusIcons.h"

#include "CActionBuffListCl.h"
#include "CActorCl.h"
#include "CGameContextCl.h"
#include "GsRecvCommon.h"

#include <algorithm>

CStatusBuffList StatusBuffsOf(const CActorCl& actor) {
  CStatusBuffList buffs;
  if (actor.m_pBuffs == nullptr) return buffs;
  for (size_t i = 0; i < actor.m_pBuffs->Count(); ++i) {
    const t_ActionBuff& buff = *actor.m_pBuffs->GetAt(i);
    t_StatusBuff& out = buffs.emplace_back();
    out.dwId = buff.m_dwId;
    out.dwIcon = buff.m_dwIconIndex;
    out.dwEndTime = buff.m_dwEndTime;
    std::copy(std::begin(buff.m_adwStatus), std::end(buff.m_adwStatus), out.adwStatus);
  }
  return buffs;
}

int32_t DrawActorStatusIcons(IDirect3DDevice9* pDevice, const CActorCl& actor, const float pos[3]) {
  const CGameContextCl* pGame = GsGame();
  // Checked before the list is built, so no buffs are copied when nothing can draw them.
  if (pGame == nullptr || pGame->m_pStatusDraw == nullptr) return 0;
  const CStatusBuffList buffs = StatusBuffsOf(actor);
  return pGame->m_pStatusDraw->DrawInPanel(pDevice, &buffs, pos);
}
