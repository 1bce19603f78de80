// SDL's scan codes as Windows keys: the virtual key, the keyboard scan code
// and the extended-key flag of the key's messages.
#pragma once

#include <win32.h>

#include <SDL.h>

namespace layer::sdl {

struct WindowsKey {
  BYTE vk = 0;
  WORD scan = 0;
  bool extended = false;
};

// The key, or vk 0 for a key Windows would not report.
WindowsKey KeyOf(SDL_Scancode code);

}  // namespace layer::sdl
