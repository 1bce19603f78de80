/*
 * Keeps the rows of the repair list, handles presses on them and paints them. Each row exists
 * twice, as a cell of CGWIconViewCtrl and as an entry in m_Rows, and AddItem and DeleteAllItems
 * change both so that an index means the same row in each. OnButtonDown turns a press into an
 * index, notifies the owner and then marks the row; OnDraw moves the cells to screen coordinates
 * and hands the visible ones to DrawRow.
 */
#include "CGWRepairItemCtrl.h"

#include "CGWFonts.h"
#include "CGWIconPainter.h"
#include "CGWImageSrcManager.h"
#include "CGWRenderSet.h"
#include "CGWUISystem.h"
#include "CGWViewportScope.h"

#include "CItemRecordCl.h"
#include "ItemMarkIcons.h"

#include <Sys_CNRect.h>
#include <ZivA_CNFont.h>

#include <algorithm>
#include <string>

namespace {

constexpr uint32_t kTextColor = 0xFF50463C;
constexpr uint32_t kIconBack = 0xFF000060;
constexpr uint32_t kSelectedBack = 0xFACEE36B;
constexpr uint32_t kLineImage = 94;
constexpr uint32_t kFrameFirstImage = 65;
constexpr int kLinedRows = 3;
constexpr uint32_t kFont = 0;

qvk::CNFont* TextFont() { return GWFontOf(kFont); }

int TextWidth(const std::u16string& text) {
  qvk::CNFont* font = TextFont();
  // The width stays 0 without a font or text, so Shortened then leaves a name whole.
  int width = 0;
  if (font != nullptr && !text.empty()) font->GetTextExtentW(text.c_str(), static_cast<int>(text.size()), 0, &width, nullptr);
  return width;
}

// The text cut with "..." to the width.
std::u16string Shortened(const std::u16string& text, int width) {
  if (TextWidth(text) <= width) return text;
  std::u16string cut = text;
  while (!cut.empty() && TextWidth(cut + u"...") > width) cut.pop_back();
  return cut + u"...";
}

// A nine-part frame of the toolkit's images 65 to 73 (corners 8 x 8) around the rectangle.
void DrawNinePart(CGWImageSrcManager* src, CGWDrawContext* ctx, const RECT& r) {
  // The bounds of three columns and three rows: for a left of 2 and a right of 34 they are -6, 2,
  // 34 and 42, so the corners lie outside r and image 69, the middle one, covers r itself.
  const LONG xs[] = {r.left - 8, r.left, r.right, r.right + 8};
  const LONG ys[] = {r.top - 8, r.top, r.bottom, r.bottom + 8};
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column) {
      const RECT part{xs[column], ys[row], xs[column + 1], ys[row + 1]};
      src->DrawImage(ctx, kFrameFirstImage + static_cast<uint32_t>(row * 3 + column), &part, nullptr);
    }
}

}  // namespace

int CGWRepairItemCtrl::AddItem(int index, uint32_t kind, uint32_t icon, const char16_t* name, uint32_t /*count*/,
                               uint32_t itemId, uint32_t data, int32_t fee, const CItemRecordCl* record) {
  if (index > GetRowCount() || record == nullptr) return -1;
  // A negative index appends: with three rows, -1 becomes 3, while 4 was refused above.
  const int at = index < 0 ? GetRowCount() : index;
  // The base cell goes in first, so a failure here leaves m_Rows unchanged.
  if (InsertItem(at, kind, icon, 0, name, 0, itemId, data) < 0) return -1;
  auto row = std::make_unique<CGWRepairItem>();
  row->m_Key = record->Key();
  row->m_dwIconKind = kind;
  row->m_dwIconIndex = icon;
  row->m_Name = name != nullptr ? name : u"";
  row->m_dwItemId = itemId;
  row->m_nFee = fee;
  m_Rows.insert(m_Rows.begin() + at, std::move(row));
  return at;
}

void CGWRepairItemCtrl::DeleteAllItems() {
  CGWIconViewCtrl::DeleteAllItems();
  m_Rows.clear();
}

CGWRepairItem* CGWRepairItemCtrl::GetItemAt(int index) const {
  // An index out of range gives null, so the -1 of GetSelectedIndex can be passed straight in.
  return index >= 0 && index < GetRowCount() ? m_Rows[static_cast<size_t>(index)].get() : nullptr;
}

int CGWRepairItemCtrl::GetSelectedIndex() const {
  for (int i = 0; i < GetRowCount(); ++i)
    if (m_Rows[static_cast<size_t>(i)]->m_dwFlags & CGWRepairItem::kSelected) return i;
  return -1;
}

// At most one row stays selected; an index that matches no row, such as -1, clears them all.
void CGWRepairItemCtrl::SelectIndex(int index) {
  for (int i = 0; i < GetRowCount(); ++i) {
    uint32_t& flags = m_Rows[static_cast<size_t>(i)]->m_dwFlags;
    flags = i == index ? flags | CGWRepairItem::kSelected : flags & ~CGWRepairItem::kSelected;
  }
}

int CGWRepairItemCtrl::ItemFromPoint(POINT client) const {
  const int index = CGWIconViewCtrl::ItemFromPoint(&client);
  // The base can report a cell past the last row, which becomes -1 here.
  return index < GetRowCount() ? index : -1;
}

int CGWRepairItemCtrl::OnButtonDown(uint32_t buttons, uint32_t keys, int x, int y) {
  CGWUISystem* ui = GetUISystem();
  if ((buttons == 1 || buttons == 2) && ui != nullptr && ui->GetCapture() == nullptr) {
    const int index = ItemFromPoint(POINT{x, y});
    // The owner is told first and can refuse the selection by returning GW_RESULT_FAIL. Its
    // handler must not remove rows, as the index is used again afterwards.
    if (index >= 0 && PostNotify(GetOwner(), kRowPressed, static_cast<uintptr_t>(index), 0, 0, this) !=
                          static_cast<int>(GW_RESULT_FAIL)) {
      SelectIndex(index);
      m_Rows[static_cast<size_t>(index)]->m_dwSelectTime = timeGetTime();
    }
  }
  return CGWBase::OnButtonDown(buttons, keys, x, y);
}

int CGWRepairItemCtrl::OnDraw(CGWDrawContext* ctx, uint32_t /*value*/) {
  const RECT& visible = VisibleClientRect();
  if (ctx == nullptr || qvk::CNRect(visible).IsRectEmpty() || (GetStyle() & 0x20000) != 0) return GW_RESULT_HANDLED;
  CGWViewportScope scope(ctx, visible);
  const POINT origin = GetScrollOrigin();
  int nth = 0;
  for (int i = 0; i < GetRowCount(); ++i) {
    RECT cell;
    GetItemRect(&cell, i);
    // Takes the scroll offset off, then converts to the screen: a cell top of 80 with an origin of
    // 60 is 20 in the client area, or 320 if that area starts at 300.
    POINT topLeft{cell.left - origin.x, cell.top - origin.y};
    POINT bottomRight{cell.right - origin.x, cell.bottom - origin.y};
    ClientToScreen(&topLeft);
    ClientToScreen(&bottomRight);
    cell = RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    if (cell.right <= visible.left || cell.left >= visible.right || cell.bottom <= visible.top ||
        cell.top >= visible.bottom)
      continue;
    // nth counts drawn rows, not list indices, so the separators stay under the first three rows
    // on view however far the list is scrolled.
    DrawRow(ctx, *m_Rows[static_cast<size_t>(i)], nth++, cell, visible);
  }
  return GW_RESULT_HANDLED;
}

void CGWRepairItemCtrl::DrawRow(CGWDrawContext* ctx, const CGWRepairItem& row, int nth, const RECT& cell,
                                const RECT& visible) {
  CGWUISystem* ui = GetUISystem();
  CGWImageSrcManager* src = ui->GetImageSrc();
  const LONG L = cell.left, T = cell.top;
  const int clientWidth = static_cast<int>(ClientRectScreen().right - ClientRectScreen().left);
  DrawNinePart(src, ctx, RECT{L + 2, T + 2, L + 34, T + 34});
  if (nth < kLinedRows) {
    const RECT line{L + 2, T + 39, L + 192, T + 40};
    src->DrawImage(ctx, kLineImage, &line, &visible);
  }
  const bool selected = (row.m_dwFlags & CGWRepairItem::kSelected) != 0;
  // The bar of a selected row runs to 2 pixels short of the client width, otherwise the fill is a
  // 34-pixel square behind the icon. It has to come before the icons and texts, which it would
  // cover.
  const RECT back{L + 2, T + 2, L + 2 + (selected ? clientWidth - 4 : 34), T + 36};
  CGWRenderSet::FillRect(ctx, &back, selected ? kSelectedBack : kIconBack);
  CGWIconPainter::DrawIcons(ctx, row.m_dwIconKind, row.m_dwIconIndex, 0, RECT{L + 1, T + 4, L + 19, T + 22},
                            0xFFFFFFFF);
  // Drawn after the item's icon so that the damage mark lies on top where the two overlap.
  CGWIconPainter::DrawIcons(ctx, 1, GetDamagedMarkIconIndex(), 0, RECT{L, T, L + 18, T + 18}, 0xFFFFFFFF);
  const std::string digits = std::to_string(row.m_nFee);
  const std::u16string fee = (std::u16string(digits.begin(), digits.end()) + u" ペルツ").substr(0, 31);
  CGWRenderSet* set = ui->GetRenderSet();
  // Right-aligned to 4 pixels inside the client width: at 196, a fee 60 wide starts at L + 132.
  set->DrawText(ctx, static_cast<int>(L) + clientWidth - 4 - TextWidth(fee), static_cast<int>(T) + 21, kFont,
                fee.c_str(), kTextColor);
  // DrawText does not clip, so the name is cut to the space right of its start at 40, which is 156
  // for a width of 196.
  set->DrawText(ctx, static_cast<int>(L) + 40, static_cast<int>(T) + 3, kFont,
                Shortened(row.m_Name, clientWidth - 40).c_str(), kTextColor);
}
