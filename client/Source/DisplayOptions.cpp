#include "DisplayOptions.h"

#include "CAppWndCl.h"
#include "CGameInterfaceCl.h"
#include "GameOptions.h"

#include <DX9_CNDxGraphics.h>
#include <Gam_CNGameProperty.h>

void ApplyDisplayOptions() {
  if (g_pGameInterface == nullptr) return;
  qvk::CNDxGraphics* pGraphics = g_pGameInterface->m_pGraphics;
  const qvk::CNGameProperty* pOptions = g_pGameInterface->m_pGameOption;
  qvk::CNBaseAppWnd* pWnd = g_pGameInterface->m_pMainWnd;
  if (pGraphics == nullptr || pOptions == nullptr || pWnd == nullptr || !pGraphics->m_bWindowed) return;
  const int x = pOptions->GetInt(kOptWindowedX);
  const int y = pOptions->GetInt(kOptWindowedY);
  SetWindowPos(pWnd->m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  pGraphics->MoveWindowBounds(x, y);
  SendMessageA(pWnd->m_hWnd, CAppWndCl::WM_SWITCH_DISPLAY_STANDARD,
               pOptions->GetInt(kOptWindowed) != 0 ? 1 : 0, 0);
}
