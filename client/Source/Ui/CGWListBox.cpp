/*
 * Keeps the rows of a scrolling list and turns mouse, tooltip and draw events into notifications
 * its owner can answer. GetItemRect places a row relative to m_nTopIndex, and hit testing, drawing
 * and tooltips build on it, so a new top index moves them together. Drawing and tooltips both pass
 * a row through PrepareDrawItem, where the owner may edit or refuse the record before it is used.
 * Code that changes the row count or the client size must call UpdateScrollBar afterwards, which
 * brings the top index back into range.
 */
#include "CGWListBox.h"

#include "CGWPtInRect.h"
#include "CGWRenderSet.h"
#include "CGWScrollBarCtrl.h"
#include "CGWToolTipInfo.h"
#include "CGWUISystem.h"
#include "CGWViewportScope.h"

#include <DX9_CNDxGraphics.h>
#include <Sys_CNRect.h>
#include <ZivA_CNFont.h>

#include <algorithm>

namespace {

constexpr uint32_t kLeftButton = 1;
constexpr int kRowHeightMetric = 60;

}  // namespace

int CGWListBox::OnCreate(const CGWCreateParams* params) {
  if (CGWBase::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  // Can run before the row height is set: an empty list never scrolls, whatever the height.
  ResetContent();
  m_nItemHeight = Metric(kRowHeightMetric);
  m_nCurSel = m_nPressItem = m_nTipItem = -1;
  m_nTopIndex = 0;
  m_bPressed = 0;
  return GW_RESULT_HANDLED;
}

// A null text becomes an empty string. With 3 rows, index 1 inserts before the old row 1 and
// answers 1, while 3 or -1 appends and answers 3.
int CGWListBox::InsertItem(int index, const char16_t* text, uint32_t color, uint32_t word1, uint32_t word2) {
  auto item = std::make_unique<CGWListBoxItem>();
  item->m_strText = text != nullptr ? text : u"";
  item->m_dwColor = color;
  item->m_dwWord1 = word1;
  item->m_dwWord2 = word2;
  int at = index;
  if (index < 0 || index >= GetCount()) {
    m_listItem.push_back(std::move(item));
    at = GetCount() - 1;
  } else {
    m_listItem.insert(m_listItem.begin() + index, std::move(item));
  }
  UpdateScrollBar(-1);
  return at;
}

void CGWListBox::ResetContent() {
  m_listItem.clear();
  m_nTopIndex = 0;
  m_nCurSel = m_nTipItem = -1;
  UpdateScrollBar(-1);
}

CGWListBoxItem* CGWListBox::GetItem(int index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  return m_listItem[size_t(index)].get();
}

// The selection is kept twice, in m_nCurSel and as a flag on the row; the draw record copies the
// flag, so both must change together.
void CGWListBox::SetCurSel(int index) {
  if (index != -1 && GetItem(index) == nullptr) return;
  for (int i = 0; i < GetCount(); ++i) {
    uint32_t& flags = m_listItem[size_t(i)]->m_dwFlags;
    flags = i == index ? (flags | GWLB_ITEM_SELECTED) : (flags & ~GWLB_ITEM_SELECTED);
  }
  m_nCurSel = index;
}

// A negative index is raised to 0 because UpdateScrollBar reads a negative top as "keep the
// present one"; -5 thus scrolls to the first row.
int CGWListBox::SetTopIndex(int index) {
  UpdateScrollBar(std::max(index, 0));
  return GW_RESULT_HANDLED;
}

// Counts whole rows only: a client 100 high with rows of 16 gives 6. A row height of 0 gives 0
// instead of a division by zero.
int CGWListBox::GetVisibleCount() const {
  RECT client;
  GetClientRect(&client);
  return m_nItemHeight > 0 ? std::max(int(client.bottom - client.top) / m_nItemHeight, 0) : 0;
}

// With 10 rows and 4 visible the highest top is 6, so a request for 8 becomes 6, with range 0 to 6
// and page 4. When all rows fit, top, range and page become 0.
void CGWListBox::UpdateScrollBar(int top) {
  if (top < 0) top = m_nTopIndex;
  const int visible = GetVisibleCount();
  const bool autoBar = (GetExStyle() & GWLBS_EX_AUTOVSCROLL) != 0;
  const bool scrolls = visible < GetCount();
  if (autoBar && scrolls != IsScrollBarVisible(GW_SB_VERT)) ShowScrollBar(GW_SB_VERT, scrolls);
  m_nTopIndex = scrolls ? std::clamp(top, 0, GetCount() - visible) : 0;
  // The top index is settled before this exit, so a list without a bar can still be scrolled by
  // SetTopIndex.
  if (!HasScrollBar(GW_SB_VERT)) return;
  SetScrollRange(GW_SB_VERT, 0, scrolls ? GetCount() - visible : 0);
  SetScrollPage(GW_SB_VERT, scrolls ? visible : 0);
  SetScrollPos(GW_SB_VERT, m_nTopIndex);
}

void CGWListBox::GetItemRect(RECT* out, int index) const {
  *out = {0, 0, 0, 0};
  if (GetItem(index) == nullptr) return;
  RECT client;
  GetClientRect(&client);
  // Rows above the top index get negative positions: with top 3 and height 20, row 5 spans 40 to
  // 60 and row 2 spans -20 to 0.
  const LONG top = (index - m_nTopIndex) * m_nItemHeight;
  *out = {0, top, client.right - client.left, top + m_nItemHeight};
}

int CGWListBox::ItemFromPoint(const POINT* client) const {
  for (int i = m_nTopIndex; i < GetCount(); ++i) {
    RECT rc;
    GetItemRect(&rc, i);
    if (GWPtInRect(rc, *client)) return i;
  }
  return -1;
}

int CGWListBox::ItemAtScreen(POINT screen) const {
  ScreenToClient(&screen);
  return ItemFromPoint(&screen);
}

// Both clip and mouse are in screen coordinates, and either may be null: then the row is not
// clipped, or not hot. The result is the owner's answer.
int CGWListBox::PrepareDrawItem(int index, const CGWListBoxItem* item, CGWListBoxDrawInfo* out,
                                const RECT* clip, const POINT* mouse, uint32_t extraFlags) {
  if (item == nullptr || out == nullptr) return GW_RESULT_FAIL;
  qvk::CNRect rc;
  GetItemRect(&rc, index);
  ClientToScreenRect(&rc);
  // Tested before the clip, because IntersectRect overwrites rc with the visible part.
  const bool hot = mouse != nullptr && GWPtInRect(rc, *mouse);
  if (clip != nullptr && !rc.IntersectRect(&rc, clip)) return GW_RESULT_FAIL;
  if (rc.IsRectEmpty()) return GW_RESULT_FAIL;
  out->m_nIndex = index;
  out->m_rcItem = rc;
  // Leaves room for the terminator: at most 511 units are copied and a longer text is cut.
  // m_nTextSize carries the buffer's capacity, not this length.
  const size_t n = std::min(item->m_strText.size(), size_t(CGWListBoxDrawInfo::kTextMax - 1));
  std::copy_n(item->m_strText.c_str(), n, out->m_szText);
  out->m_szText[n] = 0;
  out->m_nTextSize = CGWListBoxDrawInfo::kTextMax;
  out->m_dwColor = item->m_dwColor;
  out->m_dwFlags = item->m_dwFlags | extraFlags | (hot ? GWLB_ITEM_HOT : 0);
  out->m_dwWord1 = item->m_dwWord1;
  out->m_dwWord2 = item->m_dwWord2;
  return PostNotify(GetOwner(), GWLBN_DRAWITEM, uintptr_t(index), reinterpret_cast<uintptr_t>(out), 0, this);
}

// ---- mouse ----

void CGWListBox::ClearPress() {
  m_bPressed = 0;
  m_nPressItem = -1;
}

int CGWListBox::OnButtonDown(uint32_t buttons, uint32_t keys, int x, int y) {
  POINT pt{x, y};
  if (buttons != kLeftButton) {
    const int answer =
        PostNotify(GetOwner(), GWLBN_OTHERDOWN, buttons, keys, reinterpret_cast<uintptr_t>(&pt), this);
    return answer == 1 ? 1 : CGWBase::OnButtonDown(buttons, keys, x, y);
  }
  CGWUISystem* ui = GetUISystem();
  const int row = ItemFromPoint(&pt);
  if (m_bPressed || ui == nullptr || ui->GetCapture() != nullptr || row < 0)
    return CGWBase::OnButtonDown(buttons, keys, x, y);
  // A refusal keeps the old selection, but the press still starts and drags of the row are
  // reported. During the notification GetCurSel still gives the old row.
  if (PostNotify(GetOwner(), GWLBN_PRESS, uintptr_t(row), 0, 0, this) != GW_RESULT_FAIL) SetCurSel(row);
  m_bPressed = 1;
  m_ptPress = pt;
  m_nPressItem = row;
  ui->SetCapture(this);
  return GW_RESULT_HANDLED;
}

int CGWListBox::OnButtonUp(uint32_t buttons, uint32_t keys, int x, int y) {
  if ((buttons & kLeftButton) && m_bPressed) {
    // Cleared before the capture is released, so an OnCaptureLost that follows merely repeats a
    // reset already made.
    ClearPress();
    if (GetUISystem() != nullptr && GetUISystem()->GetCapture() == this) GetUISystem()->ReleaseCapture();
  } else if (!(buttons & kLeftButton)) {
    POINT pt{x, y};
    if (PostNotify(GetOwner(), GWLBN_OTHERUP, buttons, keys, reinterpret_cast<uintptr_t>(&pt), this) == 1)
      return 1;
  }
  return CGWBase::OnButtonUp(buttons, keys, x, y);
}

int CGWListBox::OnButtonDblClk(uint32_t buttons, uint32_t keys, int x, int y) {
  POINT pt{x, y};
  PostNotify(GetOwner(), GWLBN_DBLCLK, buttons, keys, reinterpret_cast<uintptr_t>(&pt), this);
  return CGWBase::OnButtonDblClk(buttons, keys, x, y);
}

// Reports the row where the press began, not the one now under the pointer.
int CGWListBox::OnMouseMove(uint32_t keys, int x, int y) {
  if (m_bPressed) PostNotify(GetOwner(), GWLBN_DRAG, uintptr_t(m_nPressItem), 0, 0, this);
  return CGWBase::OnMouseMove(keys, x, y);
}

// A press can end without a button-up; if m_bPressed stayed set, OnButtonDown would turn down
// later left presses.
void CGWListBox::OnCaptureLost(CGWBase* window) {
  ClearPress();
  CGWBase::OnCaptureLost(window);
}

// ---- tooltip ----

int CGWListBox::OnToolTip(int event, uint32_t time, CGWBase* window) {
  CGWUISystem* ui = GetUISystem();
  if (window != this || ui == nullptr) return CGWBase::OnToolTip(event, time, window);
  const int row = ItemAtScreen(ui->GetToolTipPoint());
  switch (event) {
    case CGWUISystem::kToolTipQuery:
      return row >= 0 && row != m_nTipItem ? 1 : GW_RESULT_FAIL;
    case CGWUISystem::kToolTipShow: {
      // Set before the owner is asked, so a row whose tip is refused or empty does not pass the
      // query again while it remains the tip row.
      m_nTipItem = row;
      // The owner sees the row as for drawing, marked as a tooltip: it may
      // give the tip its own text or refuse it.
      CGWListBoxDrawInfo record;
      const CGWListBoxItem* item = GetItem(row);
      if (item == nullptr || PrepareDrawItem(row, item, &record, nullptr, nullptr, GWLB_ITEM_TOOLTIP) == GW_RESULT_FAIL ||
          record.m_szText[0] == 0)
        return 1;
      RECT rc;
      GetItemRect(&rc, row);
      ClientToScreenRect(&rc);
      CGWToolTipInfo info;
      info.Set(0, rc.left, rc.top, rc.right, rc.bottom, record.m_szText, 0, 0, 0, 0, time);
      ui->ShowToolTip(&info);
      return 1;
    }
    case CGWUISystem::kToolTipShown: {
      POINT mouse = ui->GetMousePos();
      const int under = ItemAtScreen(mouse);
      if (under != m_nTipItem) {
        // Read before hiding, since it concerns the tip that is about to go.
        const bool hasTarget = ui->GetToolTipTarget() != nullptr;
        ui->HideToolTip();
        if (under >= 0 && hasTarget) ui->SetToolTipState(this, &mouse, CGWUISystem::kToolTipShow);
      }
      return 1;
    }
    case CGWUISystem::kToolTipHide:
      m_nTipItem = -1;
      return 1;
    default:
      return CGWBase::OnToolTip(event, time, window);
  }
}

// ---- layout and drawing ----

int CGWListBox::OnResize(int w, int h) {
  CGWBase::OnResize(w, h);
  UpdateScrollBar(-1);
  return GW_RESULT_HANDLED;
}

int CGWListBox::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  // The bar has already moved, so only the top index follows. The dynamic_cast gives null for a
  // null sender, so GetStyle is not reached without one.
  if (code == GWSBN_POSCHANGED && dynamic_cast<CGWScrollBarCtrl*>(sender) != nullptr &&
      (sender->GetStyle() & GWS_VSCROLL)) {
    m_nTopIndex = static_cast<int32_t>(a);
  }
  return CGWBase::OnCommand(code, a, b, c, sender);
}

int CGWListBox::OnDraw(CGWDrawContext* ctx, uint32_t) {
  const RECT& visible = VisibleClientRect();
  if (!ClientShown(ctx)) return GW_RESULT_HANDLED;
  CGWViewportScope scope(ctx, visible);
  if (GetWindowFont() == nullptr || m_listItem.empty()) return GW_RESULT_HANDLED;
  const POINT mouse = GetUISystem() != nullptr ? GetUISystem()->GetMousePos() : POINT{-1, -1};
  // Does not stop at the client's bottom: PrepareDrawItem fails rows outside the visible part
  // before asking the owner, and the loop moves on. The same answer from the owner skips just that
  // row.
  for (int i = m_nTopIndex; i < GetCount(); ++i) {
    CGWListBoxDrawInfo info;
    if (PrepareDrawItem(i, GetItem(i), &info, &visible, &mouse, 0) == GW_RESULT_FAIL) continue;
    DrawItem(ctx, &info);
  }
  return GW_RESULT_HANDLED;
}

void CGWListBox::DrawItem(CGWDrawContext* ctx, const CGWListBoxDrawInfo* info) {
  qvk::CNFont* font = GetWindowFont();
  if (font == nullptr || ctx == nullptr || info == nullptr) return;
  const bool hot = (info->m_dwFlags & GWLB_ITEM_HOT) != 0;
  uint32_t colour = info->m_dwColor;
  bool selected = false;
  // With GWLBS_EX_HOTSELECT the row under the mouse takes the selected look and the stored
  // selection is not drawn. Otherwise the selected text colour, set later, wins over the hot
  // colour.
  if (GetExStyle() & GWLBS_EX_HOTSELECT) {
    selected = hot;
  } else {
    if (hot && !(GetExStyle() & GWLBS_EX_NOHOT)) colour = m_dwHotColor;
    selected = (info->m_dwFlags & GWLB_ITEM_SELECTED) != 0;
  }
  const int margin = Metric(GWM_TEXT_MARGIN);
  if (selected) {
    colour = m_dwSelTextColor;
    // A background with alpha 0 draws no band, yet the text colour still changes. The band is
    // inset by half the margin on each side, 3 for a margin of 6, and filled first so the text
    // lies on top.
    if ((m_dwSelBkColor >> 24) != 0 && GetUISystem() != nullptr) {
      RECT band = info->m_rcItem;
      band.left += margin / 2;
      band.right -= margin / 2;
      GetUISystem()->GetRenderSet()->FillRect(ctx, &band, m_dwSelBkColor);
    }
  }
  if (info->m_szText[0] == 0) return;
  // A right-aligned text wider than the row moves by the count CalcTextRect answers.
  RECT placed;
  const int shift = CalcTextRect(&placed, &info->m_rcItem, info->m_szText, -1, GetExStyle());
  font->DrawTextW(ctx->m_pd3dDevice, placed.left + margin + shift, placed.top, &info->m_rcItem,
                  info->m_szText, -1, colour);
}
