// The play screen's status windows on a real display (XvfbPlay.h), opened
// as a user opens them: the status window (Alt+S) with stat points placed
// with the first stat's up arrow and confirmed (226 on the wire), then its
// elemental, signboard and title pages by their tabs; the quest offered on
// the sample's quest spot and accepted (280 on the wire); the target frame
// with the figure that Tab targets. Each window is known by its own place and
// the frame skin's caption bar and parchment, and by what only it draws;
// each is kept as artifacts/e2e-<name>.png.
#include "XvfbPlay.h"

#include "FacePortraitFiles.h"
#include "loopback/QuestOffer.h"

#include <gtest/gtest.h>

namespace {

using namespace e2e;

// Where the UI manager creates the status window and the quest window (its
// height follows the offer's text: at least 146 and four lines).
constexpr Box kStatus = XvfbPlay::Place(143, 126, 292, 440);
constexpr Box kQuest = XvfbPlay::Place(200, 20, 300, 190);
// The face portrait's place on the status window's upper page: 96 x 96 at (177, 6).
constexpr Box kPortrait = XvfbPlay::Inside(kStatus, 177, 6, 96, 96);
constexpr uint32_t kSkin = zorvtest::FacePortraits::kSkinColour & 0xFFFFFF;

// A point inside the first button, by rows then columns, whose plain face
// (the toolkit's 0xC8C8C8) stands in the area; {0, 0} when none does.
Point FirstPlainButton(const XvfbPlay::Frame& frame, const Box& area) {
  for (int y = area.top; y + 8 <= area.bottom; ++y)
    for (int x = area.left; x + 8 <= area.right; ++x)
      if (XvfbPlay::CountNear(frame, {x, y, x + 8, y + 8}, 0xC8C8C8, 6) == 64)
        return {"a plain button", 0, x + 12, y + 8, kAnyColour};
  return {"", 0, 0, 0, kAnyColour};
}

}  // namespace

namespace e2e {

void XvfbPlay::PlayStatus() {
  ASSERT_NO_FATAL_FAILURE(EnterField());

  EXPECT_NO_FATAL_FAILURE(([&] {
    // The status window (Alt+S): two points placed on the first stat with its
    // up arrow show the row's total and derived value in red; confirmed and
    // answered yes, the allocation goes out (226).
    ASSERT_NO_FATAL_FAILURE(KeyUntil("alt+s", "the status window", FramedIn(kStatus)));
    const Box allocation = Inside(kStatus, 0, 200, 276, 201);
    const auto red = [allocation](int least) {
      return [allocation, least](const Frame& frame) {
        return CountNear(frame, allocation, 0xFF0000, 40) >= least;
      };
    };
    ASSERT_TRUE(Await("the status window drawn", [&](const Frame& frame) { return !red(1)(frame); }));
    // The own face beside the values: the sample portrait's skin in its place.
    ASSERT_TRUE(Await("the own portrait", [](const Frame& frame) { return CountNear(frame, kPortrait, kSkin, 12) >= 400; }));
    KeepFrame("status");
    // Row 0's up arrow: 16 x 16 at (169, 3 + H) of the page's left + 8, H the row height.
    constexpr int kRow = 17;
    const int upX = allocation.left + 8 + 169 + 8, upY = allocation.top + 3 + kRow + 8;
    ASSERT_NO_FATAL_FAILURE(PressAt("the first stat's up arrow", upX, upY, red(20)));
    KeepFrame("status-points");
    // The confirmation box opens centred on the page, over its middle rows.
    const Frame placed = m_Last;
    const Box middle{allocation.left + 60, allocation.top + 70, allocation.right - 60, allocation.bottom - 70};
    ASSERT_NO_FATAL_FAILURE(PressAt("the confirm button", allocation.left + 8 + 80 + 24, allocation.bottom - 10,
                                    ChangedFrom(placed, middle, 1500)));
    ASSERT_TRUE(Await("the box drawn", [&](const Frame& frame) { return CaptionRunIn(frame, middle); }));
    KeepFrame("status-confirm");
    // Its buttons stand in a row at its bottom, yes first; the page's own
    // buttons lie under it, at the page's bottom.
    const Point yes = FirstPlainButton(m_Last, {allocation.left, allocation.top + 40, allocation.right, allocation.bottom - 30});
    ASSERT_NO_FATAL_FAILURE(PressAt("the box's yes", yes.x, yes.y, ServersGotAgain("game 226 ")));
    ASSERT_TRUE(Await("the points taken back", [&](const Frame& frame) { return !red(1)(frame); }));

    // The status information's second tab: the elemental values, four rows
    // of two, each with its element's icon (the sample's gems: water blue,
    // fire red, dark violet) and gauge.
    const Box statusClient = ClientOf(kStatus);
    const Evidence elements = [allocation](const Frame& frame) {
      return CountNear(frame, allocation, 0x3070E0, 16) >= 20 && CountNear(frame, allocation, 0xE04020, 16) >= 20 &&
             CountNear(frame, allocation, 0x7040A0, 16) >= 20;
    };
    ASSERT_NO_FATAL_FAILURE(
        PressTab("the elemental tab", {statusClient.left, statusClient.top + 172, statusClient.right, statusClient.top + 196}, 1, elements));
    KeepFrame("status-elements");
    // The signboard and title pages: each on the white frame's paper, the elements gone.
    const Box statusTabs{statusClient.left, statusClient.top + 172, statusClient.right, statusClient.top + 196};
    const Evidence paper = [allocation, elements](const Frame& frame) {
      return !elements(frame) && CountNear(frame, allocation, 0xFFFCF2, 6) >= 1500;
    };
    ASSERT_NO_FATAL_FAILURE(PressTab("the signboard tab", statusTabs, 2, paper));
    KeepFrame("status-signboard");
    const Frame signboard = m_Last;
    ASSERT_NO_FATAL_FAILURE(PressTab("the title tab", statusTabs, 3, [&](const Frame& frame) {
      return paper(frame) && ChangedFrom(signboard, allocation, 500)(frame);
    }));
    KeepFrame("status-titles");
    ASSERT_NO_FATAL_FAILURE(KeyUntil("alt+s", "the status window closed", Gone(kStatus)));
  }()));

  EXPECT_NO_FATAL_FAILURE(([&] {
    // The quest spot north east of the crossing: the server offers its quest
    // (279); the window shows its time limit in red, and its first button
    // (受ける) accepts it: the answer goes out (280) and the window hides.
    ASSERT_NO_FATAL_FAILURE(WalkTo(loopback::kQuestOffsetX, loopback::kQuestOffsetY));
    const Evidence offered = [](const Frame& frame) {
      return CountNear(frame, {kQuest.left, kQuest.top, kQuest.right, kQuest.top + 90}, 0xFF0000, 48) >= 30 &&
             CountNear(frame, kQuest, 0xC8C8C8, 6) >= 600;
    };
    PointerAway();
    ASSERT_TRUE(Await("the quest offered", offered));
    KeepFrame("quest");
    const Point accept = FirstPlainButton(m_Last, {kQuest.left, kQuest.top + 90, kQuest.right, kQuest.bottom + 40});
    ASSERT_GT(accept.x, 0) << "no button in the quest window";
    ASSERT_NO_FATAL_FAILURE(PressAt("the quest's accept", accept.x, accept.y, ServersGotAgain("game 280 ")));
    ASSERT_TRUE(Await("the quest window hidden", [offered](const Frame& frame) { return !offered(frame); }));
  }()));

  // The target frame at the top (470, 3), where field play puts it back
  // after the battle: Tab targets the nearest figure, whose name the frame's
  // caption then carries.
  const Box target = Place(470, 3, 164, 56);
  PointerAway();
  ASSERT_TRUE(WaitFor([](const Frame&) { return true; }, 1));
  ASSERT_NO_FATAL_FAILURE(KeyUntil("Tab", "a target in the target frame", ChangedFrom(m_Last, target, 150)));
  KeepFrame("target-frame");
}

}  // namespace e2e
