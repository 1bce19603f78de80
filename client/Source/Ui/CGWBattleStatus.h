// One party member's panel along the top of the battle screen: its name in
// a caption coloured by kind, HP and TP gauges with their numbers, the
// status icons, for a party NPC its party's time left, and on the own
// panel the strip of notification icons. A left click
// targets the member, a right click assists it; hovering names its target.
#pragma once

#include "CGWBase.h"
#include "CGWInfoIcon.h"
#include "CGWUiSkinManager.h"

#include <cstdint>
#include <string>

class CActorCl;

class CGWBattleStatus : public CGWBase {
 public:
  enum EKind : uint32_t { kOwn = 0, kMember = 1, kPartyNpc = 2 };
  static constexpr int kWidth = 120;
  static constexpr int kHeight = 77;
  static constexpr int kNpcHeight = 93;
  static constexpr int kIconRowHeight = 16;
  static constexpr uint32_t kStyle = 0x089041A2;

  int OnCreate(const CGWCreateParams* params) override;
  int OnButtonDown(uint32_t buttons, uint32_t keys, int x, int y) override;
  int OnToolTip(int event, uint32_t time, CGWBase* window) override;
  int OnDraw(CGWDrawContext* ctx, uint32_t value) override;
  int OnNcButtonDown(uint32_t buttons, uint32_t keys, int x, int y) override;
  int DrawFrame(CGWDrawContext* ctx) override;
  int OnUpdate() override;

  void SetActor(uint64_t qwId);
  void SetStockFaceVariant(int nVariant) { m_nFrameLook = nVariant; }
  // The window deletes itself when it is destroyed.
  void DeleteOnDestroy() { m_bAutoDelete = 1; }
  // At the play area's corner moved by the panel's slot offset.
  void UpdatePosition();
  // "--:--:--" for no limit (negative), else hours, minutes and seconds.
  static std::u16string FormatTimeLeft(int32_t nMs);

  uint64_t m_qwActorId = 0;
  uint32_t m_dwKind = kMember;
  RECT m_rcCreation{0, 0, 0, 0};
  uint32_t m_nIconsShown = 0;
  uint8_t m_bySameBattle = 0;
  uint64_t m_qwShownTarget = 0;
  // The notification strip, shown on the own panel only.
  CGWInfoIcon m_InfoIcon;

 private:
  // The own panel shows the strip and grows while notices are pending;
  // false without the UI manager's notice list.
  bool PlaceInfoIcon(int& height);
  // Message 78 for a click while the member shares the own battle.
  bool Click(uint32_t buttons);
  // The member's current battle target's id, 0 for none.
  uint64_t MemberTarget() const;
  bool ShowTargetTip(uint64_t qwTarget);
  void DrawNumbers(CGWDrawContext* ctx, const CActorCl& actor, const RECT& c) const;
  void DrawTimeLeft(CGWDrawContext* ctx, const CActorCl& actor, const RECT& c) const;

  CGWUiSkinManager m_Skin;
};
