/*
 * Checks binary data images in memory, so that the offsets in them can be followed, and prepares
 * them in place. For the five digest kinds a t_DigestKind drives RelocateDigestKind through head,
 * digest, tables and, where a key is set, deciphering, in that order. The other kinds have checks
 * of their own, and LinkEffectTree chains the flat records of an effect file into a tree. Apart
 * from effect files, an image that passes is marked, which lets the Relocate and Check routines
 * return early next time. LoadDataImageFile runs such a routine over a file's bytes; the finders
 * look up entries in an image.
 */
#include "DataImage.h"

#include "CDataImage.h"

#include <Sys_CNBlowFish.h>
#include <Sys_CNFile.h>
#include <Sys_ExLogFile.h>
#include <Sys_NSha1.h>

#include <cstring>
#include <vector>

namespace {

// Blowfish works on 8-byte blocks, so an enciphered length must be a multiple of this.
constexpr uint32_t kBlockUnit = 8;
// Part and track counts of sprite-animation data are 16-bit quantities.
constexpr uint32_t kMaxSubCount = 0xFFFF;

// Logs why an image was refused; gives the result the caller returns.
int Refuse(const char* pszKind, const char* pszWhy, int nResult = 0) {
  // Without a global log the refusal goes unrecorded; the caller gets its result either way.
  if (qvk::CNLogFile* pLog = qvk::NGetGlobalLog()) pLog->Printf("Data image %s refused: %s", pszKind, pszWhy);
  return nResult;
}

// A table of fixed-size entries {count, offset} with the offset fields of
// each entry (all from the image start), and a table inside each entry.
struct t_TableRule {
  uint32_t nCountAt;  // from the owner's start
  uint32_t nTableAt;  // from the owner's start
  uint32_t nEntrySize;
  std::vector<uint32_t> refs;
  const t_TableRule* pSub;
};

// The reference checks of one image: every offset taken from its base must
// be 0 (none) or lie past the kind's head with room for what it names. The
// reads are byte-wise, so a table may start at any byte.
class CImageCheck {
 public:
  // Keeps a reference to the image, which must outlive the check.
  CImageCheck(const CDataImage& image, uint32_t nHeadEnd) : m_Image(image), m_nHeadEnd(nHeadEnd) {}

  bool Ref(uint32_t nField, uint32_t nBase, uint64_t nLength) const {
    const uint32_t offset = m_Image.Read32(nField);
    if (offset == 0) return true;
    // Added in 64 bits: base 0x20 and offset 0xFFFFFFF0 would wrap to 0x10 in 32 bits and look
    // like a small position.
    const uint64_t at = uint64_t{nBase} + offset;
    return at >= m_nHeadEnd && m_Image.Holds(at, nLength);
  }
  // A reference that must not be 0: the table of a non-zero count.
  bool RefNonZero(uint32_t nField, uint32_t nBase, uint64_t nLength) const {
    return m_Image.Read32(nField) != 0 && Ref(nField, nBase, nLength);
  }
  // Has meaning only after Ref has passed for the same field; an offset of 0 gives the base
  // itself, so callers skip such entries first.
  uint32_t Target(uint32_t nField, uint32_t nBase) const { return nBase + m_Image.Read32(nField); }

  // A table of u32 offsets {count at nCountAt, table at nTableAt from nBase}.
  bool OffsetTable(uint32_t nCount, uint32_t nTableAt, uint32_t nBase) const {
    // An empty table may have offset 0 or any position past the head that the image holds; a
    // filled one needs a real offset and 4 bytes for each entry.
    return nCount == 0 ? Ref(nTableAt, nBase, 0) : RefNonZero(nTableAt, nBase, uint64_t{nCount} * 4);
  }

  // Checks the table that a rule describes in its owner, which is the image head (0) at the top
  // level and the entry itself for a nested rule. The whole table is known to fit before an entry
  // is read, and an entry's own references are tested before its sub-table.
  bool Table(const t_TableRule& rule, uint32_t nOwner) const {
    const uint32_t count = m_Image.CountAt(nOwner + rule.nCountAt);
    const uint64_t length = uint64_t{count} * rule.nEntrySize;
    if (count == 0) return Ref(nOwner + rule.nTableAt, 0, 0);
    if (!RefNonZero(nOwner + rule.nTableAt, 0, length)) return false;
    const uint32_t table = Target(nOwner + rule.nTableAt, 0);
    for (uint32_t i = 0; i < count; ++i) {
      const uint32_t entry = table + i * rule.nEntrySize;
      for (uint32_t field : rule.refs)
        if (!Ref(entry + field, 0, 1)) return false;
      if (rule.pSub && !Table(*rule.pSub, entry)) return false;
    }
    return true;
  }

 private:
  const CDataImage& m_Image;
  uint32_t m_nHeadEnd;
};

// Calls visit(offset, length) for each block {u32 length, bytes}; false at
// the first that is not whole, not in 8-byte units, or not past the head.
template <typename Visit>
bool ForEachBlock(const CDataImage& image, uint32_t nCountAt, uint32_t nHeadEnd, Visit visit) {
  // The offset of the first block follows the count; the blocks then lie back to back.
  uint64_t at = image.Read32(nCountAt + 4);
  for (uint32_t i = image.CountAt(nCountAt); i > 0; --i) {
    if (at < nHeadEnd || !image.Holds(at, 4)) return false;
    const uint32_t length = image.Read32(at);
    if (length % kBlockUnit != 0 || !image.Holds(at + 4, length)) return false;
    // A block at 72 with length 16 is visited as (76, 16), and the next one is expected at 92.
    visit(static_cast<uint32_t>(at + 4), length);
    at += 4 + uint64_t{length};
  }
  return true;
}

// The magic and version of a head, whatever its flags say: true when they
// match; otherwise *pResult holds nBadMagic or nBadVersion.
bool HeadMatches(const CDataImage& image, const char* pszMagic, uint16_t nLow, uint16_t nHigh, int nBadMagic,
                 int nBadVersion, int* pResult) {
  if (!image.HasMagic(pszMagic)) {
    *pResult = Refuse(pszMagic, "wrong magic", nBadMagic);
    return false;
  }
  if (image.GetVersion() < nLow || image.GetVersion() > nHigh) {
    *pResult = Refuse(pszMagic, "wrong version", nBadVersion);
    return false;
  }
  return true;
}

// The magic and version of a head: true to go on checking; otherwise
// *pResult holds what the routine returns (the flags of an image checked
// already, nBadMagic or nBadVersion).
bool CheckHead(const CDataImage& image, const char* pszMagic, uint16_t nLow, uint16_t nHigh, int nBadMagic,
               int nBadVersion, int* pResult) {
  // An image already marked must not go through again: its blocks may be plain by now, and a
  // second deciphering would garble them.
  if (image.IsRelocated()) {
    *pResult = image.GetFlags();
    return false;
  }
  return HeadMatches(image, pszMagic, nLow, nHigh, nBadMagic, nBadVersion, pResult);
}

// Describes one file kind as data, so that a single routine serves them all. Offsets are from the
// image start, and the head ends 24 bytes after nDigestAt, where the body begins.
struct t_DigestKind {
  const char* pszMagic;
  uint32_t nDigestAt;  // 20-byte digest, u32 length, then the body
  const char* pszKey;  // the blocks' key; null when the reader deciphers
  std::vector<t_TableRule> tables;
};

// The table inside each 28-byte ATDT entry: its count at 20 and offset at 24 are the entry's last
// two words, and it has 16-byte records with references at 4 and 8.
const t_TableRule kAtdRecords{20, 24, 16, {4, 8}, nullptr};
const t_DigestKind kAtdt{"ATDT", 28, nullptr, {{20, 24, 28, {4, 8}, &kAtdRecords}}};
const t_DigestKind kCpdt{
    "CPDT", 28, nullptr, {{20, 24, 56, {12, 16, 20, 24, 28, 32, 40, 44, 48, 52}, nullptr}}};
const t_DigestKind kCrsd{"CRSD", 28, "fent doy", {{16, 20, 24, {4, 8, 12, 16}, nullptr}}};
const t_DigestKind kIdtb{"IDTB", 48, "morrow quilt", {{16, 20, 8, {4}, nullptr}, {28, 32, 16, {8}, nullptr}}};
const t_DigestKind kNntb{"NNTB", 24, "harbor finch", {{16, 20, 8, {0, 4}, nullptr}}};

bool DigestMatches(const CDataImage& image, uint32_t nDigestAt) {
  // The length word sits between digest and body: with the digest at 28 it is at 48 and the body
  // starts at 52.
  const uint32_t body = nDigestAt + qvk::NSHA1_DIGEST_SIZE + 4;
  const uint32_t length = image.Read32(body - 4);
  if (!image.Holds(body, length)) return false;
  uint8_t digest[qvk::NSHA1_DIGEST_SIZE];
  qvk::NCalcSha1(digest, image.GetData() + body, length);
  return std::memcmp(digest, image.GetData() + nDigestAt, sizeof(digest)) == 0;
}

// The order of steps matters. The head must be whole before the digest in it is compared, and the
// digest is taken over the bytes as stored, so it has to come before deciphering changes them. The
// mark is set last, so a refused image never carries it from here.
int RelocateDigestKind(const t_DigestKind& kind, uint8_t* pImage, uint32_t nSize) {
  CDataImage image(pImage, nSize);
  int result = 0;
  if (!CheckHead(image, kind.pszMagic, 0, 0, 0, 0, &result)) return result;
  const uint32_t headEnd = kind.nDigestAt + qvk::NSHA1_DIGEST_SIZE + 4;
  if (!image.Holds(0, headEnd)) return Refuse(kind.pszMagic, "head cut short");
  if (!DigestMatches(image, kind.nDigestAt)) return Refuse(kind.pszMagic, "digest mismatch");
  const CImageCheck check(image, headEnd);
  for (const t_TableRule& rule : kind.tables)
    if (!check.Table(rule, 0)) return Refuse(kind.pszMagic, "a table or reference outside the image");
  // The block count is at 8 and the offset of the first block at 12.
  if (kind.pszKey && !DecipherImageBlocks(image, 8, headEnd, kind.pszKey)) {
    return Refuse(kind.pszMagic, "an enciphered block outside the image or not whole");
  }
  return image.MarkRelocated();
}

// ANMD head fields and the least each record holds.
constexpr uint32_t kAnmdHeadEnd = 28;
// Each size reaches just past the last field read: a cell has its part count at 4 and its table
// offset at 8, so 12 bytes are enough.
constexpr uint32_t kAnmdCellSize = 12;
constexpr uint32_t kAnmdAnimSize = 16;
constexpr uint32_t kAnmdTrackSize = 24;

// Part offsets count from the cell, not from the image start, hence nCell as the base throughout.
bool CheckAnmdCell(const CDataImage& image, const CImageCheck& check, uint32_t nCell) {
  const uint32_t parts = image.Read32(nCell + 4);
  if (parts > kMaxSubCount || !check.OffsetTable(parts, nCell + 8, nCell)) return false;
  const uint32_t table = check.Target(nCell + 8, nCell);
  for (uint32_t i = 0; i < parts; ++i)
    if (!check.Ref(table + 4 * i, nCell, 1)) return false;
  return true;
}

bool CheckAnmdAnimation(const CDataImage& image, const CImageCheck& check, uint32_t nAnim) {
  const uint32_t tracks = image.Read32(nAnim + 8);
  if (tracks > kMaxSubCount || !check.OffsetTable(tracks, nAnim + 12, nAnim)) return false;
  const uint32_t table = check.Target(nAnim + 12, nAnim);
  for (uint32_t i = 0; i < tracks; ++i) {
    if (!check.Ref(table + 4 * i, nAnim, kAnmdTrackSize)) return false;
    // An entry of 0 names no track; without this skip Target would give the animation itself, to
    // be read as a track.
    if (image.Read32(table + 4 * i) == 0) continue;
    const uint32_t track = check.Target(table + 4 * i, nAnim);
    // The reference at 20 counts from the track, unlike the entry that led here, which counts from
    // the animation.
    if (!check.Ref(track + 20, track, 1)) return false;
  }
  return true;
}

// Each record of a table of u32 offsets (from the image start) is checked by
// visit; an entry of 0 names no record.
template <typename Visit>
bool CheckAnmdTable(const CDataImage& image, const CImageCheck& check, uint32_t nCountAt,
                    uint32_t nRecordSize, Visit visit) {
  // The table's offset is the word after its count. Each record is known to hold nRecordSize bytes
  // before visit reads from it.
  const uint32_t count = image.CountAt(nCountAt);
  if (!check.OffsetTable(count, nCountAt + 4, 0)) return false;
  const uint32_t table = check.Target(nCountAt + 4, 0);
  for (uint32_t i = 0; i < count; ++i) {
    if (!check.Ref(table + 4 * i, 0, nRecordSize)) return false;
    if (image.Read32(table + 4 * i) != 0 && !visit(image, check, check.Target(table + 4 * i, 0)))
      return false;
  }
  return true;
}

// Versions of the kinds without digest.
constexpr uint16_t kAnmdVersion = 1;
constexpr uint16_t kMapdVersion = 3;
constexpr uint16_t kMapiVersion = 5;

// The block offsets start right after the 32-byte head, with their count at 24. A block holds 24
// bytes of fields, its item count at 4, and then the item offsets, which count from the block.
bool CheckMapiBlocks(const CDataImage& image, const CImageCheck& check) {
  const uint32_t blocks = image.CountAt(24);
  if (!image.Holds(32, uint64_t{blocks} * 4)) return false;
  for (uint32_t i = 0; i < blocks; ++i) {
    if (!check.Ref(32 + 4 * i, 0, 24)) return false;
    if (image.Read32(32 + 4 * i) == 0) continue;
    const uint32_t block = check.Target(32 + 4 * i, 0);
    const uint32_t items = image.CountAt(block + 4);
    if (!image.Holds(uint64_t{block} + 24, uint64_t{items} * 4)) return false;
    for (uint32_t j = 0; j < items; ++j)
      if (!check.Ref(block + 24 + 4 * j, block, 1)) return false;
  }
  return true;
}

bool CheckMapiList(const CDataImage& image, const CImageCheck& check) {
  // With 0 at 20 the list at 28 may be missing; any other value makes it required.
  if (image.Read32(20) == 0) return check.Ref(28, 0, 4);
  if (!check.RefNonZero(28, 0, 4)) return false;
  const uint32_t list = check.Target(28, 0);
  // The list opens with its count, and its offsets, unlike those of a block's items, count from
  // the image start.
  const uint32_t count = image.CountAt(list);
  if (!image.Holds(uint64_t{list} + 4, uint64_t{count} * 4)) return false;
  for (uint32_t i = 0; i < count; ++i)
    if (!check.Ref(list + 4 + 4 * i, 0, 1)) return false;
  return true;
}

// Effect-file records and the fields the links go into.
constexpr uint32_t kEffectHeadEnd = 20;
constexpr uint32_t kEffectSize = 32;
constexpr uint32_t kElementSize = 48;
constexpr uint32_t kMinParamSize = 16;
enum : uint16_t { kTagEffect = 1, kTagElement = 2, kTagParam = 3, kTagEnd = 4 };

// The state of a link walk: the records that later ones hang on.
struct t_EffectLinks {
  // Offsets of the records that the next one is chained to; 0 means none yet. A new effect clears
  // the other two, and a new element clears nParam, so children never attach to an earlier parent.
  uint32_t nEffect = 0;   // the current effect
  uint32_t nElement = 0;  // its last element
  uint32_t nParam = 0;    // the element's last parameter
};

// Links one record at nAt; its size, or 0 for a record that breaks the file.
uint32_t LinkEffectRecord(CDataImage& image, t_EffectLinks& links, uint32_t nAt) {
  // Links are offsets from the image start. An effect has its first element at 12 and the next
  // effect at 16; an element has its first parameter at 32 and the next element at 36; a parameter
  // has the next parameter at 12. Each record's own links are zeroed first, so the last of a chain
  // ends in 0.
  switch (image.Read16(nAt)) {
    case kTagEffect:
      if (!image.Holds(nAt, kEffectSize)) return 0;
      image.Write32(nAt + 12, 0);
      image.Write32(nAt + 16, 0);
      // The first effect goes into the head's word at 12, a later one into the link of the effect
      // before it.
      image.Write32(links.nEffect ? links.nEffect + 16 : 12, nAt);
      links = {nAt, 0, 0};
      return kEffectSize;
    case kTagElement:
      if (links.nEffect == 0 || !image.Holds(nAt, kElementSize)) return 0;
      image.Write32(nAt + 32, 0);
      image.Write32(nAt + 36, 0);
      image.Write32(links.nElement ? links.nElement + 36 : links.nEffect + 12, nAt);
      links.nElement = nAt;
      links.nParam = 0;
      return kElementSize;
    case kTagParam: {
      const uint32_t size = image.Read16(nAt + 2);
      // A parameter gives its own size. The minimum keeps the link at 12 inside the record and
      // makes sure the walk moves forward.
      if (links.nElement == 0 || size < kMinParamSize || !image.Holds(nAt, size)) return 0;
      image.Write32(nAt + 12, 0);
      image.Write32(links.nParam ? links.nParam + 12 : links.nElement + 32, nAt);
      links.nParam = nAt;
      return size;
    }
    default:
      return 0;
  }
}

}  // namespace

bool DecipherImageBlocks(CDataImage& image, uint32_t nCountAt, uint32_t nHeadEnd, const char* pszKey) {
  // A first pass only tests the blocks, so a broken block list is refused before a single byte is
  // changed. Deciphering leaves the length words alone, so the second pass takes the same path.
  if (!ForEachBlock(image, nCountAt, nHeadEnd, [](uint32_t, uint32_t) {})) return false;
  qvk::CNBlowFish cipher;
  cipher.SetKeyString(pszKey);
  uint8_t* data = image.GetData();
  return ForEachBlock(image, nCountAt, nHeadEnd, [&](uint32_t at, uint32_t length) {
    cipher.Decrypt(data + at, length, data + at, length);
  });
}

int RelocateAtdtImage(uint8_t* pImage, uint32_t nSize) {
  return RelocateDigestKind(kAtdt, pImage, nSize);
}

int RelocateCpdtImage(uint8_t* pImage, uint32_t nSize) {
  return RelocateDigestKind(kCpdt, pImage, nSize);
}

int RelocateCrsdImage(uint8_t* pImage, uint32_t nSize) {
  return RelocateDigestKind(kCrsd, pImage, nSize);
}

int RelocateIdtbImage(uint8_t* pImage, uint32_t nSize) {
  return RelocateDigestKind(kIdtb, pImage, nSize);
}

int RelocateNntbImage(uint8_t* pImage, uint32_t nSize) {
  return RelocateDigestKind(kNntb, pImage, nSize);
}

int RelocateAnmdImage(uint8_t* pImage, uint32_t nSize) {
  // Answers 1 for a marked image, where the digest kinds return the flags.
  if (CDataImage(pImage, nSize).IsRelocated()) return 1;
  return VerifyAnmdImage(pImage, nSize);
}

int VerifyAnmdImage(uint8_t* pImage, uint32_t nSize) {
  CDataImage image(pImage, nSize);
  int result = 0;
  // Uses HeadMatches, not CheckHead, so that a marked image is checked in full again.
  if (!HeadMatches(image, "ANMD", kAnmdVersion, kAnmdVersion, 0, 0, &result)) return result;
  if (!image.Holds(0, kAnmdHeadEnd)) return Refuse("ANMD", "head cut short");
  const CImageCheck check(image, kAnmdHeadEnd);
  if (!CheckAnmdTable(image, check, 12, kAnmdCellSize, CheckAnmdCell) ||
      !CheckAnmdTable(image, check, 20, kAnmdAnimSize, CheckAnmdAnimation)) {
    return Refuse("ANMD", "a table or reference outside the image");
  }
  image.MarkRelocated();
  return 1;
}

// Only magic and version are tested. Versions 1 and 2 pass; a wrong magic gives -1 and a wrong
// version -2, so a caller can tell them apart.
int CheckBnkdHead(uint8_t* pImage, uint32_t nSize) {
  CDataImage image(pImage, nSize);
  int result = 0;
  if (!CheckHead(image, "BNKD", 1, 2, -1, -2, &result)) return result;
  return image.MarkRelocated();
}

int CheckMapdHead(uint8_t* pImage, uint32_t nSize) {
  CDataImage image(pImage, nSize);
  int result = 0;
  if (!CheckHead(image, "MAPD", kMapdVersion, kMapdVersion, 0, 0, &result)) return result;
  // Two groups of entries share one table from 32 on, with their counts at 24 and 28; the sum is
  // taken in 64 bits so that it cannot wrap.
  const uint64_t entries = uint64_t{image.Read32(24)} + image.Read32(28);
  if (!image.Holds(32, entries * 4)) return Refuse("MAPD", "entry table outside the image");
  return image.MarkRelocated();
}

int RelocateMapiImage(uint8_t* pImage, uint32_t nSize) {
  CDataImage image(pImage, nSize);
  int result = 0;
  if (!CheckHead(image, "MAPI", kMapiVersion, kMapiVersion, 0, 0, &result)) return result;
  const CImageCheck check(image, 32);
  if (!image.Holds(0, 32) || !check.Ref(20, 0, 1) || !CheckMapiBlocks(image, check) ||
      !CheckMapiList(image, check)) {
    return Refuse("MAPI", "a table or reference outside the image");
  }
  return image.MarkRelocated();
}

int LinkEffectTree(uint8_t* pImage, uint32_t nSize) {
  CDataImage image(pImage, nSize);
  if (!image.Holds(0, kEffectHeadEnd)) return Refuse("effect", "head cut short");
  // Cleared first so that a file without effects has an empty chain. Linking again rebuilds the
  // same tree, because tags and sizes are never written.
  image.Write32(12, 0);
  t_EffectLinks links;
  uint32_t at = image.Read32(16);
  // Only an end record makes the walk succeed; running off the image or meeting a broken record is
  // a refusal, and links written before it stay.
  while (at >= kEffectHeadEnd && image.Holds(at, 2)) {
    if (image.Read16(at) == kTagEnd) return 1;
    const uint32_t size = LinkEffectRecord(image, links, at);
    if (size == 0) break;
    at += size;
  }
  return Refuse("effect", "a record out of order, cut short or of an unknown kind");
}

// Searches the records that kAtdRecords describes. The code is byte 3 of a 16-byte record, the
// first match wins, and -1 stands for no table or no match.
int32_t FindAtdRecordByCode(const CDataImage& image, uint32_t nEntry, uint8_t nCode) {
  const uint32_t count = image.CountAt(nEntry + 20);
  const uint32_t table = image.RefAt(nEntry + 24, 0, uint64_t{count} * 16);
  if (table == 0) return -1;
  for (uint32_t i = 0; i < count; ++i)
    if (image.Read8(table + 16 * i + 3) == nCode) return static_cast<int32_t>(i);
  return -1;
}

uint32_t GetMapImageEntry(const CDataImage& image, int32_t i) {
  if (i < 0 || static_cast<uint32_t>(i) >= image.Read32(28)) return 0;
  // Indexes the second group, past the first group's entries: with 10 of those, i = 2 reads the
  // offset at 32 + 4 * 12 = 80.
  const uint64_t at = 32 + 4 * (uint64_t{image.Read32(24)} + static_cast<uint32_t>(i));
  if (!image.Holds(at, 4)) return 0;
  return image.RefAt(static_cast<uint32_t>(at), 0, 4);
}

uint32_t FindMapImageEntry(const CDataImage& image, uint32_t nId) {
  const uint32_t count = image.Read32(28);
  // The id is the first word of an entry. Testing the table position in the condition ends the
  // walk at the image's end, however large the count is.
  for (uint32_t i = 0; i < count && image.Holds(32 + 4 * (uint64_t{image.Read32(24)} + i), 4); ++i) {
    const uint32_t entry = GetMapImageEntry(image, static_cast<int32_t>(i));
    if (entry != 0 && image.Read32(entry) == nId) return entry;
  }
  return 0;
}

// Binary search over 12-byte records with ascending keys at byte 8, after a head with the record
// count at 0 and the highest accepted key at 4. Key 0 gives index 0 without a look at the table.
int32_t FindSortedRecord(const uint8_t* pTable, uint32_t nSize, int32_t nKey) {
  constexpr uint32_t kHead = 12;
  constexpr uint32_t kRecord = 12;
  if (nKey == 0) return 0;
  const CDataImage table(const_cast<uint8_t*>(pTable), nSize);
  const uint32_t n = table.Read32(0);
  if (nKey < 0 || nKey > static_cast<int32_t>(table.Read32(4)) || n == 0) return -1;
  if (!table.Holds(kHead, uint64_t{n} * kRecord)) return -1;
  uint32_t low = 0;
  uint32_t high = n;
  uint32_t index = n / 2;
  for (uint32_t step = 0; step < n; ++step) {
    const int32_t key = static_cast<int32_t>(table.Read32(kHead + index * kRecord + 8));
    if (key == nKey) return static_cast<int32_t>(index);
    if (nKey < key) {
      if (index == high) return static_cast<int32_t>(index);
      high = index;
    } else {
      // The range can shrink no further, so the nearest lower record is the answer: for keys 10,
      // 20, 30 and a wanted 25, the index goes 1, 2, 1 and 1 is returned.
      if (index == low) return static_cast<int32_t>(index);
      low = index;
    }
    index = (low + high) / 2;
  }
  return -1;
}

bool LoadDataImageFile(const char* pszPath, int (*pCheck)(uint8_t*, uint32_t), std::vector<uint8_t>* pBytes) {
  pBytes->clear();
  qvk::CNFile file;
  if (!pszPath || !file.OpenRead(pszPath)) return false;
  const DWORD size = file.GetSize(nullptr);
  // An empty file counts as loaded, with no bytes and without a call of pCheck.
  if (size == 0) return true;
  pBytes->resize(size);
  DWORD got = 0;
  const bool read = file.Read(pBytes->data(), size, &got) && got == size;
  // The mark belongs to images checked in memory; a file that brought it along would make pCheck
  // return early with nothing checked.
  const bool claimed = read && CDataImage(pBytes->data(), size).IsRelocated();
  if (claimed) Refuse(pszPath, "flags of a checked image in a file");
  // Results of 0 and below are refusals, which covers the -1 and -2 of CheckBnkdHead. The bytes
  // are dropped then, so a caller never sees a refused image.
  if (!read || claimed || pCheck(pBytes->data(), size) <= 0) {
    pBytes->clear();
    return false;
  }
  return true;
}
