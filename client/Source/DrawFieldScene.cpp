/*
 * Draws one frame of the field and then the play-screen windows over it. DrawFieldScene finds the
 * floor, collects its visible actors and runs DrawFloor, which goes through thirteen layers,
 * setting the device states of each, drawing its sorted lists and then whatever belongs among
 * them. The frame record carries the actor lists, the effect pool and the screenshot flag from one
 * step to the next. Order matters throughout: the device states are shared, so the base states
 * come before the layers and the overhead states after them.
 */
#include "DrawFieldScene.h"

#include "ActorStatusIcons.h"
#include "CActionBuffListCl.h"
#include "CActorCl.h"
#include "CActorListCl.h"
#include "CCharaFieldEffectCl.h"
#include "CFieldMapCl.h"
#include "CFieldMapData.h"
#include "CFloorCl.h"
#include "CFloorManagerCl.h"
#include "CGameContextCl.h"
#include "CGameInterfaceCl.h"
#include "CImageSrcRegistry.h"
#include "CPlaySessionCl.h"
#include "CScreenShotState.h"
#include "CStatusDraw.h"
#include "CTimeLimit.h"
#include "CMyCharaDataCl.h"
#include "Event/CEventSkitManagerCl.h"
#include "CViewportGuard.h"
#include "DrawFieldSceneActors.h"
#include "DrawFieldSceneEffects.h"
#include "DrawFieldSceneHud.h"
#include "ModeHelpers.h"
#include "Ui/CGWUIManager.h"
#include "UserDataFiles.h"

#include <DX9_CNDxGraphics.h>
#include <DX9_CNRenderIfaceBase.h>
#include <DX9_NDxDraw.h>
#include <DX9_NDxStateCache.h>
#include <Gam_CNGameProperty.h>

#include <algorithm>
#include <iterator>

namespace {

// What one frame of the field draws besides the floor's lists.
struct t_FieldSceneFrame {
  // Set while a screenshot is requested: names, balloons and the play-screen windows are then left
  // out of the picture.
  bool bShot = false;
  bool bColourMask = false;  // the device can write the depth alone
  // Borrowed from the own character's data; null without that data, and then no shadows are drawn.
  CCharaShadow* pShadow = nullptr;
  CCharaFieldEffectCl* pFieldEffects = nullptr;
  // Null until DrawFloor fills it, which it does before the first layer; layer 9 draws its parts
  // 0-5 and layer 12 its parts 6-7.
  ZSortDrawListPool* pEffects = nullptr;  // the effects' eight layers
  t_FieldSceneActors actors;
};

constexpr size_t kLayers = 13;
constexpr size_t kReflectionLayer = 4;
constexpr size_t kFootprintLayer = 5;
constexpr size_t kShadowLayer = 8;
constexpr size_t kCharacterLayer = 9;
constexpr size_t kSilhouetteLayer = 12;
constexpr uint32_t kBlack = 0xFF000000;
constexpr float kStatusIconsX = 796.0f, kStatusIconsY = 200.0f, kStatusIconsDepth = 0.9999f;
// The frame round the view while a time limit runs on a floor that asks
// for it: corners 48 x 48, eight top and bottom pieces 88 wide, seven side
// pieces 84 high.
constexpr int32_t kFrameCorner = 48, kFrameTopStep = 88, kFrameSideStep = 84;
// The pieces close up without a gap on a view of 800 x 684: 48 + 8 * 88 + 48 = 800 across and 48 +
// 7 * 84 + 48 = 684 down. Change a step or a count and the view size has to follow.
constexpr int kFrameTopPieces = 8, kFrameSidePieces = 7;
constexpr uint32_t kFloorFramed = 0x80000000u;

// Layers whose tiles write depth and cut their alpha at 0x80; the others
// blend over what is drawn (alpha reference 8, no depth writes).
bool IsSolidLayer(size_t i) {
  // Reflections (4) and characters (9) fall on solid layers, so their code starts with depth
  // writes on and puts them back on when it has switched them off.
  return i == 0 || i == 1 || i == 4 || i == 7 || i == 9;
}

void DrawList(IDirect3DDevice9* pDevice, const ZSortDrawListPool& lists, size_t i) {
  // A pool shorter than the layer count, or one with an empty slot, is allowed: that layer simply
  // has no list.
  if (i >= lists.size() || lists[i] == nullptr) return;
  // The draw order within a list is settled here, right before it is drawn, so whatever fills the
  // list need not keep it sorted.
  lists[i]->Sort();
  lists[i]->Draw(reinterpret_cast<uintptr_t>(pDevice));
}

// A disaster in force tints the view over the characters, under their
// name lines.
void DrawViewTint(IDirect3DDevice9* pDevice, const CFloorDrawCtx& draw) {
  const uint32_t dwTint = draw.m_DisasterRow.dwColorB;
  // The top byte is the tint's alpha: 0x00FF0000 draws nothing, 0x40FF0000 lays a thin red over
  // the view.
  if ((dwTint >> 24) == 0) return;
  qvk::NDxSetBlendMode(pDevice, 1);
  qvk::NDxSetRenderState(pDevice, D3DRS_ALPHAREF, 8);
  // The rectangle lies at depth 1.0, so with the depth test on, anything nearer would keep its
  // pixels untinted.
  qvk::NDxSetRenderState(pDevice, D3DRS_ZENABLE, FALSE);
  qvk::NDxSetRenderState(pDevice, D3DRS_ZWRITEENABLE, FALSE);
  qvk::NDxFillRectR(pDevice, &draw.m_rcView, 1.0f, dwTint);
  qvk::NDxSetBlendMode(pDevice, 0);
  // Back to the states of solid layer 9, in which the tint is drawn; the name lines that follow
  // rely on them.
  qvk::NDxSetRenderState(pDevice, D3DRS_ALPHAREF, 0x80);
  qvk::NDxSetRenderState(pDevice, D3DRS_ZENABLE, TRUE);
  qvk::NDxSetRenderState(pDevice, D3DRS_ZWRITEENABLE, TRUE);
}

// The layers' own drawing after the floor's lists: reflections on layer 4,
// footprints and ripples on 5, shadows on 8, characters, their name lines
// and the tint on 9, silhouettes on 12.
void DrawLayerExtras(IDirect3DDevice9* pDevice, CFloorCl& floor, size_t i, const t_FieldSceneFrame& frame) {
  CFloorDrawCtx& draw = floor.m_DrawCtx;
  // The map may have no data yet; just the footprint branch reads it, and it checks for null
  // itself. The field map object is not checked here because FindCurrentFloor returns no floor
  // without one.
  const CFieldMapData* pMap = floor.m_FieldMap->GetMapData();
  if (i == kReflectionLayer) {
    DrawFieldReflections(pDevice, floor, frame.actors);
  } else if (i == kFootprintLayer && frame.pFieldEffects != nullptr && pMap != nullptr) {
    frame.pFieldEffects->Draw(pDevice, draw.m_FieldView, pMap->GetLastMark2Layer() - pMap->GetObjectLayerPos());
  } else if (i == kShadowLayer) {
    DrawFieldShadows(pDevice, floor, frame.pShadow, frame.actors);
  } else if (i == kCharacterLayer) {
    // The order here is the stacking order: effect parts 0-3 go under the characters and 4-5 over
    // them, then the tint covers both. The labels are queued before the tint but drawn after it,
    // so the names keep their own colours.
    DrawFieldEffectLayers(pDevice, floor, frame.pEffects, 0, 3);
    DrawFieldCharacters(pDevice, floor, frame.actors);
    DrawFieldEffectLayers(pDevice, floor, frame.pEffects, 4, 5);
    QueueFieldLabels(floor, frame.actors, frame.bShot);
    DrawViewTint(pDevice, draw);
    draw.m_TextEntries.Draw(pDevice);
  } else if (i == kSilhouetteLayer) {
    // The silhouettes come before effect parts 6-7, which therefore lie over them.
    if (frame.actors.bSilhouettes) DrawFieldSilhouettes(pDevice, floor, frame.actors, frame.bColourMask);
    DrawFieldEffectLayers(pDevice, floor, frame.pEffects, 6, 7);
  }
}

void DrawFloor(IDirect3DDevice9* pDevice, CFloorCl& floor, t_FieldSceneFrame& frame) {
  CFloorDrawCtx& draw = floor.m_DrawCtx;
  // The batch is handed m_ListsA before the loop, because the loop sorts and draws those lists
  // layer by layer.
  draw.m_DrawBatch.Draw(draw.m_ListsA, draw.m_FieldView, *floor.m_FieldMap, timeGetTime(),
                        draw.m_dwDrawFlags);
  frame.pEffects = PrepareFieldEffects(pDevice, floor);
  for (size_t i = 0; i < kLayers; ++i) {
    SetFieldLayerStates(pDevice, i);
    // Layers 0-11 draw list A, then list B, then their extras. The last layer turns this round:
    // its extras come first and its list A follows with depth off, so that list covers the
    // silhouettes and cannot be hidden by anything nearer.
    if (i + 1 < kLayers) DrawList(pDevice, draw.m_ListsA, i);
    // List A of layers 0-11 is drawn with the point filtering set by SetFieldLayerStates; list B
    // and the extras get linear filtering. The next pass sets point filtering again.
    qvk::NDxSetSamplerState(pDevice, 0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    qvk::NDxSetSamplerState(pDevice, 0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    if (i + 1 < kLayers) DrawList(pDevice, draw.m_ListsB, i);
    DrawLayerExtras(pDevice, floor, i, frame);
    if (i + 1 == kLayers) {
      qvk::NDxSetRenderState(pDevice, D3DRS_ZENABLE, FALSE);
      qvk::NDxSetRenderState(pDevice, D3DRS_ZWRITEENABLE, FALSE);
      DrawList(pDevice, draw.m_ListsA, i);
    }
  }
  qvk::NDxSetBlendMode(pDevice, 0);
}

}  // namespace

// On a view at (0, 0) of 800 x 684 the right corners start at x = 752 and the lower ones at y =
// 636. The top pieces start at 48, 136 and so on to 664 and end at 752, where the corner begins;
// the side pieces start at 48 and end at 636. Another view size leaves gaps or overlaps, since the
// piece counts are fixed. Without an image registry nothing is drawn.
void DrawFieldViewFrame(IDirect3DDevice9* pDevice, const RECT& rc) {
  CImageSrcRegistry* pImages = g_pGameInterface != nullptr ? g_pGameInterface->m_pImageSrcRegistry : nullptr;
  if (pImages == nullptr) return;
  const auto draw = [&](int32_t nId, int32_t x, int32_t y) {
    const float pos[3] = {static_cast<float>(x), static_cast<float>(y), 1.0f};
    pImages->DrawAt(pDevice, nId, pos, 0);
  };
  const LONG r = rc.right - kFrameCorner, b = rc.bottom - kFrameCorner;
  draw(1, rc.left, rc.top);
  draw(3, r, rc.top);
  draw(6, rc.left, b);
  draw(8, r, b);
  for (int k = 0; k < kFrameTopPieces; ++k) {
    draw(2, rc.left + kFrameCorner + kFrameTopStep * k, rc.top);
    draw(7, rc.left + kFrameCorner + kFrameTopStep * k, b);
  }
  for (int k = 0; k < kFrameSidePieces; ++k) {
    draw(4, rc.left, rc.top + kFrameCorner + kFrameSideStep * k);
    draw(5, r, rc.top + kFrameCorner + kFrameSideStep * k);
  }
}

namespace {

// The frame while a time limit runs and the floor asks for it.
void DrawFrameIfLimited(IDirect3DDevice9* pDevice, const CGameContextCl& context, const CFloorCl& floor) {
  if (context.m_pTimeLimit != nullptr && context.m_pTimeLimit->m_bActive && (floor.m_dwFlags & kFloorFramed) != 0)
    DrawFieldViewFrame(pDevice, floor.m_DrawCtx.m_rcView);
}

// The own character's status icons, right of the play area's top corner.
void DrawOwnStatusIcons(IDirect3DDevice9* pDevice, const CGameContextCl& context, const CFloorCl& floor) {
  // An own actor may be absent, for instance on a floor without an actor list; there are no icons
  // then.
  const CActorCl* pOwn = floor.m_pActorList != nullptr ? floor.m_pActorList->GetOwnActor() : nullptr;
  if (context.m_pStatusDraw == nullptr || pOwn == nullptr) return;
  const CStatusBuffList buffs = StatusBuffsOf(*pOwn);
  const RECT& rc = floor.m_DrawCtx.m_rcView;
  // The position is counted from the view's corner, so the icons move with the view: a view at (0,
  // 0) puts them at (796, 200).
  const float pos[3] = {static_cast<float>(rc.left) + kStatusIconsX, static_cast<float>(rc.top) + kStatusIconsY,
                        kStatusIconsDepth};
  context.m_pStatusDraw->DrawOverhead(pDevice, &buffs, pos);
}

}  // namespace

// Called once before the layers. Culling, specular, lighting, the alpha comparison, the texture
// stage and the transforms are not touched by SetFieldLayerStates and hold for all thirteen
// layers; filtering, addressing, the alpha reference and the depth switches are set again for each
// layer. With GREATEREQUAL and 0x80, a pixel of alpha 0x80 is kept and one of 0x7F dropped.
void SetFieldBaseStates(IDirect3DDevice9* pDevice) {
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
  SetIdentityTransforms(pDevice);
}

// Sets every state that a previous layer or its extras may have changed, so each pass starts the
// same whatever ran before. Layer 8, for example, gets alpha reference 8 and no depth writes,
// while layer 9 gets 0x80 and depth writes.
void SetFieldLayerStates(IDirect3DDevice9* pDevice, size_t i) {
  const bool bSolid = IsSolidLayer(i);
  qvk::NDxSetBlendMode(pDevice, 0);
  // The last layer is filtered from the start; the others switch to linear halfway, in DrawFloor.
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

// Changes the culling and the alpha comparison, which SetFieldLayerStates does not put back, so
// SetFieldBaseStates has to run before layers are drawn again.
void SetFieldOverheadStates(IDirect3DDevice9* pDevice) {
  qvk::NDxSetSamplerState(pDevice, 0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
  qvk::NDxSetSamplerState(pDevice, 0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
  qvk::NDxSetSamplerState(pDevice, 0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
  qvk::NDxSetSamplerState(pDevice, 0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
  qvk::NDxSetRenderState(pDevice, D3DRS_ALPHAREF, 0xFF);
  qvk::NDxSetRenderState(pDevice, D3DRS_ALPHATESTENABLE, FALSE);
  qvk::NDxSetRenderState(pDevice, D3DRS_ALPHAFUNC, D3DCMP_ALWAYS);
  qvk::NDxSetRenderState(pDevice, D3DRS_SPECULARENABLE, FALSE);
  qvk::NDxSetRenderState(pDevice, D3DRS_CULLMODE, D3DCULL_CCW);
  qvk::NDxSetRenderState(pDevice, D3DRS_ZENABLE, FALSE);
  qvk::NDxSetRenderState(pDevice, D3DRS_ZWRITEENABLE, FALSE);
}

// The one gate to the floor for drawing: a floor returned here is built and has its field map, and
// the drawing code above dereferences that map without a check of its own.
CFloorCl* FindCurrentFloor() {
  const CGameContextCl* pContext = GetGameContext();
  if (pContext == nullptr || pContext->m_pFloorManager == nullptr || pContext->m_pPlaySession == nullptr)
    return nullptr;
  CFloorCl* pFloor = pContext->m_pFloorManager->FindFloor(pContext->m_pPlaySession->m_dwFloorId);
  return pFloor != nullptr && pFloor->m_bBuilt && pFloor->m_FieldMap ? pFloor : nullptr;
}

// Returns 0 in every case. With no context, built floor or device it leaves before any state is
// changed. The interface pointer must not be null, as it is used before the checks.
int32_t DrawFieldScene(int32_t, qvk::CNRenderIfaceBase* pIface, uintptr_t* pPayload) {
  const CGameContextCl* pContext = GetGameContext();
  CFloorCl* pFloor = FindCurrentFloor();
  IDirect3DDevice9* pDevice = pIface->GetDevice();
  if (pContext == nullptr || pFloor == nullptr || pDevice == nullptr) return 0;
  t_FieldSceneFrame frame;
  frame.bShot = pContext->m_pScreenShot != nullptr && pContext->m_pScreenShot->IsRequested();
  frame.pShadow = pContext->m_pMyCharaData != nullptr ? pContext->m_pMyCharaData->m_pShadows : nullptr;
  frame.pFieldEffects = pContext->m_pCharaFieldEffect;
  const qvk::CNDxGraphics* pGraphics = pIface->GetGraphics();
  frame.bColourMask =
      pGraphics != nullptr && (pGraphics->m_d3dCaps.PrimitiveMiscCaps & D3DPMISCCAPS_COLORWRITEENABLE) != 0;
  // Must be set before the actors are collected: the silhouette list is filled during collection,
  // and just when this is true.
  frame.actors.bSilhouettes =
      pContext->m_pPlayerOption != nullptr && pContext->m_pPlayerOption->GetInt(kPlyOptHideCharaDraw) != 0;
  // The labels are added to this list anew each frame during layer 9; without the clearing, those
  // of the last frame would still be there.
  pFloor->m_DrawCtx.m_TextEntries.Clear();
  {
    // The guard lives to the end of this block, so the status icons and the windows are drawn
    // after its destructor has run.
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
    // Clears the colour of the view rectangle alone; without D3DCLEAR_ZBUFFER the depth values
    // stay and the 1.0 is ignored.
    pDevice->Clear(1, &area, D3DCLEAR_TARGET, kBlack, 1.0f, 0);
    SetFieldBaseStates(pDevice);
    // Comes before DrawFloor because layers 4, 8, 9 and 12 draw from the lists filled here.
    CollectFieldSceneActors(*pFloor, pContext->m_pMyCharaData, frame.bShot, frame.actors);
    DrawFloor(pDevice, *pFloor, frame);
    DrawFrameIfLimited(pDevice, *pContext, *pFloor);
    // The head-up display, skits and overheads go over the finished floor, so depth and alpha test
    // are off from here on.
    SetFieldOverheadStates(pDevice);
    DrawFieldSceneHud(pIface->GetGraphics(), *pFloor, frame.actors, frame.bShot);
    if (pContext->m_pSkitManager != nullptr) pContext->m_pSkitManager->Draw(pDevice, rc.left, rc.top);
    DrawFieldOverheads(pDevice, *pFloor, frame.actors, frame.bShot);
  }
  DrawOwnStatusIcons(pDevice, *pContext, *pFloor);
  qvk::NDxSetRenderState(pDevice, D3DRS_SPECULARENABLE, FALSE);
  // The run flag of the payload may be any non-zero value; the window manager is given 0 or 1.
  if (!frame.bShot && pContext->m_pUIManager != nullptr && g_pGameInterface != nullptr &&
      g_pGameInterface->m_pGraphics != nullptr)
    pContext->m_pUIManager->Draw(g_pGameInterface->m_pGraphics, pPayload[1] != 0 ? 1 : 0);
  return 0;
}
