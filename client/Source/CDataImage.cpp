/*
 * Reads and writes little-endian fields by offset in a buffer that the caller owns, testing the
 * bounds first. A field outside the image reads as 0, which the reference, count and table
 * look-ups built on Read32 treat as absent.
 */
#include "CDataImage.h"

#include <Net_LeBytes.h>

#include <cstring>

uint8_t CDataImage::Read8(uint64_t nAt) const {
  return Holds(nAt, 1) ? m_pImage[nAt] : 0;
}

uint16_t CDataImage::Read16(uint64_t nAt) const {
  return Holds(nAt, 2) ? qvk::NGetLE16(m_pImage + nAt) : 0;
}

uint32_t CDataImage::Read32(uint64_t nAt) const {
  return Holds(nAt, 4) ? qvk::NGetLE32(m_pImage + nAt) : 0;
}

bool CDataImage::Write32(uint64_t nAt, uint32_t nValue) {
  if (!Holds(nAt, 4)) return false;
  qvk::NPutLE32(m_pImage + nAt, nValue);
  return true;
}

bool CDataImage::HasMagic(const char* pszMagic) const {
  return Holds(0, kHeadSize) && std::memcmp(m_pImage, pszMagic, 4) == 0;
}

uint16_t CDataImage::MarkRelocated() {
  const uint16_t flags = static_cast<uint16_t>(GetFlags() | kRelocated);
  if (Holds(6, 2)) qvk::NPutLE16(m_pImage + 6, flags);
  return flags;
}

uint32_t CDataImage::RefAt(uint32_t nField, uint32_t nBase, uint64_t nLength) const {
  const uint32_t offset = Read32(nField);
  // Added in 64 bits so that the sum cannot wrap: 0xFFFFFFF0 + 0x20 becomes 0x100000010 and fails
  // the test, not offset 0x10.
  const uint64_t at = uint64_t{nBase} + offset;
  return offset != 0 && Holds(at, nLength) ? static_cast<uint32_t>(at) : 0;
}

uint32_t CDataImage::CountAt(uint32_t nField) const {
  const uint32_t stored = Read32(nField);
  // A stored 0xFFFFFFFF is -1 as a signed number and counts as 0.
  return static_cast<int32_t>(stored) > 0 ? stored : 0;
}

uint32_t CDataImage::EntryAt(uint32_t nCountField, uint32_t nTableField, uint32_t nEntrySize,
                             uint32_t nIndex) const {
  const uint32_t count = CountAt(nCountField);
  if (nIndex >= count) return 0;
  // The whole table must fit, not just the wanted entry, so the 32-bit sum below cannot overflow.
  const uint32_t table = RefAt(nTableField, 0, uint64_t{count} * nEntrySize);
  return table == 0 ? 0 : table + nIndex * nEntrySize;
}

const char* CDataImage::StringAt(uint32_t nField) const {
  const uint32_t offset = Read32(nField);
  if (offset == 0) return "";
  // The offset is tested first, as otherwise m_nSize - offset could wrap and let memchr run past
  // the buffer.
  if (offset >= m_nSize || !std::memchr(m_pImage + offset, 0, m_nSize - offset)) return nullptr;
  return reinterpret_cast<const char*>(m_pImage + offset);
}
