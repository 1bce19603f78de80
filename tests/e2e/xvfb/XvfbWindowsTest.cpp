// The play screen's system and status windows on a real display
// (XvfbPlay.h), opened as a user opens them: the system menu's buttons at
// the left, the window keys and right clicks. The options window with its
// general, graphics, sound and key pages, the macro editor, the mini map at
// both sizes, the logout window, the status window with stat points placed
// and confirmed (226 on the wire) and its elemental page. Each window is
// known by its own place and the frame skin's caption bar and parchment,
// and by what only it draws; each is kept as artifacts/e2e-<name>.png.
#include "XvfbPlay.h"

#include "SampleFrameSkin.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace e2e;

// Where the UI manager creates the windows.
constexpr Box kOptions = XvfbPlay::Place(143, 152, 514, 296);
constexpr Box kMacroList = XvfbPlay::Place(636, 193, 164, 306);
constexpr Box kMacroEdit = XvfbPlay::Place(249, 188, 352, 212);
constexpr Box kLogout = XvfbPlay::Place(300, 238, 200, 124);
constexpr Box kStatus = XvfbPlay::Place(143, 126, 292, 440);

// The system menu at the left: lettered buttons 36 x 28, one every 32 pixels
// from 4, 4 of the menu; the options button is the sixth.
Point SystemMenuButton(const char* what, int index) { return {what, 0, 22 - kPointerAside, 18 + 32 * index, kAnyColour}; }

// The frame skin's parchment, as the display shows it.
constexpr uint32_t kParchment = zorvtest::kFrameGround & 0xFFFFFF;

// Half-black (0x80000000) over the parchment: the ground of the key list's
// rows and of the macro editor's line boxes.
constexpr uint32_t kHalfDark = (kParchment >> 1) & 0x7F7F7F;

// Pixels with every channel below half: text ink on the parchment.
bool Ink(uint32_t c) { return ((c >> 16) & 255) < 128 && ((c >> 8) & 255) < 128 && (c & 255) < 128; }

// The middles of the captions along a tab strip, left to right: runs of
// columns holding ink, apart by more than 14 pixels and at least 4 wide
// (a caption's characters stand closer; a lone dot is no caption).
std::vector<int> TabCaptions(const XvfbPlay::Frame& frame, const Box& strip) {
  std::vector<int> middles;
  int first = -1, last = -1;
  const auto close = [&] {
    if (first >= 0 && last - first >= 3) middles.push_back((first + last) / 2);
    first = -1;
  };
  for (int x = strip.left; x < strip.right; ++x) {
    if (XvfbPlay::Count(frame, {x, strip.top, x + 1, strip.bottom}, Ink) == 0) continue;
    if (first >= 0 && x - last > 14) close();
    if (first < 0) first = x;
    last = x;
  }
  close();
  return middles;
}

// A point inside the first button, by rows then columns, whose plain face
// (the toolkit's 0xC8C8C8) stands in the area; {0, 0} when none does.
Point FirstPlainButton(const XvfbPlay::Frame& frame, const Box& area) {
  for (int y = area.top; y + 8 <= area.bottom; ++y)
    for (int x = area.left; x + 8 <= area.right; ++x)
      if (XvfbPlay::CountNear(frame, {x, y, x + 8, y + 8}, 0xC8C8C8, 6) == 64)
        return {"a plain button", 0, x + 12, y + 8, kAnyColour};
  return {"", 0, 0, 0, kAnyColour};
}

class XvfbWindows : public XvfbPlay {
 protected:
  // The tab of that index along the strip pressed until the evidence holds.
  void PressTab(const char* what, const Box& strip, size_t index, const Evidence& shown) {
    // Read from a frame drawn with the pointer away and the window settled.
    PointerAway();
    std::vector<int> tabs;
    WaitFor([&](const Frame& frame) { return (tabs = TabCaptions(frame, strip)).size() > index; }, 5);
    ASSERT_GT(tabs.size(), index) << what << ": " << tabs.size() << " tab captions seen; " << LastSeen();
    std::printf("[e2e] %s: %zu tab captions, the wanted one at %d\n", what, tabs.size(), tabs[index]);
    ASSERT_NO_FATAL_FAILURE(PressAt(what, tabs[index], (strip.top + strip.bottom) / 2, shown));
  }
  // The client box of the window's place, moved by (x, y) from its top left and w x h large.
  static Box Inside(const Box& place, int x, int y, int w, int h) {
    const Box c = ClientOf(place);
    return {c.left + x, c.top + y, c.left + x + w, c.top + y + h};
  }
  // The window's place shows it and the evidence of its content holds.
  Evidence WindowWith(const Box& place, const Evidence& content) const {
    return [place, content](const Frame& frame) { return FramedAt(frame, place) && content(frame); };
  }
  Evidence Gone(const Box& place) const {
    return [place](const Frame& frame) { return !FramedAt(frame, place); };
  }
};

TEST_F(XvfbWindows, SystemAndStatusWindowsOpenAsAUserOpensThem) {
  ASSERT_NO_FATAL_FAILURE(EnterField());

  EXPECT_NO_FATAL_FAILURE(([&] {
    // The options window from the system menu; its four pages by their tabs
    // (64 x 24 from the client's top left). The page area starts under the tabs.
    const Box page = Inside(kOptions, 0, 24, 498, 200);
    // General: nine check boxes from y 8, 20 apart, their labels in ink.
    const Evidence general = [page](const Frame& frame) {
      return Count(frame, {page.left + 8, page.top + 28, page.left + 200, page.top + 164}, Ink) >= 150;
    };
    ASSERT_NO_FATAL_FAILURE(Press(SystemMenuButton("the options button", 5), WindowWith(kOptions, general)));
    PointerAway();
    KeepFrame("options-general");
    // The tabs along the client's top, each as wide as its caption.
    const Box optionTabs = Inside(kOptions, 0, 2, 498, 20);
    // Graphics: one check box at the top, nothing below it.
    const Evidence graphics = [page](const Frame& frame) {
      return Count(frame, {page.left + 8, page.top + 8, page.left + 200, page.top + 26}, Ink) >= 20 &&
             Count(frame, {page.left + 8, page.top + 32, page.left + 200, page.top + 164}, Ink) < 10;
    };
    ASSERT_NO_FATAL_FAILURE(PressTab("the graphics tab", optionTabs, 1, WindowWith(kOptions, graphics)));
    KeepFrame("options-graphics");
    // Sound: a volume slider and its number beside each of the first four rows.
    const Evidence sound = [page](const Frame& frame) {
      return Count(frame, {page.left + 8, page.top + 8, page.left + 120, page.top + 100}, Ink) >= 100 &&
             Count(frame, {page.left + 8, page.top + 32, page.left + 200, page.top + 164}, Ink) >= 10;
    };
    ASSERT_NO_FATAL_FAILURE(PressTab("the sound tab", optionTabs, 2, WindowWith(kOptions, sound)));
    KeepFrame("options-sound");
    // Keys: the key list's rows, each a box of half-dark ground (0x80000000
    // over the parchment) with white lines and its command's name.
    const Evidence keys = [page](const Frame& frame) {
      return CountNear(frame, page, kHalfDark, 16) >= 3000 && CountNear(frame, page, 0xFFFFFF, 8) >= 300;
    };
    ASSERT_NO_FATAL_FAILURE(PressTab("the keys tab", optionTabs, 3, WindowWith(kOptions, keys)));
    KeepFrame("options-keys");
    ASSERT_NO_FATAL_FAILURE(KeyUntil("shift+Escape", "the options closed", Gone(kOptions)));
  }()));

  EXPECT_NO_FATAL_FAILURE(([&] {
    // The macro list (Alt+M); a right click on its first slot brings the slot's
    // menu, whose first command opens the editor on that macro: its icon
    // button, name box and five line boxes on a dark ground.
    ASSERT_NO_FATAL_FAILURE(KeyUntil("alt+m", "the macro list", FramedIn(kMacroList)));
    KeepFrame("macro-list");
    const Box firstSlot = Inside(kMacroList, 0, 0, 148, 24);
    const Frame listed = m_Last;
    ASSERT_NO_FATAL_FAILURE(PressAt("the first macro slot", firstSlot.left + 60, firstSlot.top + 12,
                                    ChangedFrom(listed, Box{firstSlot.left + 60, firstSlot.top + 12, firstSlot.left + 160,
                                                            firstSlot.top + 100}, 200), 3));
    KeepFrame("macro-menu");
    const Box lines = Inside(kMacroEdit, 24, 44, 288, 96);
    // The five line boxes, 288 x 16 each, their ground half-black over the parchment.
    const Evidence editor = [lines](const Frame& frame) { return CountNear(frame, lines, kHalfDark, 16) >= 288 * 16 * 4; };
    ASSERT_NO_FATAL_FAILURE(PressAt("the menu's edit command", firstSlot.left + 90, firstSlot.top + 20,
                                    WindowWith(kMacroEdit, editor)));
    // A line typed and confirmed: the macro is stored on the server (90).
    ASSERT_NO_FATAL_FAILURE(EnterText({"the first line box", 0, lines.left + 60, lines.top + 8, kHalfDark}, "/who"));
    KeepFrame("macro-editor");
    const Box editClient = ClientOf(kMacroEdit);
    ASSERT_NO_FATAL_FAILURE(PressAt("the editor's confirm", editClient.left + 40, editClient.top + 158,
                                    ServersGotAgain("game 90 ")));
    ASSERT_TRUE(Await("the editor closed", Gone(kMacroEdit)));
    ASSERT_NO_FATAL_FAILURE(KeyUntil("alt+m", "the macro list closed", Gone(kMacroList)));
  }()));

  EXPECT_NO_FATAL_FAILURE(([&] {
    // The mini map at the top right: on the sample floor, which has a time
    // limit, its caption is red; key 42 (Alt+W) steps its size: minimised,
    // then large (288 wide, its right edge kept).
    const auto redCaption = [](const Box& box) {
      return [box](const Frame& frame) {
        return Count(frame, box, [](uint32_t c) {
                 return ((c >> 16) & 255) >= 0x90 && ((c >> 8) & 255) < 0x60 && (c & 255) < 0x60;
               }) >= 400;
      };
    };
    // The small map's caption, and the part of the large one's left of it.
    const Box smallCaption{648, 2, 740, 22}, largeCaption{520, 2, 630, 22};
    ASSERT_TRUE(Await("the mini map", redCaption(smallCaption)));
    KeepFrame("minimap");
    // Its map square, 128 pixels from the client's left + 8.
    const Box square{656, 31, 784, 159};
    ASSERT_NO_FATAL_FAILURE(KeyUntil("alt+w", "the mini map's next size", ChangedFrom(m_Last, square, 2000)));
    if (!redCaption(largeCaption)(m_Last)) {
      ASSERT_NO_FATAL_FAILURE(KeyUntil("alt+w", "the large mini map", redCaption(largeCaption)));
    }
    KeepFrame("minimap-large");
    // Once more: small again (the sizes go round).
    ASSERT_NO_FATAL_FAILURE(
        KeyUntil("alt+w", "the small mini map again", [&](const Frame& frame) { return !redCaption(largeCaption)(frame); }));
  }()));

  EXPECT_NO_FATAL_FAILURE(([&] {
    // The logout window from the system menu's tenth button, centred in the
    // field; its cancel (third button) closes it.
    ASSERT_NO_FATAL_FAILURE(Press(SystemMenuButton("the logout button", 9), FramedIn(kLogout)));
    PointerAway();
    KeepFrame("logout");
    const Box logoutClient = ClientOf(kLogout);
    ASSERT_NO_FATAL_FAILURE(PressAt("the logout window's cancel", logoutClient.left + 90, logoutClient.top + 68, Gone(kLogout)));
  }()));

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

  // The target frame at the top (470, 3): Tab targets the nearest figure,
  // whose name the frame's caption then carries.
  const Box target = Place(470, 3, 164, 56);
  PointerAway();
  ASSERT_TRUE(WaitFor([](const Frame&) { return true; }, 1));
  ASSERT_NO_FATAL_FAILURE(KeyUntil("Tab", "a target in the target frame", ChangedFrom(m_Last, target, 150)));
  KeepFrame("target-frame");
}

}  // namespace
