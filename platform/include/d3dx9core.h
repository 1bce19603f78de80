// D3DX 9 fonts. A font is made from a GDI font description for a device and
// keeps the device while it lives. The layer's fonts hold no device
// resources (their glyphs come from the gdi component), so a lost and reset
// device asks nothing of them. Drawing text through a D3DX font is not part
// of the layer: the interface has no drawing method.
#pragma once

#include <d3d9.h>

extern const IID IID_ID3DXFont;

// What a font was made from.
typedef struct _D3DXFONT_DESCA {
  INT Height;
  UINT Width;
  UINT Weight;
  UINT MipLevels;
  BOOL Italic;
  BYTE CharSet;
  BYTE OutputPrecision;
  BYTE Quality;
  BYTE PitchAndFamily;
  CHAR FaceName[LF_FACESIZE];
} D3DXFONT_DESCA;

struct ID3DXFont : public IUnknown {
  // The device the font was made for, with a reference added.
  STDMETHOD(GetDevice)(IDirect3DDevice9** device) = 0;
  // The description the font was made from.
  STDMETHOD(GetDescA)(D3DXFONT_DESCA* desc) = 0;
  // Before and after a device reset: S_OK, there is nothing to give back or remake.
  STDMETHOD(OnLostDevice)() = 0;
  STDMETHOD(OnResetDevice)() = 0;
};
typedef ID3DXFont* LPD3DXFONT;

// A font of the described size, weight and face for the device (the mip
// level count is only kept); the face name is cut to LF_FACESIZE - 1 bytes. D3DERR_INVALIDCALL for a null
// device or result pointer, E_OUTOFMEMORY when no GDI font can be made.
HRESULT WINAPI D3DXCreateFontA(IDirect3DDevice9* device, INT height, UINT width, UINT weight, UINT mipLevels,
                               BOOL italic, DWORD charSet, DWORD outputPrecision, DWORD quality,
                               DWORD pitchAndFamily, LPCSTR faceName, ID3DXFont** font);
