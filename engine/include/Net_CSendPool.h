// A peer's send pool: the unsent rest of earlier stream sends, in order,
// kept in a private fixed-size heap. Entries link by offsets into the heap.
#pragma once

#include <win32.h>

#include "Sys_CBuf.h"

namespace qvk {

class CNNetUserSys;

struct t_NSendPoolData {
  DWORD m_dwNext;  // heap offset of the next entry, or the ring's end
  DWORD m_dwPrev;
  DWORD m_dwDataPos;  // where the bytes still to send start, from the entry
  int m_iSize;        // how many bytes are still to send

  BYTE* GetSendPoolData() { return reinterpret_cast<BYTE*>(this) + m_dwDataPos; }
  int GetSendPoolSize() const { return m_iSize; }
};
static_assert(sizeof(t_NSendPoolData) == 16);

class CNSendPool {
 public:
  explicit CNSendPool(CNNetUserSys* pOwner);
  ~CNSendPool();
  CNSendPool(const CNSendPool&) = delete;
  CNSendPool& operator=(const CNSendPool&) = delete;

  // Gives the heap its buffer; false when it cannot be allocated.
  bool Create(int iSize);
  // Appends a copy of the data; false when the heap has no room.
  bool AddSendPoolData(const void* pData, int iSize);
  // Unlinks and frees an entry.
  bool RemoveSendPoolData(t_NSendPoolData* pEntry);
  // Shortens an entry to its unsent rest.
  void SetSendPoolData(t_NSendPoolData* pEntry, const BYTE* pData, int iSize);
  // Drops every entry and frees the heap's buffer.
  void Clear();

  t_NSendPoolData* GetFirst();
  bool IsDataPooled() const { return m_dwFirst != kEnd; }
  bool IsLinked() const { return m_bLinked; }
  CNNetUserSys* GetOwner() const { return m_pOwner; }

  // Set while the pool is in its network system's list of pools with data.
  bool m_bLinked = false;

 private:
  static constexpr DWORD kEnd = 0xFFFFFFFF;
  t_NSendPoolData* At(DWORD ofs);
  DWORD OffsetOf(const t_NSendPoolData* pEntry) const;

  CNBuf m_Buf;
  DWORD m_dwFirst = kEnd;
  DWORD m_dwLast = kEnd;
  CNNetUserSys* m_pOwner;
};

}  // namespace qvk
