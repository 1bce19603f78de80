// The check routines of the data-image kinds, one per kind, and the look-ups
// on checked images. Each routine takes the image buffer and its size and
// returns its kind's success value; it returns at once with that value when
// bit 0 of the flags is set, so several users may hand it the same buffer.
// An image it refuses is left exactly as it was read, and a log line says why.
//
// The stored offsets stay offsets (pointers do not fit the 32-bit fields on
// this platform): the routines verify that every reference field of the
// kind (offset 0 means none) lies past the kind's head and inside the image
// with room for what it names (at any byte: reads are byte-wise), and that
// every enciphered block is whole; readers then follow the offsets through
// CDataImage. No pointer is ever written into the image.
#pragma once

#include "CDataImage.h"

#include <cstdint>
#include <vector>

// Sprite-animation data ("ANMD", version 1): 1, or 0 when refused.
int RelocateAnmdImage(uint8_t* pImage, uint32_t nSize);
// The same check whatever bit 0 of the flags says, for a holder that has not
// checked the buffer itself (a file may arrive with the bit set): 1 with the
// bit set, or 0 when refused.
int VerifyAnmdImage(uint8_t* pImage, uint32_t nSize);
// Image bank head ("BNKD", version 1 or 2): the flags, -1 for a wrong magic
// (or a head that is not whole), -2 for a wrong version.
int CheckBnkdHead(uint8_t* pImage, uint32_t nSize);
// The kinds with a SHA-1 digest of their body: the flags, or 0 when refused.
// CRSD, IDTB and NNTB also decipher their blocks in place.
int RelocateAtdtImage(uint8_t* pImage, uint32_t nSize);
int RelocateCpdtImage(uint8_t* pImage, uint32_t nSize);
int RelocateCrsdImage(uint8_t* pImage, uint32_t nSize);
int RelocateIdtbImage(uint8_t* pImage, uint32_t nSize);
int RelocateNntbImage(uint8_t* pImage, uint32_t nSize);
// Field map head ("MAPD", version 3): the flags, or 0 when refused.
int CheckMapdHead(uint8_t* pImage, uint32_t nSize);
// Field map information ("MAPI", version 5): the flags, or 0 when refused.
int RelocateMapiImage(uint8_t* pImage, uint32_t nSize);
// Links the records of an effect file: 1 at the end record, 0 for a broken
// file. The links written are offsets from the image start (0 = none): the
// head's first effect (12), an effect's first element (12) and next effect
// (16), an element's first parameter (32) and next element (36), a
// parameter's next parameter (12).
int LinkEffectTree(uint8_t* pImage, uint32_t nSize);

// Deciphers the blocks {u32 length, bytes} whose count is stored at
// nCountAt and the offset of the first at nCountAt + 4, in place with the
// Blowfish key; every block must lie past nHeadEnd inside the image in whole
// 8-byte units, else nothing changes and the result is false.
bool DecipherImageBlocks(CDataImage& image, uint32_t nCountAt, uint32_t nHeadEnd, const char* pszKey);

// The index of the first record of an ATD motion entry (at nEntry) whose
// direction code (record byte 3) equals nCode; -1 when none.
int32_t FindAtdRecordByCode(const CDataImage& image, uint32_t nEntry, uint8_t nCode);
// The offset of the i-th entry of the second group of a MAPD image; 0 for an
// index outside the group or an entry outside the image.
uint32_t GetMapImageEntry(const CDataImage& image, int32_t i);
// The offset of the first second-group entry whose first u32 is nId; 0 when none.
uint32_t FindMapImageEntry(const CDataImage& image, uint32_t nId);
// Bisection on a sorted table {u32 n; i32 highest key; 4 bytes; n records of
// 12 bytes with the i32 key at +8} of nSize bytes: the last record whose key
// is not above the key, 0 for key 0, -1 outside the keys or for a table that
// is not whole.
int32_t FindSortedRecord(const uint8_t* pTable, uint32_t nSize, int32_t nKey);

// Reads a data-image file whole and checks it with its kind's routine. True
// with the checked image in *pBytes, or with no bytes for an empty file;
// false for a file that cannot be opened or read, an image refused, or one
// whose flags claim it was checked already (files carry 0: the claim would
// skip the digest and the deciphering).
bool LoadDataImageFile(const char* pszPath, int (*pCheck)(uint8_t*, uint32_t), std::vector<uint8_t>* pBytes);

// Loads a data-image file (LoadDataImageFile) and reads each entry of its
// table {count at 16, offset at 20} into a record with read(image, entry
// offset, record*) → false for an entry it refuses (which fails the load);
// a table that does not fit in the image fails it too.
// *pRecords is replaced only by a whole load; the u32 at 24 goes to *pWord24
// when given. An empty file loads no records.
template <class Record, class Read>
bool ReadDataImageEntries(const char* pszPath, int (*pCheck)(uint8_t*, uint32_t), uint32_t nEntrySize,
                          Read read, std::vector<Record>* pRecords, uint32_t* pWord24 = nullptr) {
  std::vector<uint8_t> bytes;
  if (!LoadDataImageFile(pszPath, pCheck, &bytes)) return false;
  if (bytes.empty()) return true;
  const CDataImage image(bytes.data(), static_cast<uint32_t>(bytes.size()));
  const uint32_t count = image.CountAt(16);
  if (count != 0 && image.EntryAt(16, 20, nEntrySize, 0) == 0) return false;
  std::vector<Record> records(count);
  for (uint32_t i = 0; i < records.size(); ++i)
    if (!read(image, image.EntryAt(16, 20, nEntrySize, i), &records[i])) return false;
  *pRecords = std::move(records);
  if (pWord24) *pWord24 = image.Read32(24);
  return true;
}
