// The small frame naming what the own character has targeted, with the
// target's HP as a gauge and a caption coloured by the level difference.
#pragma once

#include "CGWLayoutFrame.h"
#include "CGWUiSkinManager.h"

#include <cstdint>
#include <string>

class CActorCl;
class CBtlActorCl;

class CGWTargetFrame : public CGWLayoutFrame {
 public:
  int OnCreate(const CGWCreateParams* params) override;
  int OnDraw(CGWDrawContext* ctx, uint32_t value) override;
  int HitTest(POINT screen) override;
  // A left click in battle opens the enemy list before the drag starts.
  int OnNcButtonDown(uint32_t buttons, uint32_t keys, int x, int y) override;
  // At its fixed place in battle: the target mark and caption parts by the target's side.
  int DrawFrame(CGWDrawContext* ctx) override;

  void SetTarget(const char16_t* name, int32_t value, int32_t max, int32_t trail, uint64_t uid, uint32_t argb,
                 bool fixedColor);
  void UpdateCaption();
  // In the top right corner of the field view, 120 wide.
  void UpdatePosition();
  // The caption colour of a field target whose level lies d above the own.
  static uint32_t LevelColor(double d);

  const std::u16string& TargetName() const { return m_TargetName; }
  int32_t GaugeValue() const { return m_nGaugeValue; }
  int32_t GaugeMax() const { return m_nGaugeMax; }
  int32_t GaugeTrail() const { return m_nGaugeTrail; }
  uint64_t TargetUid() const { return m_uTargetUid; }

  RECT m_rcRemembered{0, 0, 0, 0};
  uint8_t m_bRemembered = 0;

 private:
  // The own actor's field target, its battle actor's target in battle, or no target.
  void ChooseTarget();
  void ChooseBattleTarget(const CActorCl& own);
  static const CBtlActorCl* OwnBattleActor(const CActorCl& own);
  // The first of the three caption parts; 0 for a player outside the own party.
  static uint32_t CaptionPartsFor(const CBtlActorCl& target, const CActorCl& own);

  std::u16string m_TargetName;
  CGWUiSkinManager m_Skin;
  int32_t m_nGaugeValue = 0;
  int32_t m_nGaugeMax = 0;
  int32_t m_nGaugeTrail = 0;
  uint64_t m_uTargetUid = 0;
};
