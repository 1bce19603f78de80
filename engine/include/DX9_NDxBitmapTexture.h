// GDI bitmaps in textures: a 24-bit DIB section that GDI can draw into, and
// its copy into a locked texture with a colour key.
#pragma once

#include <d3d9.h>

namespace qvk {

// A bottom-up 24-bit DIB section of the size, or null.
HBITMAP NDxCreateDIBSection24(int width, int height);
// Copies the bitmap (bottom-up, from column 0) into level 0 of the texture,
// over the rectangle or the bitmap's size; pixels of the colour key (not
// black) lose their alpha bits. E_FAIL for a format without a conversion, a
// bitmap that is not 24-bit or larger than the texture.
HRESULT NDxCopyBitmapToTexture(IDirect3DTexture9* pDstTex, HBITMAP hSrcBmp, COLORREF colorKey,
                               const RECT* prc);

}  // namespace qvk
