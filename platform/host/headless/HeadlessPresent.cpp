// Direct3D frames on the headless host: the last one of each window is kept
// for tests.
#include "HostInternal.h"

#include <layer/headless.h>

#include <map>
#include <mutex>

namespace layer {
namespace {

std::mutex g_lock;
std::map<HWND, headless::PresentedFrame> g_frames;

}  // namespace

void HeadlessPresentFrame(HWND window, const uint32_t* pixels, int width, int height) {
  std::lock_guard guard(g_lock);
  headless::PresentedFrame& frame = g_frames[window];
  frame.width = width;
  frame.height = height;
  frame.pixels.assign(pixels, pixels + static_cast<size_t>(width) * height);
  ++frame.count;
}

namespace headless {

PresentedFrame LastPresentedFrame(HWND window) {
  std::lock_guard guard(g_lock);
  auto it = g_frames.find(window);
  return it == g_frames.end() ? PresentedFrame{} : it->second;
}

}  // namespace headless
}  // namespace layer
