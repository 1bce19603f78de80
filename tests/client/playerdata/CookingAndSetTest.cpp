// Cooking recipes, the own character's manager set and the character-make
// record.
#include <gtest/gtest.h>

#include "CCookingListCl.h"
#include "CMacroDataCl.h"
#include "CMyCharaManagerSetCl.h"
#include "CScutDataCl.h"
#include "PlayerRecordRun.h"
#include "RunFixture.h"
#include "t_CharaMakeParam.h"

using playertest::RunOver;
using zorvtest::PlayerRecordRun;

namespace {

// Offset 48 is where six ingredient words starting at 24 end (24 + 6 * 4), so a recipe given fewer
// ingredients still reaches the same offset as a full one.
void Recipe(PlayerRecordRun& r, uint32_t id, float proficiency, const std::vector<uint32_t>& ingredients) {
  r.Rec(174).At(4).U32(id).At(8).F32(proficiency).At(12).U32(1).At(16).U32(2).At(20).U32(3).At(24);
  for (uint32_t i : ingredients) r.U32(i);
  r.At(48);
}

void RecipeText(PlayerRecordRun& r, uint32_t id, uint32_t kind, const std::u16string& text) {
  r.Rec(175).At(4).U32(id).At(8).U32(kind).At(16).Text(text);
}

TEST(Cooking, RecipesLieInIdOrderWithTheirTextsAndIngredientCount) {
  PlayerRecordRun r;
  r.Rec(173);
  // Ingredient slots are kept in place, zeros included: the count comes to 3 for 7, 9 and 3, while
  // the last of them still lies in slot 5.
  Recipe(r, 30, 10.0f, {7, 0, 9, 0, 0, 3});
  RecipeText(r, 30, 0, u"Stew");
  RecipeText(r, 30, 1, u"Warm.");
  // Kind 0 fills the name and kind 1 the text. Kind 2 belongs to neither and must not overwrite
  // them or fail the decode.
  RecipeText(r, 30, 2, u"ignored");
  // The recipes arrive as 30, 10, 20, so index 0 holding 10 and index 2 holding 30 can only come
  // from ordering by id, not from arrival.
  Recipe(r, 10, 0.0f, {});
  Recipe(r, 20, 0.0f, {1, 1, 1, 1, 1, 1});
  r.Rec(176);
  CCookingListCl list;
  RunOver run(r.Bytes());
  ASSERT_TRUE(CCookingListCl::Decode(run.run, run.first, list, true));
  ASSERT_EQ(list.Count(), 3u);
  EXPECT_EQ(list.GetAt(0)->m_dwId, 10u);
  EXPECT_EQ(list.IndexOf(30), 2);
  EXPECT_EQ(list.IndexOf(31), -1);
  EXPECT_EQ(list.GetAt(3), nullptr);
  EXPECT_EQ(list.GetAt(-1), nullptr);
  const t_CookingRecipe* stew = list.Find(30);
  EXPECT_EQ(stew->m_Name, u"Stew");
  EXPECT_EQ(stew->m_Text, u"Warm.");
  EXPECT_EQ(stew->m_dwType, 3u);
  EXPECT_EQ(stew->m_dwIngredientCount, 3u);
  EXPECT_EQ(stew->m_adwIngredients[5], 3u);
  EXPECT_EQ(list.Find(20)->m_dwIngredientCount, 6u);

  CCookingListCl copy;
  copy.CopyFrom(list);
  EXPECT_EQ(copy.Find(30)->m_Name, u"Stew");
  // The copy owns its recipes: removing 30 from it works once, finds nothing the second time, and
  // leaves the source list at three.
  EXPECT_TRUE(copy.Remove(30));
  EXPECT_FALSE(copy.Remove(30));
  EXPECT_EQ(list.Count(), 3u);
}

// The second recipe 5 is not taken in, so the text after it has no recipe to go to and Decode
// returns false. What was read before stays in the list, so a caller that gets false still holds a
// partly filled list.
TEST(Cooking, ATextAfterARepeatedRecipeStopsTheDecode) {
  PlayerRecordRun r;
  r.Rec(173);
  Recipe(r, 5, 50.0f, {});
  RecipeText(r, 5, 0, u"first");
  Recipe(r, 5, 90.0f, {});
  RecipeText(r, 5, 0, u"second");
  CCookingListCl list;
  RunOver run(r.Bytes());
  EXPECT_FALSE(CCookingListCl::Decode(run.run, run.first, list, true));
  ASSERT_EQ(list.Count(), 1u);
  EXPECT_EQ(list.Find(5)->m_Name, u"first");
  EXPECT_EQ(list.Find(5)->m_fProficiency, 50.0f);

  auto extra = std::make_unique<t_CookingRecipe>();
  extra->m_dwId = 5;
  // With the flag true a repeated id is reported as false. With it false Add returns true although
  // the kept recipe is unchanged, so that result does not prove that the recipe was stored.
  EXPECT_FALSE(list.Add(std::make_unique<t_CookingRecipe>(*extra), true));
  EXPECT_TRUE(list.Add(std::move(extra), false));
  EXPECT_EQ(list.Find(5)->m_Name, u"first");
}

TEST(Cooking, ProficiencyGrades) {
  // Each grade starts exactly at its bound: 24.9 is still grade 1 and 25.0 is grade 2. Values
  // above 100 stay at grade 5.
  const struct {
    float proficiency;
    int grade;
  } cases[] = {{0.0f, 1}, {24.9f, 1}, {25.0f, 2}, {49.99f, 2}, {50.0f, 3}, {75.0f, 4}, {99.9f, 4}, {100.0f, 5}, {250.0f, 5}};
  for (const auto& c : cases) {
    t_CookingRecipe recipe;
    recipe.SetProficiency(c.proficiency);
    EXPECT_EQ(recipe.GetGrade(), c.grade) << c.proficiency;
  }
}

std::vector<uint8_t> Rates(float value) {
  PlayerRecordRun r;
  r.Rec(196).At(4).F32(value).F32(0.5f).F32(0.0f).F32(2.0f).F32(value);
  return r.Records();
}

TEST(ManagerSet, RateScoresFromTheRatesAndTheOwnStatus) {
  CMyCharaManagerSetCl set;
  EXPECT_NE(set.m_pShortcuts, nullptr);
  EXPECT_NE(set.m_pSkillDeck, nullptr);
  EXPECT_NE(set.m_pMacros, nullptr);
  EXPECT_NE(set.m_pRecipes, nullptr);
  EXPECT_NE(set.m_pNotices, nullptr);
  EXPECT_TRUE(set.m_bDisplayFlag);
  const std::vector<uint8_t> rates = Rates(1.0f);
  ASSERT_TRUE(set.SetRates(rates.data(), rates.size()));
  // Indices 8 to 12 take the five rates in record order. For statuses from 1 to 200 the score is
  // 1000 less the rate times the distance to 200, fraction dropped: index 9 with rate 0.5 and
  // status 1 gives 1000 - 99.5, so 900. Status 250 stays at 1000, and status 0 scores 801 like
  // status 1. In the last row the LL suffix keeps the arithmetic in 64 bits, and its result fits
  // int32_t.
  const struct {
    int index;
    int32_t status;
    int32_t score;
  } cases[] = {
      {8, 1, 801},     {8, 200, 1000}, {8, 250, 1000}, {10, 1, 1000},  {10, 200, 1000},
      {9, 1, 900},     {9, 100, 950},  {11, 1, 602},   {11, 100, 800}, {12, 0, 801},
      {7, 100, -1},    {13, 100, -1},
      {8, INT32_MIN, 1000 - 199 - 2147483648LL},
  };
  for (const auto& c : cases)
    EXPECT_EQ(set.GetRateScore(c.index, &c.status), c.score) << c.index << " " << c.status;
  EXPECT_EQ(set.GetRateScore(8, nullptr), -1) << "without the own actor's status block";

  // The first byte belongs to the record id, so this is a record 195 of the right length and is
  // refused for its id alone.
  std::vector<uint8_t> other = rates;
  other[0] = 195;
  EXPECT_FALSE(set.SetRates(other.data(), other.size()));
  // The record is 24 bytes long, a 4-byte head and five floats, so 20 bytes would leave out the
  // last rate.
  EXPECT_FALSE(set.SetRates(rates.data(), 20));
  // A rate of 1e30 takes the score far outside the int32_t range. The call merely has to return,
  // so its result is not compared.
  const std::vector<uint8_t> huge = Rates(1e30f);
  ASSERT_TRUE(set.SetRates(huge.data(), huge.size()));
  const int32_t status = 100;
  set.GetRateScore(8, &status);

  set.SetValues(3, 4);
  EXPECT_EQ(set.m_dwValue1, 3u);
  EXPECT_EQ(set.m_dwValue2, 4u);
}

TEST(CharaMake, ConvertsItsChoicesIntoTheSixKindWords) {
  t_CharaMakeParam param;
  uint32_t words[6];
  param.ToCharaKind(words);
  EXPECT_EQ(std::vector<uint32_t>(words, words + 6), (std::vector<uint32_t>{1, 1, 1, 0, 0, 1}));

  param.m_dwKind1 = 4;
  param.m_dwKind2 = 5;
  param.m_dwKind3 = 6;
  // Four looks go into word 3 and three into word 4, lowest byte first, each cut to its low byte:
  // 0x1FF becomes 0xFF and 0x106 becomes 0x06. The third kind ends up in word 5, while word 2
  // keeps its 1.
  const uint32_t looks[7] = {0x1FF, 0x02, 0x03, 0x04, 0x05, 0x106, 0x07};
  std::copy(looks, looks + 7, param.m_adwLooks);
  param.ToCharaKind(words);
  EXPECT_EQ(std::vector<uint32_t>(words, words + 6),
            (std::vector<uint32_t>{4, 5, 1, 0x040302FF, 0x00070605, 6}));
}

}  // namespace
