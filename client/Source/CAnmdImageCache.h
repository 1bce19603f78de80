// What the draws read from one sprite-animation image again and again,
// decoded on first use: its cells and its animations' tracks. It belongs to
// the image it was made for and goes with it; slots never move once made,
// so a walk may hold a cell while it decodes others.
#pragma once

#include "CAnmdImage.h"

#include <cstdint>
#include <vector>

class CAnmdImageCache {
 public:
  // The tracks of one animation by position (none at 0 where the table has none).
  struct t_Anim {
    std::vector<t_AnmdTrackRef> tracks;
    // The position of the first track of the id, as CAnmdImage::FindTrack
    // finds it in the image; -1 when none.
    int32_t FindTrack(uint32_t dwId) const;
  };

  explicit CAnmdImageCache(const CAnmdImage& image);

  const t_AnmdCell* FindCell(const CAnmdImage& image, int32_t nIndex);
  // Null when the image has no animation of the index.
  const t_Anim* FindAnim(const CAnmdImage& image, int32_t nIndex);

 private:
  template <class T>
  struct t_Slot {
    bool bRead = false;
    bool bThere = false;
    T value;
  };

  // Claimed counts are bounded by what the image could hold: a table of u32
  // offsets takes 4 bytes an entry, so no more slots than that.
  static size_t SlotCount(uint32_t nClaimed, uint32_t nSize);
  // The slot's value, filled on first use (fill says whether there is one).
  template <class T, class Fill>
  static const T* Take(std::vector<t_Slot<T>>& slots, int32_t nIndex, Fill fill);

  std::vector<t_Slot<t_AnmdCell>> m_Cells;
  std::vector<t_Slot<t_Anim>> m_Anims;
};
