// Packet compression of the net modules: a message that asks for it is sent
// as a 16-byte head and its LZ1 form when that is no longer than the message;
// a received payload whose first byte is 1 is expanded and checked.
#pragma once

#include <cstdint>

namespace qvk {

#pragma pack(push, 1)
struct t_NNetCompressedHead {
  uint8_t m_byCompType;  // NNETCOMP_TYPE_LZ1
  uint8_t m_byReserved;
  uint16_t m_ushReserved;
  int32_t m_nDecodeSize;   // bytes of the message
  int32_t m_nEncodeSize;   // bytes of LZ1 data behind the head
  uint32_t m_dwDecodeCRC;  // CalcCRCDataVal of the message
};
#pragma pack(pop)
static_assert(sizeof(t_NNetCompressedHead) == 16);

constexpr uint8_t NNETCOMP_TYPE_LZ1 = 1;

// Compresses a message into pHeadBuf (capacity nResultBuffMax): 1 with the
// head and LZ1 data there and their length in *pResultSize; 0 when not wanted
// or not worth it (send the message as it is); -1 when the buffer cannot hold
// a head. The context is the module's and is not used.
int NCompressPacket(bool bCompress, void* pHeadBuf, int nResultBuffMax, int* pResultSize, const void* pSrc,
                    int nSrcDataSize, void* pContext = nullptr);
// Expands a received payload into pDst (capacity nDstMax): 1 with its length
// in *pResultSize; 0 when the payload is not compressed (nothing written);
// -1 when the head, the LZ1 data, the length or the CRC is wrong.
int NDecompressPacket(void* pDst, int nDstMax, int* pResultSize, const void* pSrc, int nSrcSize,
                      void* pContext = nullptr);

typedef int (*NNETCOMPRESS_FUNC)(bool, void*, int, int*, const void*, int, void*);
typedef int (*NNETDECOMPRESS_FUNC)(void*, int, int*, const void*, int, void*);

}  // namespace qvk
