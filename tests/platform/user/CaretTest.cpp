// The caret: it exists once a window creates it, moves only then, and goes
// with the window that owns it.
#include <layer/headless.h>
#include <win32.h>

#include <gtest/gtest.h>

namespace {

TEST(Caret, MovesOnlyWhileAWindowOwnsIt) {
  layer::headless::Reset();
  WNDCLASSEXA info{};
  info.cbSize = sizeof(info);
  info.lpfnWndProc = DefWindowProcA;
  info.lpszClassName = "CaretTest";
  ASSERT_NE(RegisterClassExA(&info), 0);
  HWND window =
      CreateWindowExA(0, "CaretTest", "", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  POINT at{};
  EXPECT_FALSE(SetCaretPos(5, 6));
  EXPECT_FALSE(GetCaretPos(&at));
  EXPECT_FALSE(CreateCaret(nullptr, nullptr, 1, 10));

  ASSERT_TRUE(CreateCaret(window, nullptr, 1, 10));
  ASSERT_TRUE(GetCaretPos(&at));
  EXPECT_EQ(at.x, 0);
  EXPECT_TRUE(SetCaretPos(5, 6));
  ASSERT_TRUE(GetCaretPos(&at));
  EXPECT_EQ(at.x, 5);
  EXPECT_EQ(at.y, 6);

  DestroyWindow(window);
  EXPECT_FALSE(GetCaretPos(&at));
  EXPECT_FALSE(DestroyCaret());
  EXPECT_TRUE(UnregisterClassA("CaretTest", nullptr));
}

}  // namespace
