/*
 * Answers questions about Direct3D pixel formats from one constant table, and fills a texture's
 * lower mip levels from its top one. Size, pitch and name lookups share a linear search of the
 * table; a format it lacks raises an assert and yields a fallback value.
 */
#include "DX9_NDxFormat.h"

#include "Sys_CustomAssert.h"

#include <d3dx9tex.h>

namespace qvk {
namespace {

struct FormatFact {
  D3DFORMAT format;
  UINT bytes;
  const char* name;
};

// Writes the enum value and its spelling from a single argument, so the two cannot drift apart.
#define NDX_FORMAT(name, bytes) \
  { name, bytes, #name }
const FormatFact kFormats[] = {
    NDX_FORMAT(D3DFMT_R3G3B2, 1),
    NDX_FORMAT(D3DFMT_A8, 1),
    NDX_FORMAT(D3DFMT_P8, 1),
    NDX_FORMAT(D3DFMT_L8, 1),
    NDX_FORMAT(D3DFMT_A4L4, 1),
    NDX_FORMAT(D3DFMT_R5G6B5, 2),
    NDX_FORMAT(D3DFMT_X1R5G5B5, 2),
    NDX_FORMAT(D3DFMT_A1R5G5B5, 2),
    NDX_FORMAT(D3DFMT_A4R4G4B4, 2),
    NDX_FORMAT(D3DFMT_A8R3G3B2, 2),
    NDX_FORMAT(D3DFMT_X4R4G4B4, 2),
    NDX_FORMAT(D3DFMT_A8P8, 2),
    NDX_FORMAT(D3DFMT_A8L8, 2),
    NDX_FORMAT(D3DFMT_V8U8, 2),
    NDX_FORMAT(D3DFMT_L6V5U5, 2),
    NDX_FORMAT(D3DFMT_D16_LOCKABLE, 2),
    NDX_FORMAT(D3DFMT_D15S1, 2),
    NDX_FORMAT(D3DFMT_D16, 2),
    NDX_FORMAT(D3DFMT_L16, 2),
    NDX_FORMAT(D3DFMT_INDEX16, 2),
    NDX_FORMAT(D3DFMT_R16F, 2),
    NDX_FORMAT(D3DFMT_CxV8U8, 2),
    NDX_FORMAT(D3DFMT_R8G8_B8G8, 2),
    NDX_FORMAT(D3DFMT_G8R8_G8B8, 2),
    NDX_FORMAT(D3DFMT_DXT1, 2),
    NDX_FORMAT(D3DFMT_R8G8B8, 3),
    NDX_FORMAT(D3DFMT_A8R8G8B8, 4),
    NDX_FORMAT(D3DFMT_X8R8G8B8, 4),
    NDX_FORMAT(D3DFMT_A2B10G10R10, 4),
    NDX_FORMAT(D3DFMT_A8B8G8R8, 4),
    NDX_FORMAT(D3DFMT_X8B8G8R8, 4),
    NDX_FORMAT(D3DFMT_G16R16, 4),
    NDX_FORMAT(D3DFMT_A2R10G10B10, 4),
    NDX_FORMAT(D3DFMT_X8L8V8U8, 4),
    NDX_FORMAT(D3DFMT_Q8W8V8U8, 4),
    NDX_FORMAT(D3DFMT_V16U16, 4),
    NDX_FORMAT(D3DFMT_A2W10V10U10, 4),
    NDX_FORMAT(D3DFMT_D32, 4),
    NDX_FORMAT(D3DFMT_D24S8, 4),
    NDX_FORMAT(D3DFMT_D24X8, 4),
    NDX_FORMAT(D3DFMT_D24X4S4, 4),
    NDX_FORMAT(D3DFMT_D32F_LOCKABLE, 4),
    NDX_FORMAT(D3DFMT_D24FS8, 4),
    NDX_FORMAT(D3DFMT_INDEX32, 4),
    NDX_FORMAT(D3DFMT_G16R16F, 4),
    NDX_FORMAT(D3DFMT_R32F, 4),
    NDX_FORMAT(D3DFMT_DXT2, 4),
    NDX_FORMAT(D3DFMT_DXT3, 4),
    NDX_FORMAT(D3DFMT_DXT4, 4),
    NDX_FORMAT(D3DFMT_DXT5, 4),
    NDX_FORMAT(D3DFMT_A16B16G16R16, 8),
    NDX_FORMAT(D3DFMT_Q16W16V16U16, 8),
    NDX_FORMAT(D3DFMT_A16B16G16R16F, 8),
    NDX_FORMAT(D3DFMT_G32R32F, 8),
    NDX_FORMAT(D3DFMT_A32B32G32R32F, 16),
    // Named, without a pixel size.
    NDX_FORMAT(D3DFMT_UNKNOWN, 0),
    NDX_FORMAT(D3DFMT_VERTEXDATA, 0),
    NDX_FORMAT(D3DFMT_MULTI2_ARGB8, 0),
    NDX_FORMAT(D3DFMT_UYVY, 0),
    NDX_FORMAT(D3DFMT_YUY2, 0),
};
#undef NDX_FORMAT

const FormatFact* Find(D3DFORMAT format) {
  for (const FormatFact& fact : kFormats) {
    if (fact.format == format) return &fact;
  }
  return nullptr;
}

}  // namespace

// Returns 0 both for a format missing from the table and for one listed without a size, so a
// caller must not divide by the result unchecked.
UINT NDxGetFormatBytes(D3DFORMAT format) {
  const FormatFact* fact = Find(format);
  if (fact == nullptr || fact->bytes == 0) {
    NASSERT_FAIL("NDxGetFormatBytes: a format without a pixel size");
    return 0;
  }
  return fact->bytes;
}

// No padding is added. For the DXT formats the result is the pitch of a row of 4x4 blocks: a
// 64-wide DXT1 picture gives 64 * 2 = 128, which is 16 blocks of 8 bytes. This holds for widths
// that are multiples of 4.
UINT NDxCalcFormatPitch(D3DFORMAT format, UINT width) {
  return NDxGetFormatBytes(format) * width;
}

// The result is a string literal, never null, and must not be freed.
const char* NDxGetFormatName(D3DFORMAT format) {
  const FormatFact* fact = Find(format);
  if (fact == nullptr) {
    NASSERT_FAIL("NDxGetFormatName: unknown format");
    return "D3DFMT_ERROR";
  }
  return fact->name;
}

// mipLevels is only compared with 1, meaning nothing to do; the levels filled are those the
// texture really has.
HRESULT NDxGenerateMipMaps(IDirect3DTexture9* pTexture, UINT mipLevels, DWORD filter) {
  if (pTexture == nullptr || mipLevels == 1) return S_OK;
  D3DSURFACE_DESC desc;
  if (const HRESULT hr = pTexture->GetLevelDesc(0, &desc); FAILED(hr)) return hr;
  if (desc.Usage & D3DUSAGE_AUTOGENMIPMAP) {
    pTexture->GenerateMipSubLevels();
    return S_OK;
  }
  if (pTexture->GetLevelCount() == 1) return S_OK;
  // The D3DX filter has to reach the pixels of each level from the CPU, so textures in the default
  // pool are refused.
  if (desc.Pool == D3DPOOL_DEFAULT) {
    NASSERT(desc.Pool != D3DPOOL_DEFAULT);
    return E_FAIL;
  }
  // D3DX_DEFAULT as the source level means level 0.
  const HRESULT hr = D3DXFilterTexture(pTexture, nullptr, D3DX_DEFAULT, filter);
  return FAILED(hr) ? hr : S_OK;
}

}  // namespace qvk
