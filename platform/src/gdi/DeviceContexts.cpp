/*
 * Keeps the table of open window contexts, where each handle is the address of a heap copy of the
 * caller's WindowView. A handle counts as a window context only while it is in the table, so
 * lookups fail for closed and memory contexts.
 */
#include "DeviceContexts.h"

#include "TextState.h"
#include "WindowSurfaces.h"

#include <memory>
#include <mutex>
#include <unordered_map>

namespace gdi {
namespace {

std::mutex g_lock;
std::unordered_map<HDC, std::unique_ptr<WindowView>> g_contexts;

}  // namespace

HDC OpenWindowDC(const WindowView& view) {
  auto context = std::make_unique<WindowView>(view);
  HDC handle = reinterpret_cast<HDC>(context.get());
  std::lock_guard guard(g_lock);
  g_contexts.emplace(handle, std::move(context));
  return handle;
}

bool CloseWindowDC(HDC dc) {
  {
    std::lock_guard guard(g_lock);
    if (g_contexts.erase(dc) == 0) return false;
  }
  ForgetTextState(dc);
  return true;
}

HWND WindowOfDC(HDC dc) {
  std::lock_guard guard(g_lock);
  auto it = g_contexts.find(dc);
  return it == g_contexts.end() ? nullptr : it->second->window;
}

bool OpenWindowTarget(HDC dc, WindowTarget& target) {
  WindowView view;
  {
    std::lock_guard guard(g_lock);
    auto it = g_contexts.find(dc);
    if (it == g_contexts.end()) return false;
    // Copied so that g_lock is free during DrawOnSurface and a concurrent CloseWindowDC cannot
    // free the view in use.
    view = *it->second;
  }
  if (!DrawOnSurface(view.root, view.rootSize, target.pixels)) return false;
  target.origin = view.origin;
  target.clip = view.clip;
  return true;
}

}  // namespace gdi
