/*
 * Keeps a pixel buffer per root window, which drawing fills and PresentSurface hands to the host
 * once per round of drawing.
 */
#include "WindowSurfaces.h"

#include <layer/host.h>

#include <map>
#include <mutex>
#include <vector>

namespace gdi {
namespace {

struct Surface {
  SIZE size{};
  std::vector<uint32_t> pixels;  // X8R8G8B8
  bool drawn = false;
};

std::mutex g_lock;
std::map<HWND, Surface> g_surfaces;

}  // namespace

bool DrawOnSurface(HWND root, SIZE size, BITMAP& pixels) {
  if (size.cx <= 0 || size.cy <= 0) return false;
  std::lock_guard guard(g_lock);
  Surface& surface = g_surfaces[root];
  if (surface.size.cx != size.cx || surface.size.cy != size.cy) {
    surface.size = size;
    surface.pixels.assign(static_cast<size_t>(size.cx) * size.cy, 0);
  }
  surface.drawn = true;
  // Points into the surface's own buffer, so it holds until the size changes or the surface is
  // forgotten. Rows are top to bottom in memory order, four bytes a pixel.
  pixels = BITMAP{0, size.cx, size.cy, size.cx * 4, 1, 32, surface.pixels.data()};
  return true;
}

void PresentSurface(HWND root) {
  std::vector<uint32_t> pixels;
  SIZE size{};
  {
    std::lock_guard guard(g_lock);
    auto it = g_surfaces.find(root);
    if (it == g_surfaces.end() || !it->second.drawn) return;
    it->second.drawn = false;
    // Copied under the lock so that the host is called without it.
    pixels = it->second.pixels;
    size = it->second.size;
  }
  layer::CurrentHost().PresentFrame(root, pixels.data(), size.cx, size.cy);
}

void ForgetSurface(HWND root) {
  std::lock_guard guard(g_lock);
  g_surfaces.erase(root);
}

}  // namespace gdi
