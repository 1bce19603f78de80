// The web-browser controls' windows as the presenting code sees them: each
// visible one shows its page over the frame presented in the window that
// holds it.
#pragma once

#include <win32.h>

#include <cstdint>

namespace layer {

// Paints the page of every visible browser window that lies inside the
// window over a frame presented in it (rows of X8R8G8B8 pixels covering its
// client area), at the browser window's place, clipped to the frame;
// answers whether any was painted.
bool CompositeBrowserWindows(HWND window, uint32_t* pixels, int width, int height);

}  // namespace layer
