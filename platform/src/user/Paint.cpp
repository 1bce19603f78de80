// Update regions and WM_PAINT. A region is the whole client area: a window
// either waits for paint or does not.
#include "UserState.h"
#include "gdi/DeviceContexts.h"

namespace user {
namespace {

HWND FirstDirty(HWND window, HWND filter) {
  const Window* current = Find(window);
  if (current == nullptr || !current->visible) return nullptr;
  bool passes = filter == nullptr || window == filter || IsChild(filter, window);
  if (current->needsPaint && passes) return window;
  for (HWND child : current->children) {
    if (HWND dirty = FirstDirty(child, filter)) return dirty;
  }
  return nullptr;
}

void MarkDirty(HWND window, bool dirty, bool erase) {
  Window* target = Find(window);
  if (target == nullptr) return;
  target->needsPaint = dirty;
  target->needsErase = dirty && (erase || target->needsErase);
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
  *paint = PAINTSTRUCT{};
  paint->hdc = gdi::OpenWindowDC(window);
  GetClientRect(window, &paint->rcPaint);
  paint->fErase = erase ? !user::Send(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(paint->hdc), 0) : FALSE;
  return paint->hdc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
  if (paint == nullptr || gdi::WindowOfDC(paint->hdc) != window) return FALSE;
  return gdi::CloseWindowDC(paint->hdc);
}
