/*
 * Shows one item's name, icon and eight element levels in a grid of alternating name and level
 * cells. OnCreate builds the grid and writes the element names once; SetItem then rewrites only
 * the title, the icon and the odd-numbered level cells, so it has to come after creation.
 */
#include "CGWElmRefineInfoFrame.h"

#include "CGWInventoryFrame.h"
#include "ItemInfoIcon.h"

#include "CItemRecordCl.h"
#include "Item/ItemInfoDef.h"
#include "Item/ElementStones.h"
#include "MsgText.h"

#include <Bas_GNStr.h>

namespace {

constexpr uint32_t kStyle = 0x10000024;
constexpr uint32_t kTextColor = 0xFF50463C;
constexpr int kRowHeight = 15;
constexpr int kFirstRowY = 16;
constexpr int kNameCellW = 64, kLevelCellW = 16;
constexpr int kFirstCellX = 68;
constexpr uint32_t kFirstNameMessage = 9232;

}  // namespace

int CGWElmRefineInfoFrame::OnCreate(const CGWCreateParams*) {
  RECT rc;
  GetClientRect(&rc);
  const int W = rc.right - rc.left, H = rc.bottom - rc.top;
  CGWUISystem* ui = GetUISystem();
  m_WhiteFrame.m_nLook = 1;
  if (!m_WhiteFrame.Create(ui, nullptr, 0, 0, W, H, kStyle, 0, this, this, 0, 0, 0) ||
      !m_TitleText.Create(ui, nullptr, 2, 0, W, 16, kStyle, 0x50100, this, this, 0, 0, 0) ||
      !CreateItemInfoIcon(m_IconView, *this, 2, 16, kStyle))
    return GW_RESULT_FAIL;
  m_TitleText.SetTextColor(kTextColor);
  int x = kFirstCellX;
  for (int i = 0; i < kCellCount; ++i) {
    const int w = i % 2 == 0 ? kNameCellW : kLevelCellW;
    // Four cells, two name and level pairs, make a line. Cell 6 lies on the second line at y = 16
    // + 15 = 31 and x = 68 + 63 + 15 = 146.
    if (i % 4 == 0) x = kFirstCellX;
    const int y = kFirstRowY + kRowHeight * (i / 4);
    m_CellFrames[i].m_nLook = 1;
    if (!m_CellFrames[i].Create(ui, nullptr, x, y, w, 16, kStyle, 0, this, this, 0, 0, 0) ||
        !m_CellTexts[i].Create(ui, u"属", x, y + 2, w, 16, kStyle, 0, this, this, 0, 0, 0))
      return GW_RESULT_FAIL;
    m_CellTexts[i].SetTextColor(kTextColor);
    // One pixel less than the width, so neighbouring frames share a border.
    x += w - 1;
  }
  for (int i = 0; i < kCellCount; i += 2) m_CellTexts[i].SetText(GetMsgText(kFirstNameMessage + i / 2).c_str());
  return GW_RESULT_HANDLED;
}

void CGWElmRefineInfoFrame::SetItem(const CItemRecordCl& item) {
  m_ItemKey = item.Key();
  m_TitleText.SetText(item.Name().c_str());
  m_IconView.DeleteAllItems();
  m_IconView.InsertItem(-1, CGWInventoryFrame::kItemIconSet, item.Base().m_dwIconIndex, 0, item.Name().c_str(),
                        0, 0, 0);
  for (int n = 0; n < kCellCount / 2; ++n) {
    // A nibble is at most 15, so two digits and the terminator fit.
    char16_t level[4];
    qvk::NSPrintfW(level, 4, u"%d", static_cast<int>(GetNibbleByMask(ElementRows[n].m_dwLevelMask, ItemElementLevels(item))));
    m_CellTexts[2 * n + 1].SetText(level);
  }
}
