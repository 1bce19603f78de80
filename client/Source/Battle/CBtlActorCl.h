// One participant of a battle: its place on the battle field, its status
// (shared with its field actor when that exists), its current battle action,
// the effects it started, the status-effect display, the down sequence and
// the result the server reports. Owned by the battle's actor manager; the
// field actor of the same character is linked only by the uid.
#pragma once

#include "Battle/t_BtlActReq.h"
#include "Battle/t_BtlActorCreateInfo.h"
#include "CCharaStatus.h"
#include "Effect/CEffectCtrlList.h"
#include "Effect/CEffectLinkList.h"

#include <Sys_TNref_ptr.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CActorCl;
class CBattleActionCl;
class CBtlActorAccessorCl;
class CBtlActorManagerCl;
class CCharaDrawCl;
class CCharaSprAnim;
class CDispEquipCl;

class CBtlActorCl {
 public:
  enum EKind : uint32_t { kPlayer = 1, kNpc = 2 };
  enum EDown : uint32_t { kAlive = 0, kDown = 1, kFading = 2 };
  enum EResult : uint32_t { kResultNone = 0, kResultCollecting = 1, kResultComplete = 2 };
  enum ESlot : size_t { kSlotInput = 1, kSlotMove = 2 };
  static constexpr float kGaugeFull = 180.0f;
  static constexpr int32_t kFadeFrames = 50;
  static constexpr int32_t kPartyDownFrames = 60;
  static constexpr uint32_t kMotionIdle = 100;
  static constexpr uint32_t kMotionDown = 103;
  struct t_ResultEntry {
    uint32_t dwValue = 0;
    uint32_t dwCount = 0;
  };

  CBtlActorCl();
  ~CBtlActorCl();
  CBtlActorCl(const CBtlActorCl&) = delete;
  CBtlActorCl& operator=(const CBtlActorCl&) = delete;

  bool Init(CBtlActorManagerCl* pManager, const t_BtlActorCreateInfo& info);
  void Term();
  // The request goes to the server (bSend) or is played here.
  bool PlayRequest(const t_BtlActReq& req, bool bSend);
  // Keeps a copy of the displayed equipment and dresses model and sprite in
  // it; the bare layers keep the look's default dress.
  bool SetEquipment(const CDispEquipCl& equip, uint8_t byFlag);
  // An effect at the actor's body centre, not kept.
  void PlayEffect(uint32_t dwEffectId);
  // The per-frame step (the move accessor's update).
  void Step();

  void BeginResult();
  void AddResultValue1(int32_t nValue);
  void AddResultValue2(int32_t nValue);
  // Entered dwTimes times: a new id takes the value, each time counts.
  void AddResultEntry(uint32_t dwId, uint32_t dwValue, uint32_t dwTimes = 1);
  void EndResult();

  uint32_t GetSide() const { return m_dwDir; }
  void SetSide(uint32_t dwDir) { m_dwDir = dwDir; }
  bool IsPartyNpc() const { return m_dwKind == kNpc && m_dwPartyId != 0; }
  bool IsPlayerLike() const { return (m_dwKind & 1u) != 0 || IsPartyNpc(); }
  // On the side of its battle's own fighter: the same hit group.
  bool IsOwnSide() const;
  bool SameParty(const CBtlActorCl& other) const { return m_dwPartyId != 0 && m_dwPartyId == other.m_dwPartyId; }
  void SetTargetUid(uint64_t qwUid) { m_qwTarget = qwUid; }
  CBtlActorCl* GetTargetActor() const;
  void SetRelatedUid(uint64_t qwUid) { m_qwRelated = qwUid; }
  CBtlActorCl* GetRelatedActor() const;
  int32_t GetGaugeMax() const { return m_Status->m_nGaugeAMax; }
  void SetGaugeMax(int32_t nMax) { m_Status->m_nGaugeAMax = nMax; }
  int32_t GetGaugeValue() const { return m_Status->m_nGaugeA; }
  void SetGaugeValue(int32_t nValue);
  int32_t GetGauge2Max() const { return m_Status->m_nGaugeBMax; }
  int32_t GetGauge2Value() const { return m_Status->m_nGaugeB; }
  void SetGauge2Value(int32_t nValue);
  uint32_t GetStatusFlags() const { return m_Status->m_dwFlags; }
  float GetActionGaugeRatio() const { return m_fActionGauge / kGaugeFull; }
  std::u16string GetNameString() const { return m_Name; }
  void SetItemState(uint32_t dwState) { m_dwItemState = dwState; }
  uint32_t GetItemValue(uint32_t dwState) const { return dwState == 0 ? m_dwItemValue : 0; }
  uint32_t GetItemState() const { return m_dwItemState; }
  // The auto-battle state (0 off, 1, 2) of message 175 and the auto-mode
  // type (1 or 2) of message 177, shown by the battle shortcut bar.
  void SetTechPageValue(uint32_t dwValue) { m_dwAutoState = dwValue; }
  void SetItemPageValue(uint32_t dwValue) { m_dwAutoMode = dwValue; }
  void SetWait(float fFrames);
  // How many sprite frames one step plays (the server's frame speed).
  void SetFrameSpeed(float fSpeed) { m_fFrameSpeed = fSpeed; }
  // The voice the game sound last played for the actor (kind 0 none,
  // 1 damage, 2 action part, 3 attack, 4 by number, 5 event), started now.
  void SetVoiceState(uint32_t dwHandle, int32_t nKind);
  uint32_t GetCreationWord() const { return m_dwCreationWord; }
  CBtlActorAccessorCl* GetAccessor(size_t nSlot) const;
  void SetPosition(float fX, float fY) {
    m_fX = fX;
    m_fY = fY;
  }
  CBattleActionCl* GetAction() const { return m_pAction.get(); }
  CCharaStatus& GetStatus() { return *m_Status; }
  CBtlActorManagerCl* GetManager() const { return m_pManager; }
  bool IsDown() const { return m_dwDown != kAlive; }
  // The running effects of the actor's list, then its action's hit effects.
  void CollectStartedEffects(std::vector<CEffectCtrlList::t_Snapshot>& out) const;
  // The actor's box: (x - width/2, y - height, x + width/2, y) at (x, y).
  bool Overlaps(const CBtlActorCl& other, float fX, float fY) const;

  // Fields read by the battle's other parts.
  float m_fX = 0.0f;
  float m_fY = 0.0f;
  uint32_t m_dwFloorId = 0;
  uint64_t m_qwBattleId = 0;
  int32_t m_anStart[2] = {};
  bool m_bRemoved = false;
  uint32_t m_adwTimes[6] = {};
  uint64_t m_qwUid = 0;
  uint32_t m_dwKind = 0;
  uint32_t m_dwOwnWord = 0;
  bool m_bOwn = false;
  uint32_t m_dwPartyId = 0;
  int32_t m_nResult1 = 0;
  int32_t m_nResult2 = 0;
  std::map<uint32_t, t_ResultEntry> m_Results;
  uint32_t m_dwResultState = kResultNone;
  uint32_t m_dwMotion = kMotionIdle;
  uint32_t m_dwDir = 6;
  CActorCl* m_pFieldActor = nullptr;
  uint64_t m_qwTarget = 0;
  uint64_t m_qwRelated = 0;
  uint32_t m_adwKindRecord[6] = {};
  std::u16string m_Name;
  uint32_t m_dwDown = kAlive;
  int32_t m_nDownCounter = 0;
  CEffectLinkList m_EffectLinks;
  CEffectCtrlList m_StartedEffects;
  uint8_t m_byGroup = 0;
  uint32_t m_adwCreationWords[2] = {1, 1};
  uint32_t m_dwItemValue = 2;
  uint32_t m_dwAutoState = 0;
  uint32_t m_dwAutoMode = 1;
  // The automatic battle's technique group and target choices.
  uint32_t m_dwAiTechGroup = 0;
  uint32_t m_dwAiTarget = 0;
  int32_t m_nWidth = 0;
  int32_t m_nHeight = 0;
  bool m_bPassable = true;
  float m_fSpeed = 0.0f;
  float m_fFrameSpeed = 1.0f;
  bool m_bActionFlag = false;
  int32_t m_anPlateOffset[2] = {};
  int32_t m_nHeadOffset = -88;
  // Where the name and the target marker stand: their offsets above the
  // feet are added to this height (negative is up), as for field actors.
  float m_fLabelHeight = -64.0f;
  // The shadow's width in fortieths of the ground unit: 40 lays it 1:1.
  int32_t m_nShadowSize = 40;
  int32_t m_anShownGauge[2] = {};
  bool m_bInactive = false;
  uint32_t m_dwResourceId = 0;
  uint32_t m_dwCreationWord = 0;
  // The status flag whose effects show, with their effect keys.
  uint32_t m_dwShownStatus = 0;
  std::vector<uint32_t> m_StatusEffectKeys;
  float m_fActionGauge = 0.0f;
  uint32_t m_dwItemState = 0;
  float m_afWait[2] = {};
  uint32_t m_dwVoiceHandle = 0;
  int32_t m_nVoiceKind = 0;
  uint32_t m_dwVoiceStart = 0;  // ms
  // The look's colour: its alpha fades a falling monster out.
  uint32_t m_dwColour = 0xFFFFFFFF;
  // The look's sprite (motion, hit shapes); none for resource id 0 or an
  // unknown resource set.
  std::unique_ptr<CCharaSprAnim> m_pSprite;
  // The look's model the battle scene draws; none as for the sprite.
  std::unique_ptr<CCharaDrawCl> m_pModel;
  std::unique_ptr<CDispEquipCl> m_pEquip;
  uint8_t m_byEquipFlag = 0;

 private:
  void StepStatusDisplay();
  void ReleaseStatusDisplay();
  void CheckDown();
  void StepDown();
  void StartDownEffect();
  void StepGauge(float fStep);
  void HitTest();
  void MoveTo(const qvk::CNVec2& pos);
  uint32_t ChooseMotion() const;
  void FollowShownGauges();
  // An effect that follows the actor, linked to it; its run id (0 none).
  uint32_t StartLinkedEffect(uint32_t dwEffectId, float fOffsetY);
  void BuildSprite();
  void BuildModel();
  // No kind record: the look is the resource's, in the default dress.
  bool UsesDefaultParts() const;
  // The character resource of the look: the kind record's job and sex when
  // it is set, else the actor's resource id.
  uint32_t LookResourceId() const;
  // The model takes the motion and facing and steps one frame.
  void StepModel();
  // The hit test of started effects of a source group against this actor.
  void HitBy(const std::vector<CEffectCtrlList::t_Snapshot>& effects, uint8_t bySourceGroup);

  CBtlActorManagerCl* m_pManager = nullptr;
  qvk::TNref_ptr<CCharaStatus> m_Status;
  std::unique_ptr<CBattleActionCl> m_pAction;
  std::vector<std::unique_ptr<CBtlActorAccessorCl>> m_Accessors;
};
