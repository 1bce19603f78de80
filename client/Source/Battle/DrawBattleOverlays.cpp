/*
 * Draws the parts of the battle screen that belong to the own fighter or to the battle as a whole.
 * Each function looks up what it needs and draws nothing when a piece is missing, so the calls do
 * not depend on one another. Notices and status icons are placed from the effect view's viewport,
 * which CTaskBattleMainDraw::Exec fills before it queues the packet, while balloons follow their
 * speakers through the battle view.
 */
#include "Battle/DrawBattleOverlays.h"

#include "ActorStatusIcons.h"
#include "Battle/CBattleAction.h"
#include "Battle/CBattleActionCl.h"
#include "Battle/CBattleInstanceCl.h"
#include "Battle/CBtlActorCl.h"
#include "Battle/CBtlActorManagerCl.h"
#include "Battle/CBtlView.h"
#include "Battle/CMyCharaBattlePart.h"
#include "CActorCl.h"
#include "CGameContextCl.h"
#include "CMyCharaDataCl.h"
#include "CMyCharaManagerSetCl.h"
#include "CNoticeBoard.h"
#include "CSpeechBalloonManager.h"
#include "CSprAnimTable.h"
#include "CStatusDraw.h"

namespace {

// Null both when the battle has no actor manager and when that manager has no own actor; callers
// test only the result.
CBtlActorCl* OwnOf(const CBattleInstanceCl& battle) {
  return battle.GetActors() != nullptr ? battle.GetActors()->GetOwn() : nullptr;
}

// The own fighter's buffs are its character's on the field.
CStatusBuffList OwnBuffs(const CBtlActorCl& own) {
  // Without a field actor the list is empty, so no buffs are shown rather than failing.
  return own.m_pFieldActor != nullptr ? StatusBuffsOf(*own.m_pFieldActor) : CStatusBuffList{};
}

}  // namespace

void DrawBattleOwnMarker(IDirect3DDevice9* pDevice, CBattleInstanceCl& battle, const CMyCharaDataCl& own) {
  const CBtlActorCl* pOwn = OwnOf(battle);
  if (pOwn == nullptr || own.m_pMarkAnims == nullptr) return;
  // A fighter without an action counts as not walking; the marker byte alone can then still show
  // the marker.
  const bool bWalking =
      pOwn->GetAction() != nullptr && pOwn->GetAction()->GetMode() == CBattleAction::kWalking;
  if (!bWalking && own.m_byBattleMarker == 0) return;
  // Only x comes from the marker; the other two coordinates are 0.
  const float at[3] = {own.m_fBattleMarkerX, 0.0f, 0.0f};
  own.m_pMarkAnims->DrawInBattle(pDevice, at);
}

void DrawBattleTimerDial(IDirect3DDevice9* pDevice, CBattleInstanceCl& battle, const CStatusDraw* pStatus) {
  const CBtlActorCl* pOwn = OwnOf(battle);
  if (pOwn == nullptr) return;
  const float fRatio = pOwn->GetActionGaugeRatio();
  // A ratio of zero or less means no timer is running, so not even an empty gauge is drawn.
  if (fRatio <= 0.0f) return;
  int32_t nIconsWidth = 0;
  // The icon width matters only for the right-hand place, so it is measured only there. Without a
  // status drawer it stays 0.
  if (pOwn->m_fX >= kTimerDialSwitchX && pStatus != nullptr) {
    const CStatusBuffList buffs = OwnBuffs(*pOwn);
    nIconsWidth = pStatus->GetOverheadWidth(&buffs);
  }
  const qvk::CNVec2 at = BtlTimerDialPoint(pOwn->m_fX, nIconsWidth);
  const float point[2] = {at.x, at.y};
  if (CMyCharaBattlePart* pPart = GetMyCharaBattlePart()) pPart->m_Escape.Draw(pDevice, fRatio, point);
}

// The test uses the fighter's battle x, not its screen x. At 799 the dial stands at 70; at 900
// with icons 48 wide it stands at 770 - 48 = 722.
qvk::CNVec2 BtlTimerDialPoint(float fOwnX, int32_t nIconsWidth) {
  if (fOwnX < kTimerDialSwitchX) return {kTimerDialLeftX, kTimerDialY};
  return {kTimerDialRightX - static_cast<float>(nIconsWidth), kTimerDialY};
}

void DrawBattleNotices(IDirect3DDevice9* pDevice, CBattleInstanceCl& battle) {
  const CMyCharaManagerSetCl* pSet = GetMyCharaManagers();
  if (pSet == nullptr || pSet->m_pNotices == nullptr) return;
  // The first two viewport values are its left and top.
  const int32_t* viewport = battle.GetEffectView().m_rcViewport;
  pSet->m_pNotices->Draw(pDevice, static_cast<float>(viewport[0]), static_cast<float>(viewport[1]));
}

void DrawBattleBalloons(IDirect3DDevice9* pDevice, CBattleInstanceCl& battle, bool bShot) {
  const CGameContextCl* pContext = GetGameContext();
  const CBtlActorManagerCl* pActors = battle.GetActors();
  if (bShot || pContext == nullptr || pContext->m_pSpeechBalloons == nullptr || pActors == nullptr) return;
  const t_BtlViewParam& view = battle.GetViewParam();
  // Balloons are taken in the manager's own draw order, so overlapping ones keep it.
  for (const CSpeechBalloonChara* pBalloon : pContext->m_pSpeechBalloons->GetDrawOrder()) {
    // An id of 0 names no speaker and is not looked up. A balloon whose speaker is not in this
    // battle is skipped.
    const CBtlActorCl* pSpeaker = pBalloon->GetId() != 0 ? pActors->Find(pBalloon->GetId()) : nullptr;
    if (pSpeaker == nullptr) continue;
    // The rise is in battle units, so the distance on screen follows the view's scale.
    const qvk::CNVec2 at = BtlViewToScreen(view, pSpeaker->m_fX, pSpeaker->m_fY - kBtlBalloonRise);
    pBalloon->Draw(pDevice, at.x, at.y, nullptr);
  }
}

void DrawBattleStatusIcons(IDirect3DDevice9* pDevice, CBattleInstanceCl& battle, CStatusDraw* pStatus) {
  const CBtlActorCl* pOwn = OwnOf(battle);
  if (pOwn == nullptr || pStatus == nullptr) return;
  // Held in a local because the drawing call takes a pointer to the list.
  const CStatusBuffList buffs = OwnBuffs(*pOwn);
  const int32_t* viewport = battle.GetEffectView().m_rcViewport;
  // With the viewport at 10, 20 the icons start at 806, 220; they do not move with the fighter.
  const float pos[3] = {static_cast<float>(viewport[0]) + kBtlStatusIconsX,
                        static_cast<float>(viewport[1]) + kBtlStatusIconsY, kBtlStatusIconsDepth};
  pStatus->DrawOverhead(pDevice, &buffs, pos);
}
