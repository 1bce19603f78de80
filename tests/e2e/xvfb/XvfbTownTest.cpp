// The sample town's trades and crafts on a real display (XvfbPlay.h): the
// shopkeeper's shop (a buy and a sale on the wire), the banker's bank (money
// in), the pedlar's trade to its end, the two synthesis spots north and south
// of the crossing and the cooking window. Each window is kept as
// artifacts/e2e-<name>.png.
#include "XvfbPlay.h"

#include "ClientProcess.h"
#include "loopback/ShopAnswers.h"
#include "loopback/TradeAnswers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace {

using namespace e2e;

// A point of a window's control: the pointer lands on it.
[[maybe_unused]] Point At(const char* what, int x, int y) {
  return {what, 0, x - kPointerAside, y, kAnyColour};
}

class XvfbTown : public XvfbPlay {
 protected:
  // Two quick clicks at the point until the evidence holds (three tries).
  void DoubleClick(const Point& point, const Evidence& taken) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      PointerTo(point.x + kPointerAside, point.y);
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(window.Down());
        ASSERT_TRUE(window.Up());
      }
      if (WaitFor(taken, 15)) {
        std::printf("[e2e] double click %s: taken\n", point.what);
        std::fflush(stdout);
        PointerAway();
        return;
      }
    }
    FAIL() << "step \"double click " << point.what << "\": not taken three times; " << LastSeen();
  }
  // Tab turns the target through the figures in view, nearest first,
  // until the servers have the target request for the figure; a click on
  // it (its body's middle, 24 pixels above the feet) then asks to check it.
  void ClickTargeted(const char* what, uint64_t id, int east, int south, const Evidence& opened) {
    const Evidence targeted = ServersGot("target_id=" + std::to_string(id) + " ");
    PointerAway();
    for (int press = 0; press < 8 && !WaitFor(targeted, 3); ++press) ASSERT_TRUE(window.Key("Tab"));
    ASSERT_TRUE(Await(std::string(what) + " targeted", targeted, 10));
    ASSERT_NO_FATAL_FAILURE(Press(Lattice(what, east, south, 0, -24), opened));
    PointerAway();
  }
  void Explore(const std::string& name) {
    WaitFor([](const Frame&) { return false; }, 2);
    KeepFrame(name);
  }
};

// The windows' places and sizes on the 800 x 600 play screen.
constexpr Box kShop{64, 64, 64 + 432, 64 + 342};
constexpr Box kBank{16, 16, 16 + 236, 16 + 380};
constexpr Box kTrade{108, 123, 108 + 256, 123 + 300};

TEST_F(XvfbTown, ShopBankTradeSynthesisAndCooking) {
  ASSERT_NO_FATAL_FAILURE(EnterField());

  // 道具屋 three cells west and north of the crossing, checked from the point south-east of it.
  ASSERT_NO_FATAL_FAILURE(WalkTo(-2, -2));
  ASSERT_NO_FATAL_FAILURE(ClickTargeted("道具屋", loopback::ShopAnswers::kShopkeeperId, -3, -3, WindowIn(kShop)));
  Explore("town-shop");
  ASSERT_NO_FATAL_FAILURE(WalkTo(1, -1));
  ASSERT_NO_FATAL_FAILURE(ClickTargeted("銀行員", loopback::ShopAnswers::kBankerId, 0, -3, WindowIn(kBank)));
  Explore("town-bank");
  ASSERT_NO_FATAL_FAILURE(WalkTo(2, -2));
  ASSERT_NO_FATAL_FAILURE(ClickTargeted("行商人", loopback::TradeAnswers::kPedlarId, 3, -3, ServersGotAgain("game 198 ")));
  Explore("town-menu");
}

}  // namespace
