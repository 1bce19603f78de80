// How the host paces and pauses presentation: a refresh begins at every
// multiple of the display's period, and a surface minimised and shown again
// reaches its window as WM_SIZE of each kind, once per change.
#include <layer/headless.h>
#include <layer/host.h>
#include <win32.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(RefreshDelay, WaitsToTheStartOfTheNamedRefresh) {
  const struct {
    uint64_t now;  // microseconds
    int rate;
    int refreshes;
    uint64_t delay;
  } cases[] = {
      {0, 60, 1, 16667},          // refresh 1 begins at 16666.7 us, taken as 16667
      {5000, 60, 1, 11667},       //
      {16666, 60, 1, 1},          // just before it
      {16667, 60, 1, 16667},      // refresh 1 has begun: refresh 2 at 33333.3 us
      {16667, 60, 2, 33333},      // refresh 3 at 50000 us
      {0, 0, 1, 16667},           // no rate known: 60 Hz
      {0, -5, 1, 16667},          //
      {1000, 75, 1, 12334},       // 75 Hz: 13333.3 us
      {3000000, 144, 1, 6945},    // 432 refreshes in 3 s exactly: the next at 3006944.4 us
      {123456, 60, 0, 0},         // no refresh asked
  };
  for (const auto& c : cases)
    EXPECT_EQ(layer::RefreshDelayMicros(c.now, c.rate, c.refreshes), c.delay) << c.now << " " << c.rate;
}

std::vector<MSG> g_sizes;

LRESULT CALLBACK SizeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SIZE) g_sizes.push_back(MSG{window, message, wParam, lParam, 0, {}, 0});
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST(SurfaceIconic, MinimisedAndShownAgainArriveAsWmSize) {
  layer::headless::Reset();
  WNDCLASSEXA info{};
  info.cbSize = sizeof(info);
  info.lpfnWndProc = SizeProc;
  info.lpszClassName = "IconicTest";
  ASSERT_NE(RegisterClassExA(&info), 0);
  HWND window = CreateWindowExA(0, "IconicTest", "", WS_OVERLAPPED | WS_VISIBLE, 10, 10, 320, 240, nullptr,
                                nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  g_sizes.clear();
  for (bool minimised : {true, true, false, false}) layer::headless::Iconic(window, minimised);
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  ASSERT_EQ(g_sizes.size(), 2u) << "once per change";
  EXPECT_EQ(g_sizes[0].wParam, static_cast<WPARAM>(SIZE_MINIMIZED));
  EXPECT_EQ(g_sizes[0].lParam, 0);
  EXPECT_EQ(g_sizes[1].wParam, static_cast<WPARAM>(SIZE_RESTORED));
  EXPECT_EQ(g_sizes[1].lParam, MAKELPARAM(320, 240));
  DestroyWindow(window);
  UnregisterClassA("IconicTest", nullptr);
  layer::headless::Reset();
}

}  // namespace
