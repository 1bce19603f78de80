// The pixels of each top-level window that window contexts draw on, shown
// through the host as a frame of the window (as Direct3D presents). A
// surface is shown only when something was drawn on it since it was last
// shown, so a window that Direct3D paints keeps its frames.
#pragma once

#include <win32.h>

namespace gdi {

// The window's surface at the size (made, or cleared when the size changed),
// marked as drawn; false for an empty size.
bool DrawOnSurface(HWND root, SIZE size, BITMAP& pixels);
// Shows the surface when it was drawn on since it was last shown.
void PresentSurface(HWND root);
// Drops the surface of a destroyed window.
void ForgetSurface(HWND root);

}  // namespace gdi
