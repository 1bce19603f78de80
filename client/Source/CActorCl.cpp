/*
 * Keeps one actor's state and owns the objects that work on it. Init copies a creation record,
 * builds the route and effect objects and fills the accessor slots; RunAccessor then lets a slot
 * act on the actor, and Term takes the parts down again. World position, hit shape centre and quad
 * tree link change together in SetWorldPos, which the other position setters go through. Carrier
 * and carried actor know each other only by uid and are looked up in the list each time, so a
 * partner that has gone is simply not found.
 */
#include "CActorCl.h"

#include "Effect/CEffectHolder.h"
#include "Effect/CEffectLinkList.h"
#include "Social/CPartyManagerCl.h"
#include "ActorCreate.h"
#include "ApproachValue.h"

#include "CActionBuffListCl.h"
#include "CActorAccessorCl.h"
#include "CActorAccessorCl_Animation.h"
#include "CActorAccessorCl_Emote.h"
#include "CActorAccessorCl_HitActionOwnPC.h"
#include "CActorAccessorCl_InputOwnPC.h"
#include "CActorAccessorCl_MoveOwnPC.h"
#include "CActorAccessorCl_MovePC.h"
#include "CActorExtParamCl.h"
#include "CActorListCl.h"
#include "CActorQuadTree.h"
#include "CCharaDrawCl.h"
#include "CCharaTitleStateCl.h"
#include "CDispEquipCl.h"
#include "CItemDataCl.h"
#include "CItemListCl.h"
#include "CTechListCl.h"
#include "CCharaSprAnim.h"
#include "CCharaTitleStateCl.h"
#include "CCharaFieldEffectWorkCl.h"
#include "CFieldMapData.h"
#include "CRouteMover.h"
#include "CRoutePath.h"
#include "CRouteSearcher.h"
#include "CharaDirs.h"
#include "t_ActorCreateInfo.h"

#include <algorithm>
#include <cmath>

// The look holder lasts as long as the object: made here rather than in Init, and released in the
// destructor only after Term has deleted the look.
CActorCl::CActorCl() : m_Status(new CCharaStatus) {
  CreateLookHolder(nullptr);
}

CActorCl::~CActorCl() {
  Term();
  if (m_pLookHolder != nullptr) m_pLookHolder->Release();
}

bool CActorCl::Init(CActorListCl* pList, const t_ActorCreateInfo& info) {
  // Anything thrown below, such as a failed allocation, ends in Term and false, so a failed Init
  // keeps no partly built objects.
  try {
    m_dwCreated = timeGetTime();
    // Link and list must both be set before the first SetWorldPos below, which otherwise leaves
    // the actor out of the quad tree.
    m_pQuadLink = std::make_unique<CQuadCellLink>(this);
    m_pList = pList;
    CFieldMapData* pMap = GetFieldMap();
    m_pSearcher = std::make_unique<CRouteSearcher>();
    m_pSearcher->Init(pMap, nullptr);
    m_pRoutePath = std::make_unique<CRoutePath>();
    m_pMover = std::make_unique<CRouteMover>(pMap);
    m_pFieldEffectWork = std::make_unique<CCharaFieldEffectWorkCl>();
    m_pFieldEffectWork->Init(this);
    CreateEffectHolders();

    m_qwUid = info.m_qwUid;
    m_dwKind = info.m_dwKind;
    m_dwServerFlags = info.m_dwServerFlags;
    m_dwStateWord = info.m_dwStateWord;
    m_byOwn = info.m_byOwn;
    m_dwPartyId = info.m_dwPartyId;
    m_dwRec35Word = info.m_dwRec35Word;
    m_dwFlagD = info.m_dwFlagD;
    std::copy(std::begin(info.m_adwThreeWords), std::end(info.m_adwThreeWords), m_adwThreeWords);
    m_qwBattleId = info.m_qwBattleId;
    m_qwBattlePartner = info.m_qwBattlePartner;
    m_byRec34Byte = info.m_byRec34Byte;
    m_ushRec34Half = info.m_ushRec34Half;
    m_dwRec42Word = info.m_dwRec42Word;
    m_Rec42Text = info.m_Rec42Text;
    m_ushRec35Half2 = info.m_ushRec35Half2;
    m_nDrawOffsetX = info.m_nDrawOffsetX;
    m_nDrawOffsetY = info.m_nDrawOffsetY;
    m_dwOffsetWord = info.m_dwOffsetWord;
    m_fLabelHeight = info.m_fLabelHeight;
    m_nLabelX = info.m_nLabelX;
    m_nHeadHeight = info.m_nHeadHeight;
    m_nLabelCount = info.m_nLabelCount;
    m_dwRec36Word = info.m_dwRec36Word;
    m_dwFlagB = info.m_dwFlagB;
    m_dwFloorId = info.m_dwFloorId;
    SetName(info.m_Name);
    m_nFollowState = info.m_nFollowState;
    m_qwFollowed = info.m_qwFollowed;
    // Needs the uid set above, and must come before SetMoveSpeedMode, which reads the carry role
    // from these ids.
    SetCarry(info.m_dwCarryState, info.m_qwCarrier, info.m_qwCarried);
    m_dwLookCategory = info.m_dwLookCategory;
    m_ushLookIndex = info.m_ushLookIndex;
    std::copy(std::begin(info.m_adwCharaKind), std::end(info.m_adwCharaKind), m_adwCharaKind);
    *m_Status = info.m_Status;
    std::copy(std::begin(info.m_adwEffectIds), std::end(info.m_adwEffectIds), m_adwEffectIds);
    // An empty first effect id takes the second one's value, so ids 0 and 25 become 25 and 25.
    if (m_adwEffectIds[0] == 0) m_adwEffectIds[0] = m_adwEffectIds[1];
    m_dwBadgeKind = info.m_dwBadgeKind;
    m_HitShape.Set(info.m_fHitRadiusX, info.m_fHitRadiusY);
    m_HitShape.m_bValid = info.m_byHitActive != 0;
    std::copy(std::begin(info.m_anFourWords), std::end(info.m_anFourWords), m_anFourWords);

    m_nCellX = info.m_nCellX;
    m_nCellY = info.m_nCellY;
    if (pMap != nullptr) SetWorldPos(pMap->LatticeToWorld(POINT{m_nCellX, m_nCellY}));
    // State word bit 0x10000 locks the direction, so the mover then keeps the one it started with.
    if ((m_dwStateWord & 0x10000u) == 0) m_pMover->SetDir(static_cast<uint32_t>(info.m_nDir));
    SetMoveSpeedMode(info.m_nSpeedMode);
    m_nMoveModeA = info.m_nMoveModeA;
    m_nMoveModeB = info.m_nMoveModeB;
    m_pMover->SetPos(GetWorldPos());
    m_nMotion = info.m_nMotion;
    m_ushMotionArg = info.m_ushMotionArg;
    m_fMoveSpeed = info.m_fMoveSpeed;
    m_pMover->SetSpeed(m_fMoveSpeed);

    m_dwDispFlags = DISP_INIT;
    for (int i = 0; i < 3; ++i) m_aLabels[i] = info.m_aLabels[i];
    m_SecondName = info.m_SecondName;
    m_ushRec35Half = info.m_ushRec35Half;
    // The shown gauges start at the real values copied above; otherwise they would run towards
    // them after the actor appears.
    SnapShownGauges();
    // Comes after the second name's text is stored, because a number of 0 clears that text again.
    SetSecondName(info.m_dwSecondNameNo, info.m_bySecondNameFlag);

    if (m_byOwn != 0) {
      SetAccessor(SLOT_INPUT, new CActorAccessorCl_InputOwnPC);
      SetAccessor(SLOT_MOVE, new CActorAccessorCl_MoveOwnPC);
      SetAccessor(SLOT_HIT, new CActorAccessorCl_HitActionOwnPC);
    } else {
      SetAccessor(SLOT_MOVE, new CActorAccessorCl_MovePC);
    }
    SetAccessor(SLOT_EMOTE, new CActorAccessorCl_Emote);
    SetAccessor(SLOT_ANIMATION, new CActorAccessorCl_Animation);
    m_byLookWanted = 1;
    // Only the own actor loads its look at once; for any other the wanted flag set above is left
    // standing.
    if (m_byOwn != 0) LoadLookIfWanted();
    SetHeardTime(kTimeAll, timeGetTime());
    StartArrivalSignals();
    return true;
  } catch (...) {
    Term();
    return false;
  }
}

// Runs after a failed Init, from Release and again from the destructor, so every step has to cope
// with parts that were never made or are already gone.
void CActorCl::Term() {
  ReleaseEffectHolders();
  // Must come before m_pQuadLink is freed below, or the tree would keep a link to freed memory.
  UnlinkQuadCell();
  // The path goes back to its searcher while both still exist; they are freed further down.
  if (m_pSearcher && m_pRoutePath) m_pSearcher->ReleasePath(*m_pRoutePath);
  m_qwUid = 0;
  m_dwPartyId = 0;
  m_adwHeard.fill(0);
  m_adwAsked.fill(0);
  m_pTitles.reset();
  m_pBuffs.reset();
  m_pTechs3.reset();
  m_pTechs.reset();
  m_pTechs2.reset();
  m_pDispEquip.reset();
  m_pEquipment.reset();
  m_pItems.reset();
  m_pMoney.reset();
  m_pPendingPath.reset();
  m_pMover.reset();
  m_pRoutePath.reset();
  m_pSearcher.reset();
  m_Accessors.clear();
  m_pSprite.reset();
  DeleteLook();
  m_pQuadLink.reset();
  m_pExt.reset();
}

void CActorCl::Release() {
  Term();
  for (auto& label : m_aLabels) label.clear();
  m_SecondName.clear();
  m_Rec42Text.clear();
  m_TitleName.clear();
  ClearTrails();
  m_Footprints.clear();
}

// Accessors.

bool CActorCl::SetAccessor(uint32_t nSlot, CActorAccessorCl* pAccessor) {
  // The actor owns the accessor only when this gives true; on false the caller still holds it. A
  // filled slot is not replaced, so RemoveAccessor has to empty it first.
  if (pAccessor == nullptr || GetAccessor(nSlot) != nullptr) return false;
  // Slots skipped on the way stay null: putting slot 4 into an empty list makes five entries, four
  // of them null.
  if (m_Accessors.size() <= nSlot) m_Accessors.resize(nSlot + 1);
  m_Accessors[nSlot].reset(pAccessor);
  return true;
}

void CActorCl::RemoveAccessor(uint32_t nSlot) {
  if (nSlot < m_Accessors.size()) m_Accessors[nSlot].reset();
}

CActorAccessorCl* CActorCl::GetAccessor(uint32_t nSlot) const {
  return nSlot < m_Accessors.size() ? m_Accessors[nSlot].get() : nullptr;
}

int32_t CActorCl::RunAccessor(uint32_t nSlot, void* pArg) {
  CActorAccessorCl* pAccessor = GetAccessor(nSlot);
  // An empty slot gives 0, so the result does not tell it from an accessor that ran normally.
  return pAccessor != nullptr ? pAccessor->Update(this, pArg) : 0;
}

// Position.

CFieldMapData* CActorCl::GetFieldMap() const {
  return m_pList != nullptr ? m_pList->GetFieldMap() : nullptr;
}

void CActorCl::SetWorldPos(const qvk::CNVec2& pos) {
  CActorQuadTree* pTree = m_pList != nullptr ? m_pList->GetQuadTree() : nullptr;
  // A non-zero result from Move means the actor has to change its place in the tree. It is
  // unlinked while the old coordinates still stand and inserted again only after the new ones are
  // stored, since Insert is handed the actor and no position.
  const bool bRelink = pTree != nullptr && m_pQuadLink != nullptr && pTree->Move(this, pos) != 0;
  if (bRelink) UnlinkQuadCell();
  m_fWorldX = pos.x;
  m_fWorldY = pos.y;
  // The map's y becomes the negative z of the 3D position: (3, 5) gives (3, 0, -5).
  m_Pos = qvk::CNVec3(pos.x, 0.0f, -pos.y);
  m_HitShape.m_fCentreX = pos.x;
  m_HitShape.m_fCentreY = pos.y;
  // An actor that is not linked yet, as on the first call from Init, is inserted even when Move
  // asks for nothing.
  if (bRelink || (pTree != nullptr && m_pQuadLink != nullptr && !m_pQuadLink->IsLinked()))
    pTree->Insert(GetQuadSet(), this);
}

void CActorCl::UnlinkQuadCell() {
  if (m_pQuadLink == nullptr || !m_pQuadLink->IsLinked()) return;
  if (m_pQuadLink->m_pNode != nullptr)
    m_pQuadLink->m_pNode->Unlink(m_pQuadLink.get());
  else
    m_pQuadLink->Unlink();
}

// From here on GetFieldMap gives null and partner lookups find nothing; later moves change the
// coordinates but no longer enter the tree.
void CActorCl::LeaveList() {
  UnlinkQuadCell();
  m_pList = nullptr;
}

void CActorCl::SetCellPos(POINT cell) {
  m_nCellX = cell.x;
  m_nCellY = cell.y;
  // Without a map only the cell changes and the world position stays where it was.
  if (CFieldMapData* pMap = GetFieldMap()) SetWorldPos(pMap->LatticeToWorld(cell));
}

// The world position is kept exactly as given; it is the cell that is fitted to it, the reverse of
// SetCellPos. Without a map the old cell stays.
void CActorCl::SetWorldPosSnap(const qvk::CNVec2& pos) {
  SetWorldPos(pos);
  if (CFieldMapData* pMap = GetFieldMap()) {
    const POINT cell = pMap->WorldToLattice(pos);
    m_nCellX = cell.x;
    m_nCellY = cell.y;
  }
}

void CActorCl::SetWorldPosCarry(const qvk::CNVec2& pos) {
  SetWorldPosSnap(pos);
  // Only the carrier takes its partner along; moving the carried actor leaves the carrier where it
  // is.
  if (GetCarryRole() != 1 || m_pList == nullptr) return;
  if (CActorCl* pCarried = m_pList->Find(m_qwCarried)) pCarried->SetWorldPosSnap(pos);
}

void CActorCl::SetCellPosCarry(POINT cell) {
  SetCellPos(cell);
  if (GetCarryRole() != 1 || m_pList == nullptr) return;
  if (CActorCl* pCarried = m_pList->Find(m_qwCarried)) {
    pCarried->SetCellPos(cell);
    pCarried->StopAndResync();
  }
}

POINT CActorCl::GetCellPos() const {
  return m_pMover != nullptr ? m_pMover->GetLatticePos() : POINT{m_nCellX, m_nCellY};
}

// Direction and motion.

void CActorCl::SetDir(int32_t nDir, bool bForce) {
  // State word bit 0x10000 holds the direction against ordinary calls; bForce gets past it.
  if (m_pMover == nullptr || ((m_dwStateWord & 0x10000u) != 0 && !bForce)) return;
  m_pMover->SetDir(static_cast<uint32_t>(nDir));
}

void CActorCl::SetDirCarry(int32_t nDir, bool bForce) {
  SetDir(nDir, bForce);
  if (GetCarryRole() != 1 || m_pList == nullptr) return;
  if (CActorCl* pCarried = m_pList->Find(m_qwCarried)) pCarried->SetDir(nDir, bForce);
}

int32_t CActorCl::GetDir() const {
  return m_pMover != nullptr ? static_cast<int32_t>(m_pMover->GetDir()) : 0;
}

int32_t CActorCl::GetDirTo(const CActorCl* pOther) const {
  // A null actor gives the current direction, but an actor on the very same point gives 0, because
  // GetDirToPoint has no angle to work from there.
  return pOther != nullptr ? GetDirToPoint(pOther->GetWorldPos()) : GetDir();
}

int32_t CActorCl::GetDirToPoint(const qvk::CNVec2& point) const {
  const float dx = point.x - m_fWorldX, dy = point.y - m_fWorldY;
  if (dx == 0.0f && dy == 0.0f) return 0;
  return GetDir8FromAngle(std::atan2(dy, dx));
}

void CActorCl::SetMotion(int32_t nMotion, bool bClear) {
  // Setting the motion already running returns before the argument is cleared, so callers can
  // repeat the same motion each frame without losing it.
  if (nMotion == m_nMotion) return;
  m_nMotion = nMotion;
  if (bClear) m_ushMotionArg = 0;
}

void CActorCl::SetMotionClear(int32_t nMotion) {
  SetMotion(nMotion, true);
}

void CActorCl::SetMotionArg(int32_t nMotion, uint16_t ushArg, bool bForce) {
  // The test looks at the argument alone: after motion 5 with argument 3, a call for motion 7 with
  // argument 3 is ignored unless forced. Argument 0 is never held back.
  if (!bForce && m_ushMotionArg != 0 && m_ushMotionArg == ushArg) return;
  m_nMotion = nMotion;
  m_ushMotionArg = ushArg;
}

int32_t CActorCl::GetShownMotion() const {
  // Motion 1 is shown as 6 while any of status bits 1, 2, 12 or 15 is set. m_nMotion itself stays
  // 1, so tests on it are not affected.
  return m_nMotion == 1 && (m_Status->m_dwFlags & 0x9006u) != 0 ? 6 : m_nMotion;
}

// Fade and removal.

void CActorCl::SetFade(float fValue, float fTarget, float fStep) {
  m_fFade = fValue;
  m_fFadeTarget = fTarget;
  m_fFadeStep = fStep;
}

void CActorCl::StartRemoval(int32_t nFrames, bool bFade) {
  // The own actor leaves only with the field: a countdown would free it in
  // the middle of the list's update, which reads it for every other actor.
  if (m_byOwn != 0) return;
  m_nRemoveCount = nFrames;
  // The step is sized for a fade from 1.0: 20 frames give 0.05 a frame. A count of 1 leaves no
  // time for a fade and keeps the fade values as they are.
  if (bFade && nFrames > 1) {
    m_fFadeTarget = 0.0f;
    m_fFadeStep = 1.0f / static_cast<float>(nFrames);
  }
}

void CActorCl::StepFade() {
  // A fade waits for the look's images, so that nothing fades in unseen.
  if (m_pLook != nullptr && !m_pLook->IsIconForm() && !m_pLook->IsReady()) return;
  // An actor hidden by distance fades out whatever target was set, and the old target is lost, so
  // showing it again takes a new SetFade or target.
  if ((m_dwDispFlags & DISP_DISTANCE_HIDDEN) != 0 && m_fFadeTarget != 0.0f) m_fFadeTarget = 0.0f;
  if (m_fFade == m_fFadeTarget) return;
  // A last step short of the target by rounding alone reaches it.
  const float fNext = m_fFade < m_fFadeTarget ? m_fFade + m_fFadeStep : m_fFade - m_fFadeStep;
  // The second test catches a step past the target. From 0.04 down to 0 with step 0.05 the next
  // value is -0.01; neither comparison holds, they agree, and the fade lands on 0. From 0.5 up to
  // 1 the next value 0.55 is not past the target, the two differ, and 0.55 is stored.
  if (std::fabs(fNext - m_fFadeTarget) < 1e-5f || (fNext > m_fFadeTarget) == (m_fFade < m_fFadeTarget))
    m_fFade = m_fFadeTarget;
  else
    m_fFade = fNext;
}

// State tests.

void CActorCl::SetBattle(uint64_t qwBattleId, uint64_t qwPartner) {
  m_qwBattleId = qwBattleId;
  m_qwBattlePartner = qwPartner;
  // A partner the client does not know is asked for.
  if (qwPartner != 0 && qwPartner != m_qwUid) FindActorOrRequestCl(qwPartner, m_dwFloorId, true);
}

bool CActorCl::IsInBattle() const {
  // Either sign is enough: a battle id, or status bit 8 while no id is known.
  return m_qwBattleId != 0 || (m_Status->m_dwFlags & 0x100u) != 0;
}

bool CActorCl::IsTargetableBy(const CActorCl* pOther, bool bFlag) const {
  if ((m_dwServerFlags & 1u) != 0) return false;
  if (bFlag && (m_dwDispFlags & DISP_DISTANCE_HIDDEN) != 0) return false;
  const bool bOtherSees = pOther != nullptr && (pOther->m_dwFlagD & 4u) != 0;
  // An actor with bit value 4 in m_dwFlagD and status bit 25 can be targeted only by one that has
  // the same m_dwFlagD bit; a null pOther counts as not having it.
  return !((m_dwFlagD & 4u) != 0 && (m_Status->m_dwFlags & (1u << 25)) != 0 && !bOtherSees);
}

bool CActorCl::IsDownOrSpent() const {
  // An empty gauge A counts as down only for a uid with its top bit set; for others the down state
  // alone decides.
  return IsDown() || ((m_qwUid >> 63) != 0 && m_Status->m_nGaugeA < 1);
}

CActorCl* CActorCl::GetTargetActor() const {
  return m_pList != nullptr ? m_pList->Find(m_qwTargetUid) : nullptr;
}

int32_t CActorCl::GetCarryRole() const {
  // Tested first because a uid of 0, as Term leaves it, would match an unset carrier id of 0 and
  // pass for a carrier.
  if (m_qwUid == 0) return 0;
  if (m_qwUid == m_qwCarrier) return 1;
  if (m_qwUid == m_qwCarried) return 2;
  return 0;
}

bool CActorCl::IsCarryPartnerMissing() const {
  const int32_t nRole = GetCarryRole();
  if (nRole == 0) return false;
  // Without a list no partner can be found, so it counts as missing.
  return m_pList == nullptr || m_pList->Find(nRole == 1 ? m_qwCarried : m_qwCarrier) == nullptr;
}

bool CActorCl::IsMoving() const {
  return m_pMover != nullptr && m_pMover->IsMoving();
}

bool CActorCl::CanAct() const {
  if (IsInBattle() || GetCarryRole() != 0 || IsDown()) return false;
  if (m_nMotion == 1 || m_pLook == nullptr) return true;
  const CSprAnimTime& time = m_pLook->GetAnim().GetTime();
  // Any motion but 1 blocks the actor until its animation has loop count -2 and has run its
  // length: with a length of 10, a loop time of 9 still blocks.
  return time.m_nLoopCount == -2 && time.m_nLoopTime >= time.m_nLength;
}

bool CActorCl::IsMovingOrFollowingMover() const {
  if (IsMoving()) return true;
  // A carried actor does not walk by its own mover, so its carrier's movement counts for it.
  if (GetCarryRole() != 2 || m_pList == nullptr) return false;
  const CActorCl* pCarrier = m_pList->Find(m_qwCarrier);
  return pCarrier != nullptr && pCarrier->IsMoving();
}

// Speed.

namespace {

// A party moving together keeps to one speed.
bool FollowsParty(const CActorCl& actor) {
  const CPartyManagerCl* pParty = GetPartyManager();
  return pParty != nullptr && pParty->IsFollowingParty(actor);
}

}  // namespace

void CActorCl::SetMoveSpeedMode(int32_t nMode) {
  // Carrier, carried actor and party follower are all held to mode 1. The carry ids must be
  // current when this is called, as a later change does not recompute the stored mode.
  m_nSpeedMode = GetCarryRole() != 0 || FollowsParty(*this) ? 1 : nMode;
}

float CActorCl::GetMoveSpeedBase(int32_t nMode) const {
  // Checked again here because nMode comes from the caller and need not be the stored mode.
  if (GetCarryRole() == 1 || FollowsParty(*this)) return 1.0f;
  return nMode == 2 || nMode == 3 ? 1.5f : 1.0f;
}

float CActorCl::GetMoveSpeed(int32_t nMode) const {
  // The speed value is a percentage on top of 100, and only a quarter of a gain counts. A value of
  // 40 gives 1.4, cut to 1.1, and with mode 2 the result is 1.65. A value of -30 gives 0.7 uncut,
  // and -100 or less gives 0.
  float fBonus = static_cast<float>(m_Status->m_nSpeed + 100) * 0.01f;
  if (fBonus <= 0.0f) return 0.0f;
  // Capped before the gain is cut, so values of 100 and more all end at 1.25.
  if (fBonus >= 2.0f) fBonus = 2.0f;
  if (fBonus > 1.0f) fBonus = std::min(1.0f + (fBonus - 1.0f) * 0.25f, 1.5f);
  return GetMoveSpeedBase(nMode) * fBonus;
}

// Status.

void CActorCl::SetDown(bool bDown) {
  if (bDown)
    m_Status->m_dwFlags |= 1u;
  else
    m_Status->m_dwFlags &= ~1u;
}

void CActorCl::SetGaugeValue(int32_t nValue) {
  // Only the upper end is limited, so a negative value is stored as it is. The maximum has to be
  // up to date before the call, or a raised value is cut to the old one.
  m_Status->m_nGaugeA = std::min(nValue, m_Status->m_nGaugeAMax);
}

void CActorCl::SetGauge2Value(int32_t nValue) {
  m_Status->m_nGaugeB = std::min(nValue, m_Status->m_nGaugeBMax);
}

namespace {

}  // namespace

void CActorCl::StepShownGauges() {
  // The step is a 200th of the maximum but at least 1: a maximum of 1000 gives 5, while 150 would
  // give 0 by integer division and the shown gauge would stand still.
  m_nShownGaugeA = ApproachGauge(m_nShownGaugeA, m_Status->m_nGaugeA, std::max(1, m_Status->m_nGaugeAMax / 200),
                                 m_Status->m_nGaugeAMax);
  m_nShownGaugeB = ApproachGauge(m_nShownGaugeB, m_Status->m_nGaugeB, std::max(1, m_Status->m_nGaugeBMax / 200),
                                 m_Status->m_nGaugeBMax);
}

void CActorCl::SnapShownGauges() {
  m_nShownGaugeA = m_Status->m_nGaugeA;
  m_nShownGaugeB = m_Status->m_nGaugeB;
}

bool CActorCl::HitsActor(const CActorCl& other, float fMargin) const {
  // A shape not marked valid on either side means no hit, whatever the margin.
  return m_HitShape.m_bValid && other.m_HitShape.m_bValid &&
         CValueRange::Overlaps(m_HitShape, other.m_HitShape, fMargin);
}

// Time stamps.

uint32_t CActorCl::GetHeardTime(int nIndex) const {
  return nIndex >= 0 && nIndex < kTimeSlots ? m_adwHeard[static_cast<size_t>(nIndex)] : 0;
}

uint32_t CActorCl::GetAskedTime(int nIndex) const {
  return nIndex >= 0 && nIndex < kTimeSlots ? m_adwAsked[static_cast<size_t>(nIndex)] : 0;
}

namespace {

void WriteStamp(std::array<uint32_t, CActorCl::kTimeSlots>& stamps, int nIndex, uint32_t dwTime) {
  if (nIndex == CActorCl::kTimeAll) {
    stamps.fill(dwTime);
    return;
  }
  if (nIndex < 0 || nIndex >= CActorCl::kTimeSlots) return;
  stamps[static_cast<size_t>(nIndex)] = dwTime;
  // Slots 0 to 4 also stamp slot 5, so a write to slot 2 changes 2 and 5, and slot 5 carries the
  // time of the last write among them. Higher slots leave it alone.
  if (nIndex <= 4) stamps[5] = dwTime;
}

}  // namespace

void CActorCl::SetHeardTime(int nIndex, uint32_t dwTime) {
  WriteStamp(m_adwHeard, nIndex, dwTime);
}

void CActorCl::SetAskedTime(int nIndex, uint32_t dwTime) {
  WriteStamp(m_adwAsked, nIndex, dwTime);
}

// Names and texts.

void CActorCl::SetName(const std::u16string& name) {
  std::fill(std::begin(m_szName), std::end(m_szName), u'\0');
  // At most 31 characters are copied, so a name of 40 loses its last 9. The fill before it
  // supplies the closing zero that GetNameString reads up to.
  const size_t uCount = std::min(name.size(), size_t{31});
  std::copy_n(name.begin(), uCount, m_szName);
}

std::u16string CActorCl::GetNameString() const {
  return std::u16string(m_szName);
}

bool CActorCl::SetLabel(int nIndex, const std::u16string& text) {
  if (nIndex < 0 || nIndex > 2) return false;
  // Compared before the store and without regard to case: a change from "Abc" to "ABC" is stored
  // but reported as no change.
  const bool bChanged = _wcsicmp(m_aLabels[nIndex].c_str(), text.c_str()) != 0;
  m_aLabels[nIndex] = text;
  return bChanged;
}

std::u16string CActorCl::GetLabel(int nIndex) const {
  return nIndex >= 0 && nIndex <= 2 ? m_aLabels[nIndex] : std::u16string();
}

void CActorCl::SetSecondName(uint32_t dwNumber, uint8_t byFlag) {
  m_dwSecondNameNo = dwNumber;
  m_bySecondNameFlag = byFlag;
  // Any other number keeps the old text until SetSecondNameText brings the new one.
  if (dwNumber == 0) m_SecondName.clear();
}

void CActorCl::SetSecondNameText(const std::u16string& text) {
  m_SecondName = text;
}

// Plain stores.

void CActorCl::SetCarry(uint32_t dwState, uint64_t qwCarrier, uint64_t qwCarried) {
  m_dwCarryState = dwState;
  m_qwCarrier = qwCarrier;
  m_qwCarried = qwCarried;
}

void CActorCl::SetFollow(int32_t nState, uint64_t qwFollowed) {
  m_nFollowState = nState;
  m_qwFollowed = qwFollowed;
}

void CActorCl::SetExtParam(CActorExtParamCl* pExt) {
  // The actor takes over pExt and frees the one it held, so pointers taken from GetExtParam before
  // this call must not be used after it.
  m_pExt.reset(pExt);
}

bool CActorCl::IsGate() const {
  return m_dwKind == KIND_NPC && m_pExt != nullptr && m_pExt->m_dwKind == CActorExtParamCl::KIND_GATE;
}

void CActorCl::SetPendingAction(int32_t nDir) {
  // The flag marks the action as waiting, since 0 is itself a valid direction. There is room for
  // one; a second call replaces the first.
  m_byPendingA = 1;
  m_nPendingA = nDir;
}

void CActorCl::SetPendingAction2(int32_t nMotion, uint16_t ushArg) {
  m_byPendingB = 1;
  m_nPendingB = nMotion;
  m_ushPendingBArg = ushArg;
}

// Anchors.

POINT CActorCl::GetBalloonAnchor() const {
  const POINT def{0, m_nHeadHeight};
  // Only player characters and party NPCs have anchors that depend on the motion; others keep the
  // plain head height.
  if (!(m_dwKind == KIND_PC || IsPartyNpc())) return def;
  const int32_t d = GetDir();
  // Guards the tables below, which have one entry for each direction from 0 to 7.
  if (d < 0 || d > 7) return def;
  switch (m_nMotion) {
    case 4:
    case 16:
      return {0, -64};
    case 5: {
      static const POINT k[8] = {{24, -56},  {24, -56},  {24, -32},  {24, -32},
                                 {-24, -32}, {-24, -32}, {-24, -56}, {-24, -56}};
      return k[d];
    }
    case 7: {
      static const POINT k[8] = {{-24, -40}, {-16, -50}, {0, -56}, {16, -50},
                                 {24, -40},  {-16, -50}, {0, -56}, {16, -50}};
      return k[d];
    }
    case 14: {
      static const POINT k[8] = {{0, -82}, {-8, -80}, {-10, -80}, {-8, -82},
                                 {0, -82}, {8, -82},  {10, -80},  {8, -80}};
      return k[d];
    }
    case 15:
      return {0, -94};
    default:
      return def;
  }
}

POINT CActorCl::GetNameAnchor() const {
  // Unlike the balloon's fixed points, the motions below add to this base. With a head height of
  // -90, motion 14 and direction 1 the result is x -8 and y -90 + 3 + 10 = -77.
  POINT pt{0, m_nHeadHeight + 3};
  if (!(m_dwKind == KIND_PC || IsPartyNpc())) return pt;
  const int32_t d = GetDir();
  switch (m_nMotion) {
    case 4:
    case 16:
      pt.y += 24;
      break;
    case 5:
    case 7:
      pt.y += 32;
      break;
    case 15:
      pt.y -= 6;
      break;
    case 14: {
      static const POINT k[8] = {{0, 10}, {-8, 10}, {-10, 10}, {-8, 6}, {0, 6}, {8, 6}, {10, 10}, {8, 10}};
      // Only this motion needs the direction, so a value out of range just leaves the base point.
      if (d >= 0 && d <= 7) {
        pt.x += k[d].x;
        pt.y += k[d].y;
      }
      break;
    }
    default:
      break;
  }
  return pt;
}
