/*
 * Turns image data in memory into Direct3D 9 textures in shared steps: a check of the caller's
 * input, a rule for each side length, and a creation step that copies the pixels in. Nothing is
 * kept between calls; results travel through out pointers and success through the HRESULT. Side
 * and creation failures pass through one helper, which puts the calling function's name into the
 * message.
 */
#include "DX9_NDxCanvasTexture.h"

#include "Bas_GNStr.h"
#include "DX9_CNDxGraphics.h"
#include "DX9_CNDxStdTexture.h"
#include "DX9_NDxFormat.h"
#include "Sys_CustomAssert.h"

namespace qvk {

HRESULT NDxDecoderInput(CNDxGraphics* pGraphics, IDirect3DTexture9** ppTexture, const void* pData,
                        int32_t dataSize, uint32_t srcFlags, uint32_t srcOffset, const BYTE** ppFile,
                        uint32_t* pSize) {
  NASSERT(pGraphics != 0);
  NASSERT(pGraphics->IsInited());
  NASSERT(pGraphics->GetD3DDevice() != 0);
  if (ppTexture == nullptr) {
    NASSERT(ppTexture != 0);
    return D3DERR_INVALIDCALL;
  }
  *ppTexture = nullptr;
  if (pGraphics == nullptr || pGraphics->GetD3DDevice() == nullptr || pData == nullptr)
    return D3DERR_INVALIDCALL;
  *ppFile = static_cast<const BYTE*>(pData) + ((srcFlags & NDXTEX_SRC_OFFSET) ? srcOffset : 0);
  *pSize = dataSize > 0 ? uint32_t(dataSize) : 0;
  return S_OK;
}
namespace {

HRESULT Report(CNDxGraphics* pGraphics, HRESULT hr, const char* pszCaller, const char* pszStep) {
  return pGraphics->DisplayError(hr, 3, FormatStdString("%s::%s", pszCaller, pszStep).c_str());
}

}  // namespace

HRESULT NDxCanvasTextureSide(CNDxGraphics* pGraphics, const char* pszCaller, bool bWidth, UINT canvasSide,
                             UINT* pSide) {
  if (*pSide == D3DX_DEFAULT) {
    // Rounds up to a power of two: 100 gives 128, 128 stays 128, and 0 gives 1.
    UINT side = 1;
    while (side < canvasSide) side <<= 1;
    *pSide = side;
    return S_OK;
  }
  // A power of two shares no bit with the number below it: 64 & 63 is 0, while 96 & 95 is 64 and
  // is refused. Zero would pass the bit test, so it is tested apart.
  if (*pSide != 0 && (*pSide & (*pSide - 1)) == 0) return S_OK;
  return Report(pGraphics, GRAPHICS_ERR_NOT_POW2, pszCaller, bWidth ? "(nW != nWidth)" : "(nH != nHeight)");
}

HRESULT NDxCreateTextureFromCanvas(CNDxGraphics* pGraphics, const char* pszCaller, const t_NDxCanvas& canvas,
                                   UINT width, UINT height, UINT mipLevels, DWORD usage, D3DFORMAT format,
                                   D3DPOOL pool, DWORD filter, DWORD mipFilter, D3DCOLOR colorKey,
                                   IDirect3DTexture9** ppTexture) {
  IDirect3DTexture9* pTexture = nullptr;
  HRESULT hr = D3DXCreateTexture(pGraphics->GetD3DDevice(), width, height, 1, usage, format, pool, &pTexture);
  if (FAILED(hr)) return Report(pGraphics, hr, pszCaller, "D3DXCreateTexture");
  IDirect3DSurface9* pSurface = nullptr;
  // GetSurfaceLevel adds a reference, so from here on the surface needs its own Release besides
  // the texture's.
  hr = pTexture->GetSurfaceLevel(0, &pSurface);
  if (FAILED(hr)) {
    pTexture->Release();
    return Report(pGraphics, hr, pszCaller, "GetSurfaceLevel");
  }
  const RECT srcRect{0, 0, LONG(canvas.width), LONG(canvas.height)};
  hr = D3DXLoadSurfaceFromMemory(pSurface, nullptr, nullptr, canvas.pBits, canvas.format, canvas.pitch,
                                 canvas.pPalette, &srcRect, filter, colorKey);
  pSurface->Release();
  if (FAILED(hr)) {
    pTexture->Release();
    return Report(pGraphics, hr, pszCaller, "D3DXLoadSurfaceFromMemory");
  }
  if (mipLevels != 1 && !(usage & D3DUSAGE_AUTOGENMIPMAP)) NDxGenerateMipMaps(pTexture, mipLevels, mipFilter);
  *ppTexture = pTexture;
  return S_OK;
}

}  // namespace qvk
