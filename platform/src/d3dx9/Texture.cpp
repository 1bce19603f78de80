/*
 * Hands mipmap filtering to the texture's own FilterLevels, taking D3DX_DEFAULT as level 0 and
 * ignoring palette and filter.
 */
#include <d3dx9tex.h>

#include "d3d9/Resources.h"

HRESULT WINAPI D3DXFilterTexture(IDirect3DBaseTexture9* texture, const PALETTEENTRY*, UINT srcLevel, DWORD) {
  auto* ours = static_cast<layer::d3d9::Texture*>(texture);
  if (ours == nullptr) return D3DERR_INVALIDCALL;
  if (srcLevel == D3DX_DEFAULT) srcLevel = 0;
  return ours->FilterLevels(srcLevel);
}
