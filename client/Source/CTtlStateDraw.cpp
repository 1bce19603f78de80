// The title state's drawing: the render states of the title, the logos on
// their curtain, the scene with its title overlay, and the copyright line.
#include "CGameInterfaceCl.h"
#include "CImageBankHandle.h"
#include "CTtlBgData.h"
#include "CTtlState.h"
#include "ModeHelpers.h"
#include "ScreenSpriteStates.h"

#include <DX9_CNDxGraphics.h>
#include <DX9_CNDxViewportStateBlock.h>
#include <DX9_CNSprite.h>
#include <DX9_NDxDraw.h>
#include <DX9_NDxStateCache.h>
#include <ZivA_CNImage.h>

namespace {

constexpr int kScreenW = 800, kScreenH = 600;
constexpr float kOverlayOrigin[3] = {48.0f, 56.0f, 1.0f};
constexpr char kOverlayName[] = "TITLE";

// Sets the whole title state on every draw, without relying on what was drawn before. Alpha
// reference 1 with GREATEREQUAL drops only pixels whose alpha is 0.
void SetTitleStates(IDirect3DDevice9* pDevice) {
  qvk::NDxSetRenderState(pDevice, D3DRS_ZENABLE, FALSE);
  qvk::NDxSetRenderState(pDevice, D3DRS_ZWRITEENABLE, FALSE);
  qvk::NDxSetRenderState(pDevice, D3DRS_CULLMODE, D3DCULL_NONE);
  qvk::NDxSetRenderState(pDevice, D3DRS_SPECULARENABLE, TRUE);
  qvk::NDxSetRenderState(pDevice, D3DRS_LIGHTING, FALSE);
  qvk::NDxSetRenderState(pDevice, D3DRS_ALPHAREF, 1);
  qvk::NDxSetRenderState(pDevice, D3DRS_ALPHATESTENABLE, TRUE);
  qvk::NDxSetRenderState(pDevice, D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
  qvk::NDxSetTextureStageState(pDevice, 0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  qvk::NDxSetTextureStageState(pDevice, 0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  qvk::NDxSetTextureStageState(pDevice, 0, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
  qvk::NDxSetSamplerState(pDevice, 0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
  qvk::NDxSetSamplerState(pDevice, 0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
  qvk::NDxSetSamplerState(pDevice, 0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
  qvk::NDxSetSamplerState(pDevice, 0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
  qvk::NDxSetBlendMode(pDevice, 0);
  SetIdentityTransforms(pDevice);
}

// Overrides the wrap mode from SetTitleStates. With linear filtering, wrapping would blend the
// opposite edge of a picture into its border.
void SetClampAddressing(IDirect3DDevice9* pDevice) {
  qvk::NDxSetSamplerState(pDevice, 0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
  qvk::NDxSetSamplerState(pDevice, 0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
}

// The texture of a bank image or a loose image; null while it is not ready
// (the loose image's load is polled).
qvk::CNDxStdTexture* TextureOf(CImageBankHandle* pBank, int32_t nId, qvk::CNImage* pImage) {
  // With a bank the loose image is ignored, and a negative id means there is nothing to draw.
  if (pBank != nullptr) return nId >= 0 ? pBank->GetTexture(nId, 0, true) : nullptr;
  if (pImage == nullptr) return nullptr;
  if (pImage->m_pTexture == nullptr || pImage->m_dwState != qvk::IMAGE_STATE_OK) {
    // The result is not used until the next call, so a picture appears one draw after its load
    // completes at the earliest.
    pImage->UpdateLoad();
    return nullptr;
  }
  return pImage->m_pTexture;
}

void DrawPicture(IDirect3DDevice9* pDevice, qvk::CNDxStdTexture* pTexture, int w, int h, int x, int y,
                 uint32_t dwColour) {
  if (pTexture == nullptr) return;
  qvk::t_NSpriteParam param;
  param.Init();
  param.m_pTexture = pTexture;
  param.m_SrcRect[2] = w;
  param.m_SrcRect[3] = h;
  param.m_fPos[0] = static_cast<float>(x);
  param.m_fPos[1] = static_cast<float>(y);
  param.m_fPos[2] = 1.0f;
  param.m_Diffuse[0] = dwColour;
  qvk::CNSprite::Draw(param, pDevice, nullptr);
}

}  // namespace

void CTtlState::DrawLogo(IDirect3DDevice9* pDevice, int x, int y) {
  // The index is -1 when no logo is current, and the arrays below hold two entries.
  if (m_nLogoIndex < 0 || m_nLogoIndex > 1) return;
  DrawPicture(pDevice, TextureOf(m_pLogoBank, m_nLogoIds[m_nLogoIndex], m_pLogoImages[m_nLogoIndex]), kScreenW,
              kScreenH, x, y, ScaleColorAlpha(0xFFFFFFFF, m_LogoFader.m_fValue));
}

// Draws a strip 64 rows high at full alpha, independent of the faders. Draw does not call it, and
// it sets no render states itself, so suitable ones must already be in place.
void CTtlState::DrawCopyright(IDirect3DDevice9* pDevice, int x, int y) {
  DrawPicture(pDevice, TextureOf(m_pCopyrightBank, m_nCopyrightId, m_pCopyrightImage), kScreenW, 64, x, y,
              0xFFFFFFFF);
}

// The title's render states are applied even when the scene is hidden. Otherwise the viewport is
// saved first and put back on both ways out, and a running logo sequence takes precedence over the
// scene.
void CTtlState::Draw(IDirect3DDevice9* pDevice) {
  SetTitleStates(pDevice);
  if (!m_bSceneVisible) return;
  qvk::CNDxViewportStateBlock saved;
  saved.Save(pDevice);
  // The design size stands in until the graphics object exists.
  int width = kScreenW, height = kScreenH;
  if (g_pGameInterface != nullptr && g_pGameInterface->m_pGraphics != nullptr) {
    width = static_cast<int>(g_pGameInterface->m_pGraphics->m_d3dpp.BackBufferWidth);
    height = static_cast<int>(g_pGameInterface->m_pGraphics->m_d3dpp.BackBufferHeight);
  }
  const RECT screen{0, 0, kScreenW, kScreenH};
  if (m_nLogoStep != 0) {
    const RECT whole{0, 0, width, height};
    // The curtain covers the entire back buffer, including the area outside the 800 x 600 logo.
    qvk::NDxSetViewportRect(pDevice, &whole, 0.0f, 1.0f, nullptr);
    qvk::NDxFillRectR(pDevice, &whole, 1.0f, ScaleColorAlpha(0xFFFFFFFF, m_CurtainFader.m_fValue));
    SetClampAddressing(pDevice);
    // On a 1024 x 768 back buffer the logo starts at (112, 84). The same offset goes to both the
    // viewport and DrawLogo, because sprite positions are in back buffer coordinates.
    const int left = (width - kScreenW) / 2, top = (height - kScreenH) / 2;
    const RECT centred{left, top, left + kScreenW, top + kScreenH};
    qvk::NDxSetViewportRect(pDevice, &centred, 0.0f, 1.0f, nullptr);
    DrawLogo(pDevice, left, top);
  } else if (m_pScene != nullptr && m_pScene->IsLoaded()) {
    SetClampAddressing(pDevice);
    // Unlike the logos, the scene is not centred: it uses the 800 x 600 area at the top left.
    qvk::NDxSetViewportRect(pDevice, &screen, 0.0f, 1.0f, nullptr);
    m_pScene->Draw(pDevice, m_fCamera, screen, m_SceneFader.m_fValue);
    // Drawn after the scene to lie on top, as depth testing is off. Its origin is fixed, so the
    // camera does not move it. The faders multiply: 0.5 and 0.5 give 0.25.
    if (m_bOverlayVisible)
      m_pScene->DrawOverlay(kOverlayName, pDevice, kOverlayOrigin, screen,
                            m_SceneFader.m_fValue * m_OverlayFader.m_fValue);
  } else {
    // Nothing was drawn, so only the viewport is put back, and the title's render states stay set.
    saved.Restore(pDevice);
    return;
  }
  SetScreenSpriteStates(pDevice);
  saved.Restore(pDevice);
}
