// Plays one battle actor's requests frame by frame: the walk to the
// request's point, then the parts of its battle action as the battle action
// data define them (movements, animations, effects, sounds started and ended
// by triggers), then the request's wait. The client's subclass starts the
// effects and sounds; this class does the timing and the motion.
#pragma once

#include "Battle/CBtlActPart.h"
#include "Battle/t_BtlActReq.h"
#include "Effect/CEffectCtrlList.h"

#include <Sys_CNVec.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class CBtlActDataTable;
struct t_BtlActDef;
struct t_BtlActPart;

class CBattleAction {
 public:
  enum EMode : uint32_t { kIdle = 0, kWalking = 1, kPlaying = 2, kWaiting = 3 };
  static constexpr float kLeft = 20.0f;
  static constexpr float kRight = 1580.0f;
  static constexpr float kGravity = 0.4f;
  static constexpr float kFriction = 0.2f;
  static constexpr float kSlowWalk = 0.7f;
  static constexpr uint32_t kMotionIdle = 100;
  static constexpr uint32_t kMotionSlowWalk = 101;
  static constexpr uint32_t kMotionWalk = 110;

  explicit CBattleAction(const CBtlActDataTable* pTable) : m_pTable(pTable) {}
  virtual ~CBattleAction();
  CBattleAction(const CBattleAction&) = delete;
  CBattleAction& operator=(const CBattleAction&) = delete;

  // Refused while a battle action plays or waits; otherwise replaces what
  // runs and starts the request at once.
  virtual bool Request(const t_BtlActReq& req);
  // Back to idle from any mode; with bHandOver the effects of the effect
  // parts go to KeepEffect first.
  virtual void Reset(bool bHandOver);
  virtual void Next() { Reset(false); }
  // One frame (the integer part of fStep counts); bMotionEnded: the look's
  // motion has ended.
  void Step(bool bMotionEnded, float fStep);

  // The current battle action id while not idle, else 0.
  uint32_t GetState() const { return m_eMode != kIdle ? m_dwId : 0; }
  EMode GetMode() const { return m_eMode; }
  uint32_t GetMotion() const { return m_dwMotion; }
  uint32_t GetDir() const { return m_dwDir; }
  float GetSpeed() const { return m_fSpeed; }
  void SetDir(uint32_t dwDir) { m_dwDir = dwDir; }
  const qvk::CNVec2& GetPosition() const { return m_vPos; }
  void SetPosition(float fX, float fY) { m_vPos = {fX, fY}; }
  const qvk::CNVec2& GetTarget() const { return m_vTarget; }
  const qvk::CNVec2& GetVelocity() const { return m_vVel; }
  void SetSpeed(float fSpeed);
  void SetFloating(bool bFloating) { m_bFloating = bFloating; }
  uint64_t GetTargetUid() const { return m_qwTarget; }
  uint32_t GetHitMode() const { return m_dwHitMode; }
  uint32_t GetEffectKey() const { return m_dwKey; }
  uint32_t GetVoice() const { return m_dwVoice; }
  int32_t GetWait() const { return m_nWait; }
  const std::vector<std::unique_ptr<CBtlActPart>>& GetParts() const { return m_Parts; }
  // One record per started effect of the running effect parts whose hit box is on.
  void CollectHitEffects(std::vector<CEffectCtrlList::t_Snapshot>& out) const;

 protected:
  // Starts the effects of an effect part; false when it cannot.
  virtual bool OnEffectPart(CBtlActPartEffect& /*part*/, uint32_t /*dwEffectId*/) { return false; }
  // An effect handed over to the actor so that it runs on and can still hit.
  virtual void KeepEffect(const CEffectObjRef& /*ref*/, bool /*bEndOnHit*/, uint32_t /*dwHitMode*/,
                          uint64_t /*qwTarget*/) {}
  virtual uint32_t PlaySound(uint32_t /*dwFlags*/, uint32_t /*dwSoundId*/) { return 0; }
  virtual void StopSound(uint32_t /*dwHandle*/) {}

 private:
  void Start(const t_BtlActReq& req);
  void Walk(int32_t nSteps);
  void Arrive();
  void Physics(int32_t nSteps);
  void PlayParts(bool bMotionEnded, float fStep);
  bool IsDone(CBtlActPart& part, bool bMotionEnded, float fStep);
  void Trigger(int32_t nIndex);
  void StartPart(const t_BtlActPart& def);
  void HandOver(CBtlActPartEffect& part);
  bool AnyEffectRunning(const CBtlActPartEffect& part) const;

  const CBtlActDataTable* m_pTable;
  const t_BtlActDef* m_pDef = nullptr;
  qvk::CNVec2 m_vPos{0.0f, 0.0f};
  qvk::CNVec2 m_vTarget{0.0f, 0.0f};
  qvk::CNVec2 m_vVel{0.0f, 0.0f};
  float m_fSpeed = 1.0f;
  float m_fWalkSpeed = 0.0f;
  qvk::CNVec2 m_vAccel{0.0f, 0.0f};
  uint32_t m_dwDir = 6;
  EMode m_eMode = kIdle;
  uint32_t m_dwId = 0;
  uint32_t m_dwMotion = 0;
  int32_t m_nWait = 0;
  bool m_bFloating = false;
  uint32_t m_dwWalkFlags = 0;
  uint32_t m_dwDataFlags = 0;
  uint32_t m_dwHitMode = 2;
  uint64_t m_qwTarget = 0;
  uint32_t m_dwKey = 0;
  uint32_t m_dwReserved = 0;
  std::deque<t_BtlActReq> m_Queue;
  std::vector<std::unique_ptr<CBtlActPart>> m_Parts;
  uint32_t m_dwVoice = 0;
};
