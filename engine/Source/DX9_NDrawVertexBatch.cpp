/*
 * Draws one batch of vertices with its own states, in the form of a sort list callback: the device
 * arrives as an integer and the batch as untyped data. The first failure skips the remaining steps
 * and its negative code is returned, which makes the list stop its walk; success becomes 0.
 */
#include "DX9_NDrawVertexBatch.h"

#include "DX9_CNDrawVertexArray.h"
#include "DX9_CNDxTexture.h"
#include "DX9_NDxDraw.h"
#include "DX9_NDxStateCache.h"

namespace qvk {

int32_t NDrawVertexBatch(uintptr_t device, void* pData) {
  auto* pDevice = reinterpret_cast<IDirect3DDevice9*>(device);
  const auto& b = *static_cast<const t_NDrawVertexBatch*>(pData);
  HRESULT hr = NDxSetSamplerState(pDevice, 0, D3DSAMP_ADDRESSU, b.m_dwAddressMode);
  if (SUCCEEDED(hr)) hr = NDxSetSamplerState(pDevice, 0, D3DSAMP_ADDRESSV, b.m_dwAddressMode);
  if (SUCCEEDED(hr)) hr = NDxSetRenderState(pDevice, D3DRS_ALPHAREF, b.m_byAlphaRef);
  if (SUCCEEDED(hr)) hr = NDxSetBlendMode(pDevice, b.m_byBlendMode);
  if (SUCCEEDED(hr)) hr = NDxSetRenderState(pDevice, D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1);
  if (SUCCEEDED(hr)) hr = NDxSetTexture(pDevice, 0, b.m_pTexture ? b.m_pTexture->GetD3DTexture() : nullptr);
  if (SUCCEEDED(hr)) hr = NDxSetFVF(pDevice, b.m_pVertices->GetFVF());
  if (SUCCEEDED(hr)) {
    // Byte address of the first vertex: a start of 10 with a stride of 24 skips 240 bytes.
    const BYTE* first =
        b.m_pVertices->GetBase() + size_t(b.m_pVertices->GetStride()) * size_t(b.m_nStartVertex);
    hr = NDxDrawPrimitiveUP(pDevice, 0, b.m_PrimitiveType, b.m_nPrimitiveCount, first,
                            UINT(b.m_pVertices->GetStride()));
  }
  return SUCCEEDED(hr) ? 0 : hr;
}

}  // namespace qvk
