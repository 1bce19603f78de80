// One battle that the client knows of, kept in its floor's battle map under
// the battle id: its actors (through the actor manager), its background
// slot, the effects the server announces for it and the effects it started.
// Created by the battle start, updated with its floor, destroyed when the
// battle mode is left or the floor goes.
//
// It owns the battle's camera, its view and projection record, its damage
// numbers and its banner; the battle scene draws from them.
#pragma once

#include "Battle/CBtlCamera.h"
#include "Battle/CBtlView.h"
#include "CBtlBgObj.h"
#include "CColorFade.h"
#include "Effect/CEffectCtrlList.h"
#include "Effect/CEffectView.h"

#include <Sys_CNVec.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class CBattleInstanceCl;
class CBtlActorManagerCl;
class CBtlDamageFont;
class CBtlBanner;
struct t_BtlBgLayout;

using BattleMap = std::map<uint64_t, std::unique_ptr<CBattleInstanceCl>>;

// What a battle is made from: the battle start and its head record.
struct t_BattleCreateInfo {
  uint32_t adwContext[2] = {};
  uint64_t qwBattleId = 0;
  int32_t nBackgroundId = -1;
  uint32_t adwCreationWords[2] = {};
  uint8_t byFlag = 0;
};

// Record 91 without its head: a battle effect announced for the battle.
struct t_BtlEffectEntry {
  uint32_t dwEffectId = 0;
  qvk::CNVec3 vFirst;
  qvk::CNVec3 vSecond;
  uint32_t dwExtra = 0;
  int32_t nDuration = 0;
};
constexpr uint16_t kBtlEffectRecordId = 91;
constexpr size_t kBtlEffectRecordSize = 40;
// Three little-endian f32 (x, y, z).
qvk::CNVec3 ReadBtlVec3(const uint8_t* p);
// Reads a record 91 of at least 40 bytes.
t_BtlEffectEntry ReadBtlEffectRecord(const uint8_t* pRecord);

class CBattleInstanceCl {
 public:
  static constexpr int32_t kMaxPlayedClass = 4;

  CBattleInstanceCl();
  ~CBattleInstanceCl();
  CBattleInstanceCl(const CBattleInstanceCl&) = delete;
  CBattleInstanceCl& operator=(const CBattleInstanceCl&) = delete;

  // A new instance in the map; null when it cannot be set up or its battle
  // id is already there (that battle stays as it was).
  static CBattleInstanceCl* Create(BattleMap& map, const t_BattleCreateInfo& info);
  static void UpdateAll(BattleMap& map);
  static void ClearAll(BattleMap& map);
  static CBattleInstanceCl* Find(const BattleMap& map, uint64_t qwBattleId);

  bool Setup(const t_BattleCreateInfo& info);
  void Release();
  void QueueEffect(const t_BtlEffectEntry& entry);
  // Plays the queued effects once the own character is in the battle scene.
  void PlayPendingEffects();
  void PlayEffect(uint32_t dwEffectId, const qvk::CNVec3& first, const qvk::CNVec3& second, uint32_t dwExtra,
                  int32_t nDuration);
  size_t CollectRunningEffects(std::vector<CEffectCtrlList::t_Snapshot>& out) const;
  // The opening of the battle scene (the camera's travel from 400 to 1200).
  void StartCamera();
  // The opening pan is still running: the battle waits with its commands.
  bool IsOpening() const { return m_Camera.GetMode() == 1; }
  // The projection of this frame from the camera's output pose and the
  // view rectangle; the battle scene and the input place things with it.
  void ApplyView();
  // A screen point in battle units, as the combatants are drawn.
  qvk::CNVec2 ScreenToField(int32_t x, int32_t y) const;
  CBtlCamera& GetCamera() { return m_Camera; }
  const t_BtlViewParam& GetViewParam() const { return m_Render.View; }
  // The projection and the background's colours of this frame.
  const t_BtlBgRender& GetRender() const { return m_Render; }
  // The background's tint and additive faders: a system request's first and
  // third words set them at once; without one, and while the tint is not in
  // a timed fade, they go back to white and 0. Their colours go into the
  // render record, then both step.
  void DriveColourFades(const uint32_t (*pRequest)[4]);
  CBtlDamageFont* GetDamageFont() const { return m_pDamageFont.get(); }
  // The view the battle's effects are drawn through.
  CEffectView& GetEffectView() { return m_EffectView; }

  uint64_t GetBattleId() const { return m_qwBattleId; }
  int32_t GetBackgroundId() const { return m_nBackgroundId; }
  // A battle of players against players.
  bool IsPvp() const { return m_byFlag != 0; }
  bool IsActive() const { return m_bActive; }
  CBtlActorManagerCl* GetActors() const { return m_pActors.get(); }
  CBtlBanner* GetBanner() const { return m_pBanner.get(); }
  std::unique_ptr<t_BtlBgLayout>& GetBackground() { return m_pBackground; }
  size_t GetPendingCount() const { return m_Pending.size(); }
  const CEffectCtrlList& GetStartedEffects() const { return m_StartedEffects; }
  // The view rectangle the battle scene is drawn into (left, top, width, height).
  int32_t m_anView[4] = {};

 private:
  void Update();

  uint32_t m_adwContext[2] = {};
  uint64_t m_qwBattleId = 0;
  int32_t m_nBackgroundId = -1;
  uint32_t m_adwCreationWords[2] = {};
  uint8_t m_byFlag = 0;
  std::unique_ptr<CBtlActorManagerCl> m_pActors;
  std::unique_ptr<CBtlBanner> m_pBanner;
  bool m_bActive = false;
  std::unique_ptr<t_BtlBgLayout> m_pBackground;
  CBtlCamera m_Camera;
  CBtlView m_View;
  t_BtlBgRender m_Render;
  CColorFade m_TintFade;
  CColorFade m_AddFade;
  std::unique_ptr<CBtlDamageFont> m_pDamageFont;
  CEffectView m_EffectView;
  CEffectCtrlList m_StartedEffects;
  std::vector<t_BtlEffectEntry> m_Pending;
};

using CBtlBgManager = CBattleInstanceCl;
