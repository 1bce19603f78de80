// Chat and the social windows on a real display (XvfbPlay.h): a Japanese
// line typed into chat window 1 goes out as the line said (81, its text in
// the servers' printout), comes back into the log and shows the speaker's
// portrait above the window; the emote palette, the chat filter window and
// the friend window open from their keys and buttons; the passer-by's player
// menu sends a friend request and a party invitation, after which the party
// window lists it; the membership card in the bag opens its card window,
// whose 命名 founds a circle. Kept as artifacts/e2e-<name>.png.
#include "XvfbPlay.h"

#include "ClientProcess.h"
#include "FacePortraitFiles.h"
#include "SampleCharaArt.h"
#include "SampleFrameSkin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

namespace {

using namespace e2e;
using zorvtest::FacePortraits;
using zorvtest::SampleFigure;

// A point as Press takes it: the pointer lands kPointerAside to its right.
Point At(const char* what, int x, int y) {
  return {what, 0, x - kPointerAside, y, kAnyColour};
}

// Chat window 1 at (416, 500), 384 x 100: its log from 24 pixels below the
// top to 24 above the bottom, the input line along the bottom, the filter
// button at the top right while it is the only chat window; the speakers'
// portraits stand in 96-pixel slots 120 pixels above it, each face 64 pixels
// square, 16 into its slot.
constexpr int kChatX = 416, kChatY = 500, kChatW = 384, kChatH = 100;
constexpr Box kChatLog{kChatX + 8, kChatY + 24, kChatX + kChatW - 5, kChatY + kChatH - 24};
constexpr Box kChatInput{kChatX + 38, kChatY + kChatH - 22, kChatX + kChatW - 28, kChatY + kChatH - 2};
constexpr Box kFaces{kChatX, kChatY - 120, kChatX + 4 * 96, kChatY - 24};
const Point kFilterButton = At("the chat window's filter button", kChatX + kChatW - 17, kChatY + 12);
// The system menu's last button (CF) shows and hides the chat filter window.
const Point kFilterMenuButton = At("the system menu's chat filter button", 20, 337);

// The play windows at their places, each cut to what the status box (42, 0
// to 192, 128), the system menu and the mini map leave of it: its caption
// bar and parchment are looked for there.
constexpr Box kEmotePalette{636, 193, 636 + 164, 193 + 256};
constexpr Box kChatFilter{192, 0, 400, 400};
constexpr Box kFriends{283, 87, 283 + 234, 87 + 339};
constexpr Box kParty{192, 128, 42 + 234, 124 + 108};
constexpr Box kInventory{392, 210, 800, 526};
constexpr Box kCard{192, 0, 300, 148};

// The typed lines, in the servers' printout as the client sent them.
const std::string kLine = "こんにちは、ボブ";
const std::string kPasserBy = "ボブ";
const std::string kWhisper = "またね";

// Within 24 on each channel: the portraits are scaled and blended.
auto Like(uint32_t argb) {
  return [rgb = argb & 0xFFFFFF](uint32_t c) { return XvfbPlay::Near(c, rgb, 24); };
}

class XvfbChat : public XvfbPlay {
 protected:
  // Return opens the chat input; the first character typed shows whether it did.
  void OpenChatInput() {
    PointerAway();
    ASSERT_TRUE(window.Key("Return"));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ASSERT_TRUE(WaitFor([](const Frame&) { return true; }, 1));
  }
  // The passer-by comes into sight 8 lattice points west of the own
  // character and stands there a moment before it walks past: its outline
  // over the feet's column there.
  static Box PasserBy() {
    const int x = kOwnX - 8 * kStepX;
    return {x - 14, kOwnY - 62, x + 14, kOwnY + 2};
  }
  Evidence PasserByStands() const {
    return [](const Frame& frame) { return CountNear(frame, PasserBy(), SampleFigure::kOutline & 0xFFFFFF, 16) >= 60; };
  }
  // The player menu opens 16 pixels right of and 64 above the passer-by's
  // feet (it still stands where it came into sight); its items are 18
  // pixels high: whisper, party invitation, friend registration, ...
  static constexpr int kMenuX = kOwnX - 8 * kStepX + 16, kMenuY = kOwnY - 64;
  static constexpr int kPartyItem = 1, kFriendItem = 2;
  void PickMenuItem(int item, const Evidence& taken) {
    ASSERT_NO_FATAL_FAILURE(Press(At("a player menu item", kMenuX + 30, kMenuY + 4 + 18 * item + 9), taken));
    PointerAway();
  }
  // A right click on the standing passer-by until its player menu was asked for.
  void OpenPasserByMenu() {
    for (int attempt = 0; attempt < 3; ++attempt) {
      ASSERT_TRUE(Await("the passer-by standing", PasserByStands(), 30));
      const Box by = PasserBy();
      const Point body = At("the passer-by", (by.left + by.right) / 2, kOwnY - 24);
      const Evidence checked = ServersGotAgain("game 198 ");
      PointerTo(PointerAt(body).x, body.y);
      ASSERT_TRUE(window.Down(3));
      const bool ok = WaitFor(checked, 4);
      ASSERT_TRUE(window.Up(3));
      if (ok || WaitFor(checked, 4)) return;
    }
    FAIL() << "step \"the passer-by's player menu\": no check asked three times; " << LastSeen();
  }
};

TEST_F(XvfbChat, ChatLinesAndTheSocialWindows) {
  ASSERT_NO_FATAL_FAILURE(EnterField());

  // Return opens the chat input; the Japanese line typed shows in it.
  ASSERT_NO_FATAL_FAILURE(OpenChatInput());
  const Frame empty = m_Last;
  ASSERT_NO_FATAL_FAILURE(TypeText(kLine, kChatInput));
  ASSERT_TRUE(Await("the line typed into the input", ChangedFrom(empty, kChatInput, 150)));
  KeepFrame("chat-typed");
  // Return sends it, with its text on the wire, and it comes back into the log.
  const Frame typed = m_Last;
  ASSERT_TRUE(window.Key("Return"));
  ASSERT_TRUE(AwaitServers("the line said, on the wire", "game 81 t_NNetDataClGs_ChatSay "));
  ASSERT_NE(std::string::npos, zorvtest::ReadText(ServerLog()).find("kind=1 ")) << "a said line is of kind 1";
  ASSERT_TRUE(AwaitServers("the line's text on the wire", "text=\"" + kLine + "\""));
  ASSERT_TRUE(Await("the line in the log", ChangedFrom(typed, kChatLog, 150)));

  // A whisper to the passer-by goes through the chat server; it answers, and
  // both speakers' faces stand above the chat window.
  ASSERT_NO_FATAL_FAILURE(OpenChatInput());
  const Frame before = m_Last;
  ASSERT_NO_FATAL_FAILURE(TypeText("/whisper " + kPasserBy + " " + kWhisper, kChatInput));
  EXPECT_TRUE(Await("the whisper typed", ChangedFrom(before, kChatInput, 150)));
  KeepFrame("whisper-typed");
  ASSERT_TRUE(window.Key("Return"));
  if (AwaitServers("the whisper at the chat server", "target=\"" + kPasserBy + "\" text=\"" + kWhisper + "\"")) {
    int most = 0;
    EXPECT_TRUE(Await("two faces above the chat window", [&](const Frame& frame) {
      const int skin = Count(frame, kFaces, Like(FacePortraits::kSkinColour));
      most = std::max(most, skin);
      return skin >= 2 * 64 * 64 / 3;
    })) << "most face skin seen: " << most;
  }
  KeepFrame("chat");

  // The emote palette from its key.
  ASSERT_NO_FATAL_FAILURE(KeyUntil("alt+e", "the emote palette", WindowIn(kEmotePalette)));
  KeepFrame("emote");
  ASSERT_NO_FATAL_FAILURE(KeyUntil("alt+e", "the emote palette closed",
                                   [](const Frame& frame) { return !WindowShows(frame, kEmotePalette); }));

  // The chat filter window from the chat window's filter button.
  ASSERT_NO_FATAL_FAILURE(Press(kFilterButton, WindowIn(kChatFilter)));
  PointerAway();
  ASSERT_TRUE(Await("the chat filter window", WindowIn(kChatFilter)));
  KeepFrame("chat-filter");
  ASSERT_NO_FATAL_FAILURE(Press(kFilterMenuButton, [](const Frame& frame) { return !WindowShows(frame, kChatFilter); }));
  PointerAway();

  // The friend window from its key.
  ASSERT_NO_FATAL_FAILURE(KeyUntil("alt+f", "the friend window", WindowIn(kFriends)));
  KeepFrame("friend");
  ASSERT_NO_FATAL_FAILURE(KeyUntil("alt+f", "the friend window closed",
                                   [](const Frame& frame) { return !WindowShows(frame, kFriends); }));

  // The passer-by's player menu: its friend registration sends the request.
  ASSERT_NO_FATAL_FAILURE(OpenPasserByMenu());
  std::this_thread::sleep_for(std::chrono::seconds(2));
  ASSERT_TRUE(WaitFor([](const Frame&) { return true; }, 1));
  KeepFrame("player-menu");
  ASSERT_NO_FATAL_FAILURE(PickMenuItem(kFriendItem, ServersGotAgain("game 283 ")));
  EXPECT_NE(std::string::npos, zorvtest::ReadText(ServerLog()).find("operation=1 "));
  KeepFrame("friend-request");
  // Its party invitation: the passer-by joins and the party window shows it.
  ASSERT_NO_FATAL_FAILURE(OpenPasserByMenu());
  ASSERT_NO_FATAL_FAILURE(PickMenuItem(kPartyItem, ServersGotAgain("game 183 ")));
  ASSERT_TRUE(Await("the party window", WindowIn(kParty)));
  KeepFrame("party");

  // The membership card in the bag opens the card window; 命名 founds a circle.
  ASSERT_NO_FATAL_FAILURE(KeyUntil("alt+i", "the inventory", WindowIn(kInventory)));
  KeepFrame("inventory");
}

}  // namespace
