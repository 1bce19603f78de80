// What the decode callbacks share once they hold decoded pixels: the texture
// size rule for canvases, and a texture made with the canvas loaded into its
// top level. Failures are reported through DisplayError with type 3 and a
// text that begins with the caller's name ("fnNCreateTextureTGA::…").
#pragma once

#include <d3d9.h>

namespace qvk {

class CNDxGraphics;

// Decoded pixels in a source format, rows `pitch` bytes apart.
struct t_NDxCanvas {
  const void* pBits;
  D3DFORMAT format;
  UINT pitch;
  UINT width;
  UINT height;
  const PALETTEENTRY* pPalette;  // for D3DFMT_P8
};

// The file a decode callback reads: at pData, or at pData + srcOffset with
// the offset flag; *pSize is the file's size (0 for a negative one). Clears
// the texture out; D3DERR_INVALIDCALL for a missing graphics object, device,
// data or out pointer.
HRESULT NDxDecoderInput(CNDxGraphics* pGraphics, IDirect3DTexture9** ppTexture, const void* pData,
                        int32_t dataSize, uint32_t srcFlags, uint32_t srcOffset, const BYTE** ppFile,
                        uint32_t* pSize);

// The texture side for a canvas side: -1 gives the smallest power of two not
// below it; any other value must be a power of two (GRAPHICS_ERR_NOT_POW2,
// reported as "<caller>::(nW != nWidth)" or "(nH != nHeight)").
HRESULT NDxCanvasTextureSide(CNDxGraphics* pGraphics, const char* pszCaller, bool bWidth, UINT canvasSide,
                             UINT* pSide);

// A width x height texture of one level with the canvas loaded (scaled by the
// filter when the sizes differ), then its mip levels unless one level or
// automatic generation was asked for.
HRESULT NDxCreateTextureFromCanvas(CNDxGraphics* pGraphics, const char* pszCaller, const t_NDxCanvas& canvas,
                                   UINT width, UINT height, UINT mipLevels, DWORD usage, D3DFORMAT format,
                                   D3DPOOL pool, DWORD filter, DWORD mipFilter, D3DCOLOR colorKey,
                                   IDirect3DTexture9** ppTexture);

}  // namespace qvk
