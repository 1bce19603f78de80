/*
 * Answers device capability queries from the host's desktop rectangle and refresh rate, plus a
 * colour depth that can be overridden while the program runs.
 */
#include <layer/display_control.h>
#include <layer/host.h>
#include <win32.h>

#include <atomic>

namespace {

constexpr int kBitsPerPixel = 32;
std::atomic<int> g_nBitsPerPixel{kBitsPerPixel};

}  // namespace

namespace layer::displaycontrol {

void OverrideBitsPerPixel(int bits) {
  // Zero brings back the default depth of 32. The variable is atomic, so a GetDeviceCaps call on
  // another thread reads either the old or the new depth.
  g_nBitsPerPixel = bits != 0 ? bits : kBitsPerPixel;
}

}  // namespace layer::displaycontrol

// Every context draws on the one display.
int GetDeviceCaps(HDC, int index) {
  constexpr int kDotsPerInch = 96;
  const RECT desktop = layer::CurrentHost().DesktopRect();
  switch (index) {
    case HORZRES:
      return desktop.right - desktop.left;
    case VERTRES:
      return desktop.bottom - desktop.top;
    case BITSPIXEL:
      return g_nBitsPerPixel;
    case LOGPIXELSX:
    case LOGPIXELSY:
      return kDotsPerInch;
    case VREFRESH:
      return layer::CurrentHost().RefreshRate();
    default:
      return 0;
  }
}
