/*
 * Draws icons as textured quads and registers icon sets by ID. Both draw methods go through
 * DrawIconClipped, which checks the device and the depth, narrows the viewport when a clip
 * rectangle is given, and leaves the quad to DrawIconQuad. Skipped icons count as success, so a
 * failure code means a missing device or a failed device call.
 */
#include "ZivA_CNIconManager.h"

#include "DX9_CNDxStdTexture.h"
#include "DX9_CNDxViewportStateBlock.h"
#include "DX9_NDxDraw.h"
#include "DX9_NDxStateCache.h"
#include "Sys_CustomAssert.h"

namespace qvk {
namespace {

// One quad of the icon's rectangle on its page, decoded now when it must be.
HRESULT DrawIconQuad(CNIconSet& set, IDirect3DDevice9* pDevice, const float pos[3], int nIcon,
                     const SIZE* pSize, uint32_t color) {
  t_IconImageInfo info{};
  // An icon that can't be had is skipped and reported as success, so one missing image doesn't
  // stop the caller's drawing.
  if (!set.GetIcon(&info, nIcon, 0, true)) return 0;
  if (const HRESULT hr = NDxSetTexture(pDevice, 0, info.m_pTexture->GetD3DTexture()); FAILED(hr)) return hr;
  const auto pageWidth = static_cast<float>(info.m_pTexture->GetWidth());
  const auto pageHeight = static_cast<float>(info.m_pTexture->GetHeight());
  const auto width = static_cast<float>(pSize ? pSize->cx : info.m_nWidth);
  const auto height = static_cast<float>(pSize ? pSize->cy : info.m_nHeight);
  // Page pixels become texture coordinates here: an icon from 33 to 65 on a 256 pixel page runs
  // from about 0.129 to 0.254.
  const HRESULT hr = NDxDrawTexRect(pDevice, pos[0], pos[1], pos[2], width, height, info.m_fLeft / pageWidth,
                                    info.m_fTop / pageHeight, info.m_fRight / pageWidth,
                                    info.m_fBottom / pageHeight, color, 0, 0);
  return FAILED(hr) ? hr : 0;
}

HRESULT DrawIconClipped(CNIconSet& set, IDirect3DDevice9* pDevice, const float pos[3], const RECT* prcClip,
                        int nIcon, const SIZE* pSize, uint32_t color) {
  NASSERT(pDevice != 0);
  // Nothing can be drawn, and the device calls below would have no device.
  if (pDevice == nullptr) return E_FAIL;
  // Written as a negated range test so that a NaN depth is skipped too; 0 is outside the range, 1
  // inside.
  if (!(pos[2] > 0.0f && pos[2] <= 1.0f)) return 0;
  CNDxViewportStateBlock saved;
  if (prcClip) saved.SaveAndClip(pDevice, prcClip);
  const HRESULT hr = DrawIconQuad(set, pDevice, pos, nIcon, pSize, color);
  // Runs after a failed draw as well, otherwise the clipped viewport would stay on the device.
  if (prcClip) saved.Restore(pDevice);
  return hr;
}

}  // namespace

HRESULT CNIconSet::DrawIcon(IDirect3DDevice9* pDevice, const float pos[3], const RECT* prcClip, int nIcon,
                            uint32_t color) {
  return DrawIconClipped(*this, pDevice, pos, prcClip, nIcon, nullptr, color);
}

HRESULT CNIconSet::DrawIconScaled(IDirect3DDevice9* pDevice, const float pos[3], const RECT* prcClip,
                                  int nIcon, const SIZE* pSize, uint32_t color) {
  return DrawIconClipped(*this, pDevice, pos, prcClip, nIcon, pSize, color);
}

int CNIconManager::AddIconSet(int nIconSetID, const TNref_ptr<CNIconSet>& pIconSet) {
  if (nIconSetID == NICONSET_ID_NONE) {
    NASSERT(nIconSetID != NICONSET_ID_NONE);
    return 0;
  }
  return m_Registry.Add(nIconSetID, pIconSet);
}

}  // namespace qvk
