/*
 * Hands out runs of vertices from one block of memory whose vertex size is set at run time. Create
 * fixes the format and capacity, Alloc moves a counter forward, and Reset starts again at the
 * front. A request that does not fit is refused, and the next Reset enlarges the block by half.
 */
#include "DX9_CNDrawVertexArray.h"

#include "Sys_CustomAssert.h"

namespace qvk {

void CNDrawVertexArray::Resize(int32_t capacity) {
  m_nCapacity = capacity;
  m_Storage.resize(size_t(m_nStride) * size_t(capacity), 0);
  m_pBase = m_Storage.data();
}

bool CNDrawVertexArray::Create(DWORD fvf, int32_t stride, int32_t capacity) {
  m_dwFVF = fvf;
  m_nStride = stride > 0 ? stride : 0;
  Resize(capacity > 0 ? capacity : 0);
  m_nVertexNum = 0;
  return true;
}

void CNDrawVertexArray::Reset() {
  if (m_bOverflow) {
    // Growth waits until here because resizing can move the storage and leave pointers from Alloc
    // dangling. A capacity of 100 becomes 150.
    Resize(m_nCapacity * 3 / 2);
    m_bOverflow = false;
  }
  m_nVertexNum = 0;
  m_pBase = m_Storage.data();
}

void* CNDrawVertexArray::Alloc(int32_t n) {
  if (n <= 0) {
    NASSERT(0);
    return nullptr;
  }
  // Subtracting avoids the overflow that m_nVertexNum + n could run into.
  if (n > m_nCapacity - m_nVertexNum) {
    m_bOverflow = true;
    return nullptr;
  }
  void* p = m_pBase + size_t(m_nStride) * size_t(m_nVertexNum);
  m_nVertexNum += n;
  return p;
}

void* CNDrawVertexArray::GetVertex(int32_t idx) {
  NASSERT(idx >= 0 && idx < m_nVertexNum);
  // An index outside what was handed out would point past the storage.
  if (idx < 0 || idx >= m_nVertexNum) return nullptr;
  return m_pBase + size_t(m_nStride) * size_t(idx);
}

void CNDrawVertexArray::Release() {
  m_Storage.clear();
  m_Storage.shrink_to_fit();
  m_pBase = nullptr;
  m_dwFVF = 0;
  m_nStride = m_nCapacity = m_nVertexNum = 0;
  m_bOverflow = false;
}

}  // namespace qvk
