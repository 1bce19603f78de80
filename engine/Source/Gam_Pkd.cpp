/*
 * Checks and opens a PKDF archive held in memory, working on the image in place. FixUp tests the
 * head, the digest of the area behind it and the bounds of tables, names and members. Open starts
 * with FixUp, deciphers the blocks if the head asks for it, and then compares each entry with its
 * own digest. The entry getters check the index and the table themselves and return null or 0 when
 * either is out of bounds.
 */
#include "Gam_Pkd.h"

#include <cstring>

#include "Sys_CNBlowFish.h"
#include "Sys_CustomAssert.h"
#include "Sys_ExLogFile.h"
#include "Sys_NSha1.h"

namespace qvk {

namespace {

// Header fields.
constexpr uint32_t kOfsVersion = 4;
constexpr uint32_t kOfsFlags = 6;
constexpr uint32_t kOfsCipher = 8;
constexpr uint32_t kOfsBlockCount = 12;
constexpr uint32_t kOfsFirstBlock = 16;
constexpr uint32_t kOfsFurtherTable = 24;
constexpr uint32_t kOfsEntryCount = 28;
constexpr uint32_t kOfsEntryTable = 32;
constexpr uint32_t kOfsDigest = 36;
constexpr uint32_t kOfsDigestLength = 56;
// Entry fields.
constexpr uint32_t kEntryName = 0;
constexpr uint32_t kEntryData = 4;
constexpr uint32_t kEntrySize = 8;
constexpr uint32_t kEntryDigest = 12;

constexpr uint8_t kFixedUp = 1;

bool Refuse(const char* reason) {
  NASSERT(0);
  if (CNLogFile* log = NGetGlobalLog()) log->Printf("PKDF archive refused: %s", reason);
  return false;
}

// A count stored as a signed number; none when below 1.
uint32_t Count(uint32_t stored) {
  return static_cast<int32_t>(stored) > 0 ? stored : 0;
}

}  // namespace

// Builds a little-endian value byte by byte, so alignment and host byte order do not matter. There
// is no bounds check here; the caller must know that 4 bytes are present.
uint32_t CNPkdImage::Read32(uint32_t nOffset) const {
  const uint8_t* p = m_pImage + nOffset;
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

bool CNPkdImage::IsValidHead() const {
  // The size test comes before the reads of the magic and the version, which need a whole head.
  return m_pImage && m_nSize >= NPKD_HEAD_SIZE && std::memcmp(m_pImage, "PKDF", 4) == 0 &&
         m_pImage[kOfsVersion] == 0 && m_pImage[kOfsVersion + 1] == 0;
}

bool CNPkdImage::IsFixedUp() const {
  return (m_pImage[kOfsFlags] & kFixedUp) != 0;
}

bool CNPkdImage::IsEnciphered() const {
  return (Read32(kOfsCipher) & 1) != 0;
}

uint32_t CNPkdImage::GetEntryCount() const {
  return Count(Read32(kOfsEntryCount));
}

bool CNPkdImage::HoldsEntryTable() const {
  // Multiplied in 64 bits, since a large count could wrap a 32-bit product and pass the test.
  return Holds(Read32(kOfsEntryTable), static_cast<uint64_t>(GetEntryCount()) * NPKD_ENTRY_SIZE);
}

// Needs an index below GetEntryCount and a table that HoldsEntryTable has accepted; the callers
// test both first.
uint32_t CNPkdImage::EntryField(uint32_t nIndex, uint32_t nField) const {
  return Read32(Read32(kOfsEntryTable) + nIndex * NPKD_ENTRY_SIZE + nField);
}

const char* CNPkdImage::GetEntryName(uint32_t nIndex) const {
  if (nIndex >= GetEntryCount() || !HoldsEntryTable()) return nullptr;
  const uint32_t at = EntryField(nIndex, kEntryName);
  // The terminating zero must lie before the end of the image, or reading the name would run past
  // it.
  if (at >= m_nSize || !std::memchr(m_pImage + at, 0, m_nSize - at)) return nullptr;
  return reinterpret_cast<const char*>(m_pImage + at);
}

uint32_t CNPkdImage::GetEntryDataOffset(uint32_t nIndex) const {
  return nIndex < GetEntryCount() && HoldsEntryTable() ? EntryField(nIndex, kEntryData) : 0;
}

uint32_t CNPkdImage::GetEntryDataSize(uint32_t nIndex) const {
  return nIndex < GetEntryCount() && HoldsEntryTable() ? EntryField(nIndex, kEntrySize) : 0;
}

const uint8_t* CNPkdImage::GetEntryData(uint32_t nIndex) const {
  const uint32_t at = GetEntryDataOffset(nIndex);
  // Offset 0 means no data, and is also what GetEntryDataOffset returns for a bad index.
  if (at == 0 || !Holds(at, GetEntryDataSize(nIndex))) return nullptr;
  return m_pImage + at;
}

bool CNPkdImage::CheckEntryDigest(uint32_t nIndex) const {
  if (nIndex >= GetEntryCount() || !HoldsEntryTable()) return false;
  const uint8_t* data = GetEntryData(nIndex);
  // A null pointer with a nonzero offset means the data runs past the image. With offset 0 the
  // digest is taken over no bytes, so the entry has to store the digest of empty data.
  if (!data && GetEntryDataOffset(nIndex) != 0) return false;
  uint8_t digest[NSHA1_DIGEST_SIZE];
  NCalcSha1(digest, data, data ? GetEntryDataSize(nIndex) : 0);
  const uint32_t at = Read32(kOfsEntryTable) + nIndex * NPKD_ENTRY_SIZE + kEntryDigest;
  return std::memcmp(digest, m_pImage + at, NSHA1_DIGEST_SIZE) == 0;
}

// Blocks lie end to end, each a 4-byte size followed by its bytes: a block at 100 with size 24
// puts the next at 128. The walk returns false at the first block that does not fit, after
// visiting those before it.
template <typename Visit>
bool CNPkdImage::ForEachBlock(Visit visit) const {
  // Kept in 64 bits so that adding sizes cannot wrap back into the image.
  uint64_t at = Read32(kOfsFirstBlock);
  for (uint32_t i = Count(Read32(kOfsBlockCount)); i > 0; --i) {
    if (!Holds(at, 4)) return false;
    const uint32_t size = Read32(static_cast<uint32_t>(at));
    if (!Holds(at + 4, size)) return false;
    visit(m_pImage + at + 4, size);
    at += 4 + static_cast<uint64_t>(size);
  }
  return true;
}

// A walk that changes nothing, used to prove the bounds before any block is deciphered.
bool CNPkdImage::HoldsBlocks() const {
  return ForEachBlock([](uint8_t*, uint32_t) {});
}

bool CNPkdImage::HoldsNames() const {
  for (uint32_t i = 0; i < GetEntryCount(); ++i) {
    if (!GetEntryName(i)) return false;
  }
  return true;
}

bool CNPkdImage::CheckLayout(bool bDataInside) const {
  if (!HoldsEntryTable()) return false;
  const uint32_t further = Read32(kOfsFurtherTable);
  if (further != 0 && further >= m_nSize) return false;
  if (IsEnciphered() && !HoldsBlocks()) return false;
  if (!HoldsNames()) return false;
  for (uint32_t i = 0; bDataInside && i < GetEntryCount(); ++i) {
    if (GetEntryDataOffset(i) != 0 && !GetEntryData(i)) return false;
  }
  return true;
}

bool CNPkdImage::FixUp() {
  NASSERT(m_pImage != 0);
  if (!m_pImage) return false;
  if (!IsValidHead()) return Refuse("wrong magic or version");
  // This digest covers the bytes as stored, and DecipherBlocks rewrites them in place, so it is
  // compared only while the flag is clear. The layout is checked on every call.
  if (!IsFixedUp()) {
    const uint32_t length = Read32(kOfsDigestLength);
    if (!Holds(NPKD_HEAD_SIZE, length)) return Refuse("digested area past the end");
    uint8_t digest[NSHA1_DIGEST_SIZE];
    NCalcSha1(digest, m_pImage + NPKD_HEAD_SIZE, length);
    if (std::memcmp(digest, m_pImage + kOfsDigest, NSHA1_DIGEST_SIZE) != 0) return Refuse("digest differs");
  }
  if (!CheckLayout(true)) return Refuse("a table, name, block or member lies past the end");
  // Set after the checks have passed, so a refused image is not marked by this call.
  m_pImage[kOfsFlags] |= kFixedUp;
  return true;
}

bool CNPkdImage::DecipherBlocks(const CNBlowFish& key) {
  // A block that is not whole 8-byte blocks stays as it is (Decrypt reports it).
  return !IsEnciphered() ||
         ForEachBlock([&](uint8_t* block, uint32_t size) { key.Decrypt(block, size, block, size); });
}

uint32_t CNPkdImage::Open(const char* pszKey) {
  if (!FixUp()) return NPKD_FAIL_HEAD;
  if (IsEnciphered()) {
    CNBlowFish key;
    // A key that cannot be set is reported with the same code as a bad head.
    if (!key.SetKeyString(pszKey) || !DecipherBlocks(key)) return NPKD_FAIL_HEAD;
    // A name inside a block must still end inside the image once deciphered.
    if (!HoldsNames()) {
      Refuse("a member name runs past the end once deciphered");
      return NPKD_FAIL_HEAD;
    }
  }
  uint32_t failure = NPKD_FAIL_NONE;
  // Runs after deciphering, so the entry digests are those of plain data. One mismatch does not
  // end the loop: each differing entry is logged and the result becomes NPKD_FAIL_DIGEST.
  for (uint32_t i = 0; i < GetEntryCount(); ++i) {
    if (!CheckEntryDigest(i)) {
      if (CNLogFile* log = NGetGlobalLog())
        log->Printf("PKDF member %s differs from its digest", GetEntryName(i));
      failure = NPKD_FAIL_DIGEST;
    }
  }
  return failure;
}

}  // namespace qvk
