// The error screen (mode 9): its lines in their places for each kind of
// error record.
#include "ShellFixture.h"

#include <ZivA_CNFontManager.h>

#include <set>

namespace {

using shelltest::ShellTest;

class ErrorScreen : public ShellTest {};

// The lines in font 6 (h pixels high) from y = 48: the task's name, then
// with kind 1 the explanation at 3h, the error with its code on the next
// line, and the way on two lines below the last; the bands of h rows that
// hold text are the lines' places.
TEST_F(ErrorScreen, TheScreenShowsItsLinesWhereTheyBelong) {
  const struct {
    uint32_t kind;
    bool withCode;
    std::set<int> bands;
  } kScreens[] = {{0, false, {0, 5}}, {1, true, {0, 3, 4, 7}}, {0, true, {0, 3, 6}}};
  for (const auto& screen : kScreens) {
    SCOPED_TRACE(screen.kind * 10 + screen.withCode);
    Start();
    ASSERT_TRUE(FramesUntilMode(2, 200));
    layer::headless::MouseMove(window_, 700, 550);
    Context()->m_dwErrorKind = screen.kind;
    // Code 3 shows its text; without a code the screen is entered directly.
    if (screen.withCode) {
      Context()->SetError(3);
    } else {
      ASSERT_TRUE(Context()->EnterErrorMode(false));
    }
    ASSERT_TRUE(FramesUntilMode(9, 5));
    Frames(40);  // after the fade-in
    const int h = g_pGameInterface->m_pFontMan->GetFont(6)->GetPixelHeight();
    ASSERT_GT(h, 0);
    const layer::headless::PresentedFrame frame = layer::headless::LastPresentedFrame(window_);
    std::set<int> inked;
    for (int band = 0; band < 10; ++band)
      for (int y = 48 + band * h; y < 48 + (band + 1) * h && y < 600; ++y)
        for (int x = 2; x < 200; ++x)
          if ((frame.pixels[size_t(y) * 800 + x] & 0xFF) > 0x80) inked.insert(band);
    EXPECT_EQ(inked, screen.bands);
    EXPECT_EQ(Close(), 0);
  }
}

}  // namespace
