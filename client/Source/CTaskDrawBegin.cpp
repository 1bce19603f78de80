/*
 * Prepares the device at the start of a drawn frame. Exec only queues a packet; the work happens
 * later in DrawBegin, which sets the viewport, clears the target and depth buffer, and then sets
 * the render, texture and sampler states. Drawing that follows builds on these states, so a change
 * here reaches well beyond this task.
 */
#include "CTaskDrawBegin.h"

#include "CGameContextCl.h"
#include "DrawPackets.h"
#include "ModeHelpers.h"

#include <DX9_CNDxGraphics.h>
#include <DX9_CNRenderIfaceBase.h>
#include <DX9_NDxStateCache.h>

namespace {

constexpr D3DCOLOR kDefaultClearColor = 0xFF000000;

int32_t DrawBegin(int32_t, qvk::CNRenderIfaceBase* pIface, uintptr_t*) {
  IDirect3DDevice9* pDevice = pIface->GetDevice();
  qvk::CNDxGraphics* pGraphics = pIface->GetGraphics();
  if (pDevice == nullptr || pGraphics == nullptr) return 0;
  // The viewport comes before the clear because Clear without rectangles fills only the current
  // viewport.
  qvk::NDxSetViewport(pDevice, 0, 0, static_cast<int>(pGraphics->m_d3dsdBackBuffer.Width),
                      static_cast<int>(pGraphics->m_d3dsdBackBuffer.Height), 0.0f, 1.0f, nullptr);
  const CGameContextCl* pContext = GetGameContext();
  // Without a game context the screen is cleared to opaque black.
  pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER,
                 pContext != nullptr ? pContext->m_dwClearColor : kDefaultClearColor, 1.0f, 0);
  // Depth testing and writing are off, so later packets cover earlier ones in drawing order. The
  // alpha test is off too, so its reference and function matter only to a draw that turns it on.
  const struct {
    D3DRENDERSTATETYPE state;
    DWORD value;
  } kStates[] = {
      {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
      {D3DRS_ZENABLE, FALSE},
      {D3DRS_ZWRITEENABLE, FALSE},
      {D3DRS_DITHERENABLE, TRUE},
      {D3DRS_COLORVERTEX, TRUE},
      {D3DRS_ALPHABLENDENABLE, TRUE},
      {D3DRS_ALPHAREF, 255},
      {D3DRS_ALPHATESTENABLE, FALSE},
      {D3DRS_ALPHAFUNC, D3DCMP_ALWAYS},
      {D3DRS_CULLMODE, D3DCULL_CCW},
      {D3DRS_SPECULARENABLE, FALSE},
      {D3DRS_LIGHTING, FALSE},
      {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
      {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
      {D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1},
      {D3DRS_SPECULARMATERIALSOURCE, D3DMCS_COLOR2},
  };
  for (const auto& entry : kStates) qvk::NDxSetRenderState(pDevice, entry.state, entry.value);
  // The texture colour is multiplied by the vertex colour, so a white vertex leaves the texture
  // unchanged.
  qvk::NDxSetTextureStageState(pDevice, 0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  qvk::NDxSetTextureStageState(pDevice, 0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  qvk::NDxSetTextureStageState(pDevice, 0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  qvk::NDxSetSamplerState(pDevice, 0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
  qvk::NDxSetSamplerState(pDevice, 0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
  qvk::NDxSetSamplerState(pDevice, 0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
  qvk::NDxSetSamplerState(pDevice, 0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
  qvk::NDxSetBlendMode(pDevice, 0);
  SetIdentityTransforms(pDevice);
  return 0;
}

}  // namespace

void CTaskDrawBegin::Exec(const qvk::t_NTaskFrameInfo& info) {
  if (info.m_bDraw) QueueTaskDrawPacket(DrawBegin, this, info.m_uElapsedMs != 0);
}
