/*
 * Packs a network message into an LZ form behind a small head, and unpacks it again. The head
 * carries the type, both sizes and a CRC of the plain bytes, which the receiver checks after
 * decoding. Both functions return 1 when they produced output, 0 when the message is to be used as
 * it is, and -1 on an error.
 */
#include "NF0_CNetFrmBase.h"

#include <algorithm>
#include <cstring>

#include "Sys_CNLZComp.h"
#include "Sys_CustomAssert.h"
#include "Sys_ExLogFile.h"
#include "Sys_ExNameCRC.h"

namespace qvk {

namespace {
constexpr int kHeadSize = static_cast<int>(sizeof(t_NNetCompressedHead));
}  // namespace

int NCompressPacket(bool bCompress, void* pHeadBuf, int nResultBuffMax, int* pResultSize, const void* pSrc,
                    int nSrcDataSize, void*) {
  if (!bCompress) return 0;
  if (nResultBuffMax < kHeadSize) {
    NASSERT_MSG(kHeadSize <= nResultBuffMax, "nNeedSize <= nResultBuffMax");
    return -1;
  }
  NASSERT(nSrcDataSize > 1);
  if (!pHeadBuf || !pSrc || nSrcDataSize < 1) return 0;
  t_NNetCompressedHead head{};
  head.m_byCompType = NNETCOMP_TYPE_LZ1;
  head.m_nDecodeSize = nSrcDataSize;
  head.m_dwDecodeCRC = CalcCRCDataVal(pSrc, static_cast<uint32_t>(nSrcDataSize));
  uint8_t* out = static_cast<uint8_t*>(pHeadBuf);
  // Only a compressed form no longer than the message is sent: the codec
  // gets no more room than that, and a message that does not fit in it
  // (incompressible data) goes out as it is.
  const int nRoom = std::min(nResultBuffMax, nSrcDataSize) - kHeadSize;
  // A 100-byte message with ample buffer leaves 100 - kHeadSize bytes for the codec; a message no
  // longer than the head leaves none.
  if (nRoom <= 0) return 0;
  uint32_t nEncodeSize = 0;
  if (!NLZCompress(out + kHeadSize, static_cast<uint32_t>(nRoom), nEncodeSize, pSrc,
                   static_cast<uint32_t>(nSrcDataSize)))
    return 0;
  head.m_nEncodeSize = static_cast<int32_t>(nEncodeSize);
  // The head is written last because the encoded size is known only now; its space in front was
  // left free.
  std::memcpy(out, &head, sizeof(head));
  if (pResultSize) *pResultSize = static_cast<int>(nEncodeSize) + kHeadSize;
  return 1;
}

int NDecompressPacket(void* pDst, int nDstMax, int* pResultSize, const void* pSrc, int nSrcSize, void*) {
  const uint8_t* in = static_cast<const uint8_t*>(pSrc);
  if (!in || nSrcSize < 1 || in[0] != NNETCOMP_TYPE_LZ1) return 0;
  t_NNetCompressedHead head{};
  if (nSrcSize < kHeadSize) {
    NLogPrintf(NGetGlobalLog(), "compressed payload of %d bytes has no whole head", nSrcSize);
    return -1;
  }
  // Copied out, since a packet buffer need not be aligned for the struct.
  std::memcpy(&head, in, sizeof(head));
  // The encoded size may be smaller than what follows the head, but not larger or negative.
  if (head.m_nEncodeSize < 0 || head.m_nEncodeSize > nSrcSize - kHeadSize || !pDst || nDstMax < 0) {
    NLogPrintf(NGetGlobalLog(), "compressed head claims %d data bytes, %d follow", head.m_nEncodeSize,
               nSrcSize - kHeadSize);
    return -1;
  }
  uint32_t nDecodeSize = 0;
  if (!NLZDecompress(pDst, static_cast<uint32_t>(nDstMax), nDecodeSize, in + kHeadSize,
                     static_cast<uint32_t>(head.m_nEncodeSize))) {
    NASSERT_FAIL("展開失敗");
    return -1;
  }
  // Compared in 64 bits, so a negative size in the head cannot match a large unsigned one.
  if (static_cast<int64_t>(nDecodeSize) != head.m_nDecodeSize) {
    NASSERT_MSG(false, "nDecodeSize == pCompressedHead->m_nDecodeSize");
    return -1;
  }
  // By now pDst has been written, so its contents must be ignored when -1 is returned.
  if (CalcCRCDataVal(pDst, nDecodeSize) != head.m_dwDecodeCRC) {
    NASSERT_MSG(false, "dwCRC == pCompressedHead->m_dwDecodeCRC");
    return -1;
  }
  if (pResultSize) *pResultSize = static_cast<int>(nDecodeSize);
  return 1;
}

}  // namespace qvk
