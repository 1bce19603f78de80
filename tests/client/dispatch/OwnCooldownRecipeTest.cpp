// The character state message (178) as the running game takes it: record 131
// starts or clears the cool-downs of the own actor's techniques, record 178
// sets the proficiency of one own recipe and tells a new grade, record 115
// sets an own status word and the own managers' value pair. The messages
// are written byte by byte from the records' layouts.
#include <gtest/gtest.h>

#include "CActorCl.h"
#include "CCookingListCl.h"
#include "CGameContextCl.h"
#include "CMyCharaDataCl.h"
#include "CMyCharaManagerSetCl.h"
#include "CPlayStateHooksCl.h"
#include "CTechListCl.h"
#include "DispatchFixture.h"
#include "net/WireBytes.h"

#include <ZivA_CNColorMapper.h>
#include <layer/clock.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using dispatchtest::OtherActorFixture;
using nettest::WireBytes;

constexpr uint32_t kTechA = 9, kTechB = 12;
constexpr uint32_t kStew = 42;

// Message 178 about a character: header, size at 12, floor at 16, battle 0
// at 20, the character at 28, the run from 40: one record and the end
// record (id 0, one unit).
std::vector<uint8_t> StateMessage(uint64_t who, const WireBytes& record) {
  WireBytes m;
  m.Head(0, 178, 0).At(12).U32(0).At(16).U32(OtherActorFixture::kFloor).At(20).U64(0).At(28).U64(who);
  m.At(36).U32(0).At(40).Raw(record.bytes).U16(0).U16(1);
  std::vector<uint8_t> bytes = dispatchtest::Sized(m);
  bytes[12] = bytes[3];
  bytes[13] = bytes[4];
  return bytes;
}

// Record 131 (3 units): +4 technique id, +8 u32.
WireBytes Cooldown(uint32_t techId, uint32_t value) {
  return WireBytes().U16(131).U16(3).U32(techId).U32(value);
}

// Record 178 (3 units): +4 recipe id, +8 f32 proficiency.
WireBytes Proficiency(uint32_t recipeId, float value) {
  return WireBytes().U16(178).U16(3).U32(recipeId).F32(value);
}

class OwnCooldownRecipe : public OtherActorFixture {
 protected:
  void SetUp() override {
    layer::UseTestClock(true);
    layer::SetTestClock(5000000);
    OtherActorFixture::SetUp();
    if (HasFatalFailure()) return;
    play.m_pStateHooks = &state;
  }
  void TearDown() override {
    play.m_pStateHooks = nullptr;
    OtherActorFixture::TearDown();
    layer::UseTestClock(false);
  }

  // Techniques A (a cool-down of 600 units, 450 left) and B (none) in the
  // own actor's list 0.
  void HoldTechniques() {
    ASSERT_TRUE(own->CreateTechList());
    for (uint32_t id : {kTechA, kTechB}) {
      auto tech = std::make_unique<t_TechRecord>();
      tech->m_dwId = id;
      if (id == kTechA) tech->SetTimer(450, 600);
      ASSERT_TRUE(own->m_pTechs->Add(std::move(tech)));
    }
  }
  t_TechRecord& Tech(uint32_t id) { return *own->m_pTechs->Find(id); }

  // The stew recipe at the given proficiency in the own managers' list.
  void HoldStew(float proficiency) {
    CCookingListCl& recipes = *game->m_pMyCharaData->m_pManagerSet->m_pRecipes;
    recipes.Clear();
    auto stew = std::make_unique<t_CookingRecipe>();
    stew->m_dwId = kStew;
    stew->m_Name = u"シチュー";
    stew->m_fProficiency = proficiency;
    ASSERT_TRUE(recipes.Add(std::move(stew), true));
  }
  t_CookingRecipe& Stew() { return *game->m_pMyCharaData->m_pManagerSet->m_pRecipes->Find(kStew); }

  CPlayStateHooksCl state;
};

TEST_F(OwnCooldownRecipe, ATechniqueStartsItsCooldownOfTheGivenLengthNow) {
  HoldTechniques();
  Receive(StateMessage(kOwn, Cooldown(kTechB, 300)));
  EXPECT_EQ(Tech(kTechB).GetRemaining(), 300) << "the whole length is left at once";
  EXPECT_EQ(Tech(kTechB).m_dwCoolTotal, 300u);
  EXPECT_TRUE(Tech(kTechB).m_bTimerRunning);
  layer::AdvanceTestClock(1000);
  EXPECT_EQ(Tech(kTechB).GetRemaining(), 240) << "60 units a second";
  EXPECT_EQ(Tech(kTechA).GetRemaining(), 390) << "the other technique runs on untouched";

  // A new start replaces a running cool-down.
  Receive(StateMessage(kOwn, Cooldown(kTechA, 120)));
  EXPECT_EQ(Tech(kTechA).GetRemaining(), 120);
  EXPECT_EQ(Tech(kTechA).m_dwCoolTotal, 120u);
}

TEST_F(OwnCooldownRecipe, TechniqueZeroClearsEveryCooldown) {
  HoldTechniques();
  Receive(StateMessage(kOwn, Cooldown(kTechB, 300)));
  Receive(StateMessage(kOwn, Cooldown(0, 77)));
  for (uint32_t id : {kTechA, kTechB}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(Tech(id).m_dwCoolTotal, 0u);
    EXPECT_LE(Tech(id).GetRemaining(), 0) << "nothing left to wait for";
  }
}

TEST_F(OwnCooldownRecipe, ACooldownForSomeoneElseOrAnUnknownTechniqueChangesNothing) {
  Receive(StateMessage(kOwn, Cooldown(kTechA, 300)));  // no list yet: no crash, nothing made
  EXPECT_EQ(own->m_pTechs, nullptr);
  HoldTechniques();
  Receive(StateMessage(kOther, Cooldown(kTechB, 300)));
  Receive(StateMessage(kOwn, Cooldown(77, 300)));
  EXPECT_EQ(Tech(kTechB).GetRemaining(), 0);
  EXPECT_FALSE(Tech(kTechB).m_bTimerRunning);
  EXPECT_EQ(Tech(kTechA).GetRemaining(), 450);
  EXPECT_EQ(own->m_pTechs->Count(), 2u);
}

// The grade follows the proficiency (1 below 25, 2 below 50, 3 below 75,
// 4 below 100, else 5); a changed grade is told with its stars, the top
// grade with a line of its own.
TEST_F(OwnCooldownRecipe, ANewProficiencyTellsAChangedGrade) {
  const struct {
    float before, after;
    std::vector<std::u16string> lines;
  } cases[] = {
      {40.0f, 60.0f, {u"1691 シチュー ★★★"}}, {40.0f, 49.5f, {}},   {24.9f, 25.0f, {u"1691 シチュー ★★"}},
      {99.9f, 100.0f, {u"1689 シチュー"}},    {100.0f, 150.0f, {}}, {60.0f, 10.0f, {u"1691 シチュー ★"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.before) + " -> " + std::to_string(c.after));
    HoldStew(c.before);
    TakeLines();
    Receive(StateMessage(kOwn, Proficiency(kStew, c.after)));
    EXPECT_EQ(Stew().m_fProficiency, c.after);
    EXPECT_EQ(TakeLines(), c.lines);
    if (!c.lines.empty()) {
      EXPECT_EQ(m_lastColour, gi.m_pColorMap->GetColor(103));
    }
  }
}

TEST_F(OwnCooldownRecipe, AProficiencyForSomeoneElseOrAnUnknownRecipeChangesNothing) {
  HoldStew(40.0f);
  TakeLines();
  Receive(StateMessage(kOther, Proficiency(kStew, 90.0f)));
  Receive(StateMessage(kOwn, Proficiency(kStew + 1, 90.0f)));
  EXPECT_EQ(Stew().m_fProficiency, 40.0f);
  EXPECT_EQ(game->m_pMyCharaData->m_pManagerSet->m_pRecipes->Count(), 1u);
  EXPECT_TRUE(TakeLines().empty());
  // A record too short for its proficiency damages the message: none of it is taken.
  Receive(StateMessage(kOwn, WireBytes().U16(178).U16(2).U32(kStew)));
  EXPECT_EQ(Stew().m_fProficiency, 40.0f);
}

// Record 115 (4 units): +4 the status word, +8 and +12 the value pair of
// the own character's manager set; about another character, nothing.
TEST_F(OwnCooldownRecipe, Record115SetsAnOwnStatusWordAndTheManagersValuePair) {
  CMyCharaManagerSetCl& set = *game->m_pMyCharaData->m_pManagerSet;
  const uint32_t before[2] = {set.m_dwValue1, set.m_dwValue2};
  Receive(StateMessage(kOther, WireBytes().U16(115).U16(4).U32(0xBAD).U32(66).U32(77)));
  EXPECT_EQ(set.m_dwValue1, before[0]);
  EXPECT_EQ(set.m_dwValue2, before[1]);
  Receive(StateMessage(kOwn, WireBytes().U16(115).U16(4).U32(0x11500).U32(7).U32(9)));
  EXPECT_EQ(own->GetStatus().GetWord(CPlayStateHooksCl::kFlags2Word), 0x11500u);
  EXPECT_EQ(set.m_dwValue1, 7u);
  EXPECT_EQ(set.m_dwValue2, 9u);
}

}  // namespace
