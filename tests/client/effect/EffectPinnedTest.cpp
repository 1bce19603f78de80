// Element values that a slip of one sign, offset or constant would change
// without any other test noticing: which side of the target counts as
// passed for a plain and a mirrored element, how far back a trail is drawn
// and boxed, and the number of rectangles of a ring that names none.
#include <gtest/gtest.h>

#include "Effect/CEffectParam_Circle.h"
#include "Effect/EffectHitBox.h"
#include "EffectDrawFixture.h"

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Passing the target -------------------------------------------------------

class EffectPassPinned : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(system.Init(0, &factory, nullptr, nullptr, nullptr, nullptr, nullptr));
    factory.SetLinks(&system, &sources);
  }
  void TearDown() override { system.Term(); }

  CEffectSrcManager sources;
  CEffectSystemCl system;
  CEffectFactoryCl factory;
};

TEST_F(EffectPassPinned, APlainElementPassesRightOfItsTargetAMirroredOneLeft) {
  struct Case {
    const char* what;
    int32_t dir;     // 2 mirrors
    float targetX;   // the element stands at x 0
    bool finished;
  } cases[] = {
      {"plain, target on the left", 6, -50.0f, true},
      {"plain, target on the right", 6, 50.0f, false},
      {"mirrored, target on the right", 2, 50.0f, true},
      {"mirrored, target on the left", 2, -50.0f, false},
      {"plain, on the target", 6, 0.0f, false},
      {"mirrored, on the target", 2, 0.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<CEffectSrcParam> src(NewEffectSrcParam(1));
    CEffectObjRef obj = factory.CreateElement(src.get());
    obj->m_refPos = CEffectPosParamRef(new CEffectPosParamFixed({}, {}, c.dir));
    obj->m_refPos2 = CEffectPosParamRef(new CEffectPosParamFixed({c.targetX, 0.0f, 0.0f}, {}, 6));
    obj->m_refParam->m_dwFlags = 0x80;
    obj->m_refParam->m_nLife = 100;
    system.AddEffect(obj);
    system.Update(1.0f);
    EXPECT_EQ(obj->m_bFinished != 0, c.finished);
  }
}

// Trails and rings ---------------------------------------------------------

constexpr uint32_t kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;

bool Lit(const std::vector<uint32_t>& frame, int dx, int dz) {
  return EffectDrawFixture::At(frame, dx, dz) != EffectDrawFixture::kBackground;
}

class EffectShapePinned : public EffectDrawFixture {
 protected:
  // A Circle element of the type whose pieces are squares of 6 in the colour.
  CEffectObjRef Squares(int32_t type, uint32_t colour, const std::function<void(CEffectParam_Circle&)>& more) {
    return Make(type, kWhite, [&](CEffectParam& p) {
      auto& c = dynamic_cast<CEffectParam_Circle&>(p);
      p.m_dwColor0 = p.m_dwColor1 = colour;
      p.m_dwColor2 = p.m_dwColor3 = 0;
      c.m_fHeight = c.m_fWidth = 6.0f;
      more(c);
    });
  }
};

TEST_F(EffectShapePinned, ATrailWalkStopsAtTheOldestStepTheRingStillHolds) {
  // Four slots at x -60, -20, 20 and 60. The element has run 6 steps, the
  // newest record is of step 6: the ring holds steps 3 to 6, so the walk
  // takes steps 5, 4 and 3 (slots 1, 0 and 3) and stops before step 2,
  // whose slot now holds step 6.
  const CEffectObjRef obj = Squares(13, kGreen, [](CEffectParam_Circle& c) {
    c.m_nTrailSize = 4;
    c.m_nTrailFrame = 6;
    c.m_vecTrail.resize(4);
    for (int slot = 0; slot < 4; ++slot) {
      t_EffectHistoryRecord& r = c.m_vecTrail[size_t(slot)];
      r.m_vPos = {-60.0f + 40.0f * float(slot), 0.0f, 0.0f};
      r.m_dwColor0 = r.m_dwColor1 = kGreen;
    }
  });
  ASSERT_TRUE(obj);
  obj->m_nFrame = 6;
  const std::vector<uint32_t> frame = Draw({obj});
  EXPECT_TRUE(Lit(frame, -60, 0)) << "slot 0, step 4";
  EXPECT_TRUE(Lit(frame, -20, 0)) << "slot 1, step 5";
  EXPECT_TRUE(Lit(frame, 60, 0)) << "slot 3, step 3";
  EXPECT_FALSE(Lit(frame, 20, 0)) << "slot 2: step 2 is gone from the ring";
}

TEST_F(EffectShapePinned, ARingThatNamesNoCountHasSixteenRectangles) {
  const CEffectObjRef obj = Squares(10, kBlue, [](CEffectParam_Circle& c) {
    c.m_fRadius = 100.0f;
    c.m_nSpinDeg = 0;
  });
  ASSERT_TRUE(obj);
  const std::vector<uint32_t> frame = Draw({obj});
  const double kStep = 3.14159265358979 / 8.0;  // 22.5 degrees
  for (int k = 0; k < 16; ++k) {
    const int dx = int(std::lround(100.0 * std::cos(k * kStep))), dz = int(std::lround(100.0 * std::sin(k * kStep)));
    EXPECT_TRUE(Lit(frame, dx, dz)) << "rectangle " << k << " at " << k * 22.5 << " degrees";
    const int mx = int(std::lround(100.0 * std::cos((k + 0.5) * kStep)));
    const int mz = int(std::lround(100.0 * std::sin((k + 0.5) * kStep)));
    EXPECT_FALSE(Lit(frame, mx, mz)) << "between rectangles " << k << " and " << k + 1;
  }
}

// The trail's hit boxes are walked by their own rule, one step further back
// than the draw: with the newest record of step 6 in a ring of 4, an element
// 6 steps old has boxes for steps 5, 4, 3 and 2.
TEST(EffectHitBoxPinned, ATrailsBoxesStopBelowTheNewestStepLessTheRing) {
  auto* p = new CEffectParam_Circle;
  p->m_nType = 13;
  p->m_dwFlags |= CEffectObj::FLAG_HITBOX;
  p->m_nTrailSize = 4;
  p->m_nTrailFrame = 6;
  p->m_vecTrail.resize(4);
  for (int slot = 0; slot < 4; ++slot) {
    t_EffectHistoryRecord& r = p->m_vecTrail[size_t(slot)];
    r.m_vPos = {-60.0f + 40.0f * float(slot), 0.0f, 0.0f};
    r.m_fWidth = r.m_fHeight = 4.0f;
  }
  CEffectObjRef obj(new CEffectObj(nullptr));
  obj->m_refParam.Reset(p);
  obj->m_refPos.Reset(new CEffectPosParamFixed({}, {}, 6));
  obj->m_nFrame = 6;
  EffectHitBoxCircle13(obj.Get());
  std::vector<int32_t> centres;
  for (const t_EffectHitBox& box : obj->m_vecHitBox) centres.push_back((box.m_nLeft + box.m_nRight) / 2);
  EXPECT_EQ(centres, (std::vector<int32_t>{-20, -60, 60, 20})) << "slots 1, 0, 3 and 2, newest first";
}

}  // namespace
