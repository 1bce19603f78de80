/*
 * Sizes and frees the context's buffers.
 */
#include "CNetContextBase.h"

#include <new>

void CNetContextBase::SizeBuffers() {
  try {
    m_WorkA.assign(kWorkSize, 0);
    m_WorkB.assign(kWorkSize, 0);
    m_RequestBuf.assign(kRequestSize, 0);
  } catch (const std::bad_alloc&) {
    throw -1;
  }
}

void CNetContextBase::FreeBuffers() {
  // Swapping with an empty temporary releases the memory; clear() would keep the capacity.
  std::vector<uint8_t>().swap(m_WorkA);
  std::vector<uint8_t>().swap(m_WorkB);
  std::vector<uint8_t>().swap(m_RequestBuf);
}
