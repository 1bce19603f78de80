/*
 * The drop-down list of a combo box: it keeps the entries, the selected one and the hot one under
 * the mouse, and opens, scrolls and draws itself. Each added entry runs UpdateListSize, which sets
 * window size, scroll bars and list rectangle together, and drawing and mouse handling rely on
 * that rectangle. The mouse moves only the hot entry; a release turns it into the selection, tells
 * the owner and, in drop-down style, closes the list. Open and Close are guarded by m_bOpen, as
 * several events may ask for closing.
 */
#include "CGWComboPopup.h"

#include "CGWEditCtrl.h"
#include "CGWOwnerDraw.h"
#include "CGWPtInRect.h"
#include "CGWRenderSet.h"
#include "CGWScrollBarCtrl.h"
#include "CGWUISystem.h"
#include "CGWViewportScope.h"

#include <DX9_CNDxGraphics.h>
#include <Sys_CNRect.h>
#include <ZivA_CNFont.h>

#include <algorithm>

namespace {

constexpr uint32_t kLeftButton = 1;
constexpr int kUiKeyUp = 14;
constexpr int kUiKeyDown = 15;
constexpr int kMarginXMetric = 58;
constexpr int kMarginYMetric = 59;
constexpr int kDefaultMaxHeight = 96;
constexpr int kPlainFontHeight = 12;

}  // namespace

// The combo box loads the whole table, the list only the part from kComboListPartsFrom on. An
// entry added or removed at the front shifts where the list starts.
const CGWSkinPartName kComboSkinParts[] = {
    {"GW_IMG_ID_COMBOBOX_BTN_OFF", 144},
    {"GW_IMG_ID_COMBOBOX_BTN_ON", 145},
    {"GW_IMG_IDX_BORDER_TL", 7},
    {"GW_IMG_IDX_BORDER_TT", 8},
    {"GW_IMG_IDX_BORDER_TR", 9},
    {"GW_IMG_IDX_BORDER_LL", 10},
    {"GW_IMG_IDX_BORDER_RR", 11},
    {"GW_IMG_IDX_BORDER_BL", 12},
    {"GW_IMG_IDX_BORDER_BB", 13},
    {"GW_IMG_IDX_BORDER_BR", 14},
    {"GW_IMG_IDX_BORDER_BR_NO_RESIZE", 15},
    {"GW_IMG_IDX_BORDER_CENTER", 16},
    {"dummy", CGWSkinPartName::kEnd},
};

int CGWComboPopup::LoadSkin(const char* bcvFile) {
  return LoadSkinImages(bcvFile, kComboSkinParts + kComboListPartsFrom);
}

int CGWComboPopup::OnCreate(const CGWCreateParams* params) {
  // All list state is reset before the base class creates the window, so a list created again
  // starts empty, closed and with no selection.
  m_nMaxItems = 65535;
  m_nCurSel = -1;
  qvk::CNFont* font = GetWindowFont();
  m_nItemHeight = font != nullptr ? font->GetPixelHeight() : kPlainFontHeight;
  m_nAddCount = 0;
  m_Items.clear();
  m_nHotItem = m_nMaxTextLen = 0;
  m_bOpen = false;
  m_Press.Drop();
  m_nMaxHeight = kDefaultMaxHeight;
  if (CGWBase::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  LayoutList();
  return GW_RESULT_HANDLED;
}

void CGWComboPopup::LayoutList() {
  RECT rc;
  // Taken for the current style and then drawn in by the margins on all four sides.
  GetClientRectForStyle(&rc, GetStyle());
  const int mx = Metric(kMarginXMetric), my = Metric(kMarginYMetric);
  m_rcList = {rc.left + mx, rc.top + my, rc.right - mx, rc.bottom - my};
}

int CGWComboPopup::OnResize(int w, int h) {
  const int r = CGWBase::OnResize(w, h);
  LayoutList();
  return r;
}

// ---- entries ----

void CGWComboPopup::AddString(const char16_t* text) {
  // A full list drops the text without telling the caller.
  if (static_cast<uint32_t>(GetCount()) >= m_nMaxItems) return;
  CElmItem item;
  item.SetText(text, m_dwTextColor);
  item.SetFontID(GetFontID());
  item.SetIndex(m_nAddCount++);
  m_nMaxTextLen =
      std::max(m_nMaxTextLen, static_cast<int>(std::char_traits<char16_t>::length(item.GetText())));
  m_Items.push_back(item);
  UpdateListSize();
  // The newest entry becomes the selected one: after the third, the add count is 3 and the
  // selection 2. A caller that wants another must call SetCurSel after filling the list.
  m_nCurSel = std::clamp(m_nAddCount - 1, 0, GetCount() - 1);
}

int CGWComboPopup::SetCurSel(int index) {
  // An index out of range goes to the nearest entry, so -1 selects the first one; only an empty
  // list has no selection.
  m_nCurSel = m_Items.empty() ? -1 : std::clamp(index, 0, GetCount() - 1);
  return m_nCurSel;
}

const CElmItem* CGWComboPopup::GetItem(int index) const {
  return index >= 0 && index < GetCount() ? &m_Items[size_t(index)] : nullptr;
}

uint32_t CGWComboPopup::GetItemData(int index) const {
  const CElmItem* item = GetItem(index);
  return item != nullptr ? item->GetWord1() : 0;
}

int CGWComboPopup::SetItemData(int index, uint32_t data) {
  if (GetItem(index) == nullptr) return -1;
  m_Items[size_t(index)].m_dwWord1 = data;
  return 0;
}

int CGWComboPopup::FindItemData(int after, uint32_t data) const {
  // The search starts behind the given index, so -1 covers the whole list, and passing the last
  // hit finds the next one.
  for (int i = std::max(after + 1, 0); i < GetCount(); ++i)
    if (m_Items[size_t(i)].GetWord1() == data) return i;
  return -1;
}

int CGWComboPopup::SetMinWidth(int width) {
  m_nMinWidth = width;
  UpdateListSize();
  return m_nMinWidth;
}

void CGWComboPopup::SetMaxHeight(int height) {
  m_nMaxHeight = height;
  UpdateListSize();
}

void CGWComboPopup::UpdateListSize() {
  const RECT& window = WindowRect();
  const int my = Metric(kMarginYMetric);
  // The current window width is the lower bound, so the list can grow here but not get narrower.
  const int width = std::max(m_nMinWidth + 2 * (Metric(GWM_TEXT_MARGIN) + Metric(kMarginXMetric)),
                             int(window.right - window.left));
  // With entries of 12 pixels and a margin of 2, five need 64, while ten would need 124 and are
  // held at a maximum of 96.
  const int height = std::min(m_nMaxHeight, m_nItemHeight * GetCount() + 2 * my);
  SetSize(width, height);
  // The bars as the entries need them, the list standing at its end.
  RECT client;
  GetClientRectForStyle(&client, GetStyle());
  // Only whole rows count: a client height of 96 less two margins of 2 leaves 92, or 7 rows of 12.
  // Ten entries then give a scroll range of 0 to 3.
  const int rows =
      m_nItemHeight > 0 ? std::max(int(client.bottom - client.top - 2 * my) / m_nItemHeight, 0) : 0;
  if (GetExStyle() & GWCBS_EX_AUTOVSCROLL) ShowScrollBar(GW_SB_VERT, rows < GetCount());
  if (GetStyle() & GWS_VSCROLL) {
    SetScrollPage(GW_SB_VERT, rows);
    SetScrollRange(GW_SB_VERT, 0, std::max(GetCount() - rows, 0));
    SetScrollPos(GW_SB_VERT, GetCount() - rows);
  }
  qvk::CNFont* font = GetWindowFont();
  const int charWidth = font != nullptr ? font->GetWidth() : 0;
  // Without any text both sides of the test below are 0, so the horizontal bar stays hidden.
  const int columns = m_nMaxTextLen != 0 && charWidth > 0 ? int(client.right - client.left) / charWidth : 0;
  if (GetExStyle() & GWCBS_EX_AUTOHSCROLL) ShowScrollBar(GW_SB_HORZ, columns < m_nMaxTextLen);
  if (GetStyle() & GWS_HSCROLL) {
    SetScrollPage(GW_SB_HORZ, columns);
    SetScrollRange(GW_SB_HORZ, 0, std::max(m_nMaxTextLen - columns, 0));
  }
  LayoutList();
  LayoutScrollBars();
}

void CGWComboPopup::MakeVisible(int index) {
  // No selection counts as the first entry, so opening a filled list always has a hot entry.
  if (index == -1) index = 0;
  if (m_Items.empty() || index < 0 || index >= GetCount()) return;
  m_nHotItem = index;
  const int top = GetScrollPos(GW_SB_VERT);
  // Scrolls only when the entry is out of view, and then puts it in the top row: with 7 rows from
  // entry 3 on, entry 5 moves nothing, entry 1 scrolls to 1.
  if (IsScrollBarVisible(GW_SB_VERT) && (index < top || index >= top + GetScrollPage(GW_SB_VERT)))
    SetScrollPos(GW_SB_VERT, index);
}

// ---- open and close ----

void CGWComboPopup::Open() {
  m_bOpen = true;
  PostNotify(GetOwner(), GWCBN_OPENED, 0, 0, 0, this);
  ShowWindow(GW_SW_NORMAL);
  // Has to come before MakeVisible, as it leaves the list scrolled to its end, and the selected
  // entry is then looked for from there.
  UpdateListSize();
  MakeVisible(m_nCurSel);
  if (GetUISystem() != nullptr) GetUISystem()->SetFocus(this);
}

void CGWComboPopup::Close() {
  if (!m_bOpen) return;
  // Cleared before the window is hidden, so a focus or activation change caused by hiding finds
  // the list closed and the owner gets one notice per opening.
  m_bOpen = false;
  ShowWindow(GW_SW_HIDE);
  PostNotify(GetOwner(), GWCBN_CLOSED, 0, 0, 0, this);
}

int CGWComboPopup::OnKillFocus(CGWBase* next) {
  // The box is excepted because its own button handling closes an open list; closed here first,
  // the list would be opened again by that same click.
  if (next != this && next != GetParent() && next != GetScrollBarCtrl(GW_SB_VERT)) Close();
  return GW_RESULT_HANDLED;
}

int CGWComboPopup::OnActivate(bool active) {
  if (!active) Close();
  return CGWBase::OnActivate(active);
}

// ---- mouse and keys ----

void CGWComboPopup::TrackHot(int x, int y) {
  if (!GWPtInRect(m_rcList, POINT{x, y})) return;
  const int row = y / GetFontHeight() + (IsScrollBarVisible(GW_SB_VERT) ? GetScrollPos(GW_SB_VERT) : 0);
  // The owner hears of a hot entry only when it changes, not on each mouse move.
  if (row == m_nHotItem) return;
  m_nHotItem = row;
  PostNotify(GetOwner(), GWCBN_HOT, uintptr_t(row), 0, 0, this);
}

int CGWComboPopup::OnMouseMove(uint32_t keys, int x, int y) {
  TrackHot(x, y);
  return CGWBase::OnMouseMove(keys, x, y);
}

int CGWComboPopup::OnButtonDown(uint32_t buttons, uint32_t keys, int x, int y) {
  CGWUISystem* ui = GetUISystem();
  // A press is taken only for the left button, inside the list, and while no window holds the
  // mouse.
  if (buttons != kLeftButton || ui == nullptr || ui->GetCapture() != nullptr || m_Press.IsHeld() ||
      !GWPtInRect(m_rcList, POINT{x, y})) {
    return CGWBase::OnButtonDown(buttons, keys, x, y);
  }
  // Makes the entry under the pointer hot even if no mouse move came before the press.
  TrackHot(x, y);
  m_Press.Begin(this, buttons);
  return GW_RESULT_HANDLED;
}

int CGWComboPopup::OnButtonUp(uint32_t buttons, uint32_t keys, int x, int y) {
  if (!m_Press.End(this, buttons)) return CGWBase::OnButtonUp(buttons, keys, x, y);
  // Picks the hot entry; SetCurSel pulls a row past the end back to the last entry, so the notice
  // must carry m_nCurSel and not the hot row.
  SetCurSel(m_nHotItem);
  PostNotify(GetOwner(), GWCBN_PICKED, static_cast<uint32_t>(m_nCurSel), 0, 0, this);
  if (GetExStyle() & GWCBS_EX_DROPDOWN) Close();
  return GW_RESULT_HANDLED;
}

void CGWComboPopup::OnCaptureLost(CGWBase* window) {
  m_Press.Drop();
  CGWBase::OnCaptureLost(window);
}

void CGWComboPopup::MoveSel(int key) {
  if (m_Items.empty()) return;
  // SetCurSel keeps the step inside the list, so the selection stops at either end and does not
  // wrap.
  if (key == kUiKeyUp) SetCurSel(m_nCurSel - 1);
  if (key == kUiKeyDown) SetCurSel(m_nCurSel + 1);
}

int CGWComboPopup::OnKeyDown(int key, uint32_t mods) {
  // Taken here: passed on, the box would move the selection a second time.
  if (key != kUiKeyUp && key != kUiKeyDown) return CGWBase::OnKeyDown(key, mods);
  MoveSel(key);
  return GW_RESULT_HANDLED;
}

// ---- drawing ----

int CGWComboPopup::OnDraw(CGWDrawContext* ctx, uint32_t value) {
  if (GWPostOwnerDraw(this, GWCBN_LISTOWNERDRAW, ctx, value, 0)) return GW_RESULT_HANDLED;
  const RECT& visible = VisibleClientRect();
  qvk::CNFont* font = GetWindowFont();
  // The item height is a divisor and the step of the loop below, so zero must not get past here.
  if (!ClientShown(ctx) || font == nullptr || m_nItemHeight <= 0) return GW_RESULT_HANDLED;
  CGWViewportScope scope(ctx, visible);
  CGWEditCtrl::DrawNinePart(ctx, &WindowRect(), GetImageSrc(), nullptr, false);
  RECT list = m_rcList;
  ClientToScreenRect(&list);
  const int height = list.bottom - list.top;
  const int top = GetScrollPos(GW_SB_VERT);
  const bool scrolled = IsScrollBarVisible(GW_SB_VERT) && GetCount() > GetScrollPage(GW_SB_VERT);
  int first = scrolled ? top : 0;
  int y = list.top;
  if (scrolled && top >= GetScrollMax(GW_SB_VERT) && height % m_nItemHeight) {
    // At the end the last entry ends on the bottom edge: one more row shows above, cut.
    --first;
    // For a height of 90 and rows of 12 the remainder is 6: drawing starts 6 pixels above the
    // list, and eight rows end exactly at its bottom edge.
    y -= m_nItemHeight - height % m_nItemHeight;
  }
  const int margin = Metric(GWM_TEXT_MARGIN);
  for (int i = std::max(first, 0); i < GetCount() && y < list.bottom; ++i, y += m_nItemHeight) {
    const CElmItem& item = m_Items[size_t(i)];
    const int x = list.left + margin;
    uint32_t colour = item.GetColor();
    if (i == m_nHotItem && GetUISystem() != nullptr) {
      // The bar begins 2 pixels left of the text and ends as far from the right edge: with a
      // margin of 4 and a list 100 wide it runs from 2 to 98.
      const int w = list.right - list.left + 2 * (2 - margin);
      GetUISystem()->GetRenderSet()->FillRectXYWH(ctx, x - 2, y, w, font->GetPixelHeight(), m_dwHotBackColor);
      colour = m_dwHotTextColor;
    }
    // From the horizontal scroll position on, as many characters as fit the list.
    const int skip = GetScrollPos(GW_SB_HORZ);
    const int length = static_cast<int>(std::char_traits<char16_t>::length(item.GetText()));
    // An entry that ends before the horizontal scroll position has no text left to show.
    if (length <= skip) continue;
    const char16_t* text = item.GetText() + std::max(skip, 0);
    const int fit = font->CountFitW(list.right - list.left, text, length - std::max(skip, 0), 0);
    if (fit > 0) font->DrawTextW(ctx->m_pd3dDevice, x, y, &visible, text, fit, colour);
  }
  return GW_RESULT_HANDLED;
}
