#include <layer/host.h>
#include <win32.h>

// Every context draws on the one display.
int GetDeviceCaps(HDC, int index) {
  constexpr int kBitsPerPixel = 32;
  constexpr int kDotsPerInch = 96;
  const RECT desktop = layer::CurrentHost().DesktopRect();
  switch (index) {
    case HORZRES:
      return desktop.right - desktop.left;
    case VERTRES:
      return desktop.bottom - desktop.top;
    case BITSPIXEL:
      return kBitsPerPixel;
    case LOGPIXELSX:
    case LOGPIXELSY:
      return kDotsPerInch;
    case VREFRESH:
      return layer::CurrentHost().RefreshRate();
    default:
      return 0;
  }
}
