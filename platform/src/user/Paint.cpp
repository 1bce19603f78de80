// Update regions, WM_PAINT and window device contexts. A region is the whole
// client area: a window either waits for paint or does not. Windows paint
// from the bottom of the z-order up, and what a window paints over (its
// children, the siblings above it that it meets) paints again after it, so
// the surface ends up as the z-order shows it.
#include "UserState.h"
#include "gdi/DeviceContexts.h"
#include "gdi/WindowSurfaces.h"

#include <algorithm>

namespace user {
namespace {

HWND FirstDirty(HWND window, HWND filter) {
  const Window* current = Find(window);
  if (current == nullptr || !current->visible) return nullptr;
  bool passes = filter == nullptr || window == filter || IsChild(filter, window);
  if (current->needsPaint && passes) return window;
  for (auto it = current->children.rbegin(); it != current->children.rend(); ++it) {
    if (HWND dirty = FirstDirty(*it, filter)) return dirty;
  }
  return nullptr;
}

void MarkDirty(HWND window, bool dirty, bool erase) {
  Window* target = Find(window);
  if (target == nullptr) return;
  target->needsPaint = dirty;
  target->needsErase = dirty && (erase || target->needsErase);
}

void MarkTreeDirty(HWND window) {
  MarkDirty(window, true, true);
  if (const Window* current = Find(window)) {
    for (HWND child : current->children) MarkTreeDirty(child);
  }
}

bool Meet(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The children and the siblings above the window that it meets paint again after it.
void MarkCovered(HWND window) {
  const Window* painted = Find(window);
  if (painted == nullptr) return;
  for (HWND child : painted->children) MarkTreeDirty(child);
  const Window* parent = Find(painted->parent);
  if (parent == nullptr) return;
  for (HWND sibling : parent->children) {
    if (sibling == window) break;
    const Window* above = Find(sibling);
    if (above && above->visible && Meet(above->rect, painted->rect)) MarkTreeDirty(sibling);
  }
}

LONG Width(const RECT& rect) {
  return rect.right - rect.left;
}

LONG Height(const RECT& rect) {
  return rect.bottom - rect.top;
}

// The window's place in its top-level window's client area, clipped by its ancestors.
gdi::WindowView ViewOf(HWND handle) {
  gdi::WindowView view;
  view.window = handle;
  const Window* window = Find(handle);
  view.clip = RECT{0, 0, Width(window->rect), Height(window->rect)};
  for (; window->parent != nullptr; window = Find(window->parent)) {
    view.origin.x += window->rect.left;
    view.origin.y += window->rect.top;
    const Window* parent = Find(window->parent);
    view.clip = RECT{std::max(view.clip.left + window->rect.left, LONG{0}),
                     std::max(view.clip.top + window->rect.top, LONG{0}),
                     std::min(view.clip.right + window->rect.left, Width(parent->rect)),
                     std::min(view.clip.bottom + window->rect.top, Height(parent->rect))};
  }
  view.root = window->handle;
  view.rootSize = SIZE{Width(window->rect), Height(window->rect)};
  return view;
}

// Shows the top-level window's surface once none of its windows waits for paint.
void PresentWhenPainted(HWND window) {
  HWND root = RootOf(window);
  if (root != nullptr && FirstDirty(root, nullptr) == nullptr) gdi::PresentSurface(root);
}

}  // namespace

HWND WindowToPaint(HWND filter) {
  for (HWND window : TopLevelWindows()) {
    if (HWND dirty = FirstDirty(window, filter)) return dirty;
  }
  return nullptr;
}

}  // namespace user

BOOL InvalidateRect(HWND window, const RECT*, BOOL erase) {
  if (window == nullptr) {
    for (HWND topLevel : user::TopLevelWindows()) user::MarkDirty(topLevel, true, erase);
    return TRUE;
  }
  if (user::Require(window) == nullptr) return FALSE;
  user::MarkDirty(window, true, erase);
  return TRUE;
}

BOOL ValidateRect(HWND window, const RECT*) {
  if (user::Require(window) == nullptr) return FALSE;
  user::MarkDirty(window, false, false);
  return TRUE;
}

BOOL UpdateWindow(HWND window) {
  const user::Window* target = user::Require(window);
  if (target == nullptr) return FALSE;
  if (target->needsPaint && IsWindowVisible(window)) user::Send(window, WM_PAINT, 0, 0);
  return TRUE;
}

HDC BeginPaint(HWND window, LPPAINTSTRUCT paint) {
  user::Window* target = user::Require(window);
  if (target == nullptr || paint == nullptr) return nullptr;
  bool erase = target->needsErase;
  target->needsPaint = target->needsErase = false;
  user::MarkCovered(window);
  *paint = PAINTSTRUCT{};
  paint->hdc = gdi::OpenWindowDC(user::ViewOf(window));
  GetClientRect(window, &paint->rcPaint);
  paint->fErase = erase ? !user::Send(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(paint->hdc), 0) : FALSE;
  return paint->hdc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
  if (paint == nullptr || gdi::WindowOfDC(paint->hdc) != window || !gdi::CloseWindowDC(paint->hdc))
    return FALSE;
  user::PresentWhenPainted(window);
  return TRUE;
}

HDC GetDC(HWND window) {
  if (window == nullptr) return gdi::OpenWindowDC(gdi::WindowView{});
  if (user::Require(window) == nullptr) return nullptr;
  return gdi::OpenWindowDC(user::ViewOf(window));
}

int ReleaseDC(HWND, HDC dc) {
  HWND window = gdi::WindowOfDC(dc);
  if (!gdi::CloseWindowDC(dc)) return 0;
  user::PresentWhenPainted(window);
  return 1;
}
