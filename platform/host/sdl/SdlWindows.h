// The SDL window behind a top-level window's surface, for the other SDL files.
#pragma once

#include <win32.h>

#include <SDL.h>

namespace layer::sdl {

SDL_Window* WindowOf(HWND window);
// A point of the window's surface in the pixels of the last frame presented
// there: the frame is scaled to the surface, so after the surface was resized
// the program still sees positions in its own frame. Unchanged before a frame.
void ToFramePoint(HWND window, int* x, int* y);
// The window's frame size is no longer known (its surface is gone).
void ForgetFrame(HWND window);

}  // namespace layer::sdl
