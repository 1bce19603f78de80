/*
 * Collects text labels with their final screen position and depth, then draws them in one go. The
 * two adding methods differ in the view they convert from: field labels can be refused when off
 * screen, battle labels are taken as they come. Positions are fixed when a label is added, so a
 * later change of the view does not move it. Drawing leaves the list as it is, so without a Clear
 * the same labels appear again in the next pass.
 */
#include "CTextEntryList.h"

#include "t_BtlScreenMap.h"
#include "t_FieldView.h"

#include <ZivA_CNFontManager.h>
#include <ZivA_CNGameInterfaceX.h>

#include <cmath>

namespace {
// A label in front of everything still has a depth the device draws.
constexpr float kNearestDepth = 0.00001f;
constexpr float kInFrontHeight = 128.0f;
}  // namespace

bool CTextEntryList::AddFieldLabel(const t_FieldView& view, const float pos[2], int32_t nOffsetY,
                                   const char16_t* pwszText, uint32_t dwColor, bool bInFront,
                                   uint32_t dwFontId, bool bScaleOffset) {
  if (!view.IsVisible(pos[0], pos[1])) return false;
  const float y = view.ScreenY(pos[1]);
  // The cell test alone is not enough: a position that passes it can still have a screen y above
  // the top edge.
  if (y < 0.0f) return false;
  t_TextEntry entry;
  entry.x = view.ScreenX(pos[0]);
  // The depth comes from y before the offset, so moving a label up or down does not change what it
  // is in front of.
  entry.fDepth = view.DepthAt(y, bInFront ? kInFrontHeight : 0.0f);
  if (bInFront && entry.fDepth <= 0.0f) entry.fDepth = kNearestDepth;
  // With a zoom of 0.5, an offset of -40 moves the label by -20 when scaled and by -40 when not.
  entry.y = y + (bScaleOffset ? nOffsetY * view.m_fZoom : static_cast<float>(nOffsetY));
  entry.strText = pwszText ? pwszText : u"";
  entry.dwColor = dwColor;
  entry.dwFontId = dwFontId;
  entry.fScale = view.m_fZoom;
  m_Entries.push_back(std::move(entry));
  return true;
}

void CTextEntryList::AddScreenLabel(const t_BtlScreenMap& map, const float pos[2], int32_t nOffsetY,
                                    const char16_t* pwszText, uint32_t dwColor) {
  t_TextEntry entry;
  entry.x = map.ScreenX(pos[0]);
  // Here the offset is added before the conversion, so it counts in battle units and not in screen
  // pixels.
  entry.y = map.ScreenY(pos[1] + nOffsetY);
  entry.fDepth = map.m_fDepth;
  entry.strText = pwszText ? pwszText : u"";
  entry.dwColor = dwColor;
  entry.dwFontId = kFixedFont;
  m_Entries.push_back(std::move(entry));
}

void CTextEntryList::DrawEntry(IDirect3DDevice9* pDevice, const t_TextEntry& entry, uint32_t dwFontId) {
  qvk::CNFontManager* fonts = qvk::g_pNGameInterface ? qvk::g_pNGameInterface->m_pFontMan : nullptr;
  if (!fonts || entry.strText.empty()) return;
  const int length = static_cast<int>(entry.strText.size());
  int width = 0, height = 0;
  fonts->GetTextExtent(static_cast<int>(dwFontId), entry.strText.c_str(), length, 0, &width, &height);
  // Halving the width drops the odd pixel and trunc gives whole pixels: x 200.5 with width 101
  // becomes 200.5 - 50 = 150.5, then 150.
  const float pos[3] = {std::trunc(entry.x - static_cast<float>(width / 2)), std::trunc(entry.y - height),
                        entry.fDepth};
  fonts->DrawTextWEx(pDevice, pos, nullptr, static_cast<int>(dwFontId), entry.strText.c_str(), length,
                     entry.dwColor);
}

void CTextEntryList::Draw(IDirect3DDevice9* pDevice) const {
  for (const t_TextEntry& entry : m_Entries) DrawEntry(pDevice, entry, entry.dwFontId);
}

void CTextEntryList::DrawFixedFont(IDirect3DDevice9* pDevice) const {
  for (const t_TextEntry& entry : m_Entries) DrawEntry(pDevice, entry, kFixedFont);
}
