/*
 * Draws the game's animated mouse cursor from a queued draw packet. Exec queues the packet on
 * drawn frames only; when it runs, DrawAnimCursor sets the device states, reads the mouse position
 * and passes it to the game context's cursor manager. The position is therefore that of the
 * packet's run, not of the queuing.
 */
#include "CTaskAnimCursorDraw.h"

#include "CAnimCursorManager.h"
#include "CGameContextCl.h"
#include "CGameInterfaceCl.h"
#include "DrawPackets.h"

#include <DX9_CNRenderIfaceBase.h>
#include <DX9_NDxStateCache.h>
#include <Win_CBaseAppWnd.h>

namespace {

int32_t DrawAnimCursor(int32_t, qvk::CNRenderIfaceBase* pIface, uintptr_t*) {
  CGameContextCl* pContext = GetGameContext();
  IDirect3DDevice9* pDevice = pIface->GetDevice();
  // Without a context, cursor manager or device the packet ends before it touches a render state.
  if (pContext == nullptr || pContext->m_pAnimCursor == nullptr || pDevice == nullptr) return 0;
  qvk::NDxSetRenderState(pDevice, D3DRS_CULLMODE, D3DCULL_NONE);
  qvk::NDxSetRenderState(pDevice, D3DRS_SPECULARENABLE, TRUE);
  for (const D3DRENDERSTATETYPE state : {D3DRS_LIGHTING, D3DRS_ZENABLE, D3DRS_ZWRITEENABLE})
    qvk::NDxSetRenderState(pDevice, state, FALSE);
  qvk::NDxSetSamplerState(pDevice, 0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
  qvk::NDxSetSamplerState(pDevice, 0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
  qvk::NDxSetSamplerState(pDevice, 0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
  qvk::NDxSetSamplerState(pDevice, 0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
  qvk::NDxSetRenderState(pDevice, D3DRS_ALPHAREF, 1);
  qvk::NDxSetRenderState(pDevice, D3DRS_ALPHATESTENABLE, FALSE);
  qvk::NDxSetRenderState(pDevice, D3DRS_ALPHAFUNC, D3DCMP_ALWAYS);
  qvk::NDxSetTextureStageState(pDevice, 0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  POINT pt{};
  GetCursorPos(&pt);
  // GetCursorPos gives screen coordinates, so they are turned into the main window's client
  // coordinates; without that window the screen position is used as it is.
  if (g_pGameInterface != nullptr && g_pGameInterface->m_pMainWnd != nullptr)
    ScreenToClient(g_pGameInterface->m_pMainWnd->m_hWnd, &pt);
  pContext->m_pAnimCursor->Draw(pDevice, pt.x, pt.y);
  // Culling, specular and the alpha reference are set again for what draws next; depth test and
  // depth write are not turned back on here.
  qvk::NDxSetRenderState(pDevice, D3DRS_CULLMODE, D3DCULL_CCW);
  qvk::NDxSetRenderState(pDevice, D3DRS_SPECULARENABLE, FALSE);
  qvk::NDxSetRenderState(pDevice, D3DRS_LIGHTING, FALSE);
  qvk::NDxSetRenderState(pDevice, D3DRS_ALPHAREF, 255);
  return 0;
}

}  // namespace

void CTaskAnimCursorDraw::Exec(const qvk::t_NTaskFrameInfo& info) {
  if (info.m_bDraw) QueueTaskDrawPacket(DrawAnimCursor, this, info.m_uElapsedMs != 0);
}
