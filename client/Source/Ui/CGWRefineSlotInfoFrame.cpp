/*
 * Shows one refine slot in two steps. SetSlot writes the effect's name and level at once, puts a
 * standing line into the message list and remembers the effect id and level. OnInfo replaces that
 * line later, if the answer carries the same id and level; neither the item nor the slot number
 * takes part in the match.
 */
#include "CGWRefineSlotInfoFrame.h"

#include "CItemRecordCl.h"
#include "Item/ItemInfoDef.h"
#include "FormatWString.h"
#include "MsgText.h"

#include "CGWFonts.h"

#include <ZivA_CNFont.h>

namespace {

constexpr uint32_t kStyle = 0x10000024;
constexpr uint32_t kTextColor = 0xFF50463C;
constexpr uint32_t kNameFont = 8;

int EngineFontHeight(uint32_t id) {
  qvk::CNFont* font = GWFontOf(id);
  // A missing font counts as height 0, so the rows below move up and creation goes on.
  return font != nullptr ? font->GetPixelHeight() : 0;
}

}  // namespace

int CGWRefineSlotInfoFrame::OnCreate(const CGWCreateParams*) {
  RECT rc;
  GetClientRect(&rc);
  const int W = rc.right - rc.left, H = rc.bottom - rc.top;
  // F is the name row's height and h that of the level row. With F 16 and h 12 the level starts at
  // 18 and the list at 32.
  const int F = EngineFontHeight(kNameFont), h = GetFontHeight();
  CGWUISystem* ui = GetUISystem();
  if (!m_NameText.Create(ui, nullptr, 4, 0, W, h, kStyle, 0x100, this, this, 0, 0, 0) ||
      !m_LevelText.Create(ui, nullptr, 4, F + 2, W, h, kStyle, 0x100, this, this, 0, 0, 0) ||
      !m_MsgList.Create(ui, nullptr, 0, F + 2 + h + 2, W, H, kStyle, 0, this, this, 0, 0, 0))
    return GW_RESULT_FAIL;
  m_NameText.SetFontID(kNameFont);
  m_NameText.SetTextColor(kTextColor);
  m_LevelText.SetTextColor(kTextColor);
  m_MsgList.SetBackColor(0);
  m_MsgList.SetWordWrap(true);
  m_MsgList.SetTextColor(kTextColor);
  return GW_RESULT_HANDLED;
}

void CGWRefineSlotInfoFrame::SetSlot(const CItemRecordCl& item, uint32_t slot) {
  t_ItemEntry entry;
  GetRefineSlot(item, slot, &entry);
  m_MsgList.Clear();
  m_NameText.SetText(entry.m_Text.c_str());
  m_LevelText.SetText(FormatWString(GetMsgText(9241).c_str(), static_cast<int>(entry.m_dwSecond)).c_str());
  m_MsgList.AddLine(GetMsgText(9240).c_str());
  m_ItemKey = item.Key();
  m_nSlot = slot;
  // IsShowing compares these two, so they must change with the displayed slot, or an answer for
  // the previous one would be accepted.
  m_nEffectId = entry.m_dwFirst;
  m_nLevel = entry.m_dwSecond;
}

void CGWRefineSlotInfoFrame::OnInfo(uint32_t effectId, uint32_t level, const char16_t* text) {
  if (!IsShowing(effectId, level)) return;
  m_MsgList.Clear();
  m_MsgList.AddLine(FormatWString(GetMsgText(9242).c_str(), text != nullptr ? text : u"").c_str());
}
