// Packed archives ("PKDF"), as loaded whole into memory. All fields are
// little-endian and offsets count from the start of the file:
//    0  "PKDF"              24  offset of a further table
//    4  version (0)         28  entry count
//    6  flags: bit 0 once   32  offset of the entry table
//       the image is fixed  36  SHA-1 of the digested area
//    8  bit 0: enciphered   56  length of the digested area (from 60 on)
//   12  block count         60  the digested area: tables, names, blocks
//   16  first block offset
//   20  size of the leading part (header and tables)
// Entries are 32 bytes: name offset, data offset (0 = no data), data size and
// the SHA-1 of the plain data. Blocks are {u32 size, bytes}, back to back;
// when enciphered, their bytes are Blowfish blocks and the members' data lie
// inside them.
//
// Offsets stay offsets in memory (pointers do not fit their 32-bit fields):
// the fix-up checks the image and every offset a reader follows against the
// image's size instead.
#pragma once

#include <cstdint>

namespace qvk {

class CNBlowFish;

constexpr uint32_t NPKD_HEAD_SIZE = 60;
constexpr uint32_t NPKD_ENTRY_SIZE = 32;
constexpr uint32_t NPKD_DIGEST_SIZE = 20;

// Why an archive failed.
constexpr uint32_t NPKD_FAIL_NONE = 0;
constexpr uint32_t NPKD_FAIL_LOAD = 1;    // the file could not be loaded
constexpr uint32_t NPKD_FAIL_HEAD = 2;    // the image failed its checks
constexpr uint32_t NPKD_FAIL_DIGEST = 3;  // a member's data differs from its digest

// A view of an archive image; the bytes belong to the caller.
class CNPkdImage {
 public:
  CNPkdImage(uint8_t* pImage, uint32_t nSize) : m_pImage(pImage), m_nSize(nSize) {}

  // The magic "PKDF" and version 0 within the image.
  bool IsValidHead() const;
  // Checks the head, the digest of the digested area (unless the image is
  // fixed up already) and the layout, with every member's data inside the
  // image; then marks the image fixed up. False, with the assertion "0" and a
  // log line, for an image that fails.
  bool FixUp();
  // The entry table, the names, the further table and the blocks lie within
  // the image; with bDataInside, so does every member's data.
  bool CheckLayout(bool bDataInside) const;
  // What follows a load: the fix-up, the blocks deciphered with the archive
  // key, and every member's digest compared (all of them, even after one
  // differs). NPKD_FAIL_NONE, NPKD_FAIL_HEAD or NPKD_FAIL_DIGEST; a failed
  // head leaves the image enciphered.
  uint32_t Open(const char* pszKey);
  // Deciphers every block in place when the enciphering flag is set. A block
  // that does not lie within the image ends the walk (false); one whose size
  // is not a multiple of 8 stays as it is.
  bool DecipherBlocks(const CNBlowFish& key);

  bool IsFixedUp() const;
  bool IsEnciphered() const;
  uint32_t GetEntryCount() const;
  // The member's name; null for an index outside the table or a name that
  // does not end inside the image.
  const char* GetEntryName(uint32_t nIndex) const;
  // The member's data; null when it has none or it lies outside the image.
  const uint8_t* GetEntryData(uint32_t nIndex) const;
  uint32_t GetEntryDataOffset(uint32_t nIndex) const;
  uint32_t GetEntryDataSize(uint32_t nIndex) const;
  // True when the member's data has the SHA-1 stored in its entry.
  bool CheckEntryDigest(uint32_t nIndex) const;

 private:
  uint32_t Read32(uint32_t nOffset) const;
  bool Holds(uint64_t nOffset, uint64_t nLength) const { return nOffset + nLength <= m_nSize; }
  bool HoldsEntryTable() const;
  bool HoldsBlocks() const;
  // Every member name ends inside the image.
  bool HoldsNames() const;
  // Calls visit(bytes, size) for each block in order; false at the first
  // that does not lie within the image.
  template <typename Visit>
  bool ForEachBlock(Visit visit) const;
  uint32_t EntryField(uint32_t nIndex, uint32_t nField) const;

  uint8_t* m_pImage;
  uint32_t m_nSize;
};

}  // namespace qvk
