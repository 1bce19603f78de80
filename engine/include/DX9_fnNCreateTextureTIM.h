// The engine's TIM reader: a decode callback of the standard texture that
// turns a TIM image (magic 0x10) into a texture.
#pragma once

#include "DX9_CNDxStdTexture.h"

namespace qvk {

// Arguments as CreateTextureCallback; width or height -1 round the image up
// to a power of two. Blocks that reach past the data, zero or too large sizes
// give D3DERR_INVALIDCALL and a log line; another magic E_FAIL.
HRESULT fnNCreateTextureTIM(CNDxGraphics* pGraphics, uint32_t userValueA, D3DFORMAT format, UINT width,
                            UINT height, UINT mipLevels, DWORD usage, D3DPOOL pool, DWORD filter,
                            DWORD mipFilter, uint32_t userValueB, const char* pszName, uint32_t srcOffset,
                            const void* pData, int32_t dataSize, D3DFORMAT srcFormat, uint32_t srcFlags,
                            D3DCOLOR colorKey, const PALETTEENTRY* pSrcPalette, int srcPaletteValid,
                            PALETTEENTRY* pPaletteOut, int32_t* pPaletteUsed, IDirect3DTexture9** ppTexture);

}  // namespace qvk
