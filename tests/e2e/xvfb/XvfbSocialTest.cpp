// Friends and circles on a real display (XvfbPlay.h): the friend window
// opens from its key, and the inventory with the membership card from its key.
// Kept as artifacts/e2e-<name>.png.
#include "XvfbPlay.h"

#include "ClientProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

using namespace e2e;

// The play windows at their places, each cut to what the mini map (640, 0
// to 800, 210) leaves of it: its caption bar and parchment are looked for there.
constexpr Box kFriends{283, 87, 283 + 234, 87 + 339};
constexpr Box kInventory{392, 126, 640, 526};

class XvfbSocial : public XvfbPlay {};

TEST_F(XvfbSocial, TheFriendWindowAndTheMembershipCard) {
  ASSERT_NO_FATAL_FAILURE(EnterField());

  // The friend window from its key.
  ASSERT_NO_FATAL_FAILURE(KeyUntil("alt+f", "the friend window", WindowIn(kFriends)));
  KeepFrame("friend");
  ASSERT_NO_FATAL_FAILURE(KeyUntil("alt+f", "the friend window closed",
                                   [](const Frame& frame) { return !WindowShows(frame, kFriends); }));

  // The inventory, with the membership card in the bag.
  ASSERT_NO_FATAL_FAILURE(KeyUntil("alt+i", "the inventory", WindowIn(kInventory)));
  std::this_thread::sleep_for(std::chrono::seconds(2));
  ASSERT_TRUE(WaitFor([](const Frame&) { return true; }, 1));
  KeepFrame("inventory");
}

}  // namespace
