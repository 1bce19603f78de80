// Particle emitters: emissions at their interval up to their limit, the
// catch-up of a late start, the end once the last particle has finished, the
// spawn area, the burst of an interval of 0 or less, and the keyed quad's
// colour packing.
#include <gtest/gtest.h>

#include <climits>

#include "Effect/CEffectFactoryCl.h"
#include "Effect/CEffectParam_Particle.h"
#include "Effect/CEffectParam_ParticleSG.h"
#include "Effect/CEffectPosParamFixed.h"
#include "Effect/CEffectSrcManager.h"
#include "Effect/CEffectSrcParam.h"
#include "Effect/CEffectSystemCl.h"
#include "Effect/EffectElementTypes.h"

#include <functional>
#include <memory>

namespace {

// Each test gets its own system, factory and source manager, so updates and live effects never
// carry over. Tests build an element, hand it to the system and step it one frame at a time with
// Update(1.0f).
class EffectEmitter : public ::testing::Test {
 protected:
  void SetUp() override {
    // The system gets the factory's address before the factory has its links. A failed Init
    // returns from SetUp here, and the test body is then not run.
    ASSERT_TRUE(system.Init(0, &factory, nullptr, nullptr, nullptr, nullptr, nullptr));
    factory.SetLinks(&system, &sources);
  }
  void TearDown() override { system.Term(); }

  // Builds a type 20 element at (100, 0, 0) and runs the callback before AddEffect, so the first
  // update already sees the test's limit, interval and life.
  CEffectObjRef Emitter(const std::function<void(CEffectParam_Particle&)>& set, int32_t catchUp = 0) {
    std::unique_ptr<CEffectSrcParam> src(NewEffectSrcParam(20));
    CEffectObjRef obj = factory.CreateElement(src.get());
    obj->m_refPos = CEffectPosParamRef(new CEffectPosParamFixed({100.0f, 0.0f, 0.0f}, {}, 6));
    // A cast to a reference throws if the factory made another class, so the test fails here
    // rather than on a bad pointer later.
    auto& p = dynamic_cast<CEffectParam_Particle&>(*obj->m_refParam);
    EXPECT_TRUE(p.m_pTemplate);
    set(p);
    // With catchUp at 0 both fields keep the values the factory gave them.
    if (catchUp > 0) obj->m_bCatchUp = 1, obj->m_nCatchUpFrames = catchUp;
    system.AddEffect(obj);
    return obj;
  }
  static CEffectParam_Particle& Param(const CEffectObjRef& obj) {
    return dynamic_cast<CEffectParam_Particle&>(*obj->m_refParam);
  }

  CEffectSrcManager sources;
  CEffectSystemCl system;
  CEffectFactoryCl factory;
};

// With an interval of 10 the particles fall due at frames 0, 10 and 20, and the limit of 3 stops
// the count there.
TEST_F(EffectEmitter, EmitsAtItsIntervalUpToItsLimitAndEndsAfterItsParticles) {
  const CEffectObjRef obj = Emitter([](CEffectParam_Particle& p) {
    p.m_nEmitMax = 3;
    p.m_nEmitInterval = 10;
    p.m_pTemplate->m_nLife = 5;
  });
  std::vector<int32_t> emitted;
  int finishedAt = -1;
  // The cap of 40 updates ends the loop if the emitter never finishes; finishedAt then stays -1
  // and the check for more than 20 fails.
  for (int update = 1; update <= 40 && finishedAt < 0; ++update) {
    system.Update(1.0f);
    emitted.push_back(Param(obj).m_nEmitted);
    if (obj->m_bFinished != 0) finishedAt = update;
  }
  // Entry n holds the count after update n + 1, so index 9 is t = 10. The size check guards the
  // fixed indices read below.
  ASSERT_GE(emitted.size(), 21u);
  EXPECT_EQ(emitted[0], 1) << "t = 1: emission frame 0";
  EXPECT_EQ(emitted[8], 1);
  EXPECT_EQ(emitted[9], 2) << "t = 10";
  EXPECT_EQ(emitted[19], 3) << "t = 20";
  // The last particle, made at update 20, lives 5 frames and is seen finished a step later.
  EXPECT_GT(finishedAt, 20);
  // 20 + 5 frames of life gives 25; the bound leaves two more updates for the end to be noticed.
  EXPECT_LE(finishedAt, 27);
  EXPECT_TRUE(Param(obj).m_lstParticles.empty());
}

// Thirty frames of catch-up at an interval of 10 make frames 0, 10, 20 and 30 due at once, hence
// at least four particles after a single update.
TEST_F(EffectEmitter, CatchUpEmitsEveryDueParticleWithItsOwnCatchUp) {
  const CEffectObjRef obj = Emitter(
      [](CEffectParam_Particle& p) {
        p.m_nEmitMax = -1;
        p.m_nEmitInterval = 10;
        p.m_pTemplate->m_nLife = 100;
      },
      30);
  system.Update(1.0f);
  const auto& parts = Param(obj).m_lstParticles;
  ASSERT_GE(parts.size(), 4u);
  auto it = parts.begin();
  for (int i = 0; i < 4; ++i, ++it) {
    EXPECT_EQ((*it)->m_bCatchUp, 1);
    EXPECT_EQ((*it)->m_nCatchUpFrames, 60) << "the 30 frames of the step plus the emitter's 30";
  }
}

// Two emitters run side by side in one system: one whose limit of 0 lets nothing out, and one
// whose particles must all appear exactly at the area's centre.
TEST_F(EffectEmitter, NoLimitZeroLimitAndAreaCentre) {
  const CEffectObjRef none = Emitter([](CEffectParam_Particle& p) {
    p.m_nEmitMax = 0;
    p.m_nEmitInterval = 1;
  });
  const CEffectObjRef ball = Emitter([](CEffectParam_Particle& p) {
    p.m_nEmitMax = 2;
    p.m_nEmitInterval = 1;
    p.m_dwEmitFlags = 3;  // a ball of radius 0 around A
    p.m_avAreaVal[0][0] = 5.0f, p.m_avAreaVal[0][1] = 6.0f, p.m_avAreaVal[0][2] = 7.0f;
    p.m_pTemplate->m_nLife = 100;
  });
  for (int i = 0; i < 5; ++i) system.Update(1.0f);
  EXPECT_EQ(Param(none).m_nEmitted, 0);
  EXPECT_EQ(none->m_bFinished, 0) << "a zero limit never finishes by itself";
  ASSERT_EQ(Param(ball).m_lstParticles.size(), 2u);
  for (const CEffectObjRef& part : Param(ball).m_lstParticles) {
    ASSERT_TRUE(part->m_refPos);
    const qvk::CNVec3 at = part->m_refPos->GetPos();
    EXPECT_FLOAT_EQ(at.x, 105.0f) << "the emitter's position plus the centre";
    EXPECT_FLOAT_EQ(at.y, 6.0f);
    EXPECT_FLOAT_EQ(at.z, 7.0f);
  }
}

// An interval of 0 or less is a burst: the whole limit in the first update;
// without a limit it emits as with an interval of 1 (frames 0 and 1 by
// t = 1) rather than looping for ever.
TEST_F(EffectEmitter, AnIntervalOfZeroOrLessBurstsItsWholeLimit) {
  struct Case {
    int32_t limit, interval, firstUpdate, afterThree;
  };
  // The cases without a limit count one particle a frame from frame 0: frames 0 and 1 give 2 at t
  // = 1, frames 0 to 3 give 4 at t = 3. A limited burst is complete after the first update and
  // stays there.
  for (const Case c : {Case{5, 0, 5, 5}, Case{4, -3, 4, 4}, Case{-1, 0, 2, 4}, Case{-1, -2, 2, 4}}) {
    const CEffectObjRef obj = Emitter([&](CEffectParam_Particle& p) {
      p.m_nEmitMax = c.limit;
      p.m_nEmitInterval = c.interval;
      p.m_pTemplate->m_nLife = 100;
    });
    system.Update(1.0f);
    EXPECT_EQ(Param(obj).m_nEmitted, c.firstUpdate) << c.limit << " every " << c.interval;
    system.Update(1.0f);
    system.Update(1.0f);
    EXPECT_EQ(Param(obj).m_nEmitted, c.afterThree) << c.limit << " every " << c.interval;
    // The system is shared by all the cases, so each emitter is ended before the next one is
    // added.
    obj->Finish();
  }
}

// m_nEmitted counts every particle ever made, while the list holds the live ones. A life of 2 lets
// particles end within the four later updates, so the total can pass 4096 while the list may not.
TEST_F(EffectEmitter, AHugeBurstHoldsAtMost4096LiveParticles) {
  const CEffectObjRef obj = Emitter([&](CEffectParam_Particle& p) {
    p.m_nEmitMax = INT32_MAX;
    p.m_nEmitInterval = 0;
    p.m_pTemplate->m_nLife = 2;
  });
  system.Update(1.0f);
  EXPECT_EQ(Param(obj).m_nEmitted, 4096);
  EXPECT_EQ(Param(obj).m_lstParticles.size(), 4096u);
  for (int i = 0; i < 4; ++i) system.Update(1.0f);
  EXPECT_GT(Param(obj).m_nEmitted, 4096) << "room made by particles that ended is filled again";
  EXPECT_LE(Param(obj).m_lstParticles.size(), 4096u);
  obj->Finish();
}

TEST_F(EffectEmitter, KeyedQuadPacksItsColourTrack) {
  std::unique_ptr<CEffectSrcParam> src(NewEffectSrcParam(19));
  CEffectObjRef obj = factory.CreateElement(src.get());
  auto& sg = dynamic_cast<CEffectParam_ParticleSG&>(*obj->m_refParam);
  t_EffectKeyV4 key;
  // The four values become one byte each: the fourth, 255, goes to the top as FF, then 1, 2 and 3
  // follow as 01, 02 and 03 down to the lowest byte.
  key.m_afValue[0] = 1.0f, key.m_afValue[1] = 2.0f, key.m_afValue[2] = 3.0f, key.m_afValue[3] = 255.0f;
  sg.m_trkSGV4b.push_back(key);
  system.AddEffect(obj);
  system.Update(1.0f);
  EXPECT_EQ(sg.m_dwColor0, 0xFF010203u);
  EXPECT_FLOAT_EQ(sg.m_afSGRect[2], 1.0f) << "the start's rectangle (0, 0, 1, 1)";
}

}  // namespace
