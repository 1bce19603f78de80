/*
 * Holds one global memory block that callers fill with Write and copy back with Read. CNTmpMem
 * forwards to a CNTmpMemSysMemHandle; if that object could not be allocated, reads and writes
 * return false and the use size is 0. Data is written from the start of the block: m_dwBuffSize is
 * the capacity, m_dwUseSize the length of the last write, which limits what Read hands out.
 */
#include "Sys_CNTmpMem.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "Sys_CustomAssert.h"

namespace qvk {

CNTmpMemSysMemHandle::CNTmpMemSysMemHandle(uint32_t dwSize) : m_dwBuffSize(dwSize) {
  if (dwSize > 0) m_hMem = GlobalAlloc(GMEM_FIXED, dwSize);
}

CNTmpMemSysMemHandle::~CNTmpMemSysMemHandle() {
  FreeBlock();
}

void CNTmpMemSysMemHandle::FreeBlock() {
  if (m_hMem) GlobalFree(m_hMem);
  m_hMem = nullptr;
}

bool CNTmpMemSysMemHandle::Write(const void* pBuff, uint32_t dwWriteSize, uint32_t& dwWritten) {
  NASSERT(pBuff != 0);
  if (!pBuff) return false;
  dwWritten = 0;
  NASSERT(dwWriteSize > 0);
  if (dwWriteSize == 0) return true;
  // The old content is about to be overwritten, so a block that is too small is freed rather than
  // resized. Zeroed sizes leave a consistent empty buffer if the new allocation fails.
  if (dwWriteSize > m_dwBuffSize) {
    FreeBlock();
    m_dwBuffSize = 0;
    m_dwUseSize = 0;
  }
  // Also reached when the allocation in the constructor failed, which gives the buffer a second
  // chance.
  if (!m_hMem) {
    m_hMem = GlobalAlloc(GMEM_FIXED, dwWriteSize);
    if (!m_hMem) return false;
    m_dwBuffSize = dwWriteSize;
    m_dwUseSize = 0;
  }
  void* block = GlobalLock(m_hMem);
  if (!block) {
    NASSERT(0);
    return false;
  }
  std::memcpy(block, pBuff, dwWriteSize);
  m_dwUseSize = dwWriteSize;
  GlobalUnlock(m_hMem);
  dwWritten = dwWriteSize;
  return true;
}

bool CNTmpMemSysMemHandle::Read(void* pBuff, uint32_t dwReadSize, uint32_t& dwRead) {
  NASSERT(pBuff != 0);
  if (!pBuff) return false;
  dwRead = 0;
  NASSERT(m_dwUseSize > 0);
  if (m_dwUseSize == 0) return false;
  NASSERT(dwReadSize > 0);
  if (dwReadSize == 0) return true;
  const void* block = GlobalLock(m_hMem);
  if (!block) {
    NASSERT(0);
    return false;
  }
  // A request beyond the stored data is cut short and reported as false: with 10 bytes stored,
  // reading 16 gives dwRead 10.
  const uint32_t copied = std::min(dwReadSize, m_dwUseSize);
  std::memcpy(pBuff, block, copied);
  GlobalUnlock(m_hMem);
  dwRead = copied;
  return copied == dwReadSize;
}

CNTmpMem::CNTmpMem(uint32_t dwSize) : m_pHandle(new (std::nothrow) CNTmpMemSysMemHandle(dwSize)) {}

CNTmpMem::~CNTmpMem() = default;

bool CNTmpMem::Read(void* pBuff, uint32_t dwReadSize, uint32_t& dwRead) {
  return m_pHandle && m_pHandle->Read(pBuff, dwReadSize, dwRead);
}

bool CNTmpMem::Write(const void* pBuff, uint32_t dwWriteSize, uint32_t& dwWritten) {
  return m_pHandle && m_pHandle->Write(pBuff, dwWriteSize, dwWritten);
}

uint32_t CNTmpMem::GetUseSize() const {
  return m_pHandle ? m_pHandle->GetUseSize() : 0;
}

}  // namespace qvk
