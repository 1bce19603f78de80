// The background's two colour faders driven by the effects' system request:
// white and 0 without one, the request's first and third words at once,
// back to white and 0 when no request comes; a type-27 effect element's
// request reaches them through the effect system.
#include <gtest/gtest.h>

#include "Battle/CBattleInstanceCl.h"
#include "Effect/CEffectFactoryCl.h"
#include "Effect/CEffectPosParamFixed.h"
#include "Effect/CEffectSrcManager.h"
#include "Effect/CEffectSrcParam_System.h"
#include "Effect/CEffectSystemCl.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;

class BtlBgColourFades : public ::testing::Test {
 protected:
  void SetUp() override {
    t_BattleCreateInfo info;
    info.qwBattleId = 77;
    ASSERT_TRUE(battle.Setup(info));
  }
  void TearDown() override { battle.Release(); }

  // One frame of the battle task: the pending request, if any, is taken.
  void Frame(CEffectSystem& effects) {
    uint32_t words[4] = {};
    const bool bRequest = effects.GetSystemReq(words);
    if (bRequest) effects.ClearSystemReq();
    battle.DriveColourFades(bRequest ? &words : nullptr);
  }

  CBattleInstanceCl battle;
};

TEST_F(BtlBgColourFades, RequestSetsBothAtOnceAndTheirAbsenceGoesBackToWhite) {
  battle.DriveColourFades(nullptr);
  EXPECT_EQ(kWhite, battle.GetRender().dwTint);
  EXPECT_EQ(0u, battle.GetRender().dwAdd);
  const uint32_t request[4] = {0xFF804020, 0x12345678, 0x00203040, 0x9ABCDEF0};
  battle.DriveColourFades(&request);
  EXPECT_EQ(0xFF804020u, battle.GetRender().dwTint) << "the first word";
  EXPECT_EQ(0x00203040u, battle.GetRender().dwAdd) << "the third word";
  battle.DriveColourFades(&request);
  EXPECT_EQ(0xFF804020u, battle.GetRender().dwTint) << "held while the request is posted";
  battle.DriveColourFades(nullptr);
  EXPECT_EQ(kWhite, battle.GetRender().dwTint);
  EXPECT_EQ(0u, battle.GetRender().dwAdd);
}

TEST_F(BtlBgColourFades, SystemEffectElementTintsTheBackground) {
  CEffectSrcManager sources;
  CEffectSystemCl effects;
  CEffectFactoryCl factory;
  ASSERT_TRUE(effects.Init(0, &factory, nullptr, nullptr, nullptr, nullptr, nullptr));
  factory.SetLinks(&effects, &sources);
  CEffectSrcParam_System src;
  src.m_nType = 27;
  src.m_nReqPriority = 1;
  const CEffectObjRef element = factory.CreateElement(&src);
  ASSERT_TRUE(element);
  element->m_refPos = CEffectPosParamRef(new CEffectPosParamFixed({}, {}, 6));
  element->m_refParam->m_dwColor0 = 0xFF406080;
  element->m_refParam->m_dwColor2 = 0x00101010;
  effects.AddEffect(element);
  effects.Update(1.0f);
  Frame(effects);
  EXPECT_EQ(0xFF406080u, battle.GetRender().dwTint);
  EXPECT_EQ(0x00101010u, battle.GetRender().dwAdd);
  element->Finish();
  effects.Update(1.0f);
  Frame(effects);
  EXPECT_EQ(kWhite, battle.GetRender().dwTint) << "the element posts no more";
  effects.Term();
}

}  // namespace
