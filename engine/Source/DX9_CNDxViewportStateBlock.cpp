/*
 * Keeps a device's viewport so that a caller can change it and put it back. A save must succeed
 * first: until then Restore answers D3DERR_INVALIDCALL and leaves the device alone.
 */
#include "DX9_CNDxViewportStateBlock.h"

#include "DX9_NDxStateCache.h"
#include "Sys_CustomAssert.h"

namespace qvk {

HRESULT CNDxViewportStateBlock::Save(IDirect3DDevice9* pDevice) {
  m_bSaved = false;
  if (pDevice == nullptr) {
    NASSERT(pDevice != 0);
    return E_FAIL;
  }
  const HRESULT hr = pDevice->GetViewport(&m_Viewport);
  m_bSaved = SUCCEEDED(hr);
  return hr;
}

HRESULT CNDxViewportStateBlock::SaveAndClip(IDirect3DDevice9* pDevice, const RECT* prcClip) {
  if (const HRESULT hr = Save(pDevice); FAILED(hr)) return hr;
  // Passes on the depth range just saved, so only the rectangle is new.
  return NDxSetViewportRect(pDevice, prcClip, m_Viewport.MinZ, m_Viewport.MaxZ, nullptr);
}

HRESULT CNDxViewportStateBlock::Restore(IDirect3DDevice9* pDevice) {
  if (!m_bSaved) return D3DERR_INVALIDCALL;
  if (pDevice == nullptr) {
    NASSERT(pDevice != 0);
    return E_FAIL;
  }
  return pDevice->SetViewport(&m_Viewport);
}

}  // namespace qvk
