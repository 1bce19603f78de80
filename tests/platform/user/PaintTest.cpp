// Windows painting on their top-level window's surface as the headless host
// shows it: backgrounds, child offsets and clipping, the z-order, what is
// presented and when, and the standard controls' visible states.
#include "DialogFixture.h"

#include <functional>
#include <string>

namespace {

using namespace dialogtest;

// A colour as the presented frame holds it (0xRRGGBB).
uint32_t Rgb(COLORREF colour) {
  // A COLORREF keeps red in its lowest byte, so the order of the channels has to be turned round:
  // RGB(1, 2, 3) is 0x030201 and comes out as 0x010203.
  return GetRValue(colour) << 16 | GetGValue(colour) << 8 | GetBValue(colour);
}

uint32_t SystemRgb(int index) {
  return Rgb(GetSysColor(index));
}

// Asks the host for the window's last presented frame once, at construction. A test that changes
// something must pump and build a new Frame before it looks again.
class Frame {
 public:
  explicit Frame(HWND window) : m_frame(layer::headless::LastPresentedFrame(window)) {}
  int Count() const { return m_frame.count; }
  int Width() const { return m_frame.width; }
  int Height() const { return m_frame.height; }
  // Rows are stored top to bottom without padding: in a 40-pixel-wide frame (15, 15) is element
  // 615. There is no bounds check, so the point must lie inside a frame that was presented. The
  // mask drops the top byte, which is no part of the colour.
  uint32_t At(int x, int y) const {
    return m_frame.pixels[static_cast<size_t>(y) * m_frame.width + x] & 0xFFFFFF;
  }
  // Pixels of the colour inside the rectangle.
  int CountOf(const RECT& rect, uint32_t colour) const {
    return CountIf(rect, [&](uint32_t pixel) { return pixel == colour; });
  }
  // Pixels with every channel below the limit inside the rectangle.
  int DarkerThan(const RECT& rect, int limit) const {
    // The limit itself is excluded: a pixel of 0x282828 has channels of 40 and is not darker than
    // 40. One bright channel is enough to leave a pixel out, so a saturated blue does not count.
    return CountIf(rect, [&](uint32_t pixel) {
      return static_cast<int>(pixel & 0xFF) < limit && static_cast<int>((pixel >> 8) & 0xFF) < limit &&
             static_cast<int>(pixel >> 16) < limit;
    });
  }

 private:
  // Cuts the rectangle to the frame before calling At, which does not check. Right and bottom are
  // exclusive as usual for a RECT, and an empty or wholly outside rectangle counts 0.
  int CountIf(const RECT& rect, const std::function<bool(uint32_t)>& test) const {
    int count = 0;
    for (int y = std::max(0, static_cast<int>(rect.top));
         y < std::min(m_frame.height, static_cast<int>(rect.bottom)); ++y) {
      for (int x = std::max(0, static_cast<int>(rect.left));
           x < std::min(m_frame.width, static_cast<int>(rect.right)); ++x) {
        if (test(At(x, y))) ++count;
      }
    }
    return count;
  }
  layer::headless::PresentedFrame m_frame;
};

// Empties the queue without ever waiting. Painting happens in here, as WM_PAINT is delivered once
// nothing else is queued. The loop ends only because the window procedure validates what it
// paints; a window left invalid would get WM_PAINT again and again.
void PumpAll() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

// Plain windows of one class each, filled by their class background.
class SurfaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    layer::headless::Reset();
    Register("White", COLOR_WINDOW);
    Register("Blue", COLOR_HIGHLIGHT);
    Register("Grey", COLOR_BTNSHADOW);
    Register("Bare", -1);
  }
  void TearDown() override {
    // The windows must go before their classes, since a class with living windows cannot be
    // unregistered. Destroying the top-level window takes its children along.
    if (IsWindow(top_)) DestroyWindow(top_);
    for (const char* name : {"White", "Blue", "Grey", "Bare"}) UnregisterClassA(name, nullptr);
    layer::headless::Reset();
  }
  static void Register(const char* name, int colour) {
    WNDCLASSEXA info{};
    info.cbSize = sizeof(info);
    info.lpfnWndProc = DefWindowProcA;
    info.lpszClassName = name;
    // A class brush may be a system colour index plus one, which keeps index 0 apart from a null
    // brush: COLOR_WINDOW, 5, is passed as 6. The -1 of "Bare" gives no brush, so erasing that
    // window draws nothing.
    info.hbrBackground = colour < 0 ? nullptr : reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(colour + 1));
    ASSERT_NE(RegisterClassExA(&info), 0);
  }
  // A popup without a border, so the surface is exactly 40 by 30. It starts hidden, which lets a
  // test add children before the first paint. Call it once per test, as TearDown destroys only the
  // window kept in top_.
  HWND Top(const char* className) {
    top_ = CreateWindowExA(0, className, "", WS_POPUP, 0, 0, 40, 30, nullptr, nullptr, nullptr, nullptr);
    return top_;
  }
  // The position is relative to the parent's client area. The handle is not kept, because the
  // child is destroyed with its parent.
  static HWND Child(const char* className, HWND parent, int x, int y, int width, int height) {
    return CreateWindowExA(0, className, "", WS_CHILD | WS_VISIBLE, x, y, width, height, parent, nullptr,
                           nullptr, nullptr);
  }
  HWND top_ = nullptr;
};

TEST_F(SurfaceTest, ChildrenPaintAtTheirPlaceClippedByTheirParentAndTheFrameIsShownOnce) {
  HWND top = Top("White");
  // On the surface this child covers x 10 to 30 and y 5 to 15. The grandchild starts at 10 + 15 =
  // 25 and 5 + 5 = 10 and would reach 45 and 30, so only the 5 by 5 pixels up to (30, 15) remain
  // of it.
  HWND child = Child("Blue", top, 10, 5, 20, 10);
  Child("Grey", child, 15, 5, 20, 20);  // reaches out of its parent's right and bottom
  ShowWindow(top, SW_SHOW);
  PumpAll();
  const Frame frame(top);
  ASSERT_EQ(frame.Width(), 40);
  ASSERT_EQ(frame.Height(), 30);
  EXPECT_EQ(frame.Count(), 1) << "one frame when every window has painted";
  const uint32_t white = SystemRgb(COLOR_WINDOW), blue = SystemRgb(COLOR_HIGHLIGHT),
                 grey = SystemRgb(COLOR_BTNSHADOW);
  // 1200 pixels less the child's 200 leave 1000. The grandchild takes its 25 from the child, not
  // from the top-level window.
  EXPECT_EQ(frame.CountOf(RECT{0, 0, 40, 30}, white), 40 * 30 - 20 * 10);
  EXPECT_EQ(frame.CountOf(RECT{10, 5, 30, 15}, blue), 20 * 10 - 5 * 5);
  EXPECT_EQ(frame.CountOf(RECT{25, 10, 30, 15}, grey), 5 * 5);
  EXPECT_EQ(frame.CountOf(RECT{0, 0, 40, 30}, grey), 5 * 5) << "the grandchild is clipped by its parent";
}

TEST_F(SurfaceTest, ASiblingAboveIsPaintedAgainAfterTheOneBelowItRepaints) {
  HWND top = Top("White");
  HWND below = Child("Blue", top, 0, 0, 20, 20);
  Child("Grey", top, 10, 10, 20, 20);  // created last: on top
  ShowWindow(top, SW_SHOW);
  PumpAll();
  // Only the lower window is invalidated. Its paint covers the shared square from (10, 10) to (20,
  // 20), so the upper one has to be painted again within the same frame.
  InvalidateRect(below, nullptr, TRUE);
  PumpAll();
  const Frame frame(top);
  EXPECT_EQ(frame.Count(), 2);
  // (15, 15) lies in both siblings and must show the upper one; (5, 5) lies in the lower one
  // alone.
  EXPECT_EQ(frame.At(15, 15), SystemRgb(COLOR_BTNSHADOW));
  EXPECT_EQ(frame.At(5, 5), SystemRgb(COLOR_HIGHLIGHT));
}

// A window painted by other means (Direct3D) keeps its frames: paint that
// draws nothing presents nothing.
TEST_F(SurfaceTest, PaintThatDrawsNothingPresentsNothing) {
  HWND top = Top("Bare");
  ShowWindow(top, SW_SHOW);
  PumpAll();
  EXPECT_EQ(Frame(top).Count(), 0);
  HDC dc = GetDC(top);
  const RECT corner{0, 0, 2, 2};
  EXPECT_TRUE(FillRect(dc, &corner, GetSysColorBrush(COLOR_HIGHLIGHT)));
  EXPECT_EQ(ReleaseDC(top, dc), 1);
  const Frame drawn(top);
  EXPECT_EQ(drawn.Count(), 1) << "drawing through GetDC shows when the context is released";
  EXPECT_EQ(drawn.At(1, 1), SystemRgb(COLOR_HIGHLIGHT));
  // The first release ended the context's tie to the window, so a second one is refused.
  EXPECT_EQ(ReleaseDC(top, dc), 0);
}

class ControlPaintTest : public DialogFixture {
 protected:
  // Lets the dialog handle its messages, paint included, and then takes the frame. Call it after
  // each change of state; a Frame taken earlier does not show the change.
  Frame Painted(HWND dialog) {
    Pump(dialog);
    return Frame(dialog);
  }
  // The box or circle of a check or radio button: 13 pixels square at its left, centred.
  RECT MarkOf(HWND dialog, int id) {
    // The result is in the dialog's coordinates, as Frame expects. The halved difference rounds
    // down: a 20-pixel-high button at 50 gives 50 + 7 / 2 = 53, so the mark spans 53 to 66.
    const RECT rect = RectIn(dialog, Item(id));
    const LONG top = rect.top + (rect.bottom - rect.top - 13) / 2;
    return RECT{rect.left, top, rect.left + 13, top + 13};
  }
};

TEST_F(ControlPaintTest, TheDialogFaceFillsTheBackgroundAndMarksShowTheCheckedState) {
  HWND dialog = Open();
  Frame frame = Painted(dialog);
  EXPECT_EQ(frame.At(1, 1), SystemRgb(COLOR_BTNFACE));
  const uint32_t ink = SystemRgb(COLOR_BTNTEXT);
  // The mark's square holds no part of the label, so any pixel in the text colour there belongs to
  // the tick or dot. Unchecked, it must have none.
  EXPECT_EQ(frame.CountOf(MarkOf(dialog, kCursor), ink), 0);
  EXPECT_EQ(frame.CountOf(MarkOf(dialog, kWindowed), ink), 0);
  CheckDlgButton(dialog, kCursor, BST_CHECKED);
  CheckDlgButton(dialog, kWindowed, BST_CHECKED);
  frame = Painted(dialog);
  // Seven columns of three pixels would be 21, so the lower bound of 15 leaves some room for the
  // tick's shape.
  EXPECT_GE(frame.CountOf(MarkOf(dialog, kCursor), ink), 15) << "a tick of 7 columns, 3 high";
  EXPECT_GE(frame.CountOf(MarkOf(dialog, kWindowed), ink), 9) << "a dot of 5 pixels across";
}

TEST_F(ControlPaintTest, ADisabledButtonsLabelIsGreyAndAPushedOneIsSunken) {
  HWND dialog = Open();
  const RECT cancel = RectIn(dialog, Item(IDCANCEL));
  Frame frame = Painted(dialog);
  EXPECT_GT(frame.DarkerThan(cancel, 40), 20) << "black label";
  // The leftmost pixel column of the button, where the raised or sunken edge shows. One pixel of
  // the column has another colour, hence the height less one in the counts below.
  const RECT outer{cancel.left, cancel.top, cancel.left + 1, cancel.bottom};
  EXPECT_EQ(frame.CountOf(outer, SystemRgb(COLOR_3DLIGHT)), cancel.bottom - cancel.top - 1)
      << "raised: light left";
  // Changes only the pushed look. It is no click, so no command is sent and the dialog stays open.
  SendMessageA(Item(IDCANCEL), BM_SETSTATE, TRUE, 0);
  frame = Painted(dialog);
  EXPECT_EQ(frame.CountOf(outer, SystemRgb(COLOR_BTNSHADOW)), cancel.bottom - cancel.top - 1)
      << "sunken: shadow left";
  SendMessageA(Item(IDCANCEL), BM_SETSTATE, FALSE, 0);
  EnableWindow(Item(IDCANCEL), FALSE);
  frame = Painted(dialog);
  // The limit is raised from 40 to 100 so that a label merely a little lighter than black would
  // still be found.
  EXPECT_EQ(frame.DarkerThan(cancel, 100), 0) << "no black pixels, only grey ones";
  EXPECT_GT(frame.CountOf(cancel, SystemRgb(COLOR_GRAYTEXT)), 5);
}

TEST_F(ControlPaintTest, TheEditBoxShowsItsSelectionWhileFocused) {
  HWND dialog = Open();
  SetDlgItemTextA(dialog, kReport, "selected text\r\nnext line");
  // Selects characters 0 to 7, the word "selected". The end position 8 is exclusive.
  SendDlgItemMessageA(dialog, kReport, EM_SETSEL, 0, 8);
  const RECT edit = RectIn(dialog, Item(kReport));
  const uint32_t highlight = SystemRgb(COLOR_HIGHLIGHT);
  // Without the focus the edit box keeps its selection but does not show it.
  EXPECT_EQ(Painted(dialog).CountOf(edit, highlight), 0);
  SetFocus(Item(kReport));
  const Frame frame = Painted(dialog);
  // Eight half-width characters of 6 pixels on one 12-pixel line, less the glyphs' own pixels.
  EXPECT_GT(frame.CountOf(edit, highlight), 8 * 6 * 12 / 2);
  EXPECT_LE(frame.CountOf(edit, highlight), 8 * 6 * 12);
  // From 12 pixels down the second line begins, which has no selected text, so the highlight must
  // not reach it.
  EXPECT_EQ(frame.CountOf(RECT{edit.left, edit.top + 12, edit.right - 17, edit.bottom}, highlight), 0);
}

TEST_F(ControlPaintTest, TheOpenListCoversWhatLiesBelowAndLeavesNoTraceWhenClosed) {
  HWND dialog = Open();
  HWND list = Item(kList);
  for (const char* text : {"a", "b", "c"})
    SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  const RECT closed = RectIn(dialog, list);
  // A strip of 28 rows under the closed box, drawn in by two pixels at each side to stay clear of
  // edges. The dialog's face fills it as long as the list is closed.
  const RECT below{closed.left + 2, closed.bottom + 2, closed.right - 2, closed.bottom + 30};
  const uint32_t window = SystemRgb(COLOR_WINDOW);
  EXPECT_EQ(Painted(dialog).CountOf(below, window), 0);
  SendMessageA(list, CB_SHOWDROPDOWN, TRUE, 0);
  // At least ten of the 28 rows' worth of pixels must have the list's background; the rest is left
  // for the item texts and for whatever the list does not reach.
  EXPECT_GT(Painted(dialog).CountOf(below, window), (below.right - below.left) * 10);
  SendMessageA(list, CB_SHOWDROPDOWN, FALSE, 0);
  EXPECT_EQ(Painted(dialog).CountOf(below, window), 0);
}

// Text in code page 932 draws the same glyphs as the same text in UTF-16.
TEST_F(ControlPaintTest, JapaneseLabelsShowTheirCharacters) {
  HWND dialog = Open();
  const char kJapanese[] = "\x93\xfa\x96\x7b\x8c\xea";  // 日本語
  // The position and size are repeated below: the reference bitmap is 60 by 14, and its pixel (x,
  // y) is compared with the frame at (200 + x, 190 + y).
  HWND label = CreateWindowExA(0, "STATIC", kJapanese, WS_CHILD | WS_VISIBLE, 200, 190, 60, 14, dialog,
                               nullptr, nullptr, nullptr);
  const Frame frame = Painted(dialog);

  BITMAPINFO info{};
  // The negative height makes the rows run from top to bottom, as in the frame. At 32 bits a pixel
  // the rows need no padding, so y * 60 + x finds a pixel.
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 60, -14, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  HDC dc = CreateCompatibleDC(nullptr);
  uint32_t* bits = nullptr;
  // The bitmap owns the memory behind bits, which must not be read after the bitmap is deleted.
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  // The reference must use the same font, size and quality as the label, or the comparison pixel
  // by pixel fails.
  HFONT font = CreateFontA(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, 128, 0, 0, DEFAULT_QUALITY, 0,
                           "\x82\x6C\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4E");
  HGDIOBJ oldFont = SelectObject(dc, font);
  const RECT all{0, 0, 60, 14};
  FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
  SetBkMode(dc, TRANSPARENT);
  ExtTextOutW(dc, 0, 0, 0, nullptr, u"日本語", 3, nullptr);
  int inked = 0;
  for (int y = 0; y < 14; ++y) {
    for (int x = 0; x < 60; ++x) {
      EXPECT_EQ(frame.At(200 + x, 190 + y), bits[y * 60 + x] & 0xFFFFFF) << x << "," << y;
      // Two blank pictures would also be equal, so the glyph pixels are counted to show that text
      // was really drawn.
      if ((bits[y * 60 + x] & 0xFFFFFF) != SystemRgb(COLOR_BTNFACE)) ++inked;
    }
  }
  EXPECT_GT(inked, 60);
  // GDI objects must be selected out of the context before they are deleted.
  SelectObject(dc, oldFont);
  SelectObject(dc, oldBitmap);
  DeleteObject(font);
  DeleteObject(bitmap);
  DeleteDC(dc);
  DestroyWindow(label);
}

}  // namespace
