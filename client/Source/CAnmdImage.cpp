/*
 * Reads cells, animations, tracks and keys out of a binary image in which records refer to each
 * other by offset. The getters hand out offsets into the image, and 0 means there is no such
 * record, so a failed lookup can be passed on to the next one. GetAnimKey is the path for
 * playback: it takes the animation's tracks from the cache, turns a time into a key index and
 * reads that key. Indexes and record sizes are checked before a key or part is read.
 */
#include "CAnmdImage.h"

#include "CAnmdImageCache.h"

#include <cstring>
#include <iterator>

namespace {

constexpr uint32_t kCellSize = 12;
constexpr uint32_t kAnimSize = 16;
constexpr uint32_t kTrackSize = 24;
constexpr uint32_t kKeySize = 16;
constexpr uint32_t kHitKeySize = 20;
// The bytes each part type reads.
constexpr uint32_t kPartSizes[] = {38, 12, 12, 26, 11};

// Entry nIndex of a table of u32 offsets {count at nCountAt, table offset at
// nCountAt + 4}; the table and its entries' offsets are taken from nBase.
uint32_t OffsetEntry(const CDataImage& image, uint32_t nBase, uint32_t nCountAt, int64_t nIndex,
                     uint32_t nRecordSize) {
  // GetAnim, with base 0 and nCountAt 20, reads the count at 20 and the table offset at 24; entry
  // 3 is then the offset stored 12 bytes into the table. For tracks and parts the base is the
  // owning record, so their offsets count from that record.
  const uint32_t count = image.CountAt(nBase + nCountAt);
  if (nIndex < 0 || nIndex >= count) return 0;
  // The size is computed in 64 bits because a large count times 4 would wrap in 32.
  const uint32_t table = image.RefAt(nBase + nCountAt + 4, nBase, uint64_t{count} * 4);
  if (table == 0) return 0;
  return image.RefAt(table + 4 * static_cast<uint32_t>(nIndex), nBase, nRecordSize);
}

}  // namespace

// These are defaulted here, where CAnmdImageCache is a complete type, because destroying the cache
// needs its definition.
CAnmdImage::CAnmdImage() = default;
CAnmdImage::CAnmdImage(uint8_t* pImage, uint32_t nSize) : m_Image(pImage, nSize) {}
CAnmdImage::CAnmdImage(CAnmdImage&& other) noexcept = default;
CAnmdImage& CAnmdImage::operator=(CAnmdImage&& other) noexcept = default;
CAnmdImage::~CAnmdImage() = default;

CAnmdImageCache& CAnmdImage::Cache() const {
  // The cache is made on first use, even from const methods and without a lock, so calls must not
  // come from two threads at once.
  if (!m_pCache) m_pCache = std::make_unique<CAnmdImageCache>(*this);
  return *m_pCache;
}

uint32_t CAnmdImage::GetCell(int32_t nIndex) const {
  return OffsetEntry(m_Image, 0, 12, nIndex, kCellSize);
}

uint32_t CAnmdImage::GetAnim(int32_t nIndex) const {
  return OffsetEntry(m_Image, 0, 20, nIndex, kAnimSize);
}

uint32_t CAnmdImage::GetTrack(uint32_t nAnim, int32_t nPos) const {
  if (nAnim == 0) return 0;
  return OffsetEntry(m_Image, nAnim, 8, nPos, kTrackSize);
}

// Returns the position in the animation's table, for use with GetTrack, and not an offset. The
// first track with the id wins.
int32_t CAnmdImage::FindTrack(uint32_t nAnim, uint32_t dwId) const {
  const int32_t count = static_cast<int32_t>(GetTrackCount(nAnim));
  for (int32_t i = 0; i < count; ++i) {
    const uint32_t track = GetTrack(nAnim, i);
    if (track && m_Image.Read32(track + 12) == dwId) return i;
  }
  return -1;
}

uint32_t CAnmdImage::GetPartCount(uint32_t nCell) const {
  return nCell ? m_Image.CountAt(nCell + 4) : 0;
}

float CAnmdImage::ReadFloat(uint32_t nAt) const {
  const uint32_t bits = m_Image.Read32(nAt);
  float value;
  // Copying the bytes reinterprets the bits as a float without breaking the aliasing rules.
  std::memcpy(&value, &bits, sizeof(value));
  return value;
}

t_AnmdCellPart CAnmdImage::GetPart(uint32_t nCell, uint32_t nIndex) const {
  t_AnmdCellPart part;
  // Only the two type bytes are asked for here, as the size of the part is not known before its
  // type.
  const uint32_t at = nCell ? OffsetEntry(m_Image, nCell, 4, nIndex, 2) : 0;
  if (at == 0) return part;
  const uint16_t type = m_Image.Read16(at);
  // The whole part is checked once, so the reads below need no checks of their own: the largest
  // size, 38, ends just after the u16 at 36. A part that fails keeps its default type.
  if (type >= std::size(kPartSizes) || !m_Image.Holds(at, kPartSizes[type])) return part;
  const auto i16 = [&](uint32_t field) { return static_cast<int16_t>(m_Image.Read16(at + field)); };
  const auto u16 = [&](uint32_t field) { return m_Image.Read16(at + field); };
  part.nType = type;
  part.x = i16(4);
  part.y = i16(6);
  switch (type) {
    case ANMD_PART_IMAGE:
      part.fScaleX = ReadFloat(at + 8);
      part.fScaleY = ReadFloat(at + 12);
      part.fRotation = ReadFloat(at + 16);
      part.fAlpha = ReadFloat(at + 20);
      part.nBlend = u16(24);
      part.nSrcLeft = u16(26);
      part.nSrcTop = u16(28);
      part.nWidth = u16(30);
      part.nHeight = u16(32);
      part.nImage = u16(34);
      part.nFlip = u16(36);
      break;
    case ANMD_PART_HIT1:
    case ANMD_PART_HIT2:
      part.nHitWidth = i16(8);
      part.nHitHeight = i16(10);
      break;
    case ANMD_PART_NEST:
      part.fRotation = ReadFloat(at + 8);
      part.fAlpha = ReadFloat(at + 12);
      part.nLayer = u16(16);
      part.nSubType = u16(18);
      part.nRef = u16(20);
      part.nAnim = u16(22);
      part.nFlags = u16(24);
      break;
    default:
      part.nAnimIndex = i16(8);
      part.bLoop = (m_Image.Read8(at + 10) & 1) != 0;
      break;
  }
  return part;
}

const t_AnmdCell* CAnmdImage::FindCell(int32_t nIndex) const {
  return Cache().FindCell(*this, nIndex);
}

// nPartCount keeps the claimed count even when the part table is missing and parts stays empty, so
// loops over the parts must go by the size of parts.
t_AnmdCell CAnmdImage::DecodeCell(uint32_t nCell) const {
  t_AnmdCell cell;
  cell.x = GetCellX(nCell);
  cell.y = GetCellY(nCell);
  cell.nPartCount = GetPartCount(nCell);
  // Without its table every part is none: nothing to keep, however many are claimed.
  if (m_Image.RefAt(nCell + 8, nCell, uint64_t{cell.nPartCount} * 4) == 0) return cell;
  cell.parts.reserve(cell.nPartCount);
  // An unreadable part is stored as a default one and not skipped, which keeps each part at its
  // own index.
  for (uint32_t i = 0; i < cell.nPartCount; ++i) cell.parts.push_back(GetPart(nCell, i));
  return cell;
}

t_AnmdTrack CAnmdImage::ReadTrack(uint32_t nTrack) const {
  t_AnmdTrack track;
  if (nTrack == 0 || !m_Image.Holds(nTrack, kTrackSize)) return track;
  track.nType = m_Image.Read16(nTrack);
  track.nStride = m_Image.Read16(nTrack + 2);
  track.nLength = static_cast<int32_t>(m_Image.Read32(nTrack + 4));
  track.dwFlags = m_Image.Read32(nTrack + 8);
  track.dwId = m_Image.Read32(nTrack + 12);
  track.nKeyCount = m_Image.Read16(nTrack + 16);
  track.nLoopStart = m_Image.Read16(nTrack + 18);
  return track;
}

// Reads the track header once, so that a search over many keys need not decode it again.
t_AnmdTrackRef CAnmdImage::RefTrack(uint32_t nTrack) const {
  t_AnmdTrackRef ref;
  if (nTrack == 0) return ref;
  ref.nAt = nTrack;
  ref.track = ReadTrack(nTrack);
  // The key offset counts from the track. No size is asked for here because KeyAt checks each key
  // by itself.
  ref.nFirstKey = m_Image.RefAt(nTrack + 20, nTrack, 0);
  return ref;
}

bool CAnmdImage::GetKey(uint32_t nTrack, int32_t nIndex, t_AnmdKey* pKey) const {
  return ReadKey(RefTrack(nTrack), nIndex, pKey);
}

uint64_t CAnmdImage::KeyAt(const t_AnmdTrackRef& ref, int32_t nIndex) const {
  const t_AnmdTrack& track = ref.track;
  if (nIndex < 0 || nIndex >= track.nKeyCount || ref.nFirstKey == 0) return 0;
  // The stride comes from the track, so keys may lie further apart than the bytes read from them.
  // With the first key at 1000 and a stride of 20, key 3 is at 1060. The sum is made in 64 bits so
  // that it cannot wrap back into the image.
  const uint64_t at = uint64_t{ref.nFirstKey} + uint64_t{track.nStride} * static_cast<uint32_t>(nIndex);
  return m_Image.Holds(at, track.nType == 1 ? kHitKeySize : kKeySize) ? at : 0;
}

bool CAnmdImage::ReadKey(const t_AnmdTrackRef& ref, int32_t nIndex, t_AnmdKey* pKey) const {
  const uint64_t at = KeyAt(ref, nIndex);
  // On failure pKey is left as it was.
  if (at == 0) return false;
  const bool hit = ref.track.nType == 1;
  pKey->nStart = static_cast<int32_t>(m_Image.Read32(at));
  pKey->x = static_cast<int16_t>(m_Image.Read16(at + 8));
  pKey->y = static_cast<int16_t>(m_Image.Read16(at + 10));
  pKey->nCell = m_Image.Read32(at + 12);
  // Tracks of other types have only 16 checked bytes per key, so the hit fields are not read for
  // them.
  pKey->nHit = hit ? static_cast<int16_t>(m_Image.Read16(at + 16)) : 0;
  pKey->nFacing = hit ? m_Image.Read16(at + 18) : 0;
  return true;
}

bool CAnmdImage::KeyStart(const t_AnmdTrackRef& ref, int32_t nIndex, int32_t* pStart) const {
  const uint64_t at = KeyAt(ref, nIndex);
  if (at == 0) return false;
  *pStart = static_cast<int32_t>(m_Image.Read32(at));
  return true;
}

// Binary search for the last key that starts at or before t; the starts must ascend. With starts
// 0, 10, 20, 30 and t = 25 it probes key 2, then 3, then 2 again, which is now the lower bound and
// is returned. Time 0 gives key 0 whatever its start.
int32_t CAnmdImage::SearchKey(const t_AnmdTrackRef& ref, int64_t t) const {
  const t_AnmdTrack& track = ref.track;
  const int32_t n = track.nKeyCount;
  if (t == 0) return n > 0 ? 0 : -1;
  if (t < 0 || t > track.nLength || n == 0) return -1;
  if (n == 1) return 0;
  int32_t low = 0, high = n, index = n / 2;
  // The step limit ends the search even when the starts are out of order.
  for (int32_t step = 0; step < n; ++step) {
    int32_t start = 0;
    if (!KeyStart(ref, index, &start)) return -1;
    if (start == t) return index;
    if (t < start) {
      if (index == high) return index;
      high = index;
    } else {
      if (index == low) return index;
      low = index;
    }
    index = (low + high) / 2;
  }
  return -1;
}

int32_t CAnmdImage::LoopedKeyAt(const t_AnmdTrackRef& ref, int32_t nTime) const {
  const t_AnmdTrack& track = ref.track;
  // This also keeps the remainder below from dividing by zero.
  if (track.nLength == 0) return track.nKeyCount > 0 ? 0 : -1;
  const int64_t length = track.nLength;
  int64_t local = nTime % length;
  // nLoopStart is a key index, and s is that key's start time. The first pass plays the full
  // length, later ones only from s to the end: with length 100 and s = 40, time 130 gives 30 % 60
  // + 40 = 70. With nLoopStart 0 the whole track repeats, and 130 gives 30.
  if (track.nLoopStart != 0 && nTime >= length) {
    int32_t s = 0;
    if (!KeyStart(ref, track.nLoopStart, &s)) return -1;
    // A loop span of zero (or less) repeats nothing: no key.
    if (length - s <= 0) return -1;
    local = (nTime - length) % (length - s) + s;
  }
  const int32_t key = SearchKey(ref, local);
  return key < track.nKeyCount ? key : -1;
}

int32_t CAnmdImage::FindKeyAt(uint32_t nTrack, int32_t nTime, bool bLoop) const {
  return FindKeyIn(RefTrack(nTrack), nTime, bLoop);
}

int32_t CAnmdImage::FindKeyIn(const t_AnmdTrackRef& ref, int32_t nTime, bool bLoop) const {
  if (ref.nAt == 0 || nTime < 0) return -1;
  if (bLoop || ref.track.Loops()) return LoopedKeyAt(ref, nTime);
  // A track that does not loop holds its last key after the end; without keys this is -1, which
  // means no key.
  if (nTime >= ref.track.nLength) return static_cast<int32_t>(ref.track.nKeyCount) - 1;
  return SearchKey(ref, nTime);
}

bool CAnmdImage::GetAnimKey(int32_t nAnim, int32_t nTrackId, int32_t nTime, bool bLoop, t_AnmdKey* pKey,
                            uint16_t* pType) const {
  const CAnmdImageCache::t_Anim* anim = Cache().FindAnim(*this, nAnim);
  if (!anim) return false;
  // A track id of -1 takes the first track whatever its id.
  const int32_t position = nTrackId == -1 ? 0 : anim->FindTrack(static_cast<uint32_t>(nTrackId));
  if (position < 0 || static_cast<size_t>(position) >= anim->tracks.size()) return false;
  const t_AnmdTrackRef& ref = anim->tracks[position];
  // A key index of -1 from the search needs no test of its own, as ReadKey refuses it. pType is
  // written only on success.
  if (ref.nAt == 0 || !ReadKey(ref, FindKeyIn(ref, nTime, bLoop), pKey)) return false;
  *pType = ref.track.nType;
  return true;
}
