// Element values that a slip of one sign, offset or constant would change
// without any other test noticing: where a positional sound plays and when
// a delayed element's cue fires, which side of the target counts as passed
// for a plain and a mirrored element, how far back a trail is walked, and
// the number of rectangles of a ring that names none.
#include <gtest/gtest.h>

#include "CGameInterfaceCl.h"
#include "Effect/CEffectParam_Circle.h"
#include "Effect/EffectHitBox.h"
#include "EffectDrawFixture.h"
#include "SoundTestRig.h"
#include "WaveWriter.h"

#include <Dx8_CNSeInfo2.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Sounds ----------------------------------------------------------------

constexpr int kPlainSound = 1, kPositionalSound = 2;

class EffectCuePinned : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 3; ++i)
      m_Folder.Write(
          "se/p" + std::to_string(i) + ".wav",
          zorvtest::BuildWave({1, 44100, 16}, zorvtest::Pcm16Bytes(std::vector<int16_t>(40000, 1000))));
    m_Rig = std::make_unique<SoundTestRig>(m_Folder);
    m_Records.assign(3, qvk::NSeTblRec{});
    for (int i = 0; i < 3; ++i) {
      qvk::NSeTblRec& r = m_Records[size_t(i)];
      std::snprintf(r.m_szFileName, sizeof r.m_szFileName, "p%d.wav", i);
      r.m_fMinDistance = 1.0f, r.m_fMaxDistance = 1000.0f, r.m_fNearDistance = 0.5f, r.m_fVolume = 10.0f;
    }
    m_Records[kPositionalSound].m_dwMode = qvk::NSE_MODE_3D;
    m_Records[kPositionalSound].m_dwPlayFlags = 1;  // the manager moves looping 3D sounds only
    m_Rig->Se().LoadTable(0, 3, m_Records.data(), "se");
    m_Game.m_pSound2 = &m_Rig->Front();
    m_Game.m_pFileSys = &m_Rig->FileSys();
    SetGameInterface(&m_Game);
    ASSERT_TRUE(m_System.Init(0, &m_Factory, nullptr, nullptr, nullptr, nullptr, nullptr));
    m_Factory.SetLinks(&m_System, &m_Sources);
  }
  void TearDown() override {
    m_System.Term();
    SetGameInterface(nullptr);
    m_Game.m_pSound2 = nullptr;
    m_Game.m_pFileSys = nullptr;
    m_Rig.reset();
  }
  // A sprite element whose source stands at the point, with one start cue.
  CEffectObjRef Run(qvk::CNVec3 at, int32_t nFrame, int32_t nSound, int32_t nDelay = 0, qvk::CNVec3 vel = {}) {
    std::unique_ptr<CEffectSrcParam> src(NewEffectSrcParam(1));
    CEffectObjRef obj = m_Factory.CreateElement(src.get());
    obj->m_refPos = CEffectPosParamRef(new CEffectPosParamFixed(at, {}, 6));
    t_EffectKeySound cue;
    cue.m_nFrame = nFrame, cue.m_nSoundId = nSound, cue.m_dwSoundFlags = 0x100;
    obj->m_refParam->m_trkSound = {cue};
    obj->m_refParam->m_nDelay = nDelay;
    obj->m_refParam->m_vVel = vel;
    m_System.AddEffect(obj);
    return obj;
  }
  qvk::CNVec3 PlayedAt(const CEffectObjRef& obj) {
    const auto& sounds = obj->m_refParam->m_lstSounds;
    if (sounds.empty()) return {-1.0e9f, -1.0e9f, -1.0e9f};
    const qvk::CNSeInfo2* pSlot = m_Rig->Se().FindSlotOf(sounds.front().m_dwHandle);
    return pSlot != nullptr ? pSlot->m_vPos : qvk::CNVec3{-1.0e9f, -1.0e9f, -1.0e9f};
  }

  ScratchFolder m_Folder;
  std::unique_ptr<SoundTestRig> m_Rig;
  CGameInterfaceCl m_Game;
  std::vector<qvk::NSeTblRec> m_Records;
  CEffectSrcManager m_Sources;
  CEffectSystemCl m_System;
  CEffectFactoryCl m_Factory;
};

void ExpectAt(const qvk::CNVec3& got, float x, float y, float z) {
  EXPECT_FLOAT_EQ(got.x, x);
  EXPECT_FLOAT_EQ(got.y, y);
  EXPECT_FLOAT_EQ(got.z, z);
}

TEST_F(EffectCuePinned, APositionalSoundPlaysAtTheGroundPointWithDepthAsItsSecondAxis) {
  const CEffectObjRef obj = Run({100.0f, 30.0f, 50.0f}, 0, kPositionalSound, 0, {0.0f, 0.0f, 4.0f});
  m_System.Update(1.0f);
  {
    SCOPED_TRACE("started at (x, -z, 0) after the first step's move");
    ExpectAt(PlayedAt(obj), 100.0f, -54.0f, 0.0f);
  }
  m_System.Update(1.0f);
  SCOPED_TRACE("moved along depth by 4 a frame");
  ExpectAt(PlayedAt(obj), 100.0f, -58.0f, 0.0f);
}

TEST_F(EffectCuePinned, ADelayedElementsCueCountsItsFrameAfterTheDelay) {
  const CEffectObjRef obj = Run({}, 2, kPlainSound, 3);
  std::vector<size_t> counts;
  for (int update = 0; update < 8; ++update) {
    m_System.Update(1.0f);
    counts.push_back(obj->m_refParam->m_lstSounds.size());
  }
  EXPECT_EQ(counts, (std::vector<size_t>{0, 0, 0, 0, 0, 1, 1, 1})) << "frame 2 after a delay of 3: the sixth update";
}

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

using EffectShapePinned = EffectDrawFixture;

TEST_F(EffectShapePinned, ATrailWalkStopsAtTheOldestStepTheRingStillHolds) {
  // Four slots at x -60, -20, 20 and 60. The element has run 6 steps, the
  // newest record is of step 6: the ring holds steps 3 to 6, so the walk
  // takes steps 5, 4 and 3 (slots 1, 0 and 3) and stops before step 2,
  // whose slot now holds step 6.
  const CEffectObjRef obj = Make(13, kWhite, [](CEffectParam& p) {
    auto& c = dynamic_cast<CEffectParam_Circle&>(p);
    p.m_dwColor0 = p.m_dwColor1 = kGreen;
    c.m_fHeight = c.m_fWidth = 6.0f;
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
  const CEffectObjRef obj = Make(10, kWhite, [](CEffectParam& p) {
    auto& c = dynamic_cast<CEffectParam_Circle&>(p);
    p.m_dwColor0 = p.m_dwColor1 = kBlue;
    p.m_dwColor2 = p.m_dwColor3 = 0;
    c.m_fRadius = 100.0f;
    c.m_fHeight = c.m_fWidth = 6.0f;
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
