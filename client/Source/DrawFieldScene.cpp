#include "DrawFieldScene.h"

#include "CActorCl.h"
#include "CActorListCl.h"
#include "CFieldMapCl.h"
#include "CFloorCl.h"
#include "CFloorManagerCl.h"
#include "CGameContextCl.h"
#include "CGameInterfaceCl.h"
#include "CPlaySessionCl.h"
#include "CScreenShotState.h"
#include "CViewportGuard.h"
#include "Ui/CGWUISystem.h"

#include <DX9_CNRenderIfaceBase.h>
#include <DX9_NDxStateCache.h>

#include <vector>

namespace {

constexpr size_t kLayers = 13;
constexpr size_t kCharacterLayer = 9;
constexpr uint32_t kBlack = 0xFF000000;

// Layers whose tiles write depth and cut their alpha at 0x80; the others
// blend over what is drawn (alpha reference 8, no depth writes).
bool IsSolidLayer(size_t i) {
  return i == 0 || i == 1 || i == 4 || i == 7 || i == 9;
}

void SetBaseStates(IDirect3DDevice9* pDevice) {
  qvk::NDxSetRenderState(pDevice, D3DRS_ZENABLE, TRUE);
  qvk::NDxSetRenderState(pDevice, D3DRS_ZWRITEENABLE, TRUE);
  qvk::NDxSetRenderState(pDevice, D3DRS_CULLMODE, D3DCULL_NONE);
  qvk::NDxSetRenderState(pDevice, D3DRS_SPECULARENABLE, TRUE);
  qvk::NDxSetRenderState(pDevice, D3DRS_LIGHTING, FALSE);
  qvk::NDxSetRenderState(pDevice, D3DRS_ALPHAREF, 0x80);
  qvk::NDxSetRenderState(pDevice, D3DRS_ALPHATESTENABLE, TRUE);
  qvk::NDxSetRenderState(pDevice, D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
  qvk::NDxSetTextureStageState(pDevice, 0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  qvk::NDxSetTextureStageState(pDevice, 0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  qvk::NDxSetTextureStageState(pDevice, 0, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
  qvk::NDxSetSamplerState(pDevice, 0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
  qvk::NDxSetSamplerState(pDevice, 0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
  qvk::NDxSetSamplerState(pDevice, 0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
  qvk::NDxSetSamplerState(pDevice, 0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
  qvk::NDxSetBlendMode(pDevice, 0);
}

void SetLayerStates(IDirect3DDevice9* pDevice, size_t i) {
  const bool bSolid = IsSolidLayer(i);
  qvk::NDxSetBlendMode(pDevice, 0);
  const DWORD dwFilter = i == kLayers - 1 ? D3DTEXF_LINEAR : D3DTEXF_POINT;
  qvk::NDxSetSamplerState(pDevice, 0, D3DSAMP_MINFILTER, dwFilter);
  qvk::NDxSetSamplerState(pDevice, 0, D3DSAMP_MAGFILTER, dwFilter);
  qvk::NDxSetRenderState(pDevice, D3DRS_ALPHATESTENABLE, TRUE);
  qvk::NDxSetRenderState(pDevice, D3DRS_ALPHAREF, bSolid ? 0x80 : 8);
  qvk::NDxSetRenderState(pDevice, D3DRS_ZENABLE, TRUE);
  qvk::NDxSetRenderState(pDevice, D3DRS_ZWRITEENABLE, bSolid ? TRUE : FALSE);
  qvk::NDxSetSamplerState(pDevice, 0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
  qvk::NDxSetSamplerState(pDevice, 0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
}

void DrawList(IDirect3DDevice9* pDevice, const ZSortDrawListPool& lists, size_t i) {
  if (i >= lists.size() || lists[i] == nullptr) return;
  lists[i]->Sort();
  lists[i]->Draw(reinterpret_cast<uintptr_t>(pDevice));
}

// The characters of the view, drawn in depth order with depth writes on.
void DrawCharacters(IDirect3DDevice9* pDevice, CFloorCl& floor) {
  CActorListCl* pList = floor.m_pActorList.get();
  if (pList == nullptr) return;
  const CFieldView& view = floor.m_DrawCtx.m_FieldView;
  const RECT& rc = floor.m_DrawCtx.m_rcView;
  // Actors within 128 pixels beyond the view still cast into it.
  const float fHalfW = static_cast<float>(rc.right - rc.left) / 2.0f + 128.0f;
  const float fHalfH = static_cast<float>(rc.bottom - rc.top) / 2.0f + 128.0f;
  const qvk::CNVec2 centre = floor.m_DrawCtx.m_ViewCentre;
  std::vector<CActorCl*> actors;
  pList->CollectDrawList(actors, centre, {centre.x - fHalfW, centre.y - fHalfH},
                         {centre.x + fHalfW, centre.y + fHalfH});
  qvk::NDxSetBlendMode(pDevice, 0);
  qvk::NDxSetRenderState(pDevice, D3DRS_ALPHAREF, 0x80);
  for (CActorCl* pActor : actors) {
    const bool bNoDepth = (pActor->m_dwDispFlags & 0x200u) != 0;
    qvk::NDxSetRenderState(pDevice, D3DRS_ZWRITEENABLE, bNoDepth ? FALSE : TRUE);
    pActor->DrawLook(pDevice, view);
  }
  qvk::NDxSetRenderState(pDevice, D3DRS_ZWRITEENABLE, TRUE);
}

void DrawFloor(IDirect3DDevice9* pDevice, CFloorCl& floor) {
  CFloorDrawCtx& draw = floor.m_DrawCtx;
  draw.m_DrawBatch.Draw(draw.m_ListsA, draw.m_FieldView, *floor.m_FieldMap, timeGetTime(),
                        draw.m_dwDrawFlags);
  for (size_t i = 0; i < kLayers; ++i) {
    SetLayerStates(pDevice, i);
    if (i + 1 < kLayers) DrawList(pDevice, draw.m_ListsA, i);
    qvk::NDxSetSamplerState(pDevice, 0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    qvk::NDxSetSamplerState(pDevice, 0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    if (i + 1 < kLayers) DrawList(pDevice, draw.m_ListsB, i);
    if (i == kCharacterLayer) DrawCharacters(pDevice, floor);
    if (i + 1 == kLayers) {
      qvk::NDxSetRenderState(pDevice, D3DRS_ZENABLE, FALSE);
      qvk::NDxSetRenderState(pDevice, D3DRS_ZWRITEENABLE, FALSE);
      DrawList(pDevice, draw.m_ListsA, i);
    }
  }
  qvk::NDxSetBlendMode(pDevice, 0);
}

}  // namespace

CFloorCl* FindCurrentFloor() {
  const CGameContextCl* pContext = GetGameContext();
  if (pContext == nullptr || pContext->m_pFloorManager == nullptr || pContext->m_pPlaySession == nullptr)
    return nullptr;
  CFloorCl* pFloor = pContext->m_pFloorManager->FindFloor(pContext->m_pPlaySession->m_dwFloorId);
  return pFloor != nullptr && pFloor->m_bBuilt && pFloor->m_FieldMap ? pFloor : nullptr;
}

int32_t DrawFieldScene(int32_t, qvk::CNRenderIfaceBase* pIface, uintptr_t* pPayload) {
  const CGameContextCl* pContext = GetGameContext();
  CFloorCl* pFloor = FindCurrentFloor();
  IDirect3DDevice9* pDevice = pIface->GetDevice();
  if (pContext == nullptr || pFloor == nullptr || pDevice == nullptr) return 0;
  const bool bShot = pContext->m_pScreenShot != nullptr && pContext->m_pScreenShot->IsRequested();
  {
    CViewportGuard guard(pDevice, true);
    const RECT& rc = pFloor->m_DrawCtx.m_rcView;
    const D3DVIEWPORT9 viewport{static_cast<DWORD>(rc.left),
                                static_cast<DWORD>(rc.top),
                                static_cast<DWORD>(rc.right - rc.left),
                                static_cast<DWORD>(rc.bottom - rc.top),
                                0.0f,
                                1.0f};
    pDevice->SetViewport(&viewport);
    const D3DRECT area{rc.left, rc.top, rc.right, rc.bottom};
    pDevice->Clear(1, &area, D3DCLEAR_TARGET, kBlack, 1.0f, 0);
    SetBaseStates(pDevice);
    DrawFloor(pDevice, *pFloor);
  }
  qvk::NDxSetRenderState(pDevice, D3DRS_SPECULARENABLE, FALSE);
  if (!bShot && pContext->m_pUISystem != nullptr && g_pGameInterface != nullptr &&
      g_pGameInterface->m_pGraphics != nullptr)
    pContext->m_pUISystem->Draw(g_pGameInterface->m_pGraphics, pPayload[1] != 0 ? 1 : 0);
  return 0;
}
