/*
 * Lays out, draws and handles the mouse for a grid of icon items, asking the owner through
 * notifications along the way. A cell's place is computed from its index, the layout rectangle and
 * the scroll position, and drawing, hit testing and dragging share that calculation. Drawing fills
 * a temporary record per slot, lets the owner change it or draw the slot itself, then paints box
 * and icon. A left press may start a drag that lasts until the button goes up or the capture is
 * lost; a release can end as a click, a move or nothing.
 */
#include "CGWIconViewCtrl.h"

#include "CGWIconPainter.h"
#include "CGWImageSrcManager.h"
#include "CGWRenderSet.h"
#include "CGWToolTipInfo.h"
#include "CGWUISystem.h"
#include "CGWViewportScope.h"

#include <Bas_GNStr.h>
#include <Sys_CNRect.h>

#include <algorithm>

namespace {

constexpr uint32_t kLeftButton = 1, kRightButton = 2;
// The owner's way to say no: where an answer is tested with Refused, any other value, 0 included,
// lets the step go on.
constexpr uint32_t kRefused = 0x80000000u;
// Must match the 512 in FillDrawInfo's array parameters, or the calls that pass local buffers do
// not compile.
constexpr int kTextMax = 512;
constexpr uint32_t kSkinBox = 20, kSkinBox1 = 21, kSkinBox2 = 22, kSkinSelected = 23;

uintptr_t Ptr(const void* p) {
  return reinterpret_cast<uintptr_t>(p);
}

// The right and bottom edges lie outside, so a point on the border of two cells belongs to just
// one of them.
bool Inside(const RECT& rc, const POINT& pt) {
  return pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom;
}

bool Meets(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool Refused(int answer) {
  return static_cast<uint32_t>(answer) == kRefused;
}

// Items along a row or column: at least 1, also for an empty cell size.
int PerLine(LONG length, LONG cell) {
  // The result is safe to divide by: a length of 100 with cells of 32 gives 3, a length of 20
  // still gives 1.
  return cell > 0 ? std::max<int>(1, length / cell) : 1;
}

RECT Offset(const RECT& rc, LONG dx, LONG dy) {
  return RECT{rc.left + dx, rc.top + dy, rc.right + dx, rc.bottom + dy};
}

}  // namespace

CGWIconViewCtrl::~CGWIconViewCtrl() = default;

int CGWIconViewCtrl::Notify(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c) {
  // Without an owner the answer is 0, which callers read as not refused, not drawn and not
  // consumed, so the view then selects, draws and moves items by itself.
  return GetOwner() != nullptr ? PostNotify(GetOwner(), code, a, b, c, this) : 0;
}

int CGWIconViewCtrl::OnCreate(const CGWCreateParams* params) {
  if (CGWBase::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  DeleteAllItems();
  // Overwrites both fonts with the control's own, so a different label or count font has to be set
  // after creation.
  m_nLabelFont = m_nCountFont = GetFontID();
  return GW_RESULT_HANDLED;
}

int CGWIconViewCtrl::OnResize(int w, int h) {
  CGWBase::OnResize(w, h);
  UpdateScrollBar();
  return GW_RESULT_HANDLED;
}

// ---- items ----

int CGWIconViewCtrl::InsertItem(int index, uint32_t iconSet, uint32_t iconId, uint32_t overlayId,
                                const char16_t* text, int count, uint32_t data0, uint32_t data1) {
  const int n = GetItemCount();
  if (index == -1) index = n;
  // An index equal to the count is valid and appends. A negative cap means no limit, while a cap
  // of 0 lets nothing in.
  if (index < 0 || index > n || (m_nMaxItems >= 0 && n >= m_nMaxItems)) return -1;
  auto item = std::make_unique<CGWIconViewItem>();
  item->iconSet = iconSet;
  item->iconId = iconId;
  item->overlayId = overlayId;
  item->count = count;
  item->text = text != nullptr ? text : u"";
  item->backColor = m_dwCellColor;
  item->data[0] = data0;
  item->data[1] = data1;
  m_Items.insert(m_Items.begin() + index, std::move(item));
  UpdateScrollBar();
  return index;
}

void CGWIconViewCtrl::DeleteItem(int index) {
  if (GetItem(index) == nullptr) return;
  m_Items.erase(m_Items.begin() + index);
  UpdateScrollBar();
}

CGWIconViewItem* CGWIconViewCtrl::GetItem(int index) const {
  return index >= 0 && index < GetItemCount() ? m_Items[size_t(index)].get() : nullptr;
}

int CGWIconViewCtrl::MoveItem(int from, int to) {
  const int n = GetItemCount();
  if (from < 0 || from >= n) return -1;
  if (to == from) return from;
  if (to < -1) return -1;
  // Ownership is taken out of the slot first, since erasing the slot would otherwise destroy the
  // item.
  std::unique_ptr<CGWIconViewItem> item = std::move(m_Items[size_t(from)]);
  m_Items.erase(m_Items.begin() + from);
  // n still counts the item taken out, so the last place is n - 1.
  if (to == -1 || to >= n) {
    m_Items.push_back(std::move(item));
    return n - 1;
  }
  // Before the item that held `to`, which moved one back when it stood after `from`.
  m_Items.insert(m_Items.begin() + (to > from ? to - 1 : to), std::move(item));
  return to;
}

// Passing the previous result as the start walks through all matches; starting at the last index
// is allowed and finds nothing.
int CGWIconViewCtrl::FindItemByData(uint32_t data0, uint32_t data1, int after) const {
  if (after < -1 || after >= GetItemCount()) return -1;
  for (int i = after + 1; i < GetItemCount(); ++i)
    if (m_Items[size_t(i)]->data[0] == data0 && m_Items[size_t(i)]->data[1] == data1) return i;
  return -1;
}

// Visits every item, which leaves at most one selected; GetSelectedIndex stops at the first one it
// meets.
void CGWIconViewCtrl::SelectItem(int index) {
  for (int i = 0; i < GetItemCount(); ++i) {
    uint32_t& flags = m_Items[size_t(i)]->flags;
    flags = i == index ? (flags | GWIVF_SELECTED) : (flags & ~GWIVF_SELECTED);
  }
}

int CGWIconViewCtrl::GetSelectedIndex() const {
  for (int i = 0; i < GetItemCount(); ++i)
    if (m_Items[size_t(i)]->flags & GWIVF_SELECTED) return i;
  return -1;
}

bool CGWIconViewCtrl::SetMaxItemCount(int max) {
  // Refusing a cap below the current count keeps the slots drawn in OnDraw equal to those
  // SlotCount gives the scroll bar.
  if (max < -1 || (max >= 0 && max < GetItemCount())) return false;
  m_nMaxItems = max;
  UpdateScrollBar();
  return true;
}

// ---- layout ----

void CGWIconViewCtrl::SetCellSize(const SIZE* size) {
  m_szCell = *size;
  UpdateScrollBar();
}

RECT CGWIconViewCtrl::ClientArea() const {
  RECT rc;
  GetClientRectForStyle(&rc, GetStyle());
  // Only a visible bar takes width away, so the bar has to be shown or hidden before this area is
  // used for counting columns.
  if (m_VScroll.IsCreated() && m_VScroll.IsWindowVisible(false))
    rc.right = std::max<LONG>(rc.left, rc.right - Metric(GWM_VSCROLL_W));
  return rc;
}

void CGWIconViewCtrl::GetLayoutRect(RECT* out) const {
  const bool unset =
      m_rcLayout.left == 0 && m_rcLayout.top == 0 && m_rcLayout.right == 0 && m_rcLayout.bottom == 0;
  *out = unset ? ClientArea() : m_rcLayout;
}

// In mode 1 with a layout 100 wide and cells of 32 there are 3 per row, so index 7 falls in row 2,
// column 1 and gives 32,64,64,96. Only the layout's size matters; its left and top are not added.
void CGWIconViewCtrl::GetItemRect(RECT* out, int index) const {
  RECT layout;
  GetLayoutRect(&layout);
  const LONG cw = m_szCell.cx, ch = m_szCell.cy;
  LONG column, row;
  if (m_nViewMode == 1) {
    const int perRow = PerLine(layout.right - layout.left, cw);
    row = index / perRow;
    column = index - row * perRow;
  } else {
    const int perColumn = PerLine(layout.bottom - layout.top, ch);
    column = index / perColumn;
    row = index - column * perColumn;
  }
  *out = RECT{column * cw, row * ch, column * cw + cw, row * ch + ch};
}

// The bar counts rows, so position 2 with cells 32 high scrolls by 64 pixels.
POINT CGWIconViewCtrl::GetScrollOrigin() const {
  return POINT{0, m_VScroll.IsCreated() ? m_VScroll.GetPos() * m_szCell.cy : 0};
}

RECT CGWIconViewCtrl::CellOf(int index) const {
  RECT cell;
  GetItemRect(&cell, index);
  const POINT origin = GetScrollOrigin();
  return Offset(cell, -origin.x, -origin.y);
}

int CGWIconViewCtrl::ItemFromPoint(const POINT* client) const {
  for (int i = 0; i < GetItemCount(); ++i) {
    const RECT cell = CellOf(i);
    // Cells do not overlap, so the first one holding the point decides: a miss on its icon area
    // ends the search with -1.
    if (!Inside(cell, *client)) continue;
    const LONG left = cell.left + m_ptIconOffset.x, top = cell.top + m_ptIconOffset.y;
    const RECT hit{std::max(left, cell.left), std::max(top, cell.top),
                   std::min(left + m_szIcon.cx, cell.right), std::min(top + m_szIcon.cy, cell.bottom)};
    return Inside(hit, *client) ? i : -1;
  }
  return -1;
}

// Under a cap the empty slots count too, so the user can scroll to the free places.
int CGWIconViewCtrl::SlotCount() const {
  return m_nMaxItems >= 0 ? m_nMaxItems : GetItemCount();
}

void CGWIconViewCtrl::UpdateScrollBar() {
  // The bar serves only the row layout. Cell sizes of 0 or less must stop here, because the code
  // below divides by them.
  if (m_nViewMode != 1 || !IsCreated() || m_szCell.cx <= 0 || m_szCell.cy <= 0) return;
  const int slots = SlotCount();
  RECT client;
  GetClientRectForStyle(&client, GetStyle());
  const int perRow = int(client.right - client.left) / m_szCell.cx;
  const int rows = int(client.bottom - client.top) / m_szCell.cy;
  // Tests first whether everything fits without a bar: a client area of 100 by 64 with 32 pixel
  // cells holds 3 * 2 = 6 slots, and a seventh needs the bar.
  if (std::max(perRow, 1) * std::max(rows, 1) >= slots) {
    if (!m_VScroll.IsCreated()) return;
    // Hiding alone is not enough: GetScrollOrigin reads the position of any created bar, so it has
    // to go back to 0.
    m_VScroll.SetPos(0);
    m_VScroll.SetRange(0, 0);
    m_VScroll.SetPage(0);
    m_VScroll.ShowWindow(GW_SW_HIDE);
    return;
  }
  const int barWidth = Metric(GWM_VSCROLL_W);
  if (!m_VScroll.IsCreated())
    m_VScroll.Create(GetUISystem(), nullptr, client.right - barWidth, 0, barWidth, client.bottom - client.top,
                     GWS_CHILD | GWS_VSCROLL, 0, this, this, 0, 0, 0);
  m_VScroll.SetWindowPos(client.right - barWidth, 0, barWidth, client.bottom - client.top, 0);
  m_VScroll.ShowWindow(GW_SW_NORMAL);
  // Has to come after the bar is shown, because its width may cost a column.
  const RECT area = ClientArea();
  const int perRow2 = PerLine(area.right - area.left, m_szCell.cx);
  const int rows2 = PerLine(area.bottom - area.top, m_szCell.cy);
  const POINT corner{0, 0};
  // The hit test depends on the current scroll position, so it runs before the range and the
  // position are changed.
  const int top = std::max(ItemFromPoint(&corner), 0);
  // Total rows, rounded up, less the rows in view: 7 slots at 2 per row with 2 rows visible give
  // (2 + 7 - 1) / 2 - 2 = 2, the position that shows the last two rows.
  m_VScroll.SetRange(0, (perRow2 + slots - 1) / perRow2 - rows2);
  m_VScroll.SetPage(rows2);
  m_VScroll.SetPos((top + perRow2 - 1) / perRow2);
}

// ---- drawing ----

int CGWIconViewCtrl::FillDrawInfo(int index, CGWIconViewDrawInfo* info, char16_t (&text)[512],
                                  char16_t (&label)[512], const RECT* clip) {
  const RECT cell = CellOf(index);
  // Cell and clip are both in client coordinates here. A cell outside the clip costs the owner no
  // notification.
  if (clip != nullptr && !Meets(cell, *clip)) return GW_RESULT_FAIL;
  const CGWIconViewItem* item = GetItem(index);
  // Slots without an item get a zeroed record with the cell colour and still go to the owner, who
  // can fill them in.
  const CGWIconViewItem empty{0, 0, 0, 0, u"", u"", m_dwCellColor, 0, 0, 0, 0, 0, {0, 0}};
  const CGWIconViewItem& it = item != nullptr ? *item : empty;
  *info = CGWIconViewDrawInfo{};
  info->index = index;
  info->rect = cell;
  // From here on the rectangles are in screen coordinates: the item box is placed from the cell,
  // the icon from the item box.
  ClientToScreenRect(&info->rect);
  info->iconSet = it.iconSet;
  info->iconId = it.iconId;
  info->overlayId = it.overlayId;
  info->count = it.count;
  const LONG il = info->rect.left + m_ptItemOffset.x, itop = info->rect.top + m_ptItemOffset.y;
  info->itemRect = RECT{il, itop, il + m_szItem.cx, itop + m_szItem.cy};
  const LONG cl = il + m_ptIconOffset.x, ct = itop + m_ptIconOffset.y;
  info->iconRect = RECT{cl, ct, cl + m_szIcon.cx, ct + m_szIcon.cy};
  // The record only points to the caller's buffers, so they have to live as long as the record is
  // used.
  qvk::NStrCopyW(text, it.text.c_str(), kTextMax);
  qvk::NStrCopyW(label, it.label.c_str(), kTextMax);
  info->text = text;
  info->textMax = kTextMax;
  info->label = label;
  info->labelMax = kTextMax;
  info->backColor = it.backColor;
  info->iconColor = it.iconColor;
  info->color2 = it.color2;
  info->labelColor = it.labelColor;
  info->countColor = it.countColor;
  info->labelFont = m_nLabelFont;
  info->countFont = m_nCountFont;
  info->flags = it.flags;
  info->data[0] = it.data[0];
  info->data[1] = it.data[1];
  // Sent last, so the owner sees the complete record and can change it before the caller uses it.
  return Notify(GWIVN_DRAWINFO, uint32_t(index), Ptr(info), 0);
}

int CGWIconViewCtrl::OnDraw(CGWDrawContext* ctx, uint32_t) {
  const RECT& visible = VisibleClientRect();
  if (ctx == nullptr || qvk::CNRect(visible).IsRectEmpty()) return GW_RESULT_HANDLED;
  CGWViewportScope scope(ctx, visible);
  // The visible rectangle is in screen coordinates, while FillDrawInfo compares cells in client
  // coordinates.
  RECT clip = visible;
  ScreenToClientRect(&clip);
  const int slots = std::max(GetItemCount(), m_nMaxItems);
  for (int i = 0; i < slots; ++i) DrawSlot(ctx, i, clip);
  if (GetExStyle() & GWIVS_EX_POSTDRAW) Notify(GWIVN_POSTDRAW, 0, 0, Ptr(ctx));
  return GW_RESULT_HANDLED;
}

void CGWIconViewCtrl::DrawSlot(CGWDrawContext* ctx, int index, const RECT& clip) {
  CGWIconViewDrawInfo info;
  char16_t text[kTextMax], label[kTextMax];
  if (Refused(FillDrawInfo(index, &info, text, label, &clip))) return;
  // Any answer but 0 means the owner has drawn the slot itself, box included.
  if (Notify(GWIVN_PREDRAW, uint32_t(index), Ptr(&info), Ptr(ctx)) == 0) DrawItem(ctx, &info);
}

int CGWIconViewCtrl::DrawItem(CGWDrawContext* ctx, CGWIconViewDrawInfo* info) {
  if (ctx == nullptr || info == nullptr || qvk::CNRect(info->rect).IsRectEmpty()) return 0;
  DrawBox(ctx, *info);
  CGWIconPainter::DrawRecord(ctx, *info, m_dwCountBackColor, m_bCountBack, GetExStyle());
  // Skinned cells already show the selection through the image chosen in DrawBox, so they get no
  // frame.
  if (m_bSkinCells || !(info->flags & GWIVF_SELECTED)) return 1;
  const RECT& item = info->itemRect;
  const RECT& icon = info->iconRect;
  // Four strips colour the item box around the icon and leave the icon itself uncovered. When the
  // icon fills the whole item box they are empty and no frame shows.
  const RECT frame[4] = {{item.left, item.top, item.right, icon.top},
                         {icon.right, item.top, item.right, item.bottom},
                         {item.left, icon.bottom, icon.right, item.bottom},
                         {item.left, icon.top, icon.left, icon.bottom}};
  for (const RECT& part : frame) CGWRenderSet::FillRect(ctx, &part, m_dwSelectColor);
  return 1;
}

void CGWIconViewCtrl::DrawBox(CGWDrawContext* ctx, const CGWIconViewDrawInfo& info) {
  if (!m_bSkinCells) {
    CGWRenderSet::FillRect(ctx, &info.itemRect, m_dwCellColor);
    return;
  }
  if (GetUISystem() == nullptr) return;
  uint32_t image = m_nSkinKind == 1 ? kSkinBox1 : (m_nSkinKind == 2 ? kSkinBox2 : kSkinBox);
  // The selected image replaces the one for the skin kind, whichever that is.
  if (info.flags & GWIVF_SELECTED) image = kSkinSelected;
  GetUISystem()->GetImageSrc()->DrawImage(ctx, image, &info.itemRect, nullptr);
}

// ---- mouse ----

int CGWIconViewCtrl::OnButtonDown(uint32_t buttons, uint32_t keys, int x, int y) {
  CGWUISystem* ui = GetUISystem();
  const POINT pt{x, y};
  const int index = ItemFromPoint(&pt);
  if (buttons == kLeftButton) {
    // A press on an item does nothing here while a drag runs or any window holds the capture; the
    // base class gets the press in either case.
    if (ui != nullptr && !m_Drag.IsDragging() && ui->GetCapture() == nullptr && index >= 0) PressLeft(index);
    return CGWBase::OnButtonDown(buttons, keys, x, y);
  }
  // The right button can select an item but never starts a drag.
  if (buttons == kRightButton && index >= 0 && !Refused(Notify(GWIVN_RIGHTPRESS, uint32_t(index), 2, 0)))
    SelectItem(index);
  if (GetOwner() != nullptr && Notify(GWIVN_OTHERDOWN, buttons, keys, Ptr(&pt)) == 1)
    return GW_RESULT_HANDLED;
  return CGWBase::OnButtonDown(buttons, keys, x, y);
}

void CGWIconViewCtrl::PressLeft(int index) {
  if (!Refused(Notify(GWIVN_PRESS, uint32_t(index), 0, 0))) SelectItem(index);
  // Fetched only after the press notification, since the owner may have changed the items while
  // handling it.
  const CGWIconViewItem* item = GetItem(index);
  const bool noDrag = item == nullptr || (item->flags & GWIVF_NODRAG);
  const bool clickDrag = (GetExStyle() & GWIVS_EX_CLICKDRAG) != 0;
  if ((GetExStyle() & GWIVS_EX_NODRAGQUERY) || noDrag) {
    // A drag without image is what later turns into a click in Drop. An item flagged GWIVF_NODRAG
    // gets neither kind of drag.
    if (clickDrag && !noDrag) StartDrag(false);
    return;
  }
  // If the owner refuses the image drag, the press can still count as a click when the ex-style
  // allows it.
  if (!Refused(Notify(GWIVN_DRAGQUERY, uint32_t(index), 0, 0)))
    StartDrag(true);
  else if (clickDrag)
    StartDrag(false);
}

void CGWIconViewCtrl::StartDrag(bool withImage) {
  CGWUISystem* ui = GetUISystem();
  if (m_Drag.IsDragging() || ui == nullptr) return;
  const POINT mouse = ui->GetMousePos();
  POINT client = mouse;
  ScreenToClient(&client);
  // The item is looked up again at the current mouse position, so the drag belongs to what lies
  // under the mouse now, and none starts over an empty place.
  const int index = ItemFromPoint(&client);
  if (index < 0) return;
  CGWIconViewDrawInfo info;
  char16_t text[kTextMax], label[kTextMax];
  FillDrawInfo(index, &info, text, label, nullptr);
  qvk::TNref_ptr<CGWDragIconImage> image;
  if (withImage) {
    const RECT cell = CellOf(index);
    // Distance from the mouse to the icon's corner, which keeps the grabbed spot under the mouse:
    // an icon starting at 32 and gripped at 40 gives -8.
    const POINT offset{cell.left + m_ptItemOffset.x + m_ptIconOffset.x - client.x,
                       cell.top + m_ptItemOffset.y + m_ptIconOffset.y - client.y};
    image = CGWIconDrag::MakeImage(mouse, offset, info.iconSet, info.iconId, info.overlayId, info.iconRect,
                                   info.count, info.iconColor);
    GetItem(index)->flags |= GWIVF_DRAGGED;
  }
  m_ptDragStart = client;
  m_nDragItem = index;
  // Without withImage the reference is still empty here, which makes this a drag that only holds
  // the capture.
  m_Drag.Begin(this, image, true);
}

int CGWIconViewCtrl::OnMouseMove(uint32_t keys, int x, int y) {
  if (m_Drag.IsDragging()) {
    POINT pt{x, y};
    ClientToScreen(&pt);
    // The item may have been deleted during the drag; the image then stops following, but the
    // owner is still told of the move.
    if (GetItem(m_nDragItem) != nullptr) m_Drag.MoveTo(pt);
    Notify(GWIVN_DRAGMOVE, uint32_t(m_nDragItem), 0, 0);
  }
  return CGWBase::OnMouseMove(keys, x, y);
}

// Common end for a released button and a lost capture. The dragged item is looked up by index
// again, because it may be gone by now.
void CGWIconViewCtrl::CancelDrag() {
  const int dragged = m_nDragItem;
  m_nDragItem = -1;
  if (CGWIconViewItem* item = GetItem(dragged)) item->flags &= ~GWIVF_DRAGGED;
  m_Drag.End(this);
}

void CGWIconViewCtrl::Drop() {
  const int from = m_nDragItem;
  // Read before CancelDrag, which ends the drag this answer describes.
  const bool withImage = m_Drag.HasImage();
  CancelDrag();
  // Tests the whole client rectangle, so a drag without image counts as a click on the pressed
  // item wherever in the view it is released.
  const bool inside = GetUISystem() != nullptr && Inside(ClientRectScreen(), GetUISystem()->GetMousePos());
  if (withImage)
    DropImage(from, inside);
  else if (inside)
    Notify(GWIVN_CLICK, uint32_t(from), 0, 0);
}

void CGWIconViewCtrl::DropImage(int from, bool inside) {
  // The owner hears of a drop outside the view as well, but only a drop inside goes on, and only
  // if the answer is 0.
  if (Notify(GWIVN_DROP, uint32_t(from), inside ? 1 : 0, 0) != 0 || !inside) return;
  POINT client = GetUISystem()->GetMousePos();
  ScreenToClient(&client);
  int to = ItemFromPoint(&client);
  // MoveItem inserts before its target, so a move towards the end needs one more to land behind
  // it: in A B C D, dropping A on C turns 2 into 3 and gives B C A D.
  if (to > from && !(GetExStyle() & GWIVS_EX_DROPBEFORE)) ++to;
  const int answer = Notify(GWIVN_DROPQUERY, uint32_t(from), uint32_t(to), 0);
  // Dropped back on its own place, the item counts as clicked unless the owner answered otherwise.
  if (answer == 0 && to == from) {
    Notify(GWIVN_CLICK, uint32_t(from), 0, 0);
    return;
  }
  // Only 0 and 1 let the move go on. A drop beside all icons arrives as -1, which MoveItem takes
  // as the last place.
  if (answer != 0 && answer != 1) return;
  if (!Refused(Notify(GWIVN_MOVE, uint32_t(from), uint32_t(to), 0))) MoveItem(from, to);
}

int CGWIconViewCtrl::OnButtonUp(uint32_t buttons, uint32_t keys, int x, int y) {
  if ((buttons & kLeftButton) && m_Drag.IsDragging()) Drop();
  // Runs for any button besides the left one, even when the left is released in the same event.
  if (buttons & ~kLeftButton) {
    const POINT pt{x, y};
    if (Notify(GWIVN_OTHERUP, buttons, keys, Ptr(&pt)) == 1) return GW_RESULT_HANDLED;
  }
  return CGWBase::OnButtonUp(buttons, keys, x, y);
}

int CGWIconViewCtrl::OnButtonDblClk(uint32_t buttons, uint32_t keys, int x, int y) {
  const POINT pt{x, y};
  Notify(GWIVN_DBLCLK, buttons, keys, Ptr(&pt));
  return CGWBase::OnButtonDblClk(buttons, keys, x, y);
}

void CGWIconViewCtrl::OnCaptureLost(CGWBase* window) {
  // The capture can be taken away in the middle of a drag; the drag is then dropped without a
  // click or a move.
  if (m_Drag.IsDragging()) CancelDrag();
  CGWBase::OnCaptureLost(window);
}

// ---- tooltip ----

int CGWIconViewCtrl::OnToolTip(int event, uint32_t time, CGWBase* window) {
  CGWUISystem* ui = GetUISystem();
  if (window != this || ui == nullptr) return CGWBase::OnToolTip(event, time, window);
  // Takes the point by value, so the caller's screen point stays unconverted and can be used
  // again.
  const auto itemAt = [this](POINT pt) { return ScreenToClient(&pt), ItemFromPoint(&pt); };
  switch (event) {
    case CGWUISystem::kToolTipQuery: {
      const int index = itemAt(ui->GetToolTipPoint());
      // Refuses when the mouse is over no item or over the one already recorded, so the same tip
      // is not asked for twice.
      return index < 0 || index == m_nTipItem ? GW_RESULT_FAIL : GW_RESULT_HANDLED;
    }
    case CGWUISystem::kToolTipShow: {
      // Recorded even if no tip follows, so an item without text is not queried again until the
      // hide event clears it.
      m_nTipItem = itemAt(ui->GetToolTipPoint());
      CGWIconViewDrawInfo info;
      char16_t text[kTextMax], label[kTextMax];
      // The tip text is read from the local buffer after the owner's answer, so an owner can
      // supply or empty it by writing there.
      if (GetItem(m_nTipItem) == nullptr || Refused(FillDrawInfo(m_nTipItem, &info, text, label, nullptr)) ||
          text[0] == 0)
        break;
      CGWToolTipInfo tip;
      tip.Set(0, info.rect.left, info.rect.top, info.rect.right, info.rect.bottom, text, 0, 0, 0, 0, 0);
      ui->ShowToolTip(&tip);
      break;
    }
    case CGWUISystem::kToolTipShown: {
      POINT mouse = ui->GetMousePos();
      // The tip stays while the mouse is over its item; over another one it is hidden first and
      // then requested anew.
      if (itemAt(mouse) == m_nTipItem) break;
      ui->SetToolTipState(this, &mouse, CGWUISystem::kToolTipHide);
      if (itemAt(mouse) >= 0 && ui->GetToolTipTarget() != nullptr)
        ui->SetToolTipState(ui->GetToolTipTarget(), &mouse, CGWUISystem::kToolTipShow);
      break;
    }
    case CGWUISystem::kToolTipHide:
      m_nTipItem = -1;
      break;
    default:
      break;
  }
  return GW_RESULT_HANDLED;
}
