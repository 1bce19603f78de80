// The edit box under the mouse: selecting by dragging (the box keeps the
// mouse while the button is down) and the scroll bar's parts.
#include "DialogFixture.h"

#include <string>

namespace {

using namespace dialogtest;

// The template's 9-point face: 12-pixel lines, half-width characters 6
// pixels wide. The report box has no border: its text starts 2 pixels in,
// its scroll bar is the right 17 pixels with 17-pixel arrow buttons; it is
// 72 pixels high, so six lines show.
constexpr int kMargin = 2;
constexpr int kLine = 12;
constexpr int kCell = 6;
constexpr int kBar = 17;

class EditMouseTest : public DialogFixture {
 protected:
  HWND OpenWithLines(int count) {
    HWND dialog = Open();
    std::string text;
    for (int line = 0; line < count; ++line)
      text += "abcdef" + std::string(line < 10 ? "0" : "") + std::to_string(line) + "\r\n";
    text += "end";
    SetDlgItemTextA(dialog, kReport, text.c_str());
    edit_ = RectIn(dialog, Item(kReport));
    return dialog;
  }
  // A point of the edit box in the dialog's coordinates.
  POINT At(int x, int y) const { return POINT{edit_.left + x, edit_.top + y}; }
  void Down(HWND dialog, POINT p) {
    layer::headless::MouseButton(dialog, 0, true, p.x, p.y);
    Pump(dialog);
  }
  void Move(HWND dialog, POINT p) {
    layer::headless::MouseMove(dialog, p.x, p.y);
    Pump(dialog);
  }
  void Up(HWND dialog, POINT p) {
    layer::headless::MouseButton(dialog, 0, false, p.x, p.y);
    Pump(dialog);
  }
  std::pair<DWORD, DWORD> Selection() const {
    DWORD start = 0, end = 0;
    SendMessageA(Item(kReport), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {start, end};
  }
  int FirstLine() const {
    return static_cast<int>(SendMessageA(Item(kReport), EM_GETFIRSTVISIBLELINE, 0, 0));
  }
  int Width() const { return edit_.right - edit_.left; }
  int Height() const { return edit_.bottom - edit_.top; }

  RECT edit_{};
};

// Each line is "abcdefNN" and CR LF: ten bytes. A point selects the boundary
// nearest to it: x 18 is the boundary after three characters.
TEST_F(EditMouseTest, DraggingSelectsBetweenTheNearestBoundariesEitherWay) {
  HWND dialog = OpenWithLines(20);
  Down(dialog, At(kMargin + 3 * kCell, 1));
  EXPECT_EQ(GetCapture(), Item(kReport));
  EXPECT_EQ(Selection(), std::make_pair(DWORD{3}, DWORD{3}));
  Move(dialog, At(kMargin + 2 * kCell + 2, kLine + 1));
  EXPECT_EQ(Selection(), std::make_pair(DWORD{3}, DWORD{12}));
  Move(dialog, At(kMargin + 1, kLine / 2));  // back before the start: the selection turns round
  EXPECT_EQ(Selection(), std::make_pair(DWORD{0}, DWORD{3}));
  Up(dialog, At(kMargin + 1, kLine / 2));
  EXPECT_EQ(GetCapture(), nullptr);
  Move(dialog, At(kMargin + 5 * kCell, 1));
  EXPECT_EQ(Selection(), std::make_pair(DWORD{0}, DWORD{3})) << "moves without the button select nothing";
}

TEST_F(EditMouseTest, DraggingBelowTheBoxScrollsAndSelectsOnAsTheMouseIsCaptured) {
  HWND dialog = OpenWithLines(20);
  Down(dialog, At(kMargin, 1));
  Move(dialog, POINT{edit_.left + kMargin, edit_.bottom + 3 * kLine});  // on the dialog, below the box
  EXPECT_EQ(FirstLine(), 1);
  // 108 pixels below the box's top: row 9 below line 1, the start of line 10.
  EXPECT_EQ(Selection().second, 100u);
  Up(dialog, POINT{edit_.left + kMargin, edit_.bottom + 3 * kLine});
  EXPECT_TRUE(Commands().empty());
}

TEST_F(EditMouseTest, TheScrollBarsPartsScrollByLinePageAndThumb) {
  HWND dialog = OpenWithLines(30);  // 31 lines: the last page starts at 25
  const int x = Width() - kBar / 2;
  struct Click {
    int y;
    int first;
  };
  const Click clicks[] = {
      {Height() - kBar / 2, 1},  // down arrow
      {Height() - kBar - 1, 7},  // track below the thumb: a page of six lines
      {kBar / 2, 6},             // up arrow
      {kBar + 1, 0},             // track above the thumb
  };
  for (const Click& click : clicks) {
    Down(dialog, At(x, click.y));
    Up(dialog, At(x, click.y));
    EXPECT_EQ(FirstLine(), click.first) << "click at " << click.y;
  }
  // (72 - 34) * 6 / 31 pixels is under the 8-pixel minimum: the thumb is 8 pixels at the track's top.
  Down(dialog, At(x, kBar + 2));
  Move(dialog, At(x, Height()));
  EXPECT_EQ(FirstLine(), 25);
  Move(dialog, At(x, -50));
  EXPECT_EQ(FirstLine(), 0);
  Up(dialog, At(x, -50));
  EXPECT_EQ(Selection(), std::make_pair(DWORD{0}, DWORD{0})) << "the scroll bar selects nothing";
}

}  // namespace
