/*
 * Shows the connecting screen of play-in in two halves: Exec queues a render packet on draw steps,
 * and Draw is that packet's callback, which finds the task in its first payload word. The callback
 * sets the picture's states, draws the loading picture, puts the states back and then writes the
 * progress line. Picture, place, scale and percentage are read from the shared mode data inside
 * the callback, so both the task and the mode data must still exist when it runs.
 */
#include "CTaskPlayInDraw.h"

#include "CGameInterfaceCl.h"
#include "CTaskModeDataPlayIn.h"
#include "DrawPackets.h"
#include "FormatWString.h"
#include "MsgText.h"

#include <DX9_CNDxGraphics.h>
#include <DX9_CNDxStdTexture.h>
#include <DX9_CNDxViewportStateBlock.h>
#include <DX9_CNRenderIfaceBase.h>
#include <DX9_CNSprite.h>
#include <DX9_NDxStateCache.h>
#include <ZivA_CNFontManager.h>

#include <string>

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr int kLeft = 48;
constexpr int kScreenW = 800, kScreenH = 600;

void SetPictureStates(IDirect3DDevice9* pDevice) {
  qvk::NDxSetRenderState(pDevice, D3DRS_ZENABLE, TRUE);
  qvk::NDxSetRenderState(pDevice, D3DRS_ZWRITEENABLE, TRUE);
  qvk::NDxSetRenderState(pDevice, D3DRS_CULLMODE, D3DCULL_NONE);
  qvk::NDxSetRenderState(pDevice, D3DRS_LIGHTING, FALSE);
  // With this reference and GREATEREQUAL, a pixel of alpha 127 is dropped and one of alpha 128 is
  // drawn.
  qvk::NDxSetRenderState(pDevice, D3DRS_ALPHAREF, 0x80);
  qvk::NDxSetRenderState(pDevice, D3DRS_ALPHATESTENABLE, TRUE);
  qvk::NDxSetRenderState(pDevice, D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
  qvk::NDxSetTextureStageState(pDevice, 0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  qvk::NDxSetTextureStageState(pDevice, 0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  qvk::NDxSetSamplerState(pDevice, 0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
  qvk::NDxSetSamplerState(pDevice, 0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
  qvk::NDxSetSamplerState(pDevice, 0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
  qvk::NDxSetSamplerState(pDevice, 0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
}

// Back to what the draw-begin task leaves for the rest of the frame.
void RestoreStates(IDirect3DDevice9* pDevice) {
  qvk::NDxSetRenderState(pDevice, D3DRS_ZENABLE, FALSE);
  qvk::NDxSetRenderState(pDevice, D3DRS_ZWRITEENABLE, FALSE);
  qvk::NDxSetRenderState(pDevice, D3DRS_CULLMODE, D3DCULL_CCW);
  qvk::NDxSetRenderState(pDevice, D3DRS_ALPHAREF, 0xFF);
  qvk::NDxSetRenderState(pDevice, D3DRS_ALPHATESTENABLE, FALSE);
  qvk::NDxSetRenderState(pDevice, D3DRS_ALPHAFUNC, D3DCMP_ALWAYS);
}

// The picture centred at the mode data's centre of an 800 x 600 screen that
// is itself centred in the back buffer.
void DrawLoadingPicture(IDirect3DDevice9* pDevice, const CTaskModeDataPlayIn& data,
                        qvk::CNDxGraphics* pGraphics) {
  // Until the bank is open and the picture found in it there is nothing to draw; a negative index
  // counts as no picture.
  if (data.m_pLoadingBank == nullptr || data.m_nLoadingImage < 0 || pGraphics == nullptr) return;
  qvk::CNDxStdTexture* pTexture = data.m_pLoadingBank->GetTexture(data.m_nLoadingImage, 0, true);
  if (pTexture == nullptr) return;
  // The unsigned sizes are cast before the subtraction, so a back buffer narrower than 800 gives a
  // negative offset instead of a huge one. At 1024 x 768 the offsets are 112 and 84.
  const int left = (static_cast<int>(pGraphics->m_d3dsdBackBuffer.Width) - kScreenW) / 2;
  const int top = (static_cast<int>(pGraphics->m_d3dsdBackBuffer.Height) - kScreenH) / 2;
  qvk::CNDxViewportStateBlock saved;
  // From here to Restore there must be no early return, or the narrowed viewport would stay set
  // for what is drawn next.
  saved.Save(pDevice);
  const RECT centred{left, top, left + kScreenW, top + kScreenH};
  qvk::NDxSetViewportRect(pDevice, &centred, 0.0f, 1.0f, nullptr);
  qvk::t_NSpriteParam param;
  param.Init();
  param.m_pTexture = pTexture;
  param.m_SrcRect[2] = static_cast<int32_t>(pTexture->GetWidth());
  param.m_SrcRect[3] = static_cast<int32_t>(pTexture->GetHeight());
  // Half the texture's size as pivot makes the position below name the picture's centre: a 256 x
  // 128 texture gets the pivot 128, 64.
  param.m_Pivot[0] = param.m_SrcRect[2] / 2;
  param.m_Pivot[1] = param.m_SrcRect[3] / 2;
  param.m_fScale[0] = param.m_fScale[1] = data.m_fScale;
  // The mode data counts from the corner of the 800 x 600 area, so its offset is added: with left
  // at 112, a centre of 400 lands at 512.
  param.m_fPos[0] = static_cast<float>(left) + data.m_afCentre[0];
  param.m_fPos[1] = static_cast<float>(top) + data.m_afCentre[1];
  param.m_fPos[2] = 1.0f;
  qvk::CNSprite::Draw(param, pDevice, nullptr);
  saved.Restore(pDevice);
}

}  // namespace

void CTaskPlayInDraw::Exec(const qvk::t_NTaskFrameInfo& info) {
  if (info.m_bDraw) QueueTaskDrawPacket(Draw, this, info.m_uElapsedMs != 0);
}

int32_t CTaskPlayInDraw::Draw(int32_t, qvk::CNRenderIfaceBase* pIface, uintptr_t* pPayload) {
  const auto* pTask = reinterpret_cast<const CTaskPlayInDraw*>(pPayload[0]);
  IDirect3DDevice9* pDevice = pIface->GetDevice();
  if (pDevice == nullptr) return 0;
  SetPictureStates(pDevice);
  DrawLoadingPicture(pDevice, *pTask->m_pData, pIface->GetGraphics());
  // The text comes after this, so it is drawn without the picture's depth and alpha tests.
  RestoreStates(pDevice);
  qvk::CNFontManager* pFonts = g_pGameInterface != nullptr ? g_pGameInterface->m_pFontMan : nullptr;
  // A missing font costs only the text; the picture is drawn by now.
  if (pFonts == nullptr || pFonts->GetFont(kFontId) == nullptr) return 0;
  // The message's own format takes the percentage as an argument.
  const std::u16string text =
      FormatWString(GetMsgText(kProgressMessage).c_str(), static_cast<int>(pTask->m_pData->m_dwProgress));
  pFonts->DrawTextW(pDevice, kLeft, 0, nullptr, kFontId, text.c_str(), static_cast<int>(text.size()), kWhite);
  return 0;
}
