/*
 * Checks how a key track turns a time into one or two values written through pointers, held from
 * key to key or interpolated, looping or not. Targets are set before the keys because SetKeys
 * already writes the first key's values.
 */
#include <gtest/gtest.h>

#include "CKeyTrack.h"

namespace {

// The stepping source track of the escape gauge's mark: held keys every 2
// frames, looping over 8.
const t_KeyFrame kSteps[] = {{0, 0, 0, 0}, {2, 0, 0, 8}, {4, 0, 0, 16}, {6, 0, 0, 24}, {8, 0, 0, 0}};
// One turn over 180 frames, interpolated.
const t_KeyFrame kTurn[] = {{0, 1, 0, 0}, {180, 1, 6.2831855f, 0}};

TEST(KeyTrack, HeldKeysStepAndRepeat) {
  float x = -1, y = -1;
  CKeyTrack track;
  track.SetTargets(&x, &y);
  track.SetKeys(kSteps, 5, KEYTRACK_LOOP);
  EXPECT_EQ(y, 0.0f) << "the first key is written at once";
  const struct {
    float time, y;
  } cases[] = {{0, 0},     {1.9f, 0}, {2, 8}, {3.5f, 8},  {4, 16},
               {7.9f, 24}, {8, 0},    {9, 0}, {10.5f, 8}, {31, 24}};
  // Times past 8 wrap: 10.5 becomes 2.5, where the key at 2 holds 8, and 31 becomes 7, where the
  // key at 6 holds 24.
  for (const auto& c : cases) {
    track.Evaluate(c.time);
    EXPECT_EQ(y, c.y) << "time " << c.time;
  }
}

TEST(KeyTrack, LinearKeysInterpolate) {
  float angle = -1;
  CKeyTrack track;
  track.SetTargets(&angle, nullptr);
  track.SetKeys(kTurn, 2, KEYTRACK_LOOP);
  for (float t : {0.0f, 45.0f, 90.0f, 179.0f}) {
    track.Evaluate(t);
    EXPECT_NEAR(angle, 6.2831855f * t / 180.0f, 1e-5) << t;
  }
  // 270 wraps to 90, half of the 180 frames and so half a turn.
  track.Evaluate(270.0f);
  EXPECT_NEAR(angle, 6.2831855f / 2, 1e-5) << "looped";
  CKeyTrack once;
  once.SetTargets(&angle, nullptr);
  once.SetKeys(kTurn, 2, 0);
  once.Evaluate(200.0f);
  EXPECT_FLOAT_EQ(angle, 6.2831855f) << "not looping: the last key past the end";
}

TEST(KeyTrack, KeysMustRiseFromZero) {
  float value = -1;
  CKeyTrack track;
  track.SetTargets(&value, nullptr);
  const t_KeyFrame same[] = {{0, 1, 5, 0}, {0, 1, 9, 0}, {10, 1, 20, 0}};
  // The second key does not rise above time 0, so the list stops there and the key at 10 is
  // dropped too.
  track.SetKeys(same, 3, KEYTRACK_LOOP);
  EXPECT_EQ(track.GetKeyCount(), 1u) << "a key at the same time ends the list";
  value = -1;
  track.Evaluate(5);
  EXPECT_EQ(value, -1.0f) << "one key never writes again";
  const t_KeyFrame negative[] = {{-1, 1, 7, 0}, {4, 1, 8, 0}};
  track.SetKeys(negative, 2, 0);
  EXPECT_EQ(track.GetKeyCount(), 0u);
  EXPECT_EQ(value, 7.0f) << "the first given key is written even when refused";
}

}  // namespace
