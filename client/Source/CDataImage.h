// A binary data image: a file read into one buffer and used in place. Every
// image begins with a magic (4 ASCII bytes), a u16 version and u16 flags
// (bit 0: checked, deciphered and its references verified in memory; files
// carry 0). All fields are little-endian.
//
// Stored references stay byte offsets in memory: pointers do not fit their
// 32-bit fields on this platform. The kind routines (DataImage.h) test every
// offset against the image's size once; the look-ups here test each again
// before they follow it, so an image that reached a reader some other way
// cannot lead a read outside its buffer.
#pragma once

#include <cstdint>

class CDataImage {
 public:
  static constexpr uint32_t kHeadSize = 8;
  static constexpr uint16_t kRelocated = 1;

  CDataImage(uint8_t* pImage, uint32_t nSize) : m_pImage(pImage), m_nSize(pImage ? nSize : 0) {}

  uint8_t* GetData() const { return m_pImage; }
  uint32_t GetSize() const { return m_nSize; }
  bool Holds(uint64_t nAt, uint64_t nLength) const { return nAt + nLength <= m_nSize; }

  // Fields of the image; 0 for a field that does not lie inside it.
  uint8_t Read8(uint64_t nAt) const;
  uint16_t Read16(uint64_t nAt) const;
  uint32_t Read32(uint64_t nAt) const;
  // Writes a field that lies inside the image; false otherwise.
  bool Write32(uint64_t nAt, uint32_t nValue);

  // True when the image holds a whole head with this magic.
  bool HasMagic(const char* pszMagic) const;
  uint16_t GetVersion() const { return Read16(4); }
  uint16_t GetFlags() const { return Read16(6); }
  bool IsRelocated() const { return (GetFlags() & kRelocated) != 0; }
  // Sets bit 0 of the flags; the flags after it.
  uint16_t MarkRelocated();

  // The offset stored at nField taken from nBase, when it is not 0 and nLength
  // bytes from there lie inside the image; else 0.
  uint32_t RefAt(uint32_t nField, uint32_t nBase, uint64_t nLength) const;
  // The index-th entry of a table {count at nCountField, offset at
  // nTableField, entries of nEntrySize bytes}; 0 for an index outside the
  // table or a table outside the image.
  uint32_t EntryAt(uint32_t nCountField, uint32_t nTableField, uint32_t nEntrySize, uint32_t nIndex) const;
  // A count stored as a signed number: none when below 1.
  uint32_t CountAt(uint32_t nField) const;
  // The NUL-terminated 8-bit text whose offset (from the image start) is
  // stored at nField: "" for offset 0, null for a text that does not end
  // inside the image.
  const char* StringAt(uint32_t nField) const;

 private:
  uint8_t* m_pImage;
  uint32_t m_nSize;
};
