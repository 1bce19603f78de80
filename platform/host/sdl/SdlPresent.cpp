// Direct3D frames in an SDL window: blitted to the window's surface, scaled
// when the window's size differs from the frame's.
#include "HostInternal.h"
#include "SdlWindows.h"

#include <layer/host.h>

#include <map>
#include <mutex>

namespace layer {
namespace {

// Each present records its frame's size per window, and mouse positions are later scaled back
// through that record until the window's surface goes. The lock guards the map alone and is
// released before any SDL call.
std::mutex g_lock;
std::map<HWND, SIZE> g_frames;

}  // namespace

namespace sdl {

void ToFramePoint(HWND window, int* x, int* y) {
  SDL_Window* sdlWindow = WindowOf(window);
  SIZE frame{};
  {
    std::lock_guard guard(g_lock);
    const auto it = g_frames.find(window);
    if (sdlWindow == nullptr || it == g_frames.end()) return;
    frame = it->second;
  }
  int width = 0, height = 0;
  SDL_GetWindowSize(sdlWindow, &width, &height);
  // Zero sizes would divide by zero below, and equal sizes need no scaling. With a 640-wide frame
  // in a 1280-wide window, x 300 becomes 300 * 640 / 1280 = 150.
  if (width <= 0 || height <= 0 || (width == frame.cx && height == frame.cy)) return;
  *x = static_cast<int>(static_cast<int64_t>(*x) * frame.cx / width);
  *y = static_cast<int>(static_cast<int64_t>(*y) * frame.cy / height);
}

// Without this, a new window given the same handle would scale by the old frame's size.
void ForgetFrame(HWND window) {
  std::lock_guard guard(g_lock);
  g_frames.erase(window);
}

}  // namespace sdl

void SdlPresentFrame(HWND window, const uint32_t* pixels, int width, int height) {
  SDL_Window* sdlWindow = sdl::WindowOf(window);
  // SDL owns this surface and invalidates it on a resize, so it is fetched for each frame and not
  // freed here.
  SDL_Surface* screen = sdlWindow ? SDL_GetWindowSurface(sdlWindow) : nullptr;
  if (screen == nullptr) return;
  // Wraps the caller's pixels without copying; they must stay valid until the surface is freed,
  // which leaves them alone.
  SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels), width, height, 32,
                                                          width * 4, SDL_PIXELFORMAT_XRGB8888);
  if (frame == nullptr) return;
  {
    std::lock_guard guard(g_lock);
    g_frames[window] = SIZE{width, height};
  }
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
