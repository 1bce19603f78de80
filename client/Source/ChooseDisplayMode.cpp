#include "ChooseDisplayMode.h"

#include "CZorvAppCl.h"
#include "GameOptions.h"

#include <DX9_CNDxEnumeration.h>
#include <DX9_CNDxGraphics.h>
#include <Gam_CNGameProperty.h>

namespace {

constexpr int32_t kModeWindowed = 2;
constexpr int32_t kModeFullScreen = 3;

struct Size {
  int32_t nWidth;
  int32_t nHeight;
};
constexpr Size kStandardSizes[] = {{800, 600}, {1024, 768}, {1280, 1024}, {1600, 1200}};

// The option's full-screen width as an index into the standard sizes.
int SizeIndex(int32_t nWidth) {
  switch (nWidth) {
    case 1024:
      return 1;
    case 1280:
      return 2;
    case 1600:
      return 3;
    default:
      return 0;
  }
}

int32_t FormatDepth(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
      return 32;
    case D3DFMT_R5G6B5:
      return 16;
    default:
      return 0;
  }
}

// The full-screen mode of the size: one with the wanted depth and refresh
// rate at once, else the last with at least that depth or a higher rate.
const D3DDISPLAYMODE* FindFullScreenMode(const qvk::CNDxGraphics& graphics, const Size& size, int32_t nDepth,
                                         int32_t nRefreshRate) {
  const qvk::t_NDxDeviceSettings& settings = graphics.GetSettings();
  if (settings.pFullscreen_AdapterInfo == nullptr || settings.pFullscreen_DeviceInfo == nullptr ||
      settings.pFullscreen_DeviceCombo == nullptr ||
      settings.pFullscreen_DeviceInfo->DevType != D3DDEVTYPE_HAL ||
      settings.pFullscreen_DeviceCombo->IsWindowed)
    return nullptr;
  const D3DDISPLAYMODE* pCandidate = nullptr;
  for (const D3DDISPLAYMODE& mode : settings.pFullscreen_AdapterInfo->DisplayModeList) {
    const int32_t nModeDepth = FormatDepth(mode.Format);
    if (nModeDepth == 0 || static_cast<int32_t>(mode.Width) != size.nWidth ||
        static_cast<int32_t>(mode.Height) != size.nHeight)
      continue;
    const int32_t nModeRate = static_cast<int32_t>(mode.RefreshRate);
    if (nModeDepth == nDepth && nModeRate == nRefreshRate) return &mode;
    if (nModeDepth >= nDepth || nModeRate > nRefreshRate) pCandidate = &mode;
  }
  return pCandidate;
}

// A window keeps a size that fits inside the desktop, else takes the largest
// standard size that does.
Size FitToDesktop(Size size) {
  const CZorvAppCl* pApp = GetZorvApp();
  const int32_t nDesktopW = pApp != nullptr ? pApp->m_rcDesktop.right - pApp->m_rcDesktop.left : 0;
  const int32_t nDesktopH = pApp != nullptr ? pApp->m_rcDesktop.bottom - pApp->m_rcDesktop.top : 0;
  if (size.nWidth < nDesktopW && size.nHeight < nDesktopH) return size;
  Size fitted = kStandardSizes[0];
  for (const Size& standard : kStandardSizes) {
    if (standard.nWidth < nDesktopW && standard.nHeight < nDesktopH) fitted = standard;
  }
  return fitted;
}

}  // namespace

bool ChooseDisplayMode(t_DisplayModeRequest* pOut, bool bStandardSize, bool bWindowed,
                       const qvk::CNDxGraphics* pGraphics, const qvk::CNGameProperty* pOptions) {
  if (pOut == nullptr || pGraphics == nullptr || pOptions == nullptr) return false;
  Size size{pOptions->GetInt(kOptWindowedW), pOptions->GetInt(kOptWindowedH)};
  const int32_t nRefreshRate = pOptions->GetInt(kOptFullScreenRefreshRate);
  const int32_t nDepth = pOptions->GetInt(kOptFrameBufferDepth) != 0 ? 32 : 16;
  if (bStandardSize) size = kStandardSizes[0];
  if (bWindowed && size.nWidth > 0 && size.nHeight > 0) {
    size = FitToDesktop(size);
    *pOut = {kModeWindowed, size.nWidth, size.nHeight, nDepth, nRefreshRate};
    return true;
  }
  // The standard size holds for full screen too: before the play data exists
  // the switch always goes to or from 800x600.
  const int index = bStandardSize ? 0 : SizeIndex(pOptions->GetInt(kOptFullScreenResoW));
  if (bWindowed) {
    size = FitToDesktop(kStandardSizes[index]);
    *pOut = {kModeWindowed, size.nWidth, size.nHeight, nDepth, nRefreshRate};
    return true;
  }
  for (int i = index; i >= 0; --i) {
    const D3DDISPLAYMODE* pMode = FindFullScreenMode(*pGraphics, kStandardSizes[i], nDepth, nRefreshRate);
    if (pMode == nullptr) continue;
    const int32_t nRate = nRefreshRate != 0 ? static_cast<int32_t>(pMode->RefreshRate) : 0;
    *pOut = {kModeFullScreen, kStandardSizes[i].nWidth, kStandardSizes[i].nHeight, nDepth, nRate};
    return true;
  }
  *pOut = {kModeFullScreen, kStandardSizes[0].nWidth, kStandardSizes[0].nHeight, nDepth, 0};
  return true;
}
