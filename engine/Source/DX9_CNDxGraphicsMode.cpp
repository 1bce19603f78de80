// The graphics object's choice of adapter, formats and mode, and the present
// parameters derived from it.
#include "DX9_CNDxGraphics.h"

namespace qvk {
namespace {

// Whether the combination's back-buffer format is the wanted one and its
// first depth format fits (when a depth buffer is used).
bool IsWanted(IDirect3D9* pD3D, const CNDxEnumeration& enumeration, const t_NDxEnumDeviceCombo& combo,
              D3DFORMAT wanted) {
  // Format equality comes first, so a combination in the wrong format costs no driver query.
  if (combo.BackBufferFormat != wanted) return false;
  if (!enumeration.AppUsesDepthBuffer) return true;
  if (combo.DepthStencilFormatList.empty()) return false;
  // Only the front entry is tested, because the searches later store that same entry through
  // FirstOr. A fitting format further down the list does not rescue the combination.
  const D3DFORMAT depth = combo.DepthStencilFormatList.front();
  // Two separate questions: whether the depth format exists on this adapter format at all, and
  // whether it can be paired with this back-buffer format.
  return SUCCEEDED(pD3D->CheckDeviceFormat(combo.AdapterOrdinal, combo.DevType, combo.AdapterFormat,
                                           D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, depth)) &&
         SUCCEEDED(pD3D->CheckDepthStencilMatch(combo.AdapterOrdinal, combo.DevType, combo.AdapterFormat,
                                                combo.BackBufferFormat, depth));
}

// With both flags false no device is skipped. With both true every device is, since one device
// cannot have both types.
bool Skipped(const t_NDxEnumDeviceInfo& device, bool bRequireHAL, bool bRequireREF) {
  return (bRequireHAL && device.DevType != D3DDEVTYPE_HAL) ||
         (bRequireREF && device.DevType != D3DDEVTYPE_REF);
}

// T is deduced from both arguments, so the fallback must have exactly the element type of the list
// or the call does not compile.
template <class T>
T FirstOr(const std::vector<T>& list, T fallback) {
  return list.empty() ? fallback : list.front();
}

}  // namespace

// Runs both searches, each filling its own half of m_Settings, so a later mode switch finds the
// other half ready. The order matters: each successful search sets IsWindowed, so the windowed
// one, running last, leaves it true.
HRESULT CNDxGraphics::ChooseStartMode(bool bStartFullscreen) {
  const bool bFullscreen = FindFullscreenMode(false, false);
  const bool bWindowed = FindWindowedMode(false, false);
  m_Settings.bDeviceClip = false;
  // With both modes found, only bStartFullscreen turns IsWindowed off again. With just a
  // fullscreen mode found, it becomes false whatever the caller asked for.
  if ((bStartFullscreen && bFullscreen) || (!bWindowed && bFullscreen)) m_Settings.IsWindowed = false;
  return (bFullscreen || bWindowed) ? S_OK : GRAPHICS_ERR_NO_USABLE_MODE;
}

// Picks a combination whose adapter format equals the desktop format of adapter 0, then copies its
// first listed options into the windowed half of m_Settings. On false, m_Settings is untouched.
bool CNDxGraphics::FindWindowedMode(bool bRequireHAL, bool bRequireREF) {
  D3DDISPLAYMODE desktop{};
  m_pD3D->GetAdapterDisplayMode(0, &desktop);
  const D3DFORMAT wanted = GetBackBufferFormatForDepth(m_nRequestedDepth);
  t_NDxEnumAdapterInfo* pBestAdapter = nullptr;
  t_NDxEnumDeviceInfo* pBestDevice = nullptr;
  t_NDxEnumDeviceCombo* pBestCombo = nullptr;
  // Walks the lists in order; stops at a HAL combination with the wanted format.
  [&] {
    // The loops sit in a lambda so that one return leaves all three at once.
    for (auto& pAdapter : m_Enumeration.m_AdapterInfoList) {
      for (auto& pDevice : pAdapter->DeviceInfoList) {
        if (Skipped(*pDevice, bRequireHAL, bRequireREF)) continue;
        const bool hal = pDevice->DevType == D3DDEVTYPE_HAL;
        for (auto& pCombo : pDevice->DeviceComboList) {
          if (!pCombo->IsWindowed || pCombo->AdapterFormat != desktop.Format) continue;
          const bool isWanted = IsWanted(m_pD3D, m_Enumeration, *pCombo, wanted);
          const bool matches = pCombo->BackBufferFormat == pCombo->AdapterFormat;
          // The first candidate is taken as it comes, and a HAL device displaces any other type.
          // Among HAL candidates a later one wins if its formats match or are the wanted ones.
          // Example: HAL A matches and is taken, HAL B is wanted, replaces A and ends the walk.
          // The three pBest pointers are set together, so pBestDevice is valid once pBestCombo is.
          if (pBestCombo == nullptr || (pBestDevice->DevType != D3DDEVTYPE_HAL && hal) ||
              (hal && (matches || isWanted))) {
            pBestAdapter = pAdapter.get();
            pBestDevice = pDevice.get();
            pBestCombo = pCombo.get();
            if (hal && isWanted) return;
          }
        }
      }
    }
  }();
  if (pBestCombo == nullptr) return false;
  // These are plain pointers into objects held by m_Enumeration, so its lists must outlive their
  // use in m_Settings.
  m_Settings.pWindowed_AdapterInfo = pBestAdapter;
  m_Settings.pWindowed_DeviceInfo = pBestDevice;
  m_Settings.pWindowed_DeviceCombo = pBestCombo;
  m_Settings.IsWindowed = true;
  m_Settings.Windowed_DisplayMode = desktop;
  // The back-buffer size comes from the stored client rectangle, which must therefore be up to
  // date before the search.
  m_Settings.Windowed_Width = m_rcWindowClient.right - m_rcWindowClient.left;
  m_Settings.Windowed_Height = m_rcWindowClient.bottom - m_rcWindowClient.top;
  if (m_Enumeration.AppUsesDepthBuffer)
    m_Settings.Windowed_DepthStencilBufferFormat =
        FirstOr(pBestCombo->DepthStencilFormatList, D3DFMT_UNKNOWN);
  m_Settings.Windowed_MultisampleType = FirstOr(pBestCombo->MultiSampleTypeList, D3DMULTISAMPLE_NONE);
  m_Settings.Windowed_MultisampleQuality = 0;
  m_Settings.Windowed_VertexProcessingType = FirstOr(pBestCombo->VertexProcessingTypeList, 0);
  m_Settings.Windowed_PresentInterval = FirstOr(pBestCombo->PresentIntervalList, 0u);
  return true;
}

// Works in two stages: first the best combination, then a display mode from that adapter's list in
// the combination's format. m_Settings is written only after both succeed.
bool CNDxGraphics::FindFullscreenMode(bool bRequireHAL, bool bRequireREF) {
  const D3DFORMAT wanted = GetBackBufferFormatForDepth(m_nRequestedDepth);
  t_NDxEnumAdapterInfo* pBestAdapter = nullptr;
  t_NDxEnumDeviceInfo* pBestDevice = nullptr;
  t_NDxEnumDeviceCombo* pBestCombo = nullptr;
  D3DDISPLAYMODE bestDesktop{};
  // Walks the lists in order; stops at a HAL combination with the wanted format.
  [&] {
    for (auto& pAdapter : m_Enumeration.m_AdapterInfoList) {
      D3DDISPLAYMODE desktop{};
      // Read per adapter, since each one may run its desktop in a different mode.
      m_pD3D->GetAdapterDisplayMode(pAdapter->AdapterOrdinal, &desktop);
      for (auto& pDevice : pAdapter->DeviceInfoList) {
        if (Skipped(*pDevice, bRequireHAL, bRequireREF)) continue;
        const bool hal = pDevice->DevType == D3DDEVTYPE_HAL;
        for (auto& pCombo : pDevice->DeviceComboList) {
          if (pCombo->IsWindowed) continue;
          const bool isWanted = IsWanted(m_pD3D, m_Enumeration, *pCombo, wanted);
          const bool matchesAdapter = pCombo->BackBufferFormat == pCombo->AdapterFormat;
          const bool matchesDesktop = pCombo->AdapterFormat == desktop.Format;
          // Adds one rule to the windowed choice: a HAL combination in its adapter's desktop
          // format replaces a best one that is not in its own adapter's desktop format.
          // bestDesktop therefore has to change together with pBestAdapter.
          if (pBestCombo == nullptr || (pBestDevice->DevType != D3DDEVTYPE_HAL && hal) ||
              (hal && pBestCombo->AdapterFormat != bestDesktop.Format && matchesDesktop) ||
              (hal && (matchesAdapter || isWanted))) {
            pBestAdapter = pAdapter.get();
            pBestDevice = pDevice.get();
            pBestCombo = pCombo.get();
            bestDesktop = desktop;
            if (hal && isWanted) return;
          }
        }
      }
    }
  }();
  if (pBestCombo == nullptr) return false;
  const D3DDISPLAYMODE* pChosen = nullptr;
  // Format and width must match; height and refresh rate only decide when to stop. Otherwise the
  // last mode of that width stays. Example: for a request of 1024x768 at 60, a list of 1024x600 at
  // 60 and 1024x768 at 75 yields the second.
  for (const D3DDISPLAYMODE& mode : pBestAdapter->DisplayModeList) {
    if (mode.Format != pBestCombo->AdapterFormat || mode.Width != static_cast<UINT>(m_nRequestedWidth))
      continue;
    pChosen = &mode;
    if (mode.Height == static_cast<UINT>(m_nRequestedHeight) &&
        mode.RefreshRate == static_cast<UINT>(m_nRequestedRefresh))
      break;
  }
  // No mode has the requested width, so the desktop mode is the target: an exact match first, else
  // the last mode of the desktop's width, else the first in the right format. Example: with a
  // 1280-wide desktop and only 640x480 and 800x600 listed, 640x480 is kept.
  if (pChosen == nullptr) {
    for (const D3DDISPLAYMODE& mode : pBestAdapter->DisplayModeList) {
      if (mode.Format != pBestCombo->AdapterFormat) continue;
      if (mode.Width == bestDesktop.Width && mode.Height == bestDesktop.Height &&
          mode.RefreshRate == bestDesktop.RefreshRate) {
        pChosen = &mode;
        break;
      }
      if (mode.Width == bestDesktop.Width || pChosen == nullptr) pChosen = &mode;
    }
  }
  if (pChosen == nullptr) return false;
  m_Settings.pFullscreen_AdapterInfo = pBestAdapter;
  m_Settings.pFullscreen_DeviceInfo = pBestDevice;
  m_Settings.pFullscreen_DeviceCombo = pBestCombo;
  m_Settings.Fullscreen_DisplayMode = *pChosen;
  m_Settings.IsWindowed = false;
  if (m_Enumeration.AppUsesDepthBuffer)
    m_Settings.Fullscreen_DepthStencilBufferFormat =
        FirstOr(pBestCombo->DepthStencilFormatList, D3DFMT_UNKNOWN);
  m_Settings.Fullscreen_MultisampleType = FirstOr(pBestCombo->MultiSampleTypeList, D3DMULTISAMPLE_NONE);
  m_Settings.Fullscreen_MultisampleQuality = 0;
  m_Settings.Fullscreen_VertexProcessingType = FirstOr(pBestCombo->VertexProcessingTypeList, 0);
  // Stored as 0 whatever the combination lists, unlike the windowed search, which takes the first
  // listed interval.
  m_Settings.Fullscreen_PresentInterval = 0;
  return true;
}

// Rebuilds m_d3dpp from m_Settings without touching the device; the values count from the next
// creation or Reset.
void CNDxGraphics::BuildPresentParams() {
  const t_NDxEnumDeviceCombo* pCombo = m_Settings.DeviceCombo();
  D3DPRESENT_PARAMETERS& pp = m_d3dpp;
  // Clearing comes first because Flags is built up with |= below, and bits of the previous mode
  // would otherwise remain.
  pp = D3DPRESENT_PARAMETERS{};
  pp.Windowed = m_Settings.IsWindowed;
  pp.BackBufferCount = 1;
  pp.MultiSampleType = m_Settings.MultisampleType();
  pp.MultiSampleQuality = m_Settings.MultisampleQuality();
  // Direct3D 9 allows multisampling only with the discard swap effect.
  pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
  pp.hDeviceWindow = m_hWndDevice;
  pp.EnableAutoDepthStencil = m_Enumeration.AppUsesDepthBuffer;
  if (m_Enumeration.AppUsesDepthBuffer) {
    pp.Flags = D3DPRESENTFLAG_DISCARD_DEPTHSTENCIL;
    pp.AutoDepthStencilFormat = m_Settings.DepthStencilBufferFormat();
  }
  if (m_Settings.IsWindowed) pp.Flags |= D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
  if (m_Settings.bDeviceClip) pp.Flags |= D3DPRESENTFLAG_DEVICECLIP;
  pp.BackBufferFormat = pCombo != nullptr ? pCombo->BackBufferFormat : D3DFMT_UNKNOWN;
  if (m_Settings.IsWindowed) {
    pp.BackBufferWidth = static_cast<UINT>(m_Settings.Windowed_Width);
    pp.BackBufferHeight = static_cast<UINT>(m_Settings.Windowed_Height);
    // Direct3D requires a refresh rate of zero for a windowed swap chain.
    pp.FullScreen_RefreshRateInHz = 0;
    pp.PresentationInterval = m_Settings.Windowed_PresentInterval;
    return;
  }
  pp.BackBufferWidth = m_Settings.Fullscreen_DisplayMode.Width;
  pp.BackBufferHeight = m_Settings.Fullscreen_DisplayMode.Height;
  pp.FullScreen_RefreshRateInHz = m_Settings.Fullscreen_DisplayMode.RefreshRate;
  pp.PresentationInterval = m_Settings.Fullscreen_PresentInterval;
  const D3DFORMAT format = pp.BackBufferFormat;
  // Dialog-box mode needs a lockable back buffer without multisampling in one of these three
  // formats. Example: D3DFMT_R5G6B5 without multisampling gets the flag, D3DFMT_A8R8G8B8 does not.
  if (m_bAllowDialogBoxMode && pp.MultiSampleType == D3DMULTISAMPLE_NONE &&
      (format == D3DFMT_X1R5G5B5 || format == D3DFMT_R5G6B5 || format == D3DFMT_X8R8G8B8))
    pp.Flags |= D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
}

}  // namespace qvk
