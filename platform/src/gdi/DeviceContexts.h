// Device contexts of windows, handed out by BeginPaint.
#pragma once

#include <win32.h>

namespace gdi {

// A new device context for the window's client area.
HDC OpenWindowDC(HWND window);
// Gives the context back; false when it is not an open one.
bool CloseWindowDC(HDC dc);
// The window a context belongs to, or null.
HWND WindowOfDC(HDC dc);

}  // namespace gdi
