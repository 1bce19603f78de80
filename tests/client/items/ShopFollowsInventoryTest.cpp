// The shop window beside the inventory: when the own items change, an open
// shop's sell list follows; a hidden one is left alone.
#include "InventoryFixture.h"

#include "CGWShopFrame.h"
#include "CGWUIManager.h"

#include <Net_LeBytes.h>

#include <bit>

namespace {

using namespace inventorytest;

constexpr uint64_t kShopId = 0x0000000500000007ull;

class ShopFollowsInventory : public InventoryFrame {
 protected:
  void SetUp() override {
    InventoryFrame::SetUp();
    auto* npc = new CActorCl;
    npc->m_qwUid = kShopId;
    npc->m_dwFloorId = kOwnFloor;
    ASSERT_TRUE(game->m_pActorManager->Add(npc));
    shop = manager->GetShopFrm();
    ASSERT_NE(shop, nullptr);
    // The shop's contents (214) for the own actor, no merchandise, both rates 1.
    std::vector<uint8_t> m(48, 0);
    qvk::NPutLE16(&m[1], 214);
    qvk::NPutLE16(&m[3], 48);
    qvk::NPutLE64(&m[12], kOwnId);
    qvk::NPutLE64(&m[24], kShopId);
    qvk::NPutLE32(&m[36], std::bit_cast<uint32_t>(1.0f));
    qvk::NPutLE32(&m[40], std::bit_cast<uint32_t>(1.0f));
    ASSERT_TRUE(shop->RecvShopOpen(m.data(), m.size()));
    shop->Show(1);
  }
  int SellRows() { return shop->SellPage().ListView().GetItemCount(); }

  CGWShopFrame* shop = nullptr;
};

TEST_F(ShopFollowsInventory, AShownShopRebuildsItsSellListWhenTheItemsChange) {
  ASSERT_EQ(SellRows(), 2) << "the sword and the potions";
  own->m_pItems->DeleteByKey(own->m_pItems->GetAt(0)->Key());
  manager->UpdateOwnCharaWindows(own, CGWUIManager::kOwnItems);
  EXPECT_EQ(SellRows(), 1);
}

TEST_F(ShopFollowsInventory, AHiddenShopOrAMoneyChangeLeavesTheListAsItWas) {
  ASSERT_EQ(SellRows(), 2);
  own->m_pItems->DeleteByKey(own->m_pItems->GetAt(0)->Key());
  manager->UpdateOwnCharaWindows(own, CGWUIManager::kOwnMoney);
  EXPECT_EQ(SellRows(), 2) << "money alone changes no item";
  shop->ShowWindow(GW_SW_HIDE);
  manager->UpdateOwnCharaWindows(own, CGWUIManager::kOwnItems);
  EXPECT_EQ(SellRows(), 2);
}

}  // namespace
