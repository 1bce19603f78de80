/*
 * Draws the battle background in two passes over one layer list: kind 4 belongs to the front pass,
 * all other kinds to the back. Both use DrawLayers, which lowers the alpha reference for the
 * layers and then sets the scene's value.
 */
#include "Battle/BtlBgDraw.h"

#include "BtlBgLayout.h"

#include <DX9_NDxStateCache.h>

namespace {

constexpr int32_t kFrontKind = 4;
constexpr DWORD kLayerAlphaRef = 8;
constexpr DWORD kSceneAlphaRef = 128;

void DrawLayers(IDirect3DDevice9* pDevice, const t_BtlBgRender& render, t_BtlBgLayout& layout, bool bFront) {
  qvk::NDxSetRenderState(pDevice, D3DRS_ALPHAREF, kLayerAlphaRef);
  qvk::NDxSetBlendMode(pDevice, 0);
  for (t_BtlBgLayer& layer : layout.Layers) {
    if ((layer.iKind == kFrontKind) != bFront) continue;
    for (auto& pObj : layer.Objects) pObj->Draw(pDevice, render);
  }
  qvk::NDxSetRenderState(pDevice, D3DRS_ALPHAREF, kSceneAlphaRef);
  qvk::NDxSetBlendMode(pDevice, 0);
}

}  // namespace

int CBtlBgDrawBack(IDirect3DDevice9* pDevice, const t_BtlBgRender& render, t_BtlBgLayout* pLayout) {
  if (pLayout != nullptr) DrawLayers(pDevice, render, *pLayout, false);
  return 0;
}

int CBtlBgDrawFront(IDirect3DDevice9* pDevice, const t_BtlBgRender& render, t_BtlBgLayout* pLayout) {
  if (pLayout == nullptr) return 0;
  // The front strips test against depth state without writing it; writing must be switched on
  // again afterwards because device state persists.
  qvk::NDxSetRenderState(pDevice, D3DRS_ZWRITEENABLE, FALSE);
  DrawLayers(pDevice, render, *pLayout, true);
  qvk::NDxSetRenderState(pDevice, D3DRS_ZWRITEENABLE, TRUE);
  return 0;
}
