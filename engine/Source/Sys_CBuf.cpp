/*
 * Hands out blocks from one buffer by first fit. Each block starts with a head, and the heads form
 * a ring in address order, linked by offsets and closed by a sentinel outside the buffer. Alloc
 * splits a free block when the rest is worth keeping, and Free merges a block with free
 * neighbours, so two free blocks do not stay side by side.
 */
#include "Sys_CBuf.h"

#include <cstring>
#include <new>

#include "Sys_CustomAssert.h"

namespace qvk {
namespace {
constexpr DWORD kHeadSize = sizeof(t_NAllocHead);
// A free rest smaller than this stays with the block taken.
constexpr DWORD kSplitMin = 29;
}  // namespace

CNBuf::CNBuf() {
  std::memset(&m_Sentinel, 0, sizeof m_Sentinel);
  m_Sentinel.m_dwPrev = m_Sentinel.m_dwNext = kSentinel;
  m_Sentinel.m_byLevel = 255;
  m_Sentinel.m_dwSize = kHeadSize;
  // Marked as used, the sentinel stops Free from merging past either end of the buffer and Alloc
  // from taking it.
  m_Sentinel.m_byUsed = 1;
}

CNBuf::~CNBuf() {
  Release();
}

t_NAllocHead* CNBuf::HeadAt(DWORD ofs) {
  return ofs == kSentinel ? &m_Sentinel : reinterpret_cast<t_NAllocHead*>(m_pBuf + ofs);
}

// Pointers handed out by Alloc end here, whether or not they were freed.
void CNBuf::Release() {
  delete[] m_pBuf;
  m_pBuf = nullptr;
  m_ulBufSize = 0;
  m_iAllocCnt = 0;
  m_Sentinel.m_dwPrev = m_Sentinel.m_dwNext = kSentinel;
}

// The old buffer is gone even when the new size is refused or the allocation fails.
bool CNBuf::SetBuffer(int iSize) {
  NASSERT(iSize > 0);
  Release();
  if (iSize < static_cast<int>(kHeadSize)) return false;
  m_pBuf = new (std::nothrow) BYTE[iSize];
  if (m_pBuf == nullptr) return false;
  m_ulBufSize = static_cast<ULONG>(iSize);
  t_NAllocHead* pHead = HeadAt(0);
  std::memset(pHead, 0, kHeadSize);
  // A single free block covers the buffer, with the sentinel on both sides.
  pHead->m_dwPrev = pHead->m_dwNext = kSentinel;
  pHead->m_dwSize = m_ulBufSize;
  m_Sentinel.m_dwPrev = m_Sentinel.m_dwNext = 0;
  return true;
}

void* CNBuf::Alloc(int nBytes, int iLevel) {
  NASSERT(nBytes > 0);
  NASSERT(iLevel < 255);
  if (nBytes <= 0 || m_pBuf == nullptr || static_cast<ULONG>(nBytes) > m_ulBufSize) {
    NASSERT_FAIL("Error!! Not get memory!!!  t_NAllocHead()!!!\n");
    return nullptr;
  }
  // Head and data are rounded up together to a multiple of 4, so 29 bytes in total take 32.
  DWORD need = (kHeadSize + static_cast<DWORD>(nBytes) + 3) & ~3u;
  for (DWORD ofs = m_Sentinel.m_dwNext; ofs != kSentinel; ofs = HeadAt(ofs)->m_dwNext) {
    t_NAllocHead* pHead = HeadAt(ofs);
    if (pHead->m_byUsed || pHead->m_dwSize < need) continue;
    // From a free block of 100, a need of 64 splits off 36; a need of 72 would leave 28, so the
    // whole 100 is taken.
    if (pHead->m_dwSize - need >= kSplitMin) {
      DWORD restOfs = ofs + need;
      t_NAllocHead* pRest = HeadAt(restOfs);
      std::memset(pRest, 0, kHeadSize);
      pRest->m_dwSize = pHead->m_dwSize - need;
      pRest->m_dwPrev = ofs;
      pRest->m_dwNext = pHead->m_dwNext;
      // The follower's back link must be set while pHead still names that follower; for the last
      // block it is the sentinel.
      HeadAt(pHead->m_dwNext)->m_dwPrev = restOfs;
      pHead->m_dwNext = restOfs;
      pHead->m_dwSize = need;
    }
    pHead->m_byUsed = 1;
    pHead->m_byLevel = static_cast<BYTE>(iLevel);
    ++m_iAllocCnt;
    return m_pBuf + ofs + kHeadSize;
  }
  NASSERT_FAIL("Error!! Not get memory!!!  t_NAllocHead()!!!\n");
  return nullptr;
}

// The offset of the block whose data starts at p, or the sentinel mark when
// p is no block start of this heap.
DWORD CNBuf::OffsetOf(const void* pBlockData) const {
  const BYTE* p = static_cast<const BYTE*>(pBlockData);
  if (m_pBuf == nullptr || p < m_pBuf + kHeadSize || p >= m_pBuf + m_ulBufSize) return kSentinel;
  // Walking the list for an exact match turns away pointers into the middle of a block.
  DWORD wanted = static_cast<DWORD>(p - m_pBuf) - kHeadSize;
  for (DWORD ofs = m_Sentinel.m_dwNext; ofs != kSentinel;
       ofs = reinterpret_cast<const t_NAllocHead*>(m_pBuf + ofs)->m_dwNext)
    if (ofs == wanted) return ofs;
  return kSentinel;
}

void CNBuf::Unlink(t_NAllocHead* pHead) {
  HeadAt(pHead->m_dwPrev)->m_dwNext = pHead->m_dwNext;
  HeadAt(pHead->m_dwNext)->m_dwPrev = pHead->m_dwPrev;
}

// A pointer that starts no block gives false, and a block that is already free gives true with
// nothing changed.
bool CNBuf::Free(void* p) {
  DWORD ofs = OffsetOf(p);
  if (ofs == kSentinel) return false;
  t_NAllocHead* pHead = HeadAt(ofs);
  if (!pHead->m_byUsed) return true;
  t_NAllocHead* pPrev = HeadAt(pHead->m_dwPrev);
  // The merge with the block before comes first, and pHead then stands for the joined block.
  // Freeing 32 between free blocks of 40 and 60 gives 72, then 132.
  if (!pPrev->m_byUsed) {
    pPrev->m_dwSize += pHead->m_dwSize;
    Unlink(pHead);
    pHead = pPrev;
  }
  t_NAllocHead* pNext = HeadAt(pHead->m_dwNext);
  if (!pNext->m_byUsed) {
    pHead->m_dwSize += pNext->m_dwSize;
    Unlink(pNext);
  }
  pHead->m_byUsed = 0;
  pHead->m_byLevel = 0;
  --m_iAllocCnt;
  return true;
}

}  // namespace qvk
