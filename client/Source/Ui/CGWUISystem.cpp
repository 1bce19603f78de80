/*
 * Runs the client's window system: it turns a frame of mouse and key state into window events,
 * tracks focus, activation and capture, and draws the window tree. Init has to supply the desktop
 * first, and Term deletes it. ProcessInput is the per-frame entry: it picks a target, bubbles the
 * events up from it, then runs updates and queued closing. Draw walks the child lists from back to
 * front and PickWindow from front to back, so what is painted on top is hit first. Handlers can
 * change the shared focus and capture pointers in the middle of a dispatch, so these are tested
 * again between steps.
 */
#include "CGWUISystem.h"

#include "CAnimCursorManager.h"
#include "CGWBase.h"
#include "CGWPopupMenu.h"
#include "CGWToolTipCtrl.h"
#include "CacheHints.h"

#include <DX9_CNDxGraphics.h>
#include <DX9_CNDxViewportStateBlock.h>
#include <DX9_NDxStateCache.h>
#include <Dx8_CNDxInput.h>
#include <Dx8_CNKeyMapper.h>
#include <Sys_CNRect.h>
#include <Win_CBaseApp.h>
#include <ZivA_CNGameInterfaceX.h>

#include <win32.h>

#include <algorithm>
#include <vector>

namespace {

// Key-map ids of the UI key mapper.
constexpr uint16_t kMapButton[] = {0, 1, 2};  // left, right, middle
constexpr uint16_t kMapModifierCount = 6;     // ids 0-5: buttons, Ctrl, Shift, Alt
constexpr uint32_t kModifierFlag[] = {0x1, 0x2, 0x4, 0x8, 0x10, 0x20};

// The keys offered to the focus window each frame, in this order.
struct KeyRow {
  uint16_t keyMapID;
  int uiKey;
};
constexpr KeyRow kKeyTable[] = {
    {3, 1},   {4, 2},   {5, 3},   {6, 13}, {7, 4},  {8, 5},   {9, 6},   {10, 12}, {11, 14},
    {12, 15}, {13, 16}, {14, 17}, {15, 8}, {16, 9}, {17, 10}, {18, 11}, {19, 7},
};

bool Flag(qvk::CNKeyMapper* keys, uint16_t id, int index) {
  return keys->GetKeyMapState(id)[index] != 0;
}

bool Contains(const std::list<CGWBase*>& list, const CGWBase* w) {
  return std::find(list.begin(), list.end(), w) != list.end();
}

}  // namespace

CGWUISystem::CGWUISystem(int screenW, int screenH) : CGWMetrics(screenW, screenH) {}

CGWUISystem::~CGWUISystem() {
  Term();
}

// Takes over the desktop, which Term later deletes, and refuses a null one or a second call while
// a desktop is held. The tooltip comes last: its Create needs the desktop, and clearing the lists
// afterwards would wipe out whatever its creation registers.
bool CGWUISystem::Init(CAnimCursorManager* cursorMan, CGWBase* desktop) {
  if (desktop == nullptr || m_pDesktop != nullptr) return false;
  m_pDesktop = desktop;
  m_pCursorMan = cursorMan;
  m_nDragMode = kDragNone;
  m_ptMouse = {0, 0};
  m_ptMousePrev = {-1, -1};
  m_pClickWnd = nullptr;
  m_nClickButtons = m_nClickMods = 0;
  // Remembered so that Term can put back the cursor that was in use before the UI started.
  m_hSavedCursor = GetCursor();
  SetCursorShape(kCursorNormal);
  m_bFocusNoQuery = true;
  m_ModalList.clear();
  m_PopupList.clear();
  m_UpdateList.clear();
  m_DestroyList.clear();
  m_pActiveWnd = m_pFocusWnd = m_pCaptureWnd = m_pDragWnd = m_pSavedCapture = nullptr;
  m_pToolTipTarget = nullptr;
  m_nToolTipState = kToolTipNone;
  SetCursor(m_hSavedCursor);
  m_bTerminated = false;
  m_RenderSet.RegisterUIImages();
  auto* tip = new CGWToolTipCtrl;
  if (!tip->Create(this, u"tooltip", -1, -1, 0, 0, GWS_VISIBLE | GWS_POPUP, 0, desktop, desktop, 0, 0, 0)) {
    // A tooltip that failed to create is not yet in m_pToolTip, so Term would not free it.
    delete tip;
    return false;
  }
  m_pToolTip = tip;
  return true;
}

void CGWUISystem::Term() {
  if (m_bTerminated) return;
  DestroyPopupMenu(m_pPopupMenu);
  DeleteRetiredPopups();
  if (CGWToolTipCtrl* tip = m_pToolTip) {
    // Cleared before the window goes, so code that runs during DestroyWindow finds no tooltip to
    // use.
    m_pToolTip = nullptr;
    tip->DestroyWindow();
    delete tip;
  }
  m_pToolTipTarget = nullptr;
  m_ModalList.clear();
  m_PopupList.clear();
  m_UpdateList.clear();
  m_DestroyList.clear();
  if (CGWBase* desktop = m_pDesktop) {
    // The desktop refuses DestroyWindow; its destroy message takes the tree down.
    desktop->SendMessage(desktop, 3, 0, 0, 0);
    // Cleared only after the destroy message, so windows coming down with the tree can still reach
    // the desktop through this object.
    m_pDesktop = nullptr;
    delete desktop;
  }
  m_pActiveWnd = m_pFocusWnd = m_pCaptureWnd = m_pDragWnd = m_pSavedCapture = nullptr;
  m_nDragMode = kDragNone;
  m_HotKeyList.clear();
  m_pCursorMan = nullptr;
  SetCursor(m_hSavedCursor);
  m_bFocusNoQuery = true;
  m_bTerminated = true;
}

// ---- per-frame input ----

CGWUISystem::FrameInput CGWUISystem::ReadInput(qvk::CNKeyMapper* keys) {
  FrameInput in{};
  const qvk::CNKeyMapManager* man = keys->GetKeyMapManager();
  if (man) {
    const qvk::NMouseState& mouse = man->GetCurrentState().m_MouseState;
    in.pos = {mouse.x, mouse.y};
    in.wheel = mouse.wheel;
  }
  const bool dblClkCounts = man && man->IsMouseInClient(true);
  for (int i = 0; i < 3; ++i) {
    // Left, right and middle become 0x1, 0x2 and 0x4, so a frame with left and middle pressed
    // gives 0x5.
    const uint32_t bit = 1u << i;
    if (Flag(keys, kMapButton[i], qvk::NKMS_PRESSED)) in.pressed |= bit;
    if (Flag(keys, kMapButton[i], qvk::NKMS_RELEASED)) in.released |= bit;
    if (dblClkCounts && Flag(keys, kMapButton[i], qvk::NKMS_DBLCLK)) in.dblclk |= bit;
  }
  for (uint16_t id = 0; id < kMapModifierCount; ++id) {
    if (Flag(keys, id, qvk::NKMS_DOWN)) in.mods |= kModifierFlag[id];
  }
  return in;
}

// Capture wins over everything, then the last modal window, then the window under the mouse. With
// a modal open, a target outside its tree is replaced by the modal itself, while a target inside
// the tree stays as picked.
CGWBase* CGWUISystem::ChooseTarget(const POINT& pos) {
  if (m_pCaptureWnd) {
    if (m_pToolTipTarget != nullptr && m_pToolTipTarget != m_pCaptureWnd) HideToolTip();
    return m_pCaptureWnd;
  }
  CGWBase* target = PickWindow(&pos);
  if (HasModal()) {
    CGWBase* modal = m_ModalList.back();
    if (m_pActiveWnd != modal) ActivateWindow(modal);
    if (!modal->IsSelfOrAncestorOf(target)) target = modal;
  }
  return target ? target : m_pDesktop;
}

template <typename Fn>
int CGWUISystem::Bubble(CGWBase* wnd, const Fn& handler) {
  // Stops at a non-zero result or at the last window below the desktop, so the desktop hears an
  // event only when it is the starting window. For a button in a panel in a top-level frame the
  // order is button, panel, frame. The parent is read after the handler has run, so the window
  // must still exist then.
  for (CGWBase* w = wnd;;) {
    const int r = handler(w);
    CGWBase* parent = w->GetParent();
    if (r != 0 || parent == nullptr || w == m_pDesktop || parent == m_pDesktop) return r;
    w = parent;
  }
}

int CGWUISystem::DispatchButtonDown(Path path, uint32_t buttons, const FrameInput& in, CGWBase* target) {
  m_pClickWnd = target;
  m_nClickButtons = buttons;
  m_nClickMods = in.mods;
  return Bubble(target, [&](CGWBase* w) {
    if (path == Path::kNonClient) return w->OnNcButtonDown(buttons, in.mods, in.pos.x, in.pos.y);
    POINT pt;
    w->ScreenToClientPt(&pt, &in.pos);
    return w->OnButtonDown(buttons, in.mods, pt.x, pt.y);
  });
}

int CGWUISystem::DispatchButtonUp(Path path, uint32_t buttons, const FrameInput& in, CGWBase* target) {
  // A click needs the release to share a button with the recorded press and to reach the same
  // window. The record is cleared before the handlers run, so one press gives at most one click.
  const bool click = (buttons & m_nClickButtons) != 0 && m_pClickWnd == target;
  if (click) {
    m_pClickWnd = nullptr;
    m_nClickButtons = 0;
  }
  const int r = Bubble(target, [&](CGWBase* w) {
    if (path == Path::kNonClient) return w->OnNcButtonUp(buttons, in.mods, in.pos.x, in.pos.y);
    POINT pt;
    w->ScreenToClientPt(&pt, &in.pos);
    return w->OnButtonUp(buttons, in.mods, pt.x, pt.y);
  });
  // The context menu follows only a click with the right button alone; a release mask of 0x3 does
  // not qualify. It goes straight to target without bubbling, in screen coordinates for both
  // paths.
  if (r == GW_RESULT_HANDLED && click && buttons == 0x2) {
    if (path == Path::kNonClient) {
      target->OnNcContextMenu(in.mods, in.pos.x, in.pos.y);
    } else {
      target->OnContextMenu(in.mods, in.pos.x, in.pos.y);
    }
  }
  return r;
}

int CGWUISystem::DispatchMouse(Path path, const FrameInput& in, bool moved, CGWBase* target) {
  int sum = 0;
  // The order is move, press, release, double click, so a press and release that fall into one
  // frame can still pair up as a click.
  if (moved) {
    sum |= Bubble(target, [&](CGWBase* w) {
      if (path == Path::kNonClient) return w->OnNcMouseMove(in.mods, in.pos.x, in.pos.y);
      POINT pt;
      w->ScreenToClientPt(&pt, &in.pos);
      return w->OnMouseMove(in.mods, pt.x, pt.y);
    });
  }
  if (in.pressed) sum |= DispatchButtonDown(path, in.pressed, in, target);
  if (in.released) sum |= DispatchButtonUp(path, in.released, in, target);
  if (in.dblclk) {
    sum |= Bubble(target, [&](CGWBase* w) {
      if (path == Path::kNonClient) return w->OnNcButtonDblClk(in.dblclk, in.mods, in.pos.x, in.pos.y);
      POINT pt;
      w->ScreenToClientPt(&pt, &in.pos);
      return w->OnButtonDblClk(in.dblclk, in.mods, pt.x, pt.y);
    });
  }
  return sum;
}

int CGWUISystem::DispatchWheel(const FrameInput& in, CGWBase* target) {
  return Bubble(target, [&](CGWBase* w) {
    POINT pt;
    w->ScreenToClientPt(&pt, &in.pos);
    return w->OnMouseWheel(in.mods, pt.x, pt.y, in.wheel);
  });
}

void CGWUISystem::DispatchKeys(qvk::CNKeyMapper* keys, uint32_t mods) {
  for (const KeyRow& row : kKeyTable) {
    // A handler may move the focus: later keys go to the new focus window.
    if (m_pFocusWnd && Flag(keys, row.keyMapID, qvk::NKMS_PRESSED)) DispatchKey(m_pFocusWnd, row.uiKey, mods);
  }
}

uint32_t CGWUISystem::ProcessInput(qvk::CNKeyMapper* keys, bool blocked, uint8_t) {
  CheckScreenSize();
  if (m_pDesktop == nullptr) return 0x80000000u;
  const FrameInput in = ReadInput(keys);
  m_nWheel = in.wheel;
  const bool moved = in.pos.x != m_ptMousePrev.x || in.pos.y != m_ptMousePrev.y;
  m_ptMouse = in.pos;
  CGWBase* target = ChooseTarget(in.pos);
  // With the UI blocked or hidden, capture is dropped and the mouse goes to the desktop, which
  // also lets the hot keys below run.
  if (blocked || !m_bUIShown) {
    if (m_pCaptureWnd) ReleaseCapture();
    target = m_pDesktop;
  }
  const int hit = target->HitTest(in.pos);
  int sum = 0;
  bool cursorSet = false;
  if (hit != 1 && m_pCaptureWnd == nullptr) {
    if (!blocked) cursorSet = (target->OnSetCursor(hit), true);
    if (in.pressed && m_nDragMode == kDragNone) ActivateWindow(target);
    sum |= DispatchMouse(Path::kNonClient, in, moved, target);
  }
  // Capture is tested again because a non-client handler may just have taken it for this target,
  // as BeginDragMode does. Both branches then run in one frame, and cursorSet keeps the cursor
  // from being set twice.
  if (hit == 1 || (m_pCaptureWnd && m_pCaptureWnd == target)) {
    if (!blocked && !cursorSet) target->OnSetCursor(hit);
    if (in.pressed && m_nDragMode == kDragNone) ActivateWindow(target);
    sum |= DispatchMouse(Path::kClient, in, moved, target);
  }
  if (in.wheel != 0) {
    // The wheel goes first to the window under the mouse, even when another holds the capture, and
    // then to target if it was not handled. With a modal open both are target, so it is sent at
    // most once.
    if (CGWBase* w = PickWindow(&in.pos)) {
      if (HasModal()) w = target;
      int r = (w->HitTest(in.pos) == 1) ? DispatchWheel(in, w) : 0;
      if (r == 0 && w != target) r = DispatchWheel(in, target);
      sum |= r;
    }
  }
  if (m_pFocusWnd) DispatchKeys(keys, in.mods);
  if (target == m_pDesktop) DispatchHotKeys(keys);
  UpdateWindows();
  // Queued windows are closed only now, after the input handlers and updates have returned, so a
  // handler can ask for its own window to be closed without losing it while it runs.
  DestroyPendingWindows();
  DeleteRetiredPopups();
  uint32_t result = 0;
  if (m_pFocusWnd && m_pFocusWnd != m_pDesktop) result |= kInputFocus;
  if (m_pCaptureWnd && m_pCaptureWnd != m_pDesktop) result |= kInputCapture;
  // Handler results were ORed together, so a single one with bit 0 set marks the input as
  // consumed.
  if (sum & 1) result |= kInputConsumed;
  if (HasModal()) result |= kInputModal;
  return result;
}

// ---- focus and activation ----

void CGWUISystem::SetFocus(CGWBase* wnd) {
  if (wnd == m_pFocusWnd) return;
  // A window that is not created or is already being destroyed cannot take the focus; the focus
  // then becomes null and does not stay with the old window.
  CGWBase* next = (CGWBase::IsCreated(wnd) && !wnd->IsDestroying()) ? wnd : nullptr;
  CGWBase* old = m_pFocusWnd;
  // Set before OnKillFocus, so a handler that asks for the focus window already sees the new one.
  m_pFocusWnd = next;
  static constexpr int kEditControl = 5;
  if (old) old->OnKillFocus(next);
  // The edit control's input-method messages are handled before the new focus takes over.
  if (old && old->GetControlType() == kEditControl) PumpMessages();
  if (next) next->OnSetFocus(old);
}

bool CGWUISystem::IsInActiveWindow(const CGWBase* wnd) const {
  return m_pActiveWnd != nullptr && m_pActiveWnd->IsSelfOrAncestorOf(wnd);
}

// Climbs to the direct child of the desktop. Null, the desktop itself and a tree not attached to
// the desktop give null.
CGWBase* CGWUISystem::GetTopLevelWindow(CGWBase* wnd) const {
  if (wnd == nullptr || wnd == m_pDesktop) return nullptr;
  CGWBase* p = wnd;
  while (p->GetParent() && p->GetParent() != m_pDesktop) p = p->GetParent();
  return p->GetParent() == m_pDesktop ? p : nullptr;
}

// Needs an active window on entry. It only sends the notices; the caller stores the new
// m_pActiveWnd.
void CGWUISystem::DeactivateActive(CGWBase* next) {
  CGWBase* old = m_pActiveWnd;
  old->OnActivate(false);
  // Losing the activation may hand it on (a closing popup menu gives it back to
  // its owner): a window activated meanwhile loses it as well.
  while (m_pActiveWnd != nullptr && m_pActiveWnd != old && m_pActiveWnd != next) {
    old = m_pActiveWnd;
    old->OnActivate(false);
  }
}

void CGWUISystem::ActivateWindow(CGWBase* wnd) {
  const auto focusRefuses = [this](CGWBase* next) {
    return !m_bFocusNoQuery && m_pFocusWnd && m_pFocusWnd->QueryKillFocus(next) == GW_RESULT_FAIL;
  };
  if (wnd == nullptr || wnd == m_pDesktop || GetTopLevelWindow(wnd) == nullptr) {
    if (m_pActiveWnd) DeactivateActive(m_pDesktop);
    m_pActiveWnd = m_pDesktop;
    if (!focusRefuses(m_pDesktop)) SetFocus(m_pDesktop);
    return;
  }
  CGWBase* top = wnd->GetParent() == m_pDesktop ? wnd : GetTopLevelWindow(wnd->GetParent());
  if (m_pActiveWnd && m_pActiveWnd != top) DeactivateActive(top);
  // Handlers run by DeactivateActive may have activated top already; it is then not notified a
  // second time.
  if (top != m_pActiveWnd) {
    m_pActiveWnd = top;
    top->OnActivate(true);
  }
  if (!(m_pActiveWnd->GetStyle() & 0x400000)) {
    // Raises wnd and then each ancestor among its siblings, up to the desktop's own child,
    // stopping when BringChildToFront returns false.
    for (CGWBase* w = wnd; w != m_pDesktop && w->GetParent(); w = w->GetParent()) {
      if (!w->GetParent()->BringChildToFront(w)) break;
    }
  }
  // Activating a top-level window leaves the focus alone when it is already inside, so clicking a
  // frame does not take it from an edit box within.
  if (m_pFocusWnd && wnd == top && top->IsSelfOrAncestorOf(m_pFocusWnd)) return;
  if (focusRefuses(wnd)) return;
  SetFocus(wnd);
}

CGWBase* CGWUISystem::FindTopLevelByCtrlID(uint32_t ctrlID) const {
  return m_pDesktop ? m_pDesktop->FindChildByCtrlID(ctrlID) : nullptr;
}

// Tests the desktop's children from the front. Visible popups below a child come before the
// child's own tree, matching Draw, which paints them over it. A point that hits nothing belongs to
// the desktop.
CGWBase* CGWUISystem::PickWindow(const POINT* screen) const {
  if (m_pDesktop == nullptr) return nullptr;
  std::vector<CGWBase*> popups;
  for (CGWBase* p : m_PopupList) {
    const uint32_t style = p->GetStyle();
    if (p->IsWindowVisible(true) && !(style & GWS_MINIMIZED) && (style & GWS_VISIBLE)) popups.push_back(p);
  }
  for (CGWBase* child : m_pDesktop->GetChildren()) {
    const uint32_t style = child->GetStyle();
    if ((style & GWS_VISIBLE) && !(style & GWS_MINIMIZED)) {
      for (CGWBase* p : popups) {
        if (!child->IsSelfOrAncestorOf(p)) continue;
        if (CGWBase* hit = p->ChildWindowFromPoint(screen)) return hit;
      }
    }
    if (CGWBase* hit = child->ChildWindowFromPoint(screen)) return hit;
  }
  return m_pDesktop;
}

void CGWUISystem::GetScreenRect(RECT* out) const {
  *out = {0, 0, GetMetric(GWM_SCREEN_W), GetMetric(GWM_SCREEN_H)};
}

bool CGWUISystem::CheckScreenSize() {
  const qvk::CNGameInterfaceX* game = qvk::g_pNGameInterface;
  const qvk::CNDxGraphics* graphics = game != nullptr ? game->m_pGraphics : nullptr;
  if (graphics == nullptr || graphics->m_pd3dDevice == nullptr) return false;
  const int w = int(graphics->m_d3dpp.BackBufferWidth), h = int(graphics->m_d3dpp.BackBufferHeight);
  if (w == GetMetric(GWM_SCREEN_W) && h == GetMetric(GWM_SCREEN_H)) return false;
  // The metrics are stored before the messages go out, so windows that lay themselves out again
  // read the new size.
  SetMetric(GWM_SCREEN_W, w);
  SetMetric(GWM_SCREEN_H, h);
  if (m_pDesktop == nullptr) return true;
  static constexpr uint32_t kScreenChanged = 76, kKeepInside = 58;
  m_pDesktop->SendMessage(GWRouteTarget(GW_ROUTE_ALL), kScreenChanged, GWM_SCREEN_W, uint32_t(w), 0);
  m_pDesktop->SendMessage(GWRouteTarget(GW_ROUTE_ALL), kScreenChanged, GWM_SCREEN_H, uint32_t(h), 0);
  const RECT screen{0, 0, w, h};
  m_pDesktop->SetWindowRect(&screen);
  m_pDesktop->SendMessage(GWRouteTarget(GW_ROUTE_CHILDREN_FRONT), kKeepInside, uint32_t(w), uint32_t(h), 2);
  return true;
}

bool CGWUISystem::KeepOnScreen(CGWBase* wnd) {
  if (wnd == nullptr) return false;
  RECT screen;
  GetScreenRect(&screen);
  qvk::CNRect rc(wnd->WindowRect());
  rc.ClampInside(&screen);
  wnd->SetWindowPosScreen(rc.left, rc.top, 0, 0, GW_SWP_NOSIZE);  // rc is in screen coordinates
  return true;
}

// Grows a client rectangle to the window rectangle around it. The caption counts only together
// with the border, the face strip and status bar only with withBars. With a border of 4 and a
// caption of 20, a top of 100 becomes 76.
bool CGWUISystem::AdjustWindowRect(RECT* rc, uint32_t style, uint32_t exStyle, bool withBars) const {
  if (withBars && (style & GWS_FACESTRIP)) rc->top -= GetMetric(GWM_FACESTRIP_H);
  if (style & GWS_BORDER) {
    rc->left -= GetMetric(GWM_BORDER_W);
    rc->right += GetMetric(GWM_BORDER_W);
    rc->top -= GetMetric(GWM_BORDER_H);
    rc->bottom += GetMetric(GWM_BORDER_H);
    if (style & GWS_CAPTION) rc->top -= GetMetric(GWM_CAPTION_H);
  }
  if (withBars && (style & GWS_STATUSBAR)) rc->bottom += GetMetric(GWM_STATUSBAR_H);
  if (exStyle & GWS_EX_INNERBORDER) {
    rc->left -= GetMetric(GWM_INNER_W);
    rc->right += GetMetric(GWM_INNER_W);
    rc->top -= GetMetric(GWM_INNER_H);
    rc->bottom += GetMetric(GWM_INNER_H);
  }
  return true;
}

// ---- capture and drag modes ----

CGWBase* CGWUISystem::SetCapture(CGWBase* wnd) {
  CGWBase* previous = m_pCaptureWnd;
  m_pCaptureWnd = wnd;
  return previous;
}

void CGWUISystem::ReleaseCapture() {
  // EndDragMode clears the mode before it calls back into this method, so the recursion stops
  // after one level. It may put back the capture saved at the start of the drag, and that window
  // is then released below.
  if (m_nDragMode != kDragNone) EndDragMode(nullptr);
  if (m_pCaptureWnd) m_pCaptureWnd->OnCaptureLost(m_pCaptureWnd);
  m_pCaptureWnd = nullptr;
}

void CGWUISystem::BeginDragMode(int mode, CGWBase* wnd, int box) {
  m_nDragMode = mode;
  m_ptDragStart = m_ptMouse;
  m_nDragBox = box;
  wnd->GetWindowRect(&m_rcDragStart);
  m_pSavedCapture = m_pCaptureWnd;
  m_pCaptureWnd = wnd;
  m_pDragWnd = wnd;
  m_dwDragTime = timeGetTime();
  m_bDragFlag = false;
}

void CGWUISystem::EndDragMode(CGWBase*) {
  if (m_nDragMode == kDragNone) return;
  m_nDragMode = kDragNone;
  // Taken before ReleaseCapture clears m_pCaptureWnd, so the window that held the mouse before the
  // drag can get it back.
  CGWBase* saved = m_pSavedCapture;
  m_pSavedCapture = nullptr;
  ReleaseCapture();
  if (saved) m_pCaptureWnd = saved;
  m_pDragWnd = nullptr;
  m_dwDragTime = 0xFFFFFFFFu;
  m_bDragFlag = false;
}

void CGWUISystem::ReleaseWindowRefs(CGWBase* wnd) {
  // The test covers the whole tree, so a parent going away also gives up capture or focus held by
  // a descendant.
  if (m_pCaptureWnd && wnd->IsSelfOrAncestorOf(m_pCaptureWnd)) ReleaseCapture();
  if (m_pFocusWnd && wnd->IsSelfOrAncestorOf(m_pFocusWnd)) SetFocus(m_pDesktop);
}

int CGWUISystem::CursorOfShape(int uiCursor) {
  switch (uiCursor) {
    case 2:
    case 3:
    case 15:
    case 16:
      return 10;  // open hand
    case 4:
      return 11;  // grabbing hand
    case 7:
      return 2;  // forbidden
    case 9:
      return 6;  // diagonal
    case 10:
      return 7;  // mirrored diagonal
    case 11:
      return 5;  // vertical arrows
    case 12:
      return 4;  // horizontal arrows
    case 14:
      return 3;  // wait
    default:
      return 1;
  }
}

int CGWUISystem::SetCursorShape(int uiCursor) {
  if (m_pCursorMan != nullptr) m_pCursorMan->SetCursor(uint32_t(CursorOfShape(uiCursor)));
  return 0;
}

bool CGWUISystem::AddHotKey(CGWBase* wnd, uint16_t heldKey, uint16_t pressedKey, uint32_t param) {
  // Entries are read by key code from the key state: a code past it would read outside.
  if (wnd == nullptr || heldKey >= qvk::NDIKEX_MAX || pressedKey >= qvk::NDIKEX_MAX) return false;
  m_HotKeyList.push_back({wnd, heldKey, pressedKey, param});
  return true;
}

void CGWUISystem::RemoveHotKey(CGWBase* wnd, uint16_t heldKey, uint16_t pressedKey, uint32_t param) {
  // Two zero keys remove all hot keys of the window whatever their param; otherwise both keys and
  // param must match.
  const bool all = heldKey == 0 && pressedKey == 0;
  m_HotKeyList.remove_if([&](const HotKey& k) {
    return k.wnd == wnd && (all || (k.held == heldKey && k.pressed == pressedKey && k.param == param));
  });
}

void CGWUISystem::DispatchHotKeys(qvk::CNKeyMapper* keys) {
  const qvk::CNKeyMapManager* man = keys->GetKeyMapManager();
  if (man == nullptr) return;
  const uint8_t* held = man->GetCurrentState().m_byKeyState;
  const uint8_t* pressed = man->GetTrigger();
  for (const HotKey& k : m_HotKeyList) {
    if (held[k.held] == 0 || pressed[k.pressed] == 0) continue;
    k.wnd->SendMessage(k.wnd, 77, k.held, k.pressed, k.param);
    // Only the first match in order of registration is sent. Returning at once also means that the
    // handler may change m_HotKeyList without upsetting the walk.
    return;
  }
}

bool CGWUISystem::PumpMessages() {
  const qvk::CNBaseApp* app = qvk::CNBaseApp::ms_pInstApp;
  qvk::CNPreTranslateMsgManager* pre = app != nullptr ? app->m_pPreTranslateMsgManager : nullptr;
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // Posted again so that the application's own message loop also sees the quit.
      PostQuitMessage(int(msg.wParam));
      return false;
    }
    if (pre != nullptr && pre->PreTranslate(&msg) != 0) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return true;
}

void CGWUISystem::DispatchKey(CGWBase* wnd, int uiKey, uint32_t mods) {
  for (CGWBase* w = wnd; w; w = w->GetParent()) {
    if (w->OnKeyDown(uiKey, mods) != 0) return;
    if (w == m_pDesktop || w->GetParent() == m_pDesktop) return;
  }
}

// ---- modal and popup lists ----

namespace {

// A window joins a list once; the list flag in the window says it is there.
void JoinList(std::list<CGWBase*>* list, CGWBase* wnd, uint32_t flag) {
  if (wnd->GetListFlags() & flag) return;
  list->push_back(wnd);
  wnd->SetListFlags(wnd->GetListFlags() | flag);
}

void LeaveList(std::list<CGWBase*>* list, CGWBase* wnd, uint32_t flag) {
  list->remove(wnd);
  wnd->SetListFlags(wnd->GetListFlags() & ~flag);
}

}  // namespace

void CGWUISystem::AddModal(CGWBase* wnd) {
  JoinList(&m_ModalList, wnd, GW_LIST_MODAL);
}
void CGWUISystem::RemoveModal(CGWBase* wnd) {
  LeaveList(&m_ModalList, wnd, GW_LIST_MODAL);
}
void CGWUISystem::AddPopup(CGWBase* wnd) {
  JoinList(&m_PopupList, wnd, GW_LIST_POPUP);
}
void CGWUISystem::RemovePopup(CGWBase* wnd) {
  LeaveList(&m_PopupList, wnd, GW_LIST_POPUP);
}

// ---- deferred destruction and the update list ----

void CGWUISystem::DestroyWindowLater(CGWBase* wnd) {
  if (wnd == nullptr) return;
  // A queued ancestor already takes wnd down with it, and queued descendants are dropped below in
  // favour of wnd. Queueing a button and then its frame leaves only the frame.
  for (CGWBase* queued : m_DestroyList) {
    if (queued->IsSelfOrAncestorOf(wnd)) return;
  }
  m_DestroyList.remove_if([wnd](CGWBase* queued) { return wnd->IsSelfOrAncestorOf(queued); });
  m_DestroyList.push_back(wnd);
}

bool CGWUISystem::DestroyWindowNow(CGWBase* wnd) {
  if (wnd == nullptr) return true;
  // Taken off the queue first, or DestroyPendingWindows would destroy it a second time.
  m_DestroyList.remove(wnd);
  return wnd->DestroyWindow();
}

bool CGWUISystem::IsDestroyPending(const CGWBase* wnd) const {
  for (const CGWBase* p = wnd; p; p = p->GetParent()) {
    if (Contains(m_DestroyList, p)) return true;
  }
  return false;
}

void CGWUISystem::DestroyPendingWindows() {
  while (!m_DestroyList.empty()) {
    CGWBase* wnd = m_DestroyList.front();
    // Removed before the call, so a window may queue others while it is being destroyed; the loop
    // runs until the queue is empty.
    m_DestroyList.pop_front();
    wnd->DestroyWindow();
  }
}

void CGWUISystem::ForgetWindow(CGWBase* wnd) {
  // A stale pointer here could match a later window created at the same address and count as a
  // click on it.
  if (m_pClickWnd == wnd) m_pClickWnd = nullptr;
  RemoveUpdateWindow(wnd);
  m_DestroyList.remove(wnd);
}

void CGWUISystem::AddUpdateWindow(CGWBase* wnd) {
  if (wnd == nullptr || wnd->IsInUpdateList()) return;
  // Added at the front, so the latest window is updated first. UpdateWindows walks a copy, so one
  // added during an update waits for the next round.
  m_UpdateList.push_front(wnd);
  wnd->SetInUpdateList(true);
}

void CGWUISystem::RemoveUpdateWindow(CGWBase* wnd) {
  if (wnd == nullptr || !wnd->IsInUpdateList()) return;
  m_UpdateList.remove(wnd);
  wnd->SetInUpdateList(false);
}

void CGWUISystem::UpdateWindows() {
  // A window may leave the list (or be destroyed) while the list is walked.
  const std::vector<CGWBase*> windows(m_UpdateList.begin(), m_UpdateList.end());
  for (CGWBase* wnd : windows) {
    if (m_UpdateList.empty()) return;
    // Compares only the pointer value and does not dereference wnd until it is found, since an
    // earlier OnUpdate may have destroyed it.
    if (Contains(m_UpdateList, wnd)) wnd->OnUpdate();
  }
}

namespace {

// Linear filtering, no culling, lighting or depth, alpha reference 1 while the UI draws.
void SetUIStates(IDirect3DDevice9* device) {
  qvk::NDxSetSamplerState(device, 0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
  qvk::NDxSetSamplerState(device, 0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
  qvk::NDxSetRenderState(device, D3DRS_CULLMODE, D3DCULL_NONE);
  qvk::NDxSetRenderState(device, D3DRS_SPECULARENABLE, TRUE);
  qvk::NDxSetRenderState(device, D3DRS_LIGHTING, FALSE);
  qvk::NDxSetRenderState(device, D3DRS_ALPHAREF, 1);
  qvk::NDxSetRenderState(device, D3DRS_ZENABLE, FALSE);
  qvk::NDxSetRenderState(device, D3DRS_ZWRITEENABLE, FALSE);
}

void RestoreStates(IDirect3DDevice9* device) {
  qvk::NDxSetRenderState(device, D3DRS_ALPHAREF, 255);
  qvk::NDxSetRenderState(device, D3DRS_CULLMODE, D3DCULL_CCW);
  qvk::NDxSetRenderState(device, D3DRS_SPECULARENABLE, FALSE);
  qvk::NDxSetRenderState(device, D3DRS_LIGHTING, FALSE);
}

// A hidden window still lets its popups draw when, following each level's first
// child down to one without children, the window reached last is a popup.
bool LeadsToPopup(const CGWBase* wnd) {
  const CGWBase* start = wnd;
  for (;;) {
    const auto& children = start->GetChildren();
    if (children.empty()) return false;
    const CGWBase* first = children.front();
    // The style is tested on the parent of the childless window. For A with first child B, whose
    // first child C has none, B decides.
    if (first == nullptr || first->GetChildren().empty()) return (start->GetStyle() & GWS_POPUP) != 0;
    start = first;
  }
}

}  // namespace

void CGWUISystem::Draw(CGWDrawContext* ctx, uint32_t param) {
  IDirect3DDevice9* device = ctx != nullptr ? ctx->m_pd3dDevice : nullptr;
  if (device == nullptr) return;
  SetUIStates(device);
  if (m_pDesktop == nullptr) return;
  qvk::CNDxViewportStateBlock outer, inner;
  // Two viewports are saved: inner is put back before the drag image, as drawing the windows may
  // have changed it, and outer returns the caller's viewport.
  outer.Save(device);
  RECT visible;
  m_pDesktop->GetVisibleRect(&visible);
  qvk::NDxSetViewportRect(device, &visible, 0.0f, 1.0f, nullptr);
  inner.Save(device);
  DrawChildren(ctx, m_pDesktop->GetChildren(), true, true, param, VisiblePopups());
  inner.Restore(device);
  m_DragImageCtrl.Draw(ctx);
  RestoreStates(device);
  outer.Restore(device);
}

CGWUISystem::Popups CGWUISystem::VisiblePopups() const {
  Popups out;
  for (CGWBase* popup : m_PopupList)
    if (popup != nullptr && popup->IsWindowVisible(false)) out.push_back(popup);
  return out;
}

namespace {

// Drawing a window pushes the next one's list node and object out of the
// caches: ask for them ahead, the node two windows ahead (its address is
// known) and the object one ahead (its node was asked for a step before).
template <class Iterator>
void FetchAhead(Iterator it, Iterator end) {
  // The current position must not be end, because it is stepped over without a test.
  const Iterator next = std::next(it);
  if (next == end) return;
  if (*next != nullptr) FetchObject(*next);
  const Iterator after = std::next(next);
  if (after != end) FetchLine(&*after);
}

}  // namespace

void CGWUISystem::DrawChildren(CGWDrawContext* ctx, const std::list<CGWBase*>& children, bool topLevel,
                               bool parentDrawn, uint32_t param, const Popups& popups) {
  // Walks from the back, so the front window is painted last and ends on top.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    FetchAhead(it, children.rend());
    CGWBase* wnd = *it;
    if (wnd == nullptr) continue;
    const uint32_t style = wnd->GetStyle();
    if (!(style & GWS_VISIBLE)) {
      if (LeadsToPopup(wnd)) DrawPopupsIn(ctx, wnd, param, popups);
      continue;
    }
    // Popups are passed over here, as DrawPopupsIn paints them after the tree they belong to.
    if (!wnd->IsVisibleRectEmpty() && !(style & GWS_POPUP)) {
      const bool prepared = wnd->PrepareDraw() == GW_RESULT_HANDLED;
      // PrepareDraw runs even below an undrawn parent. A window that is not drawn passes false
      // down, so its children are prepared but not painted.
      const bool draw = prepared && (topLevel || parentDrawn);
      if (draw) wnd->DrawNonClient(ctx, param);
      if (!(style & GWS_MINIMIZED)) {
        if (draw) wnd->OnDraw(ctx, param);
        DrawChildren(ctx, wnd->GetChildren(), false, draw, param, popups);
      }
      if (draw) wnd->DrawFrame(ctx);
    }
    // Done after the whole tree of the top-level window, so its popups cover it but stay below
    // top-level windows nearer the front.
    if (topLevel) DrawPopupsIn(ctx, wnd, param, popups);
  }
}

void CGWUISystem::DrawPopupsIn(CGWDrawContext* ctx, const CGWBase* wnd, uint32_t param,
                               const Popups& popups) {
  for (CGWBase* popup : popups)
    if (wnd->IsSelfOrAncestorOf(popup)) DrawWindow(ctx, popup, param, popups);
}

void CGWUISystem::DrawWindow(CGWDrawContext* ctx, CGWBase* wnd, uint32_t param, const Popups& popups) {
  // A minimised popup is skipped with its children, while DrawChildren still paints the non-client
  // parts of a minimised window.
  if (wnd->GetStyle() & GWS_MINIMIZED) return;
  const bool prepared = wnd->PrepareDraw() == GW_RESULT_HANDLED;
  if (prepared) wnd->DrawNonClient(ctx, param);
  if (prepared) wnd->OnDraw(ctx, param);
  DrawChildren(ctx, wnd->GetChildren(), false, prepared, param, popups);
  if (prepared) wnd->DrawFrame(ctx);
}
