// The growth-point bar of the growth item information window: the bar of
// ui\image\grow_00.tga with three cells for the point ranges [0, 100),
// [100, 200) and [200, 300), full or filled from the left.
#pragma once

#include "CGWBase.h"

class CGWGrowthMeter : public CGWBase {
 public:
  enum : uint32_t { kBarImage = 100, kPartImage = 101, kFullImage = 102 };

  int OnCreate(const CGWCreateParams* params) override;
  int DrawSkinBackground(CGWDrawContext* ctx) override;

  void SetPoints(int nPoints) { m_nPoints = nPoints; }
  int Points() const { return m_nPoints; }

 private:
  int m_nPoints = 0;
};
