// Accelerator tables from the program's resources and their translation of
// key and character messages into WM_COMMAND.
#include <layer/resources.h>

#include "UserState.h"

#include <mutex>
#include <set>

namespace {

std::mutex g_lock;
std::set<HACCEL> g_loaded;

// A table handed out by LoadAcceleratorsA, or null.
const layer::AcceleratorResource* TableOf(HACCEL handle) {
  std::lock_guard guard(g_lock);
  return g_loaded.count(handle) ? reinterpret_cast<const layer::AcceleratorResource*>(handle) : nullptr;
}

bool Down(int vk) {
  return (GetKeyState(vk) & 0x8000) != 0;
}

// Virtual-key entries match key-down messages with exactly their modifiers;
// character entries match the character, with Alt when they ask for it.
bool Matches(const ACCEL& entry, const MSG& msg) {
  bool alt = Down(VK_MENU);
  if (entry.fVirt & FVIRTKEY) {
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
    return entry.key == msg.wParam && alt == ((entry.fVirt & FALT) != 0) &&
           Down(VK_SHIFT) == ((entry.fVirt & FSHIFT) != 0) &&
           Down(VK_CONTROL) == ((entry.fVirt & FCONTROL) != 0);
  }
  if (msg.message != WM_CHAR && msg.message != WM_SYSCHAR) return false;
  return entry.key == msg.wParam && (msg.message == WM_SYSCHAR) == ((entry.fVirt & FALT) != 0);
}

}  // namespace

HACCEL LoadAcceleratorsA(HINSTANCE instance, LPCSTR name) {
  const layer::AcceleratorResource* table = layer::FindAccelerators(instance, name);
  if (table == nullptr) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  HACCEL handle = reinterpret_cast<HACCEL>(const_cast<layer::AcceleratorResource*>(table));
  std::lock_guard guard(g_lock);
  g_loaded.insert(handle);
  return handle;
}

int TranslateAcceleratorA(HWND window, HACCEL handle, LPMSG msg) {
  const layer::AcceleratorResource* table = TableOf(handle);
  if (table == nullptr) {
    SetLastError(ERROR_INVALID_ACCEL_HANDLE);
    return 0;
  }
  if (msg == nullptr || user::Require(window) == nullptr) return 0;
  for (const ACCEL& entry : table->entries) {
    if (!Matches(entry, *msg)) continue;
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(entry.cmd, 1), 0);
    return 1;
  }
  return 0;
}
