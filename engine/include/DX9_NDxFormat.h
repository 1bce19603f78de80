// Facts about Direct3D formats for the texture code and the log.
#pragma once

#include <d3d9.h>

namespace qvk {

// Bytes a pixel (for DXT formats: of one column of a 4x4 block row); 0 with
// an assertion for an unknown format.
UINT NDxGetFormatBytes(D3DFORMAT format);
// Bytes a pixel times the width.
UINT NDxCalcFormatPitch(D3DFORMAT format, UINT width);
// The format's constant name ("D3DFMT_A8R8G8B8"); "D3DFMT_ERROR" with an
// assertion for an unknown one.
const char* NDxGetFormatName(D3DFORMAT format);
// Fills the texture's lower levels from level 0 (nothing for one level).
HRESULT NDxGenerateMipMaps(IDirect3DTexture9* pTexture, UINT mipLevels, DWORD filter);

}  // namespace qvk
