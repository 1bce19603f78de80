#include "CAnmdImageCache.h"

#include "SprMatrix.h"

#include <algorithm>

size_t CAnmdImageCache::SlotCount(uint32_t nClaimed, uint32_t nSize) {
  return std::min<size_t>(nClaimed, nSize / 4);
}

CAnmdImageCache::CAnmdImageCache(const CAnmdImage& image)
    : m_Cells(SlotCount(image.GetCellCount(), image.GetSize())),
      m_Anims(SlotCount(image.GetAnimCount(), image.GetSize())) {}

const t_AnmdCell* CAnmdImageCache::FindCell(const CAnmdImage& image, int32_t nIndex) {
  if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_Cells.size()) return nullptr;
  t_Slot<t_AnmdCell>& slot = m_Cells[nIndex];
  if (!slot.bRead) {
    const uint32_t cell = image.GetCell(nIndex);
    slot.bRead = true;
    slot.bThere = cell != 0;
    if (slot.bThere) slot.value = image.DecodeCell(cell);
    for (const t_AnmdCellPart& part : slot.value.parts)
      slot.value.placed.push_back(SprPartPlaced(part, slot.value.x, slot.value.y, 1.0f));
  }
  return slot.bThere ? &slot.value : nullptr;
}

const CAnmdImageCache::t_Anim* CAnmdImageCache::FindAnim(const CAnmdImage& image, int32_t nIndex) {
  if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_Anims.size()) return nullptr;
  t_Slot<t_Anim>& slot = m_Anims[nIndex];
  if (!slot.bRead) {
    const uint32_t anim = image.GetAnim(nIndex);
    slot.bRead = true;
    slot.bThere = anim != 0;
    if (slot.bThere) {
      slot.value.tracks.resize(SlotCount(image.GetTrackCount(anim), image.GetSize()));
      for (size_t i = 0; i < slot.value.tracks.size(); ++i)
        slot.value.tracks[i] = image.RefTrack(image.GetTrack(anim, static_cast<int32_t>(i)));
    }
  }
  return slot.bThere ? &slot.value : nullptr;
}
