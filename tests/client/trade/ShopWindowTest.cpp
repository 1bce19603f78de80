// The shop: its contents message (214) laid out by hand, the purchase and
// sell lists, the baskets' limits, and the buy (222) and sell (223)
// requests field by field.
#include "TradeFixture.h"

#include "CGWModelessMsgBox.h"
#include "CGWShopFrame.h"

#include <bit>

namespace {

using namespace tradetest;

// The last two numbers are the buy and the sell price. An odd 199 at a rate of 0.5 gives 99.5,
// which brings the cut to whole money into play.
const t_Values kHerb{{}, 101, true, 1, 10, 199, 20};
const t_Values kSword{{}, 102, false, 1, 1, 300, 150};
// Unlike the merchandise, whose key is zero, an own item has a key, and the sell request names the
// item by it.
const t_Values kOwnRing{{1, 2, 3, 4}, 201, false, 1, 1, 0, 40};

// Message 214: the opened-for actor at 12, the shop at 24, the sell rate at 36, the buy rate at 40, records
// from 44.
ServerMessage ShopContents(uint64_t forId, uint64_t shopId, float sellRate, float buyRate,
                           const std::vector<uint8_t>& run) {
  // The rates travel as the bit patterns of 32-bit floats, so 1.0f is sent as 0x3F800000.
  ServerMessage m = Message(214, 44, run);
  m.U64(12, forId)
      .U64(24, shopId)
      .U32(36, std::bit_cast<uint32_t>(sellRate))
      .U32(40, std::bit_cast<uint32_t>(buyRate));
  return m;
}

// Records go in the order begin, name, values, an optional 158, end. The name's size counts its
// terminator: two characters need 8 + 2 x 3 = 14 bytes. The 158 is what later turns a name grey.
void AddShopItem(RecordRun& run, const t_Values& v, const std::u16string& name, uint32_t notForYou = 0) {
  run.Record(154, {});
  run.Record(155, Body(8 + 2 * (name.size() + 1)).Text(8, name));
  run.Record(157, ValuesBody(v));
  if (notForYou != 0) run.Record(158, Body(16).U32(8, notForYou));
  run.Record(159, {});
}

std::vector<uint8_t> TwoItems() {
  RecordRun run;
  AddShopItem(run, kHerb, u"薬草");
  AddShopItem(run, kSword, u"剣", 1);
  return run.Ended();
}

class ShopWindowTest : public TradeFixture {
 protected:
  void SetUp() override {
    TradeFixture::SetUp();
    shop = new CGWShopFrame;
    ASSERT_TRUE(shop->Create(ui.get(), nullptr, 64, 64, 432, 342, 0x104582, 0, nullptr, nullptr, 15, 0, 0));
    // Most tests start from this amount; those about limits set their own.
    SetOwnMoney(1000);
  }
  void TearDown() override {
    shop->DestroyWindow();
    delete shop;
    TradeFixture::TearDown();
  }
  // A failed assertion here only leaves the helper, and the test that called it goes on.
  void Open(float sellRate, float buyRate) {
    const ServerMessage m = ShopContents(kOwnId, kShopId, sellRate, buyRate, TwoItems());
    ASSERT_TRUE(shop->RecvShopOpen(m.Data(), m.Size()));
    shop->Show(0);
  }
  CGWBasketFrame& Buying() { return shop->PurchasePage().Basket(); }
  CGWBasketFrame& Selling() { return shop->SellPage().Basket(); }

  CGWShopFrame* shop = nullptr;
};

TEST_F(ShopWindowTest, ContentsListTheMerchandiseWithBuyPricesAndGreyNamesForOthers) {
  Open(0.5f, 0.5f);
  EXPECT_EQ(shop->NpcId(), kShopId);
  EXPECT_EQ(shop->Text(), u"ショップ");
  ASSERT_EQ(shop->Merchandise().Count(), 2u);
  EXPECT_TRUE(shop->Merchandise().GetAt(0)->Key().IsZero());
  EXPECT_EQ(shop->Merchandise().GetAt(1)->m_dwValueH, 1u);
  CGWShopItemViewCtrl& list = shop->PurchasePage().ListView();
  ASSERT_EQ(list.GetItemCount(), 2);
  EXPECT_EQ(list.GetItem(0)->m_strName, u"薬草");
  EXPECT_EQ(list.GetItem(0)->m_nPrice, 199);  // shown without the rate
  EXPECT_EQ(list.GetItem(0)->m_dwNameColor, 0xFF50463Cu);
  EXPECT_EQ(list.GetItem(1)->m_dwNameColor, 0xFF808080u);
  EXPECT_EQ(list.RowCount(), 2);
}

TEST_F(ShopWindowTest, ASecondContentsMessageAppendsItsMerchandise) {
  Open(1.0f, 1.0f);
  // Nothing is cleared between two contents messages, so 2 + 2 wares are listed. Close is what
  // empties the merchandise, as the last test shows.
  Open(1.0f, 1.0f);
  EXPECT_EQ(shop->Merchandise().Count(), 4u);
  EXPECT_EQ(shop->PurchasePage().ListView().GetItemCount(), 4);
}

TEST_F(ShopWindowTest, RefusedContentsLeaveThePurchaseListEmpty) {
  RecordRun unknown;
  unknown.Record(160, {});
  RecordRun endWithoutValues;
  endWithoutValues.Record(154, {}).Record(159, {});
  struct t_Case {
    const char* what;
    ServerMessage message;
  } cases[] = {
      {"another character's", ShopContents(kPartnerId, kShopId, 1, 1, TwoItems())},
      {"an unknown shop", ShopContents(kOwnId, 0x99, 1, 1, TwoItems())},
      {"44 bytes", ServerMessage(214, 44)},
      {"an unknown record", ShopContents(kOwnId, kShopId, 1, 1, unknown.Ended())},
      {"an item end without values", ShopContents(kOwnId, kShopId, 1, 1, endWithoutValues.Ended())},
  };
  // One window takes all the messages in turn, so wares left behind by a refused one would also
  // show in the cases after it.
  for (const t_Case& c : cases) {
    EXPECT_FALSE(shop->RecvShopOpen(c.message.Data(), c.message.Size())) << c.what;
    EXPECT_EQ(shop->PurchasePage().ListView().GetItemCount(), 0) << c.what;
  }
}

TEST_F(ShopWindowTest, BuyingTwoChargesTheCutRatePriceAndSendsTheMerchandiseIndex) {
  Open(1.0f, 0.5f);
  shop->PurchasePage().AddToBasket(0);
  shop->PurchasePage().AddToBasket(0);
  // The herb is stackable, so the second one raises the count of the same entry.
  ASSERT_EQ(Buying().Entries().Count(), 1u);
  EXPECT_EQ(Buying().Entries().GetAt(0)->Count(), 2);
  // The cut is made for each piece before multiplying: 2 x 99 is 198, where cutting only the sum
  // would give 199.
  EXPECT_EQ(Buying().Total(), 198);  // 199 x 0.5 is 99, cut toward zero
  EXPECT_EQ(Buying().TotalBox().AmountText(), u"198");
  ASSERT_TRUE(Buying().Execute());
  const auto m = SentOnce(222);
  ASSERT_EQ(m.size(), 48u);
  EXPECT_EQ(questiontest::QuestionFixture::U64At(m, 16), kOwnId);
  EXPECT_EQ(U32At(m, 28), 7u);  // the shop's id, low word
  EXPECT_EQ(U32At(m, 32), 5u);
  EXPECT_EQ(U32At(m, 36), 1u);  // one row
  EXPECT_EQ(U32At(m, 40), 0u);  // the merchandise index
  EXPECT_EQ(U32At(m, 44), 2u);  // the count
  // Sending empties the basket at once, without waiting for the server's answer.
  EXPECT_EQ(Buying().Entries().Count(), 0u);
  EXPECT_EQ(Buying().Total(), 0);
}

TEST_F(ShopWindowTest, SellingOneSendsTheOwnItemKeyAndCount) {
  own->m_pItems->Insert(-1, MakeItem(kOwnRing));
  Open(0.5f, 1.0f);
  shop->SelectPage(1);
  ASSERT_EQ(shop->SellPage().ListView().GetItemCount(), 1);
  EXPECT_EQ(shop->SellPage().AddToBasket(0), 1);
  // The ring's 40 at the sell rate of 0.5 is 20. The buy rate of 1.0 plays no part here.
  EXPECT_EQ(Selling().Total(), 20);
  ASSERT_TRUE(Selling().Execute());
  const auto m = SentOnce(223);
  ASSERT_EQ(m.size(), 64u);
  EXPECT_EQ(U32At(m, 36), 1u);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(U32At(m, 40 + 4 * i), kOwnRing.key[i]);
  EXPECT_EQ(U32At(m, 56), 2u);  // from the own items
  EXPECT_EQ(U32At(m, 60), 1u);
  // The item stays the player's until the server's answer moves it.
  EXPECT_EQ(own->m_pItems->Count(), 1u);
}

TEST_F(ShopWindowTest, BasketLimitsFollowMoneyRoomAndFourEntries) {
  Open(1.0f, 1.0f);
  int32_t allowed = 0;
  // 1,000 of money at 300 a piece: three pieces of a stackable item.
  t_Values pricey = kHerb;
  pricey.buy = 300;
  auto record = MakeItem(pricey);
  // Ten are asked for, but 1000 pays for three at 300, with 100 left over. The result is true as
  // long as one piece fits, and the number that fits goes into allowed.
  EXPECT_TRUE(Buying().GetAddableCount(record.get(), 10, &allowed));
  EXPECT_EQ(allowed, 3);
  SetOwnMoney(0);
  EXPECT_FALSE(Buying().GetAddableCount(record.get(), 1, &allowed));
  EXPECT_EQ(allowed, 0);
  SetOwnMoney(100000);
  for (uint32_t id = 1; id <= 4; ++id) {
    t_Values v = kSword;
    // Different ids keep the swords in separate entries. With 100000 in hand money is no limit, so
    // the fifth fails on the number of entries alone, and the total stays at 4 x 300.
    v.id = 500 + id;
    EXPECT_TRUE(Buying().Add(MakeItem(v))) << id;
  }
  t_Values fifth = kSword;
  fifth.id = 600;
  EXPECT_FALSE(Buying().Add(MakeItem(fifth)));
  EXPECT_EQ(Buying().Entries().Count(), 4u);
  EXPECT_EQ(Buying().Total(), 1200);
}

TEST_F(ShopWindowTest, SellingPastTheMoneyLimitAsksFirst) {
  own->m_pItems->Insert(-1, MakeItem(kOwnRing));
  Open(1.0f, 1.0f);
  shop->SelectPage(1);
  SetOwnMoney(10000000 - 40);  // with the sale exactly at the limit: sent at once
  shop->SellPage().AddToBasket(0);
  ASSERT_TRUE(Selling().Execute());
  EXPECT_EQ(Sent(223).size(), 1u);
  AnswerRequest();
  // One coin more than before: with the 40 of the sale the money would be 10000001, past the
  // limit, so a question box opens and nothing is sent yet.
  SetOwnMoney(10000000 - 39);
  shop->SellPage().AddToBasket(0);
  ASSERT_TRUE(Selling().Execute());
  EXPECT_EQ(Sent(223).size(), 1u);
  EXPECT_NE(shop->FindChildByCtrlID(CGWBasketFrame::kConfirmBoxId), nullptr);
  EXPECT_EQ(Selling().Entries().Count(), 1u);                             // kept until the answer
  // The box's answer is handed to the basket directly. No keeps the entry and sends nothing, so
  // the Yes below still has something to sell.
  Selling().OnCommand(85, CGWBasketFrame::kConfirmBoxId, 4, 0, nullptr);  // No
  EXPECT_EQ(Sent(223).size(), 1u);
  EXPECT_EQ(Selling().Entries().Count(), 1u);
  Selling().OnCommand(85, CGWBasketFrame::kConfirmBoxId, 3, 0, nullptr);  // Yes
  EXPECT_EQ(Sent(223).size(), 2u);
  EXPECT_EQ(Selling().Entries().Count(), 0u);
}

TEST_F(ShopWindowTest, AnAnswerThatLeftTooLittleMoneyEmptiesTheBasketWithoutSending) {
  Open(1.0f, 1.0f);
  shop->PurchasePage().AddToBasket(0);
  shop->PurchasePage().AddToBasket(0);
  ASSERT_EQ(Buying().Total(), 398);
  SetOwnMoney(300);  // an answer to another request took money meanwhile
  // Execute compares the total with the money again: 398 is more than the 300 left. It returns
  // false and also clears the basket.
  EXPECT_FALSE(Buying().Execute());
  EXPECT_EQ(Sent(222).size(), 0u);
  EXPECT_EQ(Buying().Entries().Count(), 0u);
  EXPECT_EQ(Buying().Total(), 0);
}

TEST_F(ShopWindowTest, ATotalEqualToTheOwnMoneyBuys) {
  Open(1.0f, 1.0f);
  // Exactly 2 x 199, so money equal to the total must be enough, both for adding the second herb
  // and for sending.
  SetOwnMoney(398);
  shop->PurchasePage().AddToBasket(0);
  shop->PurchasePage().AddToBasket(0);
  ASSERT_EQ(Buying().Total(), 398) << "the money pays for both";
  EXPECT_TRUE(Buying().Execute());
  EXPECT_EQ(Sent(222).size(), 1u);
}

TEST_F(ShopWindowTest, AnOwnItemGoneEmptiesTheSellingBasketAndList) {
  own->m_pItems->Insert(-1, MakeItem(kOwnRing));
  Open(1.0f, 1.0f);
  shop->SelectPage(1);
  shop->SellPage().AddToBasket(0);
  ASSERT_EQ(Selling().Entries().Count(), 1u);
  own->m_pItems->DeleteAll();  // the server's answer took the item away
  // The basket and the list are checked against the own items here; both still named the ring
  // until this call.
  shop->Refresh();
  EXPECT_EQ(Selling().Entries().Count(), 0u);
  EXPECT_EQ(Selling().Total(), 0);
  EXPECT_EQ(shop->SellPage().ListView().GetItemCount(), 0);
  // Starting at -1 shows that a refusal also writes the 0.
  int32_t allowed = -1;
  EXPECT_FALSE(Selling().GetAddableCount(MakeItem(kOwnRing).get(), 1, &allowed));
  EXPECT_EQ(allowed, 0);
}

TEST_F(ShopWindowTest, DraggingAnEntryOutRemovesItAndLowersTheTotal) {
  Open(1.0f, 1.0f);
  shop->PurchasePage().AddToBasket(0);
  shop->PurchasePage().AddToBasket(1);
  ASSERT_EQ(Buying().Total(), 499);
  // The herb's 199 leaves 499 - 199 = 300, the sword's price. An index without an entry returns
  // false and changes nothing.
  EXPECT_TRUE(Buying().RemoveEntry(0));
  EXPECT_EQ(Buying().Total(), 300);
  EXPECT_EQ(Buying().View().GetItemCount(), 1);
  EXPECT_FALSE(Buying().RemoveEntry(5));
  EXPECT_EQ(Buying().Total(), 300);
}

TEST_F(ShopWindowTest, ClosingSendsTheLeaveRequestAndTheServerCloseForgetsTheShop) {
  Open(1.0f, 1.0f);
  // Closing by the player sends the leave request, with the shop's id at 28 and 32. The shop's id
  // and its merchandise are cleared by Close below.
  shop->OnClose();
  const auto m = SentOnce(224);
  EXPECT_EQ(U32At(m, 28), 7u);
  EXPECT_EQ(U32At(m, 32), 5u);
  EXPECT_TRUE(shop->Close());
  EXPECT_EQ(shop->NpcId(), 0u);
  EXPECT_EQ(shop->Merchandise().Count(), 0u);
}

}  // namespace
