// Termination signals: the thread that installed the handlers destroys its
// top-level windows the next time it looks at its queue, without asking them
// to close; with no window it gets WM_QUIT with code 0.
#include <layer/headless.h>
#include <layer/signals.h>
#include <win32.h>

#include <gtest/gtest.h>

#include <csignal>
#include <thread>
#include <vector>

namespace {

std::vector<UINT> g_seen;

LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CLOSE || message == WM_DESTROY) g_seen.push_back(message);
  if (message == WM_DESTROY) PostQuitMessage(7);
  return DefWindowProcA(window, message, wParam, lParam);
}

class TerminationSignalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    layer::headless::Reset();
    g_seen.clear();
    WNDCLASSEXA info{};
    info.cbSize = sizeof(info);
    info.lpfnWndProc = RecordingProc;
    info.lpszClassName = "TerminationTest";
    ASSERT_NE(RegisterClassExA(&info), 0);
  }
  void TearDown() override {
    UnregisterClassA("TerminationTest", nullptr);
    layer::headless::Reset();
  }
  HWND NewWindow() {
    return CreateWindowExA(0, "TerminationTest", "", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                           nullptr);
  }
};

TEST_F(TerminationSignalTest, EachSignalDestroysTheWindowsWithoutAskingThem) {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    g_seen.clear();
    HWND first = NewWindow();
    HWND second = NewWindow();
    ASSERT_TRUE(first && second);
    layer::EndOnTerminationSignals();
    std::raise(signal);
    EXPECT_TRUE(IsWindow(first));  // nothing happens in the handler itself

    MSG msg{};
    EXPECT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 7u);  // what the window's own WM_DESTROY posted
    EXPECT_FALSE(IsWindow(first));
    EXPECT_FALSE(IsWindow(second));
    EXPECT_EQ(g_seen, (std::vector<UINT>{WM_DESTROY, WM_DESTROY}));
  }
}

TEST_F(TerminationSignalTest, AThreadWithoutWindowsGetsQuitZeroAndOtherThreadsNothing) {
  layer::EndOnTerminationSignals();
  std::raise(SIGTERM);

  // Another thread looking at its own queue neither takes nor acts on the request.
  std::thread other([] {
    MSG msg{};
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  });
  other.join();

  MSG msg{};
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(msg.wParam, 0u);
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));  // once only
}

}  // namespace
