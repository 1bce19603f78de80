// A fixed-size heap with first-fit allocation inside one buffer. Every block
// starts with a 20-byte head; the blocks tile the buffer in address order and
// form a ring through a sentinel head kept outside the buffer. Links are
// offsets into the buffer, so a head is the same 20 bytes on every machine.
#pragma once

#include <win32.h>

namespace qvk {

struct t_NAllocHead {
  DWORD m_dwPrev;  // offset of the previous block, or the sentinel mark
  DWORD m_dwNext;  // offset of the next block, or the sentinel mark
  BYTE m_byLevel;
  BYTE m_abyPad1[3];
  DWORD m_dwSize;  // block size in bytes, head included
  BYTE m_byUsed;
  BYTE m_abyPad2[3];
};
static_assert(sizeof(t_NAllocHead) == 20);

class CNBuf {
 public:
  CNBuf();
  ~CNBuf();
  CNBuf(const CNBuf&) = delete;
  CNBuf& operator=(const CNBuf&) = delete;

  // Replaces the buffer by one of iSize bytes holding one free block.
  bool SetBuffer(int iSize);
  // First fit of 20 + nBytes rounded up to 4; null when nothing fits.
  void* Alloc(int nBytes, int iLevel);
  // Frees a block and merges it with free neighbours; false for a pointer
  // that is no block of this heap. A block already free stays as it is.
  bool Free(void* p);
  // Frees the buffer; the heap is empty.
  void Release();

  int GetAllocCnt() const { return m_iAllocCnt; }
  BYTE* GetBuffer() const { return m_pBuf; }
  ULONG GetBufSize() const { return m_ulBufSize; }

 private:
  static constexpr DWORD kSentinel = 0xFFFFFFFF;
  t_NAllocHead* HeadAt(DWORD ofs);
  DWORD OffsetOf(const void* pBlockData) const;
  void Unlink(t_NAllocHead* pHead);

  t_NAllocHead m_Sentinel;
  BYTE* m_pBuf = nullptr;
  ULONG m_ulBufSize = 0;
  int m_iAllocCnt = 0;
};

}  // namespace qvk
