// D3DX 9 texture helpers.
#pragma once

#include <d3d9.h>

#define D3DX_DEFAULT ((UINT)-1)
#define D3DX_FILTER_NONE (1 << 0)
#define D3DX_FILTER_POINT (2 << 0)
#define D3DX_FILTER_LINEAR (3 << 0)
#define D3DX_FILTER_TRIANGLE (4 << 0)
#define D3DX_FILTER_BOX (5 << 0)

// Fills every level below the source level (D3DX_DEFAULT: 0) from the level
// above it with a 2x2 box; the palette is not used (paletted textures are not
// available). D3DERR_INVALIDCALL for a null texture, a source level past the
// last, or a default-pool texture that cannot be locked.
HRESULT WINAPI D3DXFilterTexture(IDirect3DBaseTexture9* texture, const PALETTEENTRY* palette, UINT srcLevel,
                                 DWORD filter);
