/*
 * Keeps a tree of windows and carries messages, mouse input and frame drawing through it. Create
 * links a window to its parent and the UI system; destroying runs message 3, which detaches it and
 * its descendants, then message 4, which may delete it. SendMessage leads to WindowProc and
 * PostNotify to OnCommand, both at once and not from a queue, so a handler may change the tree
 * while a caller is still walking it. Rectangles are held in screen coordinates, so a move has to
 * shift the children too. Drags live in the shared CGWUISystem and run from OnNcButtonDown through
 * DragTo to OnButtonUp.
 */
#include "CGWBase.h"

#include "CGWScrollBarCtrl.h"
#include "CGWUISystem.h"
#include "CGWViewportScope.h"

#include <Bas_GNStr.h>
#include <DX9_CNDxGraphics.h>
#include <Sys_CNRect.h>
#include <ZivA_CNFontManager.h>
#include <ZivA_CNGameInterfaceX.h>

#include <algorithm>
#include <vector>

namespace {

// Taken out of the style when m_rcClient is computed, so that rectangle still includes the space
// of the scroll bars; GetClientRectForStyle and GetVisibleClientRect subtract it.
constexpr uint32_t kScrollBits = GWS_VSCROLL | GWS_HSCROLL;
// A CGWBase pointer may also carry a small route number; values up to this one are routes and must
// not be dereferenced.
constexpr uintptr_t kLastRoute = GW_ROUTE_CHILDREN_BACK_NOTIFY;
constexpr uint32_t kToolTipMessage = 43;
constexpr int kToolTipControl = 16;  // control type of the tooltip window
constexpr int kScrollBarType = 7;

// The left and top edges belong to the rectangle, the right and bottom ones do not: 0 to 10 holds
// 9 but not 10, so two windows side by side never share a point.
bool PtIn(const RECT& rc, const POINT& pt) {
  return pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom;
}

void Offset(RECT* rc, int dx, int dy) {
  rc->left += dx, rc->right += dx, rc->top += dy, rc->bottom += dy;
}

RECT Intersect(const RECT& a, const RECT& b) {
  qvk::CNRect out;
  out.IntersectRect(&a, &b);
  return out;
}

// Handlers may change a child list while it is walked.
std::vector<CGWBase*> Snapshot(const std::list<CGWBase*>& list) {
  return {list.begin(), list.end()};
}

}  // namespace

// Out of line: the scroll-bar members are only declared in the header.
CGWBase::CGWBase() = default;
CGWBase::~CGWBase() = default;

// Before a UI system is attached the answer comes from a default table, so the size code works
// without one.
int CGWBase::Metric(int index) const {
  static const CGWMetrics kDefaults(0, 0);
  return m_pUISystem ? m_pUISystem->GetMetric(index) : kDefaults.GetMetric(index);
}

// ---- creation and destruction ----

bool CGWBase::Create(CGWUISystem* ui, const char16_t* text, int x, int y, int w, int h, uint32_t style,
                     uint32_t exStyle, CGWBase* parent, CGWBase* owner, uint32_t ctrlID, uint32_t param,
                     uint32_t id) {
  if (m_bCreated) return false;
  m_pUISystem = ui;
  m_bDestroying = 0;
  m_nDrawWait = 0;
  m_strText = text ? text : u"";
  if (parent == nullptr && ui != nullptr) parent = ui->GetDesktop();
  CGWCreateParams cp;
  cp.m_pParent = parent;
  cp.m_pOwner = owner;
  const RECT origin = parent ? parent->m_rcClient : RECT{0, 0, 0, 0};
  // x and y count from the parent's client corner: with that at (100, 50), x = 7, y = 13, w = 20
  // and h = 10 give the screen rectangle 107, 63, 127, 73.
  cp.m_rcWindow = {origin.left + x, origin.top + y, origin.left + x + w, origin.top + y + h};
  cp.m_dwStyle = style;
  cp.m_dwExStyle = exStyle;
  cp.m_dwCtrlID = ctrlID;
  cp.m_dwParam = param;
  m_nFontID = static_cast<uint32_t>(Metric(GWM_DEFAULT_FONT));
  // Runs before anything is linked, so a refusal leaves nothing to undo. It may change cp, hence
  // parent and owner are read from cp afterwards and not from the arguments.
  if (!PreCreateWindow(&cp)) return false;
  if (cp.m_pParent) cp.m_pParent->InsertChild(GW_ROUTE_TOPLEVEL, this);
  m_bInUpdateList = 0;
  m_pParent = cp.m_pParent;
  m_pOwner = cp.m_pOwner ? cp.m_pOwner : cp.m_pParent;
  // Has to exist before OnNcCreate, whose PlaceParts does nothing without it.
  m_pUIObject = std::make_unique<CGWUIObject>();
  if (OnNcCreate(&cp) == GW_RESULT_FAIL || OnCreate(&cp) == GW_RESULT_FAIL) {
    // OnCreate may have made children and joined lists before it failed: a
    // caller deleting the window must leave nothing behind in the UI system.
    m_bDestroying = 1;
    LeaveUISystem();
    // Called directly and not through message 4, so PostNcDestroy does not delete the window:
    // after a false answer the caller still owns it.
    CGWBase::OnNcDestroy();
    m_bDestroying = 0;
    return false;
  }
  if (ui && (m_dwStyle & GWS_POPUP)) ui->AddPopup(this);
  if (ui && (m_dwStyle & GWS_MODAL)) ui->AddModal(this);
  m_dwID = id;
  // Set late on purpose of order: until then DestroyWindow and OnDestroy refuse, so a window
  // cannot be destroyed from inside its own OnCreate.
  m_bCreated = 1;
  ApplySkin();
  return true;
}

bool CGWBase::InitScreenWindow(CGWUISystem* ui, int x, int y, int w, int h, uint32_t style) {
  m_pUISystem = ui;
  m_pParent = nullptr;
  m_pOwner = nullptr;
  m_dwStyle = style | GWS_SCREENCOORD;
  m_rcWindow = {x, y, x + w, y + h};
  m_rcClient = m_rcWindow;
  m_strText = u"screen window";
  m_pUIObject = std::make_unique<CGWUIObject>();
  m_nFontID = static_cast<uint32_t>(Metric(GWM_DEFAULT_FONT));
  UpdateVisibleRects(false);
  m_bCreated = 1;
  return true;
}

// For the desktop nothing is sent, though the answer is still true. Message 3 may end in delete,
// so no member is touched after it, and a caller must not use a window that deletes itself any
// more.
bool CGWBase::DestroyWindow() {
  if (!m_bCreated) return false;
  if (!IsDesktop()) SendMessage(this, 3, 0, 0, 0);
  return true;
}

// The order counts: CalcClientRect works from the styles and the window rectangle,
// UpdateVisibleRects clips the result by the parent that Create has set, and PlaceParts measures
// the window rectangle.
int CGWBase::OnNcCreate(const CGWCreateParams* params) {
  m_dwStyle = params->m_dwStyle;
  m_dwExStyle = params->m_dwExStyle;
  m_dwCtrlID = params->m_dwCtrlID;
  m_rcWindow = params->m_rcWindow;
  CalcClientRect(&m_rcClient, &m_rcWindow, m_dwStyle & ~kScrollBits, m_dwExStyle);
  UpdateVisibleRects(false);
  PlaceParts();
  return GW_RESULT_HANDLED;
}

// Leaves the destroying to the UI system for later, since the handler that asked for it may still
// be running on this window.
int CGWBase::OnClose() {
  if (m_pUISystem) m_pUISystem->DestroyWindowLater(this);
  return GW_RESULT_HANDLED;
}

// The flag is raised before anything is detached, so a second call from a handler on the way is
// refused, and the focus search in LeaveUISystem passes over windows that are going.
int CGWBase::OnDestroy() {
  if (!m_bCreated || m_bDestroying) return GW_RESULT_FAIL;
  m_bDestroying = 1;
  LeaveUISystem();
  SendMessage(this, 4, 0, 0, 0);  // may delete this window
  return GW_RESULT_HANDLED;
}

void CGWBase::LeaveUISystem() {
  CGWUISystem* ui = m_pUISystem;
  if (ui && ui->GetCapture() == this) {
    if (ui->GetDragMode() != CGWUISystem::kDragNone) {
      ui->EndDragMode(this);
    } else {
      ui->ReleaseCapture();
    }
  }
  if (ui && ui->GetActiveWindow() == this) ui->ActivateWindow(ui->GetDesktop());
  SendMessage(GWRouteTarget(GW_ROUTE_DESCENDANTS), 3, 0, 0, 0);
  // The focus goes to the parent, or to its top-level window if the parent is itself being
  // destroyed, or to nobody when that one is going too. Closing a top-level window whose button
  // has the focus takes the last way.
  if (ui && ui->GetFocus() == this) {
    CGWBase* next = m_pParent;
    if (next && next->IsDestroying()) {
      CGWBase* top = ui->GetTopLevelWindow(next);
      next = (top && !top->IsDestroying()) ? top : nullptr;
    }
    ui->SetFocus(next);
  }
  // Tests what the window has joined and not its style: one whose creation failed may ask for a
  // list in its style without being in it.
  if (ui && (m_dwListFlags & GW_LIST_MODAL)) ui->RemoveModal(this);
  if (ui && (m_dwListFlags & GW_LIST_POPUP)) ui->RemovePopup(this);
  if (ui) ui->RemoveHotKey(this, 0, 0, 0);
  if (ui) ui->OnWindowDestroyed(this);
}

// Child pointers are dropped and not deleted here. Clearing m_bCreated lets the object go through
// Create again if it is not deleted.
int CGWBase::OnNcDestroy() {
  if (m_pParent) m_pParent->RemoveChild(this);
  if (m_pUISystem) m_pUISystem->ForgetWindow(this);
  m_pParent = nullptr;
  m_pOwner = nullptr;
  m_listChild.clear();
  m_pUIObject.reset();
  m_pImageSrc.reset();
  m_pVScroll.reset();
  m_pHScroll.reset();
  m_bCreated = 0;
  return GW_RESULT_HANDLED;
}

void CGWBase::PostNcDestroy() {
  if (m_bAutoDelete) delete this;
}

// ---- tree ----

bool CGWBase::IsDesktop() const {
  return m_pUISystem != nullptr && m_pUISystem->GetDesktop() == this;
}

bool CGWBase::IsTopLevel() const {
  return m_pParent != nullptr && m_pParent->IsDesktop();
}

// Climbs to the direct child of the desktop. Null for a window that is itself top-level, for a
// tree that is not under the desktop, and when the window found has GWS_CHILD.
CGWBase* CGWBase::GetTopLevelParent() const {
  if (m_pParent == nullptr || m_pParent->IsDesktop()) return nullptr;
  CGWBase* p = m_pParent;
  while (p->m_pParent && !p->m_pParent->IsDesktop()) p = p->m_pParent;
  if (p->m_pParent == nullptr || (p->m_dwStyle & GWS_CHILD)) return nullptr;
  return p;
}

bool CGWBase::IsSelfOrAncestorOf(const CGWBase* w) const {
  for (const CGWBase* p = w; p; p = p->m_pParent) {
    if (p == this) return true;
  }
  return false;
}

CGWBase* CGWBase::FindChildByCtrlID(uint32_t id) const {
  for (CGWBase* c : m_listChild) {
    if (c->m_dwCtrlID == id) return c;
  }
  return nullptr;
}

bool CGWBase::RemoveChild(CGWBase* child) {
  auto it = std::find(m_listChild.begin(), m_listChild.end(), child);
  if (child == nullptr || it == m_listChild.end()) return false;
  m_listChild.erase(it);
  return true;
}

// The list runs from front to back: ChildWindowFromPoint asks its first entry first. A child
// pushed to the end lies behind its siblings, and a sibling's pointer as where places the child
// just in front of that sibling.
bool CGWBase::InsertChild(uintptr_t where, CGWBase* child) {
  if (child == nullptr) return false;
  if (where == GW_ROUTE_TOPLEVEL) {
    auto it = m_listChild.begin();
    if (!(m_dwStyle & GWS_STAYFRONT)) {
      it = std::find_if(m_listChild.begin(), m_listChild.end(),
                        [](const CGWBase* c) { return !(c->m_dwStyle & GWS_STAYFRONT); });
    }
    m_listChild.insert(it, child);
  } else if (where == 0 || where == GW_ROUTE_CHILDREN_BACK) {
    m_listChild.push_back(child);
  } else {
    auto it = std::find(m_listChild.begin(), m_listChild.end(), reinterpret_cast<CGWBase*>(where));
    if (it != m_listChild.end()) m_listChild.insert(it, child);
  }
  return true;
}

bool CGWBase::BringChildToFront(CGWBase* child) {
  if (!IsCreated(child) || child->IsDestroying() || !RemoveChild(child)) return false;
  return InsertChild(GW_ROUTE_TOPLEVEL, child);
}

bool CGWBase::BringToFront() {
  return m_pParent != nullptr && m_pParent->BringChildToFront(this);
}

bool CGWBase::SendToBack() {
  if (!m_bCreated || m_pParent == nullptr || m_bDestroying) return false;
  m_pParent->RemoveChild(this);
  m_pParent->m_listChild.push_back(this);
  return true;
}

// ---- geometry ----

void CGWBase::GetClientRect(RECT* out) const {
  *out = {0, 0, m_rcClient.right - m_rcClient.left, m_rcClient.bottom - m_rcClient.top};
}

bool CGWBase::IsVisibleRectEmpty() const {
  return m_rcVisible.left >= m_rcVisible.right || m_rcVisible.top >= m_rcVisible.bottom;
}

// In client coordinates, for the style given and not the window's own, so a layout with bars can
// be worked out before the window has them. With a client area 200 wide and a bar width of 16,
// GWS_VSCROLL gives a right edge of 184.
void CGWBase::GetClientRectForStyle(RECT* out, uint32_t style) const {
  GetClientRect(out);
  if (style & GWS_VSCROLL) out->right -= Metric(GWM_BAR_W);
  if (style & GWS_HSCROLL) out->bottom -= Metric(GWM_BAR_H);
  if (m_dwExStyle & GWS_EX_VCAPTION) out->left = Metric(GWM_CAPTION_H);
  if (style & GWS_FACESTRIP) out->top = Metric(GWM_CAPTION_H);
}

void CGWBase::GetVisibleClientRect(RECT* out) const {
  *out = m_rcClient;
  if (m_dwStyle & GWS_VSCROLL) out->right -= Metric(GWM_BAR_W);
  if (m_dwStyle & GWS_HSCROLL) out->bottom -= Metric(GWM_BAR_H);
  if (m_pParent && !(m_dwStyle & GWS_POPUP)) *out = Intersect(*out, m_pParent->m_rcVisibleClient);
}

// The inner border counts only without GWS_BORDER. For a window from 0, 0 to 200, 100 with borders
// of 3 and a caption of 20, the height is 100 - 6 - 20 = 74, so the client runs from 23 to 97 down
// and from 3 to 197 across. Status bar and scroll bars are then cut off that.
void CGWBase::CalcClientRect(RECT* out, const RECT* window, uint32_t style, uint32_t exStyle) const {
  RECT rc = *window;
  if (style & GWS_BORDER) {
    const int bw = Metric(GWM_BORDER_W);
    const int bh = Metric(GWM_BORDER_H);
    int height = window->bottom - window->top - 2 * bh;
    rc.left += bw;
    rc.right -= bw;
    if (style & GWS_CAPTION) {
      rc.top += bh + Metric(GWM_CAPTION_H);
      height -= Metric(GWM_CAPTION_H);
    } else {
      rc.top += bw;
    }
    rc.bottom = rc.top + height;
  } else if (exStyle & GWS_EX_INNERBORDER) {
    rc.left += Metric(GWM_INNER_W);
    rc.right -= Metric(GWM_INNER_W);
    rc.top += Metric(GWM_INNER_H);
    rc.bottom -= Metric(GWM_INNER_H);
  }
  if (style & GWS_STATUSBAR) rc.bottom -= Metric(GWM_STATUSBAR_H);
  if (style & GWS_VSCROLL) rc.right -= Metric(GWM_BAR_W);
  if (style & GWS_HSCROLL) rc.bottom -= Metric(GWM_BAR_H);
  *out = rc;
}

// What shows of a minimised window: a horizontal caption keeps the full width and is caption + 1
// high, a vertical one keeps the full height. m_rcWindow is not changed, so the old size is still
// there when the window is restored.
void CGWBase::GetMinimizedFrameRect(RECT* out) const {
  const RECT& w = m_rcWindow;
  const int caption = Metric(GWM_CAPTION_H);
  if (m_dwExStyle & GWS_EX_VCAPTION) {
    *out = {w.left, w.top, w.left + caption + 2 * Metric(GWM_BORDER_H), w.bottom};
  } else {
    *out = {w.left, w.top, w.right, w.top + caption + 1};
  }
}

// Clips by the parent's visible client area, so the parent has to be up to date first, which is
// why the recursion runs downwards. Top-level windows and popups are not clipped. OnMoveTo passes
// false, since the children it moves next update their own rectangles.
void CGWBase::UpdateVisibleRects(bool recursive) {
  if (m_pParent == nullptr || IsDesktop() || m_pParent->IsDesktop() || (m_dwStyle & GWS_POPUP)) {
    m_rcVisible = m_rcWindow;
    m_rcVisibleClient = m_rcClient;
  } else {
    m_rcVisible = Intersect(m_rcWindow, m_pParent->m_rcVisibleClient);
    m_rcVisibleClient = Intersect(m_rcClient, m_pParent->m_rcVisibleClient);
  }
  if (!recursive) return;
  for (CGWBase* c : m_listChild) c->UpdateVisibleRects(true);
}

// m_rcClient is in screen coordinates, so its corner is the whole difference: with it at (100,
// 50), the screen point (110, 70) becomes (10, 20).
void CGWBase::ScreenToClientRect(RECT* rc) const {
  Offset(rc, -m_rcClient.left, -m_rcClient.top);
}
void CGWBase::ScreenToClient(POINT* pt) const {
  pt->x -= m_rcClient.left, pt->y -= m_rcClient.top;
}
void CGWBase::ScreenToClientRectCopy(RECT* out, const RECT* in) const {
  *out = *in, ScreenToClientRect(out);
}
void CGWBase::ScreenToClientPt(POINT* out, const POINT* in) const {
  *out = *in, ScreenToClient(out);
}
void CGWBase::ClientToScreenRect(RECT* rc) const {
  Offset(rc, m_rcClient.left, m_rcClient.top);
}
void CGWBase::ClientToScreen(POINT* pt) const {
  pt->x += m_rcClient.left, pt->y += m_rcClient.top;
}
void CGWBase::ClientToScreenRectCopy(RECT* out, const RECT* in) const {
  *out = *in, ClientToScreenRect(out);
}
void CGWBase::ClientToScreenPt(POINT* out, const POINT* in) const {
  *out = *in, ClientToScreen(out);
}

void CGWBase::SetWindowPos(int x, int y, int w, int h, uint32_t flags) {
  if (!(m_dwStyle & GWS_SCREENCOORD) && m_pParent) {
    x += m_pParent->m_rcClient.left;
    y += m_pParent->m_rcClient.top;
  }
  SetWindowPosScreen(x, y, w, h, flags);
}

void CGWBase::SetWindowPosScreen(int x, int y, int w, int h, uint32_t flags) {
  const bool heldOnScreen = IsTopLevel() || (m_dwStyle & GWS_OVERLAPPED);
  if (!(flags & GW_SWP_NOKEEPONSCREEN) && heldOnScreen) {
    // With GW_SWP_NOSIZE callers pass 0 for the size, so the current size is used for the screen
    // test.
    int shownW = (flags & GW_SWP_NOSIZE) ? m_rcWindow.right - m_rcWindow.left : w;
    int shownH = (flags & GW_SWP_NOSIZE) ? m_rcWindow.bottom - m_rcWindow.top : h;
    // A minimised window shows just its strip, so it may stand where its full size would not fit.
    if (m_dwStyle & GWS_MINIMIZED) {
      RECT frame;
      GetMinimizedFrameRect(&frame);
      if (m_dwExStyle & GWS_EX_VCAPTION) {
        shownW = frame.right - frame.left;
      } else {
        shownH = frame.bottom - frame.top;
      }
    }
    KeepInsideScreen(&x, &y, shownW, shownH, !(m_dwStyle & GWS_SCREENCOORD));
  }
  // Moving comes before resizing because OnResize counts from the window's left and top.
  if (!(flags & GW_SWP_NOMOVE)) OnMoveTo(x, y);
  if (!(flags & GW_SWP_NOSIZE)) OnResize(w, h);
  if (!(m_dwStyle & GWS_MINIMIZED)) {
    RelayoutParts(m_rcWindow.right - m_rcWindow.left, m_rcWindow.bottom - m_rcWindow.top);
  }
}

void CGWBase::SetSize(int w, int h) {
  SetWindowPosScreen(m_rcWindow.left, m_rcWindow.top, w, h, GW_SWP_NOMOVE);
}

void CGWBase::SetWindowRect(const RECT* screen) {
  SetWindowPosScreen(screen->left, screen->top, screen->right - screen->left, screen->bottom - screen->top,
                     0);
}

// Near edges are held at 0 first, then the far edges are pulled in: with a limit of 800, a window
// 100 wide at 750 would end at 850 and is moved back by 50 to 700.
void CGWBase::KeepInsideScreen(int* x, int* y, int w, int h, bool useScreenRect) const {
  RECT limit{0, 0, Metric(GWM_SCREEN_W), Metric(GWM_SCREEN_H)};
  CGWBase* desktop = m_pUISystem ? m_pUISystem->GetDesktop() : nullptr;
  if (desktop && useScreenRect) {
    m_pUISystem->GetScreenRect(&limit);
  } else if (desktop) {
    limit = desktop->m_rcWindow;
  }
  *x = std::max(*x, 0);
  *y = std::max(*y, 0);
  if (*x + w > limit.right) *x -= *x + w - limit.right;
  if (*y + h > limit.bottom) *y -= *y + h - limit.bottom;
}

// The ancestors below the desktop have to be visible as well. A minimised ancestor hides the
// window if asked, but being minimised itself does not count, as its strip still shows.
bool CGWBase::IsWindowVisible(bool minimisedHides) const {
  for (const CGWBase* p = this; p && !p->IsDesktop(); p = p->m_pParent) {
    if (!(p->m_dwStyle & GWS_VISIBLE)) return false;
    if (minimisedHides && p != this && (p->m_dwStyle & GWS_MINIMIZED)) return false;
  }
  return true;
}

bool CGWBase::IsEnabledAndVisible() const {
  for (const CGWBase* p = this; p && !p->IsDesktop(); p = p->m_pParent) {
    if (!(p->m_dwStyle & GWS_VISIBLE) || (p->m_dwStyle & GWS_DISABLED)) return false;
  }
  return true;
}

bool CGWBase::IsMoveLocked() const {
  return (m_pUISystem && m_pUISystem->m_bMoveLock) || (m_dwStyle & GWS_MOVELOCK);
}

bool CGWBase::EnableWindow(bool enable) {
  const bool usable = !(m_dwStyle & GWS_DISABLED) && (m_dwStyle & GWS_VISIBLE);
  if (!enable) {
    if (!usable) return true;
    // Modes are cancelled here and in the descendants before the disabled bit is set, so no drag
    // goes on in a window that no longer takes input.
    OnCancelMode();
    SendMessage(GWRouteTarget(GW_ROUTE_DESCENDANTS), 11, 0, 0, 0);
    return OnEnable(false);
  }
  if (usable) return false;
  return OnEnable(true);
}

bool CGWBase::OnEnable(bool enable) {
  const bool before = !(m_dwStyle & GWS_DISABLED) && (m_dwStyle & GWS_VISIBLE);
  m_dwStyle = enable ? (m_dwStyle & ~GWS_DISABLED) : (m_dwStyle | GWS_DISABLED);
  return before;
}

// Children keep screen coordinates and do not follow by themselves. The screen test is switched
// off so that an overlapped child near the screen's edge keeps its place in the parent; a moved
// child shifts its own children in turn.
void CGWBase::MoveChildrenBy(int dx, int dy) {
  for (CGWBase* c : Snapshot(m_listChild)) {
    c->SetWindowPosScreen(c->m_rcWindow.left + dx, c->m_rcWindow.top + dy, 0, 0,
                          GW_SWP_NOSIZE | GW_SWP_NOKEEPONSCREEN);
  }
}

void CGWBase::NotifyOwnerMoved() {
  if (m_pOwner) SendMessage(m_pOwner, 75, 0, 0, 0);
}

int CGWBase::OnMoveTo(int x, int y) {
  const int dx = x - m_rcWindow.left;
  const int dy = y - m_rcWindow.top;
  Offset(&m_rcWindow, dx, dy);
  Offset(&m_rcClient, dx, dy);
  // Comes before the children move, because they clip against these rectangles.
  UpdateVisibleRects(false);
  NotifyOwnerMoved();
  MoveChildrenBy(dx, dy);
  return GW_RESULT_HANDLED;
}

int CGWBase::OnResize(int w, int h) {
  if (!(m_dwStyle & GWS_MINIMIZED)) {
    RECT mm;
    GetMinMaxSize(&mm);
    // mm holds the smallest size in left and top and the largest in right and bottom. The inner
    // max keeps the limits in order, as std::clamp requires: a minimum of 100 with a maximum of 50
    // gives 100.
    w = std::clamp(w, static_cast<int>(mm.left), std::max<int>(mm.left, mm.right));
    h = std::clamp(h, static_cast<int>(mm.top), std::max<int>(mm.top, mm.bottom));
  }
  m_rcWindow.right = m_rcWindow.left + w;
  m_rcWindow.bottom = m_rcWindow.top + h;
  const POINT oldOrigin{m_rcClient.left, m_rcClient.top};
  CalcClientRect(&m_rcClient, &m_rcWindow, m_dwStyle & ~kScrollBits, m_dwExStyle);
  // The client corner can shift without a move, when the frame style has changed since the last
  // layout; the children are then carried along.
  if (oldOrigin.x != m_rcClient.left || oldOrigin.y != m_rcClient.top) {
    MoveChildrenBy(m_rcClient.left - oldOrigin.x, m_rcClient.top - oldOrigin.y);
  }
  UpdateVisibleRects(true);
  NotifyOwnerMoved();
  if (GetControlType() != kScrollBarType && (m_pVScroll || m_pHScroll)) LayoutScrollBars();
  return GW_RESULT_HANDLED;
}

int CGWBase::GetMinMaxSize(RECT* out) {
  *out = {0, 0, 65536, 65536};
  return GW_RESULT_HANDLED;
}

// Pulls the window back when it sticks out on the right or below: 300 wide at 600 it ends at 900,
// so in an area of 800 x becomes 500. One wider than the area goes to 0.
int CGWBase::KeepInsideArea(int w, int h, uint32_t) {
  int x = m_rcWindow.left;
  int y = m_rcWindow.top;
  if (m_rcWindow.right > w) x = std::max(0, w - (m_rcWindow.right - m_rcWindow.left));
  if (m_rcWindow.bottom > h) y = std::max(0, h - (m_rcWindow.bottom - m_rcWindow.top));
  SetWindowPosScreen(x, y, 0, 0, GW_SWP_NOSIZE | GW_SWP_NOKEEPONSCREEN);
  return GW_RESULT_HANDLED;
}

// Finds the frontmost window under a screen point. m_rcVisible is tested first, so parts clipped
// away by the parents take no hits.
CGWBase* CGWBase::ChildWindowFromPoint(const POINT* screen) {
  if ((m_dwStyle & GWS_MOUSETRANSPARENT) || !(m_dwStyle & GWS_VISIBLE) || IsVisibleRectEmpty() ||
      !PtIn(m_rcVisible, *screen)) {
    return nullptr;
  }
  if (m_dwStyle & GWS_MINIMIZED) {
    RECT frame;
    GetMinimizedFrameRect(&frame);
    return PtIn(frame, *screen) ? this : nullptr;
  }
  // A hit in a child of a disabled window answers null and not this window.
  for (CGWBase* c : m_listChild) {
    if (CGWBase* hit = c->ChildWindowFromPoint(screen)) return IsEnabledAndVisible() ? hit : nullptr;
  }
  return this;
}

// ---- show states ----

int CGWBase::GetShowState() const {
  if (!(m_dwStyle & GWS_VISIBLE)) return GW_SW_HIDE;
  if (m_dwStyle & GWS_MINIMIZED) return GW_SW_MINIMIZE;
  if (m_dwStyle & GWS_MAXIMIZED) return GW_SW_MAXIMIZE;
  return GW_SW_NORMAL;
}

// GW_SW_ACTIVATE is a flag on top of the command and is split off first. OnShowWindow is not
// called if the state is already as asked, but the activation is still tried.
void CGWBase::ShowWindow(int state) {
  const int current = GetShowState();
  const int cmd = state & ~GW_SW_ACTIVATE;
  if (cmd != current) OnShowWindow(cmd, current);
  if ((state & GW_SW_ACTIVATE) && m_pUISystem && IsTopLevel() && IsWindowVisible(false)) {
    m_pUISystem->ActivateWindow(this);
  }
}

// Changes the style bits and answers whether OnShowWindow should go on with its messages. Hiding
// and minimising first end a drag this window holds, since its full frame is no longer there to
// follow the mouse.
bool CGWBase::ApplyShowCommand(int cmd) {
  CGWUISystem* ui = m_pUISystem;
  const bool holdsDrag = ui && ui->GetDragMode() != CGWUISystem::kDragNone && ui->GetDragWindow() == this;
  switch (cmd) {
    case GW_SW_MAXIMIZE:
      m_dwStyle = (m_dwStyle & ~GWS_MINIMIZED) | GWS_MAXIMIZED | GWS_VISIBLE;
      return true;
    case GW_SW_NORMAL:
      m_dwStyle = (m_dwStyle & ~(GWS_MINIMIZED | GWS_MAXIMIZED)) | GWS_VISIBLE;
      return true;
    case GW_SW_MINIMIZE:
      if (holdsDrag) ui->EndDragMode(this);
      m_dwStyle = (m_dwStyle & ~GWS_MAXIMIZED) | GWS_MINIMIZED | GWS_VISIBLE;
      return true;
    case GW_SW_HIDE:
      if (holdsDrag) ui->EndDragMode(this);
      if (ui) ui->ReleaseWindowRefs(this);
      m_dwStyle &= ~GWS_VISIBLE;
      return true;
    case 0x101:
    case 0x301:
      m_dwStyle |= GWS_VISIBLE;
      return true;
    default:
      m_dwStyle |= GWS_VISIBLE;
      return false;
  }
}

int CGWBase::OnShowWindow(int cmd, int previousState) {
  if (cmd == 0x100 || cmd == 0x200 || cmd == 0x400) return GW_RESULT_HANDLED;
  // A protected window swallows the hide command and keeps the bit; another command that gets past
  // here clears it, so a later hide works.
  if (cmd == GW_SW_HIDE && (m_dwStyle & GWS_HIDEPROTECT)) return GW_RESULT_HANDLED;
  m_dwStyle &= ~GWS_HIDEPROTECT;
  if (!ApplyShowCommand(cmd)) return GW_RESULT_HANDLED;
  // The descendants hear of the change first, then the window itself; activation follows once the
  // style is settled.
  SendMessage(GWRouteTarget(GW_ROUTE_DESCENDANTS), 8, cmd != GW_SW_HIDE ? 1 : 0, 0, 0);
  SendMessage(this, 10, 0, 0, 0);
  if ((cmd == GW_SW_MAXIMIZE || cmd == GW_SW_NORMAL) && m_pUISystem && IsTopLevel()) {
    m_pUISystem->ActivateWindow(this);
  }
  if (previousState == GW_SW_HIDE && cmd == GW_SW_NORMAL) return ApplyFirstPlacement();
  return GW_RESULT_HANDLED;
}

// Runs whenever a hidden window is shown as normal, not just once. Centring uses the client size:
// on a screen 800 wide, a client 200 wide gets x = 400 - 100 = 300. A placement other than 1, 2 or
// 3 leaves the window where it is.
int CGWBase::ApplyFirstPlacement() {
  RECT client;
  GetClientRect(&client);
  const int cw = client.right;
  const int ch = client.bottom;
  switch (m_nPlacement) {
    case 3:
      SetWindowPos(m_ptPlacement.x, m_ptPlacement.y, 0, 0, GW_SWP_NOSIZE);
      break;
    case 2: {
      const int sw = Metric(GWM_SCREEN_W);
      const int sh = Metric(GWM_SCREEN_H);
      SetWindowPos(sw / 2 - cw / 2, sh / 2 - ch / 2, 0, 0, GW_SWP_NOSIZE);
      break;
    }
    case 1:
      if (m_pUISystem == nullptr) return GW_RESULT_FAIL;
      SetWindowPos(Metric(GWM_CENTER_X) + Metric(GWM_CENTER_W) / 2 - cw / 2,
                   Metric(GWM_CENTER_Y) + Metric(GWM_CENTER_H) / 2 - ch / 2, 0, 0, GW_SWP_NOSIZE);
      break;
    default:
      break;
  }
  return GW_RESULT_HANDLED;
}

int CGWBase::SetVisibleFlag(bool visible) {
  m_dwStyle = visible ? (m_dwStyle | GWS_VISIBLE) : (m_dwStyle & ~GWS_VISIBLE);
  return 0;
}

// ---- default handlers ----

int CGWBase::OnActivate(bool active) {
  SendMessage(GWRouteTarget(GW_ROUTE_DESCENDANTS), 9, active ? 1 : 0, 0, 0);
  return GW_RESULT_HANDLED;
}

int CGWBase::OnShowStateChanged() {
  SendMessage(GWRouteTarget(GW_ROUTE_DESCENDANTS), 10, 0, 0, 0);
  return GW_RESULT_HANDLED;
}

int CGWBase::OnNcMouseLeave(uint32_t, uint32_t, uint32_t) {
  m_nPressedHit = 0;
  return MouseDefault();
}

int CGWBase::SetWindowText(const char16_t* text) {
  m_strText = text ? text : u"";
  LayoutCaption(m_rcWindow.right - m_rcWindow.left);
  return 0;
}

int CGWBase::GetWindowText(char16_t* buf, int max) {
  if (buf == nullptr || max <= 0) return 0;
  qvk::NStrCopyW(buf, m_strText.c_str(), static_cast<size_t>(max));
  return static_cast<int>(std::min<size_t>(m_strText.size(), static_cast<size_t>(max - 1)));
}

int CGWBase::OnToolTip(int event, uint32_t time, CGWBase* window) {
  if (window != this || m_pOwner == nullptr) return 0;
  const int r =
      SendMessage(m_pOwner, 43, static_cast<uint32_t>(event), time, reinterpret_cast<uintptr_t>(window));
  return r == 1 ? 1 : 0;
}

// Holds drawing back while images are pending, for at most eight calls. With images still missing,
// calls one to eight raise m_nDrawWait from 0 to 8 and answer GW_RESULT_FAIL; from the ninth on
// drawing goes ahead without them. At 9 the check is over until the counter is set to 0 again, as
// Create does.
int CGWBase::PrepareDraw() {
  static constexpr int kMaxWait = 8, kReady = 9;
  if (m_nDrawWait > kMaxWait) return GW_RESULT_HANDLED;
  if (m_nDrawWait == 0) ApplySkin();
  if (m_pImageSrc && m_pImageSrc->CountPending() > 0) {
    if (m_nDrawWait == kMaxWait) return GW_RESULT_HANDLED;
    ++m_nDrawWait;
    return GW_RESULT_FAIL;
  }
  m_nDrawWait = kReady;
  return GW_RESULT_HANDLED;
}

int CGWBase::ApplySkin() {
  if (m_pImageSrc) m_pImageSrc->LoadAll();
  return GW_RESULT_HANDLED;
}

// Made on first use, so a window without images has none, and the other methods test m_pImageSrc
// for null.
CGWImageSrcManager* CGWBase::GetImageSrc() {
  if (!m_pImageSrc) m_pImageSrc = std::make_unique<CGWImageSrcManager>();
  return m_pImageSrc.get();
}

int CGWBase::OnCancelMode() {
  CGWUISystem* ui = m_pUISystem;
  if (ui && ui->GetCapture() == this && ui->GetDragMode() != CGWUISystem::kDragNone) ui->EndDragMode(this);
  return GW_RESULT_HANDLED;
}

int CGWBase::OnCommand(uint32_t code, uintptr_t, uintptr_t, uintptr_t, CGWBase*) {
  static constexpr uint32_t kBoxMessage[] = {0, 2, 50, 49};  // close, minimise, normalise boxes
  if (code >= 1 && code <= 3) SendMessage(this, kBoxMessage[code], 0, 0, 0);
  return 0;
}

int CGWBase::OnUpdate() {
  for (CGWBase* c : Snapshot(m_listChild)) c->OnUpdate();
  return 0;
}

// A maximised window is stored as 1, just like a normal one; 0 is hidden and 2 minimised.
int CGWBase::GetPlacement(CGWPlacement* out) {
  out->m_dwState = !(m_dwStyle & GWS_VISIBLE) ? 0 : ((m_dwStyle & GWS_MINIMIZED) ? 2 : 1);
  out->m_rcWindow = m_rcWindow;
  out->m_ptPos = {m_rcWindow.left, m_rcWindow.top};
  return GW_RESULT_HANDLED;
}

int CGWBase::SetPlacement(const CGWPlacement* in) {
  SetWindowRect(&in->m_rcWindow);
  ShowWindow(static_cast<int>(in->m_dwState));
  return GW_RESULT_HANDLED;
}

int CGWBase::GetByteParam(uint8_t* out) {
  *out = m_byParam[0];
  return GW_RESULT_HANDLED;
}

int CGWBase::SetByteParam(uint8_t value) {
  m_byParam[0] = value;
  return GW_RESULT_HANDLED;
}

int CGWBase::GetBkColor(uint32_t* out) {
  *out = m_dwBkColor;
  return GW_RESULT_HANDLED;
}

int CGWBase::SetBkColor(uint32_t argb) {
  m_dwBkColor = argb;
  return GW_RESULT_HANDLED;
}

void CGWBase::SetCaptionColors(uint32_t active, uint32_t inactive) {
  m_dwCaptionColor = active;
  m_dwCaptionColorInactive = inactive;
}

bool CGWBase::SetSkin(const char* bcvFile) {
  if (LoadSkin(bcvFile) != 1) return false;
  ApplySkin();
  return true;
}

void CGWBase::EnableUpdate(bool on) {
  if (m_pUISystem == nullptr || on == IsInUpdateList()) return;
  if (on) {
    m_pUISystem->AddUpdateWindow(this);
  } else {
    m_pUISystem->RemoveUpdateWindow(this);
  }
}

bool CGWBase::AddForwardCode(int code) {
  m_setForwardCode.insert(code);
  return true;
}

// ---- messages and notifications ----

template <typename Fn>
void CGWBase::VisitDescendants(bool descendantsFirst, const Fn& fn) {
  // With descendantsFirst the child is visited last and not touched again, which lets a destroying
  // message delete it. The snapshot keeps the walk valid when children take themselves off the
  // list.
  for (CGWBase* c : Snapshot(m_listChild)) {
    if (descendantsFirst) c->VisitDescendants(descendantsFirst, fn);
    fn(c, this);
    if (!descendantsFirst) c->VisitDescendants(descendantsFirst, fn);
  }
}

// Turns a route number into calls of fn with a window and the one it is reached from. The answer
// tells whether the route was known, not whether anybody was reached: without a desktop
// GW_ROUTE_ALL still answers true.
template <typename Fn>
bool CGWBase::VisitRoute(uintptr_t route, bool descendantsFirst, bool notify, const Fn& fn) {
  CGWBase* desktop = m_pUISystem ? m_pUISystem->GetDesktop() : nullptr;
  switch (route) {
    case GW_ROUTE_DESKTOP:
      if (desktop) fn(desktop, this);
      return true;
    case GW_ROUTE_TOPLEVEL:
      if (CGWBase* top = GetTopLevelParent()) fn(top, this);
      return true;
    case GW_ROUTE_CHILDREN_BACK_NOTIFY:
      // Open to notifications only; SendMessage gets false here and answers GW_RESULT_FAIL.
      if (!notify) return false;
      [[fallthrough]];
    case GW_ROUTE_CHILDREN_BACK: {
      std::vector<CGWBase*> children = Snapshot(m_listChild);
      std::for_each(children.rbegin(), children.rend(), [&](CGWBase* c) { fn(c, this); });
      return true;
    }
    case GW_ROUTE_ALL:
      if (desktop == nullptr) return true;
      fn(desktop, this);
      for (CGWBase* top : Snapshot(desktop->m_listChild)) {
        fn(top, desktop);
        top->VisitDescendants(descendantsFirst, fn);
      }
      return true;
    case GW_ROUTE_CHILDREN_FRONT:
      for (CGWBase* c : Snapshot(m_listChild)) fn(c, this);
      return true;
    case GW_ROUTE_DESCENDANTS:
      VisitDescendants(descendantsFirst, fn);
      return true;
    default:
      return false;
  }
}

int CGWBase::SendMessage(CGWBase* target, uint32_t msg, uintptr_t a, uintptr_t b, uintptr_t c) {
  // The pointer is looked at as a number before it is used. A single target's own answer is
  // returned, while a route may have many receivers and answers 0 or GW_RESULT_FAIL. Descendants
  // come before their parents, which the destroying in LeaveUISystem needs.
  const uintptr_t route = reinterpret_cast<uintptr_t>(target);
  if (route > kLastRoute) return target->WindowProc(this, msg, a, b, c);
  const bool visited = VisitRoute(route, true, false,
                                  [&](CGWBase* w, CGWBase* sender) { w->WindowProc(sender, msg, a, b, c); });
  return visited ? 0 : GW_RESULT_FAIL;
}

int CGWBase::PostNotify(CGWBase* target, uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c,
                        CGWBase* sender) {
  // Runs at once despite the name. Parents come before their descendants, the reverse of
  // SendMessage, and the receivers of a route see the original sender.
  const uintptr_t route = reinterpret_cast<uintptr_t>(target);
  if (route > kLastRoute) return target->DispatchNotify(code, a, b, c, sender);
  const bool visited =
      VisitRoute(route, false, true, [&](CGWBase* w, CGWBase*) { w->DispatchNotify(code, a, b, c, sender); });
  return visited ? 0 : GW_RESULT_FAIL;
}

bool CGWBase::IsPendingDestroy(const CGWBase* w) const {
  return m_pUISystem != nullptr && m_pUISystem->IsDestroyPending(w);
}

int CGWBase::DispatchNotify(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  if (IsPendingDestroy(this)) return 0;
  const int key = static_cast<int>(code);
  // The sender gets its own notification back first if the code is a reflected one; a non-zero
  // answer ends the matter before this window's OnCommand.
  if (sender && sender->m_pOwner == this && IsReflectCode(key) && !IsPendingDestroy(sender)) {
    if (int r = sender->OnCommand(code, a, b, c, sender)) return r;
  }
  // A forwarded code climbs to the owner with this window as the sender. The test for being its
  // own owner stops an endless loop.
  if (IsForwardCode(key) && m_pOwner != this) {
    if (IsPendingDestroy(m_pOwner)) return 0;
    return PostNotify(m_pOwner, code, a, b, c, this);
  }
  return OnCommand(code, a, b, c, sender);
}

int CGWBase::WindowProc(CGWBase* sender, uint32_t msg, uintptr_t a, uintptr_t b, uintptr_t c) {
  // Keeps the low 32 bits, so a signed value survives the trip through uintptr_t: -1 widened to
  // all ones comes back as -1 after the cast to int.
  const auto u = [](uintptr_t v) { return static_cast<uint32_t>(v); };
  switch (msg) {
    case 1:
      return OnCreate(reinterpret_cast<const CGWCreateParams*>(a));
    case 2:
      return OnClose();
    case 3:
      return OnDestroy();
    case 4: {
      // The answer is kept in a local because no member may be read once PostNcDestroy has run.
      const int r = OnNcDestroy();
      PostNcDestroy();  // may delete this window
      return r;
    }
    case 5:
      return OnEnable(a != 0) ? 1 : 0;
    case 8:
      return OnParentShow(a != 0);
    case 9:
      return OnParentActivate(a != 0);
    case 10:
      return OnShowStateChanged();
    case 11:
      return OnCancelMode();
    case 15: {
      const POINT* pt = reinterpret_cast<const POINT*>(b);
      if (pt == nullptr) return 0;
      return OnMouseWheel(u(a), pt->x, pt->y, static_cast<int>(u(c)));
    }
    case 29:
      return OnMessage29(sender ? sender->m_dwCtrlID : 0);
    case 30:
      return OnMessage30(u(a), u(b), u(c));
    case 31:
      return OnMessage31(u(a), u(b), u(c));
    case 32:
      return OnMessage32(u(a), u(b), u(c));
    case 33:
      return OnMessage33(u(a), u(b), u(c));
    case 34:
      return OnMessage34(u(a), u(b), u(c));
    case 35:
      return OnDrawItem(reinterpret_cast<CGWDrawContext*>(a), static_cast<int>(u(b)),
                        reinterpret_cast<CGWBase*>(c));
    case 36:
      return OnMessage36(u(a), u(b), u(c));
    case 37:
      return OnMessage37(u(a), u(b));
    case 38:
      return OnMessage38(u(a), u(b), u(c));
    case 39:
      return OnMessage39(u(a), u(b), u(c));
    case 42:
      return OnMessage42(u(a), u(b));
    case 43:
      return OnToolTip(static_cast<int>(u(a)), u(b), reinterpret_cast<CGWBase*>(c));
    case 51:
      return OnResize(static_cast<int>(u(a)), static_cast<int>(u(b)));
    case 56:
      return OnMoveTo(0, 0);
    case 57:
      UpdateVisibleRects(true);
      return 1;
    case 58:
      return KeepInsideArea(static_cast<int>(u(a)), static_cast<int>(u(b)), u(c));
    case 61:
      return OnNcCreate(reinterpret_cast<const CGWCreateParams*>(a));
    case 77:
      return OnHotKey(u(a), u(b), u(c));
    default:
      return 0;
  }
}

// ---- non-client area ----

void CGWBase::PlaceParts() {
  if (!m_pUIObject) return;
  CGWUIObject& ui = *m_pUIObject;
  const int w = m_rcWindow.right - m_rcWindow.left;
  const int h = m_rcWindow.bottom - m_rcWindow.top;
  const int bh = Metric(GWM_BORDER_H);
  const int box = Metric(30);
  const int close = Metric(35);
  ui.SetPart(GW_PART_CAPTION, 0, 0, w - 2 * bh, Metric(23), true, true, true);
  ui.SetPart(GW_PART_CLOSE, close - 4, 4, box, box, false, true, true);
  // The minimise box sits 16 further left if there is a normalise box, which then takes the place
  // at close - 20.
  ui.SetPart(GW_PART_MINIMIZE, (m_dwStyle & GWS_NORMALBOX) ? close - 36 : close - 20, 4, box, box, false,
             true, true);
  ui.SetPart(GW_PART_NORMALIZE, close - 20, 4, box, box, false, true, true);
  ui.SetPart(GW_PART_EDGE_LEFT, 0, 0, bh, h, true, true, true);
  ui.SetPart(GW_PART_EDGE_RIGHT, -bh, 0, bh, h, false, true, true);
  ui.SetPart(GW_PART_EDGE_TOP, 0, 0, w, bh, true, true, true);
  ui.SetPart(GW_PART_EDGE_BOTTOM, 0, -bh, w, bh, true, false, true);
  if (m_dwExStyle & GWS_EX_VCAPTION) return;
  int boxes = (m_dwStyle & GWS_BORDER) ? Metric(GWM_BORDER_W) : 0;
  for (uint32_t bit : {GWS_CLOSEBOX, GWS_MINBOX, GWS_NORMALBOX}) {
    if (m_dwStyle & bit) boxes += box;
  }
  // With w = 200, borders of 3 and two boxes of 12, boxes is 3 + 24 = 27 and the caption is 200 -
  // 6 - 67 = 127 wide, which leaves room for the boxes beside it.
  ui.SetPartSize(GW_PART_CAPTION, w - 2 * bh - (boxes + 40), Metric(GWM_CAPTION_H));
  LayoutEdges(w, h);
}

// Runs after moves and resizes, when the parts may still have the old size. A vertical caption
// turns the strip round: caption wide and h high, with the top and bottom edges grabbed over the
// strip's width alone.
void CGWBase::RelayoutParts(int w, int h) {
  if (!m_pUIObject) return;
  CGWUIObject& ui = *m_pUIObject;
  const int caption = Metric(GWM_CAPTION_H);
  const int box = Metric(GWM_FACESTRIP_H);
  if (m_dwExStyle & GWS_EX_VCAPTION) {
    ui.SetPartSize(GW_PART_CAPTION, caption, h);
  } else {
    ui.SetPartSize(GW_PART_CAPTION, w, caption);
  }
  for (int part : {GW_PART_CLOSE, GW_PART_MINIMIZE, GW_PART_NORMALIZE}) ui.SetPartSize(part, box, box);
  if (m_dwExStyle & GWS_EX_VCAPTION) {
    const int bw = Metric(GWM_BORDER_W);
    ui.Part(GW_PART_EDGE_TOP).SetHitRect(0, 0, caption, bw);
    ui.Part(GW_PART_EDGE_BOTTOM).SetHitRect(0, h - bw, caption, bw);
  }
  LayoutEdges(w, h);
}

void CGWBase::LayoutCaption(int width) {
  if (m_pUIObject) m_pUIObject->SetPartSize(GW_PART_CAPTION, width, Metric(GWM_CAPTION_H));
}

void CGWBase::LayoutEdges(int w, int h) {
  if (!m_pUIObject) return;
  const int bw = Metric(GWM_BORDER_W);
  m_pUIObject->SetPartSize(GW_PART_EDGE_LEFT, bw, h);
  m_pUIObject->SetPartSize(GW_PART_EDGE_RIGHT, bw, h);
  m_pUIObject->SetPartSize(GW_PART_EDGE_TOP, w, bw);
  m_pUIObject->SetPartSize(GW_PART_EDGE_BOTTOM, w, bw);
}

bool CGWBase::HitsPart(int part, const POINT& pt) const {
  return m_pUIObject && m_pUIObject->HitPart(part, &pt, &m_rcWindow);
}

// The first match wins, so the order matters: the boxes are asked before the edges and the caption
// they may lie on, and the client area is what remains. A minimised window skips the size edges
// and the status bar, as its strip shows neither.
int CGWBase::HitTestPoint(const POINT* screen) const {
  const POINT& pt = *screen;
  if (m_rcWindow.left >= m_rcWindow.right || m_rcWindow.top >= m_rcWindow.bottom || !PtIn(m_rcWindow, pt)) {
    return GW_HT_NONE;
  }
  if (IsFrameLike()) {
    if ((m_dwStyle & GWS_CLOSEBOX) && HitsPart(GW_PART_CLOSE, pt)) return GW_HT_CLOSE;
    if ((m_dwStyle & GWS_NORMALBOX) && HitsPart(GW_PART_NORMALIZE, pt)) return GW_HT_NORMALIZE;
    if ((m_dwStyle & GWS_MINBOX) && HitsPart(GW_PART_MINIMIZE, pt)) return GW_HT_MINIMIZE;
  }
  if (!(m_dwStyle & GWS_MINIMIZED)) {
    if (m_dwStyle & GWS_SIZEEDGE) {
      const bool top = HitsPart(GW_PART_EDGE_TOP, pt);
      const bool bottom = HitsPart(GW_PART_EDGE_BOTTOM, pt);
      // A point on two edges at once is a corner, which is why top and bottom are worked out
      // before left and right are tested.
      if (HitsPart(GW_PART_EDGE_LEFT, pt)) {
        return top ? GW_HT_RESIZE_TOPLEFT : bottom ? GW_HT_RESIZE_BOTTOMLEFT : GW_HT_RESIZE_LEFT;
      }
      if (HitsPart(GW_PART_EDGE_RIGHT, pt)) {
        return top ? GW_HT_RESIZE_TOPRIGHT : bottom ? GW_HT_RESIZE_BOTTOMRIGHT : GW_HT_RESIZE_RIGHT;
      }
      if (top) return GW_HT_RESIZE_TOP;
      if (bottom) return GW_HT_RESIZE_BOTTOM;
    }
    const int inner = Metric(GWM_INNER_W);
    if ((m_dwStyle & GWS_STATUSBAR) && pt.y >= m_rcWindow.bottom - inner - Metric(GWM_STATUSBAR_H) &&
        pt.x < m_rcWindow.right - inner) {
      return GW_HT_STATUSBAR;
    }
  }
  if ((m_dwStyle & GWS_CAPTION) && HitsPart(GW_PART_CAPTION, pt)) return GW_HT_CAPTION;
  return GW_HT_CLIENT;
}

// A negative shape means that the hit has no cursor here; the shape is then left alone and the
// answer is 0.
int CGWBase::OnSetCursor(int hit) {
  const int shape = CursorForHit(hit);
  if (shape < 0) return 0;
  if (m_pUISystem) m_pUISystem->SetCursorShape(shape);
  return GW_RESULT_HANDLED;
}

int CGWBase::CursorForHit(int hit) const {
  CGWUISystem* ui = m_pUISystem;
  switch (hit) {
    case GW_HT_CLIENT:
      return CGWUISystem::kCursorNormal;
    case GW_HT_CAPTION: {
      const bool moving = ui && ui->GetCapture() == this && ui->GetDragMode() == CGWUISystem::kDragMove;
      return moving ? CGWUISystem::kCursorGrab : kCursorCaption;
    }
    case GW_HT_CLOSE:
      return (m_dwStyle & GWS_CLOSEBOX) ? kCursorBox : 0;
    case GW_HT_MINIMIZE:
      return (m_dwStyle & GWS_MINBOX) ? kCursorBox : 0;
    case GW_HT_NORMALIZE:
      return (m_dwStyle & GWS_NORMALBOX) ? kCursorBox : 0;
    case GW_HT_RESIZE_TOP:
    case GW_HT_RESIZE_BOTTOM:
      return kCursorVertical;
    case GW_HT_RESIZE_LEFT:
    case GW_HT_RESIZE_RIGHT:
      return kCursorHorizontal;
    case GW_HT_RESIZE_TOPLEFT:
    case GW_HT_RESIZE_BOTTOMRIGHT:
      return kCursorDiagonal;
    case GW_HT_RESIZE_TOPRIGHT:
    case GW_HT_RESIZE_BOTTOMLEFT:
      return kCursorMirrored;
    default:
      return -1;
  }
}

int CGWBase::OnNcButtonDown(uint32_t buttons, uint32_t keys, int x, int y) {
  CGWUISystem* ui = m_pUISystem;
  if (!IsFrameLike() || ui == nullptr || ui->GetDragMode() != CGWUISystem::kDragNone || !(buttons & 1)) {
    return GW_RESULT_HANDLED;
  }
  const int hit = HitTest(POINT{x, y});
  // Kept for drawing: DrawFrame shows the box with this hit as pressed until OnButtonUp or
  // OnNcMouseLeave sets it to 0.
  m_nPressedHit = hit;
  if (hit == GW_HT_CAPTION) {
    if (!IsMoveLocked()) {
      ui->BeginDragMode(CGWUISystem::kDragMove, this, 0);
      ui->SetCursorShape(CGWUISystem::kCursorGrab);
    }
    if ((m_dwStyle & GWS_HIDEPROTECT) && (keys & 0x20)) m_dwStyle &= ~GWS_HIDEPROTECT;
  } else if (hit >= GW_HT_CLOSE && hit <= GW_HT_NORMALIZE) {
    // Boxes are numbered from 1, the close box first; OnButtonUp turns the number back into a hit
    // and also posts it as the notification code.
    ui->BeginDragMode(CGWUISystem::kDragBox, this, hit - GW_HT_CLOSE + 1);
  } else if (hit >= GW_HT_RESIZE_TOP && hit <= GW_HT_RESIZE_BOTTOMRIGHT && !IsMoveLocked()) {
    // DragTo reads the resize modes as 2 to 9, top first, so GW_HT_RESIZE_TOP less 14 has to be 2
    // and the other resize hits have to follow in DragTo's order.
    ui->BeginDragMode(hit - 14, this, 0);
    ui->SetCursorShape(CursorForHit(hit));
  }
  return GW_RESULT_HANDLED;
}

int CGWBase::OnNcMouseMove(uint32_t, int x, int y) {
  if ((m_dwStyle & GWS_TOOLTIPHOVER) && m_pUISystem && m_pUISystem->GetDragMode() == CGWUISystem::kDragNone)
    ToolTipHover(POINT{x, y});
  return GW_RESULT_HANDLED;
}

// Moves the tooltip through its states, which the UI system holds for the windows together. A new
// target starts at hover; moving sets it back to none, and resting long enough asks message 43
// whether there is a tip, then shows it or gives up. An expired tip is hidden at the next
// movement.
void CGWBase::ToolTipHover(const POINT& screen) {
  CGWUISystem* ui = m_pUISystem;
  const int state = ui->GetToolTipState();
  const POINT at = ui->GetToolTipPoint();
  const bool moved = screen.x != at.x || screen.y != at.y;
  if (ui->GetToolTipTarget() != this || state == CGWUISystem::kToolTipNone) {
    ui->SetToolTipState(this, &screen, CGWUISystem::kToolTipHover);
  } else if (state == CGWUISystem::kToolTipHover) {
    static constexpr uint32_t kRest = 50;
    if (moved) {
      ui->SetToolTipState(this, nullptr, CGWUISystem::kToolTipNone);
    } else if (ui->IsHoverElapsed(kRest)) {
      const int has = SendMessage(this, kToolTipMessage, CGWUISystem::kToolTipQuery, timeGetTime(),
                                  reinterpret_cast<uintptr_t>(this));
      ui->SetToolTipState(this, &screen, has == 1 ? CGWUISystem::kToolTipShow : CGWUISystem::kToolTipNone);
    }
  } else if (state == CGWUISystem::kToolTipShown) {
    SendMessage(this, kToolTipMessage, CGWUISystem::kToolTipShown, timeGetTime(), reinterpret_cast<uintptr_t>(this));
  } else if (state == CGWUISystem::kToolTipExpire && moved) {
    ui->SetToolTipState(this, &screen, CGWUISystem::kToolTipHide);
  }
}

int CGWBase::OnMouseMove(uint32_t, int x, int y) {
  CGWUISystem* ui = m_pUISystem;
  POINT pt{x, y};
  ClientToScreen(&pt);
  // With no drag and no capture this is plain hovering: a tip belonging to another window is taken
  // down, unless this window is the tooltip itself, which would otherwise vanish when the mouse
  // passes over it.
  if (ui != nullptr && ui->GetDragMode() == CGWUISystem::kDragNone && ui->GetCapture() == nullptr) {
    if (m_dwStyle & GWS_TOOLTIPHOVER)
      ToolTipHover(pt);
    else if (GetControlType() != kToolTipControl && ui->GetToolTipTarget() != nullptr &&
             ui->GetToolTipTarget() != this)
      ui->HideToolTip();
    return MouseDefault();
  }
  if (ui == nullptr || ui->GetDragMode() == CGWUISystem::kDragNone || ui->GetCapture() != this ||
      !IsFrameLike()) {
    return MouseDefault();
  }
  if (!ui->IsDragArmed()) {
    const POINT* start = ui->GetDragStartPos();
    if (pt.x != start->x || pt.y != start->y) {
      ui->EndDragMode(this);
      ui->SetCursorShape(CGWUISystem::kCursorNormal);
      return GW_RESULT_HANDLED;
    }
    ui->SetDragArmed();
  }
  DragTo(pt);
  return GW_RESULT_HANDLED;
}

namespace {

// v within [lo, hi]; lo wins when the limits cross.
LONG Clamp(LONG v, LONG lo, LONG hi) {
  return std::max(lo, std::min(v, hi));
}

}  // namespace

// Works from the rectangle and the point at the start of the drag and not from the last step, so
// being held at a limit does not add up to an offset: when the mouse comes back, the edge is under
// it again.
void CGWBase::DragTo(const POINT& screen) {
  CGWUISystem* ui = m_pUISystem;
  const int mode = ui->GetDragMode();
  const POINT* start = ui->GetDragStartPos();
  const int dx = screen.x - start->x;
  const int dy = screen.y - start->y;
  RECT rc = ui->GetDragStartRect();
  if (mode == CGWUISystem::kDragMove) {
    SetWindowPosScreen(rc.left + dx, rc.top + dy, 0, 0, GW_SWP_NOSIZE);
    return;
  }
  if (mode < 2 || mode > 9) return;
  RECT mm;
  GetMinMaxSize(&mm);
  RECT screenRc;
  ui->GetScreenRect(&screenRc);
  const LONG maxW = std::min<LONG>(mm.right, screenRc.right);
  const LONG maxH = std::min<LONG>(mm.bottom, screenRc.bottom);
  // Modes 2-9: top, bottom, left, right, top-left, top-right, bottom-left, bottom-right.
  const bool top = mode == 2 || mode == 6 || mode == 7;
  const bool bottom = mode == 3 || mode == 8 || mode == 9;
  const bool left = mode == 4 || mode == 6 || mode == 8;
  const bool right = mode == 5 || mode == 7 || mode == 9;
  const RECT from = rc;
  // The bottom edge stays, and the sizes bound the top one. With the bottom at 300, a minimum of
  // 100 and a maximum of 250, the top stays between 50 and 200; it also never goes above 0 on the
  // screen.
  if (top) rc.top = std::max<LONG>(Clamp(from.top + dy, from.bottom - maxH, from.bottom - mm.top), 0);
  if (bottom)
    rc.bottom = std::min(Clamp(from.bottom + dy, from.top + mm.top, from.top + maxH), screenRc.bottom);
  if (left) rc.left = std::max<LONG>(Clamp(from.left + dx, from.right - maxW, from.right - mm.left), 0);
  if (right)
    rc.right = std::min(Clamp(from.right + dx, from.left + mm.left, from.left + maxW), screenRc.right);
  ApplySizingRect(mode - 1, &rc);
}

// Keeps room for the frame itself: with a border of 3, boxes of 12, a caption of 20 and no status
// bar, the least size is 6 + 48 = 54 by 6 + 20 = 26. The limits of GetMinMaxSize come on top in
// OnResize.
int CGWBase::ApplySizingRect(int, const RECT* rect) {
  const int border = (m_dwStyle & GWS_BORDER) ? 2 * Metric(GWM_BORDER_W) : 0;
  const int box = Metric(GWM_FACESTRIP_H);
  int minW = border;
  int minH = border;
  if (m_dwStyle & GWS_CAPTION) {
    minW += 4 * box;
    minH += Metric(GWM_CAPTION_H) + ((m_dwStyle & GWS_STATUSBAR) ? Metric(GWM_STATUSBAR_H) : 0);
  } else {
    minW += box + ((m_dwStyle & GWS_VSCROLL) ? Metric(GWM_BAR_W) : 0);
  }
  SetWindowPosScreen(rect->left, rect->top, std::max<int>(rect->right - rect->left, minW),
                     std::max<int>(rect->bottom - rect->top, minH), 0);
  return GW_RESULT_HANDLED;
}

int CGWBase::OnButtonUp(uint32_t, uint32_t, int x, int y) {
  CGWUISystem* ui = m_pUISystem;
  if (!(m_dwStyle & (GWS_SCREENCOORD | GWS_OVERLAPPED | GWS_POPUP))) {
    if (ui) ui->SetCursorShape(CGWUISystem::kCursorNormal);
    return GW_RESULT_HANDLED;
  }
  if (ui && ui->GetDragMode() != CGWUISystem::kDragNone && ui->GetCapture() == this) {
    m_nPressedHit = 0;
    // Box and mode are read before EndDragMode, which ends the drag they belong to.
    const int box = ui->GetDragBox();
    const int mode = ui->GetDragMode();
    ui->EndDragMode(this);
    if (mode != CGWUISystem::kDragBox) ui->SetCursorShape(CGWUISystem::kCursorNormal);
    POINT pt{x, y};
    ClientToScreen(&pt);
    // A box counts only if the button is released over the same box it was pressed on, so sliding
    // off it cancels the click.
    if (mode == CGWUISystem::kDragBox && box >= 1 && box <= 3 && HitTest(pt) == GW_HT_CLOSE + box - 1) {
      PostNotify(this, static_cast<uint32_t>(box), 0, 0, 0, this);
    }
  }
  return GW_RESULT_HANDLED;
}

int CGWBase::OnNcButtonDblClk(uint32_t, uint32_t, int x, int y) {
  // A double click on the caption switches between minimised and normal, but only for a window
  // that has a minimise box.
  if (HitTest(POINT{x, y}) == GW_HT_CAPTION && (m_dwStyle & GWS_MINBOX)) {
    ShowWindow((m_dwStyle & GWS_MINIMIZED) ? GW_SW_NORMAL : GW_SW_MINIMIZE);
  }
  return GW_RESULT_HANDLED;
}

// ---- non-client drawing ----

namespace {

constexpr int kDrawAbort = int(0x80000000);
constexpr uint32_t kDefaultFace = 0xFFD4D0C8;
constexpr int kCaptionTextInset = 6;

bool Overlaps(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

int CGWBase::DrawNonClient(CGWDrawContext* ctx, uint32_t) {
  if (ctx == nullptr || m_pUISystem == nullptr || qvk::CNRect(m_rcWindow).IsRectEmpty() ||
      (m_dwStyle & GWS_MINIMIZED))
    return GW_RESULT_HANDLED;
  CGWViewportScope scope(ctx, m_rcVisible);
  if (m_dwExStyle & GWS_EX_INNERBORDER) m_pUISystem->GetRenderSet()->DrawPlainBorder(ctx, &m_rcWindow);
  return DrawSkinBackground(ctx) == kDrawAbort ? kDrawAbort : GW_RESULT_HANDLED;
}

// Drawn from back to front: face, edges, caption bar, boxes, then the caption text, which the bar
// would cover if it came later. Unlike DrawNonClient it also draws minimised windows, of which the
// strip is all that shows.
int CGWBase::DrawFrame(CGWDrawContext* ctx) {
  if (ctx == nullptr || m_pUISystem == nullptr || qvk::CNRect(m_rcWindow).IsRectEmpty())
    return GW_RESULT_HANDLED;
  CGWViewportScope scope(ctx, m_rcVisible);
  RECT frame = m_rcWindow;
  if (m_dwStyle & GWS_MINIMIZED) GetMinimizedFrameRect(&frame);
  CGWRenderSet* set = m_pUISystem->GetRenderSet();
  const bool active = m_pUISystem->IsActiveWindow(this);
  if (m_dwStyle & GWS_FACESTRIP) DrawDefaultFace(ctx, &frame, &m_rcVisible);
  const bool minimised = (m_dwStyle & GWS_MINIMIZED) != 0;
  if ((m_dwStyle & GWS_BORDER) && !(m_dwStyle & GWS_NOBORDERDRAW))
    set->DrawWindowEdges(ctx, &m_rcWindow, GetUIObject(), m_pUISystem->GetImageSrc(), active, minimised,
                         (m_dwExStyle & GWS_EX_VCAPTION) != 0, m_dwStyle);
  if ((m_dwStyle & GWS_CAPTION) && PartShown(GW_PART_CAPTION))
    set->DrawCaptionBar(ctx, &m_rcWindow, GetUIObject(), m_pUISystem->GetImageSrc(), m_dwStyle, active);
  if ((m_dwStyle & GWS_CLOSEBOX) && PartShown(GW_PART_CLOSE))
    set->DrawCloseBox(ctx, &m_rcWindow, GetUIObject(), m_nPressedHit == GW_HT_CLOSE);
  if ((m_dwStyle & GWS_NORMALBOX) && PartShown(GW_PART_NORMALIZE))
    set->DrawNormalizeBox(ctx, &m_rcWindow, GetUIObject(), m_dwStyle, minimised,
                          m_nPressedHit == GW_HT_NORMALIZE);
  if ((m_dwStyle & GWS_MINBOX) && PartShown(GW_PART_MINIMIZE))
    set->DrawMinimizeBox(ctx, &m_rcWindow, GetUIObject(), m_dwStyle, minimised,
                         m_nPressedHit == GW_HT_MINIMIZE);
  if (m_dwStyle & GWS_CAPTION) DrawCaptionText(ctx, &frame);
  if (m_dwExStyle & GWS_EX_INNERBORDER) set->Draw3DBorder(ctx, &m_rcWindow, m_dwStyle, active);
  return 0;
}

// Null until the game interface and its font manager exist, so callers have to test the answer.
qvk::CNFont* CGWBase::GetWindowFont() const {
  const qvk::CNGameInterfaceX* game = qvk::g_pNGameInterface;
  if (game == nullptr || game->m_pFontMan == nullptr) return nullptr;
  return game->m_pFontMan->GetFont(int(m_nFontID));
}

bool CGWBase::ClientShown(const CGWDrawContext* ctx) const {
  return ctx != nullptr && m_pUISystem != nullptr && !qvk::CNRect(m_rcClient).IsRectEmpty() &&
         !qvk::CNRect(m_rcVisibleClient).IsRectEmpty();
}

RECT CGWBase::BackgroundRect() const {
  RECT rc = m_rcClient;
  if (m_dwStyle & GWS_MINIMIZED) GetMinimizedFrameRect(&rc);
  return rc;
}

int CGWBase::DrawSkinBackground(CGWDrawContext* ctx) {
  if (!(m_dwStyle & GWS_SKINBACK) || qvk::CNRect(m_rcClient).IsRectEmpty() || m_pUISystem == nullptr)
    return GW_RESULT_HANDLED;
  RECT rc = BackgroundRect();
  if (!(m_dwStyle & GWS_FRAMELOOK)) {
    // The skin's image 1 goes before the colour, and a colour with zero alpha draws nothing, so a
    // window with neither gets no background here.
    if (m_pImageSrc && m_pImageSrc->HasImage(1))
      m_pImageSrc->DrawImage(ctx, 1, &rc, nullptr);
    else if (m_dwBkColor >> 24)
      m_pUISystem->GetRenderSet()->FillRect(ctx, &rc, m_dwBkColor);
  } else if (!(m_dwStyle & GWS_MINIMIZED) && m_nFrameLook == 1) {
    m_pUISystem->GetRenderSet()->DrawFrameBackground(ctx, &rc, true, (m_dwStyle & GWS_CAPTION) != 0);
  }
  return GW_RESULT_HANDLED;
}

void CGWBase::DrawCaptionText(CGWDrawContext* ctx, const RECT* frame) {
  if ((m_dwExStyle & GWS_EX_VCAPTION) || m_rcVisible.right - m_rcVisible.left < 2 || !m_pUIObject ||
      m_pUISystem == nullptr)
    return;
  const RECT& on = frame != nullptr ? *frame : m_rcWindow;
  RECT clip;
  m_pUIObject->GetPartRect(GW_PART_CAPTION, &clip, &on);
  // The text's start is taken before the clip is narrowed. With the caption at 100 and the visible
  // part from 120, the text still starts at 106 and loses its first part; a start taken later
  // would push it to the right.
  const POINT at{clip.left + kCaptionTextInset, clip.top + kCaptionTextInset};
  // Narrowed to the rectangle, and kept inside what the window shows.
  clip.left = std::max({clip.left, on.left, m_rcVisible.left});
  clip.right = std::min({clip.right, on.right, m_rcVisible.right});
  clip.top = std::max(clip.top, m_rcVisible.top);
  clip.bottom = std::min(clip.bottom, m_rcVisible.bottom);
  if (qvk::CNRect(clip).IsRectEmpty()) return;
  // A popup counts as active along with the active window it belongs to, so its caption keeps the
  // active colour.
  const bool active =
      m_pUISystem->IsActiveWindow(this) || ((m_dwStyle & GWS_POPUP) && m_pUISystem->IsInActiveWindow(this));
  CGWViewportScope scope(ctx, clip);
  m_pUISystem->GetRenderSet()->DrawText(ctx, at.x, at.y, m_nFontID, m_strText.c_str(),
                                        active ? m_dwCaptionColor : m_dwCaptionColorInactive);
}

// Leaves out parts of no size and those outside the visible rectangle; DrawFrame asks it before it
// draws the caption bar and the boxes.
bool CGWBase::PartShown(int part) const {
  if (GetUIObject() == nullptr) return false;
  RECT rc;
  GetUIObject()->GetPartRect(part, &rc, &m_rcWindow);
  return !qvk::CNRect(rc).IsRectEmpty() && Overlaps(rc, m_rcVisible);
}

void CGWBase::DrawDefaultFace(CGWDrawContext* ctx, const RECT* frame, const RECT*) {
  if ((m_dwStyle & GWS_MINIMIZED) || frame == nullptr || m_pUISystem == nullptr) return;
  const int b = (m_dwStyle & GWS_BORDER) ? m_pUISystem->GetMetric(GWM_BORDER_W) : 0;
  const int c = (m_dwStyle & GWS_CAPTION) ? m_pUISystem->GetMetric(GWM_CAPTION_H) : 0;
  // A band one caption high right below the caption: with a frame top of 0, b = 3 and c = 20 it
  // runs from 23 to 43. Without a caption c is 0 and the band has no height.
  const RECT strip{frame->left + b, frame->top + b + c, frame->right - b, frame->top + b + 2 * c};
  m_pUISystem->GetRenderSet()->FillRect(ctx, &strip, kDefaultFace);
}
