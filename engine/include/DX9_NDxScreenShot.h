// Screenshots: what the device shows saved into a file named after the local
// time, as a BMP by the engine's own writer or through D3DX in five more formats.
#pragma once

#include <d3d9.h>

namespace qvk {

// Saves the back buffer (bUseBackBuffer) or the front buffer of the swap
// chain into folder\<prefix><time><extension>, with _0001 … _9999 behind the
// time when that name exists. Format numbers 1-6 are JPG, TGA, PNG, DDS, PPM
// and DIB; any other is BMP. A null or empty folder is the current one.
bool NDxSaveScreenShot(IDirect3DDevice9* pDevice, HWND hWnd, const char* pszFolder, const char* pszPrefix,
                       bool bUseBackBuffer, int nFormat, UINT swapChain);
// A 24-bit bottom-up BMP of a surface in A8R8G8B8, X8R8G8B8, R5G6B5,
// X1R5G5B5 or A1R5G5B5 (the description's format); false for any other.
bool NDxSaveSurfaceToBmp(const char* pszPath, IDirect3DSurface9* pSurface, const D3DSURFACE_DESC* pDesc);

}  // namespace qvk
