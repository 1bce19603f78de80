// The sample town's shopkeeper on a real display (XvfbPlay.h): a townsman is
// checked as a user checks one, Tab turning the target to it and a left
// click on its body (a right click checks player characters only). 道具屋
// three points west and north of the crossing opens the shop (e2e-shop). A
// ware double clicked fills the buying basket (e2e-shop-basket) and is
// bought (222 on the wire, the money down: e2e-shop-bought); on the sell
// page the own herbs, one more than before, are sold (e2e-shop-sell, 223,
// the money up: e2e-shop-sold); the close box leaves (224).
#include "XvfbPlay.h"

#include "ClientProcess.h"
#include "loopback/ShopAnswers.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace e2e;

// A point of a window's control: the pointer lands on it.
Point At(const char* what, int x, int y) {
  return {what, 0, x - kPointerAside, y, kAnyColour};
}

// The shop's place and size on the 800 x 600 play screen, and its close box.
constexpr Box kShop{64, 64, 64 + 432, 64 + 342};
const Point kShopClose = At("the shop's close box", 483, 76);
// On a page (the tab strip's page at 80, 123): the list's rows, 41 high from
// 145, each with its 38-pixel icon at the left; the basket's rows from the
// basket's left (288), and its execute button; the own money's box.
constexpr int kListIconX = 100, kRowTop = 145, kRowHeight = 41;
constexpr Box kBasketFirstIcon{289, kRowTop + 1, 289 + 37, kRowTop + 38};
constexpr Box kOwnMoney{345, 336, 441, 354};
constexpr int kExecuteX = 322, kExecuteY = 377, kSellTabX = 145, kSellTabY = 105;

int RowMiddle(int row) {
  return kRowTop + kRowHeight * row + 19;
}

// The herb icon's green flask; the bread icon's brown loaf.
bool HerbGreen(uint32_t c) {
  const int r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
  return g > r + 40 && g > b + 40;
}
bool BreadBrown(uint32_t c) {
  return int((c >> 16) & 255) > int(c & 255) + 100;
}

class XvfbTown : public XvfbPlay {
 protected:
  // A list row's icon double clicked until the basket's first row shows it.
  void IntoBasket(const char* what, int row, const Evidence& shown) {
    ASSERT_NO_FATAL_FAILURE(DoubleClickAt(what, kListIconX, RowMiddle(row), shown));
  }
  // The basket's execute button until the request is on the wire and the
  // own money's box changed.
  void Execute(const char* what, const std::string& request) {
    const Frame before = m_Last;
    const Evidence sent = ServersGot(request);
    ASSERT_NO_FATAL_FAILURE(PressAt(what, kExecuteX, kExecuteY, sent));
    ASSERT_TRUE(Await(std::string(what) + ": the money changed", ChangedFrom(before, kOwnMoney, 20), 20));
  }
};

TEST_F(XvfbTown, TheShopkeeperSellsAndBuys) {
  ASSERT_NO_FATAL_FAILURE(EnterField());
  // Checked from the point south-east of it, clear of its figure.
  ASSERT_NO_FATAL_FAILURE(WalkTo(-2, -2));
  ASSERT_NO_FATAL_FAILURE(
      CheckTargeted("道具屋", loopback::ShopAnswers::kShopkeeperId, -3, -3, WindowIn(kShop)));
  KeepFrame("shop");
  // The herb (the third ware) into the buying basket, then bought.
  const Evidence herbInBasket = [](const Frame& frame) {
    return Count(frame, kBasketFirstIcon, HerbGreen) > 60;
  };
  ASSERT_NO_FATAL_FAILURE(IntoBasket("the herb in the wares", 2, herbInBasket));
  KeepFrame("shop-basket");
  ASSERT_NO_FATAL_FAILURE(Execute("buy", "game 222 "));
  ASSERT_TRUE(Await(
      "the buying basket emptied", [&](const Frame& f) { return !herbInBasket(f); }, 10));
  KeepFrame("shop-bought");
  // The sell page lists the own items, the bread first (the wares begin
  // with the sword's plain cell); the herbs (the third) sold.
  ASSERT_NO_FATAL_FAILURE(PressAt("the sell tab", kSellTabX, kSellTabY, [](const Frame& f) {
    return Count(f, {81, RowMiddle(0) - 18, 119, RowMiddle(0) + 18}, BreadBrown) > 80;
  }));
  ASSERT_NO_FATAL_FAILURE(IntoBasket("the own herbs", 2, herbInBasket));
  KeepFrame("shop-sell");
  ASSERT_NO_FATAL_FAILURE(Execute("sell", "game 223 "));
  KeepFrame("shop-sold");
  ASSERT_NO_FATAL_FAILURE(ClickOnce(kShopClose, ServersGot("game 224 ")));
  ASSERT_TRUE(Await("the shop gone", [](const Frame& frame) { return !WindowShows(frame, kShop); }));
}

}  // namespace
