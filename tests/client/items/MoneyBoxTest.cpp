// The money box: the amount as a plain decimal, and the money drag that the
// owner allows on a left press and hears of while it moves and where it ends.
#include <gtest/gtest.h>

#include "../ui/UiInputFixture.h"
#include "CGWMoneyBoxCtrl.h"
#include "NotifyRecorder.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using itemtest::NotifyRecorder;

// The owner at (100, 100), 200 x 100; the box at (20, 30) inside it, 120 x 24:
// the box's client origin is the screen point (120, 130).
constexpr POINT kBoxOrigin{120, 130};

class MoneyBox : public uitest::UiInputFixture {
 protected:
  void SetUp() override {
    owner = std::make_unique<NotifyRecorder>();
    owner->m_watch = {GW_NM_MONEY_BEGINDRAG, GW_NM_MONEY_DROP, GW_NM_MONEY_DRAGMOVE};
    owner->m_pointCodes = owner->m_watch;
    ASSERT_TRUE(owner->Create(&Ui(), nullptr, 100, 100, 200, 100, GWS_VISIBLE | GWS_POPUP, 0, nullptr, nullptr, 7,
                              0, 0));
    ASSERT_TRUE(box.Create(&Ui(), nullptr, 20, 30, 120, 24, GWS_VISIBLE | GWS_CHILD, 0, owner.get(), nullptr, 9, 0,
                           0));
  }
  void TearDown() override {
    Ui().Term();  // the desktop's tree goes while the windows still exist
  }
  static POINT At(int dx, int dy) { return {kBoxOrigin.x + dx, kBoxOrigin.y + dy}; }

  std::unique_ptr<NotifyRecorder> owner;
  CGWMoneyBoxCtrl box;
};

TEST_F(MoneyBox, ShowsTheAmountAsAPlainDecimal) {
  EXPECT_EQ(box.AmountText(), u"0123456789");  // before the first amount
  const struct {
    int32_t amount;
    const char16_t* text;
  } cases[] = {{0, u"0"}, {1234567, u"1234567"}, {10000000, u"10000000"}, {-5, u"-5"}};
  for (const auto& c : cases) {
    box.SetMoney(c.amount);
    EXPECT_EQ(box.AmountText(), c.text) << c.amount;
  }
}

TEST_F(MoneyBox, AnAllowedDragCarriesTheAmountShownAtItsStartAndEndsWithADropWhereverTheButtonIsReleased) {
  box.SetMoney(1234567);
  Press(At(10, 5));
  ASSERT_TRUE(box.IsDragging());
  EXPECT_EQ(Ui().GetCapture(), &box);
  ASSERT_EQ(owner->m_notices.size(), 1u);
  EXPECT_EQ(owner->m_notices[0].code, GW_NM_MONEY_BEGINDRAG);
  EXPECT_EQ(owner->m_notices[0].sender, &box);
  EXPECT_EQ(owner->m_notices[0].pt.x, 10);
  EXPECT_EQ(owner->m_notices[0].pt.y, 5);

  auto* image = dynamic_cast<CGWDragMoneyImage*>(Ui().GetDragImageControl()->GetImage());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image, box.DragImage());
  EXPECT_EQ(image->m_strKind, "DragMoney");
  EXPECT_EQ(image->m_strAmount, u"1234567");
  EXPECT_EQ(image->m_dwFontID, 2u);
  EXPECT_EQ(image->m_dwColor, 0xFFFFFFFFu);
  // The corner starts on the box's client origin.
  EXPECT_EQ(image->m_ptPos.x + image->m_ptOffset.x, kBoxOrigin.x);
  EXPECT_EQ(image->m_ptPos.y + image->m_ptOffset.y, kBoxOrigin.y);

  box.SetMoney(5);  // the drag keeps what it began with
  FrameAt(At(60, 40));
  EXPECT_EQ(image->m_strAmount, u"1234567");
  EXPECT_EQ(image->m_ptPos.x, kBoxOrigin.x + 60);
  EXPECT_EQ(image->m_ptPos.y, kBoxOrigin.y + 40);
  ASSERT_EQ(owner->m_notices.back().code, GW_NM_MONEY_DRAGMOVE);
  EXPECT_EQ(owner->m_notices.back().pt.x, 60);
  EXPECT_EQ(owner->m_notices.back().pt.y, 40);

  Release(At(-50, -20));  // outside the box, above and left of it
  EXPECT_FALSE(box.IsDragging());
  EXPECT_EQ(Ui().GetCapture(), nullptr);
  EXPECT_EQ(Ui().GetDragImageControl()->GetImage(), nullptr);
  EXPECT_EQ(box.DragImage(), nullptr);
  ASSERT_EQ(owner->m_notices.back().code, GW_NM_MONEY_DROP);
  EXPECT_EQ(owner->m_notices.back().a, 0u);
  EXPECT_EQ(owner->m_notices.back().pt.x, -50);
  EXPECT_EQ(owner->m_notices.back().pt.y, -20);
}

TEST_F(MoneyBox, ARefusingOwnerNeverHearsOfMovesOrDrops) {
  owner->m_refuseCode = GW_NM_MONEY_BEGINDRAG;
  Press(At(3, 3));
  FrameAt(At(30, 10));
  Release(At(30, 10));
  EXPECT_FALSE(box.IsDragging());
  EXPECT_EQ(Ui().GetDragImageControl()->GetImage(), nullptr);
  EXPECT_EQ(owner->Codes(), std::vector<uint32_t>{GW_NM_MONEY_BEGINDRAG});
}

TEST_F(MoneyBox, OnlyAPlainLeftPressWithoutAnotherCaptureAsksTheOwner) {
  box.OnButtonDown(3, 0, 5, 5);  // left and right together
  box.OnButtonDown(2, 0, 5, 5);
  NotifyRecorder other;
  ASSERT_TRUE(other.Create(&Ui(), nullptr, 400, 400, 10, 10, GWS_VISIBLE | GWS_POPUP, 0, nullptr, nullptr, 8, 0, 0));
  Ui().SetCapture(&other);
  box.OnButtonDown(1, 0, 5, 5);
  EXPECT_TRUE(owner->m_notices.empty());
  EXPECT_FALSE(box.IsDragging());
  Ui().ReleaseCapture();
  other.DestroyWindow();
}

TEST_F(MoneyBox, ALostCaptureOrACancelledModeEndsTheDragWithoutADrop) {
  for (bool cancel : {false, true}) {
    SCOPED_TRACE(cancel ? "cancel mode" : "capture lost");
    owner->m_notices.clear();
    box.OnButtonDown(1, 0, 5, 5);
    ASSERT_TRUE(box.IsDragging());
    if (cancel) {
      box.OnCancelMode();
    } else {
      Ui().ReleaseCapture();
    }
    EXPECT_FALSE(box.IsDragging());
    EXPECT_EQ(Ui().GetCapture(), nullptr);
    EXPECT_EQ(Ui().GetDragImageControl()->GetImage(), nullptr);
    EXPECT_EQ(owner->Codes(), std::vector<uint32_t>{GW_NM_MONEY_BEGINDRAG});
  }
}

}  // namespace
