// The shop and basket lists: rows made one by one up to the rows that fit,
// the scroll bar's range, list indexes of scrolled rows, greyed prices, and
// the basket's four fixed rows.
#include "TradeFixture.h"

#include "CGWBasketItemViewCtrl.h"
#include "CGWShopItemViewCtrl.h"

namespace {

using namespace tradetest;

// The list's owner: every notification kept.
class NotifyRecorderWindow : public CGWBase {
 public:
  struct t_Note {
    uint32_t code;
    uintptr_t a, b;
  };
  // The notification counts as handled, and code, a and b are kept in order of arrival, so back()
  // is the latest one. The third value and the sender are dropped.
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t /*c*/, CGWBase* /*sender*/) override {
    m_Notes.push_back({code, a, b});
    return GW_RESULT_HANDLED;
  }
  std::vector<t_Note> m_Notes;
};

class ItemListViewTest : public TradeFixture {
 protected:
  void SetUp() override {
    TradeFixture::SetUp();
    // The owner is created before the lists, since both are given its address. TearDown goes the
    // other way round and leaves the fixture, which holds ui, for last.
    ASSERT_TRUE(owner.Create(ui.get(), nullptr, 0, 0, 400, 400, 0x104582, 0, nullptr, nullptr, 50, 0, 0));
    // 190 x 245: five rows fit whole, six are visible in part.
    ASSERT_TRUE(list.Create(ui.get(), nullptr, 1, 22, 190, 245, 0x8000024, 0, &owner, &owner, 1001, 0, 0));
    ASSERT_TRUE(basket.Create(ui.get(), nullptr, 200, 22, 190, 163, 0x8000024, 0, &owner, &owner, 777, 0, 0));
  }
  void TearDown() override {
    basket.DestroyWindow();
    list.DestroyWindow();
    owner.DestroyWindow();
    TradeFixture::TearDown();
  }
  // The index restarts at 0 on each call, yet records of a later call land behind the earlier
  // ones: Add(1, 0) and then Add(1, 25) leave the 25 in row 1.
  void Add(int n, int price = 10) {
    for (int i = 0; i < n; ++i) list.AddItem(i, 1, 3, 0, u"品", 0, price, 0, 0);
  }

  NotifyRecorderWindow owner;
  CGWShopItemViewCtrl list;
  CGWBasketItemViewCtrl basket;
};

TEST_F(ItemListViewTest, RowsGrowWithTheRecordsUpToTheVisibleRowsAndScrollBeyond) {
  // A row is 41 pixels high: five take 205, and six would take 246, one more than the 245 there
  // are.
  EXPECT_EQ(list.VisibleRows(), 6);
  EXPECT_EQ(list.FullRows(), 5);
  Add(4);
  EXPECT_EQ(list.RowCount(), 4);
  EXPECT_FALSE(list.IsScrollBarVisible(1));
  Add(5);
  EXPECT_EQ(list.RowCount(), 6);
  ASSERT_TRUE(list.IsScrollBarVisible(1));
  EXPECT_EQ(list.GetScrollMax(1), 3);  // 9 records, 6 rows
  list.DeleteAllItems();
  EXPECT_EQ(list.RowCount(), 0);
  Add(1);
  EXPECT_EQ(list.RowCount(), 1);
}

TEST_F(ItemListViewTest, AScrolledRowReportsItsListIndex) {
  Add(9);
  list.SetScrollPos(1, 2);
  // Row 1 under a scroll position of 2 stands for record 3, and the owner hears that index instead
  // of the row's.
  list.OnCommand(GWIVN_PRESS, 0, 0, 0, list.GetRow(1));
  ASSERT_FALSE(owner.m_Notes.empty());
  EXPECT_EQ(owner.m_Notes.back().code, GWIVN_PRESS);
  EXPECT_EQ(owner.m_Notes.back().a, 3u);
  // y is 87, inside the third row (82 to 122). That row plus the two scrolled away gives 4.
  const POINT onThirdRow{20, 2 * 41 + 5};
  EXPECT_EQ(list.ItemFromPoint(&onThirdRow), 4);
  const POINT left{-1, 5};
  EXPECT_EQ(list.ItemFromPoint(&left), -1);
}

TEST_F(ItemListViewTest, PricesOfZeroShowDashesInGrey) {
  Add(1, 0);
  Add(1, 25);
  // The texts and colours are read after a draw.
  list.OnDraw(nullptr, 0);
  EXPECT_EQ(list.GetRow(0)->PriceText().Text(), u"---");
  EXPECT_EQ(list.GetRow(0)->PriceText().GetTextColor(), 0xFF808080u);
  EXPECT_EQ(list.GetRow(0)->NameText().GetTextColor(), 0xFF808080u);
  EXPECT_EQ(list.GetRow(1)->PriceText().Text(), u"25");
  EXPECT_EQ(list.GetRow(1)->PriceText().GetTextColor(), 0xFF50463Cu);
}

TEST_F(ItemListViewTest, TheBasketHasFourRowsAndButtonsReportTheirRow) {
  EXPECT_EQ(basket.RowCount(), 4);
  basket.AddItem(-1, 1, 3, 0, u"品", 5, 0x1234, 0);
  // Position 0 puts this record before the one added with -1, so index 0 now holds 0x5678. An
  // index past the records reads as 0.
  basket.AddItem(0, 1, 3, 0, u"別", 2, 0x5678, 0);
  EXPECT_EQ(basket.GetItemData(0), 0x5678u);
  EXPECT_EQ(basket.GetItemData(7), 0u);
  basket.OnDraw(nullptr, 0);
  EXPECT_EQ(basket.GetRow(0)->CountText().Text(), u"2");
  EXPECT_EQ(basket.GetRow(3)->CountText().Text(), u"0");
  basket.OnCommand(GWBN_CLICKED, CBasketItemViewItemCtrl::kInput, 1, 0, basket.GetRow(1));
  ASSERT_FALSE(owner.m_Notes.empty());
  EXPECT_EQ(owner.m_Notes.back().a, CBasketItemViewItemCtrl::kInput);
  EXPECT_EQ(owner.m_Notes.back().b, 1u);
  // One record goes, but the four rows stay, unlike the shop list, whose rows follow its records.
  basket.DeleteItem(0);
  EXPECT_EQ(basket.GetItemCount(), 1);
  EXPECT_EQ(basket.RowCount(), 4);
}

}  // namespace
