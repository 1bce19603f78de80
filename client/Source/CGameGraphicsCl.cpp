/*
 * Lays the client's choices over the engine's graphics base: each override runs the base version
 * first and then adjusts its settings or its result. The pure-device choice is read through the
 * global interface while the start mode is being chosen, so an option changed later has no effect
 * on settings already made here.
 */
#include "CGameGraphicsCl.h"

#include "CGameInterfaceCl.h"

#include <Gam_CNGameProperty.h>

namespace {

// The option, or its default while the options do not exist.
int32_t UsePureDevice() {
  if (g_pGameInterface == nullptr || g_pGameInterface->m_pGameOption == nullptr) return 1;
  return g_pGameInterface->m_pGameOption->GetInt(CGameGraphicsCl::kOptionUsePureDevice);
}

}  // namespace

HRESULT CGameGraphicsCl::ChooseStartMode(bool bStartFullscreen) {
  const HRESULT hr = CNGameGraphics::ChooseStartMode(bStartFullscreen);
  if (FAILED(hr)) return hr;
  qvk::t_NDxDeviceSettings& settings = Settings();
  settings.Windowed_PresentInterval = D3DPRESENT_INTERVAL_DEFAULT;
  // Option value 0 turns type 3 into 2 for both modes; a type the base set to 1 or 2 stays.
  if (UsePureDevice() == 0) {
    if (settings.Windowed_VertexProcessingType == 3) settings.Windowed_VertexProcessingType = 2;
    if (settings.Fullscreen_VertexProcessingType == 3) settings.Fullscreen_VertexProcessingType = 2;
  }
  return hr;
}

HRESULT CGameGraphicsCl::OnSceneSetup() {
  CNGameGraphics::OnSceneSetup();
  Enumeration().AppUsesDepthBuffer = true;
  m_bAllowDialogBoxMode = true;
  m_nCursorMode = -1;
  m_bShowCursorWhenFullscreen = false;
  m_nFallbackLevel = 2;
  return S_OK;
}

HRESULT CGameGraphicsCl::CreateDeviceResources() {
  const HRESULT hr = CNGameGraphics::CreateDeviceResources();
  // Other success codes, such as S_FALSE, become S_OK; failures pass through unchanged.
  return SUCCEEDED(hr) ? S_OK : hr;
}

HRESULT CGameGraphicsCl::ResetDeviceResources() {
  const HRESULT hr = CNGameGraphics::ResetDeviceResources();
  return SUCCEEDED(hr) ? S_OK : hr;
}
