/*
 * Shows one recipe entry as an icon, a name and a line of stars, and reports presses to the list.
 * SetEntry refills the row from an entry, and OnDraw then restores the icon's selection frame.
 * Presses on the row itself arrive in OnButtonDown, those forwarded by the icon view in OnCommand;
 * for a right press both send the selecting press first and then the press with its point in row
 * coordinates.
 */
#include "CGWCookingRecipeViewCtrlItem.h"

#include "CGWUISystem.h"

#include <algorithm>

namespace {

constexpr uint32_t kBlack = 0xFF000000;
constexpr int kTopStars = 5;
constexpr uint32_t kRightButton = 2;

}  // namespace

std::u16string RecipeStarText(int stars) {
  std::u16string text = u"熟練度  ";
  // Negative values are raised to 0, since the cast would turn them into a huge length. So 3 gives
  // three filled stars, 5 gives five hollow ones and -1 gives none.
  text.append(static_cast<size_t>(std::max(stars, 0)), stars == kTopStars ? u'☆' : u'★');
  return text;
}

int CGWCookingRecipeViewCtrlItem::OnCreate(const CGWCreateParams* params) {
  if (CGWBase::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  RECT rc;
  GetClientRect(&rc);
  m_nWidth = rc.right - rc.left;
  m_nHeight = rc.bottom - rc.top;
  // The selected recipe is shown by its icon's selection frame, which the
  // shared row set-up turns off.
  const uint32_t selectFrame = m_IconView.m_dwSelectColor;
  if (!CreateIconRow(m_nWidth, m_nHeight)) return GW_RESULT_FAIL;
  m_IconView.m_dwSelectColor = selectFrame;
  m_IconView.SetWindowPos(0, (m_nHeight - 39) / 2, kIconSize, kIconSize, 0);
  CGWUISystem* ui = GetUISystem();
  // For a row 48 high, h is 20: the name covers 8 to 28 and the stars 28 to 48. The texts start at
  // 42, right of the icon, and leave 4 at the right edge.
  const int h = m_nHeight / 2 - 4;
  if (!m_NameText.Create(ui, nullptr, 42, 8, m_nWidth - 46, h, 0x10000024, 0x10100, this, this, 0, 0, 0) ||
      !m_StarText.Create(ui, nullptr, 42, h + 8, m_nWidth - 46, h, 0x10000024, 0x100, this, this, 0, 0, 0))
    return GW_RESULT_FAIL;
  m_NameText.SetTextColor(kBlack);
  m_StarText.SetTextColor(kBlack);
  return GW_RESULT_HANDLED;
}

int CGWCookingRecipeViewCtrlItem::OnResize(int w, int h) {
  CGWBase::OnResize(w, h);
  m_nWidth = w;
  m_nHeight = h;
  return GW_RESULT_HANDLED;
}

void CGWCookingRecipeViewCtrlItem::SetEntry(const CCookingRecipeViewItem* entry) {
  if (entry == nullptr) {
    m_Entry = CCookingRecipeViewItem();
    m_IconView.DeleteAllItems();
    m_NameText.ClearText();
    m_StarText.ClearText();
    return;
  }
  m_Entry = *entry;
  m_Entry.m_bSelected = 0;
  // Rows are refilled again and again, so the old icon must go first or icons would pile up.
  m_IconView.DeleteAllItems();
  m_IconView.InsertItem(0, entry->m_nIconKind, entry->m_nIconIndex, 0, entry->m_Name.c_str(), 0,
                        entry->m_dwData0, entry->m_dwData1);
  m_NameText.SetText(entry->m_Name.c_str());
  // Other categories get an empty star line, which also wipes the stars of the entry shown before.
  const bool bOrdinary = entry->m_nCategory == 0 || entry->m_nCategory == 1;
  m_StarText.SetText(bOrdinary ? RecipeStarText(entry->m_nStars).c_str() : u"");
}

int CGWCookingRecipeViewCtrlItem::OnDraw(CGWDrawContext* ctx, uint32_t value) {
  // SetEntry replaces the icon and with it the icon's selection, so it is selected again here
  // before drawing.
  if (m_bSelected && m_IconView.GetItemCount() > 0) m_IconView.SelectItem(0);
  return CGWBase::OnDraw(ctx, value);
}

int CGWCookingRecipeViewCtrlItem::OnButtonDown(uint32_t buttons, uint32_t keys, int x, int y) {
  // This must precede the right-press notice: the cooking window answers that one by reading the
  // selected recipe.
  if (buttons == 1 || buttons == kRightButton) PostNotify(GetOwner(), GWIVN_PRESS, 0, 0, 0, this);
  if (buttons == kRightButton) {
    // The point lives only for this call, so a receiver must copy it rather than keep the pointer.
    POINT pt{x, y};
    PostNotify(GetOwner(), GWIVN_OTHERDOWN, buttons, keys, reinterpret_cast<uintptr_t>(&pt), this);
  }
  return CGWBase::OnButtonDown(buttons, keys, x, y);
}

int CGWCookingRecipeViewCtrlItem::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c,
                                            CGWBase* sender) {
  if (sender == &m_IconView && (code == GWIVN_MOVE || code == GWIVN_DRAGQUERY)) return GW_RESULT_FAIL;
  if (code == GWIVN_DBLCLK) return GW_RESULT_FAIL;
  if (code == GWIVN_OTHERDOWN && (a & kRightButton) != 0) {
    PostNotify(GetOwner(), GWIVN_PRESS, 0, 0, 0, this);
    const POINT* in = reinterpret_cast<const POINT*>(c);
    // Without a point or a sender the press has still selected the row, but no right press is
    // reported.
    if (in == nullptr || sender == nullptr) return GW_RESULT_FAIL;
    POINT pt = *in;
    // The point arrives in the icon view's coordinates and goes through screen coordinates into
    // the row's, matching what OnButtonDown sends.
    sender->ClientToScreen(&pt);
    ScreenToClient(&pt);
    return PostNotify(GetOwner(), code, a, b, reinterpret_cast<uintptr_t>(&pt), this);
  }
  return CGWItemRowCtrl::OnCommand(code, a, b, c, sender);
}
