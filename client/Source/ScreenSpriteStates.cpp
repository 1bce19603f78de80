/*
 * Starts from blend mode 0 and the field overhead states, then sets stage 0's second alpha
 * argument.
 */
#include "ScreenSpriteStates.h"

#include "DrawFieldScene.h"

#include <DX9_NDxStateCache.h>

void SetScreenSpriteStates(IDirect3DDevice9* pDevice) {
  qvk::NDxSetBlendMode(pDevice, 0);
  SetFieldOverheadStates(pDevice);
  qvk::NDxSetTextureStageState(pDevice, 0, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
}
