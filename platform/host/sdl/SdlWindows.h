// The SDL window behind a top-level window's surface, for the other SDL files.
#pragma once

#include <win32.h>

#include <SDL.h>

namespace layer::sdl {

SDL_Window* WindowOf(HWND window);

}  // namespace layer::sdl
