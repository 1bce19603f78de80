// The regions a sprite-animation frame covers, with the bounding rectangle
// of each kind and the hit value and facing of the frame's hit key; the
// actor code tests points against them.
#pragma once

#include "CSprHitRegion.h"

#include <cstdint>
#include <vector>

class CSprHitRegionList {
 public:
  // Append a region; the kind's bounding rectangle grows (kinds 1, 2, 4).
  bool AddRect(uint16_t nKind, const t_RectF& rect);
  bool AddQuad(uint16_t nKind, const CSprHitRegion::t_Quad& quad);
  void FreeShapes();
  // Empties the list: bounds zero, hit value 0, facing -1.
  void Reset();
  // True when the point lies in a region whose kind is in the mask.
  bool HitTest(uint32_t dwMask, float x, float y) const;
  // After a collection: bounds and rectangles normalised, quadrilaterals
  // made rectangles.
  void Finish();

  const std::vector<CSprHitRegion>& GetRegions() const { return m_Regions; }
  // The bounding rectangle of kind 1, 2 or 4; null for another kind.
  const t_RectF* GetBounds(uint16_t nKind) const;
  int16_t m_nHitValue = 0;
  int16_t m_nFacing = -1;

 private:
  t_RectF* Bounds(uint16_t nKind);
  void Add(const CSprHitRegion& region);

  std::vector<CSprHitRegion> m_Regions;
  t_RectF m_Bounds[3];
};
