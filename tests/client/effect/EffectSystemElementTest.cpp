// The system elements at work: the camera request of type 23 from its keys
// (anchors, interpolation, the priority rule), the system request of type
// 27, and the afterimage ring of the character elements 25 and 26 (the
// character's animation state and the element's values of each step).
#include <gtest/gtest.h>

#include "CCharaDrawCl.h"
#include "Effect/CEffectFactoryCl.h"
#include "Effect/CEffectParam_System.h"
#include "Effect/CEffectPosParamFixed.h"
#include "Effect/CEffectSrcManager.h"
#include "Effect/CEffectSrcParam_System.h"
#include "Effect/CEffectSystemCl.h"
#include "Effect/EffectElementResources.h"
#include "Effect/EffectSystemElement.h"

#include <functional>
#include <memory>

namespace {

// Camera tests mostly call the key evaluation directly with an age of their choice; the others let
// the system step the element and read back the pending request or the ring. All elements of a
// test share one character drawing, linked through their first source.
class EffectSystemElements : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(
        system.Init(0, &factory, nullptr, nullptr, nullptr, LoadElementResources, StepElementResources));
    factory.SetLinks(&system, &sources);
  }
  void TearDown() override {
    system.Term();
    // The fixture's own reference goes last, after Term has let the system drop its elements and
    // their links.
    chara->Release();
  }

  // A system element of the type running in the system, its first source at
  // the point and linked to the character drawing.
  CEffectObjRef Run(
      int32_t type, const std::function<void(CEffectSrcParam_System&)>& setSrc,
      const std::function<void(CEffectParam_System&)>& set = [](CEffectParam_System&) {},
      qvk::CNVec3 at = {}) {
    // This lives on the stack, so the element has to take over what it needs, keys and ring sizes
    // included, in CreateElement.
    CEffectSrcParam_System src;
    src.m_nType = type;
    setSrc(src);
    CEffectObjRef obj = factory.CreateElement(&src);
    // A null result goes back to the caller, whose ASSERT_TRUE stops the test; going on would
    // dereference it.
    if (!obj) return obj;
    obj->m_refPos = CEffectPosParamRef(new CEffectPosParamFixed(at, {}, 6));
    // The link is set before AddEffect because the start of the element looks for the character
    // there.
    obj->m_refPos->SetLink(chara);
    obj->m_refPos->SetHeight(80.0f);
    set(Param(obj));
    system.AddEffect(obj);
    return obj;
  }
  static CEffectParam_System& Param(const CEffectObjRef& obj) {
    return dynamic_cast<CEffectParam_System&>(*obj->m_refParam);
  }
  // The default angle is 5 degrees in radians, about the first axis.
  static t_EffectKeyCamera Key(int32_t frame, uint32_t flags, qvk::CNVec3 offset, float dist,
                               qvk::CNVec3 angle = {0.08726647f, 0.0f, 0.0f}, bool lerp = false) {
    t_EffectKeyCamera key;
    key.m_nFrame = frame;
    key.m_dwCamFlags = flags;
    key.m_vCamOffset = offset;
    key.m_fCamDist = dist;
    key.m_vCamAngle = angle;
    key.m_bLerp = lerp ? 1 : 0;
    return key;
  }

  CEffectSrcManager sources;
  CEffectSystemCl system;
  CEffectFactoryCl factory;
  CCharaDrawCl source;
  // Declared after source because its initializer takes that member's address.
  qvk::TNsync_ref_object<CCharaDrawCl>* chara = new qvk::TNsync_ref_object<CCharaDrawCl>(&source);
};

TEST_F(EffectSystemElements, CameraKeyAnchors) {
  const CEffectObjRef obj =
      Run(23, [](CEffectSrcParam_System&) {}, [](CEffectParam_System&) {}, {10.0f, 20.0f, 30.0f});
  ASSERT_TRUE(obj);
  const CEffectParam_System& p = Param(obj);
  struct Case {
    uint32_t flags;
    qvk::CNVec3 offset;
    float dist;
    bool named;
    qvk::CNVec3 expected;
  } cases[] = {
      {5, {100, 50, 0}, 300, true, {900, 50, 300}},
      {4, {1, 2, 3}, 4, true, {1, 2, 7}},
      {6 | 0x20, {1, 2, 3}, 4, true, {1, 2, 7}},
      {2, {5, 6, 7}, 8, true, {15, 6, 8}},  // the first source at x 10
      {3, {5, 6, 7}, 8, false, {}},         // no second source
      {0, {}, 0, false, {}},
      {7, {}, 0, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "flags " << c.flags);
    // Starts at -1, so a call that reports success without writing the place is noticed.
    qvk::CNVec3 out(-1, -1, -1);
    EXPECT_EQ(c.named, GetEffectPosByMode(*obj, p, Key(0, c.flags, c.offset, c.dist), &out));
    if (!c.named) continue;
    EXPECT_FLOAT_EQ(c.expected.x, out.x);
    EXPECT_FLOAT_EQ(c.expected.y, out.y);
    EXPECT_FLOAT_EQ(c.expected.z, out.z);
  }
}

TEST_F(EffectSystemElements, CameraRequestsOfPriorityZeroToFiveNeedCameraControlOrTheKeyBit) {
  struct Case {
    int32_t priority;
    uint8_t cameraCtrl;
    uint32_t keyBits;
    bool posted;
  } cases[] = {{3, 0, 0, false}, {3, 1, 0, true}, {3, 0, 0x10, true}, {0, 0, 0, false},
               {5, 0, 0, false}, {7, 0, 0, true}, {-1, 0, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "priority " << c.priority << " control " << int{c.cameraCtrl}
                                    << " bits " << c.keyBits);
    const CEffectObjRef obj = Run(23, [&](CEffectSrcParam_System& s) {
      s.m_nReqPriority = c.priority;
      s.m_lstCamKeys = {Key(0, 4 | c.keyBits, {1, 2, 3}, 4)};
    });
    ASSERT_TRUE(obj);
    obj->m_bCameraCtrl = c.cameraCtrl;
    t_EffectCameraReq req;
    // Evaluated directly at age 0 without an update, so the control byte set just above is what
    // the rule sees.
    ASSERT_EQ(c.posted, EvalCameraKeys(*obj, Param(obj), 0, &req));
    if (c.posted) {
      EXPECT_EQ(4u | c.keyBits, req.m_dwFlags) << "the key's flags pass on";
    }
    obj->Finish();
  }
}

TEST_F(EffectSystemElements, CameraElementPostsItsRequestEveryStep) {
  const CEffectObjRef obj = Run(23, [](CEffectSrcParam_System& s) {
    s.m_nReqPriority = 3;
    s.m_lstCamKeys = {Key(0, 4 | 0x10, {1, 2, 3}, 4)};
  });
  ASSERT_TRUE(obj);
  for (int step = 0; step < 2; ++step) {
    // Clearing first proves that the request read below was posted by this very step and is not
    // left from the last one.
    system.ClearCameraReq();
    system.Update(1.0f);
    t_EffectCameraReq req;
    ASSERT_TRUE(system.GetCameraReq(&req));
    EXPECT_FLOAT_EQ(1.0f, req.m_v0.x);
    EXPECT_FLOAT_EQ(7.0f, req.m_v0.z);
  }
  const t_EffectCameraReq higher;
  // The element's own request of priority 3 is still pending and gives way to this one, whose z is
  // 0. The next update posts priority 3 again, which must not replace it.
  system.SetCameraReq(5, higher);
  system.Update(1.0f);
  t_EffectCameraReq req;
  ASSERT_TRUE(system.GetCameraReq(&req));
  EXPECT_FLOAT_EQ(0.0f, req.m_v0.z) << "a pending request of priority 5 stays";
}

TEST_F(EffectSystemElements, InterpolatingCameraKeysMeetHalfwayAndALastKeyHolds) {
  const CEffectObjRef obj = Run(23, [](CEffectSrcParam_System& s) {
    // Priority 7 lies outside the range that needs camera control, so only the interpolation
    // decides the result.
    s.m_nReqPriority = 7;
    s.m_lstCamKeys = {Key(0, 4, {0, 0, 0}, 0, {0.0f, 0.0f, 0.0f}, true),
                      Key(10, 4, {100, 0, 0}, 0, {1.0f, 2.0f, 0.0f}, true)};
  });
  ASSERT_TRUE(obj);
  const CEffectParam_System& p = Param(obj);
  t_EffectCameraReq req;
  // Age 5 is halfway from frame 0 to frame 10: x is 50, and the angle is (0.5, 1.0). The request
  // carries the place in m_v0 and the angle in m_v1.
  ASSERT_TRUE(EvalCameraKeys(*obj, p, 5, &req));
  EXPECT_FLOAT_EQ(50.0f, req.m_v0.x);
  EXPECT_FLOAT_EQ(0.5f, req.m_v1.x);
  EXPECT_FLOAT_EQ(1.0f, req.m_v1.y);
  ASSERT_TRUE(EvalCameraKeys(*obj, p, 14, &req)) << "the last key interpolates with nothing";
  EXPECT_FLOAT_EQ(100.0f, req.m_v0.x);
  EXPECT_FLOAT_EQ(2.0f, req.m_v1.y);
}

TEST_F(EffectSystemElements, SystemRequestCarriesTheFourColoursUnlessAHigherOneWaits) {
  const CEffectObjRef obj = Run(
      27, [](CEffectSrcParam_System& s) { s.m_nReqPriority = 3; },
      [](CEffectParam_System& p) {
        p.m_dwColor0 = 0xFF102030;
        p.m_dwColor1 = 0x11111111;
        p.m_dwColor2 = 0x00405060;
        p.m_dwColor3 = 0x22222222;
      });
  ASSERT_TRUE(obj);
  const uint32_t higher[4] = {1, 2, 3, 4};
  // The waiting request holds 1 to 4, so a first word of 1 after the update shows that the
  // element's priority 3 lost.
  system.SetSystemReq(5, higher);
  system.Update(1.0f);
  uint32_t words[4] = {};
  ASSERT_TRUE(system.GetSystemReq(words));
  EXPECT_EQ(1u, words[0]) << "priority 5 stays";
  // Once the waiting request is gone, the element's next step gets through, which shows that it
  // posts at each step and not just once.
  system.ClearSystemReq();
  system.Update(1.0f);
  ASSERT_TRUE(system.GetSystemReq(words));
  EXPECT_EQ(0xFF102030u, words[0]);
  EXPECT_EQ(0x11111111u, words[1]);
  EXPECT_EQ(0x00405060u, words[2]);
  EXPECT_EQ(0x22222222u, words[3]);
}

TEST_F(EffectSystemElements, AfterimageRingKeepsEachStepInItsSlot) {
  const CEffectObjRef obj = Run(
      26,
      [](CEffectSrcParam_System& s) {
        s.m_nAfterImages = 4;
        s.m_nAfterImageStep = 3;
      },
      [](CEffectParam_System& p) {
        p.m_vVel = {1.0f, 0.0f, 0.0f};
      },
      {7.0f, 0.0f, -9.0f});
  ASSERT_TRUE(obj);
  CEffectParam_System& p = Param(obj);
  // The ring has one slot per frame of the trail: 4 images, 3 frames apart, make 12.
  ASSERT_EQ(12u, p.m_vecRing.size());
  // -1 marks a ring nothing has been written to yet; afterwards this is the age last recorded.
  EXPECT_EQ(-1, p.m_nRingFrame);
  // Ages 0 to 20; the character's animation at age a is (10a, 10a + 5).
  for (int32_t age = 0; age <= 20; ++age) {
    // The animation times must be set before the update, as that is when the step reads the
    // character.
    source.GetAnim().SetTimes(10 * age, 10 * age + 5);
    system.Update(1.0f);
  }
  ASSERT_NE(nullptr, p.m_pCharaCopy) << "the start linked the character and copied it";
  EXPECT_EQ(20, p.m_nRingFrame);
  // The element's values of age a go to slot a % 12 (x is a + 1 after age a);
  // the character read at age a to slot (a + 1) % 12.
  struct Slot {
    int slot;
    float x;
    int32_t animTime;
  } slots[] = {{8, 21.0f, 190}, {7, 20.0f, 180}, {9, 10.0f, 200}, {0, 13.0f, 110}};
  for (const Slot& s : slots) {
    SCOPED_TRACE(testing::Message() << "slot " << s.slot);
    const t_EffectAfterimageRecord& r = p.m_vecRing[static_cast<size_t>(s.slot)];
    EXPECT_FLOAT_EQ(s.x, r.m_vPos.x);
    EXPECT_EQ(s.animTime, r.m_nAnimTime);
    EXPECT_EQ(s.animTime + 5, r.m_nAnimTotal);
    // The element's own position starts at 0 and leaves out the source, so the source's place is
    // recorded beside it.
    EXPECT_FLOAT_EQ(7.0f, r.m_vBasePos.x) << "the base source's position";
    EXPECT_FLOAT_EQ(-9.0f, r.m_vBasePos.z);
  }
}

TEST_F(EffectSystemElements, CatchUpStepWritesConsecutiveSlotsWithTheSameValues) {
  const CEffectObjRef obj = Run(
      25,
      [](CEffectSrcParam_System& s) {
        s.m_nAfterImages = 2;
        s.m_nAfterImageStep = 4;
      },
      [](CEffectParam_System& p) {
        p.m_vVel = {1.0f, 0.0f, 0.0f};
        p.m_dwColor2 = 0x80402010;
      });
  ASSERT_TRUE(obj);
  CEffectParam_System& p = Param(obj);
  // One step of three frames fills slots 0, 1 and 2 with the values reached at its end, x 3 in
  // each, instead of one value per frame.
  system.Update(3.0f);
  EXPECT_EQ(2, p.m_nRingFrame);
  for (int slot = 0; slot < 3; ++slot) {
    SCOPED_TRACE(slot);
    EXPECT_FLOAT_EQ(p.m_vPos.x, p.m_vecRing[static_cast<size_t>(slot)].m_vPos.x);
    EXPECT_EQ(0x80402010u, p.m_vecRing[static_cast<size_t>(slot)].m_dwColor2);
  }
  // The character goes one slot ahead of the element's values, so after age 2 slot 3 has been
  // given animation data but no colours yet.
  EXPECT_EQ(0u, p.m_vecRing[3].m_dwColor2) << "the character's half only";
}

TEST_F(EffectSystemElements, NothingIsRecordedWithoutACharacter) {
  // The link object stays but leads to no character. It has to be emptied before Run so that the
  // start already finds nothing to copy; without a copy the ring stays at -1 although the element
  // itself is stepped.
  chara->SetObject(nullptr);
  const CEffectObjRef obj = Run(26, [](CEffectSrcParam_System& s) { s.m_nAfterImages = 2; });
  ASSERT_TRUE(obj);
  system.Update(1.0f);
  EXPECT_EQ(nullptr, Param(obj).m_pCharaCopy);
  EXPECT_EQ(-1, Param(obj).m_nRingFrame);
}

}  // namespace
