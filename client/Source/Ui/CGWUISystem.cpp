#include "CGWUISystem.h"

#include "CGWBase.h"

#include <win32.h>

#include <algorithm>
#include <vector>

namespace {

bool Contains(const std::list<CGWBase*>& list, const CGWBase* w) {
  return std::find(list.begin(), list.end(), w) != list.end();
}

}  // namespace

CGWUISystem::CGWUISystem(int screenW, int screenH) : CGWMetrics(screenW, screenH) {}

CGWUISystem::~CGWUISystem() {
  Term();
}

bool CGWUISystem::Init(CGWBase* desktop) {
  if (desktop == nullptr || m_pDesktop != nullptr) return false;
  m_pDesktop = desktop;
  m_nDragMode = kDragNone;
  m_ptMouse = {0, 0};
  m_bFocusNoQuery = true;
  m_ModalList.clear();
  m_PopupList.clear();
  m_UpdateList.clear();
  m_DestroyList.clear();
  m_pActiveWnd = m_pFocusWnd = m_pCaptureWnd = m_pDragWnd = m_pSavedCapture = nullptr;
  m_bTerminated = false;
  return true;
}

void CGWUISystem::Term() {
  if (m_bTerminated) return;
  m_ModalList.clear();
  m_PopupList.clear();
  m_UpdateList.clear();
  m_DestroyList.clear();
  if (CGWBase* desktop = m_pDesktop) {
    // The desktop refuses DestroyWindow; its destroy message takes the tree down.
    desktop->SendMessage(desktop, 3, 0, 0, 0);
    m_pDesktop = nullptr;
    delete desktop;
  }
  m_pActiveWnd = m_pFocusWnd = m_pCaptureWnd = m_pDragWnd = m_pSavedCapture = nullptr;
  m_nDragMode = kDragNone;
  m_bFocusNoQuery = true;
  m_bTerminated = true;
}

// ---- focus and activation ----

void CGWUISystem::SetFocus(CGWBase* wnd) {
  if (wnd == m_pFocusWnd) return;
  CGWBase* next = (CGWBase::IsCreated(wnd) && !wnd->IsDestroying()) ? wnd : nullptr;
  CGWBase* old = m_pFocusWnd;
  m_pFocusWnd = next;
  if (old) old->OnKillFocus(next);
  if (next) next->OnSetFocus(old);
}

bool CGWUISystem::IsInActiveWindow(const CGWBase* wnd) const {
  return m_pActiveWnd != nullptr && m_pActiveWnd->IsSelfOrAncestorOf(wnd);
}

CGWBase* CGWUISystem::GetTopLevelWindow(CGWBase* wnd) const {
  if (wnd == nullptr || wnd == m_pDesktop) return nullptr;
  CGWBase* p = wnd;
  while (p->GetParent() && p->GetParent() != m_pDesktop) p = p->GetParent();
  return p->GetParent() == m_pDesktop ? p : nullptr;
}

void CGWUISystem::ActivateWindow(CGWBase* wnd) {
  const auto focusRefuses = [this](CGWBase* next) {
    return !m_bFocusNoQuery && m_pFocusWnd && m_pFocusWnd->QueryKillFocus(next) == GW_RESULT_FAIL;
  };
  if (wnd == nullptr || wnd == m_pDesktop || GetTopLevelWindow(wnd) == nullptr) {
    if (m_pActiveWnd) m_pActiveWnd->OnActivate(false);
    m_pActiveWnd = m_pDesktop;
    if (!focusRefuses(m_pDesktop)) SetFocus(m_pDesktop);
    return;
  }
  CGWBase* top = wnd->GetParent() == m_pDesktop ? wnd : GetTopLevelWindow(wnd->GetParent());
  if (m_pActiveWnd && m_pActiveWnd != top) m_pActiveWnd->OnActivate(false);
  if (top != m_pActiveWnd) {
    m_pActiveWnd = top;
    top->OnActivate(true);
  }
  if (!(m_pActiveWnd->GetStyle() & 0x400000)) {
    for (CGWBase* w = wnd; w != m_pDesktop && w->GetParent(); w = w->GetParent()) {
      if (!w->GetParent()->BringChildToFront(w)) break;
    }
  }
  if (m_pFocusWnd && wnd == top && top->IsSelfOrAncestorOf(m_pFocusWnd)) return;
  if (focusRefuses(wnd)) return;
  SetFocus(wnd);
}

CGWBase* CGWUISystem::FindTopLevelByCtrlID(uint32_t ctrlID) const {
  return m_pDesktop ? m_pDesktop->FindChildByCtrlID(ctrlID) : nullptr;
}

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

// ---- capture and drag modes ----

CGWBase* CGWUISystem::SetCapture(CGWBase* wnd) {
  CGWBase* previous = m_pCaptureWnd;
  m_pCaptureWnd = wnd;
  return previous;
}

void CGWUISystem::ReleaseCapture() {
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
  CGWBase* saved = m_pSavedCapture;
  m_pSavedCapture = nullptr;
  ReleaseCapture();
  if (saved) m_pCaptureWnd = saved;
  m_pDragWnd = nullptr;
  m_dwDragTime = 0xFFFFFFFFu;
  m_bDragFlag = false;
}

void CGWUISystem::ReleaseWindowRefs(CGWBase* wnd) {
  if (m_pCaptureWnd && wnd->IsSelfOrAncestorOf(m_pCaptureWnd)) ReleaseCapture();
  if (m_pFocusWnd && wnd->IsSelfOrAncestorOf(m_pFocusWnd)) SetFocus(m_pDesktop);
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
  for (CGWBase* queued : m_DestroyList) {
    if (queued->IsSelfOrAncestorOf(wnd)) return;
  }
  m_DestroyList.remove_if([wnd](CGWBase* queued) { return wnd->IsSelfOrAncestorOf(queued); });
  m_DestroyList.push_back(wnd);
}

bool CGWUISystem::DestroyWindowNow(CGWBase* wnd) {
  if (wnd == nullptr) return true;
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
    m_DestroyList.pop_front();
    wnd->DestroyWindow();
  }
}

void CGWUISystem::ForgetWindow(CGWBase* wnd) {
  RemoveUpdateWindow(wnd);
  m_DestroyList.remove(wnd);
}

void CGWUISystem::AddUpdateWindow(CGWBase* wnd) {
  if (wnd == nullptr || wnd->IsInUpdateList()) return;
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
    if (Contains(m_UpdateList, wnd)) wnd->OnUpdate();
  }
}
