// The graphics object's small statistics font: the printable ASCII characters
// painted by GDI into one texture, a dynamic vertex buffer for glyph quads and
// two recorded state blocks (the caller's states, the text-drawing states).
// Only its device resources follow the device; nothing draws with it yet.
#pragma once

#include <d3d9.h>
#include <win32.h>

#include <cstdint>

namespace qvk {

constexpr uint32_t NDXSTATFONT_BOLD = 1;
constexpr uint32_t NDXSTATFONT_ITALIC = 2;
constexpr uint32_t NDXSTATFONT_ZENABLE = 4;

class CNDxStatFont {
 public:
  // The face name is cut to 79 bytes, never inside a two-byte character.
  CNDxStatFont(const char* pszFaceName, uint32_t dwHeight, uint32_t dwFlags);
  ~CNDxStatFont();
  CNDxStatFont(const CNDxStatFont&) = delete;
  CNDxStatFont& operator=(const CNDxStatFont&) = delete;

  // Paints the glyph atlas into a managed A4R4G4B4 texture.
  HRESULT CreateDeviceObjects(IDirect3DDevice9* pDevice);
  // Makes the vertex buffer and records both state blocks.
  HRESULT ResetDeviceObjects();
  // Releases the vertex buffer and the state blocks.
  HRESULT ReleaseDeviceObjects();
  // Releases the texture and forgets the device.
  HRESULT DestroyDeviceObjects();

  const char* GetFaceName() const { return m_szFaceName; }
  IDirect3DTexture9* GetTexture() const { return m_pTexture; }
  IDirect3DVertexBuffer9* GetVertexBuffer() const { return m_pVB; }
  IDirect3DStateBlock9* GetSavedStateBlock() const { return m_pStateBlockSaved; }
  IDirect3DStateBlock9* GetDrawStateBlock() const { return m_pStateBlockDrawText; }
  uint32_t GetTextureWidth() const { return m_dwTexWidth; }
  uint32_t GetTextureHeight() const { return m_dwTexHeight; }
  float GetTextScale() const { return m_fTextScale; }
  uint32_t GetSpacing() const { return m_dwSpacing; }
  // Left u, top v, right u, bottom v of a character from 32 to 127.
  const float* GetTexCoords(char c) const { return m_fTexCoords[static_cast<uint8_t>(c) - 32]; }

 private:
  HFONT CreateGdiFont(HDC hDC) const;
  HRESULT PaintAlphabet(HDC hDC, bool bMeasureOnly);
  HRESULT FitAtlas(HDC hDC, HFONT& hFont);
  HRESULT UploadAtlas(HDC hDC);
  HRESULT RecordStateBlock(bool bAlphaBlend, IDirect3DStateBlock9** ppBlock);
  bool CanAlphaBlend() const;

  char m_szFaceName[80];
  uint32_t m_dwFontHeight;
  uint32_t m_dwFontFlags;
  IDirect3DDevice9* m_pDevice = nullptr;
  IDirect3DTexture9* m_pTexture = nullptr;
  IDirect3DVertexBuffer9* m_pVB = nullptr;
  uint32_t m_dwTexWidth = 0;
  uint32_t m_dwTexHeight = 0;
  float m_fTextScale = 1.0f;
  float m_fTexCoords[96][4] = {};
  uint32_t m_dwSpacing = 0;
  IDirect3DStateBlock9* m_pStateBlockSaved = nullptr;
  IDirect3DStateBlock9* m_pStateBlockDrawText = nullptr;
};

}  // namespace qvk
