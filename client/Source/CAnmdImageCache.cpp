/*
 * Decodes cells and animation track lists on first request and hands out pointers to the kept
 * results. Both finders go through Take, which runs the given lambda once per slot and remembers a
 * miss as well as a hit. The constructor fixes the slot counts, and nothing resizes those vectors
 * later.
 */
#include "CAnmdImageCache.h"

#include "SprMatrix.h"

#include <algorithm>

size_t CAnmdImageCache::SlotCount(uint32_t nClaimed, uint32_t nSize) {
  // For a 400-byte image claiming 1000 cells this gives min(1000, 100) = 100 slots.
  return std::min<size_t>(nClaimed, nSize / 4);
}

template <class T, class Fill>
const T* CAnmdImageCache::Take(std::vector<t_Slot<T>>& slots, int32_t nIndex, Fill fill) {
  if (nIndex < 0 || static_cast<size_t>(nIndex) >= slots.size()) return nullptr;
  t_Slot<T>& slot = slots[nIndex];
  if (!slot.bRead) {
    // Set before the outcome is known, so a record that is not there is not searched for again.
    slot.bRead = true;
    slot.bThere = fill(slot.value);
  }
  return slot.bThere ? &slot.value : nullptr;
}

int32_t CAnmdImageCache::t_Anim::FindTrack(uint32_t dwId) const {
  // An entry with nAt 0 holds no track, so its id must not count as a match.
  for (size_t i = 0; i < tracks.size(); ++i)
    if (tracks[i].nAt != 0 && tracks[i].track.dwId == dwId) return static_cast<int32_t>(i);
  return -1;
}

CAnmdImageCache::CAnmdImageCache(const CAnmdImage& image)
    : m_Cells(SlotCount(image.GetCellCount(), image.GetSize())),
      m_Anims(SlotCount(image.GetAnimCount(), image.GetSize())) {}

const t_AnmdCell* CAnmdImageCache::FindCell(const CAnmdImage& image, int32_t nIndex) {
  return Take(m_Cells, nIndex, [&](t_AnmdCell& value) {
    const uint32_t cell = image.GetCell(nIndex);
    if (cell == 0) return false;
    value = image.DecodeCell(cell);
    for (const t_AnmdCellPart& part : value.parts)
      value.placed.push_back(SprPartPlaced(part, value.x, value.y, 1.0f));
    return true;
  });
}

const CAnmdImageCache::t_Anim* CAnmdImageCache::FindAnim(const CAnmdImage& image, int32_t nIndex) {
  return Take(m_Anims, nIndex, [&](t_Anim& value) {
    const uint32_t anim = image.GetAnim(nIndex);
    if (anim == 0) return false;
    value.tracks.resize(SlotCount(image.GetTrackCount(anim), image.GetSize()));
    for (size_t i = 0; i < value.tracks.size(); ++i)
      value.tracks[i] = image.RefTrack(image.GetTrack(anim, static_cast<int32_t>(i)));
    return true;
  });
}
