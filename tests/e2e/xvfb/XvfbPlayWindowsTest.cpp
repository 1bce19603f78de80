// The play screen's windows on a real display (XvfbClient.h): in the field
// of the sample town, each window a user reaches with the window keys is
// opened and closed again (the inventory with an item's information, the
// status window, the technique window with its skill deck, cooking, friends,
// the emote palette), the mini map changes its size, a chat line is typed
// and said; a click on the own character brings its choice, a walk east the
// sample talk with its choice, a walk further east the battle, fought until
// the field is back. Each is kept as artifacts/e2e-play-<name>.png.
#include "XvfbClient.h"

#include "../ScreenReadability.h"
#include "ClientProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

namespace {

using namespace e2e;
using Clock = std::chrono::steady_clock;

struct Rect {
  int left, top, right, bottom;  // [left, right) x [top, bottom), client pixels
};

// The share of the rectangle's pixels that differ between two frames.
double ChangedShare(const XvfbClient::Frame& a, const XvfbClient::Frame& b, const Rect& r) {
  int changed = 0, total = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x, ++total)
      if (!ColourNear(a[size_t(y) * XvfbClient::kWidth + x], b[size_t(y) * XvfbClient::kWidth + x])) ++changed;
  return total == 0 ? 0.0 : double(changed) / total;
}

// A window that is opened and closed by its key: where it stands in a new
// user's layout, and a text on a ground of its own (empty: none; the play
// windows draw most texts straight over the field).
struct KeyWindow {
  const char* name;
  const char* keys;  // xdotool's key names
  Rect place;
  Rect text;
};

// Where the windows stand in a new user's layout (the cooking window left of
// the animated water); an open window changes part of its place.
const KeyWindow kKeyWindows[] = {
    {"status", "alt+s", {143, 126, 435, 566}, {0, 0, 0, 0}},
    {"technique", "alt+t", {143, 280, 513, 425}, {0, 0, 0, 0}},
    {"cooking", "alt+c", {50, 364, 380, 580}, {265, 553, 374, 575}},
    {"friend", "alt+f", {283, 87, 517, 426}, {0, 0, 0, 0}},
    {"emote", "alt+e", {636, 193, 800, 449}, {0, 0, 0, 0}},
};
const KeyWindow kInventory{"inventory", "alt+i", {400, 160, 800, 475}, {0, 0, 0, 0}};
constexpr Rect kItemInfo{50, 389, 320, 579};  // right of the water
// Chat window 1's input line, under its log.
constexpr Rect kChatInput{440, 580, 760, 598};
// The middle of the first of two choices, which stand in the middle of the screen.
constexpr Rect kFirstChoice{360, 276, 440, 296};
// The field's upper half, where no one walks.
constexpr Rect kTopHalf{0, 30, 800, 250};

// The own character's first cell and where a cell lies on the screen: the
// sample town, 16 pixels a cell, is drawn whole from 30 pixels down.
constexpr int kFirstCellX = 24, kCellY = 16, kCellPixels = 16, kTownTop = 30;
// The sample talk's spot and a cell of the battle's area east of it.
constexpr int kSpotCell = kFirstCellX + 4, kBattleCell = kFirstCellX + 8;

// The share of a window's place its opened panel changes at least, and the
// most a closed one leaves changed (a passer-by may walk through).
constexpr double kOpened = 0.06, kClosed = 0.02;

class XvfbPlayWindows : public XvfbClient {
 protected:
  XvfbPlayWindows() { m_ShotPrefix = "e2e-play-"; }

  // The rectangle unchanged for most of a second (an opening window's fade is over).
  Evidence Settled(const Rect& r) {
    return [r, previous = Frame(), since = Clock::now()](const Frame& frame) mutable {
      if (previous.empty() || ChangedShare(previous, frame, r) > 0.01) {
        previous = frame;
        since = Clock::now();
        return false;
      }
      return Clock::now() - since >= std::chrono::milliseconds(800);
    };
  }

  // The pointer away and the field still where a change is looked for: the
  // frame it is measured against.
  Frame StillField(const Rect& r) {
    PointerAway();
    EXPECT_TRUE(Await("the field still", Settled(r), 30));
    return m_Last;
  }

  // The keys pressed until the place changes (a lost key pressed again).
  void KeyUntil(const std::string& what, const std::string& keys, const Evidence& seen) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      ASSERT_TRUE(window.Key(keys));
      if (WaitFor(seen, 8)) return;
    }
    FAIL() << "step \"" << what << "\": " << keys << " three times without effect; " << LastSeen();
  }

  // A click on the ground of that cell of the own row, held until the game
  // server has the walk there.
  void Walk(int cellX) {
    const std::string goal = "goal_x=" + std::to_string(cellX) + " goal_y=" + std::to_string(kCellY);
    const size_t walks = Count(goal);
    ASSERT_NO_FATAL_FAILURE(Press({goal.c_str(), 0, cellX * kCellPixels + kCellPixels / 2,
                                   kTownTop + kCellY * kCellPixels + kCellPixels / 2, kAnyColour},
                                  [&](const Frame&) { return Count(goal) > walks; }));
  }

  // How often the servers' printout holds the text.
  size_t Count(const std::string& text) const {
    const std::string log = zorvtest::ReadText(ServerLog());
    size_t n = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
    return n;
  }

  void ExpectReadable(const std::string& what, const Rect& r) {
    if (r.right <= r.left) return;
    const TextRead read = ReadText(m_Last, kWidth, r.left, r.top, r.right, r.bottom);
    EXPECT_GE(read.ratio, kLeastContrast) << what << std::hex << ": ink " << read.ink << " on " << read.ground;
  }

  // Opened by its key over the still field, kept, its text read, and closed by the key again.
  void OpenAndClose(const KeyWindow& w, const std::function<void()>& whileOpen = {}) {
    const Frame field = StillField(w.place);
    ASSERT_NO_FATAL_FAILURE(KeyUntil(std::string("open the ") + w.name, w.keys, [&](const Frame& frame) {
      return ChangedShare(field, frame, w.place) >= kOpened;
    }));
    ASSERT_TRUE(Await(std::string("the ") + w.name + " window drawn", Settled(w.place)));
    KeepFrame(w.name);
    std::printf("[e2e] %s window: %.2f of its place changed\n", w.name, ChangedShare(field, m_Last, w.place));
    ExpectReadable(w.name, w.text);
    if (whileOpen) {
      ASSERT_NO_FATAL_FAILURE(whileOpen());
    }
    PointerAway();
    ASSERT_NO_FATAL_FAILURE(KeyUntil(std::string("close the ") + w.name, w.keys, [&](const Frame& frame) {
      return ChangedShare(field, frame, w.place) <= kClosed;
    }));
  }
};

TEST_F(XvfbPlayWindows, EachWindowTheChoicesTheTalkAndABattleShowInTheRealWindow) {
  ASSERT_NO_FATAL_FAILURE(LogInToSelect());
  ASSERT_NO_FATAL_FAILURE(StartIntoField());
  KeepFrame("field");

  for (const KeyWindow& w : kKeyWindows) EXPECT_NO_FATAL_FAILURE(OpenAndClose(w));

  const Frame infoClosed = StillField(kItemInfo);
  // The inventory shows the equipment with the own figure above the items;
  // a right click on the first item opens its information.
  EXPECT_NO_FATAL_FAILURE(OpenAndClose(kInventory, [&] {
    const Frame open = m_Last;
    ASSERT_NO_FATAL_FAILURE(Press({"the first item", 0, 500, 455, kAnyColour},
                                  [&](const Frame& frame) { return ChangedShare(open, frame, kItemInfo) >= kOpened; },
                                  3));
    PointerAway();
    ASSERT_TRUE(Await("the item information drawn", Settled(kItemInfo)));
    KeepFrame("item-information");
  }));
  // The information stays until it is closed itself.
  ASSERT_TRUE(window.Key("shift+Escape"));
  ASSERT_TRUE(Await("the item information closed", [&](const Frame& frame) {
    return ChangedShare(infoClosed, frame, kItemInfo) <= kClosed;
  }));

  // A chat line typed into chat window 1's input line and said: the game server has it.
  {
    const Frame field = StillField(kChatInput);
    // Keys typed before the line shows its caret are lost.
    ASSERT_NO_FATAL_FAILURE(KeyUntil("the chat line opened", "Return", [&](const Frame& frame) {
      return ChangedShare(field, frame, kChatInput) > 0.0;
    }));
    const Frame opened = m_Last;
    ASSERT_TRUE(window.Type("hello town"));
    ASSERT_TRUE(Await("the chat line typed", [&](const Frame& frame) {
      return ChangedShare(opened, frame, kChatInput) > 0.01;
    }));
    KeepFrame("chat-typed");
    ExpectReadable("the typed chat line", kChatInput);
    ASSERT_TRUE(window.Key("Return"));
    ASSERT_TRUE(AwaitServers("the chat line said", "game 81 "));
    PointerAway();
    ASSERT_TRUE(Await("the chat echoed", Settled(kChatInput)));
    KeepFrame("chat");
  }

  // The own character clicked: its choice of two in the middle of the screen;
  // the first answers the server.
  {
    const Frame field = StillField(kFirstChoice);
    ASSERT_NO_FATAL_FAILURE(Press({"the own character", 0, 388, 262, kAnyColour}, ServersGot("game 198 ")));
    PointerAway();
    ASSERT_TRUE(Await("the choice shown", [&](const Frame& frame) {
      return ChangedShare(field, frame, kFirstChoice) >= kOpened;
    }));
    ASSERT_TRUE(Await("the choice drawn", Settled(kFirstChoice)));
    KeepFrame("choice");
    ExpectReadable("the first choice", kFirstChoice);
    ASSERT_NO_FATAL_FAILURE(Press({"the first choice", 0, 400, kFirstChoice.top + 8, kAnyColour},
                                  ServersGot("game 213 ")));
    PointerAway();
    ASSERT_TRUE(Await("the choice gone", [&](const Frame& frame) {
      return ChangedShare(field, frame, kFirstChoice) <= kClosed;
    }));
  }

  // Four cells east the sample talk: its balloon and its choice; the second
  // way chosen, the talk goes on to its end, which the server is told.
  {
    const Frame field = StillField(kFirstChoice);
    ASSERT_NO_FATAL_FAILURE(Walk(kSpotCell));
    ASSERT_TRUE(Await("the talk's choice shown", [&](const Frame& frame) {
      return ChangedShare(field, frame, kFirstChoice) >= kOpened;
    }));
    PointerAway();
    ASSERT_TRUE(Await("the talk drawn", Settled({0, 0, kWidth, kHeight})));
    KeepFrame("talk");
    ExpectReadable("the talk's first choice", kFirstChoice);
    ASSERT_EQ(0u, Count("game 208 "));
    ASSERT_NO_FATAL_FAILURE(Press({"the talk's second choice", 0, 400, kFirstChoice.bottom + 10, kAnyColour},
                                  ServersGot("game 208 ")));
    PointerAway();
    ASSERT_TRUE(Await("the talk's answer drawn", Settled({0, 0, kWidth, kHeight})));
    KeepFrame("talk-answered");
  }

  // Further east the battle: a scene of its own with the party's panels, the
  // enemy list and the numbers of the strikes, fought until the field is back.
  {
    const Frame field = StillField(kTopHalf);
    const size_t fieldData = Count("game 57 ");
    ASSERT_NO_FATAL_FAILURE(Walk(kBattleCell));
    const Rect screen{0, 0, kWidth, kHeight};
    ASSERT_TRUE(Await("the battle scene", [&](const Frame& frame) { return ChangedShare(field, frame, screen) >= 0.6; }));
    const Clock::time_point start = Clock::now();
    for (const char* name : {"battle", "battle-strike", "battle-later"}) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2500) - (Clock::now() - start) % std::chrono::milliseconds(2500));
      ASSERT_TRUE(WaitFor([](const Frame&) { return true; }, 5));
      EXPECT_GE(ChangedShare(field, m_Last, screen), 0.6) << name;
      KeepFrame(name);
    }
    ASSERT_TRUE(Await("the field back after the battle", [&](const Frame& frame) {
      return Count("game 57 ") > fieldData && ChangedShare(field, frame, screen) < 0.3;
    }, 180));
    KeepFrame("after-battle");
  }
}

}  // namespace
