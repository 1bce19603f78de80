// One item of the synthesis window: a material (A or B) or a candidate
// result, with its name, effect-slot count and the levels of its two effects.
#pragma once

#include "CGWLayoutFrame.h"
#include "CGWStaticText.h"
#include "ItemKey.h"

#include <cstdint>

class CGWRefineItem : public CGWLayoutFrame {
 public:
  int OnCreate(const CGWCreateParams* params) override;

  void Reset();
  void SetItem(uint32_t dwIcon, const char16_t* pszName, int32_t nSlotCount, uint8_t byDamaged);
  // A material: the own item of the key, refused (false) when it cannot be synthesised.
  bool SetFromItemRecord(const t_ItemKey& key);
  void SetEffectLevel(int which, int32_t level);
  void SetEffectText(int which, const char16_t* pszText);

  const t_ItemKey& GetItemKey() const { return m_ItemKey; }
  int32_t EffectLevel(int which) const { return m_nLevel[which]; }
  int32_t SlotCount() const { return m_nSlotCount; }
  uint32_t Icon() const { return m_dwIcon; }
  const CGWStaticText& Name() const { return m_Name; }
  const CGWStaticText& EffectText(int which) const { return m_EffectText[which]; }
  uint8_t m_bResultPanel = 0;

 private:
  t_ItemKey m_ItemKey;
  CGWStaticText m_Name;
  CGWStaticText m_EffectText[2];
  uint32_t m_dwIcon = 0;
  int32_t m_nSlotCount = 0;
  int32_t m_nLevel[2] = {0, 0};
  uint8_t m_bDamaged = 0;
};
