#include "CGWRefineItem.h"

#include "CGWUISystem.h"

#include "CItemRecordCl.h"
#include "Craft/OwnItemLookup.h"
#include "SysMsgOutput.h"

#include <algorithm>

namespace {

constexpr uint32_t kTextColor = 0xFF50463C;
constexpr uint32_t kEffectCarrier = 0x4000;
constexpr int32_t kLevelLimit = 8;

}  // namespace

int CGWRefineItem::OnCreate(const CGWCreateParams* params) {
  if (CGWLayoutFrame::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  CGWUISystem* ui = GetUISystem();
  bool ok = m_Name.Create(ui, u"", 2, 4, 191, 18, 0x24, 0x100, this, this, 0, 0, 0);
  ok = ok && m_EffectText[0].Create(ui, u"", 40, 16, 151, 16, 0x24, 0x40100, this, this, 0, 0, 0);
  ok = ok && m_EffectText[1].Create(ui, u"", 40, 38, 151, 16, 0x24, 0x40100, this, this, 0, 0, 0);
  if (!ok) return GW_RESULT_FAIL;
  for (CGWStaticText* text : {&m_Name, &m_EffectText[0], &m_EffectText[1]}) text->SetTextColor(kTextColor);
  return GW_RESULT_HANDLED;
}

void CGWRefineItem::Reset() {
  m_ItemKey = t_ItemKey();
  m_dwIcon = 0;
  for (int i = 0; i < 2; ++i) {
    m_nLevel[i] = 0;
    m_EffectText[i].SetText(u"");
  }
  m_Name.SetText(u"");
  m_nSlotCount = 0;
}

void CGWRefineItem::SetItem(uint32_t dwIcon, const char16_t* pszName, int32_t nSlotCount, uint8_t byDamaged) {
  m_Name.SetText(pszName);
  m_dwIcon = dwIcon;
  m_bDamaged = byDamaged;
  m_nSlotCount = nSlotCount >= 0 && nSlotCount <= 2 ? nSlotCount : 0;
}

void CGWRefineItem::SetEffectLevel(int which, int32_t level) {
  if (which == 0 || which == 1) m_nLevel[which] = std::clamp(level, 0, kLevelLimit);
}

void CGWRefineItem::SetEffectText(int which, const char16_t* pszText) {
  if (which == 0 || which == 1) m_EffectText[which].SetText(pszText);
}

bool CGWRefineItem::SetFromItemRecord(const t_ItemKey& key) {
  const CItemRecordCl* item = FindOwnItem(key);
  if (item == nullptr) return false;
  Reset();
  // The record does not carry its slot count or element levels here: an
  // item with effects or the carrier flag is taken.
  const bool carrier = (item->Base().m_dwFlags & kEffectCarrier) != 0;
  if (item->EntryCount() == 0 && !carrier) {
    PutSysMsgF(14, 65, u"このアイテムは効果合成することができません");
    return false;
  }
  m_ItemKey = key;
  SetItem(item->Base().m_dwIconIndex, item->DisplayName().c_str(), static_cast<int32_t>(item->EntryCount()),
          item->m_bBroken ? 1 : 0);
  t_ItemEntry entry;
  for (uint32_t i = 0; i < 2 && item->GetEntry(i, &entry); ++i) SetEffectText(static_cast<int>(i), entry.m_Text.c_str());
  return true;
}
