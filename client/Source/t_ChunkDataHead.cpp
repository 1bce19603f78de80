/*
 * Reads record heads byte by byte as little-endian numbers and steps from one record to the next.
 */
#include "t_ChunkDataHead.h"

#include <Net_LeBytes.h>

uint16_t t_ChunkDataHead::GetId(const uint8_t* p) {
  return qvk::NGetLE16(p);
}

size_t t_ChunkDataHead::GetSize(const uint8_t* p) {
  // A length field of 3 means 12 bytes.
  return size_t{4} * qvk::NGetLE16(p + 2);
}

const uint8_t* t_ChunkDataHead::GetNext(const uint8_t* pRecord) {
  if (pRecord == nullptr || GetId(pRecord) == 0) return nullptr;
  const uint8_t* pNext = pRecord + GetSize(pRecord);
  return GetId(pNext) == 0 ? nullptr : pNext;
}
