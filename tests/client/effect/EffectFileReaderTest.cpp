// The effect file reader against records written by hand from the file's
// tables: every parameter kind, the record walk, replacement by id, the key
// order rules, the decorative-element filter and the refusals.
#include <gtest/gtest.h>

#include "EfdBytes.h"
#include "Effect/CEffectSrcManager.h"
#include "Effect/CEffectSrcParam_Circle.h"
#include "Effect/CEffectSrcParam_Particle.h"
#include "Effect/CEffectSrcParam_Poly.h"
#include "Effect/CEffectSrcParam_SprAnim.h"
#include "Effect/CEffectSrcParam_Sprite.h"
#include "Effect/CEffectSrcParam_System.h"
#include "Effect/LoadEffectData.h"
#include "ScratchFolder.h"

#include <string>
#include <vector>

namespace {

using efdtest::Bytes;
using efdtest::EffectRec;
using efdtest::ElementRec;
using efdtest::EndRec;
using efdtest::Head;
using efdtest::ParamRec;

// These helpers build bare payloads; ParamRec puts the record around them. A vector is three
// floats in x, y, z order.
std::string V3(float x, float y, float z) {
  return Bytes().F32(x).F32(y).F32(z).s;
}
std::string W(uint32_t v) {
  return Bytes().U32(v).s;
}
// One float for each entry, with no count in front, so the list's length alone sets the size of
// the payload.
std::string Fl(std::vector<float> v) {
  Bytes b;
  for (float f : v) b.F32(f);
  return b.s;
}
// A scalar key is the frame, the value and a single flag byte, 9 bytes without padding. Leaving
// out the flag is how a later test makes a damaged key.
std::string KeyF(int32_t frame, float value, uint8_t lerp) {
  return Bytes().I32(frame).F32(value).U8(lerp).s;
}
// Same layout as KeyF with three floats in place of one, 17 bytes in all.
std::string KeyV3(int32_t frame, float x, float y, float z, uint8_t lerp) {
  return Bytes().I32(frame).F32(x).F32(y).F32(z).U8(lerp).s;
}

// Exact comparison is right here: the reader takes over the same 32-bit floats that were written,
// with no arithmetic in between.
bool Eq(const qvk::CNVec3& v, float x, float y, float z) {
  return v.x == x && v.y == y && v.z == z;
}

// All loads within one test go into the same manager, so effects from earlier loads are still
// there. Bank mode, base paths and the light-load switch must be set before Load, as they act
// while the file is read.
class EffectFileReader : public ::testing::Test {
 protected:
  // Loads an image; the number of effects stored or -1.
  int32_t Load(const std::string& bytes) {
    std::vector<uint8_t> image = efdtest::Image(bytes);
    return LoadEffectImage(manager, image.data(), static_cast<uint32_t>(image.size()));
  }
  // One effect (id 1) of one element of the type with these parameter records.
  const CEffectSrcParam* One(int32_t type, const std::vector<std::string>& params) {
    // The result is borrowed from the manager. Each call writes effect 1 again and so replaces the
    // one before it; finish reading a result before calling One or As a second time.
    std::string file = Head() + EffectRec(1) + ElementRec(type, 7);
    for (const std::string& p : params) file += p;
    EXPECT_EQ(Load(file + EndRec()), 1);
    const EffectElemList* list = manager.Find(1);
    // EXPECT_EQ above does not stop the function, so a failed load gets here too and must not be
    // dereferenced.
    if (list == nullptr || list->size() != 1) {
      ADD_FAILURE() << "effect 1 has no single element";
      return nullptr;
    }
    return list->front().m_refSrc.Get();
  }
  template <class T>
  const T& As(int32_t type, const std::vector<std::string>& params) {
    // A null from One also gives null here, so a failed load and a wrong class both end in the
    // throw. A function returning a reference cannot use ASSERT, and the exception fails the test
    // instead.
    const auto* p = dynamic_cast<const T*>(One(type, params));
    if (p == nullptr) throw std::runtime_error("the element has another class");
    return *p;
  }

  CEffectSrcManager manager;
};

TEST_F(EffectFileReader, ElementRecordFieldsAndTheTypesClass) {
  // The arguments of ElementRec are type, life, start, mode, count and interval, as the checks on
  // the first element show: 9, 40, 3, 2, 4, 5.
  const std::string file = Head() + EffectRec(0x12345678) + ElementRec(9, 40, 3, 2, 4, 5) +
                           ElementRec(2, 0, 0, 0, 0, 0) + ElementRec(4) + ElementRec(19) + ElementRec(20) +
                           ElementRec(27) + ElementRec(28) + EndRec();
  ASSERT_EQ(Load(file), 1);
  const EffectElemList* list = manager.Find(0x12345678);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->size(), 7u);
  const t_EffectElemEntry& e = (*list)[0];
  EXPECT_EQ(e.m_nStart, 3);
  EXPECT_EQ(e.m_nMode, 2);
  EXPECT_EQ(e.m_nCount, 4);
  EXPECT_EQ(e.m_nInterval, 5);
  EXPECT_EQ(e.m_nInstances, 1);
  EXPECT_EQ(e.m_bVisible, 1u);
  EXPECT_EQ(e.m_refSrc->m_nType, 9);
  EXPECT_EQ(e.m_refSrc->m_nLife, 40);
  EXPECT_NE(dynamic_cast<const CEffectSrcParam_Sprite*>(e.m_refSrc.Get()), nullptr);
  // The second element was written with a count of 0. Its interval is 0 too, which is accepted
  // because a single spawn needs no spacing.
  EXPECT_EQ((*list)[1].m_nCount, 1) << "a spawn count below 1 counts as 1";
  EXPECT_NE(dynamic_cast<const CEffectSrcParam_Circle*>((*list)[1].m_refSrc.Get()), nullptr);
  EXPECT_NE(dynamic_cast<const CEffectSrcParam_Poly*>((*list)[2].m_refSrc.Get()), nullptr);
  EXPECT_EQ((*list)[3].m_refSrc->m_nType, 19);
  EXPECT_NE(dynamic_cast<const CEffectSrcParam_Particle*>((*list)[4].m_refSrc.Get()), nullptr);
  EXPECT_NE(dynamic_cast<const CEffectSrcParam_System*>((*list)[5].m_refSrc.Get()), nullptr);
  EXPECT_NE(dynamic_cast<const CEffectSrcParam_SprAnim*>((*list)[6].m_refSrc.Get()), nullptr);
}

TEST_F(EffectFileReader, BaseValueKinds) {
  std::vector<std::string> params;
  // Every value carries its own kind number, for example (3, -3, 0.5) for kind 3, so a value
  // stored in the wrong field shows up as a wrong number.
  for (uint32_t k = 1; k <= 9; ++k) params.push_back(ParamRec(k, V3(float(k), -float(k), 0.5f)));
  params.push_back(ParamRec(10, Fl({0.1f, 0.2f, 0.3f, 0.4f})));
  params.push_back(ParamRec(11, Fl({-1, -2, -3, -4})));
  params.push_back(ParamRec(12, Bytes().I32(16).I32(32).I32(64).I32(-48).s));
  params.push_back(ParamRec(13, Fl({1.25f, -0.5f})));
  params.push_back(ParamRec(14, W(0x80001010)));
  params.push_back(ParamRec(15, W(0x1100)));
  params.push_back(ParamRec(16, W(0x300)));
  params.push_back(ParamRec(17, W(3)));
  params.push_back(ParamRec(18, W(12)));
  params.push_back(ParamRec(19, Bytes().Text("spark.tga").s));
  for (uint32_t k = 20; k <= 28; ++k) params.push_back(ParamRec(k, W(0xA0 + k)));
  params.push_back(ParamRec(84, V3(0.25f, -0.75f, 1)));
  params.push_back(ParamRec(91, W(3)));
  params.push_back(ParamRec(92, W(777)));
  // Two records of kind 113 in one element: kinds that hold a single value are stored, this one
  // collects a list in file order.
  params.push_back(ParamRec(113, W(41)));
  params.push_back(ParamRec(113, W(42)));
  // Kinds 114 to 119 each hold two vectors, first the minimum, then the maximum. Kind 114 gives
  // (-114, 0, 1) and (114, 2, 3) at index 0.
  for (uint32_t k = 114; k <= 119; ++k)
    params.push_back(ParamRec(k, V3(-float(k), 0, 1) + V3(float(k), 2, 3)));
  // Has to come before One, since the image name is put together during the load.
  manager.m_nBankMode = 1;
  const CEffectSrcParam& s = *One(1, params);
  // Listed in the order of kinds 1 to 9, so kind k is found at index k - 1.
  const qvk::CNVec3* vectors[] = {&s.m_vPos,      &s.m_vVel,   &s.m_vAccel,    &s.m_vRot,       &s.m_vRotVel,
                                  &s.m_vRotAccel, &s.m_vScale, &s.m_vScaleVel, &s.m_vScaleAccel};
  for (int k = 1; k <= 9; ++k) EXPECT_TRUE(Eq(*vectors[k - 1], float(k), -float(k), 0.5f)) << "kind " << k;
  EXPECT_EQ(s.m_afColorRate01[3], 0.4f);
  EXPECT_EQ(s.m_afColorRate23[1], -2.0f);
  EXPECT_EQ(s.m_rcTex[0], 16);
  EXPECT_EQ(s.m_rcTex[3], -48);
  EXPECT_EQ(s.m_afTexScroll[0], 1.25f);
  EXPECT_EQ(s.m_afTexScroll[1], -0.5f);
  EXPECT_EQ(s.m_dwFlags, 0x80001010u);
  EXPECT_EQ(s.m_dwImageFlags, 0x1100u);
  EXPECT_EQ(s.m_dwTrackLoop, 0x300u);
  EXPECT_EQ(s.m_nFollowMode, 3);
  EXPECT_EQ(s.m_nDelay, 12);
  EXPECT_EQ(s.m_strImage, "spark.tga") << "bank mode 1 keeps the name as stored";
  EXPECT_EQ(s.m_nBlend, 0xA0 + 20);
  EXPECT_EQ(s.m_nDrawPriority, 0xA0 + 21);
  EXPECT_EQ(s.m_nFadeIn, 0xA0 + 22);
  EXPECT_EQ(s.m_nHold, 0xA0 + 23);
  EXPECT_EQ(s.m_nGroundEffectId, 0xA0 + 24);
  EXPECT_EQ(s.m_dwColor0, 0xA0u + 25);
  EXPECT_EQ(s.m_dwColor3, 0xA0u + 28);
  EXPECT_TRUE(Eq(s.m_vBounce, 0.25f, -0.75f, 1));
  EXPECT_EQ(s.m_nHitValue, 3);
  EXPECT_EQ(s.m_nPassEffectId, 777);
  EXPECT_EQ(s.m_vecStartEffectIds, (std::vector<int32_t>{41, 42})) << "kind 113 appends";
  for (int i = 0; i < 6; ++i) {
    EXPECT_TRUE(Eq(s.m_avRandMin[i], -float(114 + i), 0, 1)) << i;
    EXPECT_TRUE(Eq(s.m_avRandMax[i], float(114 + i), 2, 3)) << i;
  }
}

// An element record with no parameters leaves the constructor's values in place. Each result is
// checked before the next load, because all of them are effect 1.
TEST_F(EffectFileReader, DefaultsStayWithoutRecords) {
  const CEffectSrcParam& s = *One(1, {});
  EXPECT_TRUE(Eq(s.m_vScale, 1, 1, 1));
  EXPECT_TRUE(Eq(s.m_vBounce, 0.5f, -0.5f, 0.5f));
  EXPECT_EQ(s.m_nDrawPriority, 5);
  EXPECT_EQ(s.m_dwColor0, 0xFFFFFFFFu);
  EXPECT_EQ(s.m_dwColor2, 0u);
  const auto& poly = As<CEffectSrcParam_Poly>(4, {});
  EXPECT_EQ(poly.m_fPolyValue, 1.0f);
  EXPECT_EQ(poly.m_nSegments, 1);
  EXPECT_EQ(As<CEffectSrcParam_SprAnim>(28, {}).m_nAnimLoop, -1);
  const auto& part = As<CEffectSrcParam_Particle>(20, {});
  EXPECT_EQ(part.m_afEmitAngle[0], 0.0f);
  EXPECT_EQ(part.m_afEmitAngle[1], 6.2831855f);
  EXPECT_EQ(As<CEffectSrcParam_System>(23, {}).m_nAfterImageStep, 1);
}

TEST_F(EffectFileReader, BaseKeyKindsKeepFrameOrder) {
  // A sound key is the frame, the sound id, the flags and three floats. Both keys use frame 5 to
  // show that this list accepts equal frames.
  const std::string sound1 = Bytes().I32(5).I32(301).U32(0x1).F32(1).F32(2).F32(3).s;
  const std::string sound2 = Bytes().I32(5).I32(302).U32(0x200).F32(0).F32(0).F32(0).s;
  // An image key is the frame, four rectangle values, 12 bytes left at zero and then the name, so
  // the text begins 32 bytes into the payload.
  const std::string image = Bytes().I32(4).I32(8).I32(16).I32(32).I32(64).Zero(12).Text("frame.tga").s;
  manager.m_nBankMode = 1;
  // Keys are written out of order on purpose. Position keys at frames 10 and 0 must come out as 0
  // and 10. Colour keys at 20, 20 and 5 must leave two: value 3 at frame 5 and value 1 at frame
  // 20, the second key for 20 being dropped.
  const CEffectSrcParam& s =
      *One(1, {ParamRec(29, sound1), ParamRec(29, sound2), ParamRec(30, KeyV3(10, 1, 2, 3, 1)),
               ParamRec(30, KeyV3(0, 4, 5, 6, 0)), ParamRec(31, KeyV3(3, 7, 8, 9, 1)), ParamRec(32, image),
               ParamRec(33, KeyF(20, 1, 1)), ParamRec(33, KeyF(20, 2, 0)), ParamRec(33, KeyF(5, 3, 0)),
               ParamRec(36, KeyF(1, 4, 0)), ParamRec(87, KeyF(2, 5, 1)), ParamRec(90, KeyF(3, 6, 0))});
  ASSERT_EQ(s.m_lstSoundKeys.size(), 2u) << "sound keys of one frame both enter";
  EXPECT_EQ(s.m_lstSoundKeys[0].m_nSoundId, 301);
  EXPECT_EQ(s.m_lstSoundKeys[0].m_dwSoundFlags, 1u);
  EXPECT_EQ(s.m_lstSoundKeys[0].m_anSoundArg[2], 3.0f);
  EXPECT_EQ(s.m_lstSoundKeys[1].m_nSoundId, 302) << "in file order";
  ASSERT_EQ(s.m_lstPosKeys.size(), 2u);
  EXPECT_EQ(s.m_lstPosKeys[0].m_nFrame, 0) << "inserted in frame order";
  EXPECT_TRUE(Eq(s.m_lstPosKeys[1].m_vValue, 1, 2, 3));
  EXPECT_EQ(s.m_lstPosKeys[1].m_bLerp, 1);
  ASSERT_EQ(s.m_lstScaleKeys.size(), 1u);
  ASSERT_EQ(s.m_lstImageKeys.size(), 1u);
  EXPECT_EQ(s.m_lstImageKeys[0].m_nFrame, 4);
  EXPECT_EQ(s.m_lstImageKeys[0].m_anRect[3], 64);
  EXPECT_EQ(s.m_lstImageKeys[0].m_strImage, "frame.tga");
  ASSERT_EQ(s.m_alstColorKeys[0].size(), 2u) << "a colour key of a frame already there is dropped";
  EXPECT_EQ(s.m_alstColorKeys[0][0].m_nFrame, 5);
  EXPECT_EQ(s.m_alstColorKeys[0][1].m_fValue, 1.0f) << "the first one in the file wins";
  // The colour tracks are not numbered in one run: kinds 33 and 36 reach tracks 0 and 3, while
  // kinds 87 and 90 reach tracks 4 and 7.
  EXPECT_EQ(s.m_alstColorKeys[3].size(), 1u);
  EXPECT_EQ(s.m_alstColorKeys[4].size(), 1u);
  EXPECT_EQ(s.m_alstColorKeys[7][0].m_fValue, 6.0f);
}

TEST_F(EffectFileReader, SpriteAndCircleKinds) {
  const auto& sp = As<CEffectSrcParam_Sprite>(7, {ParamRec(37, Fl({100, 50})), ParamRec(38, Fl({-1, 2})),
                                                  ParamRec(39, Fl({0.5f})), ParamRec(40, Fl({-0.25f}))});
  EXPECT_EQ(sp.m_afSize[1], 50.0f);
  EXPECT_EQ(sp.m_afSizeVel[0], -1.0f);
  EXPECT_EQ(sp.m_fAngle, 0.5f);
  EXPECT_EQ(sp.m_fAngleVel, -0.25f);
  std::vector<std::string> params;
  // Kinds 41 to 49 each hold their own number as a float, so entry i of the array below must be 41
  // + i.
  for (uint32_t k = 41; k <= 49; ++k) params.push_back(ParamRec(k, Fl({float(k)})));
  params.push_back(ParamRec(50, W(90)));
  params.push_back(ParamRec(51, W(6)));
  for (uint32_t k = 52; k <= 54; ++k) params.push_back(ParamRec(k, KeyF(int32_t(k), float(k), 0)));
  for (uint32_t k = 107; k <= 110; ++k) params.push_back(ParamRec(k, Fl({float(k)})));
  params.push_back(ParamRec(111, KeyF(1, 111, 1)));
  params.push_back(ParamRec(112, KeyF(2, 112, 1)));
  const auto& c = As<CEffectSrcParam_Circle>(33, params);
  const float got[] = {c.m_fRadius,    c.m_fRadiusVel, c.m_fRadiusAcc, c.m_fHeight,  c.m_fHeightVel,
                       c.m_fHeightAcc, c.m_fWidth,     c.m_fWidthVel,  c.m_fWidthAcc};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(got[i], float(41 + i)) << "kind " << 41 + i;
  EXPECT_EQ(c.m_nSpinDeg, 90);
  EXPECT_EQ(c.m_nTrailLen, 6);
  EXPECT_EQ(c.m_lstRadiusKeys[0].m_fValue, 52.0f);
  // The key kinds are not in the order of the plain values: width (53) comes before height (54)
  // here, while height (44 to 46) comes before width (47 to 49) above.
  EXPECT_EQ(c.m_lstWidthKeys[0].m_fValue, 53.0f);
  EXPECT_EQ(c.m_lstHeightKeys[0].m_fValue, 54.0f);
  EXPECT_EQ(c.m_fCircleD, 107.0f);
  EXPECT_EQ(c.m_fCircleDVel, 108.0f);
  EXPECT_EQ(c.m_fCircleDAcc, 109.0f);
  EXPECT_EQ(c.m_fCircleE, 110.0f);
  EXPECT_EQ(c.m_lstCircleKeysD[0].m_fValue, 111.0f);
  EXPECT_EQ(c.m_lstCircleKeysE[0].m_nFrame, 2);
}

TEST_F(EffectFileReader, PolyKinds) {
  std::vector<std::string> params;
  // Eight vectors in a row: 55 to 58 are the four points, 59 to 62 their velocities. The x value
  // is the kind number, so point 2 must have x = 57.
  for (uint32_t k = 55; k <= 62; ++k) params.push_back(ParamRec(k, V3(float(k), 1, 2)));
  params.push_back(ParamRec(63, Fl({2.5f})));
  params.push_back(ParamRec(64, Fl({-0.5f})));
  params.push_back(ParamRec(65, W(8)));
  // One key list for each point: kind 102 + i fills list i.
  for (uint32_t k = 102; k <= 105; ++k) params.push_back(ParamRec(k, KeyV3(int32_t(k), float(k), 0, 0, 0)));
  params.push_back(ParamRec(106, KeyF(9, 106, 1)));
  const auto& p = As<CEffectSrcParam_Poly>(24, params);
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(Eq(p.m_avPoint[i], float(55 + i), 1, 2)) << i;
    EXPECT_TRUE(Eq(p.m_avPointVel[i], float(59 + i), 1, 2)) << i;
    ASSERT_EQ(p.m_alstPointKeys[i].size(), 1u);
    EXPECT_EQ(p.m_alstPointKeys[i][0].m_vValue.x, float(102 + i));
  }
  EXPECT_EQ(p.m_fPolyValue, 2.5f);
  EXPECT_EQ(p.m_fPolyValueVel, -0.5f);
  EXPECT_EQ(p.m_nSegments, 8);
  EXPECT_EQ(p.m_lstPolyKeys[0].m_fValue, 106.0f);
}

TEST_F(EffectFileReader, ParticleKinds) {
  // Only the second base path is set, and the three animation names below must all carry it.
  manager.m_strBasePath1 = "anim/";
  // The same key is sent as kind 82 and kind 83, which fill area key lists 0 and 1.
  const std::string keyV4 = Bytes().I32(4).F32(1).F32(2).F32(3).F32(4).U8(1).s;
  const auto& p = As<CEffectSrcParam_Particle>(20, {ParamRec(66, W(0x5)),
                                                    ParamRec(67, W(30)),
                                                    ParamRec(68, W(45)),
                                                    ParamRec(69, W(3)),
                                                    ParamRec(70, Fl({8, 9})),
                                                    ParamRec(71, Fl({-1, -2})),
                                                    ParamRec(72, Fl({1, 2, 3, 4})),
                                                    ParamRec(73, Fl({5, 6, 7, 8})),
                                                    ParamRec(78, Fl({9, 10, 11, 12})),
                                                    ParamRec(79, Fl({13, 14, 15, 16})),
                                                    ParamRec(80, Fl({17, 18, 19, 20})),
                                                    ParamRec(81, Fl({21, 22, 23, 24})),
                                                    ParamRec(82, keyV4),
                                                    ParamRec(83, keyV4),
                                                    ParamRec(85, Fl({0.75f})),
                                                    ParamRec(86, Fl({0.125f})),
                                                    ParamRec(93, Bytes().Text("spin").s),
                                                    ParamRec(94, Bytes().Text("fx.pkd").s),
                                                    ParamRec(95, Bytes().Text("fx.bnd").s),
                                                    ParamRec(96, W(2)),
                                                    ParamRec(101, W(1234)),
                                                    ParamRec(120, Fl({0.5f, 1.5f}))});
  EXPECT_EQ(p.m_dwEmitFlags, 5u);
  EXPECT_EQ(p.m_nEmitMax, 30);
  EXPECT_EQ(p.m_nPartLife, 45);
  EXPECT_EQ(p.m_nEmitInterval, 3);
  EXPECT_EQ(p.m_afPartSize[1], 9.0f);
  EXPECT_EQ(p.m_afPartSizeVel[1], -2.0f);
  // The area rows are filled with 1 to 24 in file order, so each number belongs to one place only.
  // Kind 79 holds 13 to 16 as velocity row 1, hence 15 at [1][2].
  EXPECT_EQ(p.m_avAreaVal[0][0], 1.0f);
  EXPECT_EQ(p.m_avAreaVal[1][3], 8.0f);
  EXPECT_EQ(p.m_avAreaVel[0][1], 10.0f);
  EXPECT_EQ(p.m_avAreaVel[1][2], 15.0f);
  EXPECT_EQ(p.m_avAreaAccel[0][3], 20.0f);
  EXPECT_EQ(p.m_avAreaAccel[1][0], 21.0f);
  ASSERT_EQ(p.m_alstAreaKeys[1].size(), 1u);
  EXPECT_EQ(p.m_alstAreaKeys[1][0].m_afValue[3], 4.0f);
  EXPECT_EQ(p.m_alstAreaKeys[1][0].m_bLerp, 1);
  EXPECT_EQ(p.m_fPartAngle, 0.75f);
  EXPECT_EQ(p.m_fPartAngleVel, 0.125f);
  EXPECT_EQ(p.m_strAnim, "anim/spin") << "animation names take the second base path";
  EXPECT_EQ(p.m_strAnimPackage, "anim/fx.pkd");
  EXPECT_EQ(p.m_strAnimImageBank, "anim/fx.bnd");
  EXPECT_EQ(p.m_nAnimLoop, 2);
  EXPECT_EQ(p.m_nPartEffectId, 1234);
  EXPECT_EQ(p.m_afEmitAngle[1], 1.5f);
}

TEST_F(EffectFileReader, SystemAndSpriteAnimationKinds) {
  // A camera key is the frame, the flags, three offset floats, one angle, the distance and the
  // flag byte. A single float for the angle is why the other two components must stay 0.
  const std::string cam = Bytes().I32(6).U32(0x23).F32(1).F32(2).F32(3).F32(0.5f).F32(400).U8(1).s;
  const auto& s = As<CEffectSrcParam_System>(
      23, {ParamRec(74, cam), ParamRec(75, W(4)), ParamRec(76, W(3)), ParamRec(77, W(9))});
  ASSERT_EQ(s.m_lstCamKeys.size(), 1u);
  const t_EffectKeyCamera& k = s.m_lstCamKeys[0];
  EXPECT_EQ(k.m_nFrame, 6);
  EXPECT_EQ(k.m_dwCamFlags, 0x23u);
  EXPECT_TRUE(Eq(k.m_vCamOffset, 1, 2, 3));
  EXPECT_TRUE(Eq(k.m_vCamAngle, 0.5f, 0, 0)) << "only the pitch comes from the file";
  EXPECT_EQ(k.m_fCamDist, 400.0f);
  EXPECT_EQ(k.m_bLerp, 1);
  EXPECT_EQ(s.m_nAfterImages, 4);
  EXPECT_EQ(s.m_nAfterImageStep, 3);
  EXPECT_EQ(s.m_nReqPriority, 9);
  // Set after the first element has been checked; the next As call loads effect 1 anew with this
  // path.
  manager.m_strBasePath1 = "a/";
  const auto& a = As<CEffectSrcParam_SprAnim>(
      28, {ParamRec(97, Bytes().Text("x\\walk").s), ParamRec(98, Bytes().Text("p.pkd").s),
           ParamRec(99, Bytes().Text("b.bnd").s), ParamRec(100, W(-2))});
  // The base path is put in front as it stands, and the backslash inside the name is kept.
  EXPECT_EQ(a.m_strAnim, "a/x\\walk");
  EXPECT_EQ(a.m_strAnimPackage, "a/p.pkd");
  EXPECT_EQ(a.m_strAnimImageBank, "a/b.bnd");
  EXPECT_EQ(a.m_nAnimLoop, -2);
}

// The limits 0 and 4 are covered from both sides: 4 is kept, 5 becomes 0, and 0xFFFFFFFF, which is
// -1 as a signed number, becomes 0 as well.
TEST_F(EffectFileReader, HitValueOutsideZeroToFourIsStoredAsZero) {
  struct Case {
    uint32_t value;
    int32_t stored;
  } cases[] = {{0, 0}, {4, 4}, {5, 0}, {7, 0}, {0xFFFFFFFF, 0}};
  for (const Case& c : cases) EXPECT_EQ(One(1, {ParamRec(91, W(c.value))})->m_nHitValue, c.stored) << c.value;
}

// The counterpart of bank mode 1, where the name stays as stored: here base path 0 goes in front.
TEST_F(EffectFileReader, ImageNamesOutsideBankModeOneTakeTheBasePath) {
  manager.m_nBankMode = 0;
  manager.m_strBasePath0 = "/base/";
  EXPECT_EQ(One(1, {ParamRec(19, Bytes().Text("spark.tga").s)})->m_strImage, "/base/spark.tga");
}

TEST_F(EffectFileReader, UnknownKindsAndKindsOfAnotherClassAreSkipped) {
  // Type 2 is a circle, so kind 37, a sprite's size, does not apply to it, and kinds 0 and 121 lie
  // outside the table. The colour record comes last because it is read correctly only if the walk
  // stepped over each skipped payload in full.
  const CEffectSrcParam& s = *One(
      2, {ParamRec(0, W(1)), ParamRec(121, W(1)), ParamRec(37, Fl({5, 5})), ParamRec(25, W(0x12345678))});
  EXPECT_EQ(s.m_dwColor0, 0x12345678u) << "the records after them are read";
}

TEST_F(EffectFileReader, FileStructure) {
  // The first record is the end record: nothing, successfully.
  EXPECT_EQ(Load(Head() + EndRec()), 0);
  EXPECT_EQ(manager.GetCount(), 0u);
  // An effect without elements; a later record of an id replaces the earlier one.
  ASSERT_EQ(Load(Head() + EffectRec(5) + EffectRec(6) + ElementRec(1) + ElementRec(2) + EffectRec(6) +
                 ElementRec(3) + EndRec()),
            3);
  // The 3 returned above counts effect records, id 6 twice, although only ids 5 and 6 are stored.
  ASSERT_NE(manager.Find(5), nullptr);
  EXPECT_TRUE(manager.Find(5)->empty());
  // One element, not three: the second record of id 6 replaces the whole list instead of adding to
  // it.
  ASSERT_EQ(manager.Find(6)->size(), 1u);
  EXPECT_EQ(manager.Find(6)->front().m_refSrc->m_nType, 3);
  // Loading again adds and replaces, never clears.
  ASSERT_EQ(Load(Head() + EffectRec(7) + EndRec()), 1);
  EXPECT_NE(manager.Find(5), nullptr);
  // The head's offset is followed; what lies before it is not read.
  ASSERT_EQ(Load(Head(28) + std::string(8, '\x09') + EffectRec(8) + EndRec()), 1);
  // The 8 filler bytes would read as tag 0x0909, far above the highest tag of 4, so the load could
  // not succeed if the walk had started on them.
  EXPECT_NE(manager.Find(8), nullptr);
}

TEST_F(EffectFileReader, BrokenRecordWalksLoadNothing) {
  // A sound beginning for the first three cases: effect 1 has been read before the walk breaks,
  // and it must still not reach the manager.
  const std::string body = EffectRec(1) + ElementRec(1);
  const std::string cases[] = {
      Head() + body + Bytes().U16(0).s,                             // tag 0
      Head() + body + Bytes().U16(5).Zero(30).s,                    // tag above 4
      Head() + body,                                                // no end record
      Head() + ElementRec(1) + EndRec(),                            // an element before any effect
      Head() + EffectRec(1) + ParamRec(1, V3(0, 0, 0)) + EndRec(),  // a parameter before any element
      Head().substr(0, 12),                                         // the head cut short
      std::string(64, '\0'),                                        // a failed read's zeros
  };
  for (const std::string& c : cases) {
    // A fresh manager for each case makes the count of 0 prove that this very load stored nothing.
    CEffectSrcManager fresh;
    std::vector<uint8_t> image = efdtest::Image(c);
    EXPECT_EQ(LoadEffectImage(fresh, image.data(), static_cast<uint32_t>(image.size())), -1);
    EXPECT_EQ(fresh.GetCount(), 0u);
  }
}

// A damaged element is left out of its effect; the effect, its other
// elements and the other effects load.
TEST_F(EffectFileReader, DamagedElementsAreRefusedAlone) {
  // The colour marks an undamaged element, so the checks can tell that its parameters arrived.
  const std::string good = ElementRec(1, 5) + ParamRec(25, W(0xFF00FF00));
  const struct {
    const char* what;
    std::string element;
  } cases[] = {
      {"a type outside 1 to 35", ElementRec(36)},
      {"type 0", ElementRec(0)},
      {"a V3 payload cut short", ElementRec(1) + ParamRec(1, Bytes().F32(1).F32(2).s)},
      {"a word payload missing", ElementRec(1) + ParamRec(25, "")},
      {"a key cut before its flag", ElementRec(1) + ParamRec(33, Bytes().I32(0).F32(1).s)},
      {"a text without its end", ElementRec(1) + ParamRec(19, "abc")},
      {"an image key's name without its end", ElementRec(1) + ParamRec(32, Bytes().Zero(32).s + "x")},
      {"several spawns 0 frames apart", ElementRec(1, 10, 0, 0, 3, 0)},
  };
  for (const auto& c : cases) {
    CEffectSrcManager fresh;
    // The damaged element stands between two good ones. Its records still have whole frames, so
    // unlike a broken walk the reader can go on. Effect 1 must keep 2 of its 3 elements, and the
    // last one's colour shows that reading resumed properly after the damage.
    std::vector<uint8_t> image =
        efdtest::Image(Head() + EffectRec(1) + good + c.element + good + EffectRec(2) + good + EndRec());
    ASSERT_EQ(LoadEffectImage(fresh, image.data(), static_cast<uint32_t>(image.size())), 2) << c.what;
    ASSERT_NE(fresh.Find(1), nullptr) << c.what;
    ASSERT_EQ(fresh.Find(1)->size(), 2u) << c.what;
    EXPECT_EQ(fresh.Find(1)->back().m_refSrc->m_dwColor0, 0xFF00FF00u) << c.what;
    EXPECT_EQ(fresh.Find(2)->size(), 1u) << c.what;
  }
}

TEST_F(EffectFileReader, LightLoadDropsDecorativeElementsAndKeepsTheLength) {
  // Light loading drops purely visual elements. If an effect loses one, a placeholder is added at
  // the end of its list so that the effect still lasts as long as before.
  manager.m_bLightLoad = 1;
  const std::string file =
      Head() + EffectRec(1) + ElementRec(1, 30, 10, 0, 3, 5) +           // ends at 10 + 2 x 5 + 30 = 50
      ElementRec(2, 20, 0) +                                             // ends at 20
      ElementRec(1, 10) + ParamRec(14, W(0x1000)) +                      // keeps hit boxes: stays
      ElementRec(20) +                                                   // an emitter: stays
      ElementRec(1) + ParamRec(92, W(5)) +                               // a pass effect: stays
      EffectRec(2) + ElementRec(1, 10) + ElementRec(1, 0, 0, 2, 1, 1) +  // a repeating one: no end
      EffectRec(3) + ElementRec(1) + ParamRec(113, W(9)) +               // nothing dropped
      EndRec();
  ASSERT_EQ(Load(file), 3);
  const EffectElemList& one = *manager.Find(1);
  // Effect 1 has five elements: the first two are dropped, three stay, and the placeholder makes
  // four.
  ASSERT_EQ(one.size(), 4u);
  EXPECT_EQ(one[0].m_refSrc->m_dwFlags, 0x1000u);
  EXPECT_EQ(one[1].m_refSrc->m_nType, 20);
  // It starts at 0 and spawns once, so its life alone must cover the dropped elements. The later
  // end counts: the larger of 50 and 20. Zero colours keep it from adding anything visible of its
  // own.
  const t_EffectElemEntry& placeholder = one[3];
  EXPECT_EQ(placeholder.m_nStart, 0);
  EXPECT_EQ(placeholder.m_nMode, 1);
  EXPECT_EQ(placeholder.m_nCount, 1);
  EXPECT_EQ(placeholder.m_nInterval, 1);
  EXPECT_EQ(placeholder.m_refSrc->m_nType, 1);
  EXPECT_EQ(placeholder.m_refSrc->m_nLife, 50);
  EXPECT_EQ(placeholder.m_refSrc->m_dwColor0, 0u);
  EXPECT_EQ(placeholder.m_refSrc->m_dwColor1, 0u);
  ASSERT_EQ(manager.Find(2)->size(), 1u);
  // Both elements of effect 2 are dropped. The first would end at 10, but the repeating one
  // overrides it, and the placeholder gets life 0, meaning no end.
  EXPECT_EQ(manager.Find(2)->front().m_refSrc->m_nLife, 0) << "a repeating element has no end";
  EXPECT_EQ(manager.Find(3)->size(), 1u) << "no placeholder when nothing was dropped";
}

TEST_F(EffectFileReader, LoadEffectDataReadsTheFileUnderTheBasePath) {
  ScratchFolder folder;
  // The slash is part of the base path, as in the image name test.
  manager.m_strBasePath0 = folder.Path().string() + "/";
  LoadEffectData(&manager);
  EXPECT_EQ(manager.GetCount(), 0u) << "a missing file loads nothing";
  folder.Write("Zorv.Efd", Head() + EffectRec(31) + ElementRec(1) + EndRec());
  LoadEffectData(&manager);
  EXPECT_NE(manager.Find(31), nullptr);
  // The same file again without its end record. Effect 31 from the previous load must survive, so
  // the reader may not touch the manager until the whole walk has succeeded.
  folder.Write("Zorv.Efd", Head() + EffectRec(32) + ElementRec(1));
  LoadEffectData(&manager);
  EXPECT_EQ(manager.Find(32), nullptr) << "a broken file loads nothing";
  EXPECT_NE(manager.Find(31), nullptr) << "and changes nothing";
  // A null manager must simply be accepted; the test passes if the call returns.
  LoadEffectData(nullptr);
}

// Without 0x2000000, 0x40 gives 6 wherever it stands. Otherwise the first deciding flag counts, so
// {0x20, 0x100} is 3 and {0x100, 0x20} is 2; with none the class is 1. Adding 0x2000000 turns 1
// into 4, 3 into 5 and 6 into 7.
TEST(EffectSrcManager, EffectClassFromTheElementsFlags) {
  struct Case {
    std::vector<uint32_t> flags;
    int32_t cls;
  } cases[] = {
      {{}, 1},          {{0x20, 0x100}, 3},     {{0x100, 0x20}, 2}, {{0x2000040}, 7},  {{0x40}, 6},
      {{0x2000000}, 4}, {{0x2000000, 0x20}, 5}, {{0x200}, 2},       {{0x20, 0x40}, 6}, {{0x2000000, 0x40}, 7},
  };
  for (const Case& c : cases) {
    // Must be new for each case, because Insert refuses id 3 once it is taken.
    CEffectSrcManager manager;
    auto list = std::make_unique<EffectElemList>();
    for (uint32_t f : c.flags) {
      auto* src = new CEffectSrcParam_Sprite;
      src->m_dwFlags = f;
      // The raw object is handed to the reference here, which is why no delete follows.
      list->push_back({0, 0, 1, 0, 1, 1, CEffectSrcParamRef(src)});
    }
    ASSERT_TRUE(manager.Insert(3, std::move(list)));
    EXPECT_EQ(manager.GetEffectClass(3), c.cls) << ::testing::PrintToString(c.flags);
    // 0 is kept for an unknown id; a loaded effect without elements gives 1, as the first case
    // shows.
    EXPECT_EQ(manager.GetEffectClass(4), 0) << "an id not loaded";
  }
}

// Insert never replaces, unlike the file reader, where a later record of an id wins. Erasing id 2,
// which was never inserted, must do no harm.
TEST(EffectSrcManager, InsertRefusesATakenIdAndNull) {
  CEffectSrcManager manager;
  EXPECT_FALSE(manager.Insert(1, nullptr));
  EXPECT_TRUE(manager.Insert(1, std::make_unique<EffectElemList>()));
  EXPECT_FALSE(manager.Insert(1, std::make_unique<EffectElemList>()));
  manager.Erase(1);
  manager.Erase(2);
  EXPECT_EQ(manager.Find(1), nullptr);
}

TEST(EffectSrcParam, CloneSharesNothing) {
  CEffectSrcParam_Circle circle;
  // Nine different values, so a field that Clone missed or mixed up with a neighbour can be told
  // apart.
  circle.m_fRadius = 1, circle.m_fRadiusVel = 2, circle.m_fRadiusAcc = 3, circle.m_fHeight = 4;
  circle.m_fHeightVel = 5, circle.m_fHeightAcc = 6, circle.m_fWidth = 7, circle.m_fWidthVel = 8,
  circle.m_fWidthAcc = 9;
  const CEffectSrcParamRef copy = circle.Clone();
  // The copy comes back through the base class; the cast shows that Clone kept the derived class
  // instead of cutting it down to the base.
  const auto* c = dynamic_cast<const CEffectSrcParam_Circle*>(copy.Get());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->m_fWidthAcc, 9.0f);
  EXPECT_EQ(c->m_fHeight, 4.0f);
  CEffectSrcParam_Particle particle;
  particle.m_alstAreaKeys[0] = {{1, {1, 2, 3, 4}, 1}, {5, {5, 6, 7, 8}, 0}};
  particle.m_alstAreaKeys[1] = {{2, {0, 0, 0, 0}, 0}, {9, {9, 9, 9, 9}, 1}};
  const CEffectSrcParamRef pcopy = particle.Clone();
  // Changed after cloning: if the copy shared the key list, it would now show 99 instead of 1.
  particle.m_alstAreaKeys[0][0].m_nFrame = 99;
  const auto* p = dynamic_cast<const CEffectSrcParam_Particle*>(pcopy.Get());
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->m_alstAreaKeys[0][0].m_nFrame, 1);
  EXPECT_EQ(p->m_alstAreaKeys[0][1].m_afValue[2], 7.0f);
  // The second list is checked as well, since each area row has its own keys to copy.
  EXPECT_EQ(p->m_alstAreaKeys[1][1].m_nFrame, 9);
}

}  // namespace
