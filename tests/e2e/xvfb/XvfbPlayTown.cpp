// The sample town's shopkeeper on a real display (XvfbPlay.h): a townsman is
// checked as a user checks one, Tab turning the target to it and a left
// click on its body (a right click checks player characters only). 道具屋
// three points west and north of the crossing opens the shop (e2e-shop). A
// ware double clicked fills the buying basket (e2e-shop-basket) and is
// bought (222 on the wire, the money down: e2e-shop-bought); on the sell
// page the own herbs, one more than before, are sold (e2e-shop-sell, 223,
// the money up: e2e-shop-sold); the close box leaves (224).
#include "XvfbPlay.h"

#include "../PlayWindowPoints.h"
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
constexpr Box kShop = XvfbPlay::Place(play::kShopX, play::kShopY, play::kShopW, play::kShopH);
const Point kShopClose = At("the shop's close box", play::kShopX + play::kShopClose.x, play::kShopY + play::kShopClose.y);
// On a page: the list's rows, each with its 38-pixel icon at the left; the
// basket's rows from the basket's left (288), and its execute button; the
// own money's box; the rows the list shows whole.
constexpr int kRowTop = play::kShopY + play::kShopRowTop, kRowsShown = 5;
constexpr Box kBasketFirstIcon{289, kRowTop + 1, 289 + 37, kRowTop + 38};
constexpr Box kOwnMoney{345, 336, 441, 354};

play::Offset OnScreen(const play::Offset& offset) {
  return {play::kShopX + offset.x, play::kShopY + offset.y};
}
Box RowIcon(int row) {
  const play::Offset icon = OnScreen(play::ShopRowIcon(row));
  return {icon.x - 19, icon.y - 19, icon.x + 19, icon.y + 19};
}

// The herb icon's green flask; the bread icon's brown loaf.
bool HerbGreen(uint32_t c) {
  const int r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
  return g > r + 40 && g > b + 40;
}
bool BreadBrown(uint32_t c) {
  return int((c >> 16) & 255) > int(c & 255) + 100;
}

}  // namespace

namespace e2e {

// A list row's icon double clicked until the basket's first row shows it.
void XvfbPlay::IntoBasket(const char* what, int row, const Evidence& shown) {
  const play::Offset icon = OnScreen(play::ShopRowIcon(row));
  ASSERT_NO_FATAL_FAILURE(DoubleClickAt(what, icon.x, icon.y, shown));
}

// The basket's execute button until the request is on the wire and the
// own money's box changed.
void XvfbPlay::Execute(const char* what, const std::string& request) {
  const Frame before = m_Last;
  const Evidence sent = ServersGot(request);
  const play::Offset execute = OnScreen(play::kShopExecute);
  ASSERT_NO_FATAL_FAILURE(PressAt(what, execute.x, execute.y, sent));
  ASSERT_TRUE(Await(std::string(what) + ": the money changed", ChangedFrom(before, kOwnMoney, 20), 20));
}

void XvfbPlay::PlayTown() {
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
  // The sell page lists the own items in the bag's order, the bread first
  // (the wares begin with the sword's plain cell); the herbs bought, now
  // one more than before, are sold from their row.
  const play::Offset sellTab = OnScreen(play::kShopSellTab);
  ASSERT_NO_FATAL_FAILURE(PressAt("the sell tab", sellTab.x, sellTab.y, [](const Frame& f) {
    return Count(f, RowIcon(0), BreadBrown) > 80;
  }));
  int herbs = -1;
  for (int row = 0; row < kRowsShown && herbs < 0; ++row)
    if (IconIn(m_Last, RowIcon(row), icons::kPotion)) herbs = row;
  ASSERT_GE(herbs, 0) << "the herbs' row in the sell list; " << LastSeen();
  ASSERT_NO_FATAL_FAILURE(IntoBasket("the own herbs", herbs, herbInBasket));
  KeepFrame("shop-sell");
  ASSERT_NO_FATAL_FAILURE(Execute("sell", "game 223 "));
  KeepFrame("shop-sold");
  ASSERT_NO_FATAL_FAILURE(ClickOnce(kShopClose, ServersGot("game 224 ")));
  ASSERT_TRUE(Await("the shop gone", [](const Frame& frame) { return !WindowShows(frame, kShop); }));
}

}  // namespace e2e
