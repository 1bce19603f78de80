// Whether a recipe's ingredients are at hand: each category's rule, and the
// room the dish needs.
#include <gtest/gtest.h>

#include "CItemListCl.h"
#include "CItemRecordCl.h"
#include "Craft/CookingRules.h"
#include "t_CookingRecipe.h"

#include <initializer_list>
#include <memory>

namespace {

// One stack in the item list; the same srcId may appear in several of them.
struct Carried {
  uint32_t srcId;
  uint32_t kind;
  int16_t count;
};

// Numbers the keys from 1, so two entries with the same srcId stay separate items. Each record is
// handed over to the list, which owns it from then on.
void Fill(CItemListCl& items, std::initializer_list<Carried> carried) {
  uint32_t key = 1;
  for (const Carried& c : carried) {
    t_ItemBase base;
    base.m_Key = t_ItemKey{{key++, 0, 0, 0}};
    base.m_dwSrcId = c.srcId;
    base.m_dwKindCode = c.kind;
    base.m_shCount = c.count;
    auto item = std::make_unique<CItemRecordCl>();
    item->SetBase(base);
    items.Insert(-1, std::move(item));
  }
}

// A zero id takes up a place but is not counted: {7, 0, 8} fills three places and gives a count of
// 2. The number of ids must fit the recipe's array.
t_CookingRecipe Recipe(uint32_t category, std::initializer_list<uint32_t> ingredients) {
  t_CookingRecipe recipe;
  recipe.m_dwId = 1;
  recipe.m_dwType = category;
  size_t i = 0;
  for (uint32_t id : ingredients) {
    recipe.m_adwIngredients[i++] = id;
    if (id != 0) ++recipe.m_dwIngredientCount;
  }
  return recipe;
}

constexpr uint32_t kFood = CItemRecordCl::kKindIngredient;

// Categories 0 and 1 look for the ids named. Category 2 ignores them and wants as many different
// foods as there are entries: stacks of 5, 6 and 5 again hold six pieces but only two kinds, too
// few for three entries.
TEST(CookingRules, EachCategoryAsksForItsOwnIngredients) {
  struct Case {
    const char* what;
    t_CookingRecipe recipe;
    std::initializer_list<Carried> carried;
    bool cooks;
  } cases[] = {
      {"every named ingredient carried", Recipe(0, {7, 0, 8}), {{7, 1, 1}, {8, 1, 2}}, true},
      {"the second ingredient missing", Recipe(0, {7, 8}), {{7, 1, 1}}, false},
      {"category 1 reads as 0", Recipe(1, {7}), {{7, 1, 1}}, true},
      {"no ingredient named at all", Recipe(0, {}), {{7, 1, 1}}, false},
      {"three kinds of food for three entries", Recipe(2, {1, 1, 1}), {{5, kFood, 1}, {6, kFood, 1}, {7, kFood, 1}},
       true},
      {"two kinds of food for three entries", Recipe(2, {1, 1, 1}), {{5, kFood, 4}, {6, kFood, 1}, {5, kFood, 1}},
       false},
      {"only food counts", Recipe(2, {1, 1}), {{5, kFood, 1}, {6, 1, 1}}, false},
      {"category 3 always", Recipe(3, {9}), {}, true},
      {"an unknown category never", Recipe(4, {7}), {{7, 1, 1}}, false},
  };
  for (const Case& c : cases) {
    CItemListCl items;
    Fill(items, c.carried);
    EXPECT_EQ(HasCookingMaterials(c.recipe, items), c.cooks) << c.what;
  }
}

// The ingredient is carried both times, so only the limit decides: two stacks leave one place
// under a limit of 3 and none under 2. The list is judged as it stands, although the 7 carried is
// itself the ingredient.
TEST(CookingRules, AFullItemListLeavesNoRoomForTheDish) {
  CItemListCl items;
  Fill(items, {{7, 1, 1}, {8, 1, 1}});
  const t_CookingRecipe recipe = Recipe(0, {7});
  items.m_nLimit = 3;
  EXPECT_TRUE(HasCookingMaterials(recipe, items));
  items.m_nLimit = 2;
  EXPECT_FALSE(HasCookingMaterials(recipe, items));
}

TEST(CookingRules, TheCountCarriedSumsEveryStackOfTheDefinition) {
  CItemListCl items;
  Fill(items, {{7, 1, 3}, {8, 1, 5}, {7, 1, 2}});
  // 3 + 2 from the two stacks of 7; the 5 pieces of item 8 between them are left out.
  EXPECT_EQ(CountCarried(items, 7), 5);
  EXPECT_EQ(CountCarried(items, 9), 0);
}

}  // namespace
