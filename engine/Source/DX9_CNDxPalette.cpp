/*
 * Keeps a 256-entry colour table in memory and uploads it to the Direct3D device when that is
 * created or reset. Loss and destruction only mark it as not applied, so the entries survive for
 * the next upload. SetEntries changes just the memory copy, which reaches the device at the next
 * Apply.
 */
#include "DX9_CNDxPalette.h"

#include "DX9_CNDxGraphics.h"
#include "Sys_CustomAssert.h"

#include <algorithm>

namespace qvk {

HRESULT CNDxPalette::OnCreateDevice(CNDxGraphics* pGraphics) {
  NASSERT(pGraphics == GetGraphics());
  return Apply();
}

HRESULT CNDxPalette::OnResetDevice(CNDxGraphics* pGraphics) {
  NASSERT(pGraphics == GetGraphics());
  return Apply();
}

HRESULT CNDxPalette::OnLostDevice(CNDxGraphics* pGraphics) {
  NASSERT(pGraphics == GetGraphics());
  m_nApplied = -1;
  return S_OK;
}

HRESULT CNDxPalette::OnDestroyDevice(CNDxGraphics* pGraphics) {
  NASSERT(pGraphics == GetGraphics());
  m_nApplied = -1;
  return S_OK;
}

void CNDxPalette::Destroy() {
  m_nApplied = -1;
  delete this;
}

void CNDxPalette::SetEntries(const PALETTEENTRY* pPalette) {
  NASSERT(pPalette != 0);
  if (pPalette != nullptr) std::copy(pPalette, pPalette + 256, m_Entries);
}

// m_nApplied is cleared first, so it names an index only after a successful upload. An index
// outside 0 to 65534 uploads nothing and still returns S_OK.
HRESULT CNDxPalette::Apply() {
  m_nApplied = -1;
  CNDxGraphics* pGraphics = GetGraphics();
  if (pGraphics == nullptr || pGraphics->m_pd3dDevice == nullptr) return E_FAIL;
  if (m_nIndex < 0 || m_nIndex >= 65535) return S_OK;
  const HRESULT hr = pGraphics->m_pd3dDevice->SetPaletteEntries(static_cast<UINT>(m_nIndex), m_Entries);
  if (FAILED(hr)) return hr;
  m_nApplied = m_nIndex;
  return S_OK;
}

}  // namespace qvk
