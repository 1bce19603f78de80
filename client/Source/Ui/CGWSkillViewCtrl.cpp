/*
 * Keeps technique rows in a scrolling grid and reports mouse actions to its owner, whose return
 * values decide whether a press selects, a drag starts or a drop goes on to the next step. Drawing
 * and hit testing share CellOf, so both follow the same scroll position. Rows copy their texts and
 * costs when inserted, while deck membership, recast time and free deck slots are looked up at
 * each draw. A drag lives from BeginDrag to EndDrag, with m_nDragRow naming its row.
 */
#include "CGWSkillViewCtrl.h"

#include "CGWFonts.h"
#include "CGWIconPainter.h"
#include "CGWRenderSet.h"
#include "CGWScutFrame.h"
#include "CGWUISystem.h"
#include "CGWViewportScope.h"

#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "CGameContextCl.h"
#include "GsRecvCommon.h"
#include "CMyCharaDataCl.h"
#include "CMyCharaManagerSetCl.h"
#include "CScutDataCl.h"
#include "CTechListCl.h"

#include <ZivA_CNFont.h>

#include <algorithm>

namespace {

constexpr uint32_t kLeft = 1, kRight = 2;
constexpr uint32_t kTextColor = 0xFF50463C;
constexpr uint32_t kFont = 7;
constexpr int kIconSize = 32;


const CTechListCl* TechList(int listSelect) {
  const CActorCl* own = GsOwnActor();
  if (own == nullptr) return nullptr;
  return listSelect == 0 ? own->m_pTechs.get() : own->m_pTechs2.get();
}

// Checks the nine slots of deck page 0, the same number as CGWSkillDeck::kMaxSlots.
bool InDeck(uint32_t id) {
  const CMyCharaManagerSetCl* set = GetMyCharaManagers();
  if (set == nullptr || set->m_pSkillDeck == nullptr) return false;
  for (uint32_t slot = 0; slot < 9; ++slot) {
    const t_ScutEntry* entry = set->m_pSkillDeck->Find(0, slot);
    if (entry != nullptr && entry->m_dwTechId == id) return true;
  }
  return false;
}

// Right and bottom edges are excluded, so neighbouring cells never both claim a point: with cells
// 0 to 40 and 40 to 80, x = 40 belongs to the second.
bool Inside(const RECT& rc, POINT pt) {
  return pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom;
}

}  // namespace

CGWSkillViewCtrl::~CGWSkillViewCtrl() = default;

// Without an owner the answer is 0, which EndDrag reads as "not handled" and carries on.
int CGWSkillViewCtrl::Notify(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c) {
  return GetOwner() != nullptr ? PostNotify(GetOwner(), code, a, b, c, this) : 0;
}

int CGWSkillViewCtrl::OnCreate(const CGWCreateParams* params) {
  return CGWBase::OnCreate(params) == GW_RESULT_FAIL ? GW_RESULT_FAIL : GW_RESULT_HANDLED;
}

// An index of -1 appends. Returns the row's index, or -1 when the index is out of range or the
// list is full; a negative m_nMaxItems means no limit. Names and TP cost are copied from the
// record here, so later changes to the technique need a new insert to show.
int CGWSkillViewCtrl::InsertItem(int index, uint32_t iconKind, uint32_t iconIndex, const char16_t* label,
                                 uint32_t fourth, uint32_t id0, uint32_t id1, int32_t cost, int listSelect) {
  const int count = GetItemCount();
  if (index == -1) index = count;
  if (index < 0 || index > count || (m_nMaxItems >= 0 && count >= m_nMaxItems)) return -1;
  auto row = std::make_unique<CGWSkillViewItem>();
  row->m_dwIconKind = iconKind;
  row->m_dwIconIndex = iconIndex;
  row->m_dwIconFourth = fourth;
  if (label != nullptr) row->m_Label = label;
  row->m_dwId0 = id0;
  row->m_dwId1 = id1;
  row->m_nCost = cost;
  const CTechListCl* list = TechList(listSelect);
  if (const t_TechRecord* tech = list != nullptr ? list->Find(id0) : nullptr) {
    row->m_Line1 = tech->m_NameLine1;
    row->m_Line2 = tech->m_NameLine2;
    // The own actor cannot be null here, because the list was reached through it.
    row->m_nTpCost = GsOwnActor()->CalcTechValue(*tech);
  }
  m_Rows.insert(m_Rows.begin() + index, std::move(row));
  UpdateLayout();
  // UpdateLayout has just set page and position itself. The values from SaveScroll are put back
  // over them after each insert, so a caller that saves before refilling the list keeps its place.
  if (HasScrollBar(GW_SB_VERT)) {
    SetScrollPage(GW_SB_VERT, m_nSavedPage);
    SetScrollPos(GW_SB_VERT, m_nSavedPos);
  }
  return index;
}

void CGWSkillViewCtrl::DeleteItem(int index) {
  if (index < 0 || index >= GetItemCount()) return;
  m_Rows.erase(m_Rows.begin() + index);
  UpdateLayout();
}

// The search starts behind "after", so passing in the last hit finds the next one. With matches at
// 2 and 5, -1 gives 2, 2 gives 5, and 5 gives -1.
int CGWSkillViewCtrl::FindItemByData(uint32_t id0, uint32_t id1, int after) const {
  if (after < -1 || after >= GetItemCount()) return -1;
  for (int i = after + 1; i < GetItemCount(); ++i)
    if (m_Rows[i]->m_dwId0 == id0 && m_Rows[i]->m_dwId1 == id1) return i;
  return -1;
}

// Keeps at most one row selected; an index outside the list, such as -1, clears the selection.
void CGWSkillViewCtrl::SelectItem(int index) {
  for (int i = 0; i < GetItemCount(); ++i) {
    if (i == index)
      m_Rows[i]->m_dwFlags |= kSelected;
    else
      m_Rows[i]->m_dwFlags &= ~kSelected;
  }
}

int CGWSkillViewCtrl::GetSelectedIndex() const {
  for (int i = 0; i < GetItemCount(); ++i)
    if (m_Rows[i]->m_dwFlags & kSelected) return i;
  return -1;
}

// The list owns the row. The pointer survives inserts, since rows are held singly on the heap, but
// not the row's deletion.
CGWSkillViewItem* CGWSkillViewCtrl::GetItem(int index) const {
  return index >= 0 && index < GetItemCount() ? m_Rows[index].get() : nullptr;
}

// Both lower limits of 1 prevent a division by zero, here for an unset cell width and in CellOf
// for a client narrower than one cell.
int CGWSkillViewCtrl::Columns() const {
  RECT client;
  GetClientRect(&client);
  return std::max(1, int((client.right - client.left) / std::max<LONG>(1, m_szCell.cx)));
}

// The scroll position counts grid rows, not pixels. With two columns, cells of 100 by 34 and
// position 1, index 5 lands at x = 100, y = 34. Cells scrolled off the top get a negative y.
RECT CGWSkillViewCtrl::CellOf(int index) const {
  const int columns = Columns();
  const int top = HasScrollBar(GW_SB_VERT) && IsScrollBarVisible(GW_SB_VERT) ? GetScrollPos(GW_SB_VERT) : 0;
  const LONG x = (index % columns) * m_szCell.cx, y = (index / columns - top) * m_szCell.cy;
  return RECT{x, y, x + m_szCell.cx, y + m_szCell.cy};
}

int CGWSkillViewCtrl::ItemFromPoint(const POINT* client) const {
  if (client == nullptr) return -1;
  for (int i = 0; i < GetItemCount(); ++i)
    if (Inside(CellOf(i), *client)) return i;
  return -1;
}

// Shows the scroll bar when the grid does not fit, counting the maximum number of items if one is
// set, not the rows present. With 2 columns, 4 visible rows and 11 items there are 6 grid rows, so
// the position ranges from 0 to 2.
void CGWSkillViewCtrl::UpdateLayout() {
  const int count = m_nMaxItems >= 0 ? m_nMaxItems : GetItemCount();
  RECT client;
  GetClientRect(&client);
  const int columns = Columns();
  const int visible = std::max(1, int((client.bottom - client.top) / std::max<LONG>(1, m_szCell.cy)));
  if (columns * visible >= count) {
    if (HasScrollBar(GW_SB_VERT)) {
      // The position goes back to 0 so that a list which fits starts at its first row.
      ShowScrollBar(GW_SB_VERT, false);
      SetScrollRange(GW_SB_VERT, 0, 0);
      SetScrollPage(GW_SB_VERT, 0);
      SetScrollPos(GW_SB_VERT, 0);
    }
    return;
  }
  if (!HasScrollBar(GW_SB_VERT) && !CreateScrollBar(GW_SB_VERT)) return;
  const POINT origin{0, 0};
  // Read before the bar is changed, because the hit test depends on the current position. The item
  // at the top left then sets the new position, so the same items stay in view when the column
  // count changes.
  const int first = std::max(0, ItemFromPoint(&origin));
  ShowScrollBar(GW_SB_VERT, true);
  SetScrollRange(GW_SB_VERT, 0, (columns + count - 1) / columns - visible);
  SetScrollPage(GW_SB_VERT, visible);
  SetScrollPos(GW_SB_VERT, (first + columns - 1) / columns);
}

// Without a scroll bar the earlier saved values remain.
void CGWSkillViewCtrl::SaveScroll() {
  if (!HasScrollBar(GW_SB_VERT)) return;
  m_nSavedPage = GetScrollPage(GW_SB_VERT);
  m_nSavedPos = GetScrollPos(GW_SB_VERT);
}

// The owner can refuse the selection and the drag separately: failing GWSVN_PRESS leaves the
// selection alone, failing GWSVN_DRAGQUERY prevents the drag. Nothing is pressed while a drag runs
// or a window holds the capture.
int CGWSkillViewCtrl::OnButtonDown(uint32_t buttons, uint32_t keys, int x, int y) {
  CGWUISystem* ui = GetUISystem();
  if (!(buttons & (kLeft | kRight))) {
    if (Notify(GWSVN_OTHERDOWN, buttons, keys, 0) == 1) return GW_RESULT_HANDLED;
    return CGWBase::OnButtonDown(buttons, keys, x, y);
  }
  const POINT pt{x, y};
  const int row = ItemFromPoint(&pt);
  if (!m_Drag.IsDragging() && ui != nullptr && ui->GetCapture() == nullptr && row >= 0) {
    if (Notify(GWSVN_PRESS, uint32_t(row), 0, 0) != int(GW_RESULT_FAIL)) {
      SelectItem(row);
      // Restarts the blink clock, so that the first step in DrawRow is not measured from an old
      // time.
      m_Rows[row]->m_dwBlinkTime = timeGetTime();
    }
    const RECT cell = CellOf(row);
    const RECT icon{cell.left, cell.top, cell.left + kIconSize, cell.top + kIconSize};
    // A drag needs the left button alone and a press on the icon square, not elsewhere in the row.
    if (buttons == kLeft && Inside(icon, pt) && Notify(GWSVN_DRAGQUERY, uint32_t(row), 0, 0) != int(GW_RESULT_FAIL))
      BeginDrag();
  }
  return CGWBase::OnButtonDown(buttons, keys, x, y);
}

void CGWSkillViewCtrl::BeginDrag() {
  CGWUISystem* ui = GetUISystem();
  if (m_Drag.IsDragging() || ui == nullptr) return;
  const POINT mouse = ui->GetMousePos();
  POINT client = mouse;
  ScreenToClient(&client);
  const int row = ItemFromPoint(&client);
  if (row < 0) return;
  const RECT cell = CellOf(row);
  RECT icon{cell.left + m_ptIconOffset.x, cell.top + m_ptIconOffset.y, 0, 0};
  icon.right = icon.left + kIconSize;
  icon.bottom = icon.top + kIconSize;
  // The distance from mouse to icon corner keeps the picture under the hand where it was gripped:
  // pressing 10 pixels into the icon gives -10.
  const POINT offset{icon.left - client.x, icon.top - client.y};
  ClientToScreenRect(&icon);
  const CGWSkillViewItem& item = *m_Rows[row];
  m_Drag.Begin(this, CGWIconDrag::MakeImage(mouse, offset, item.m_dwIconKind, item.m_dwIconIndex, 0, icon, 0,
                                            0xFFFFFFFF),
               true);
  m_Rows[row]->m_dwFlags |= kDragged;
  m_nDragRow = row;
}

// Ends the drag before telling the owner, so handlers already find it finished; the row is kept in
// a local for that reason. GWSVN_DRAGEND comes first, and a non-zero answer or a release outside
// the client stops there. GWSVN_DROPINSIDE follows with the row under the mouse, or -1 as an
// unsigned number. If that is unhandled and the row is the dragged one, the drag was really a
// click and GWSVN_CLICK is sent.
void CGWSkillViewCtrl::EndDrag() {
  const int row = m_nDragRow;
  m_Drag.End(this);
  if (CGWSkillViewItem* item = GetItem(row)) item->m_dwFlags &= ~kDragged;
  m_nDragRow = -1;
  CGWUISystem* ui = GetUISystem();
  if (ui == nullptr) return;
  POINT client = ui->GetMousePos();
  ScreenToClient(&client);
  RECT area;
  GetClientRect(&area);
  const bool inside = Inside(area, client);
  if (Notify(GWSVN_DRAGEND, uint32_t(row), inside ? 1 : 0, 0) != 0 || !inside) return;
  const int target = ItemFromPoint(&client);
  if (Notify(GWSVN_DROPINSIDE, uint32_t(row), uint32_t(target), 0) == 0 && target == row)
    Notify(GWSVN_CLICK, uint32_t(row), 0, 0);
}

int CGWSkillViewCtrl::OnButtonUp(uint32_t buttons, uint32_t keys, int x, int y) {
  if ((buttons & kLeft) && m_Drag.IsDragging()) {
    EndDrag();
  } else if (buttons != kLeft) {
    const POINT pt{x, y};
    if (Notify(GWSVN_OTHERUP, buttons, keys, reinterpret_cast<uintptr_t>(&pt)) == 1) return GW_RESULT_HANDLED;
  }
  return CGWBase::OnButtonUp(buttons, keys, x, y);
}

int CGWSkillViewCtrl::OnButtonDblClk(uint32_t buttons, uint32_t keys, int x, int y) {
  const POINT pt{x, y};
  Notify(GWSVN_DBLCLK, buttons, keys, reinterpret_cast<uintptr_t>(&pt));
  return CGWBase::OnButtonDblClk(buttons, keys, x, y);
}

int CGWSkillViewCtrl::OnMouseMove(uint32_t keys, int x, int y) {
  if (m_Drag.IsDragging()) {
    POINT pt{x, y};
    // The dragged picture is placed in screen coordinates, while the mouse arrives in client
    // coordinates.
    ClientToScreen(&pt);
    m_Drag.MoveTo(pt);
    Notify(GWSVN_DRAGMOVE, uint32_t(m_nDragRow), 0, 0);
  }
  return CGWBase::OnMouseMove(keys, x, y);
}

int CGWSkillViewCtrl::OnResize(int w, int h) {
  CGWBase::OnResize(w, h);
  return GW_RESULT_HANDLED;
}

// Paints in layers from back to front: deck mark, selection blink, icons, recast shade, text, and
// last the dark cover for techniques that do not fit the deck.
void CGWSkillViewCtrl::DrawRow(CGWDrawContext* ctx, const CGWSkillViewItem& row, const RECT& cell) {
  const bool deckMark = row.m_dwId1 == 0 && row.m_dwId0 != 0 && InDeck(row.m_dwId0);
  if (deckMark) CGWRenderSet::FillRect(ctx, &cell, 0x8000FF00);
  if (row.m_dwFlags & kSelected) {
    // Drawing advances the blink, so the state in the row has to change although the row is passed
    // as const.
    CGWSkillViewItem& blink = const_cast<CGWSkillViewItem&>(row);
    const uint32_t now = timeGetTime();
    // The alpha moves 255 steps per second whatever the frame rate: 100 ms give 25. It swings
    // between 0 and 128, about half a second each way.
    const int step = int((now - blink.m_dwBlinkTime) * 0.001 * 255);
    blink.m_dwBlinkTime = now;
    if (blink.m_bBlinkRising) {
      blink.m_nBlinkAlpha += step;
      if (blink.m_nBlinkAlpha >= 128) blink.m_nBlinkAlpha = 128, blink.m_bBlinkRising = false;
    } else {
      blink.m_nBlinkAlpha -= step;
      if (blink.m_nBlinkAlpha < 1) blink.m_nBlinkAlpha = 0, blink.m_bBlinkRising = true;
    }
    CGWRenderSet::FillRect(ctx, &cell, uint32_t(blink.m_nBlinkAlpha) << 24 | 0xFFFF00);
  }
  const auto iconAt = [&](int dx) {
    return RECT{cell.left + dx, cell.top + 1, cell.left + dx + kIconSize, cell.top + 1 + kIconSize};
  };
  if (row.m_dwId0 != 0) {
    // Costs of two and three look like a stack of icons. The rear ones are drawn first, at 5 and 3
    // pixels, so that the front one at 1 covers them.
    if (row.m_nCost == 3) CGWIconPainter::DrawIcons(ctx, 1, row.m_dwIconIndex, 0, iconAt(5), 0xFFFFFFFF);
    if (row.m_nCost >= 2) CGWIconPainter::DrawIcons(ctx, 1, row.m_dwIconIndex, 0, iconAt(3), 0xFFFFFFFF);
    CGWIconPainter::DrawIcons(ctx, 1, row.m_dwIconIndex, 0, iconAt(1), 0xFFFFFFFF);
    // Recast times come from the own list even for rows of the second list; a technique missing
    // there gets no shade.
    const CTechListCl* list = TechList(0);
    if (const t_TechRecord* tech = list != nullptr ? list->Find(row.m_dwId0) : nullptr)
      DrawTechRecast(ctx, iconAt(1), tech->GetRemaining(), int32_t(tech->m_dwCoolTotal));
    if (qvk::CNFont* font = GWFontOf(kFont)) {
      font->DrawTextW(ctx->m_pd3dDevice, cell.left + 40, cell.top + 1, nullptr, row.m_Line1.c_str(), -1, kTextColor);
      font->DrawTextW(ctx->m_pd3dDevice, cell.left + 40, cell.top + 17, nullptr, row.m_Line2.c_str(), -1,
                      kTextColor);
    }
  }
  const CGWBase* parent = GetParent();
  const CMyCharaDataCl* data = GetGameContext() != nullptr ? GetGameContext()->m_pMyCharaData : nullptr;
  const CMyCharaManagerSetCl* set = GetMyCharaManagers();
  // The cover applies while the deck is being edited, outside the re-learn window, and not to
  // techniques that are already in the deck.
  if (parent == nullptr || parent->GetCtrlID() == kRelearnWindowId || data == nullptr || data->m_dwSkillRelearnOpen == 0 ||
      set == nullptr || set->m_pSkillDeck == nullptr || deckMark)
    return;
  // Signed arithmetic keeps an overfull deck negative instead of wrapping round. With a counter of
  // 5 and 3 entries, 2 slots are free and a technique of cost 3 is darkened.
  const int32_t free = int32_t(set->m_pSkillDeck->m_dwCounter) - int32_t(set->m_pSkillDeck->Count());
  if (free < row.m_nCost) CGWRenderSet::FillRect(ctx, &cell, 0x80000000);
}

int CGWSkillViewCtrl::OnDraw(CGWDrawContext* ctx, uint32_t) {
  const RECT& visible = VisibleClientRect();
  if (ctx == nullptr || visible.right <= visible.left || visible.bottom <= visible.top || (GetStyle() & 0x20000))
    return GW_RESULT_HANDLED;
  CGWViewportScope scope(ctx, visible);
  RECT client;
  GetClientRect(&client);
  for (int i = 0; i < GetItemCount(); ++i) {
    RECT cell = CellOf(i);
    // Compared in client coordinates, before the conversion to screen. Rows that are partly
    // visible are still drawn.
    if (cell.bottom <= client.top || cell.top >= client.bottom) continue;
    ClientToScreenRect(&cell);
    DrawRow(ctx, *m_Rows[i], cell);
  }
  return GW_RESULT_HANDLED;
}

// Clears the flag that DeckEditOpen and DrawRow read, so the deck refuses removals and the dark
// covers disappear. Nothing is sent to the server from here.
void EndDeckEditing() {
  const CGameContextCl* context = GetGameContext();
  if (context != nullptr && context->m_pMyCharaData != nullptr) context->m_pMyCharaData->ClearSkillRelearnOpen();
}
