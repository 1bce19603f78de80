// What the browser window draws besides text and boxes: images from local
// files (as elements and as tiled backgrounds), the form controls with the
// caret, the selection and a select's open list (a click on the list and
// the arrow keys choose options), frame sets and inline frames.
#include "BrowserPageFixture.h"

namespace {

constexpr uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu, kWhite = 0xFFFFFFFFu;
constexpr int kLeft = 80, kTop = 60;  // where the fixture puts the browser window

// A 2 x 2 image, 24 bits, rows bottom-up and padded to 4 bytes: red and green
// on top, blue and white below.
const unsigned char kPicture[] = {
    'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,                  // file header
    40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0,    // size, 2 x 2, 1 plane, 24 bits
    16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,     // 16 bytes of pixels
    0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0,                              // blue, white (bottom row)
    0, 0, 0xFF, 0, 0xFF, 0, 0, 0};                                   // red, green (top row)

uint32_t At(const std::vector<uint32_t>& frame, int x, int y) {
  return frame[(kTop + y) * 800 + kLeft + x];
}

RECT Area(int left, int top, int right, int bottom) {
  return {kLeft + left, kTop + top, kLeft + right, kTop + bottom};
}

// Pixels of dark ink (text is thin and smoothed): every channel below half.
int Ink(const std::vector<uint32_t>& frame, RECT region) {
  int count = 0;
  for (int y = region.top; y < region.bottom; ++y)
    for (int x = region.left; x < region.right; ++x)
      count += (frame[y * 800 + x] & 0x808080u) == 0 ? 1 : 0;
  return count;
}

TEST_F(BrowserPage, ImagesFromLocalFilesAreDrawnScaledAndTiled) {
  std::ofstream("pic.bmp", std::ios::binary).write(reinterpret_cast<const char*>(kPicture), sizeof kPicture);
  Show(
      "<body style=\"margin:0\"><img style=\"display:block\" src=\"pic.bmp\" width=\"40\" height=\"40\">"
      "<div style=\"width:8px;height:4px;background-image:url(pic.bmp)\"></div>"
      "<img style=\"display:block\" src=\"missing.bmp\" width=\"10\" height=\"10\">"
      "<img style=\"display:block\" src=\"http://example.invalid/a.bmp\" width=\"10\" height=\"10\">"
      "<div style=\"width:4px;height:4px;background:#00ff00 url(page.htm)\"></div></body>");
  const std::vector<uint32_t> frame = Frame();
  // each source pixel becomes a 20 x 20 quarter
  EXPECT_EQ(CountNear(frame, 800, Area(0, 0, 20, 20), kRed), 400);
  EXPECT_EQ(CountNear(frame, 800, Area(20, 0, 40, 20), kGreen), 400);
  EXPECT_EQ(CountNear(frame, 800, Area(0, 20, 20, 40), kBlue), 400);
  EXPECT_EQ(CountNear(frame, 800, Area(20, 20, 40, 40), kWhite), 400);
  // the background repeats the image at its size from the box's corner
  for (int x = 0; x < 8; x += 2) {
    EXPECT_EQ(At(frame, x, 40), kRed) << x;
    EXPECT_EQ(At(frame, x + 1, 40), kGreen) << x;
    EXPECT_EQ(At(frame, x, 41), kBlue) << x;
    EXPECT_EQ(At(frame, x + 1, 43), kWhite) << x;
  }
  EXPECT_EQ(At(frame, 8, 40), kWhite);  // not past the box
  // missing, remote and undecodable images leave their place blank
  EXPECT_EQ(CountNear(frame, 800, Area(0, 44, 10, 64), kWhite), 200);
  EXPECT_EQ(CountNear(frame, 800, Area(0, 64, 4, 68), kGreen), 16);
}

TEST_F(BrowserPage, FormControlsAreDrawnWithTheirValues) {
  Show(
      "<body style=\"margin:0\"><div style=\"height:30px\"><input name=\"t\" value=\"WWWW\"></div>"
      "<div style=\"height:30px\"><input type=\"checkbox\" name=\"on\" checked><input type=\"checkbox\" "
      "name=\"off\"><input type=\"radio\" name=\"r\" checked></div>"
      "<div style=\"height:30px\"><select name=\"s\"><option value=\"1\">WWWW</option>"
      "<option value=\"2\" selected>MMMM</option></select></div>"
      "<div style=\"height:30px\"><input type=\"submit\" value=\"WWW\"></div></body>");
  const std::vector<uint32_t> frame = Frame();
  // text field: its 1-pixel frame, its value's ink on the left of its white inside
  EXPECT_EQ(CountNear(frame, 800, Area(0, 0, 152, 1), 0x7A7A7A), 152);
  EXPECT_GT(Ink(frame, Area(1, 1, 60, 21)), 30);
  EXPECT_EQ(CountNear(frame, 800, Area(80, 1, 151, 21), 0xFFFFFF), 71 * 20);
  // check boxes of 13 x 13 inside their frames: a mark in the checked one only; the radio's dot
  EXPECT_GT(CountNear(frame, 800, Area(1, 31, 14, 44), 0x000000), 10);
  EXPECT_EQ(CountNear(frame, 800, Area(16, 31, 29, 44), 0x000000), 0);
  EXPECT_GT(CountNear(frame, 800, Area(31, 31, 44, 44), 0x000000), 4);
  // select: the chosen option's text, and the arrow box at its right
  EXPECT_GT(Ink(frame, Area(1, 61, 100, 81)), 30);
  EXPECT_GT(CountNear(frame, 800, Area(135, 61, 151, 81), 0xE1E1E1), 16 * 20 / 2);
  EXPECT_GT(CountNear(frame, 800, Area(135, 61, 151, 81), 0x000000), 8);
  // button: grey inside with its label in the middle
  EXPECT_GT(CountNear(frame, 800, Area(1, 91, 81, 111), 0xE1E1E1), 80 * 20 / 2);
  EXPECT_GT(Ink(frame, Area(20, 91, 61, 111)), 20);
  EXPECT_EQ(Ink(frame, Area(1, 91, 10, 111)), 0);
}

TEST_F(BrowserPage, TheFocusedFieldShowsItsCaretAndSelection) {
  Show("<body style=\"margin:0\"><input name=\"t\" value=\"iiii\"></body>");
  // the caret's column: behind the text, which starts 2 pixels inside the frame
  const int textWidth = TextWidth(u"iiii", 13);
  const int caret = 1 + 2 + textWidth;
  const RECT column = Area(caret, 1, caret + 1, 21);
  EXPECT_LT(CountNear(Frame(), 800, column, 0x000000), 4);
  Click(140, 10);
  EXPECT_GE(CountNear(Frame(), 800, column, 0x000000), 10);
  EXPECT_EQ(CountNear(Frame(), 800, Area(1, 1, 151, 21), 0x99C9FF), 0);
  Keys({{VK_CONTROL, true}, {'A', true}, {'A', false}, {VK_CONTROL, false}});
  EXPECT_GT(CountNear(Frame(), 800, Area(1, 1, caret, 21), 0x99C9FF), textWidth * 4);
  EXPECT_EQ(CountNear(Frame(), 800, Area(caret + 2, 1, 151, 21), 0x99C9FF), 0);
}

TEST_F(BrowserPage, ASelectsListOpensAndItsOptionsAreChosenByMouseAndKeys) {
  Show(
      "<body style=\"margin:0;font-size:13px\"><select name=\"s\"><option value=\"1\">one</option>"
      "<option value=\"2\" selected>two</option><option value=\"3\">three</option></select>"
      "<div style=\"height:200px\"></div></body>");
  char value[8];
  const auto chosen = [&] {
    return m_browser.GetSelectedValue("s", 0, value, sizeof value) ? std::string(value) : "(none)";
  };
  Click(50, 10);
  // rows of 13 + 4 pixels under the select's frame (the select's inside is 1..21); the chosen one marked
  const std::vector<uint32_t> open = Frame();
  EXPECT_GT(CountNear(open, 800, Area(0, 22 + 17, 152, 22 + 34), 0x3399FF), 152 * 17 / 2);
  EXPECT_EQ(CountNear(open, 800, Area(0, 22, 152, 22 + 17), 0x3399FF), 0);
  Click(50, 22 + 17 * 2 + 8);
  EXPECT_EQ(chosen(), "3");
  EXPECT_EQ(CountNear(Frame(), 800, Area(0, 22, 152, 80), 0x3399FF), 0);  // closed again
  Tap(VK_UP);
  EXPECT_EQ(chosen(), "2");
  Tap(VK_UP);
  Tap(VK_UP);  // stays on the first
  EXPECT_EQ(chosen(), "1");
  Click(50, 100);  // elsewhere: the select loses the focus
  Tap(VK_DOWN);
  EXPECT_EQ(chosen(), "1");
}

TEST_F(BrowserPage, TheBrowserWindowIsCutToItsParentsClientArea) {
  Show("<body style=\"background:#ff0000\"></body>");
  RECT parent{};
  GetClientRect(m_window.Handle(), &parent);
  ASSERT_LT(parent.right, 800 - 100);
  ASSERT_LT(parent.bottom, 600 - 100);
  // half of it past the parent's right and bottom edges
  MoveWindow(m_browser.GetHwnd(), parent.right - 100, parent.bottom - 100, 200, 200, FALSE);
  const std::vector<uint32_t> frame = Frame();
  EXPECT_EQ(CountNear(frame, 800, {parent.right - 100, parent.bottom - 100, parent.right, parent.bottom}, kRed),
            100 * 100);
  EXPECT_EQ(CountNear(frame, 800, {parent.right, 0, 800, 600}, 0x000000), (800 - parent.right) * 600);
  EXPECT_EQ(CountNear(frame, 800, {0, parent.bottom, 800, 600}, 0x000000), 800 * (600 - parent.bottom));
}

TEST_F(BrowserPage, FrameSetsShareTheWindowAndLinksLoadTheirTarget) {
  std::ofstream("red.htm") << "<body style=\"margin:0;background:#ff0000\"><a href=\"green.htm\" target=\"r\" "
                              "style=\"display:block;height:30px\">go</a><a href=\"green.htm\" "
                              "style=\"display:block;height:30px\">here</a></body>";
  std::ofstream("blue.htm") << "<body style=\"background:#0000ff\"></body>";
  std::ofstream("green.htm") << "<body style=\"background:#00ff00\"></body>";
  // 560 x 420: a 100-pixel row on top, its bottom cut 30% / the rest
  Show("<frameset rows=\"100,*\"><frame src=\"blue.htm\"><frameset cols=\"30%,*\">"
       "<frame name=\"l\" src=\"red.htm\"><frame name=\"r\" src=\"blue.htm\"></frameset></frameset>");
  const std::vector<uint32_t> frame = Frame();
  EXPECT_EQ(CountNear(frame, 800, Area(0, 0, 560, 100), kBlue), 560 * 100);
  EXPECT_EQ(CountNear(frame, 800, Area(0, 160, 168, 420), kRed), 168 * 260);
  EXPECT_EQ(CountNear(frame, 800, Area(168, 100, 560, 420), kBlue), 392 * 320);
  Click(20, 110);  // the first link: into the frame "r"
  InputWindow::Pump();
  EXPECT_EQ(At(Frame(), 300, 200), kGreen);
  EXPECT_EQ(At(Frame(), 20, 200), kRed);
  Click(20, 140);  // the second: the frame it is in
  InputWindow::Pump();
  EXPECT_EQ(At(Frame(), 20, 200), kGreen);
  EXPECT_EQ(At(Frame(), 300, 50), kBlue);
}

TEST_F(BrowserPage, InlineFramesShowTheirPageInsideTheirBoxAndScrollWithThePage) {
  std::ofstream("red.htm") << "<body style=\"background:#ff0000\"><input name=\"inner\"></body>";
  Show("<body style=\"margin:0\"><div style=\"height:50px\"></div><iframe src=\"red.htm\" "
       "width=\"100\" height=\"60\" style=\"border:0\"></iframe><div style=\"height:1000px\"></div></body>");
  const std::vector<uint32_t> frame = Frame();
  EXPECT_EQ(CountNear(frame, 800, Area(0, 50, 100, 58), kRed), 100 * 8);  // above the frame's field
  EXPECT_EQ(CountNear(frame, 800, Area(100, 50, 560, 110), kWhite), 460 * 60);
  EXPECT_EQ(CountNear(frame, 800, Area(0, 0, 560, 50), kWhite), 560 * 50);
  Click(300, 300);
  SendMessageA(Document(), WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);  // 60 pixels down
  const std::vector<uint32_t> scrolled = Frame();
  // the frame now starts 10 pixels above the window, its field (8 to 30 inside it) at -2 to 20
  EXPECT_EQ(CountNear(scrolled, 800, Area(0, 22, 100, 50), kRed), 100 * 28);
  EXPECT_EQ(CountNear(scrolled, 800, Area(0, 0, 8, 50), kRed), 8 * 50);
  EXPECT_EQ(CountNear(scrolled, 800, Area(0, 50, 100, 100), kWhite), 100 * 50);
}

}  // namespace
