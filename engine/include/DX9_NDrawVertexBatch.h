// One run of a vertex array drawn with its texture and states as one entry
// of a Z-sort draw list.
#pragma once

#include <d3d9.h>

#include <cstdint>

namespace qvk {

class CNDxTexture;
class CNDrawVertexArray;

struct t_NDrawVertexBatch {
  CNDxTexture* m_pTexture;  // bound on stage 0
  CNDrawVertexArray* m_pVertices;
  D3DPRIMITIVETYPE m_PrimitiveType;
  int32_t m_nStartVertex;
  uint32_t m_nPrimitiveCount;
  float m_fZ;         // the run's sort key (not read by the draw)
  uint8_t m_byAlpha;  // the run's alpha (not read by the draw)
  uint8_t m_byBlendMode;
  uint8_t m_byAlphaRef;
  uint32_t m_dwAddressMode;  // stage 0, U and V
};

// A draw-list function: argument the device, data the batch. 0 or the
// first failing HRESULT.
int32_t NDrawVertexBatch(uintptr_t pDevice, void* pBatch);

}  // namespace qvk
