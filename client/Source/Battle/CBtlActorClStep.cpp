// The battle actor's per-frame step: status-effect display, the down
// sequence, the action gauge and wait, the hit tests of running effects,
// the battle action with the blocking of other groups, the motion and the
// gauges the HUD shows.
#include "Battle/CBattleActionCl.h"
#include "Battle/CBattleInstanceCl.h"
#include "Battle/CBtlActorCl.h"
#include "Battle/CBtlActorManagerCl.h"
#include "ApproachValue.h"
#include "CCharaDrawCl.h"
#include "CCharaSprAnim.h"
#include "CGameContextCl.h"
#include "CGameInterfaceCl.h"
#include "CStaticGameDataCl.h"
#include "Effect/CEffectManagerCl.h"
#include "Effect/CEffectPosParamActorCl.h"
#include "Effect/EffectHitBox.h"
#include "WornParts.h"

#include <algorithm>

namespace {

// The status flags shown, in order of precedence, with their effects
// (id, y offset: 0 none, 1 half the head, 2 half the head less 10).
struct t_StatusShow {
  uint32_t dwFlag;
  // Id 0 leaves that place without an effect.
  uint32_t adwEffects[2];
  int anOffset[2];
};
// ShownStatus takes the first row that matches: flags 0x2004 show the effect of 0x2000, not that
// of 0x4.
constexpr t_StatusShow kStatusShows[] = {
    {0x100000, {915, 0}, {0, 0}},       {0x2000, {300300, 0}, {0, 0}},
    {0x4000, {300500, 0}, {1, 0}},      {0x10000, {300100, 0}, {1, 0}},
    {0x4, {300200, 0}, {1, 0}},         {0x1000, {300600, 0}, {1, 0}},
    {0x2, {300400, 300401}, {2, 0}},    {0x8000, {300700, 300701}, {2, 0}},
    {0x10, {300900, 0}, {0, 0}},        {0x8, {300800, 0}, {0, 0}},
};

// Two flags in one mask, 0x10000 and 0x4000; either one is enough for the motion.
constexpr uint32_t kStatusStun = 0x14000;
constexpr uint32_t kStatusDownLook = 0x22000;
constexpr uint32_t kStatusWeak = 0x80000;
constexpr uint32_t kMotionStun = 113;
constexpr uint32_t kMotionWeak = 102;
constexpr size_t kWordGaugeRate = 98;
constexpr size_t kSpriteVariantWord = 5;
// The own actor's wait below which the camera closes up.
constexpr float kCloseUpWait = 60.0f;

// Largest area and effect id. The rows must stay in ascending order of area, since StartDownEffect
// takes the first one that fits.
constexpr uint32_t kDownEffects[][2] = {{1100, 600800}, {3700, 600700}};
constexpr uint32_t kDownEffectLarge = 600600;

// Hit modes of started effects.
constexpr uint32_t kHitOwnGroupTarget = 0;
constexpr uint32_t kHitOtherGroups = 1;

const t_StatusShow* ShownStatus(uint32_t dwFlags) {
  for (const t_StatusShow& show : kStatusShows)
    if (dwFlags & show.dwFlag) return &show;
  return nullptr;
}

CEffectManagerCl* EffectManager() {
  const CGameContextCl* pContext = GetGameContext();
  return pContext != nullptr ? pContext->m_pEffectManager : nullptr;
}

// Reduces each hit region to its bounding rectangle. The regions are those the manager's Update
// rebuilt at the actor's position before it moved the actors.
std::vector<t_SprHitShape> SpriteShapes(const CCharaSprAnim& sprite) {
  std::vector<t_SprHitShape> shapes;
  for (const CSprHitRegion& region : sprite.GetHits().GetRegions()) {
    const t_RectF bounds = region.GetBounds();
    shapes.push_back({1, 1, {bounds.left, bounds.top, bounds.width, bounds.height}});
  }
  return shapes;
}

}  // namespace

// Follows BuildModel: the sprite is stored once it is complete, and a failure leaves m_pSprite as
// it was. Build the model first if the two are to run in step, because the animation time is taken
// from it here.
void CBtlActorCl::BuildSprite() {
  const CStaticGameDataCl* pData = g_pGameInterface != nullptr ? g_pGameInterface->m_pStaticData : nullptr;
  const uint32_t dwResourceId = LookResourceId();
  if (dwResourceId == 0 || pData == nullptr || pData->GetCharaResManager() == nullptr) return;
  auto pSprite = std::make_unique<CCharaSprAnim>();
  if (!pSprite->Init(pData->GetCharaResManager(), dwResourceId, m_adwKindRecord[kSpriteVariantWord])) return;
  if (UsesDefaultParts()) {
    pSprite->SetPart(1, kDefaultDress, 0);
    pSprite->SetPart(2, kDefaultUnder, 0);
  }
  pSprite->SetMotion(static_cast<int32_t>(m_dwMotion), static_cast<int32_t>(m_dwDir), true);
  if (m_pModel != nullptr) pSprite->SyncAnimTime(&m_pModel->GetAnim());
  m_pSprite = std::move(pSprite);
}

// Status and down state come first, then hits, then the action, whose direction, position and
// motion the actor takes over. IsDown is asked again before the hit test because CheckDown may
// have just put the actor down. A motion of 0 left by the previous frame tells the action that its
// motion has ended, so m_dwMotion must not be overwritten before the action's step.
void CBtlActorCl::Step() {
  if (m_pAction == nullptr) return;
  if (!IsDown()) {
    StepStatusDisplay();
    CheckDown();
  } else {
    StepDown();
  }
  StepGauge(1.0f);
  m_StartedEffects.Prune(nullptr);
  if (!IsDown() && !m_bInactive) HitTest();
  m_pAction->Step(m_dwMotion == 0, 1.0f);
  m_dwDir = m_pAction->GetDir();
  MoveTo(m_pAction->GetPosition());
  m_dwMotion = ChooseMotion();
  FollowShownGauges();
  // Without a look the motion ends every frame.
  bool bMotionOk = false;
  if (m_pSprite != nullptr) {
    const bool bChanged = m_pSprite->GetMotion() != static_cast<int32_t>(m_dwMotion) ||
                          m_pSprite->GetDir() != static_cast<int32_t>(m_dwDir);
    // A changed motion or direction has to be accepted by Turn before the sprite advances; a
    // refused turn counts as an ended motion.
    bMotionOk = !bChanged || m_pSprite->Turn(static_cast<int32_t>(m_dwMotion), static_cast<int32_t>(m_dwDir), true);
    if (bMotionOk && m_pSprite->Update(m_fFrameSpeed)) bMotionOk = false;
  }
  StepModel();
  // Cleared after StepModel, so the model still gets this frame's motion while the next action
  // step sees the end.
  if (!bMotionOk) m_dwMotion = 0;
}

// Effects are restarted just when the shown flag changes; an unchanged status leaves the running
// ones alone.
void CBtlActorCl::StepStatusDisplay() {
  const t_StatusShow* pShow = ShownStatus(GetStatusFlags());
  const uint32_t dwShown = pShow != nullptr ? pShow->dwFlag : 0;
  if (dwShown == m_dwShownStatus) return;
  ReleaseStatusDisplay();
  // Must follow the release, which sets m_dwShownStatus to 0.
  m_dwShownStatus = dwShown;
  if (pShow == nullptr) return;
  const float h = -static_cast<float>(m_nHeadOffset);
  for (size_t i = 0; i < 2; ++i) {
    if (pShow->adwEffects[i] == 0) continue;
    // Upward is negative y: with a head offset of 80, h is -80, so kind 1 gives -40 and kind 2
    // gives -50.
    const float y = pShow->anOffset[i] == 0 ? 0.0f : pShow->anOffset[i] == 1 ? h / 2.0f : h / 2.0f - 10.0f;
    if (const uint32_t dwKey = StartLinkedEffect(pShow->adwEffects[i], y)) m_StatusEffectKeys.push_back(dwKey);
  }
}

void CBtlActorCl::ReleaseStatusDisplay() {
  for (const uint32_t dwKey : m_StatusEffectKeys) m_EffectLinks.FinishById(dwKey);
  m_StatusEffectKeys.clear();
  m_dwShownStatus = 0;
}

// Starts an effect placed by the actor's uid and battle id and keeps it in m_EffectLinks. Returns
// the effect object's id, which ReleaseStatusDisplay later uses to finish it, or 0 if nothing was
// started.
uint32_t CBtlActorCl::StartLinkedEffect(uint32_t dwEffectId, float fOffsetY) {
  CEffectManagerCl* pEffects = EffectManager();
  if (pEffects == nullptr) return 0;
  CEffectPosParamRef pos(new CEffectPosParamActorCl(m_qwUid, m_qwBattleId, qvk::CNVec3(0.0f, fOffsetY, 0.0f)));
  pos->SetHeight(-static_cast<float>(m_nHeadOffset));
  CEffectObjRef ref(pEffects->StartEffect(dwEffectId, pos, CEffectPosParamRef(), m_bOwn ? 1 : 0, 0));
  if (!ref) return 0;
  m_EffectLinks.Add(ref, dwEffectId, 0, 0);
  return ref->m_uId;
}

// Takes a living actor down once its gauge falls below 1. A monster, meaning an NPC without a
// party, gets a counter of 0 and so begins to fade on its next StepDown; a party NPC first lies
// for kPartyDownFrames. Player-like actors also play a down request at their present place and
// direction, issued after the action has been reset.
void CBtlActorCl::CheckDown() {
  if (IsDown() || GetGaugeValue() >= 1) return;
  const bool bMonster = m_dwKind == kNpc && m_dwPartyId == 0;
  m_dwDown = kDown;
  m_nDownCounter = bMonster ? 0 : kPartyDownFrames;
  ReleaseStatusDisplay();
  if (bMonster) StartDownEffect();
  m_pAction->Reset(false);
  m_dwMotion = 0;
  if (!IsPlayerLike()) return;
  t_BtlActReq req;
  req.dwId = kBtlActDown;
  req.fX = m_fX;
  req.fY = m_fY;
  req.dwDir = m_dwDir;
  PlayRequest(req, false);
}

void CBtlActorCl::StartDownEffect() {
  // The size comes from the server: 64 bits so that no size wraps into a small one.
  const int64_t nArea = int64_t{m_nWidth} * m_nHeight;
  uint32_t dwEffect = kDownEffectLarge;
  for (const auto& size : kDownEffects) {
    // The bounds are inclusive: 44 by 25 is 1100 and takes 600800, 60 by 60 is 3600 and takes
    // 600700, 100 by 100 fits no row and keeps 600600.
    if (nArea <= int64_t{size[0]}) {
      dwEffect = size[1];
      break;
    }
  }
  CEffectManagerCl* pEffects = EffectManager();
  if (pEffects == nullptr) return;
  CEffectPosParamRef pos(new CEffectPosParamActorCl(m_qwUid, m_qwBattleId, qvk::CNVec3(0, 0, 0)));
  pos->SetHeight(static_cast<float>(m_nHeight));
  m_EffectLinks.Add(CEffectObjRef(pEffects->StartEffect(dwEffect, pos, CEffectPosParamRef(), m_bOwn ? 1 : 0, 0)),
                    dwEffect, 0, 0);
}

// A gauge above 0 brings the actor back to life in either down phase. Otherwise NPCs count down
// through lying and fading, while other kinds stay down until the gauge rises.
void CBtlActorCl::StepDown() {
  ReleaseStatusDisplay();
  if (GetGaugeValue() > 0) {
    m_dwDown = kAlive;
    m_pAction->Reset(false);
    return;
  }
  if (m_dwKind != kNpc) return;
  --m_nDownCounter;
  if (m_dwDown == kDown) {
    if (m_nDownCounter < 1) {
      m_dwDown = kFading;
      m_nDownCounter = kFadeFrames;
    }
    return;
  }
  // Multiplied before the integer division, as the quotient alone would be 0 for a counter below
  // kFadeFrames. Half the frames left gives an alpha of about 127.
  const uint32_t dwAlpha = static_cast<uint32_t>(std::clamp(m_nDownCounter * 255 / kFadeFrames, 0, 255));
  m_dwColour = dwAlpha << 24 | 0xFFFFFF;
  // The actor is not destroyed here, in the middle of its own step; the manager's Update takes it
  // out.
  if (m_nDownCounter < 1) m_bRemoved = true;
}

void CBtlActorCl::StepGauge(float fStep) {
  // The rate word is a percentage on top of 100: 0 gives k = 1, 100 gives k = 0.5, so the gauge
  // then moves at half speed both ways.
  const float k = 1.0f / ((m_Status->GetFloatWord(kWordGaugeRate) + 100.0f) * 0.01f);
  if (m_pAction->GetState() == 10002 && m_pAction->GetMode() == CBattleAction::kPlaying)
    m_fActionGauge = std::min(m_fActionGauge + fStep * k, kGaugeFull);
  else
    m_fActionGauge = std::max(m_fActionGauge - fStep * k, 0.0f);
  // The wait runs down by the plain step, without the gauge rate.
  if (m_afWait[0] <= 0.0f) return;
  const float fBefore = m_afWait[0];
  m_afWait[0] = std::max(m_afWait[0] - fStep, 0.0f);
  // Tests the crossing, so one countdown asks for the close-up once: going from 60 to 59 requests
  // it with 59, and later frames already start below 60.
  if (m_bOwn && fBefore >= kCloseUpWait && m_afWait[0] < kCloseUpWait && m_pManager != nullptr &&
      m_pManager->GetInstance() != nullptr)
    m_pManager->GetInstance()->GetCamera().RequestCloseUp(static_cast<int32_t>(m_afWait[0]));
}

void CBtlActorCl::CollectStartedEffects(std::vector<CEffectCtrlList::t_Snapshot>& out) const {
  m_StartedEffects.CollectRunning(out);
  if (m_pAction != nullptr) m_pAction->CollectHitEffects(out);
}

// Tests this actor against the instance's effects, counted as group 0, and then against those of
// the actors under their own groups. The actor itself stays among the sources, and the list is
// emptied between them so that no effect is judged under another source's group.
void CBtlActorCl::HitTest() {
  if (m_pManager == nullptr || m_pSprite == nullptr) return;
  std::vector<CEffectCtrlList::t_Snapshot> effects;
  if (const CBattleInstanceCl* pInstance = m_pManager->GetInstance()) {
    pInstance->CollectRunningEffects(effects);
    HitBy(effects, 0);
  }
  std::vector<CBtlActorCl*> actors;
  m_pManager->CopyActors(actors);
  for (const CBtlActorCl* pSource : actors) {
    if (pSource->m_bRemoved || pSource->m_bInactive) continue;
    effects.clear();
    pSource->CollectStartedEffects(effects);
    HitBy(effects, pSource->m_byGroup);
  }
}

void CBtlActorCl::HitBy(const std::vector<CEffectCtrlList::t_Snapshot>& effects, uint8_t bySourceGroup) {
  if (effects.empty()) return;
  const std::vector<t_SprHitShape> shapes = SpriteShapes(*m_pSprite);
  for (const CEffectCtrlList::t_Snapshot& effect : effects) {
    // Low word first. The high word is widened before the shift: words 5 and 1 give 0x100000005.
    const uint64_t qwTarget = effect.m_auWords[2] | uint64_t{effect.m_auWords[3]} << 32;
    const uint32_t dwMode = effect.m_auWords[0];
    // Mode 0 needs the same group and this very uid, mode 1 a different group; other modes may hit
    // anyone.
    const bool bMayHit = dwMode == kHitOwnGroupTarget ? m_byGroup == bySourceGroup && m_qwUid == qwTarget
                         : dwMode == kHitOtherGroups  ? m_byGroup != bySourceGroup
                                                      : true;
    // A hit finishes the effect just when m_byFlag is set; without it the effect runs on.
    if (bMayHit && effect.m_pObj != nullptr && EffectHitTest(shapes, effect.m_pObj) >= 0 && effect.m_byFlag != 0)
      effect.m_pObj->Finish();
  }
}

// A step into a blocking actor of another group is refused as a whole, with no sliding along one
// axis, and the old position stays. Inactive actors pass through, and down, removed, inactive or
// passable ones do not block.
void CBtlActorCl::MoveTo(const qvk::CNVec2& pos) {
  if (!m_bInactive && m_pManager != nullptr) {
    std::vector<CBtlActorCl*> actors;
    m_pManager->CopyActors(actors);
    for (const CBtlActorCl* pOther : actors) {
      if (pOther == this || pOther->m_byGroup == m_byGroup || pOther->m_bRemoved || pOther->IsDown() ||
          pOther->m_bInactive || pOther->m_bPassable)
        continue;
      if (Overlaps(*pOther, pos.x, pos.y)) return;
    }
  }
  m_fX = pos.x;
  m_fY = pos.y;
}

// Down NPCs outside a party come first, then a busy action, then the status flags: stun before the
// down look, weak last. Other down actors get their motion from the action, which CheckDown gave a
// down request.
uint32_t CBtlActorCl::ChooseMotion() const {
  if (IsDown() && m_dwKind == kNpc && !IsPartyNpc()) return kMotionDown;
  if (m_pAction->GetMode() != CBattleAction::kIdle) return m_pAction->GetMotion();
  const uint32_t dwFlags = GetStatusFlags();
  if (dwFlags & kStatusStun) return kMotionStun;
  if (dwFlags & kStatusDownLook) return kMotionDown;
  if (dwFlags & kStatusWeak) return kMotionWeak;
  return kMotionIdle;
}

void CBtlActorCl::FollowShownGauges() {
  const int32_t anCurrent[2] = {m_Status->m_nGaugeA, m_Status->m_nGaugeB};
  const int32_t anMax[2] = {m_Status->m_nGaugeAMax, m_Status->m_nGaugeBMax};
  // The step is a hundredth of the maximum but at least 1: a maximum of 5000 gives 50, while 60 /
  // 100 is 0 in integers and would stop the gauge.
  for (size_t i = 0; i < 2; ++i) {
    m_anShownGauge[i] = ApproachGauge(m_anShownGauge[i], anCurrent[i], std::max(1, anMax[i] / 100), anMax[i]);
  }
}
