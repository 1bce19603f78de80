// Element start and step as the element rules give them, run by the effect
// system: motion, random ranges, angle wrapping, bouncing, mirroring, the
// class values of quads and circles with the trail ring, and the colour
// ramps and tracks of the client's element-step hook, and the hit boxes a
// mixed set keeps step after step.
#include <gtest/gtest.h>

#include "Effect/CEffectFactoryCl.h"
#include "Effect/CEffectParam_Circle.h"
#include "Effect/CEffectParam_Sprite.h"
#include "Effect/CEffectPosParamFixed.h"
#include "Effect/CEffectSrcManager.h"
#include "Effect/CEffectSystemCl.h"
#include "Effect/EffectElementResources.h"
#include "Effect/EffectElementTypes.h"

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

// The elements run with the client's two resource hooks given to Init, so colour tracks, ramps,
// trails and image keys are worked out as well as motion. Tests change an element only through the
// callback of Run, then read its parameters after each update.
class EffectStep : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(
        system.Init(0, &factory, nullptr, nullptr, nullptr, LoadElementResources, StepElementResources));
    factory.SetLinks(&system, &sources);
  }
  void TearDown() override { system.Term(); }

  // An element of the type running in the system, its source facing dir.
  CEffectObjRef Run(int32_t type, const std::function<void(CEffectParam&)>& set, int32_t dir = 6,
                    qvk::CNVec3 target = {}) {
    // The set callback runs after the element is created and before it joins the system, so its
    // values are what the start of the element sees. The second position is the target, at the
    // origin unless a test moves it. The source parameters die on return, the element lives on.
    std::unique_ptr<CEffectSrcParam> src(NewEffectSrcParam(type));
    CEffectObjRef obj = factory.CreateElement(src.get());
    obj->m_refPos = CEffectPosParamRef(new CEffectPosParamFixed({}, {}, dir));
    obj->m_refPos2 = CEffectPosParamRef(new CEffectPosParamFixed(target, {}, 6));
    set(*obj->m_refParam);
    system.AddEffect(obj);
    return obj;
  }

  CEffectSrcManager sources;
  CEffectSystemCl system;
  CEffectFactoryCl factory;
};

// The cast is to a reference, so an element of another type throws and fails the test instead of
// being read as a circle.
CEffectParam_Circle& Circle(const CEffectObjRef& obj) {
  return dynamic_cast<CEffectParam_Circle&>(*obj->m_refParam);
}

TEST_F(EffectStep, MotionOverAStepOfSeveralFrames) {
  const CEffectObjRef obj = Run(1, [](CEffectParam& p) {
    p.m_vVel = {1.0f, 0.0f, 0.0f};
    p.m_vAccel = {1.0f, 0.0f, 0.0f};
  });
  // A step of 2 is worked out frame by frame: x gains 1, the speed grows to 2, x gains 2, the
  // speed grows to 3. A closed formula, 1 * 2 + 1 * 4 / 2, would give 4 instead of 3.
  system.Update(2.0f);
  EXPECT_FLOAT_EQ(obj->m_refParam->m_vPos.x, 3.0f) << "1 + 2";
  EXPECT_FLOAT_EQ(obj->m_refParam->m_vVel.x, 3.0f);
}

// Sprites centred and standing and a ring, moving every step: after step k
// each keeps one box at its new place, built in the element itself.
TEST_F(EffectStep, HitBoxesFollowAMixedSetStepAfterStep) {
  constexpr uint32_t kHitBox = 0x1000;
  const CEffectObjRef centred = Run(1, [](CEffectParam& p) {
    p.m_dwFlags = kHitBox;
    p.m_nHitValue = 5;
    p.m_vVel = {2.0f, 0.0f, 0.0f};
    auto& s = static_cast<CEffectParam_Sprite&>(p);
    s.m_afSize[0] = 20.0f;
    s.m_afSize[1] = 10.0f;
  });
  const CEffectObjRef standing = Run(9, [](CEffectParam& p) {
    p.m_dwFlags = kHitBox;
    p.m_vVel = {0.0f, 1.0f, 0.0f};
    auto& s = static_cast<CEffectParam_Sprite&>(p);
    s.m_afSize[0] = s.m_afSize[1] = 10.0f;
  });
  const CEffectObjRef ring = Run(3, [](CEffectParam& p) {
    p.m_dwFlags = kHitBox;
    p.m_vVel = {3.0f, 0.0f, 0.0f};
    auto& c = static_cast<CEffectParam_Circle&>(p);
    c.m_fRadius = 10.0f;
    c.m_fWidth = 20.0f;
    c.m_fHeight = 30.0f;
  });
  // Want points at the references held by the test, so the check below dereferences twice: once to
  // the reference, once to the element.
  struct Want {
    const CEffectObjRef* obj;
    int32_t left, top, right, bottom;
  };
  for (int32_t k = 1; k <= 40; ++k) {
    system.Update(1.0f);
    // Boxes are in whole units with y pointing down, so heights change sign. At k = 3 the centred
    // sprite, 20 by 10, spans x -4 to 16 and y -5 to 5. The standing one has its foot at height 3
    // and its top at 13, which gives -3 and -13. The ring spans 20 to each side of x 9 and rises
    // 30 from the ground.
    const Want wants[] = {
        {&centred, 2 * k - 10, -5, 2 * k + 10, 5},
        {&standing, -5, -(k + 10), 5, -k},
        {&ring, 3 * k - 20, -30, 3 * k + 20, 0},
    };
    for (const Want& w : wants) {
      const CEffectObj& e = **w.obj;
      // A box is replaced at each step, not added: the count has to stay 1 through all 40 steps.
      ASSERT_EQ(e.m_vecHitBox.size(), 1u) << "step " << k << ", type " << e.m_refParam->m_nType;
      const t_EffectHitBox& b = e.m_vecHitBox[0];
      EXPECT_EQ((std::vector<int32_t>{b.m_nLeft, b.m_nTop, b.m_nRight, b.m_nBottom}),
                (std::vector<int32_t>{w.left, w.top, w.right, w.bottom}))
          << "step " << k << ", type " << e.m_refParam->m_nType;
      EXPECT_EQ(b.m_pObj, &e);
      // Capacity counts separately allocated storage here, so 0 with one box in the vector means
      // the box lies inside the element.
      EXPECT_EQ(e.m_vecHitBox.capacity(), 0u) << "no storage apart for one box";
    }
  }
  EXPECT_EQ(centred->m_vecHitBox[0].m_nHitValue, 5);
  EXPECT_EQ(system.GetCount(), 3u);
}

TEST_F(EffectStep, RandomRangesDrawEighteenNumbers) {
  const CEffectObjRef obj = Run(1, [](CEffectParam& p) {
    // With the minimum equal to the maximum the result is known in advance, but each draw still
    // has to take a number: 6 ranges of 3 components make 18.
    for (int i = 0; i < 6; ++i) p.m_avRandMin[i] = p.m_avRandMax[i] = {1.5f, -2.0f, 0.25f};
  });
  system.Update(1.0f);
  EXPECT_EQ(obj->m_nRandCount, 18u);
  const CEffectParam& p = *obj->m_refParam;
  EXPECT_FLOAT_EQ(p.m_avRand[4].y, -2.0f);
  EXPECT_FLOAT_EQ(p.m_vPos.x, 1.5f + 1.5f) << "the offset and the velocity both drew 1.5";
}

TEST_F(EffectStep, RotationWrapsOnlyWhileItTurns) {
  const CEffectObjRef obj = Run(2, [](CEffectParam& p) {
    // Both angles end above a full turn, x at 6.5 + 0.2 = 6.7 and y at 8.0, but only x has a
    // speed, so only x loses 2 pi.
    p.m_vRot0 = {6.5f, 8.0f, 0.0f};
    p.m_vRotVel = {0.2f, 0.0f, 0.0f};
  });
  system.Update(1.0f);
  EXPECT_NEAR(obj->m_refParam->m_vRot.x, 6.7f - 6.2831853f, 1e-5f);
  EXPECT_FLOAT_EQ(obj->m_refParam->m_vRot.y, 8.0f) << "a rotation whose speed is 0 is never wrapped";
}

TEST_F(EffectStep, BounceOnTheGround) {
  const CEffectObjRef obj = Run(1, [](CEffectParam& p) {
    // With 0x200000 the contact halves the velocity and turns its vertical part round: (2, -4, 2)
    // becomes (1, 2, 1). The start at height -5 is already below the ground at 0, so the first
    // step makes contact.
    p.m_dwFlags = 0x200000;
    p.m_vPos0 = {0.0f, -5.0f, 0.0f};
    p.m_vVel = {2.0f, -4.0f, 2.0f};
  });
  system.Update(1.0f);
  const CEffectParam& p = *obj->m_refParam;
  EXPECT_FLOAT_EQ(p.m_vVel.x, 1.0f);
  EXPECT_FLOAT_EQ(p.m_vVel.y, 2.0f);
  EXPECT_FLOAT_EQ(p.m_vVel.z, 1.0f);
  EXPECT_EQ(obj->m_bFinished, 0);
  const CEffectObjRef landing = Run(1, [](CEffectParam& p) {
    // With 0x100000 the element ends on contact instead of bouncing. It has no velocity, so being
    // below the ground is enough.
    p.m_dwFlags = 0x100000;
    p.m_vPos0 = {0.0f, -1.0f, 0.0f};
  });
  system.Update(1.0f);
  EXPECT_EQ(landing->m_bFinished, 1) << "finishes on touching the ground";
}

TEST_F(EffectStep, MirroredBySourceFacingDirectionTwo) {
  const CEffectObjRef obj = Run(
      2,
      [](CEffectParam& p) {
        p.m_vPos0 = {5.0f, 1.0f, 2.0f};
        p.m_vRot0 = {0.1f, 0.2f, 0.3f};
      },
      2);
  system.Update(1.0f);
  const CEffectParam& p = *obj->m_refParam;
  // The start sets flag 0x4 itself, as the callback left it clear. Mirroring then negates x and
  // the rotations about x and z, and takes the rotation about y from pi.
  EXPECT_EQ(p.m_dwFlags & 0x4, 0x4u);
  EXPECT_FLOAT_EQ(p.m_vPos.x, -5.0f);
  EXPECT_FLOAT_EQ(p.m_vRot.x, -0.1f);
  EXPECT_FLOAT_EQ(p.m_vRot.y, 3.14159265f - 0.2f);
  EXPECT_FLOAT_EQ(p.m_vRot.z, -0.3f);
}

TEST_F(EffectStep, MirroredSpritesTurnTheirImage) {
  struct Case {
    uint32_t flags, imageFlags, expected;
    int32_t dir;
  } cases[] = {
      {0, 0x4, 0x9, 2}, {0, 0x8, 0x5, 2},     {0, 0xC, 0x9, 2},
      {0, 0x1, 0x0, 2}, {0x200, 0x4, 0x4, 2},  // facing the target: kept
      {0, 0x4, 0x4, 6},                        // not mirrored
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.imageFlags);
    const CEffectObjRef obj = Run(1,
                                  [&](CEffectParam& p) {
                                    p.m_dwFlags = c.flags;
                                    p.m_dwImageFlags = c.imageFlags;
                                  },
                                  c.dir, {100.0f, 0.0f, 0.0f});
    system.Update(1.0f);
    EXPECT_EQ(obj->m_refParam->m_dwImageFlags, c.expected);
  }
}

TEST_F(EffectStep, CircleValuesAndFollowModes) {
  const CEffectObjRef grow = Run(2, [](CEffectParam& p) {
    auto& c = dynamic_cast<CEffectParam_Circle&>(p);
    // Like the motion, the radius advances frame by frame: 1 + 2 + 3 = 6 over three frames, with
    // the speed ending at 4.
    c.m_fRadius = 0.0f, c.m_fRadiusVel = 1.0f, c.m_fRadiusAcc = 1.0f;
  });
  system.Update(3.0f);
  EXPECT_FLOAT_EQ(Circle(grow).m_fRadius, 6.0f);
  EXPECT_FLOAT_EQ(Circle(grow).m_fRadiusVel, 4.0f);

  // In follow mode 2 the radius speed is chosen to reach the target's distance within the life.
  // The acceleration of 3 and the radius key are there to show that neither disturbs the result.
  auto follow = [&](float distance) {
    return Run(2,
               [](CEffectParam& p) {
                 auto& c = dynamic_cast<CEffectParam_Circle&>(p);
                 c.m_nFollowMode = 2, c.m_nLife = 40, c.m_fRadius = 20.0f, c.m_fRadiusVel = 0.5f,
                 c.m_fRadiusAcc = 3.0f;
                 c.m_trkRadius.push_back({0, 20.0f, 0});
               },
               6, {distance, 0.0f, 0.0f});
  };
  const CEffectObjRef far = follow(100.0f);
  const CEffectObjRef near = follow(10.0f);
  system.Update(1.0f);
  // An acceleration still in force would have raised the speed to 5, and the key would have held
  // the radius at 20.
  EXPECT_FLOAT_EQ(Circle(far).m_fRadiusVel, 2.0f) << "(100 - 20) / 40";
  EXPECT_FLOAT_EQ(Circle(far).m_fRadius, 22.0f);
  // A target at 10 lies inside the radius of 20, so the element keeps its own speed of 0.5, but
  // its acceleration and radius keys are dropped all the same.
  EXPECT_FLOAT_EQ(Circle(near).m_fRadiusVel, 0.5f);
  EXPECT_FLOAT_EQ(Circle(near).m_fRadiusAcc, 0.0f);
  EXPECT_TRUE(Circle(near).m_trkRadius.empty());
}

TEST_F(EffectStep, TrailRingKeepsTheLastSteps) {
  const CEffectObjRef obj = Run(2, [](CEffectParam& p) {
    auto& c = dynamic_cast<CEffectParam_Circle&>(p);
    c.m_nTrailSize = 4;
    c.m_fRadiusVel = 1.0f;  // the radius after the step at age k is k + 1
  });
  for (int age = 0; age <= 5; ++age) system.Update(1.0f);
  const CEffectParam_Circle& c = Circle(obj);
  EXPECT_EQ(c.m_nTrailFrame, 5);
  // The step at age k writes slot k % 4, so ages 4 and 5 have overwritten slots 0 and 1: slot 0
  // holds 4 + 1 = 5.
  const float radii[4] = {5.0f, 6.0f, 3.0f, 4.0f};  // steps 4, 5, 2, 3 in slots 0 to 3
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(c.m_vecTrail[i].m_fRadius, radii[i]) << "slot " << i;
  system.Update(3.0f);  // a catch-up of three frames: one snapshot into three slots
  EXPECT_EQ(c.m_nTrailFrame, 8);
  // Frames 6, 7 and 8 map to slots 2, 3 and 0. All three get the radius at the end of the step, 6
  // + 3 = 9, not one value per frame.
  for (int slot : {2, 3, 0}) EXPECT_FLOAT_EQ(c.m_vecTrail[slot].m_fRadius, 9.0f) << "slot " << slot;
}

TEST_F(EffectStep, ColourRampAroundTheHold) {
  const CEffectObjRef obj = Run(1, [](CEffectParam& p) {
    p.m_dwColor0 = 0x00FFFFFF;
    p.m_nFadeIn = 10;
    p.m_nHold = 20;
    // The sign gives the direction after the hold: a negative rate raises the channel during the
    // fade-in and lowers it afterwards. The fraction is lost in each step, so 25.5 moves alpha by
    // 25.
    p.m_afColorRate01[3] = -25.5f;  // alpha
  });
  std::vector<uint32_t> alphas;
  for (int step = 0; step < 40; ++step) {
    system.Update(1.0f);
    alphas.push_back(obj->m_refParam->m_dwColor0 >> 24);
  }
  // t = age + 1: up by 25 while t < 10 (9 steps), held to t = 29, down by 25 from t = 30.
  EXPECT_EQ(alphas[8], 225u);
  EXPECT_EQ(alphas[28], 225u);
  EXPECT_EQ(alphas[29], 200u);
  // Nine steps of 25 down from 225, at t = 30 to 38, reach 0 exactly at this index.
  EXPECT_EQ(alphas[37], 0u) << "never below 0";
  EXPECT_EQ(obj->m_refParam->m_dwColor0 & 0xFFFFFF, 0xFFFFFFu) << "a negative rate only touches its channel";
}

TEST_F(EffectStep, ColourTracksAndTheSecondColoursAlpha) {
  const CEffectObjRef obj = Run(1, [](CEffectParam& p) {
    p.m_dwFlags = 0x400000;
    p.m_dwColor0 = p.m_dwColor1 = 0x11223344;
    // A key is frame, value and an interpolation mark. With the mark set, the value moves towards
    // the next key; without it, it holds.
    p.SetColorTrack(0, {{0, 200.0f, 1}, {10, 100.0f, 0}});  // alpha
    p.SetColorTrack(1, {{0, 50.0f, 0}});                    // red
    p.SetColorTrack(4, {{0, 300.0f, 0}});                   // specular alpha: the low 8 bits
  });
  EXPECT_EQ(obj->m_refParam->m_dwColor0, 0x11223344u) << "before the start";
  system.Update(1.0f);
  const CEffectParam& p = *obj->m_refParam;
  // Alpha 190 is 0xBE and red 50 is 0x32; green and blue have no track and keep 0x33 and 0x44.
  EXPECT_EQ(p.m_dwColor0, 0xBE323344u) << "alpha 200 - 100 / 10 * 1 at t = 1, red 50";
  EXPECT_EQ(p.m_dwColor1, 0x11323344u) << "its alpha stays with 0x400000";
  // 300 does not fit a channel and is cut to its low 8 bits, 44, without spilling into a
  // neighbour. Tracks from 4 on drive the second pair of colours.
  EXPECT_EQ(p.m_dwColor2 >> 24, 300u & 0xFF);
  EXPECT_EQ(p.m_dwColor3 >> 24, 300u & 0xFF);
}

// Image keys give the element their image and texture rectangle as its age
// passes their frames.
TEST_F(EffectStep, ImageKeysSwitchTheImageAtTheirFrames) {
  std::unique_ptr<CEffectSrcParam> src(NewEffectSrcParam(1));
  // The keys belong to the source parameters and must be there before CreateElement, which is why
  // this test does not use Run.
  src->m_lstImageKeys = {{0, "first", {0, 0, 8, 8}}, {3, "second", {8, 0, 16, 8}}};
  CEffectObjRef obj = factory.CreateElement(src.get());
  obj->m_refPos = CEffectPosParamRef(new CEffectPosParamFixed({}, {}, 6));
  system.AddEffect(obj);
  system.Update(1.0f);
  const CEffectParam& p = *obj->m_refParam;
  EXPECT_EQ(p.m_strImage, "first");
  EXPECT_EQ(p.m_rcTex[2], 8);
  // Five more updates start at ages 1 to 5, which passes frame 3.
  for (int i = 0; i < 5; ++i) system.Update(1.0f);
  EXPECT_EQ(p.m_strImage, "second");
  EXPECT_EQ(p.m_rcTex[0], 8);
  EXPECT_EQ(p.m_rcTex[2], 16);
}

// Each colour track alone, and each ramp rate alone, reaches its channel:
// an element keying or ramping a single channel is not taken for one that
// keys or ramps none.
TEST_F(EffectStep, EveryColourTrackAndRampRateAloneReachesItsChannel) {
  constexpr uint32_t kStart = 0x80808080u;
  for (int i = 0; i < 8; ++i) {
    const CEffectObjRef obj = Run(1, [i](CEffectParam& p) {
      p.m_dwColor0 = p.m_dwColor1 = p.m_dwColor2 = p.m_dwColor3 = kStart;
      p.SetColorTrack(i, {{0, 90.0f, 0}});  // 0x5A
    });
    system.Update(1.0f);
    const CEffectParam& p = *obj->m_refParam;
    // Track 1 gives shift 16, so the expected colour is 0x805A8080. Tracks 0 to 3 act on the first
    // pair of colours, 4 to 7 on the second, and the other pair must stay untouched.
    const int shift = 24 - 8 * (i % 4);  // tracks: alpha, red, green, blue
    const uint32_t keyed = (kStart & ~(0xFFu << shift)) | (0x5Au << shift);
    EXPECT_EQ(p.m_dwColor0, i < 4 ? keyed : kStart) << "track " << i;
    EXPECT_EQ(p.m_dwColor2, i < 4 ? kStart : keyed) << "track " << i;
  }
  for (int r = 0; r < 8; ++r) {
    const CEffectObjRef obj = Run(1, [r](CEffectParam& p) {
      p.m_dwColor0 = p.m_dwColor1 = p.m_dwColor2 = p.m_dwColor3 = kStart;
      float* rates = r < 4 ? p.m_afColorRate01 : p.m_afColorRate23;
      rates[r % 4] = 16.0f;
    });
    system.Update(1.0f);
    const CEffectParam& p = *obj->m_refParam;
    // The rates have alpha last, unlike the tracks, so index 3 maps to shift 24. One step adds 16
    // to 0x80 and gives 0x90.
    const int shift = r % 4 == 3 ? 24 : 16 - 8 * (r % 4);  // rates: red, green, blue, alpha
    const uint32_t ramped = (kStart & ~(0xFFu << shift)) | (0x90u << shift);
    EXPECT_EQ(p.m_dwColor0, r < 4 ? ramped : kStart) << "rate " << r;
    EXPECT_EQ(p.m_dwColor3, r < 4 ? kStart : ramped) << "rate " << r;
  }
}

}  // namespace
