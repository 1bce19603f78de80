// The passer-by on a real display (XvfbPlay.h): every eight seconds it
// comes into sight eight points west of the crossing, stands there (six
// seconds in the session) and walks east along the crossing's row. A right click on it while it
// stands asks what may be done with it (198); the player menu that the
// answer opens offers, among others, a friend request, a party invitation,
// the character information and a title to give. The friend request (player
// action 8, then operation 3 of 283) is accepted and the friend window shows
// the new friend; the title command (player action 10) brings the server's
// ask for the title's name, which is typed and sent (433); the invitation
// (183) is accepted and the party window shows the passer-by; the party is
// left with /partydisband (181) and the passer-by, targeted by Tab, invited
// again with /partyinvite; the character information (315, answered by 316)
// opens its window. Each is kept as artifacts/e2e-<name>.png.
#include "XvfbPlay.h"

#include "SampleCharaArt.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace {

using namespace e2e;

// The loopback game server's walker (its id, printed in decimal).
const std::string kPasserById = std::to_string(0x3000000001ull);
// Where it stands a moment after coming into sight: eight points west of
// the crossing, on the own character's row; its body over its feet.
constexpr int kSpotX = XvfbPlay::kOwnX - 8 * XvfbPlay::kStepX, kSpotY = XvfbPlay::kOwnY;
constexpr Box kSpotBody{kSpotX - 12, kSpotY - 60, kSpotX + 12, kSpotY - 24};

// The player menu opens 16 right of and 64 above the figure's feet; its
// items are 18 high, their texts in black from 18 right of the menu's edge.
// On the passer-by: whisper, party invitation (not while it is in the own
// party), growth transfer, friend request, friend registration, character
// information, the title to give, cancel. Rows after the invitation are
// counted from the menu's end (-1 the cancel row).
constexpr int kMenuTop = kSpotY - 64, kItemHeight = 18, kMostItems = 10, kLeastItems = 4;
constexpr int kPartyRow = 1, kFriendRequestRow = -5, kCharaInfoRow = -3, kTitleRow = -2;
// The menu's texts are the only pure black over the field.
constexpr Box kMenuBand{48, kMenuTop, 640, kMenuTop + kMostItems * kItemHeight};

// The windows at their places.
constexpr Box kFriends = XvfbPlay::Place(283, 87, 234, 339);
// The party window keeps its place and fits its party view: for a party of
// two, 160 wide and three rows of 33 over the buttons (23 high) and 6 more.
constexpr Box kParty = XvfbPlay::Place(42, 124, 8 + 160 + 8, 31 + 3 * 33 + 23 + 6 + 8);
constexpr Box kCharaInfo = XvfbPlay::Place(70, 200, 408, 288);
// The user title's name entry (window 72) in the top left corner: its edit
// and its confirm button.
constexpr Box kTitleEdit = XvfbPlay::Place(0, 0, 200, 130);
constexpr Box kTitleEditInput = XvfbPlay::Inside(kTitleEdit, 8, 38, 170, 16);
constexpr int kTitleEditOkX = XvfbPlay::ClientOf(kTitleEdit).left + 8 + 40, kTitleEditOkY = XvfbPlay::ClientOf(kTitleEdit).top + 62 + 10;
// The character's first figure stands with its feet at (190, 96) of the
// window's client area: its body above them.
constexpr Box kCharaInfoFigure = XvfbPlay::Inside(kCharaInfo, 190 - 20, 96 - 76, 40, 72);
// The sample's friend list holds two friends: the new one comes third.
constexpr int kSampleFriends = 2, kFriendRowHeight = 20;

bool MenuInk(uint32_t c) {
  return ((c >> 16) & 255) < 8 && ((c >> 8) & 255) < 8 && (c & 255) < 8;
}

using Frame = XvfbPlay::Frame;
using Evidence = XvfbPlay::Evidence;

// The passer-by's outline stands on its spot.
bool PasserByStands(const Frame& frame) {
  return XvfbPlay::CountNear(frame, kSpotBody, zorvtest::SampleFigure::kOutline & 0xFFFFFF, 24) >= 30;
}

// The menu's white paper.
bool MenuPaper(uint32_t c) {
  return ((c >> 16) & 255) > 0xE0 && ((c >> 8) & 255) > 0xE0 && (c & 255) > 0xE0;
}

// The left edge of the player menu when its first items show their texts
// in their rows, and how many rows it has; -1 when not shown. The texts
// begin together: the first columns where most of those rows hold ink (a
// pointer drawn over the menu covers two rows). Further rows are the
// menu's while they hold ink and its paper runs down their left margin
// (figures below the menu have dark outlines too).
int MenuLeft(const Frame& frame, int* items = nullptr) {
  const auto row = [](int n, int left, int right) {
    return Box{left, kMenuTop + n * kItemHeight, right, kMenuTop + (n + 1) * kItemHeight};
  };
  for (int n = 0; n < kLeastItems; ++n)
    if (XvfbPlay::Count(frame, row(n, kMenuBand.left, kMenuBand.right), MenuInk) < 20) return -1;
  int left = -1;
  for (int x = kMenuBand.left; x < kMenuBand.right && left < 0; ++x) {
    int rows = 0;
    for (int n = 0; n < kLeastItems; ++n) rows += XvfbPlay::Count(frame, row(n, x, x + 4), MenuInk) > 0;
    if (rows >= kLeastItems - 2) left = x - 18;
  }
  if (left < 0) return -1;
  int shown = kLeastItems;
  while (shown < kMostItems && XvfbPlay::Count(frame, row(shown, left, left + 200), MenuInk) >= 20) {
    const Box margin = row(shown, left + 4, left + 14);
    if (XvfbPlay::Count(frame, {margin.left, margin.top + 2, margin.right, margin.bottom - 2}, MenuPaper) < 100) break;
    ++shown;
  }
  if (items != nullptr) *items = shown;
  return left;
}

// Ink on the parchment in the box.
Evidence InkIn(const Box& box, int least) {
  return [box, least](const Frame& frame) { return XvfbPlay::Count(frame, box, XvfbPlay::Ink) >= least; };
}

}  // namespace

namespace e2e {

// A right click on the passer-by while it stands on its spot, until its
// player menu shows (the figure then still stands where it was clicked);
// the menu's left edge.
int XvfbPlay::OpenPlayerMenu(int* rows) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  const std::string checked = "checked_id=" + kPasserById + " ";
  while (std::chrono::steady_clock::now() < deadline) {
    // The pointer waits on the spot's lower body, clear of the outline
    // looked for above it: the press follows the figure's coming at once.
    PointerTo(kSpotX, kSpotY - 8);
    if (!WaitFor(PasserByStands, 12)) continue;
    const Evidence asked = ServersGotAgain(checked);
    if (!window.Down(3)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    if (!window.Up(3)) break;
    PointerAway();
    const bool ok = WaitFor(asked, 3);
    std::printf("[e2e] right click on the passer-by: %s\n", ok ? "checked" : "missed");
    std::fflush(stdout);
    if (!ok) continue;
    int left = -1;
    if (WaitFor([&](const Frame& frame) { return (left = MenuLeft(frame, rows)) >= 0; }, 10)) return left;
  }
  ADD_FAILURE() << "step \"the passer-by's player menu\": not shown in 120 s; " << LastSeen();
  return -1;
}

// The passer-by's player menu opened and the item of that row clicked,
// again until `taken` holds. The click comes only while the menu still
// stands where it was found: a click on the ground would walk (a menu
// opened by an earlier, late right click replaces the one found).
// The first menu is kept as `keep` when given.
void XvfbPlay::Choose(const char* what, int row, const Evidence& taken, const char* keep) {
  for (int attempt = 0; attempt < 4; ++attempt) {
    int rows = 0;
    const int left = OpenPlayerMenu(&rows);
    ASSERT_GE(left, 0);
    if (keep != nullptr && attempt == 0) KeepFrame(keep);
    const int x = left + 40, y = kMenuTop + (row < 0 ? rows + row : row) * kItemHeight + kItemHeight / 2;
    PointerTo(x, y);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    if (!WaitFor([left](const Frame& frame) { return MenuLeft(frame) == left; }, 2)) continue;
    // Held over several of a loaded client's frames: the menu takes the
    // press and the release each in a frame of its own.
    ASSERT_TRUE(window.Down());
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    ASSERT_TRUE(window.Up());
    // The pointer stays for the release: the menu takes it where it sees the pointer.
    const bool ok = WaitFor(taken, 10);
    PointerAway();
    std::printf("[e2e] click %s: %s\n", what, ok ? "taken" : "not taken");
    std::fflush(stdout);
    if (ok) return;
  }
  FAIL() << "step \"click " << what << "\": not taken four times; " << LastSeen();
}

// A window kept once the client has drawn its cursor away from it.
void XvfbPlay::KeepSettled(const std::string& name) {
  PointerAway();
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  ASSERT_TRUE(WaitFor([](const Frame&) { return true; }, 1));
  KeepFrame(name);
}

// The party window shows, is kept, and is hidden again by the system
// menu's party button (the fifth): it reaches down over the passer-by's spot.
void XvfbPlay::AwaitPartyAndHideIt(const std::string& name) {
  ASSERT_TRUE(Await("the party window", FramedWith(kParty, InkIn(ClientOf(kParty), 60))));
  ASSERT_NO_FATAL_FAILURE(KeepSettled(name));
  ASSERT_NO_FATAL_FAILURE(Press({"the party button", 0, 22 - kPointerAside, 18 + 32 * 4, kAnyColour}, Gone(kParty)));
  PointerAway();
}

void XvfbPlay::PlayPasserBy() {
  ASSERT_NO_FATAL_FAILURE(EnterField());

  // The friend request: the player action goes out, then the request (283,
  // operation 3); accepted, the friend window shows the new friend on the
  // friend page's row after the sample's friends.
  ASSERT_NO_FATAL_FAILURE(
      Choose("the friend request", kFriendRequestRow, ServersGotAgain("kind=8 extra="), "player-menu"));
  ASSERT_TRUE(AwaitServers("the friend request", "operation=3 "));
  const Box newFriend = Inside(kFriends, 4, 28 + kSampleFriends * kFriendRowHeight, 150, 18);
  ASSERT_TRUE(Await("the friend window with the new friend", FramedWith(kFriends, InkIn(newFriend, 15))));
  ASSERT_NO_FATAL_FAILURE(KeepSettled("friend-request"));
  ASSERT_NO_FATAL_FAILURE(KeyUntil("alt+f", "the friend window closed", Gone(kFriends)));

  // The title to give (player action 10): the server asks for its name,
  // the name typed into the entry goes back (433) and the entry closes.
  ASSERT_NO_FATAL_FAILURE(Choose("the title command", kTitleRow, ServersGotAgain("kind=10 extra=")));
  ASSERT_TRUE(Await("the title name entry", FramedIn(kTitleEdit)));
  ASSERT_NO_FATAL_FAILURE(TypeText("Hero", kTitleEditInput));
  KeepFrame("title-name");
  // Closed, it uncovers the status box, whose caption stands in the same rows.
  const Frame named = m_Last;
  ASSERT_NO_FATAL_FAILURE(PressAt("the title name's confirm button", kTitleEditOkX, kTitleEditOkY,
                                  ServersGot("game 433 ")));
  ASSERT_TRUE(Await("the title name entry closed", ChangedFrom(named, kTitleEditInput, 300)));

  // The party invitation (183): accepted, the party window shows.
  ASSERT_NO_FATAL_FAILURE(Choose("the party invitation", kPartyRow, ServersGotAgain("game 183 ")));
  ASSERT_NO_FATAL_FAILURE(AwaitPartyAndHideIt("party"));

  // The same typed: the party left with /partydisband (181), the passer-by
  // targeted by Tab and invited with /partyinvite (183 again).
  ASSERT_NO_FATAL_FAILURE(SayLine("/partydisband"));
  ASSERT_TRUE(AwaitServers("the party left", "game 181 "));
  const Evidence targeted = ServersGotAgain("target_id=" + kPasserById + " ");
  PointerAway();
  for (int press = 0; press < 16 && !WaitFor(targeted, 3); ++press) ASSERT_TRUE(window.Key("Tab"));
  ASSERT_TRUE(Await("the passer-by targeted", targeted, 10));
  const Evidence invited = ServersGotAgain("game 183 ");
  ASSERT_NO_FATAL_FAILURE(SayLine("/partyinvite"));
  ASSERT_TRUE(Await("the typed invitation", invited));
  ASSERT_NO_FATAL_FAILURE(AwaitPartyAndHideIt("party-typed"));

  // The character information (315): the answer (316) opens its window.
  ASSERT_NO_FATAL_FAILURE(Choose("the character information", kCharaInfoRow, ServersGotAgain("game 315 ")));
  // Its first figure: the passer-by's outline where it stands.
  const Evidence figure = [](const Frame& frame) {
    return CountNear(frame, kCharaInfoFigure, zorvtest::SampleFigure::kOutline & 0xFFFFFF, 24) >= 30;
  };
  const bool shown = Await("the character information window with its figure",
                           FramedWith(kCharaInfo, [figure](const Frame& frame) {
                             return Count(frame, ClientOf(kCharaInfo), Ink) >= 100 && figure(frame);
                           }));
  // Kept at once: the window closes when the passer-by leaves the actors
  // known, as it does on its way out of sight.
  KeepFrame("chara-info");
  ASSERT_TRUE(shown);
}

}  // namespace e2e
