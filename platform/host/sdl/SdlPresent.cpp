// Direct3D frames in an SDL window: blitted to the window's surface, scaled
// when the window's size differs from the frame's.
#include "HostInternal.h"
#include "SdlWindows.h"

#include <layer/host.h>

namespace layer {

void SdlPresentFrame(HWND window, const uint32_t* pixels, int width, int height) {
  SDL_Window* sdlWindow = sdl::WindowOf(window);
  SDL_Surface* screen = sdlWindow ? SDL_GetWindowSurface(sdlWindow) : nullptr;
  if (screen == nullptr) return;
  SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels), width, height, 32,
                                                          width * 4, SDL_PIXELFORMAT_XRGB8888);
  if (frame == nullptr) return;
  SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);
  if (screen->w == width && screen->h == height) {
    SDL_BlitSurface(frame, nullptr, screen, nullptr);
  } else {
    SDL_BlitScaled(frame, nullptr, screen, nullptr);
  }
  SDL_FreeSurface(frame);
  if (SDL_UpdateWindowSurface(sdlWindow) != 0) Log("SDL_UpdateWindowSurface: %s", SDL_GetError());
}

}  // namespace layer
