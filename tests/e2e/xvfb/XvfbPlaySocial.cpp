// Friends and circles on a real display (XvfbPlay.h): the friend window
// opens from its key and shows the sample's two friends with their marks,
// a green lamp on line and a grey one off line; the inventory opens from its
// key, and the membership card in its bag opens the card window.
// Kept as artifacts/e2e-<name>.png.
#include "XvfbPlay.h"

#include "ClientProcess.h"
#include "SampleFrameSkin.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace e2e;

// The play windows at their places, each cut to what the mini map (640, 0
// to 800, 210) leaves of it: its caption bar and parchment are looked for there.
constexpr Box kFriends{283, 87, 283 + 234, 87 + 339};
constexpr Box kInventory{392, 126, 640, 526};
// The friend page's first two rows, where the sample's friends stand.
constexpr Box kFriendRows{283 + 8 + 4, 87 + 31 + 28, 283 + 8 + 204, 87 + 31 + 28 + 40};
// The marks as the sample paints them.
constexpr uint32_t kOnLineLamp = 0x30C040, kOffLineLamp = 0x707070;

}  // namespace

namespace e2e {

void XvfbPlay::PlaySocial() {
  ASSERT_NO_FATAL_FAILURE(EnterField());

  // The friend window from its key.
  ASSERT_NO_FATAL_FAILURE(KeyUntil("alt+f", "the friend window", WindowIn(kFriends)));
  // The friends' states come with the answer to the window's state request.
  const bool marked = Await("the friends' marks", [](const Frame& frame) {
    return CountNear(frame, kFriendRows, kOnLineLamp, 24) >= 30 &&
           CountNear(frame, kFriendRows, kOffLineLamp, 12) >= 30;
  });
  KeepFrame("friend");
  ASSERT_TRUE(marked);
  ASSERT_NO_FATAL_FAILURE(KeyUntil("alt+f", "the friend window closed",
                                   [](const Frame& frame) { return !WindowShows(frame, kFriends); }));

  // The inventory, with the membership card in the bag (below its shown
  // rows, as the sample carries it last). A right click on it opens the
  // card window: a blank card names its item and "未設定" beside its icon.
  ASSERT_NO_FATAL_FAILURE(KeyUntil("alt+i", "the inventory", WindowIn(kInventory)));
  const Point cardCell = InBag(icons::kCard);
  ASSERT_GE(cardCell.x, 0);
  KeepFrame("card-bag");
  // The card window stands at the screen's corner over the system menu's
  // first buttons: its caption bar over the first, the window over the next.
  const Box systemMenu{4, 40, 40, 130};
  const Evidence card = [before = m_Last, systemMenu](const Frame& frame) {
    const Box first{4, 10, 40, 30};
    const int caption = CountNear(frame, first, zorvtest::kCaptionActive & 0xFFFFFF) +
                        CountNear(frame, first, zorvtest::kCaptionInactive & 0xFFFFFF);
    return caption >= 200 && ChangedFrom(before, systemMenu, 1000)(frame);
  };
  ASSERT_NO_FATAL_FAILURE(PressAt("the membership card", cardCell.x, cardCell.y, card, 3));
  KeepFrame("card");
}

}  // namespace e2e
