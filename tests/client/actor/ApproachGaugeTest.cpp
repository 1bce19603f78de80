#include "ApproachValue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

struct GaugeStep {
  int32_t nShown, nTarget, nStep, nMax, nExpected;
};

// Hand-worked steps: toward the target from either side, never past it, never
// above the maximum, and at both ends of 32 bits without wrapping.
TEST(ApproachGauge, StepsTowardTheTargetWithoutPassingItOrTheMaximum) {
  const GaugeStep steps[] = {
      {0, 100, 1, 100, 1},          {50, 10, 5, 100, 45},     {12, 10, 5, 100, 10},
      {10, 12, 5, 100, 12},         {90, 200, 20, 100, 100},  {30, 30, 1, 100, 30},
      {0, kMin, 1, 100, -1},        {kMin + 1, kMin, 5, 100, kMin},
      {kMin, kMin, 1, 100, kMin},   {kMax - 1, kMax, 5, kMax, kMax},
      {kMax, kMin, kMax, kMax, 0}, {kMin, kMax, kMax, kMax, -1},
  };
  for (const GaugeStep& s : steps) {
    EXPECT_EQ(ApproachGauge(s.nShown, s.nTarget, s.nStep, s.nMax), s.nExpected)
        << s.nShown << " -> " << s.nTarget << " by " << s.nStep << " under " << s.nMax;
  }
}

}  // namespace
