// The play screen's system windows on a real display (XvfbPlay.h), opened
// as a user opens them: the system menu's buttons at the left, the window
// keys and right clicks. The options window with its general, graphics,
// sound and key pages, the macro list and editor (a line typed and stored,
// 90 on the wire), the mini map at both sizes, the logout window. Each
// window is known by its own place and the frame skin's caption bar and
// parchment, and by what only it draws; each is kept as
// artifacts/e2e-<name>.png.
#include "XvfbPlay.h"

#include "SampleControlSkins.h"
#include "SampleFrameSkin.h"

#include <gtest/gtest.h>


namespace {

using namespace e2e;

// Where the UI manager creates the windows.
constexpr Box kOptions = XvfbPlay::Place(143, 152, 514, 296);
constexpr Box kMacroList = XvfbPlay::Place(636, 193, 164, 306);
constexpr Box kMacroEdit = XvfbPlay::Place(249, 188, 352, 212);
constexpr Box kLogout = XvfbPlay::Place(300, 238, 200, 124);

// The system menu at the left: lettered buttons 36 x 28, one every 32 pixels
// from 4, 4 of the menu; the options button is the sixth.
Point SystemMenuButton(const char* what, int index) { return {what, 0, 22 - kPointerAside, 18 + 32 * index, kAnyColour}; }

// The frame skin's parchment, as the display shows it.
constexpr uint32_t kParchment = zorvtest::kFrameGround & 0xFFFFFF;

// Half-black (0x80000000) over the parchment: the ground of the key list's
// rows and of the macro editor's line boxes.
constexpr uint32_t kHalfDark = (kParchment >> 1) & 0x7F7F7F;

// The current tab's face (the skin's deep blue) under the caption of that index along the strip.
XvfbPlay::Evidence CurrentTab(const Box& strip, size_t index) {
  return [strip, index](const XvfbPlay::Frame& frame) {
    const std::vector<int> tabs = XvfbPlay::TabCaptions(frame, strip);
    return tabs.size() > index &&
           XvfbPlay::CountNear(frame, {tabs[index] - 24, strip.top, tabs[index] + 24, strip.bottom},
                               zorvtest::kTabCurrent & 0xFFFFFF, 16) >= 200;
  };
}

XvfbPlay::Evidence Both(const XvfbPlay::Evidence& a, const XvfbPlay::Evidence& b) {
  return [a, b](const XvfbPlay::Frame& frame) { return a(frame) && b(frame); };
}

// The mini map's client area from its window at the top right, 160 (small)
// or 288 (large) wide.
constexpr Box MiniMapClient(int width, int height) { return XvfbPlay::ClientOf(XvfbPlay::Place(800 - width, 0, width, height)); }

// The coordinates in white over their 0xE1E1E1 shadow (the glyphs are smoothed:
// only their cores take the exact colours) inside the panel, and
// nothing of either beside it on its rows.
XvfbPlay::Evidence CoordinatesFit(const Box& client) {
  // The 112 x 20 panel, centred, 38 pixels above the client's bottom (with the time limit's strip).
  const int left = (client.left + client.right - 112) / 2;
  const Box panel{left, client.bottom - 38, left + 112, client.bottom - 18};
  return [client, panel](const XvfbPlay::Frame& frame) {
    const auto text = [](uint32_t c) { return XvfbPlay::Near(c, 0xFFFFFF, 8) || XvfbPlay::Near(c, 0xE1E1E1, 8); };
    return XvfbPlay::CountNear(frame, panel, 0xFFFFFF, 8) >= 25 && XvfbPlay::CountNear(frame, panel, 0xE1E1E1, 8) >= 45 &&
           XvfbPlay::Count(frame, {client.left, panel.top, panel.left, panel.bottom}, text) +
                   XvfbPlay::Count(frame, {panel.right, panel.top, client.right, panel.bottom}, text) ==
               0;
  };
}

// The sample town (24 x 16 cells of 64 x 32 pixels) at 1.6 % of its size:
// a map of 25 x 9 pixels in the middle of the square, painted from its
// tiles' colours inside a red frame.
XvfbPlay::Evidence TownMapIn(const Box& square) {
  return [square](const XvfbPlay::Frame& frame) {
    const int x0 = (square.left + square.right - 25) / 2, y0 = (square.top + square.bottom - 9) / 2;
    const Box map{x0, y0, x0 + 25, y0 + 9}, around{x0 - 2, y0 - 2, x0 + 27, y0 + 11};
    // The nine colours of the town's tiles (A1R5G5B5 widened).
    const auto town = [](uint32_t c) {
      return XvfbPlay::Near(c, 0x00F800, 12) || XvfbPlay::Near(c, 0xA8A800, 12) || XvfbPlay::Near(c, 0x0000F8, 12) ||
             XvfbPlay::Near(c, 0x0080F8, 12) || XvfbPlay::Near(c, 0x808080, 12) || XvfbPlay::Near(c, 0x484848, 12) ||
             XvfbPlay::Near(c, 0x602800, 12) || XvfbPlay::Near(c, 0x008000, 12) || XvfbPlay::Near(c, 0x403800, 12);
    };
    // The centre pin covers part of it.
    return XvfbPlay::Count(frame, map, town) >= 25 * 9 / 3 &&
           XvfbPlay::CountNear(frame, around, 0xFF0000, 24) >= 2 * (25 + 9) - 10;
  };
}

}  // namespace

namespace e2e {

void XvfbPlay::PlayWindows() {
  ASSERT_NO_FATAL_FAILURE(EnterField());

  EXPECT_NO_FATAL_FAILURE(([&] {
    // The options window from the system menu; its four pages by their tabs
    // (64 x 24 from the client's top left). The page area starts under the tabs.
    const Box page = Inside(kOptions, 0, 24, 498, 200);
    // The tabs along the client's top, each as wide as its caption.
    const Box optionTabs = Inside(kOptions, 0, 2, 498, 20);
    // General: nine check boxes from y 8, 20 apart, their labels in ink;
    // the boxes' paper (14 x 14 each) at the page's left, under the first tab's face.
    const Evidence general = [page, optionTabs](const Frame& frame) {
      return Count(frame, {page.left + 8, page.top + 28, page.left + 200, page.top + 164}, Ink) >= 150 &&
             CountNear(frame, {page.left + 8, page.top + 8, page.left + 22, page.top + 190},
                       zorvtest::kCheckPaper & 0xFFFFFF, 6) >= 600 &&
             CurrentTab(optionTabs, 0)(frame);
    };
    ASSERT_NO_FATAL_FAILURE(Press(SystemMenuButton("the options button", 5), FramedWith(kOptions, general)));
    PointerAway();
    KeepFrame("options-general");
    // Graphics: one check box at the top, nothing below it.
    const Evidence graphics = [page](const Frame& frame) {
      return Count(frame, {page.left + 8, page.top + 8, page.left + 200, page.top + 26}, Ink) >= 20 &&
             Count(frame, {page.left + 8, page.top + 32, page.left + 200, page.top + 164}, Ink) < 10;
    };
    ASSERT_NO_FATAL_FAILURE(
        PressTab("the graphics tab", optionTabs, 1, FramedWith(kOptions, Both(graphics, CurrentTab(optionTabs, 1)))));
    KeepFrame("options-graphics");
    // Sound: a volume slider and its number beside each of the first four
    // rows, the sliders' four thumbs (11 x 18 of the skin's orange) right of the labels.
    const Evidence sound = [page](const Frame& frame) {
      return Count(frame, {page.left + 8, page.top + 8, page.left + 120, page.top + 100}, Ink) >= 100 &&
             Count(frame, {page.left + 8, page.top + 32, page.left + 200, page.top + 164}, Ink) >= 10 &&
             CountNear(frame, {page.left + 120, page.top + 4, page.right, page.top + 110},
                       zorvtest::kSliderThumb & 0xFFFFFF, 24) >= 4 * 60;
    };
    ASSERT_NO_FATAL_FAILURE(
        PressTab("the sound tab", optionTabs, 2, FramedWith(kOptions, Both(sound, CurrentTab(optionTabs, 2)))));
    KeepFrame("options-sound");
    // Keys: the key list's rows, each a box of half-dark ground (0x80000000
    // over the parchment) with white lines and its command's name.
    const Evidence keys = [page](const Frame& frame) {
      return CountNear(frame, page, kHalfDark, 16) >= 3000 && CountNear(frame, page, 0xFFFFFF, 8) >= 300;
    };
    ASSERT_NO_FATAL_FAILURE(
        PressTab("the keys tab", optionTabs, 3, FramedWith(kOptions, Both(keys, CurrentTab(optionTabs, 3)))));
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
    // The menu opens right of and below the pointer, clear of the cursor drawn over it.
    ASSERT_NO_FATAL_FAILURE(PressAt("the first macro slot", firstSlot.left + 60, firstSlot.top + 12,
                                    ChangedFrom(listed, Box{firstSlot.left + 80, firstSlot.top + 12, firstSlot.left + 160,
                                                            firstSlot.top + 100}, 150), 3));
    KeepFrame("macro-menu");
    const Box lines = Inside(kMacroEdit, 24, 44, 288, 96);
    // The five line boxes, 288 x 16 each, their ground half-black over the parchment.
    const Evidence editor = [lines](const Frame& frame) { return CountNear(frame, lines, kHalfDark, 16) >= 288 * 16 * 4; };
    ASSERT_NO_FATAL_FAILURE(PressAt("the menu's edit command", firstSlot.left + 90, firstSlot.top + 20,
                                    FramedWith(kMacroEdit, editor)));
    // A line typed and confirmed: the macro is stored on the server (90).
    ASSERT_NO_FATAL_FAILURE(EnterText({"the first line box", 0, lines.left + 60, lines.top + 8, kHalfDark}, "/who"));
    // The line's text (0xE0E0E0) at the box's left, where no pointer stands.
    ASSERT_TRUE(Await("the line shown", [lines](const Frame& frame) {
      return CountNear(frame, {lines.left, lines.top, lines.left + 40, lines.top + 16}, 0xE0E0E0, 24) >= 15;
    }));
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
    // With the time limit's strip: 160 x (caption 23 + 188), 288 x (23 + 316).
    const Box smallClient = MiniMapClient(160, 211), largeClient = MiniMapClient(288, 339);
    EXPECT_TRUE(Await("the small map's coordinates inside their panel", CoordinatesFit(smallClient)));
    KeepFrame("minimap");
    // Its map square, 128 pixels from the client's left + 8.
    const Box square{656, 31, 784, 159};
    ASSERT_NO_FATAL_FAILURE(KeyUntil("alt+w", "the mini map's next size", ChangedFrom(m_Last, square, 2000)));
    if (!redCaption(largeCaption)(m_Last)) {
      ASSERT_NO_FATAL_FAILURE(KeyUntil("alt+w", "the large mini map", redCaption(largeCaption)));
    }
    EXPECT_TRUE(Await("the large map's coordinates inside their panel", CoordinatesFit(largeClient)));
    EXPECT_TRUE(Await("the town's map in the large square", TownMapIn(Box{528, 31, 784, 287})));
    KeepFrame("minimap-large");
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
}

}  // namespace e2e
