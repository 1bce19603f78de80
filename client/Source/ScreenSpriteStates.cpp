#include "ScreenSpriteStates.h"

#include <DX9_NDxStateCache.h>

void SetScreenSpriteStates(IDirect3DDevice9* pDevice) {
  qvk::NDxSetBlendMode(pDevice, 0);
  qvk::NDxSetSamplerState(pDevice, 0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
  qvk::NDxSetSamplerState(pDevice, 0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
  qvk::NDxSetSamplerState(pDevice, 0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
  qvk::NDxSetSamplerState(pDevice, 0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
  qvk::NDxSetRenderState(pDevice, D3DRS_ALPHAREF, 0xFF);
  qvk::NDxSetRenderState(pDevice, D3DRS_ALPHATESTENABLE, FALSE);
  qvk::NDxSetRenderState(pDevice, D3DRS_ALPHAFUNC, D3DCMP_ALWAYS);
  qvk::NDxSetTextureStageState(pDevice, 0, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
  qvk::NDxSetRenderState(pDevice, D3DRS_SPECULARENABLE, FALSE);
  qvk::NDxSetRenderState(pDevice, D3DRS_CULLMODE, D3DCULL_CCW);
  qvk::NDxSetRenderState(pDevice, D3DRS_ZENABLE, FALSE);
  qvk::NDxSetRenderState(pDevice, D3DRS_ZWRITEENABLE, FALSE);
}
