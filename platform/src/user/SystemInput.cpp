// Input settings as a default Windows installation has them, the cursor
// position, and the walk over a window's children.
#include "UserState.h"

#include <algorithm>

namespace {
// Keyboard repeat: the longest delay step is 1 (500 ms), the fastest speed 31.
constexpr UINT kKeyboardDelay = 1;
constexpr UINT kKeyboardSpeed = 31;
}  // namespace

UINT GetDoubleClickTime() {
  return user::kDoubleClickTime;
}

// Only the double click metrics have a value, and other indexes give 0. The metric is the full
// extent of the area around the first click, while the slop is the distance to one side, so a slop
// of 2 becomes 4.
int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
      return user::kDoubleClickSlop * 2;
  }
  return 0;
}

BOOL SystemParametersInfoA(UINT action, UINT, LPVOID value, UINT) {
  if (value == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  switch (action) {
    case SPI_GETKEYBOARDDELAY:
      *static_cast<UINT*>(value) = kKeyboardDelay;
      return TRUE;
    case SPI_GETKEYBOARDSPEED:
      *static_cast<UINT*>(value) = kKeyboardSpeed;
      return TRUE;
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

BOOL GetCursorPos(LPPOINT point) {
  if (point == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *point = user::CursorScreenPosition();
  return TRUE;
}

HWND GetTopWindow(HWND handle) {
  const user::Window* window = user::Require(handle);
  return window && !window->children.empty() ? window->children.front() : nullptr;
}

// Steps to the sibling just below, since the parent keeps its children top first. The last child,
// an unsupported command and a window without a parent give null.
HWND GetWindow(HWND handle, UINT command) {
  const user::Window* window = user::Require(handle);
  if (window == nullptr || command != GW_HWNDNEXT) return nullptr;
  const user::Window* parent = user::Find(window->parent);
  if (parent == nullptr) return nullptr;
  auto it = std::find(parent->children.begin(), parent->children.end(), handle);
  return it != parent->children.end() && it + 1 != parent->children.end() ? *(it + 1) : nullptr;
}

// Looks at the window's own style bit and not at its ancestors'. Find is used rather than Require,
// so an unknown handle leaves the last error alone.
BOOL IsWindowEnabled(HWND handle) {
  const user::Window* window = user::Find(handle);
  return window && !(window->style & WS_DISABLED);
}
