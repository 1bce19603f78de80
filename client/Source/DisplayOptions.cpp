#include "DisplayOptions.h"

#include "CAppWndCl.h"
#include "CGameInterfaceCl.h"
#include "GameOptions.h"

#include <DX9_CNDxGraphics.h>
#include <Gam_CNGameProperty.h>

#include <algorithm>

namespace {

// The saved place kept inside the desktop; with none saved (both at their
// default, 0) the window is centred: a window manager would otherwise put
// the frame's bar above the screen's top edge, where it cannot be taken.
POINT PlaceOnDesktop(HWND hWnd, int x, int y) {
  RECT desktop{}, window{};
  if (!GetWindowRect(GetDesktopWindow(), &desktop) || !GetWindowRect(hWnd, &window)) return POINT{x, y};
  const int w = window.right - window.left, h = window.bottom - window.top;
  const auto inside = [](int at, int size, LONG low, LONG high) {
    return std::max(int(low), std::min(at, int(high) - size));
  };
  if (x == 0 && y == 0)
    return POINT{LONG(desktop.left + std::max(0, int(desktop.right - desktop.left) - w) / 2),
                 LONG(desktop.top + std::max(0, int(desktop.bottom - desktop.top) - h) / 2)};
  return POINT{LONG(inside(x, w, desktop.left, desktop.right)), LONG(inside(y, h, desktop.top, desktop.bottom))};
}

}  // namespace

void ApplyDisplayOptions() {
  if (g_pGameInterface == nullptr) return;
  qvk::CNDxGraphics* pGraphics = g_pGameInterface->m_pGraphics;
  const qvk::CNGameProperty* pOptions = g_pGameInterface->m_pGameOption;
  qvk::CNBaseAppWnd* pWnd = g_pGameInterface->m_pMainWnd;
  if (pGraphics == nullptr || pOptions == nullptr || pWnd == nullptr || !pGraphics->m_bWindowed) return;
  const POINT place = PlaceOnDesktop(pWnd->m_hWnd, pOptions->GetInt(kOptWindowedX), pOptions->GetInt(kOptWindowedY));
  const int x = place.x, y = place.y;
  SetWindowPos(pWnd->m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  pGraphics->MoveWindowBounds(x, y);
  SendMessageA(pWnd->m_hWnd, CAppWndCl::WM_SWITCH_DISPLAY_STANDARD,
               pOptions->GetInt(kOptWindowed) != 0 ? 1 : 0, 0);
}
