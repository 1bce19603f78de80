/*
 * Sets up and takes down a battle actor and carries out its requests, results, gauge changes and
 * box test. Init copies the create info, builds action, accessors, model and sprite, and may share
 * the status object of the field actor with the same uid; Term lets go of these except the status,
 * and the destructor runs it too. Target and related actor are kept as uids and looked up in the
 * manager at each call. A result is collected from BeginResult to EndResult, and additions outside
 * that span are dropped.
 */
#include "Battle/CBtlActorCl.h"

#include "Battle/BattleNetSend.h"
#include "Battle/CBattleActionCl.h"
#include "Battle/CBtlActorAccessorCl_InputOwnPC.h"
#include "Battle/CBtlActorAccessorCl_MovePC.h"
#include "Battle/CBtlActorManagerCl.h"
#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "CCharaDrawCl.h"
#include "CCharaSprAnim.h"
#include "CDispEquipCl.h"
#include "CGameContextCl.h"
#include "CGameInterfaceCl.h"
#include "CStaticGameDataCl.h"
#include "Effect/CEffectManagerCl.h"
#include "Effect/CEffectPosParamFixed.h"

#include <Net_LeBytes.h>
#include <win32.h>

#include <algorithm>
#include <cstdint>

namespace {

// A place as whole units: the server's 32-bit place held to 32 bits once it
// is a float (2^31 - 1 rounds past it), and no number at all as 0.
int64_t WholeUnits(float f) {
  // Only a NaN differs from itself. It must be caught before the cast, which has no defined result
  // for it.
  if (!(f == f)) return 0;
  // Double holds both 32-bit limits exactly, so 3e9 becomes 2147483647.
  return static_cast<int64_t>(std::clamp<double>(f, INT32_MIN, INT32_MAX));
}

CActorCl* FindFieldActor(uint64_t qwUid) {
  const CGameContextCl* pContext = GetGameContext();
  return pContext != nullptr && pContext->m_pActorManager != nullptr ? pContext->m_pActorManager->Find(qwUid)
                                                                     : nullptr;
}

const CBtlActDataTable* BattleActionTable() {
  const CStaticGameDataCl* pData = g_pGameInterface != nullptr ? g_pGameInterface->m_pStaticData : nullptr;
  return pData != nullptr ? pData->GetBtlActTable() : nullptr;
}

}  // namespace

// The inline getters use m_Status without a test, so there must be a status even before Init.
CBtlActorCl::CBtlActorCl() : m_Status(new CCharaStatus) {}

CBtlActorCl::~CBtlActorCl() {
  // Harmless after an earlier Term: the uid is 0 by then, so no field actor is looked up again.
  Term();
}

bool CBtlActorCl::Init(CBtlActorManagerCl* pManager, const t_BtlActorCreateInfo& info) {
  m_Accessors.clear();
  CActorCl* pField = FindFieldActor(info.qwUid);
  // An odd kind or any party member shares the field actor's status, so gauge changes reach both.
  // Kind 2 in party 7 shares; kind 2 with party 0 gets a status of its own.
  const bool bShared = ((info.dwKind & 1u) != 0 || info.dwPartyId != 0) && pField != nullptr;
  m_Status = bShared ? pField->GetStatusRef() : qvk::TNref_ptr<CCharaStatus>(new CCharaStatus);
  m_pAction = std::make_unique<CBattleActionCl>(BattleActionTable(), this, info.bOwn);
  // The counterpart is in Term, which deletes this list again for actors other than the own one.
  if (pField != nullptr) pField->CreateTechList3();
  m_pManager = pManager;
  m_qwUid = info.qwUid;
  m_dwPartyId = info.dwPartyId;
  m_dwKind = info.dwKind;
  m_dwOwnWord = info.dwOwnWord;
  m_bOwn = info.bOwn;
  m_bInactive = info.bInactive;
  m_dwResourceId = info.dwResourceId;
  m_byGroup = info.byGroup;
  std::copy(std::begin(info.adwCreationWords), std::end(info.adwCreationWords), m_adwCreationWords);
  m_dwItemValue = info.dwItemValue;
  m_dwCreationWord = info.dwCreationWord;
  m_dwFloorId = info.dwFloorId;
  m_qwBattleId = info.qwBattleId;
  m_Name = info.Name;
  std::copy(std::begin(info.adwKindRecord), std::end(info.adwKindRecord), m_adwKindRecord);
  // A status of its own takes the whole image; a shared one the seven words.
  if (!bShared) m_Status->SetWords(info.abyStatus);
  // Word n is little-endian at byte 4 * n of the image: word 3 is bytes 12 to 15.
  for (const size_t n : kBtlMemberStatusWords) m_Status->SetWord(n, qvk::NGetLE32(info.abyStatus + 4 * n));
  m_nWidth = info.nWidth;
  m_nHeight = info.nHeight;
  m_bPassable = info.bPassable;
  m_fSpeed = info.fSpeed;
  m_bActionFlag = info.bActionFlag;
  std::copy(std::begin(info.anPlateOffset), std::end(info.anPlateOffset), m_anPlateOffset);
  m_nHeadOffset = info.nHeadOffset;
  m_anStart[0] = info.anPos[0];
  m_anStart[1] = info.anPos[1];
  m_fX = static_cast<float>(info.anPos[0]);
  m_fY = static_cast<float>(info.anPos[1]);
  m_dwDir = info.dwDir;
  m_dwMotion = kMotionIdle;
  // The action is given its own place, facing and speed, so these calls must follow the fields
  // they pass on.
  m_pAction->SetPosition(m_fX, m_fY);
  m_pAction->SetDir(m_dwDir);
  m_pAction->SetSpeed(m_fSpeed);
  m_pAction->SetFloating(m_bActionFlag);
  // Read after the status words are in, so the shown gauges start level with the real ones.
  m_anShownGauge[0] = m_Status->m_nGaugeA;
  m_anShownGauge[1] = m_Status->m_nGaugeB;
  // Only the own actor keeps this pointer; Term takes null as the sign to drop the field actor's
  // technique list.
  if (m_bOwn) m_pFieldActor = pField;
  // Gives slots 0 to 2. Slot 0 stays empty, and so does slot 1 for every actor but the own one.
  m_Accessors.resize(kSlotMove + 1);
  if (m_bOwn) m_Accessors[kSlotInput] = std::make_unique<CBtlActorAccessorCl_InputOwnPC>();
  m_Accessors[kSlotMove] = std::make_unique<CBtlActorAccessorCl_MovePC>();
  // Model and sprite depend on the kind record and resource id, so both are built after those are
  // copied.
  BuildModel();
  BuildSprite();
  std::fill(std::begin(m_adwTimes), std::end(m_adwTimes), timeGetTime());
  return true;
}

// The uid and field actor pointer must be read before they are cleared, as together they decide
// whose technique list goes. m_Status is kept, so the status getters still work afterwards.
void CBtlActorCl::Term() {
  if (m_pFieldActor == nullptr && m_qwUid != 0) {
    // Another character's field actor drops the techniques of the battle.
    if (CActorCl* pField = FindFieldActor(m_qwUid)) pField->DeleteTechList3();
  }
  m_EffectLinks.Clear(true);
  m_pSprite.reset();
  m_pModel.reset();
  m_qwUid = 0;
  m_dwKind = 0;
  m_dwOwnWord = 0;
  m_bOwn = false;
  m_dwPartyId = 0;
  m_pManager = nullptr;
  m_pEquip.reset();
  m_pAction.reset();
  m_Accessors.clear();
  m_StatusEffectKeys.clear();
  m_dwShownStatus = 0;
  m_StartedEffects.Clear();
  m_Results.clear();
  m_pFieldActor = nullptr;
}

// True for a sent request means only that it went out. A played one returns the action's own
// answer.
bool CBtlActorCl::PlayRequest(const t_BtlActReq& req, bool bSend) {
  if (m_pAction == nullptr) return false;
  const uint32_t dwState = m_pAction->GetState();
  // A down actor is refused only in action states 2 and 3; in other states its requests still
  // pass.
  if (IsDown() && (dwState == 2 || dwState == 3)) return false;
  if (bSend) {
    NetSendBattleActionReq(m_dwFloorId, m_qwBattleId, m_qwUid, req);
    return true;
  }
  // A walk that follows a walk goes on without a reset, so repeated walk requests do not restart
  // the action. Any other pair starts from a reset action.
  if (!(dwState == kBtlActWalk && req.dwId == kBtlActWalk)) {
    m_pAction->Reset(req.dwId == 9);
    m_dwMotion = 0;
  }
  return m_pAction->Request(req);
}

void CBtlActorCl::PlayEffect(uint32_t dwEffectId) {
  const CGameContextCl* pContext = GetGameContext();
  if (pContext == nullptr || pContext->m_pEffectManager == nullptr) return;
  // Field y grows downwards and effect y upwards, hence the changed sign: height 80 at y -20 gives
  // 40 + 20 = 60. The height is halved as an integer, so 81 also gives 40.
  const qvk::CNVec3 centre(m_fX, static_cast<float>(m_nHeight / 2) - m_fY, 0.0f);
  CEffectPosParamRef first(new CEffectPosParamFixed(centre, qvk::CNVec3(0, 0, 0), 2));
  CEffectPosParamRef second(new CEffectPosParamFixed(centre, qvk::CNVec3(0, 0, 0), 2));
  pContext->m_pEffectManager->StartEffect(dwEffectId, first, second, m_bOwn ? 1 : 0, 0);
}

// Drops what an earlier result left, finished or not, and opens the Add calls.
void CBtlActorCl::BeginResult() {
  m_dwResultState = kResultCollecting;
  m_nResult1 = 0;
  m_nResult2 = 0;
  m_Results.clear();
}

void CBtlActorCl::AddResultValue1(int32_t nValue) {
  if (m_dwResultState == kResultCollecting) m_nResult1 += nValue;
}

void CBtlActorCl::AddResultValue2(int32_t nValue) {
  if (m_dwResultState == kResultCollecting) m_nResult2 += nValue;
}

void CBtlActorCl::AddResultEntry(uint32_t dwId, uint32_t dwValue, uint32_t dwTimes) {
  if (m_dwResultState != kResultCollecting || dwTimes == 0) return;
  // A known id keeps its first value and only counts on: (5, 100, 1) and then (5, 200, 2) leave
  // value 100 and count 3. New entries start at 0 so that the next line serves both cases.
  auto [it, bNew] = m_Results.try_emplace(dwId, t_ResultEntry{dwValue, 0});
  it->second.dwCount += dwTimes;
}

// Closes the Add calls but leaves the sums and entries in place to be read.
void CBtlActorCl::EndResult() {
  m_dwResultState = kResultComplete;
}

// Uid 0 means no target. The manager is null before Init and after Term. The result can be this
// actor itself, which callers have to test for.
CBtlActorCl* CBtlActorCl::GetTargetActor() const {
  return m_qwTarget != 0 && m_pManager != nullptr ? m_pManager->Find(m_qwTarget) : nullptr;
}

CBtlActorCl* CBtlActorCl::GetRelatedActor() const {
  return m_qwRelated != 0 && m_pManager != nullptr ? m_pManager->Find(m_qwRelated) : nullptr;
}

// Limited only from above, by the maximum at the time of the call, so a new maximum has to be set
// first. With maximum 100, 130 is stored as 100.
void CBtlActorCl::SetGaugeValue(int32_t nValue) {
  m_Status->m_nGaugeA = std::min(nValue, m_Status->m_nGaugeAMax);
}

void CBtlActorCl::SetGauge2Value(int32_t nValue) {
  m_Status->m_nGaugeB = std::min(nValue, m_Status->m_nGaugeBMax);
}

// False for every actor while the battle has no own fighter.
bool CBtlActorCl::IsOwnSide() const {
  const CBtlActorCl* pOwn = m_pManager != nullptr ? m_pManager->GetOwn() : nullptr;
  return pOwn != nullptr && pOwn->m_byGroup == m_byGroup;
}

void CBtlActorCl::SetWait(float fFrames) {
  m_afWait[0] = fFrames;
  m_afWait[1] = fFrames;
}

void CBtlActorCl::SetVoiceState(uint32_t dwHandle, int32_t nKind) {
  m_dwVoiceHandle = dwHandle;
  m_nVoiceKind = nKind;
  m_dwVoiceStart = timeGetTime();
}

// Null for an empty slot as well as for one past the end, which after Term is every slot.
CBtlActorAccessorCl* CBtlActorCl::GetAccessor(size_t nSlot) const {
  return nSlot < m_Accessors.size() ? m_Accessors[nSlot].get() : nullptr;
}

// Tests this actor's box as if it stood at (fX, fY), so a move can be tried before it is made; the
// other box is taken where it stands. Edges that only touch do not overlap: two actors 40 wide at
// x 100 and 140 meet at 120 and are apart, at 139 they overlap if their heights do too.
bool CBtlActorCl::Overlaps(const CBtlActorCl& other, float fX, float fY) const {
  // Sizes come from the server: 64 bits, so that no edge wraps to the other side.
  const int64_t x = WholeUnits(fX);
  const int64_t y = WholeUnits(fY);
  const int64_t ox = WholeUnits(other.m_fX);
  const int64_t oy = WholeUnits(other.m_fY);
  const int64_t nHalf = m_nWidth / 2;
  const int64_t nOtherHalf = other.m_nWidth / 2;
  return x - nHalf < ox + nOtherHalf && ox - nOtherHalf < x + nHalf && y - m_nHeight < oy && oy - other.m_nHeight < y;
}
