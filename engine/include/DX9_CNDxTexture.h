// The base of the system's textures: one Direct3D texture, its palette and
// the description of its level 0.
#pragma once

#include "DX9_CNDxDeviceObj.h"

namespace qvk {

class CNDxPalette;

class CNDxTexture : public CNDxDeviceObj {
 public:
  explicit CNDxTexture(CNDxGraphics* pGraphics) : CNDxDeviceObj(pGraphics) {}
  // Asserts that the Direct3D texture is gone; gives back the palette.
  ~CNDxTexture() override;
  const char* GetTypeName() const override { return "Texture"; }
  // Drops the Direct3D texture, then deletes the object.
  void Destroy() override;
  // A Direct3D texture exists and was made by a creation operation.
  virtual bool IsLoaded() const = 0;

  // Releases the Direct3D texture; references left elsewhere are reported.
  void ReleaseD3DTexture();
  // Moves the palette reference out (null when there is none).
  CNDxPalette* TakePalette();
  // Holds the new palette (one reference) and hands back the previous one.
  CNDxPalette* ExchangePalette(CNDxPalette* pPalette);

  IDirect3DTexture9* GetD3DTexture() const { return m_pD3DTex; }
  CNDxPalette* GetPalette() const { return m_pPalette; }
  D3DFORMAT GetFormat() const { return m_Format; }
  UINT GetWidth() const { return m_nWidth; }
  UINT GetHeight() const { return m_nHeight; }

 protected:
  // Reads the description of level 0 of the current Direct3D texture.
  void RecordLevel0();

  IDirect3DTexture9* m_pD3DTex = nullptr;
  CNDxPalette* m_pPalette = nullptr;
  D3DFORMAT m_Format = D3DFMT_UNKNOWN;
  UINT m_nWidth = 0;
  UINT m_nHeight = 0;
};

}  // namespace qvk
