// Key tracks against values worked out by hand from the one track rule, and
// the run-time parameters' set-up from their sources.
#include <gtest/gtest.h>

#include "Effect/CEffectParam_Circle.h"
#include "Effect/CEffectParam_Particle.h"
#include "Effect/CEffectParam_Poly.h"
#include "Effect/CEffectParam_SprAnim.h"
#include "Effect/CEffectParam_Sprite.h"
#include "Effect/CEffectParam_System.h"
#include "Effect/CEffectSrcParam_Circle.h"
#include "Effect/CEffectSrcParam_Particle.h"
#include "Effect/CEffectSrcParam_Poly.h"
#include "Effect/CEffectSrcParam_SprAnim.h"
#include "Effect/CEffectSrcParam_Sprite.h"
#include "Effect/CEffectSrcParam_System.h"
#include "Effect/EffectTrack.h"

#include <climits>
#include <vector>

namespace {

using Track = std::vector<t_EffectKeyF>;

// Returns the value at one frame. A false result from EvalTrack leaves v at -12345, a value the
// tests here do not expect, so the caller's comparison fails too. The check is EXPECT because
// ASSERT returns without a value and cannot be used in a function returning float.
float At(const Track& track, int32_t t, bool repeat) {
  float v = -12345.0f;
  EXPECT_TRUE(EvalTrack(track, t, repeat, &v));
  return v;
}

TEST(EffectTrack, InterpolatesHoldsAndRepeats) {
  // The third field of a key is 1 to interpolate toward the next key and 0 to hold. This track
  // rises 10 per frame. Repeating has a period of the last key's frame plus one, here 11, so t 16
  // reads frame 5, t 11 reads frame 0 and t 21 still reads the end value at frame 10.
  const Track track = {{0, 0.0f, 1}, {10, 100.0f, 0}};
  struct Case {
    int32_t t;
    bool repeat;
    float value;
  } cases[] = {
      {0, false, 0.0f},    {5, false, 50.0f},    {9, false, 90.0f}, {10, false, 100.0f},
      {15, false, 100.0f}, {500, false, 100.0f}, {16, true, 50.0f}, {11, true, 0.0f},
      {21, true, 100.0f},  {-3, false, -30.0f},  // before the track: key 0, extrapolated
  };
  for (const Case& c : cases)
    EXPECT_EQ(At(track, c.t, c.repeat), c.value) << "t " << c.t << " repeat " << c.repeat;
}

TEST(EffectTrack, BeforeTheFirstKey) {
  // Key 0 holds: its own value; key 0 interpolates: extrapolated from it toward key 1.
  EXPECT_EQ(At({{10, 7.0f, 0}, {20, 30.0f, 0}}, 5, false), 7.0f);
  EXPECT_EQ(At({{10, 10.0f, 1}, {20, 30.0f, 0}}, 5, false), 0.0f);  // 10 + 20 / 10 x (5 - 10)
  // A third key changes nothing before the track: the slope still comes from keys 0 and 1 alone,
  // so the result equals the two-key case.
  EXPECT_EQ(At({{10, 10.0f, 1}, {20, 30.0f, 1}, {30, 0.0f, 0}}, 5, false), 0.0f);
  // Halfway through the second span, from 30 at frame 20 to 0 at frame 30.
  EXPECT_EQ(At({{10, 10.0f, 1}, {20, 30.0f, 1}, {30, 0.0f, 0}}, 25, false), 15.0f);
}

TEST(EffectTrack, EndsAndEmptyTracks) {
  // With no following key there is no span to interpolate over, so the mode of the last key has no
  // effect.
  EXPECT_EQ(At({{4, 9.0f, 1}}, 100, false), 9.0f) << "an interpolating last key holds";
  EXPECT_EQ(At({{0, 3.0f, 1}}, 77, true), 3.0f) << "last key at frame 0 with repeat: always key 0";
  EXPECT_EQ(At({{0, 3.0f, 1}}, 77, false), 3.0f);
  // An empty track reports false and must not write the output, so a caller can set its default
  // first and ignore the failure.
  float untouched = 42.0f;
  EXPECT_FALSE(EvalTrack(Track{}, 3, false, &untouched));
  EXPECT_EQ(untouched, 42.0f) << "the caller keeps its own value";
}

// Key frames anywhere in 32 bits: the frames between two keys and since the
// first are reckoned without wrapping.
TEST(EffectTrack, KeysAtTheEndsOf32Bits) {
  // 100 / (30 + 2^31) x (2^31 - 2): just under 100.
  EXPECT_NEAR(At({{INT32_MIN, 0.0f, 1}, {30, 100.0f, 0}}, -2, false), 100.0f, 1e-3f);
  // Both keys share a frame, so the slope would divide by zero frames. The value of key 0 is
  // expected without extrapolation, though its mode is to interpolate and t lies before it.
  EXPECT_EQ(At({{INT32_MAX, 10.0f, 1}, {INT32_MAX, 20.0f, 0}}, -5, false), 10.0f) << "no frames between";
  // The last frame plus one is 0 here, which cannot serve as a repeat period; the single key's
  // value is expected instead of a remainder by zero.
  EXPECT_EQ(At({{-1, 4.0f, 0}}, 7, true), 4.0f) << "a repeating track that ends before frame 0";
}

// Compares the lookup with a plain scan for the last key at or before t, for one to nine keys at
// frames 2, 5, 8 and so on. The gaps of three put times on a key, just after one and just before
// the next.
TEST(EffectTrack, FindKeyAtFrameMatchesTheRuleForEveryLength) {
  for (size_t n = 1; n <= 9; ++n) {
    Track track;
    for (size_t i = 0; i < n; ++i) track.push_back({static_cast<int32_t>(3 * i + 2), 0.0f, 0});
    // The last key sits at frame 3n - 1, so the times run from four frames before the first key to
    // four frames past the last.
    for (int32_t t = -2; t < static_cast<int32_t>(3 * n + 4); ++t) {
      // Starting from 0 sets the rule for times before the first key: they give key 0, not -1.
      // Only an empty track gives -1.
      int32_t expected = 0;
      for (size_t i = 0; i < n; ++i)
        if (track[i].m_nFrame <= t) expected = static_cast<int32_t>(i);
      EXPECT_EQ(FindKeyAtFrame(track, t), expected) << n << " keys, t " << t;
    }
  }
  EXPECT_EQ(FindKeyAtFrame(Track{}, 5), -1);
}

TEST(EffectTrack, VectorTracksInterpolateEachComponent) {
  // Frame 1 is a quarter of the way: x is 0 + 8 / 4 = 2, y stays at 10 and z is -4 + 8 / 4 = -2.
  // Quarters are exact in binary, so equality can be tested.
  const std::vector<t_EffectKeyV3> track = {{0, {0, 10, -4}, 1}, {4, {8, 10, 4}, 0}};
  qvk::CNVec3 v;
  ASSERT_TRUE(EvalTrack(track, 1, false, &v));
  EXPECT_EQ(v.x, 2.0f);
  EXPECT_EQ(v.y, 10.0f);
  EXPECT_EQ(v.z, -2.0f);
}

// The vector evaluation looks the keys up once for every component; each
// component must still be what the one-component evaluation gives, on
// tracks of every shape: held and interpolating keys, one key, keys sharing
// a frame, a last key at frame 0, repeats, times before and past the keys.
TEST(EffectTrack, VectorEvaluationMatchesEachComponent) {
  using V4 = t_EffectKeyV4;
  // The third track has two keys at frame 6, so its second span has no length, and the first span
  // must end without dividing by it. The fourth ends at frame 0, giving a repeat period of one
  // frame.
  const std::vector<std::vector<V4>> tracks = {
      {{0, {0, 10, -4, 1}, 1}, {4, {8, 10, 4, 3}, 0}},
      {{5, {1, 2, 3, 4}, 1}},
      {{2, {1, 2, 3, 4}, 1}, {6, {-3, 0.5f, 7, 9}, 1}, {6, {4, 4, 4, 4}, 1}, {20, {0, 0, 0, 0}, 1}},
      {{0, {9, 8, 7, 6}, 1}},
      {{3, {1, 1, 1, 1}, 0}, {7, {2, 2, 2, 2}, 1}, {11, {10, 20, 30, 40}, 1}},
  };
  for (size_t n = 0; n < tracks.size(); ++n) {
    for (const bool repeat : {false, true}) {
      // The range starts before every first key and runs past the longest track, whose last key is
      // at frame 20, so repeating wraps on each of the tracks.
      for (int32_t t = -3; t < 30; ++t) {
        float all[4] = {};
        ASSERT_TRUE(EvalTrackVector(tracks[n], t, repeat, 4, all));
        for (int i = 0; i < 4; ++i) {
          // The two outputs start from different values, so a component that neither evaluation
          // wrote cannot pass as a match.
          float one = -12345.0f;
          ASSERT_TRUE(EvalTrackComponent(tracks[n], t, repeat, i, &one));
          EXPECT_EQ(all[i], one) << "track " << n << ", t " << t << ", repeat " << repeat << ", component " << i;
        }
      }
    }
  }
  float untouched[2] = {7.0f, 7.0f};
  EXPECT_FALSE(EvalTrackVector(std::vector<t_EffectKeyV2>{}, 3, false, 2, untouched));
  EXPECT_EQ(untouched[0], 7.0f);
  // Hand-worked: the third track repeated at t 29 reads t 8 (29 % 21), two of
  // the fourteen frames from its third key (4) towards its fourth (0).
  float v[4];
  ASSERT_TRUE(EvalTrackVector(tracks[2], 29, true, 4, v));
  // The slope is formed first and then multiplied by the two frames. The comparison is exact, so
  // regrouping this expression could differ in the last bit.
  EXPECT_EQ(v[0], 4.0f - 4.0f / 14.0f * 2.0f);
}

// The float is cut toward zero and its low byte kept, with no clamping or rounding: 300 - 256
// gives 44, 255.9 gives 255, -1 has all low bits set and gives 255, and 0.7 gives 0.
TEST(EffectTrack, ColourChannelsKeepTheLowEightBits) {
  EXPECT_EQ(EffectColorChannel(300.0f), 44);
  EXPECT_EQ(EffectColorChannel(255.9f), 255);
  EXPECT_EQ(EffectColorChannel(-1.0f), 255);
  EXPECT_EQ(EffectColorChannel(0.7f), 0);
}

TEST(EffectParamSetup, BaseValuesAndTheRepeatedImageTrack) {
  CEffectSrcParam_Sprite src;
  src.m_nType = 7;
  src.m_nLife = 50;
  src.m_vPos = {1, 2, 3};
  src.m_vRot = {0.5f, 0, 0};
  src.m_dwImageFlags = 0x100;
  src.m_fAngle = 0.25f;
  src.m_vecStartEffectIds = {4, 5};
  // Keys at 0, 10 and 20 with a life of 50 are unrolled by adding the last frame, 20, to each key
  // after the first: 10 + 20 = 30 and 20 + 20 = 40. Key 0 is not copied, since its copy would fall
  // on frame 20 again. The next copy would fall on 50, the life itself, and is not made.
  for (int32_t f : {0, 10, 20}) src.m_lstImageKeys.push_back({f, "img" + std::to_string(f), {f, 0, 8, 8}});
  CEffectParam_Sprite p;
  p.Setup(src);
  EXPECT_EQ(p.m_vPos0.z, 3.0f);
  EXPECT_EQ(p.m_vRot0.x, 0.5f);
  EXPECT_EQ(p.m_fAngle0, 0.25f);
  EXPECT_EQ(p.m_vecStartEffectIds, (std::vector<int32_t>{4, 5}));
  std::vector<int32_t> frames;
  std::vector<std::string> names;
  for (const t_EffectImageKeyRt& k : p.m_trkImage) {
    frames.push_back(k.m_nFrame);
    names.push_back(k.m_strImage);
  }
  EXPECT_EQ(frames, (std::vector<int32_t>{0, 10, 20, 30, 40}));
  EXPECT_EQ(names, (std::vector<std::string>{"img0", "img10", "img20", "img10", "img20"}));
  // A track ending at frame 0 is not repeated (it would never advance).
  CEffectSrcParam_Sprite still;
  still.m_nLife = 30;
  still.m_dwImageFlags = 0x100;
  still.m_lstImageKeys.push_back({0, "a", {}});
  CEffectParam_Sprite q;
  q.Setup(still);
  EXPECT_EQ(q.m_trkImage.size(), 1u);
}

// The ring holds one entry more than the trail length, up to 4096. Length 4095 reaches the bound
// exactly and 4096 stays on it. INT32_MAX must not overflow when one is added. The bound works
// only upward: negative lengths still come out as length plus one.
TEST(EffectParamSetup, TheTrailRingHasABound) {
  const struct {
    int32_t nLen, nSize;
  } cases[] = {{-1, 0},      {INT32_MIN, INT32_MIN + 1}, {4094, 4095}, {4095, 4096},
               {4096, 4096}, {INT32_MAX, 4096}};
  for (const auto& c : cases) {
    CEffectSrcParam_Circle circle;
    circle.m_nTrailLen = c.nLen;
    CEffectParam_Circle p;
    p.Setup(circle);
    EXPECT_EQ(p.m_nTrailSize, c.nSize) << c.nLen;
  }
}

TEST(EffectParamSetup, ClassValues) {
  CEffectSrcParam_Circle circle;
  circle.m_nTrailLen = 0;
  circle.m_nSpinDeg = 90;
  CEffectParam_Circle c;
  c.Setup(circle);
  EXPECT_EQ(c.m_nTrailSize, 1);
  // Set-up turns degrees into radians: 90 becomes half of pi.
  EXPECT_EQ(c.m_fSpinSpeed, 1.5707964f);

  CEffectSrcParam_Poly poly;
  poly.m_nSegments = 4;
  poly.m_avPoint[2] = {5, 6, 7};
  CEffectParam_Poly p;
  p.Setup(poly);
  // Four segments have five edges between and around them, so the vertex buffer is one longer than
  // the work buffer.
  EXPECT_EQ(p.m_vecSegWork.size(), 4u);
  EXPECT_EQ(p.m_vecSegVerts.size(), 5u);
  EXPECT_EQ(p.m_avPointOut[2].y, 6.0f);

  CEffectSrcParam_System system;
  system.m_nAfterImages = 4;
  system.m_nAfterImageStep = 3;
  CEffectParam_System s;
  s.Setup(system);
  // Four after-images three steps apart need 4 x 3 = 12 entries, and the ring is allocated at
  // set-up.
  EXPECT_EQ(s.m_nRingSize, 12);
  EXPECT_EQ(s.m_vecRing.size(), 12u);
  EXPECT_EQ(s.m_nRingFrame, -1);

  // With a package named, only the part after the last backslash is kept; without one the whole
  // path is needed and stays unchanged.
  for (const auto& [package, kept] :
       {std::pair<std::string, std::string>{"fx.pkd", "walk"}, {"", "a\\b\\walk"}}) {
    CEffectSrcParam_SprAnim anim;
    anim.m_strAnim = "a\\b\\walk";
    anim.m_strAnimPackage = package;
    CEffectParam_SprAnim a;
    a.Setup(anim);
    EXPECT_EQ(a.m_strAnim, kept) << "package '" << package << "'";
  }
}

// Set-up splits the source in two: a sprite template describing one particle, and the emitter that
// keeps the rest. The flags 0x1520 divide into 0x1000 for the template and 0x520 for the emitter.
TEST(EffectParamSetup, ParticleTemplate) {
  CEffectSrcParam_Particle src;
  src.m_nType = 20;
  src.m_nLife = 90;
  src.m_nDelay = 4;
  src.m_nPartLife = 25;
  src.m_dwFlags = 0x20 | 0x100 | 0x400 | 0x1000;
  src.m_dwImageFlags = 0x1100;
  src.m_dwTrackLoop = 0x100;
  src.m_afPartSize[0] = 6;
  src.m_strImage = "dot.tga";
  src.m_lstPosKeys.push_back({0, {1, 1, 1}, 0});
  src.m_vVel = {9, 9, 9};
  src.m_alstAreaKeys[0].push_back({0, {1, 2, 3, 4}, 0});
  CEffectParam_Particle p;
  p.Setup(src);
  // The template is held through a base pointer, so the cast also checks that a sprite source was
  // made. It must be an ASSERT because the lines below read through it.
  const auto* t = dynamic_cast<const CEffectSrcParam_Sprite*>(p.m_pTemplate.Get());
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->m_nType, 1);
  EXPECT_EQ(t->m_nLife, 25);
  EXPECT_EQ(t->m_dwFlags, 0x1000u) << "the emitter's own bits stay with it";
  EXPECT_EQ(t->m_afSize[0], 6.0f);
  EXPECT_EQ(t->m_strImage, "dot.tga");
  EXPECT_EQ(t->m_lstPosKeys.size(), 1u);
  EXPECT_EQ(t->m_vVel.x, 0.0f) << "position keys replace the motion";
  EXPECT_EQ(p.m_dwFlags, 0x520u);
  EXPECT_EQ(p.m_dwImageFlags, 0x100u);
  EXPECT_EQ(p.m_nLife, 0);
  EXPECT_EQ(p.m_nDelay, 0);
  EXPECT_TRUE(p.m_atrkArea[0].empty()) << "flag 0x20 empties the area tracks";

  // Naming an existing effect for the particles replaces the template. Nothing is split off then,
  // so the flags, life and delay stay with the emitter as the source gave them, where the first
  // half expects life and delay to be 0.
  src.m_nPartEffectId = 77;
  CEffectParam_Particle q;
  q.Setup(src);
  EXPECT_FALSE(q.m_pTemplate);
  EXPECT_EQ(q.m_dwFlags, src.m_dwFlags);
  EXPECT_EQ(q.m_nLife, 90);
  EXPECT_EQ(q.m_nDelay, 4);
}

}  // namespace
