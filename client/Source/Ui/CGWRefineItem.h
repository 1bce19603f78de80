// One item of the synthesis window: a material (A or B) or a candidate
// result, with its icon, name, effect-slot count and its two effect lines.
#pragma once

#include "CGWIconViewCtrl.h"
#include "CGWLayoutFrame.h"
#include "CGWRefineItemEfc.h"
#include "CGWStaticText.h"
#include "ItemKey.h"

#include <cstdint>

class CGWRefineItem : public CGWLayoutFrame {
 public:
  static constexpr uint32_t kItemFrame = 300001, kResultBackground = 300002;

  int OnCreate(const CGWCreateParams* params) override;
  int OnDraw(CGWDrawContext* ctx, uint32_t value) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;

  void Reset();
  void SetItem(uint32_t dwIcon, const char16_t* pszName, int32_t nSlotCount, uint8_t byDamaged);
  // A material: the own item of the key, refused (false) when it cannot be synthesised.
  bool SetFromItemRecord(const t_ItemKey& key);
  void SetEffectLevel(int which, int32_t level);
  void SetEffectText(int which, const char16_t* pszText);

  const t_ItemKey& GetItemKey() const { return m_ItemKey; }
  int32_t EffectLevel(int which) const { return m_Efc[which].Level(); }
  const CGWRefineItemEfc& Effect(int which) const { return m_Efc[which]; }
  int32_t SlotCount() const { return m_nSlotCount; }
  uint32_t Icon() const;
  const CGWStaticText& Name() const { return m_Name; }
  const CGWStaticText& EffectText(int which) const { return m_Efc[which].Text(); }
  CGWIconViewCtrl& IconView() { return m_Icon; }
  uint8_t m_bResultPanel = 0;

 private:
  int OnRightPress(CGWBase* sender);

  CGWRefineItemEfc m_Efc[2];
  t_ItemKey m_ItemKey;
  CGWStaticText m_Name;
  CGWIconViewCtrl m_Icon;
  int32_t m_nSlotCount = 0;
  uint8_t m_bDamaged = 0;
};
