#include "DeviceContexts.h"

#include <memory>
#include <mutex>
#include <unordered_map>

namespace gdi {
namespace {

struct DeviceContext {
  HWND window;
};

std::mutex g_lock;
std::unordered_map<HDC, std::unique_ptr<DeviceContext>> g_contexts;

}  // namespace

HDC OpenWindowDC(HWND window) {
  auto context = std::make_unique<DeviceContext>(DeviceContext{window});
  HDC handle = reinterpret_cast<HDC>(context.get());
  std::lock_guard guard(g_lock);
  g_contexts.emplace(handle, std::move(context));
  return handle;
}

bool CloseWindowDC(HDC dc) {
  std::lock_guard guard(g_lock);
  return g_contexts.erase(dc) != 0;
}

HWND WindowOfDC(HDC dc) {
  std::lock_guard guard(g_lock);
  auto it = g_contexts.find(dc);
  return it == g_contexts.end() ? nullptr : it->second->window;
}

}  // namespace gdi
