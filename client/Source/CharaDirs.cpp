/*
 * Turns a vector or an angle into a facing number by finding the eighth of the circle around it.
 */
#include "CharaDirs.h"

#include <cmath>

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kEighthHalf = 0.3926991f;

struct t_DirSector {
  int32_t nDir;
  float fCentre;
};
// Both ends of the circle give left.
constexpr t_DirSector kSectors[] = {{6, 0.0f}, {7, kPi / 4},      {0, kPi / 2},  {1, 3 * kPi / 4}, {2, kPi},
                                    {2, -kPi}, {3, -3 * kPi / 4}, {4, -kPi / 2}, {5, -kPi / 4}};

}  // namespace

int32_t GetDir8FromAngle(float fAngle) {
  // Only one turn is added or removed; atan2 results already lie within range.
  if (fAngle < -kPi)
    fAngle += kTwoPi;
  else if (fAngle > kPi)
    fAngle -= kTwoPi;
  for (const t_DirSector& sector : kSectors)
    if (sector.fCentre - kEighthHalf <= fAngle && fAngle < sector.fCentre + kEighthHalf) return sector.nDir;
  return 6;
}

int32_t GetDir8FromVector(int32_t dx, int32_t dy) {
  // Without this, atan2 would give angle 0 and the facing would be 6.
  if (dx == 0 && dy == 0) return 0;
  return GetDir8FromAngle(std::atan2(static_cast<float>(dy), static_cast<float>(dx)));
}
