#include "WebBrowser.h"

#include <layer/browser.h>

#include <algorithm>

namespace layer {

namespace {

// Where the browser window lies in the window's client area.
bool PlaceIn(HWND window, HWND host, RECT* place) {
  if (host != window && !IsChild(window, host)) return false;
  if (!IsWindowVisible(host)) return false;
  RECT client{};
  GetClientRect(host, &client);
  POINT origin{0, 0};
  ClientToScreen(host, &origin);
  ScreenToClient(window, &origin);
  *place = {origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
  return client.right > 0 && client.bottom > 0;
}

}  // namespace

void CompositeBrowserWindows(HWND window, uint32_t* pixels, int width, int height) {
  for (const browser::WebBrowser* control : browser::WebBrowser::All()) {
    RECT place{};
    if (!PlaceIn(window, control->Host(), &place)) continue;
    const int w = place.right - place.left, h = place.bottom - place.top;
    std::vector<uint32_t> page(static_cast<size_t>(w) * h);
    control->Paint(page.data(), w, h);
    for (int y = std::max(0, -place.top); y < h && place.top + y < height; ++y)
      for (int x = std::max(0, -place.left); x < w && place.left + x < width; ++x)
        pixels[(place.top + y) * width + place.left + x] = page[static_cast<size_t>(y) * w + x];
  }
}

}  // namespace layer
