#include "CGWComboPopup.h"

#include "CGWOwnerDraw.h"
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
constexpr int kUiKeyUp = 14;
constexpr int kUiKeyDown = 15;
constexpr int kMarginXMetric = 58;
constexpr int kMarginYMetric = 59;
constexpr int kDefaultMaxHeight = 96;
constexpr int kPlainFontHeight = 12;

}  // namespace

int CGWComboPopup::OnCreate(const CGWCreateParams* params) {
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
  if (static_cast<uint32_t>(GetCount()) >= m_nMaxItems) return;
  CElmItem item;
  item.SetText(text, m_dwTextColor);
  item.SetFontID(GetFontID());
  item.SetIndex(m_nAddCount++);
  m_nMaxTextLen =
      std::max(m_nMaxTextLen, static_cast<int>(std::char_traits<char16_t>::length(item.GetText())));
  m_Items.push_back(item);
  UpdateListSize();
  m_nCurSel = std::clamp(m_nAddCount - 1, 0, GetCount() - 1);
}

int CGWComboPopup::SetCurSel(int index) {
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
  const int width = std::max(m_nMinWidth + 2 * (Metric(GWM_TEXT_MARGIN) + Metric(kMarginXMetric)),
                             int(window.right - window.left));
  const int height = std::min(m_nMaxHeight, m_nItemHeight * GetCount() + 2 * my);
  SetSize(width, height);
  // The bar shows while the entries do not fit; the list stands at its end.
  RECT client;
  GetClientRectForStyle(&client, GetStyle() & ~GWS_VSCROLL);
  int rows = m_nItemHeight > 0 ? (client.bottom - client.top - 2 * my) / m_nItemHeight : 0;
  if (GetExStyle() & GWCBS_EX_AUTOVSCROLL) {
    const uint32_t style = rows < GetCount() ? (GetStyle() | GWS_VSCROLL) : (GetStyle() & ~GWS_VSCROLL);
    if (style != GetStyle()) {
      SetStyleWord(style);
      UpdateVisibleRects(true);
      LayoutList();
    }
  }
  m_nPage = std::max(rows, 0);
  m_nTopRow = (GetStyle() & GWS_VSCROLL) && GetCount() > m_nPage ? GetCount() - m_nPage : 0;
}

void CGWComboPopup::MakeVisible(int index) {
  if (index == -1) index = 0;
  if (m_Items.empty() || index < 0 || index >= GetCount()) return;
  m_nHotItem = index;
  if ((GetStyle() & GWS_VSCROLL) && (index < m_nTopRow || index >= m_nTopRow + m_nPage))
    m_nTopRow = std::clamp(index, 0, std::max(GetCount() - m_nPage, 0));
}

// ---- open and close ----

void CGWComboPopup::Open() {
  m_bOpen = true;
  PostNotify(GetOwner(), GWCBN_OPENED, 0, 0, 0, this);
  ShowWindow(GW_SW_NORMAL);
  UpdateListSize();
  MakeVisible(m_nCurSel);
  if (GetUISystem() != nullptr) GetUISystem()->SetFocus(this);
}

void CGWComboPopup::Close() {
  if (!m_bOpen) return;
  m_bOpen = false;
  ShowWindow(GW_SW_HIDE);
  PostNotify(GetOwner(), GWCBN_CLOSED, 0, 0, 0, this);
}

int CGWComboPopup::OnKillFocus(CGWBase* next) {
  if (next != this && next != GetParent()) Close();
  return GW_RESULT_HANDLED;
}

int CGWComboPopup::OnActivate(bool active) {
  if (!active) Close();
  return CGWBase::OnActivate(active);
}

// ---- mouse and keys ----

void CGWComboPopup::TrackHot(int x, int y) {
  if (!GWPtInRect(m_rcList, POINT{x, y}) || m_nItemHeight <= 0) return;
  const int row = y / m_nItemHeight + ((GetStyle() & GWS_VSCROLL) ? m_nTopRow : 0);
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
  if (buttons != kLeftButton || ui == nullptr || ui->GetCapture() != nullptr || m_Press.IsHeld() ||
      !GWPtInRect(m_rcList, POINT{x, y})) {
    return CGWBase::OnButtonDown(buttons, keys, x, y);
  }
  TrackHot(x, y);
  m_Press.Begin(this, buttons);
  return GW_RESULT_HANDLED;
}

int CGWComboPopup::OnButtonUp(uint32_t buttons, uint32_t keys, int x, int y) {
  if (!m_Press.End(this, buttons)) return CGWBase::OnButtonUp(buttons, keys, x, y);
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
  if (ctx == nullptr || font == nullptr || qvk::CNRect(ClientRectScreen()).IsRectEmpty() ||
      qvk::CNRect(visible).IsRectEmpty() || m_nItemHeight <= 0)
    return GW_RESULT_HANDLED;
  CGWViewportScope scope(ctx, visible);
  RECT list = m_rcList;
  ClientToScreenRect(&list);
  const int height = list.bottom - list.top;
  const bool scrolled = (GetStyle() & GWS_VSCROLL) && GetCount() > m_nPage;
  int first = scrolled ? m_nTopRow : 0;
  int y = list.top;
  if (scrolled && m_nTopRow >= GetCount() - m_nPage && height % m_nItemHeight) {
    // At the end the last entry ends on the bottom edge: one more row shows above, cut.
    --first;
    y -= m_nItemHeight - height % m_nItemHeight;
  }
  const int margin = Metric(GWM_TEXT_MARGIN);
  for (int i = std::max(first, 0); i < GetCount() && y < list.bottom; ++i, y += m_nItemHeight) {
    const CElmItem& item = m_Items[size_t(i)];
    const int x = list.left + margin;
    uint32_t colour = item.GetColor();
    if (i == m_nHotItem && GetUISystem() != nullptr) {
      const int w = list.right - list.left + 2 * (2 - margin);
      GetUISystem()->GetRenderSet()->FillRectXYWH(ctx, x - 2, y, w, font->GetPixelHeight(), m_dwHotBackColor);
      colour = m_dwHotTextColor;
    }
    const char16_t* text = item.GetText();
    const int length = static_cast<int>(std::char_traits<char16_t>::length(text));
    const int fit = font->CountFitW(list.right - list.left, text, length, 0);
    if (fit > 0) font->DrawTextW(ctx->m_pd3dDevice, x, y, &visible, text, fit, colour);
  }
  return GW_RESULT_HANDLED;
}
