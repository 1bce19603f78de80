// Device contexts of windows, handed out by BeginPaint and GetDC: each draws
// on its window's part of the surface of the window's top-level window.
#pragma once

#include <win32.h>

namespace gdi {

// Where a window lies in its top-level window's client area.
struct WindowView {
  HWND window = nullptr;
  HWND root = nullptr;
  SIZE rootSize{};  // the top-level window's client size
  POINT origin{};   // the window's client (0, 0) in the top-level window's client coordinates
  RECT clip{};      // the visible part of the window, in the same coordinates
};

// The pixels a window context draws on.
struct WindowTarget {
  BITMAP pixels{};  // 32 bits a pixel, top row first
  POINT origin{};
  RECT clip{};
};

// A new device context for the window's client area.
HDC OpenWindowDC(const WindowView& view);
// Gives the context back with its text state; false when it is not an open one.
bool CloseWindowDC(HDC dc);
// The window a context belongs to, or null.
HWND WindowOfDC(HDC dc);
// The surface a window context draws on, marked as drawn; false for other contexts.
bool OpenWindowTarget(HDC dc, WindowTarget& target);

}  // namespace gdi
