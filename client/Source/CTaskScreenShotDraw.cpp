/*
 * Queues a packet on draw steps; its callback looks up the shot state only when the packet runs,
 * draws the strip and counts the frame.
 */
#include "CTaskScreenShotDraw.h"

#include "CGameContextCl.h"
#include "CMyCharaDataCl.h"
#include "CScreenShotState.h"
#include "DrawPackets.h"

#include <DX9_CNRenderIfaceBase.h>
#include <DX9_NDxStateCache.h>

namespace {

// The strip's top, from the top of the play area.
constexpr int32_t kStripTop = 524;

int32_t DrawScreenShotOverlay(int32_t, qvk::CNRenderIfaceBase* pIface, uintptr_t*) {
  CGameContextCl* pContext = GetGameContext();
  CScreenShotState* pShot = pContext != nullptr ? pContext->m_pScreenShot : nullptr;
  IDirect3DDevice9* pDevice = pIface->GetDevice();
  if (pShot == nullptr || pDevice == nullptr || !pShot->IsOverlayVisible()) return 0;
  // With the depth test and depth writes off, the strip is not hidden by the scene behind it and
  // leaves no depth for later drawing.
  for (const D3DRENDERSTATETYPE state :
       {D3DRS_SPECULARENABLE, D3DRS_LIGHTING, D3DRS_ZENABLE, D3DRS_ZWRITEENABLE})
    qvk::NDxSetRenderState(pDevice, state, FALSE);
  const CMyCharaDataCl* pChara = pContext->m_pMyCharaData;
  const int32_t x = pChara != nullptr ? pChara->m_nViewX : 0;
  const int32_t y = (pChara != nullptr ? pChara->m_nViewY : 0) + kStripTop;
  pShot->DrawOverlay(pDevice, static_cast<float>(x), static_cast<float>(y));
  // Counted after the drawing and past the early return above, so a frame without a visible strip
  // does not count.
  pShot->StepFrame();
  return 0;
}

}  // namespace

void CTaskScreenShotDraw::Exec(const qvk::t_NTaskFrameInfo& info) {
  if (info.m_bDraw) QueueTaskDrawPacket(DrawScreenShotOverlay, this, info.m_uElapsedMs != 0);
}
