/*
 * Copies the floor's field view into its effect view, lets the effect manager sort the effects
 * into layers, and draws chosen ranges of those layers. The pool returned by PrepareFieldEffects
 * is what DrawFieldEffectLayers takes, so preparing comes first. Both read the field view in the
 * floor's draw context, which has to be current before either runs.
 */
#include "DrawFieldSceneEffects.h"

#include "CFloorCl.h"
#include "CGameContextCl.h"
#include "Effect/CEffectManagerCl.h"
#include "ModeHelpers.h"

#include <DX9_CNZSortDrawList.h>
#include <DX9_NDxStateCache.h>

namespace {

void FillEffectView(CFloorDrawCtx& draw) {
  CEffectView& view = draw.m_EffectView;
  const CFieldView& field = draw.m_FieldView;
  view.m_pFieldView = &field;
  view.m_bClip = 1;
  const RECT& rc = draw.m_rcView;
  // The viewport holds left, top, width and height, not the far corner: a view of 10, 20, 650, 500
  // becomes 10, 20, 640, 480.
  view.m_rcViewport[0] = rc.left;
  view.m_rcViewport[1] = rc.top;
  view.m_rcViewport[2] = rc.right - rc.left;
  view.m_rcViewport[3] = rc.bottom - rc.top;
  view.m_fCamX = field.m_fScrollX;
  view.m_fCamDepth = field.m_fScrollY;
  view.SetZoom(draw.m_fZoom);
  view.m_matProj = field.m_matProj;
  view.m_matView = field.m_matView;
  view.m_matScreen = field.m_matWorld;
  CEffectView::MakeBillboard(&view.m_matBillboard, field.m_matView);
}

}  // namespace

ZSortDrawListPool* PrepareFieldEffects(IDirect3DDevice9* pDevice, CFloorCl& floor) {
  const CGameContextCl* pContext = GetGameContext();
  if (pContext == nullptr || pContext->m_pEffectManager == nullptr) return nullptr;
  FillEffectView(floor.m_DrawCtx);
  return pContext->m_pEffectManager->DrawSorted(pDevice, &floor.m_DrawCtx.m_EffectView);
}

void DrawFieldEffectLayers(IDirect3DDevice9* pDevice, const CFloorCl& floor, ZSortDrawListPool* pLayers,
                           size_t nFirst, size_t nLast) {
  if (pLayers == nullptr) return;
  int32_t nEntries = 0;
  // The pool's size also bounds the loop, so nLast may lie past its end: with eight layers, 6 to 9
  // visits 6 and 7. The entries are counted before any state is set.
  for (size_t i = nFirst; i <= nLast && i < pLayers->size(); ++i)
    if ((*pLayers)[i] != nullptr) nEntries += (*pLayers)[i]->GetCount();
  if (nEntries == 0) return;
  const CFieldView& field = floor.m_DrawCtx.m_FieldView;
  pDevice->SetTransform(D3DTS_WORLD, &field.m_matWorld);
  pDevice->SetTransform(D3DTS_VIEW, &field.m_matView);
  pDevice->SetTransform(D3DTS_PROJECTION, &field.m_matProj);
  qvk::NDxSetRenderState(pDevice, D3DRS_CULLMODE, D3DCULL_NONE);
  qvk::NDxSetRenderState(pDevice, D3DRS_ZENABLE, TRUE);
  qvk::NDxSetRenderState(pDevice, D3DRS_ZWRITEENABLE, TRUE);
  qvk::NDxSetBlendMode(pDevice, 0);
  for (size_t i = nFirst; i <= nLast && i < pLayers->size(); ++i)
    if ((*pLayers)[i] != nullptr) (*pLayers)[i]->Draw(reinterpret_cast<uintptr_t>(pDevice));
  qvk::NDxSetRenderState(pDevice, D3DRS_ALPHAREF, 0x80);
  SetIdentityTransforms(pDevice);  // what the field's own layers draw under
}
