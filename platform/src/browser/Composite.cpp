#include "WebBrowser.h"

#include <layer/browser.h>

#include <algorithm>

namespace layer {

namespace {

// A window's client area in the client coordinates of the window below it all.
RECT ClientIn(HWND window, HWND of) {
  RECT client{};
  GetClientRect(of, &client);
  POINT origin{0, 0};
  ClientToScreen(of, &origin);
  ScreenToClient(window, &origin);
  return {origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
}

// Where the browser window lies in the window's client area, and the part
// of it its parents let show (a child window is cut to its parents).
bool PlaceIn(HWND window, HWND host, RECT* place, RECT* shown) {
  if (host != window && !IsChild(window, host)) return false;
  if (!IsWindowVisible(host)) return false;
  *place = ClientIn(window, host);
  *shown = *place;
  for (HWND parent = GetParent(host); parent != nullptr && host != window; parent = GetParent(parent)) {
    const RECT cut = ClientIn(window, parent);
    *shown = {std::max(shown->left, cut.left), std::max(shown->top, cut.top),
              std::min(shown->right, cut.right), std::min(shown->bottom, cut.bottom)};
    if (parent == window) break;
  }
  return place->right > place->left && place->bottom > place->top;
}

}  // namespace

bool CompositeBrowserWindows(HWND window, uint32_t* pixels, int width, int height) {
  bool painted = false;
  for (const browser::WebBrowser* control : browser::WebBrowser::All()) {
    RECT place{}, shown{};
    if (!PlaceIn(window, control->Host(), &place, &shown)) continue;
    const int w = place.right - place.left, h = place.bottom - place.top;
    std::vector<uint32_t> page(static_cast<size_t>(w) * h);
    control->Paint(page.data(), w, h);
    const int top = std::max({shown.top, place.top, 0}),
              bottom = std::min({shown.bottom, place.bottom, height});
    const int left = std::max({shown.left, place.left, 0}),
              right = std::min({shown.right, place.right, width});
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x)
        pixels[y * width + x] = page[static_cast<size_t>(y - place.top) * w + (x - place.left)];
    painted = true;
  }
  return painted;
}

}  // namespace layer
