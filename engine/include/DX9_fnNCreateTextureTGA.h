// The engine's TGA reader: a decode callback of the standard texture that
// turns the bytes of a version 1 or 2 TGA file into a texture.
#pragma once

#include "DX9_CNDxStdTexture.h"

namespace qvk {

// Arguments as CreateTextureCallback; width or height -1 round the canvas up
// to a power of two. Damaged files give D3DERR_INVALIDCALL (or E_FAIL for a
// version 2 file of a depth it cannot read) and a log line.
HRESULT fnNCreateTextureTGA(CNDxGraphics* pGraphics, uint32_t userValueA, D3DFORMAT format, UINT width,
                            UINT height, UINT mipLevels, DWORD usage, D3DPOOL pool, DWORD filter,
                            DWORD mipFilter, uint32_t userValueB, const char* pszName, uint32_t srcOffset,
                            const void* pData, int32_t dataSize, D3DFORMAT srcFormat, uint32_t srcFlags,
                            D3DCOLOR colorKey, const PALETTEENTRY* pSrcPalette, int srcPaletteValid,
                            PALETTEENTRY* pPaletteOut, int32_t* pPaletteUsed, IDirect3DTexture9** ppTexture);

}  // namespace qvk
