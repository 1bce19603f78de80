// Saves the device's viewport around a piece of drawing and puts it back.
#pragma once

#include <d3d9.h>

namespace qvk {

class CNDxViewportStateBlock {
 public:
  CNDxViewportStateBlock() = default;
  // Reads the device's viewport; the block counts as saved when that worked.
  HRESULT Save(IDirect3DDevice9* pDevice);
  // Saves, then sets a viewport on the rectangle with the saved depth range.
  HRESULT SaveAndClip(IDirect3DDevice9* pDevice, const RECT* prcClip);
  // Sets the saved viewport again (any number of times); D3DERR_INVALIDCALL
  // before a successful Save.
  HRESULT Restore(IDirect3DDevice9* pDevice);

 private:
  D3DVIEWPORT9 m_Viewport{};
  bool m_bSaved = false;
};

}  // namespace qvk
