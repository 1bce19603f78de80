// SDL's own connection to the X server, for smoke tests that read the
// display's pixels back (a connection of our own would leave Xlib's
// allocations behind at exit). Include after gtest: Xlib's macros (None,
// Bool) clash with gtest's names.
#pragma once

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

inline Display* SdlDisplay() {
  for (Uint32 id = 1; id < 16; ++id) {
    SDL_Window* window = SDL_GetWindowFromID(id);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window != nullptr && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
      return info.info.x11.display;
  }
  return nullptr;
}
