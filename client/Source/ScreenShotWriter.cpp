/*
 * Gathers device, window, windowed state and chosen picture format from the game interface for the
 * library's screenshot call. Without interface or graphics it returns false; a missing main window
 * only passes a null handle.
 */
#include "ScreenShotWriter.h"

#include "CGameInterfaceCl.h"
#include "GameOptions.h"

#include <DX9_CNDxGraphics.h>
#include <DX9_NDxScreenShot.h>
#include <Win_CBaseAppWnd.h>

bool SaveScreenShot(const char* pszFolder) {
  if (g_pGameInterface == nullptr || g_pGameInterface->m_pGraphics == nullptr) return false;
  qvk::CNDxGraphics* pGraphics = g_pGameInterface->m_pGraphics;
  const HWND hWnd = g_pGameInterface->m_pMainWnd != nullptr ? g_pGameInterface->m_pMainWnd->m_hWnd : nullptr;
  return qvk::NDxSaveScreenShot(pGraphics->m_pd3dDevice, hWnd, pszFolder, "snap", pGraphics->m_bWindowed,
                                GetScreenShotFormat(g_pGameInterface->m_pGameOption), 0);
}
