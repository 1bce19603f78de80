/*
 * Draws a table with a header above scrolling rows and turns mouse and Enter input into
 * notifications to its owner. m_Marks runs parallel to m_Rows, and rows are resized to one cell
 * per column, which lets drawing and text access index directly. Adding or removing rows ends in
 * UpdateScrollBar, which refits the range. OnButtonDown records a press; OnButtonUp then finishes
 * a column resize, reports a header click or leaves selection to ReleaseInBody. While drawing,
 * each visible cell is offered to the owner before it is painted.
 */
#include "CGWHeaderListCtrl.h"

#include "CGWCheckBoxCtrl.h"
#include "CGWCheckMark.h"
#include "CGWIconPainter.h"
#include "CGWImageSrcManager.h"
#include "CGWPtInRect.h"
#include "CGWRenderSet.h"
#include "CGWUISystem.h"
#include "CGWViewportScope.h"

#include <DX9_CNDxGraphics.h>
#include <Sys_CNRect.h>
#include <ZivA_CNFont.h>

#include <algorithm>

namespace {

constexpr uint32_t kLeftButton = 1;
constexpr uint32_t kRightButton = 2;
constexpr uint32_t kCtrl = 0x8;
constexpr uint32_t kShift = 0x10;
constexpr int kUiKeyEnter = 13;
constexpr int kBorderReach = 3;
constexpr int kCellTextMax = 255;
constexpr uint32_t kAlignFlag = 0x100;
constexpr uint32_t kCheckOff = 144;
constexpr uint32_t kCheckOn = 145;
constexpr int kModeSingle = 0, kModeRange = 1, kModeToggle = 2;
constexpr int kImageLines = 1;
constexpr uint32_t kLineAcross = 94, kLineDown = 95;  // separator images of the UI image list

}  // namespace

bool CGWHeaderListCtrl::PreCreateWindow(CGWCreateParams* params) {
  // The default applies only when neither 0x100 nor 0x200 was given, so a caller's choice of
  // either one stands.
  if (!(params->m_dwExStyle & (0x100 | 0x200))) params->m_dwExStyle |= kAlignFlag;
  return CGWBase::PreCreateWindow(params);
}

int CGWHeaderListCtrl::LoadSkin(const char* bcvFile) {
  m_SkinMan.Clear();
  return LoadSkinImages(bcvFile, kCheckBoxBoxParts, &m_SkinMan);
}

int CGWHeaderListCtrl::OnCreate(const CGWCreateParams* params) {
  if (CGWBase::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  SetSkin("ui\\checkboxctrl.bcv");
  UpdateScrollBar(0);
  return GW_RESULT_HANDLED;
}

// ---- rows ----

void CGWHeaderListCtrl::SizeCells(CGWHeaderRow& row) const {
  // Resizing keeps the texts already there and adds empty cells for new columns.
  row.m_Cells.resize(m_Columns.size());
}

void CGWHeaderListCtrl::SizeAllCells() {
  for (CGWHeaderRow& row : m_Rows) SizeCells(row);
}

int CGWHeaderListCtrl::AddRow(const CGWHeaderRow& row) {
  m_Rows.push_back(row);
  SizeCells(m_Rows.back());
  // One mark for each row: DrawBody and the selection code use the same index for both vectors.
  m_Marks.push_back(false);
  // Position -1 scrolls to the end, which brings the new row into view.
  UpdateScrollBar(-1);
  return GetRowCount() - 1;
}

// Despite the name, an existing row is not pushed down: its cell is overwritten. An index outside
// the rows appends a new row instead, and the returned index tells the caller which row was used.
// Null text becomes an empty cell.
int CGWHeaderListCtrl::InsertCellText(int index, int column, const char16_t* text) {
  if (column < 0 || column >= GetColumnCount()) return -1;  // the caller names an existing column
  if (index < 0 || index >= GetRowCount()) {
    CGWHeaderRow row;
    SizeCells(row);
    row.m_Cells[size_t(column)] = text != nullptr ? text : u"";
    return AddRow(row);
  }
  CGWHeaderRow& row = m_Rows[size_t(index)];
  SizeCells(row);
  row.m_Cells[size_t(column)] = text != nullptr ? text : u"";
  UpdateScrollBar(-1);
  return index;
}

int CGWHeaderListCtrl::InsertIconRow(int index, const char16_t* text, uint32_t iconSet, uint32_t iconId,
                                     uint32_t dataLow, uint32_t dataHigh) {
  const int at = InsertRow(index, text);
  // A failed insert gives -1, which both setters reject by themselves, so no test is needed here.
  SetRowIcon(at, iconSet, iconId);
  SetRowData(at, dataLow, dataHigh);
  return at;
}

int CGWHeaderListCtrl::InsertCheckRow(int index, bool checked, bool shown) {
  const int at = InsertRow(index, u"");
  // This one indexes m_Rows directly below, so a failed insert has to leave first.
  if (at < 0) return at;
  CGWHeaderRow& row = m_Rows[size_t(at)];
  row.m_bHasCheck = 1;
  row.m_bChecked = checked ? 1 : 0;
  row.m_bCheckShown = shown ? 1 : 0;
  return at;
}

bool CGWHeaderListCtrl::DeleteRow(int index) {
  if (index < 0 || index >= GetRowCount()) return false;
  m_Rows.erase(m_Rows.begin() + index);
  m_Marks.erase(m_Marks.begin() + index);
  UpdateScrollBar(-1);
  return true;
}

bool CGWHeaderListCtrl::DeleteAllRows() {
  m_Rows.clear();
  m_Marks.clear();
  // These row numbers would otherwise outlive their rows and select or mark whatever is added
  // next.
  m_nCurSel = m_nHoverRow = m_nRangeFrom = m_nRangeTo = -1;
  UpdateScrollBar(-1);
  return true;
}

int CGWHeaderListCtrl::SetCurSel(int row) {
  // A row outside the list clears the selection instead of failing. The owner is not notified,
  // unlike with a click.
  m_nCurSel = row >= 0 && row < GetRowCount() ? row : -1;
  return m_nCurSel;
}

const char16_t* CGWHeaderListCtrl::GetCellText(int row, int column) const {
  if (row < 0 || row >= GetRowCount() || column < 0 || column >= GetColumnCount()) return u"";
  return m_Rows[size_t(row)].m_Cells[size_t(column)].c_str();
}

bool CGWHeaderListCtrl::SetCellText(int row, int column, const char16_t* text) {
  if (row < 0 || row >= GetRowCount() || column < 0 || column >= GetColumnCount()) return false;
  m_Rows[size_t(row)].m_Cells[size_t(column)] = text != nullptr ? text : u"";
  return true;
}

uint64_t CGWHeaderListCtrl::GetRowData(int row) const {
  return row >= 0 && row < GetRowCount() ? m_Rows[size_t(row)].m_qwData : 0;
}

bool CGWHeaderListCtrl::SetRowData(int row, uint32_t low, uint32_t high) {
  if (row < 0 || row >= GetRowCount()) return false;
  // Widened before the shift, because shifting a 32-bit value by 32 is undefined. High 1 and low 5
  // give 0x100000005.
  m_Rows[size_t(row)].m_qwData = uint64_t{high} << 32 | low;
  return true;
}

bool CGWHeaderListCtrl::SetRowIcon(int row, uint32_t iconSet, uint32_t iconId) {
  if (row < 0 || row >= GetRowCount()) return false;
  m_Rows[size_t(row)].m_dwIconSet = iconSet;
  m_Rows[size_t(row)].m_dwIconId = iconId;
  return true;
}

bool CGWHeaderListCtrl::IsRowChecked(int row) const {
  return row >= 0 && row < GetRowCount() && m_Rows[size_t(row)].m_bChecked != 0;
}

bool CGWHeaderListCtrl::IsRowCheckShown(int row) const {
  return row >= 0 && row < GetRowCount() && m_Rows[size_t(row)].m_bHasCheck &&
         m_Rows[size_t(row)].m_bCheckShown;
}

bool CGWHeaderListCtrl::SetRowCheck(int row, bool checked) {
  if (row < 0 || row >= GetRowCount()) return false;
  // A row without a shown box keeps its state, yet the result is true: it only says that the row
  // exists.
  if (IsRowCheckShown(row)) m_Rows[size_t(row)].m_bChecked = checked ? 1 : 0;
  return true;
}

void CGWHeaderListCtrl::ClearAllChecks() {
  // Writes the field directly and so also clears rows whose box is hidden, which SetRowCheck would
  // leave alone. GetCheckedCount likewise counts without looking at whether the box is shown.
  for (CGWHeaderRow& row : m_Rows) row.m_bChecked = 0;
}

int CGWHeaderListCtrl::GetCheckedCount() const {
  return static_cast<int>(
      std::count_if(m_Rows.begin(), m_Rows.end(), [](const CGWHeaderRow& r) { return r.m_bChecked != 0; }));
}

void CGWHeaderListCtrl::ClearMarks() {
  std::fill(m_Marks.begin(), m_Marks.end(), false);
}

// ---- columns ----

int CGWHeaderListCtrl::InsertColumn(int index, const CGWHeaderColumn& column) {
  int at = index;
  if (index < 0 || (index > kColumnBound && GetColumnCount() < kColumnBound)) {
    m_Columns.push_back(column);
    at = GetColumnCount() - 1;
  } else if (index == 0) {
    m_Columns.insert(m_Columns.begin(), column);
  } else if (index < GetColumnCount()) {
    return index;
  } else {
    // An index past the end fills the gap with blank, zero-wide columns. With two columns and
    // index 4 the list grows to five, and columns 2 and 3 wait to be filled or dragged open.
    m_Columns.resize(size_t(index) + 1);
    m_Columns[size_t(index)] = column;
  }
  // Existing rows need a cell for every column before the next draw or GetCellText reads them.
  SizeAllCells();
  return at;
}

int CGWHeaderListCtrl::GetHeaderHeight() const {
  // Zero makes the body start at the top of the client area, so the hit tests need no special case
  // for a list without a header.
  if ((GetExStyle() & GWHL_EX_NOHEADER) || m_Columns.empty()) return 0;
  return m_Columns.front().m_nHeaderHeight;
}

void CGWHeaderListCtrl::GetHeaderRect(RECT* out, RECT* second) const {
  int width = 0, height = 0;
  // The width is the sum of the columns and the height that of the tallest one. GWHL_EX_NOHEADER
  // is not considered; DrawBody takes only the width from here.
  for (const CGWHeaderColumn& c : m_Columns)
    width += c.m_nWidth, height = std::max(height, c.m_nHeaderHeight);
  *out = {0, 0, width, height};
  if (second != nullptr) *second = *out;
}

// ---- hit tests and scrolling ----

int CGWHeaderListCtrl::RowFromPoint(const POINT* pt) const {
  RECT body;
  GetClientRect(&body);
  body.top = GetHeaderHeight();
  // The row height test also guards the division below.
  if (!GWPtInRect(body, *pt) || m_nRowHeight <= 0) return -1;
  // With a header of 20, rows of 16 and scroll position 3, y = 55 gives (55 - 20) / 16 = 2, hence
  // row 5. The scroll position counts rows, not pixels.
  const int row = (pt->y - body.top) / m_nRowHeight + GetScrollPos(GW_SB_VERT);
  return row < GetRowCount() ? row : -1;
}

int CGWHeaderListCtrl::ColumnFromPoint(const POINT* pt) const {
  RECT client;
  GetClientRect(&client);
  if (!GWPtInRect(client, *pt)) return -1;
  int left = 0;
  for (int i = 0; i < GetColumnCount(); ++i) {
    const int width = m_Columns[size_t(i)].m_nWidth;
    // The left edge belongs to the column and the right edge to the next one, so a zero-wide
    // column is never hit. The height is not compared with the header, so this works for header
    // and body alike.
    if (pt->x >= left && pt->x < left + width) return i;
    left += width;
  }
  return -1;
}

int CGWHeaderListCtrl::VisibleRows() const {
  RECT client;
  GetClientRect(&client);
  // Only whole rows count: 70 pixels of body with rows of 16 give 4. The lower bound of 0 covers a
  // header taller than the window.
  return m_nRowHeight > 0 ? std::max(int(client.bottom - client.top - GetHeaderHeight()) / m_nRowHeight, 0)
                          : 0;
}

// A pos of -1 scrolls to the end, 0 keeps the current position, and another value below the row
// count is taken as the new first row. Without a font the bar is emptied.
void CGWHeaderListCtrl::UpdateScrollBar(int pos) {
  if (GetWindowFont() == nullptr) {
    SetScrollPage(GW_SB_VERT, 0);
    SetScrollRange(GW_SB_VERT, 0, 0);
    SetScrollPos(GW_SB_VERT, 0);
    return;
  }
  const int visible = VisibleRows();
  const int n = GetRowCount();
  // The bar is switched only when its state has to change. With 12 rows and room for 10 it
  // appears; at 10 rows it goes again.
  if ((GetExStyle() & GWHL_EX_AUTOVSCROLL) && (n > visible) != IsScrollBarVisible(GW_SB_VERT))
    ShowScrollBar(GW_SB_VERT, n > visible);
  const bool rows = (GetStyle() & GWS_VSCROLL) != 0;
  SetScrollPage(GW_SB_VERT, rows ? visible : 0);
  // The range ends at the last useful first row: 12 rows with 10 visible give 2, which shows rows
  // 2 to 11.
  SetScrollRange(GW_SB_VERT, 0, rows ? std::max(n - visible, 0) : 0);
  if (!rows) {
    SetScrollPos(GW_SB_VERT, 0);
  } else if (pos == -1) {
    SetScrollPos(GW_SB_VERT, n - visible);
  } else if (pos != 0 && pos < n) {
    SetScrollPos(GW_SB_VERT, pos);
  }
  if ((GetExStyle() & GWHL_EX_NOHSCROLL) && IsScrollBarVisible(GW_SB_HORZ)) ShowScrollBar(GW_SB_HORZ, false);
  if (GetStyle() & GWS_HSCROLL) SetScrollPage(GW_SB_HORZ, 0);
  LayoutBodyBars();
}

void CGWHeaderListCtrl::LayoutBodyBars() {
  RECT body;
  GetClientRect(&body);
  // Keeps the rectangle from turning inside out when the window is lower than its header.
  body.top = std::min<LONG>(GetHeaderHeight(), body.bottom);
  LayoutScrollBarsIn(body);
}

int CGWHeaderListCtrl::OnResize(int w, int h) {
  UpdateScrollBar(0);
  const int r = CGWBase::OnResize(w, h);
  // The base handler runs after the layout made by UpdateScrollBar, so the bars are placed once
  // more.
  LayoutBodyBars();
  return r;
}

int CGWHeaderListCtrl::OnMoveTo(int x, int y) {
  UpdateScrollBar(0);
  return CGWBase::OnMoveTo(x, y);
}

// ---- mouse and keys ----

int CGWHeaderListCtrl::BorderNear(int x) const {
  int edge = 0;
  for (int i = 0; i < GetColumnCount(); ++i) {
    edge += m_Columns[size_t(i)].m_nWidth;
    // The grip is three pixels to either side. With widths 50 and 40, x from 47 to 53 takes the
    // border of column 0. Where grips overlap, the leftmost border wins.
    if (x < edge - kBorderReach || x > edge + kBorderReach) continue;
    // A zero-wide column right of the border is the one the border drags open.
    return i + 1 < GetColumnCount() && m_Columns[size_t(i) + 1].m_nWidth == 0 ? i + 1 : i;
  }
  return -1;
}

int CGWHeaderListCtrl::OnButtonDown(uint32_t buttons, uint32_t keys, int x, int y) {
  CGWUISystem* ui = GetUISystem();
  const POINT pt{x, y};
  if ((buttons & kLeftButton) && ui != nullptr && ui->GetCapture() == nullptr) {
    // A second press while one is held must not overwrite the recorded start.
    if (m_Press.IsHeld()) return CGWBase::OnButtonDown(buttons, keys, x, y);
    if (y >= 0 && y < GetHeaderHeight()) {
      const int border = BorderNear(x);
      // In a list with fixed columns a press on a border is an ordinary header press.
      if (border >= 0 && !(GetExStyle() & GWHL_EX_FIXEDCOLUMNS)) {
        m_bResizing = true;
        m_nPressColumn = border;
        m_nPressRow = RowFromPoint(&pt);
        m_ptResizeStart = pt;
      }
    } else {
      // Remembered so that ReleaseInBody can tell a click on one cell from a drag between cells.
      m_nPressColumn = ColumnFromPoint(&pt);
      m_nPressRow = RowFromPoint(&pt);
    }
    m_Press.Begin(this, kLeftButton);
    return GW_RESULT_HANDLED;
  }
  if ((buttons & kRightButton) && !(buttons & kLeftButton) && ui != nullptr && ui->GetCapture() == nullptr &&
      !m_Press.IsHeld()) {
    // The right button selects at once on the press, without waiting for the release. Outside the
    // rows this gives -1, which clears the selection.
    m_nCurSel = RowFromPoint(&pt);
    PostNotify(GetOwner(), GWHLN_RCLICK, static_cast<uint32_t>(m_nCurSel),
               static_cast<uint32_t>(ColumnFromPoint(&pt)), keys, this);
    return GW_RESULT_HANDLED;
  }
  return CGWBase::OnButtonDown(buttons, keys, x, y);
}

int CGWHeaderListCtrl::OnButtonUp(uint32_t buttons, uint32_t keys, int x, int y) {
  // Without a press begun by this list, the release is not its business.
  if (!m_Press.End(this, buttons)) return CGWBase::OnButtonUp(buttons, keys, x, y);
  if (m_bResizing) {
    RECT client;
    GetClientRect(&client);
    CGWHeaderColumn& column = m_Columns[size_t(m_nPressColumn)];
    // The width changes only now, by the distance dragged: 80 wide, pressed at x = 100 and
    // released at 130, gives 110. A release past the right edge counts as on the edge, and
    // kMinColumnWidth is the floor.
    const int width = column.m_nWidth + (std::min(x, int(client.right)) - m_ptResizeStart.x);
    column.m_nWidth = std::max(width, kMinColumnWidth);
    m_ptResizeStart = {0, 0};
    m_bResizing = false;
    m_nPressColumn = -1;
    return GW_RESULT_HANDLED;
  }
  if (y >= 0 && y < GetHeaderHeight()) {
    int left = 0;
    for (int i = 0; i < GetColumnCount(); ++i) {
      const RECT cell{left, 0, left + m_Columns[size_t(i)].m_nWidth, GetHeaderHeight()};
      if (GWPtInRect(cell, POINT{x, y})) {
        // The column under the release is reported, whichever column was pressed.
        PostNotify(GetOwner(), GWHLN_HEADERCLICK, uint32_t(i), 0, 0, this);
        break;
      }
      left = cell.right;
    }
    return GW_RESULT_HANDLED;
  }
  return ReleaseInBody(keys, x, y);
}

int CGWHeaderListCtrl::ReleaseInBody(uint32_t keys, int x, int y) {
  // The single selection style ignores both keys; otherwise Shift wins over Ctrl when both are
  // held.
  if (GetExStyle() & GWHL_EX_SINGLESEL) {
    m_nSelectMode = kModeSingle;
  } else {
    m_nSelectMode = (keys & kShift) ? kModeRange : (keys & kCtrl) ? kModeToggle : kModeSingle;
  }
  RECT body;
  GetClientRect(&body);
  body.top = GetHeaderHeight();
  const POINT pt{x, y};
  if (!GWPtInRect(body, pt)) return GW_RESULT_HANDLED;
  const int row = RowFromPoint(&pt);
  const int column = ColumnFromPoint(&pt);
  if (m_nSelectMode == kModeSingle) {
    m_nCurSel = row;
    m_nRangeFrom = m_nRangeTo = -1;
    ClearMarks();
    // Sent even when the release is below the last row, with row -1, so the owner has to check the
    // row.
    PostNotify(GetOwner(), GWHLN_SELECT, static_cast<uint32_t>(row), static_cast<uint32_t>(column), 0, this);
    // A cell click needs press and release on the same cell; dragging to another one only selects.
    if (m_nPressColumn == column && m_nPressRow == row)
      PostNotify(GetOwner(), GWHLN_CELLCLICK, static_cast<uint32_t>(row), static_cast<uint32_t>(column), 0,
                 this);
    m_nPressColumn = m_nPressRow = -1;
    return GW_RESULT_HANDLED;
  }
  if (m_nSelectMode == kModeToggle) {
    if (row >= 0 && row < GetRowCount()) m_Marks[size_t(row)] = !m_Marks[size_t(row)];
    return GW_RESULT_HANDLED;
  }
  // A range takes two Shift clicks: the first sets one end, the second marks everything between.
  // Row 6 and then row 2 marks rows 2 to 6. A first click below the rows stores -1 and so starts
  // nothing.
  if (m_nRangeFrom == -1) {
    m_nRangeFrom = row;
    return CGWBase::OnButtonUp(kLeftButton, keys, x, y);
  }
  if (m_nRangeTo == -1) m_nRangeTo = row;
  if (row == -1) return GW_RESULT_HANDLED;
  // The ends may come in either order. Both are held to the present rows, since the list may have
  // shrunk between the two clicks.
  const int from = std::max(std::min(m_nRangeFrom, m_nRangeTo), 0);
  const int to = std::min(std::max(m_nRangeFrom, m_nRangeTo), GetRowCount() - 1);
  for (int i = from; i <= to; ++i) m_Marks[size_t(i)] = true;
  m_nRangeFrom = m_nRangeTo = -1;
  return GW_RESULT_HANDLED;
}

int CGWHeaderListCtrl::OnButtonDblClk(uint32_t buttons, uint32_t keys, int x, int y) {
  RECT client;
  GetClientRect(&client);
  const POINT pt{x, y};
  if (GWPtInRect(client, pt)) {
    // An exact comparison: with another button held as well no double click is reported.
    if (buttons == kLeftButton) {
      m_nCurSel = RowFromPoint(&pt);
      PostNotify(GetOwner(), GWHLN_DBLCLK, static_cast<uint32_t>(m_nCurSel),
                 static_cast<uint32_t>(ColumnFromPoint(&pt)), keys, this);
    }
    m_nRangeFrom = m_nRangeTo = -1;
    ClearMarks();
  }
  // The second press of a double click is also an ordinary press, so its release is matched as
  // usual.
  return OnButtonDown(buttons, keys, x, y);
}

int CGWHeaderListCtrl::OnMouseMove(uint32_t, int x, int y) {
  m_ptMouse = {x, y};
  // The hover row stands still during a column resize and while the last release was a Shift or
  // Ctrl selection.
  if (m_nSelectMode != kModeRange && m_nSelectMode != kModeToggle && !m_bResizing)
    m_nHoverRow = RowFromPoint(&m_ptMouse);
  return GW_RESULT_HANDLED;
}

void CGWHeaderListCtrl::OnCaptureLost(CGWBase* window) {
  if (m_Press.Drop()) m_nSelectMode = kModeSingle;
  CGWBase::OnCaptureLost(window);
}

int CGWHeaderListCtrl::OnKeyDown(int key, uint32_t mods) {
  if (key == kUiKeyEnter)
    PostNotify(GetOwner(), GWHLN_SELECT, static_cast<uint32_t>(m_nCurSel),
               static_cast<uint32_t>(GetRowCount()), 0, this);
  return CGWBase::OnKeyDown(key, mods);
}

// ---- drawing ----

int CGWHeaderListCtrl::OnDraw(CGWDrawContext* ctx, uint32_t) {
  const RECT& client = ClientRectScreen();
  const RECT& visible = VisibleClientRect();
  if (!ClientShown(ctx)) return GW_RESULT_HANDLED;
  CGWViewportScope scope(ctx, visible);
  GetUISystem()->GetRenderSet()->FillRect(ctx, &client, m_dwBackColor);
  // Text cannot be measured or drawn without a font, so only the background appears.
  if (GetWindowFont() == nullptr) return GW_RESULT_HANDLED;
  DrawHeader(ctx, client);
  DrawBody(ctx, client, visible);
  return GW_RESULT_HANDLED;
}

void CGWHeaderListCtrl::DrawHeader(CGWDrawContext* ctx, const RECT& client) {
  CGWRenderSet* set = GetUISystem()->GetRenderSet();
  CGWImageSrcManager* lines = GetUISystem()->GetImageSrc();
  qvk::CNFont* font = GetWindowFont();
  const int top = client.top, height = client.bottom - client.top, margin = Metric(GWM_TEXT_MARGIN);
  const bool imageLines = m_nLineStyle == kImageLines;
  int x = client.left;
  for (int i = 0; i < GetColumnCount(); ++i) {
    const CGWHeaderColumn& column = m_Columns[size_t(i)];
    const int h = (GetExStyle() & GWHL_EX_NOHEADER) ? 0 : column.m_nHeaderHeight;
    const RECT cell{x, top, x + column.m_nWidth, top + h};
    const bool hot = i == m_nHotColumn;
    if (hot) set->FillRect(ctx, &cell, m_dwGridColor);
    // The strip starts below the header but gets the full client height, so it runs past the
    // bottom by h pixels. The viewport set in OnDraw cuts that off.
    set->FillRectXYWH(ctx, x, top + h, column.m_nWidth, height, hot ? m_dwHotColumnColor : m_dwColumnColor);
    if (h > 0) {
      if (column.m_dwFlags & GWHC_FLAG_TITLE) {
        set->FillRect(ctx, &cell, hot ? m_dwHotHeaderColor : m_dwHeaderColor);
        const RECT clip{cell.left, cell.top, cell.right - margin, cell.bottom};
        // Leaves the margin on both sides: with a margin of 3, a column of 80 has 74 pixels for
        // its title.
        const std::u16string title = FitText(column.m_strTitle.c_str(), column.m_nWidth - 2 * margin);
        if (!title.empty())
          font->DrawTextW(ctx->m_pd3dDevice, x + margin, top + 1, &clip, title.c_str(), -1, m_dwTextColor);
      }
      if (imageLines) {
        const RECT edge{x, top + h - 1, x + column.m_nWidth, top + h};
        lines->DrawImage(ctx, kLineAcross, &edge, nullptr);
      } else {
        set->DrawFrameRect(ctx, &cell, m_dwGridColor);
      }
    }
    if (!imageLines) {
      // Two pixels wide, one on each side of the column's left border.
      set->FillRectXYWH(ctx, x - 1, top, 2, height, m_dwGridColor);
    } else if (i > 0) {
      const RECT edge{x - 1, top, x, top + height};
      lines->DrawImage(ctx, kLineDown, &edge, nullptr);
    }
    if (m_bResizing && m_nPressColumn == i) {
      POINT drag = m_ptMouse;
      // m_ptMouse is kept in client coordinates, while drawing works in screen coordinates.
      ClientToScreen(&drag);
      set->FillRectXYWH(ctx, drag.x, top, 2, height, m_dwDragLineColor);
      if (column.m_dwFlags & GWHC_FLAG_TITLE)
        font->DrawTextW(ctx->m_pd3dDevice, drag.x - column.m_nWidth + 3 * margin, top + 1, nullptr,
                        column.m_strTitle.c_str(), -1, m_dwDragTextColor);
    }
    x += column.m_nWidth;
  }
  // The loop draws left borders only, so the right edge of the last column is closed here.
  if (!imageLines) set->FillRectXYWH(ctx, x - 1, top, 3, height, m_dwGridColor);
}

std::u16string CGWHeaderListCtrl::FitText(const char16_t* text, int width) const {
  // Only fixed columns shorten text with an ellipsis. Elsewhere the text stays whole and the clip
  // rectangle cuts it.
  if (!(GetExStyle() & GWHL_EX_FIXEDCOLUMNS)) return text;
  std::u16string out;
  EllipsizeText(&out, text, width, nullptr);
  return out;
}

void CGWHeaderListCtrl::DrawRowLine(CGWDrawContext* ctx, int left, int y, int width) {
  if (m_nLineStyle == kImageLines) {
    // y is the top of a row, so the line takes the last pixel of the row above. That is why
    // DrawBody needs one more call after its loop.
    const RECT line{left, y - 1, left + width, y};
    GetUISystem()->GetImageSrc()->DrawImage(ctx, kLineAcross, &line, nullptr);
    return;
  }
  GetUISystem()->GetRenderSet()->FillRectXYWH(ctx, left, y - 1, width, 1, m_dwRowLineColor);
}

void CGWHeaderListCtrl::DrawBody(CGWDrawContext* ctx, const RECT& client, const RECT& visible) {
  RECT header;
  GetHeaderRect(&header, nullptr);
  const int width = header.right;
  qvk::CNRect body(RECT{client.left, client.top + GetHeaderHeight(), client.left + width, client.bottom});
  if (!body.IntersectRect(&body, &visible)) return;
  CGWViewportScope scope(ctx, body);
  CGWRenderSet* set = GetUISystem()->GetRenderSet();
  int y = client.top + GetHeaderHeight();
  // Starts at the scroll position, which is the index of the first visible row, and goes on while
  // a row's top is inside the body, so a partly visible last row is drawn too.
  for (int row = GetScrollPos(GW_SB_VERT); row < GetRowCount() && y < body.bottom; ++row, y += m_nRowHeight) {
    if (row == m_nCurSel || IsMarked(row))
      set->FillRectXYWH(ctx, client.left, y, width, m_nRowHeight, m_dwSelectColor);
    // Painted after the selection colour, so it lies on top when the selected row is also under
    // the mouse.
    if (row == m_nHoverRow) set->FillRectXYWH(ctx, client.left, y, width, m_nRowHeight, m_dwHoverColor);
    DrawRowLine(ctx, client.left, y, width);
    int x = client.left;
    for (int column = 0; column < GetColumnCount() && x < body.right; ++column) {
      const RECT rc{x, y, x + m_Columns[size_t(column)].m_nWidth, y + m_nRowHeight};
      // Moved on before the visibility test, or a skipped cell would shift the ones to its right.
      x = rc.right;
      qvk::CNRect shown;
      if (!shown.IntersectRect(&rc, &body)) continue;
      CGWHeaderCellInfo cell;
      FillCell(&cell, row, column, rc, body);
      // The owner gets the address of the cell and may change it before it is drawn, or return
      // GW_RESULT_FAIL to suppress the standard drawing. The cell is a local, so its address must
      // not be kept.
      if (PostNotify(GetOwner(), GWHLN_DRAWCELL, uint32_t(row), reinterpret_cast<uintptr_t>(&cell), 0,
                     this) != GW_RESULT_FAIL)
        DrawCell(ctx, &cell, &body);
    }
  }
  DrawRowLine(ctx, client.left, y, width);
}

void CGWHeaderListCtrl::FillCell(CGWHeaderCellInfo* cell, int row, int column, const RECT& rc,
                                 const RECT& clip) {
  const CGWHeaderRow& r = m_Rows[size_t(row)];
  const std::u16string& text = r.m_Cells[size_t(column)];
  cell->m_nRow = row;
  cell->m_nColumn = column;
  cell->m_rcCell = rc;
  cell->m_rcClip = clip;
  // The first column shows either the row's icon or its check box, not both.
  const bool icon = column == 0 && !r.m_bHasCheck;
  cell->m_dwIconSet = icon ? r.m_dwIconSet : 0;
  cell->m_dwIconId = icon ? r.m_dwIconId : 0;
  cell->m_nCellHeight = m_nRowHeight;
  cell->m_nIconWidth = m_nIconWidth;
  cell->m_nIconHeight = m_nIconHeight;
  // Held in a member because the cell carries only a pointer to it. The next FillCell overwrites
  // the text, so the pointer is good for the current cell only.
  m_strCellText = text.substr(0, kCellTextMax);
  cell->m_pszText = m_strCellText.c_str();
  cell->m_dwTextColor = m_dwTextColor;
  cell->m_qwData = r.m_qwData;
  cell->m_dwAlign = m_Columns[size_t(column)].m_dwAlign;
  const bool check = column == 0 && r.m_bHasCheck;
  cell->m_bIsCheck = check ? 1 : 0;
  cell->m_bCheckShown = check ? r.m_bCheckShown : 0;
  cell->m_bChecked = check ? r.m_bChecked : 0;
}

void CGWHeaderListCtrl::DrawCell(CGWDrawContext* ctx, CGWHeaderCellInfo* cell, const RECT* clip) {
  qvk::CNFont* font = GetWindowFont();
  if (ctx == nullptr || cell == nullptr || font == nullptr) return;
  qvk::CNRect shown;
  // A null clip stands for the whole cell. A cell entirely outside the clip draws nothing.
  if (!shown.IntersectRect(&cell->m_rcCell, clip != nullptr ? clip : &cell->m_rcCell)) return;
  CGWViewportScope scope(ctx, shown);
  const RECT& rc = cell->m_rcCell;
  int iconOffset = 0;
  if (cell->m_dwIconSet != 0 && cell->m_dwIconId != 0 && CGWIconPainter::HasIconSet(cell->m_dwIconSet)) {
    // Centres the icon in the row: height 20 with an icon of 16 leaves 2 pixels above it.
    const int y = rc.top + (cell->m_nCellHeight - cell->m_nIconHeight) / 2;
    const RECT icon{rc.left + 2, y, rc.left + 2 + cell->m_nIconWidth, y + cell->m_nIconHeight};
    CGWIconPainter::DrawIcons(ctx, cell->m_dwIconSet, cell->m_dwIconId, 0, icon, cell->m_dwIconColor);
    // Two pixels of space on each side. A 16 wide icon gives 20, so the text box starts 22 pixels
    // from the cell's left edge.
    iconOffset = cell->m_nIconWidth + 4;
  }
  const RECT box{rc.left + 2 + iconOffset, rc.top, rc.right - 2, rc.bottom};
  if (cell->m_bIsCheck) {
    // A check cell whose box is hidden stays blank; its text is not drawn in its place.
    if (!cell->m_bCheckShown || qvk::CNRect(box).IsRectEmpty()) return;
    const SIZE size = CGWCheckMark::BoxSize(this);
    const RECT dst{box.left, box.top, box.left + size.cx, box.top + size.cy};
    GetImageSrc()->DrawImage(ctx, cell->m_bChecked ? kCheckOn : kCheckOff, &dst, nullptr);
    return;
  }
  if (cell->m_pszText == nullptr || cell->m_pszText[0] == 0) return;
  const std::u16string text = FitText(cell->m_pszText, box.right - box.left);
  // Right wins when both alignment bits are set; no bit means left.
  const uint32_t align = (cell->m_dwAlign & GWHC_ALIGN_RIGHT)    ? GW_TEXT_RIGHT
                         : (cell->m_dwAlign & GWHC_ALIGN_CENTER) ? 0
                                                                 : GW_TEXT_LEFT;
  RECT placed;
  const int first = CalcTextRect(&placed, &box, text.c_str(), int(text.size()), align);
  // Drawing starts at character first, so a negative value or one past the end leaves nothing to
  // draw.
  if (first < 0 || size_t(first) >= text.size()) return;
  font->DrawTextW(ctx->m_pd3dDevice, placed.left, placed.top, &shown, text.c_str() + first, -1,
                  cell->m_dwTextColor);
}
