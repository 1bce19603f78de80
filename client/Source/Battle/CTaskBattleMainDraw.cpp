/*
 * Prepares the battle's views on a draw step and queues the packet that draws them; no drawing
 * happens here.
 */
#include "Battle/CTaskBattleMainDraw.h"

#include "Battle/BattleLookup.h"
#include "Battle/CBattleInstanceCl.h"
#include "Battle/DrawBattleScene.h"
#include "CGameContextCl.h"
#include "CStatusDraw.h"
#include "DrawPackets.h"

void CTaskBattleMainDraw::Exec(const qvk::t_NTaskFrameInfo& info) {
  if (!info.m_bDraw) return;
  const CGameContextCl* pContext = GetGameContext();
  // Stepped before the battle is looked up, so it advances even when there is no battle.
  if (pContext != nullptr && pContext->m_pStatusDraw != nullptr) pContext->m_pStatusDraw->StepFrame();
  CBattleInstanceCl* pBattle = FindSceneBattle();
  if (pBattle == nullptr) return;
  pBattle->ApplyView();
  CEffectView& view = pBattle->GetEffectView();
  // The effect view points at the battle's own parameters, so it is valid only as long as the
  // battle.
  view.m_pBtlViewParam = &pBattle->GetViewParam();
  view.m_pFieldView = nullptr;
  view.m_bClip = 0;
  const t_BtlViewParam& param = pBattle->GetViewParam();
  view.m_rcViewport[0] = param.nLeft;
  view.m_rcViewport[1] = param.nTop;
  view.m_rcViewport[2] = param.nWidth;
  view.m_rcViewport[3] = param.nHeight;
  // The flag tells the packet whether time has moved since the last frame.
  QueueTaskDrawPacket(DrawBattleScene, this, info.m_uElapsedMs != 0);
}
