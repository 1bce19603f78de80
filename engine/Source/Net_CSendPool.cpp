/*
 * Queues outgoing data for one user inside a single fixed buffer. Entries are blocks of a CNBuf
 * that hold a head and the data, chained in order of arrival by byte offsets with kEnd closing
 * both ends. Create must succeed before data is added, and Clear drops buffer and entries
 * together.
 */
#include "Net_CSendPool.h"

#include <cstring>

#include "Sys_CustomAssert.h"

namespace qvk {

CNSendPool::CNSendPool(CNNetUserSys* pOwner) : m_pOwner(pOwner) {}

CNSendPool::~CNSendPool() {
  NASSERT(!IsLinked());
  Clear();
}

bool CNSendPool::Create(int iSize) {
  NASSERT(!IsLinked());
  return iSize > 0 && m_Buf.SetBuffer(iSize);
}

t_NSendPoolData* CNSendPool::At(DWORD ofs) {
  return ofs == kEnd ? nullptr : reinterpret_cast<t_NSendPoolData*>(m_Buf.GetBuffer() + ofs);
}

DWORD CNSendPool::OffsetOf(const t_NSendPoolData* pEntry) const {
  return static_cast<DWORD>(reinterpret_cast<const BYTE*>(pEntry) - m_Buf.GetBuffer());
}

t_NSendPoolData* CNSendPool::GetFirst() {
  return At(m_dwFirst);
}

bool CNSendPool::AddSendPoolData(const void* pData, int iSize) {
  NASSERT(iSize > 0);
  if (iSize <= 0) return false;
  auto* pEntry =
      static_cast<t_NSendPoolData*>(m_Buf.Alloc(iSize + static_cast<int>(sizeof(t_NSendPoolData)) + 1, 0));
  // A full buffer ends here, before the chain is touched.
  if (pEntry == nullptr) return false;
  pEntry->m_dwDataPos = sizeof(t_NSendPoolData);
  pEntry->m_iSize = iSize;
  std::memcpy(pEntry->GetSendPoolData(), pData, static_cast<size_t>(iSize));
  DWORD ofs = OffsetOf(pEntry);
  pEntry->m_dwNext = kEnd;
  pEntry->m_dwPrev = m_dwLast;
  if (m_dwLast == kEnd)
    m_dwFirst = ofs;
  else
    At(m_dwLast)->m_dwNext = ofs;
  m_dwLast = ofs;
  return true;
}

// The links are read before Free, since the block may then be merged into a neighbour.
bool CNSendPool::RemoveSendPoolData(t_NSendPoolData* pEntry) {
  if (pEntry == nullptr) return false;
  if (pEntry->m_dwPrev == kEnd)
    m_dwFirst = pEntry->m_dwNext;
  else
    At(pEntry->m_dwPrev)->m_dwNext = pEntry->m_dwNext;
  if (pEntry->m_dwNext == kEnd)
    m_dwLast = pEntry->m_dwPrev;
  else
    At(pEntry->m_dwNext)->m_dwPrev = pEntry->m_dwPrev;
  return m_Buf.Free(pEntry);
}

// Keeps the unsent tail of an entry without moving bytes; pData must point into that entry. With
// 60 of 100 bytes done, the position becomes head size plus 60 and the size 40.
void CNSendPool::SetSendPoolData(t_NSendPoolData* pEntry, const BYTE* pData, int iSize) {
  NASSERT(iSize <= pEntry->m_iSize);
  if (iSize > pEntry->m_iSize || iSize == pEntry->m_iSize) return;
  pEntry->m_dwDataPos = static_cast<DWORD>(pData - reinterpret_cast<BYTE*>(pEntry));
  pEntry->m_iSize = iSize;
}

// Also clears the linked mark, which the destructor asserts against.
void CNSendPool::Clear() {
  m_pOwner = nullptr;
  m_bLinked = false;
  m_dwFirst = m_dwLast = kEnd;
  m_Buf.Release();
}

}  // namespace qvk
