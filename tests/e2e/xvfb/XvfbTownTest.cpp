// The sample town's shopkeeper on a real display (XvfbPlay.h): a townsman is
// checked as a user checks one, Tab turning the target to it and a left
// click on its body (a right click checks player characters only). 道具屋
// three points west and north of the crossing opens the shop, kept as
// artifacts/e2e-shop.png, and its close box leaves it (224 on the wire).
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

class XvfbTown : public XvfbPlay {
 protected:
  // Tab turns the target through the figures in view, nearest first, until
  // the servers have the target request for the figure; a left click on it
  // (its body's middle, 24 pixels above the feet) then asks to check it.
  void ClickTargeted(const char* what, uint64_t id, int east, int south, const Evidence& opened) {
    const Evidence targeted = ServersGot("target_id=" + std::to_string(id) + " ");
    PointerAway();
    for (int press = 0; press < 8 && !WaitFor(targeted, 3); ++press) ASSERT_TRUE(window.Key("Tab"));
    ASSERT_TRUE(Await(std::string(what) + " targeted", targeted, 10));
    const Evidence checked = ServersGot("checked_id=" + std::to_string(id) + " ");
    ASSERT_NO_FATAL_FAILURE(ClickOnce(Lattice(what, east, south, 0, -24),
                                      [&](const Frame& frame) { return checked(frame) && opened(frame); }));
  }
};

// The shop's place and size on the 800 x 600 play screen, and its close box.
constexpr Box kShop{64, 64, 64 + 432, 64 + 342};
const Point kShopClose = At("the shop's close box", 483, 76);

TEST_F(XvfbTown, TheShopkeeperOpensTheShop) {
  ASSERT_NO_FATAL_FAILURE(EnterField());
  // Checked from the point south-east of it, clear of its figure.
  ASSERT_NO_FATAL_FAILURE(WalkTo(-2, -2));
  ASSERT_NO_FATAL_FAILURE(ClickTargeted("道具屋", loopback::ShopAnswers::kShopkeeperId, -3, -3, WindowIn(kShop)));
  KeepFrame("shop");
  ASSERT_NO_FATAL_FAILURE(ClickOnce(kShopClose, ServersGot("game 224 ")));
  ASSERT_TRUE(Await("the shop gone", [](const Frame& frame) { return !WindowShows(frame, kShop); }));
}

}  // namespace
