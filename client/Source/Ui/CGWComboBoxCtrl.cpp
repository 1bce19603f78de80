/*
 * A combo box made of two windows: the box itself, which shows the selected text and the drop
 * button, and m_Popup, which holds the entries, the selection and the open state. OnCreate makes
 * the list once and hides it; after that a click opens or closes it, and Layout puts it below or
 * above the box. The list posts its notices to the box, which is its owner, and the box passes
 * them on to its own owner. Loss of focus or activation, or a hidden parent, closes the list.
 */
#include "CGWComboBoxCtrl.h"

#include "CGWEditCtrl.h"
#include "CGWImageSrcManager.h"
#include "CGWOwnerDraw.h"
#include "CGWScrollBarCtrl.h"
#include "CGWUISystem.h"
#include "CGWViewportScope.h"

#include <DX9_CNDxGraphics.h>
#include <Sys_CNRect.h>
#include <ZivA_CNFont.h>

namespace {

constexpr int kButtonWidthMetric = 55;
constexpr int kButtonHeightMetric = 56;
constexpr int kTextTopMetric = 57;
constexpr int kListHeight = 96;
constexpr uint32_t kListStyle = GWS_VSCROLL | GWS_VISIBLE | GWS_POPUP;
constexpr uint32_t kButtonUp = 144;
constexpr uint32_t kButtonDown = 145;
constexpr uint32_t kTextColor = 0xFF000000;

}  // namespace

int CGWComboBoxCtrl::LoadSkin(const char* bcvFile) {
  return LoadSkinImages(bcvFile, kComboSkinParts);
}

int CGWComboBoxCtrl::OnCreate(const CGWCreateParams* params) {
  if (CGWBase::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  RECT client;
  GetClientRect(&client);
  if (!m_Popup.Create(GetUISystem(), u"combo popup", 0, client.bottom + 1, client.right, kListHeight,
                      kListStyle, GetExStyle(), this, nullptr, 0, 0, 0)) {
    return GW_RESULT_FAIL;
  }
  // The list style includes GWS_VISIBLE, so the list must be hidden until the first click opens
  // it.
  m_Popup.ShowWindow(GW_SW_HIDE);
  Layout();
  ClearForwardCodes();
  // The loop takes in each value from GWCBN_CLOSED to GWCBN_PICKED, so a code inserted between
  // them is forwarded too.
  for (uint32_t code = GWCBN_CLOSED; code <= GWCBN_PICKED; ++code) AddForwardCode(int(code));
  if (!(GetExStyle() & GWCBS_EX_OWNSKIN)) {
    // Box and list are separate windows, and each loads its own parts from the same file.
    SetSkin("ui\\comboboxctrl.bcv");
    m_Popup.SetSkin("ui\\comboboxctrl.bcv");
  }
  return GW_RESULT_HANDLED;
}

void CGWComboBoxCtrl::Layout() {
  RECT client;
  GetClientRect(&client);
  const int w = Metric(kButtonWidthMetric);
  m_rcButton = {client.right - w, client.top, client.right, client.top + Metric(kButtonHeightMetric)};
  // Only the drop button is placed while the list does not exist yet or the box is minimized.
  if (!m_Popup.IsCreated() || GetUISystem() == nullptr || (GetStyle() & GWS_MINIMIZED)) return;
  RECT screen;
  GetUISystem()->GetScreenRect(&screen);
  const RECT& list = m_Popup.WindowRect();
  const int listHeight = list.bottom - list.top;
  // On a screen shorter than the list neither side fits, and the list stays where it was.
  if (screen.bottom - screen.top < listHeight) return;
  // On a screen ending at 600 with a list of 96, a box ending at 500 leaves 100 and the list goes
  // below; one ending at 504 leaves 96, which is not more, so the list goes to -97, one pixel
  // clear above the box.
  const bool roomBelow = screen.bottom - WindowRect().bottom > listHeight;
  m_Popup.SetWindowPos(0, roomBelow ? client.bottom + 1 : -listHeight - 1, 0, 0, GW_SWP_NOSIZE);
}

int CGWComboBoxCtrl::OnResize(int w, int h) {
  const int r = CGWBase::OnResize(w, h);
  Layout();
  return r;
}

int CGWComboBoxCtrl::OnMoveTo(int x, int y) {
  const int r = CGWBase::OnMoveTo(x, y);
  Layout();
  return r;
}

// ---- mouse and keys ----

int CGWComboBoxCtrl::OnButtonDown(uint32_t buttons, uint32_t keys, int x, int y) {
  if (m_Press.Begin(this, buttons)) return GW_RESULT_HANDLED;
  return CGWBase::OnButtonDown(buttons, keys, x, y);
}

int CGWComboBoxCtrl::OnButtonUp(uint32_t buttons, uint32_t keys, int x, int y) {
  if (!m_Press.End(this, buttons)) return CGWBase::OnButtonUp(buttons, keys, x, y);
  if (GetExStyle() & GWCBS_EX_DROPDOWN) {
    if (m_Popup.IsOpen()) {
      m_Popup.Close();
    } else {
      // Placed afresh before opening, since entries added after the last layout may have changed
      // the list's height.
      Layout();
      m_Popup.Open();
    }
  }
  return GW_RESULT_HANDLED;
}

void CGWComboBoxCtrl::OnCaptureLost(CGWBase* window) {
  m_Press.Drop();
  CGWBase::OnCaptureLost(window);
}

int CGWComboBoxCtrl::OnKeyDown(int key, uint32_t mods) {
  // Works with the list closed too, so the up and down keys step through the entries in the box.
  m_Popup.MoveSel(key);
  return CGWBase::OnKeyDown(key, mods);
}

// ---- focus and visibility ----

int CGWComboBoxCtrl::OnSetFocus(CGWBase* previous) {
  // Focus coming back from the list's scroll bar never left the combo as the owner sees it, so it
  // is not told. The null test keeps a missing scroll bar from matching a missing previous window.
  if (previous == nullptr || previous != m_Popup.GetScrollBarCtrl(GW_SB_VERT))
    PostNotify(GetOwner(), GWCBN_SETFOCUS, 0, 0, 0, this);
  return CGWBase::OnSetFocus(previous);
}

int CGWComboBoxCtrl::OnKillFocus(CGWBase* next) {
  // Moving to the list's scroll bar keeps the list open and is no focus change to tell.
  if (next != nullptr && next == m_Popup.GetScrollBarCtrl(GW_SB_VERT)) return CGWBase::OnKillFocus(next);
  // Opening the list moves the focus to it, so the list itself must not count as a reason to
  // close.
  if (next != this && next != &m_Popup && (GetExStyle() & GWCBS_EX_DROPDOWN)) m_Popup.Close();
  PostNotify(GetOwner(), GWCBN_KILLFOCUS, 0, 0, 0, this);
  return CGWBase::OnKillFocus(next);
}

int CGWComboBoxCtrl::OnActivate(bool active) {
  if (!active) m_Popup.Close();
  return CGWBase::OnActivate(active);
}

int CGWComboBoxCtrl::OnParentShow(bool shown) {
  if (!shown) m_Popup.Close();
  return CGWBase::OnParentShow(shown);
}

int CGWComboBoxCtrl::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  // The list asks its owner, this box, to draw it; the request goes on to the box's owner with the
  // box as sender. Other codes take the base path.
  if (code != GWCBN_LISTOWNERDRAW) return CGWBase::OnCommand(code, a, b, c, sender);
  if (GetOwner() != nullptr) PostNotify(GetOwner(), code, a, b, c, this);
  return GW_RESULT_HANDLED;
}

// ---- drawing ----

int CGWComboBoxCtrl::OnDraw(CGWDrawContext* ctx, uint32_t value) {
  if (GWPostOwnerDraw(this, GWCBN_OWNERDRAW, ctx, value, 0)) return GW_RESULT_HANDLED;
  const RECT& client = ClientRectScreen();
  const RECT& visible = VisibleClientRect();
  if (!ClientShown(ctx)) return GW_RESULT_HANDLED;
  CGWViewportScope scope(ctx, visible);
  CGWImageSrcManager* images = GetImageSrc();
  CGWEditCtrl::DrawNinePart(ctx, &WindowRect(), images, nullptr, false);
  RECT button = m_rcButton;
  ClientToScreenRect(&button);
  const uint32_t id = m_Popup.IsOpen() ? kButtonDown : kButtonUp;
  images->DrawImageAt(ctx, id, button.left, button.top);
  RECT clip = visible;
  // Cut by the button's width, so a long entry does not run under the drop button.
  clip.right -= button.right - button.left;
  // With no selection the index is -1, GetItem answers null and the box stays without text.
  const CElmItem* item = m_Popup.GetItem(m_Popup.GetCurSel());
  qvk::CNFont* font = GetWindowFont();
  if (item != nullptr && font != nullptr)
    font->DrawTextW(ctx->m_pd3dDevice, client.left + Metric(GWM_TEXT_MARGIN),
                    client.top + Metric(kTextTopMetric), &clip, item->GetText(), -1, kTextColor);
  return GW_RESULT_HANDLED;
}
