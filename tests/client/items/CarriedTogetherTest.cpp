// With the crafting answers and the item answers both on, the item list
// the loopback game server sends once play begins (107) carries both sets,
// read back by the client's own item run decoder.
#include <gtest/gtest.h>

#include "CChunkRun.h"
#include "CItemDataCl.h"
#include "CItemListCl.h"
#include "GetItemListFromChunkCl.h"
#include "Social/CGuildManagerCl.h"
#include "loopback/CraftAnswers.h"
#include "loopback/ItemAnswers.h"

#include <vector>

namespace {

struct t_Read {
  CItemListCl carried;
  CItemDataCl worn;
  bool bGood = false;
};

void ReadList(const std::vector<uint8_t>& message, size_t uFirst, t_Read& out) {
  CChunkRun run(message.data(), message.size(), uFirst, "test", __LINE__);
  const uint8_t* p = run.Next();
  ASSERT_NE(p, nullptr);
  out.bGood = GetItemListFromChunkCl(run, p, &out.carried, &out.worn, true);
}

TEST(LoopbackItems, ThePlayItemListCarriesTheCraftingAndTheItemAnswersItems) {
  loopback::CraftAnswers craft = loopback::SampleCraft();
  loopback::ItemAnswers items;
  items.m_Items[0].m_dwWornAt = items.m_Items[0].m_dwSlot;  // the sword worn
  craft.m_pAlsoCarried = &items;
  t_Read read;
  ReadList(craft.ItemListMessage(77, 5), 32, read);
  ASSERT_TRUE(read.bGood);
  EXPECT_EQ(read.carried.Count(), craft.m_Items.size() + items.m_Items.size() - 1);
  for (const auto& item : craft.m_Items) EXPECT_NE(read.carried.FindByKey(t_ItemKey{{item.m_dwKey, 0, 0, 0}}), nullptr);
  for (size_t i = 1; i < items.m_Items.size(); ++i) {
    const auto& k = items.m_Items[i].m_adwKey;
    EXPECT_NE(read.carried.FindByKey(t_ItemKey{{k[0], k[1], k[2], k[3]}}), nullptr) << i;
  }
  EXPECT_EQ(read.worn.Count(), 1u);

  craft.m_pAlsoCarried = nullptr;
  t_Read alone;
  ReadList(craft.ItemListMessage(77, 5), 32, alone);
  EXPECT_EQ(alone.carried.Count(), craft.m_Items.size()) << "without the item answers, the crafting items only";
}

TEST(LoopbackItems, TheFloorConnectListHoldsTheSameItems) {
  const loopback::CraftAnswers craft = loopback::SampleCraft();
  const loopback::ItemAnswers items;
  t_Read read;
  ReadList(items.Records(craft.RunItems()), 0, read);
  ASSERT_TRUE(read.bGood);
  EXPECT_EQ(read.carried.Count(), craft.m_Items.size() + items.m_Items.size());
}

// The sample kitchen's dishes are food: read back, none of them is taken
// for a circle's membership card (whose right click opens the card window).
TEST(LoopbackItems, TheSampleDishesAreFoodNotCards) {
  loopback::CraftAnswers craft = loopback::SampleCraft();
  std::vector<loopback::CraftAnswers::t_Item> dishes;
  for (size_t i = 0; i < craft.m_Recipes.size(); ++i) {
    dishes.push_back(craft.m_Recipes[i].m_Dish);
    dishes.back().m_dwKey = 0x900 + static_cast<uint32_t>(i);
  }
  craft.m_Items = dishes;
  t_Read read;
  ReadList(craft.ItemListMessage(77, 5), 32, read);
  ASSERT_TRUE(read.bGood);
  ASSERT_EQ(read.carried.Count(), dishes.size());
  for (const auto& dish : dishes) {
    const CItemRecordCl* item = read.carried.FindByKey(t_ItemKey{{dish.m_dwKey, 0, 0, 0}});
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(IsGuildCard(*item)) << dish.m_dwSrcId;
  }
}

}  // namespace
