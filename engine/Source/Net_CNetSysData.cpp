/*
 * Converts network blocks between native and swapped byte order and finds block boundaries in raw
 * received bytes. A block starts and ends with the same four-byte code, and its head holds the id,
 * the size and the end code offset that everything else relies on. Sending converts the body first
 * and the head last, while receiving converts the head first, because the body conversion needs a
 * readable head in both directions. The search for a head serves both stream and datagram
 * reception and leaves its input unchanged.
 */
#include "Net_CNetSysData.h"

#include <cstring>
#include <utility>

#include "Sys_CustomAssert.h"

namespace qvk {
namespace {

constexpr int kHeadSize = sizeof(t_NNetDataHead);

bool IsDataId(SHORT id) {
  return DATA_ID_ADD_USER <= id && id < DATA_ID_END;
}

// One multi-byte field of a block: its offset and width.
struct Field {
  int ofs;
  int width;
};

// Reverses the bytes in place, so running it twice restores the field. With width 4 it swaps bytes
// 0 and 3, then 1 and 2. A field that would end past iLimit is left alone, which lets a short
// block pass through without touching memory behind it.
void SwapField(BYTE* pBlock, int iLimit, Field f) {
  if (f.ofs + f.width > iLimit) return;
  BYTE* p = pBlock + f.ofs;
  for (int i = 0; i < f.width / 2; ++i) std::swap(p[i], p[f.width - 1 - i]);
}

// iBase shifts every offset in the list, so one layout serves repeated entries: with base 40, the
// field {12, 2} covers bytes 52 and 53.
void SwapFields(BYTE* pBlock, int iLimit, std::initializer_list<Field> fields, int iBase = 0) {
  for (Field f : fields) SwapField(pBlock, iLimit, Field{iBase + f.ofs, f.width});
}

// The peer entry (the IPv4 address is never swapped).
void SwapAddUserOne(BYTE* pBlock, int iLimit, int iOfs) {
  SwapFields(pBlock, iLimit, {{0, 4}, {4, 4}, {12, 2}, {14, 2}}, iOfs);
}

void SwapUserCont(BYTE* pBlock, int iLimit, int iOfs) {
  SwapFields(pBlock, iLimit, {{0, 2}, {2, 2}, {4, 4}}, iOfs);
}

// The peer count of a list; 0 when the block ends before the count field.
DWORD ReadCount(const BYTE* pBlock, int iLimit) {
  constexpr int kCountOfs = 20;
  DWORD n = 0;
  // Copied rather than read through a pointer because the block may start at any byte of the
  // receive buffer.
  if (iLimit >= kCountOfs + 4) std::memcpy(&n, pBlock + kCountOfs, 4);
  return n;
}

// Converts the body; bCountIsNative tells whether the peer count of a list
// can be read before (sending) or only after (receiving) the conversion.
void SwapBodyOf(BYTE* pBlock, int iLimit, SHORT id, bool bCountIsNative) {
  switch (id) {
    case DATA_ID_ADD_USER:
      SwapAddUserOne(pBlock, iLimit, 20);
      break;
    case DATA_ID_ADD_USER_LIST: {
      // Before sending, the count is still native and must be read now, as the swap below would
      // make it unreadable. On receipt it is only meaningful after that swap.
      DWORD n = bCountIsNative ? ReadCount(pBlock, iLimit) : 0;
      SwapFields(pBlock, iLimit, {{20, 4}, {36, 4}});
      if (!bCountIsNative) n = ReadCount(pBlock, iLimit);
      // Both limits matter: n comes from the block itself, and the second test stops at the last
      // entry that fits. In an 84-byte block, entries at 40 and 60 fit, but a third would need
      // bytes up to 100.
      for (DWORD i = 0; i < n && 40 + 20 * static_cast<int>(i) + 20 <= iLimit; ++i)
        SwapAddUserOne(pBlock, iLimit, 40 + 20 * static_cast<int>(i));
      break;
    }
    case DATA_ID_DEL_USER:
      SwapFields(pBlock, iLimit, {{20, 4}});
      break;
    case DATA_ID_USER_ANY:
      SwapFields(pBlock, iLimit, {{20, 2}});
      // Receiver numbers lie two bytes apart from 22 and their UIDs four bytes apart from 40, so
      // slot 1 uses 24 and 44.
      for (int i = 0; i < NNETDATA_USER_ANY_MAX; ++i)
        SwapFields(pBlock, iLimit, {{22 + 2 * i, 2}, {40 + 4 * i, 4}});
      SwapUserCont(pBlock, iLimit, 72);
      break;
    case DATA_ID_USER_ONE:
      SwapFields(pBlock, iLimit, {{20, 2}, {22, 2}, {24, 4}});
      SwapUserCont(pBlock, iLimit, 28);
      break;
    case DATA_ID_SET_SENDOKFLG:
      SwapFields(pBlock, iLimit, {{20, 4}, {24, 4}, {28, 2}});
      break;
    case DATA_ID_NATFLG:
      SwapFields(pBlock, iLimit, {{20, 4}, {24, 2}});
      break;
    case DATA_ID_GET_SENDOKFLG:
      SwapFields(pBlock, iLimit, {{18, 2}, {20, 4}, {24, 4}});
      break;
    case DATA_ID_ECHO:
      SwapFields(pBlock, iLimit, {{18, 2}});
      break;
    default:
      break;
  }
}

// The bytes a block covers: its size, or for the echo block its end code.
int BlockLimit(const t_NNetDataHead* pHead) {
  // An echo block's m_ushSize marks where its ICMP part begins, as SendEcho uses it, so the end
  // code offset plus the four code bytes gives its extent. The head must be in native order here.
  return pHead->m_shID == DATA_ID_ECHO ? pHead->m_ushEndCodeOfs + 4 : pHead->m_ushSize;
}

}  // namespace

// Leaves the size and the end code offset untouched; the caller has to set both before the block
// is sent.
void t_NNetDataHead::Init(SHORT shID) {
  std::memcpy(m_abyStartCode, NNETDATA_CODE, 4);
  m_shID = shID;
  m_tySendNetUserNo = -1;
  m_tySendNetUID = NNETDATA_NO_UID;
  m_ushCheck = 0;
}

// Compares the size with the buffer's capacity, not with the bytes received, so a true result does
// not mean that the whole block has arrived.
bool t_NNetDataHead::IsValidHead(int iBufSize) const {
  return IsDataId(m_shID) && std::memcmp(m_abyStartCode, NNETDATA_CODE, 4) == 0 && m_ushSize <= iBufSize - 4;
}

// Writes four bytes at iOfs from the head, so the memory behind this object must reach at least
// iOfs + 4.
void t_NNetDataHead::SetEndCode(int iOfs, int iReceiveBufSize) {
  NASSERT((0 < iOfs) && (iOfs < 0xffff) && (iOfs <= iReceiveBufSize - 4));
  m_ushEndCodeOfs = static_cast<WORD>(iOfs);
  std::memcpy(reinterpret_cast<BYTE*>(this) + iOfs, NNETDATA_CODE, 4);
}

void t_NNetDataHead::SetSize(int iSize, int iReceiveBufSize) {
  NASSERT((0 < iSize) && (iSize < 0xffff) && (iSize < (iReceiveBufSize - 4)));
  m_ushSize = static_cast<WORD>(iSize);
}

// Requires a native head whose end code offset has already been checked against the available
// bytes.
bool t_NNetDataHead::HasEndCode() const {
  return std::memcmp(reinterpret_cast<const BYTE*>(this) + m_ushEndCodeOfs, NNETDATA_CODE, 4) == 0;
}

int NNetDataGetHeaderSize(const t_NNetDataHead* pHead) {
  NASSERT(pHead->m_shID == DATA_ID_USER_ANY || pHead->m_shID == DATA_ID_USER_ONE);
  return pHead->m_shID == DATA_ID_USER_ANY ? static_cast<int>(sizeof(t_NNetDataUserAny))
                                           : static_cast<int>(sizeof(t_NNetDataUserOne));
}

t_NNetDataUserCont* NNetDataGetUserCont(t_NNetDataHead* pHead) {
  // The container is the last part of the header, so its address is the header's end minus its own
  // size. The payload length in it counts from the header's end.
  return reinterpret_cast<t_NNetDataUserCont*>(reinterpret_cast<BYTE*>(pHead) + NNetDataGetHeaderSize(pHead) -
                                               sizeof(t_NNetDataUserCont));
}

const t_NNetDataUserCont* NNetDataGetUserCont(const t_NNetDataHead* pHead) {
  return NNetDataGetUserCont(const_cast<t_NNetDataHead*>(pHead));
}

void NNetDataSwapHead(t_NNetDataHead* pHead) {
  SwapFields(reinterpret_cast<BYTE*>(pHead), kHeadSize, {{4, 2}, {6, 2}, {8, 2}, {10, 2}, {12, 2}, {14, 4}});
}

void NNetDataSwapAll(BYTE* pBlock) {
  auto* pHead = reinterpret_cast<t_NNetDataHead*>(pBlock);
  // The id and the limit are taken while the head is still native. Swapping the head first would
  // make both of them unreadable for the body conversion.
  SHORT id = pHead->m_shID;
  NASSERT((DATA_ID_ADD_USER <= ((t_NNetDataHead*)pBlock)->m_shID) &&
          (((t_NNetDataHead*)pBlock)->m_shID < DATA_ID_END));
  int iLimit = BlockLimit(pHead);
  SwapBodyOf(pBlock, iLimit, id, true);
  NNetDataSwapHead(pHead);
}

// Expects the head to be native already and the body still swapped, the state that
// NNetDataSwapHead leaves on receipt.
void NNetDataSwapBody(BYTE* pBlock) {
  auto* pHead = reinterpret_cast<t_NNetDataHead*>(pBlock);
  NASSERT((DATA_ID_ADD_USER <= ((t_NNetDataHead*)pBlock)->m_shID) &&
          (((t_NNetDataHead*)pBlock)->m_shID < DATA_ID_END));
  SwapBodyOf(pBlock, BlockLimit(pHead), pHead->m_shID, false);
}

// Returns 0 for no head, 1 for a possible block that needs more bytes, and 2 for one whose end
// code is in place. *piOfs is written only for 1 and 2.
int NNetDataFindBlockHead(const BYTE* pbyPos, int iAvail, int iUserNumMax, int iBufSize, bool bSwap,
                          int* piOfs) {
  for (int ofs = 0; ofs < iAvail; ++ofs) {
    const BYTE* p = pbyPos + ofs;
    int rest = iAvail - ofs;
    if (rest < kHeadSize) {
      // Too few bytes to judge a head yet: a start of the start code is kept
      // for the next read, so that no cut of the stream loses a block.
      if (std::memcmp(p, NNETDATA_CODE, rest < 4 ? rest : 4) != 0) continue;
      *piOfs = ofs;
      return 1;
    }
    // Two single-byte tests reject most positions before a head is copied and converted.
    if (p[0] != NNETDATA_CODE[0] || p[3] != NNETDATA_CODE[3]) continue;
    t_NNetDataHead head;
    std::memcpy(&head, p, kHeadSize);
    if (bSwap) NNetDataSwapHead(&head);
    bool candidate = IsDataId(head.m_shID) &&
                     (head.m_tySendNetUserNo == -1 ||
                      (head.m_tySendNetUserNo >= 0 && head.m_tySendNetUserNo < iUserNumMax)) &&
                     std::memcmp(head.m_abyStartCode, NNETDATA_CODE, 4) == 0 &&
                     head.m_ushEndCodeOfs <= iBufSize;
    if (!candidate) continue;
    // With 100 bytes available, a head at 40 and an end code offset of 60, the block needs 64
    // bytes but only 60 remain, so the result is 1.
    if (head.m_ushEndCodeOfs + 4 > iAvail - ofs) {
      *piOfs = ofs;
      return 1;
    }
    if (std::memcmp(p + head.m_ushEndCodeOfs, NNETDATA_CODE, 4) != 0) continue;
    *piOfs = ofs;
    return 2;
  }
  return 0;
}

}  // namespace qvk
