/*
 * Collects coloured screen lines and draws them in one call. Begin empties the list and sets the
 * device, AddLine and AddRect fill it, and Flush draws it and lets go of the device, so each round
 * needs a new Begin.
 */
#include "DX9_CNDrawVertexBuffer.h"

#include "DX9_NDxDraw.h"
#include "DX9_NDxStateCache.h"

namespace qvk {

bool CNDrawVertexBuffer::Create(int32_t n) {
  Release();
  return m_Array.Create(NDX_FVF_TLVERTEX, sizeof(t_NDxTLVertex), 2 * n);
}

void CNDrawVertexBuffer::Begin(IDirect3DDevice9* pDevice) {
  m_Array.Reset();
  m_nLineNum = 0;
  m_pDevice = pDevice;
}

void CNDrawVertexBuffer::AddLine(float x1, float y1, float x2, float y2, float z, D3DCOLOR color) {
  // Keeps the division 1 / z below valid; written this way round, the test also turns away NaN.
  if (!(z > 0.0f && z <= 1.0f)) return;
  auto* v = static_cast<t_NDxTLVertex*>(m_Array.Alloc(2));
  // A line that finds no room is dropped, and the Reset in the next Begin makes space.
  if (v == nullptr) return;
  v[0] = {x1, y1, z, 1.0f / z, color, 0, 0.0f, 0.0f};
  v[1] = {x2, y2, z, 1.0f / z, color, 0, 0.0f, 0.0f};
  ++m_nLineNum;
}

void CNDrawVertexBuffer::AddRect(float x, float y, float width, float height, float z, D3DCOLOR color) {
  AddLine(x, y, x + width, y, z, color);
  AddLine(x + width, y, x + width, y + height, z, color);
  AddLine(x + width, y + height, x, y + height, z, color);
  AddLine(x, y + height, x, y, z, color);
}

HRESULT CNDrawVertexBuffer::Flush() {
  if (m_pDevice == nullptr) return 0;
  if (m_nLineNum > 0) {
    HRESULT hr = NDxSetTexture(m_pDevice, 0, nullptr);
    if (SUCCEEDED(hr)) hr = NDxSetFVF(m_pDevice, m_Array.GetFVF());
    if (SUCCEEDED(hr))
      hr = NDxDrawPrimitiveUP(m_pDevice, 0, D3DPT_LINELIST, UINT(m_nLineNum), m_Array.GetBase(),
                              sizeof(t_NDxTLVertex));
    // The device and the lines are kept on failure, so Flush can be called again.
    if (FAILED(hr)) return hr;
  }
  m_pDevice = nullptr;
  return 0;
}

void CNDrawVertexBuffer::Release() {
  m_Array.Release();
  m_nLineNum = 0;
  m_pDevice = nullptr;
}

}  // namespace qvk
