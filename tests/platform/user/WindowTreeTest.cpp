// Window creation and destruction: the order of the messages, refusals, and
// the window values and rectangles a window keeps.
#include <layer/headless.h>
#include <win32.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

// Every message a window of the test class receives, with its window.
std::vector<std::pair<HWND, UINT>> g_log;
// What RecordingProc answers to WM_NCCREATE and WM_CREATE. FALSE to the first or -1 to the second
// makes CreateWindowExA fail.
LRESULT g_ncCreateAnswer = TRUE;
LRESULT g_createAnswer = 0;
// The widest a window lets WM_WINDOWPOSCHANGING make it; 0: no limit.
int g_widthLimit = 0;

// Logs before it acts, so refused messages are in the log too. The two creation messages get the
// set answers and never reach DefWindowProcA; the others all do.
LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  g_log.emplace_back(window, message);
  if (message == WM_WINDOWPOSCHANGING && g_widthLimit > 0) {
    // The structure belongs to the caller, who reads it back after the message, so writing cx here
    // changes the size the window gets: with a limit of 500 a request of 900 becomes 500.
    auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
    pos->cx = std::min(pos->cx, g_widthLimit);
  }
  if (message == WM_NCCREATE) return g_ncCreateAnswer;
  if (message == WM_CREATE) return g_createAnswer;
  return DefWindowProcA(window, message, wParam, lParam);
}

class WindowTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    layer::headless::Reset();
    WNDCLASSEXA info{};
    info.cbSize = sizeof(info);
    info.lpfnWndProc = RecordingProc;
    // Room for two 8-byte pointers, at the indices 0 and 8.
    info.cbWndExtra = 16;
    info.lpszClassName = "TreeTest";
    ASSERT_NE(RegisterClassExA(&info), 0);
    // These are globals and outlive a test, so each test has to start from an empty log and from
    // answers that let creation succeed.
    g_log.clear();
    g_ncCreateAnswer = TRUE;
    g_createAnswer = 0;
    g_widthLimit = 0;
  }
  void TearDown() override {
    // A window the test has already destroyed only makes this call fail. The class cannot be
    // unregistered while a window of it exists, so the expectation below also shows that none was
    // left over.
    for (HWND window : created_) DestroyWindow(window);
    EXPECT_TRUE(UnregisterClassA("TreeTest", nullptr));
  }

  // For a child the menu parameter carries its id; for a top-level window the default 0 means no
  // menu. Only windows without a parent are noted for TearDown, as children go with their parents.
  // A refused creation returns null and is not noted.
  HWND Make(DWORD style, HWND parent = nullptr, int id = 0) {
    HWND window = CreateWindowExA(0, "TreeTest", "title", style, 10, 20, 300, 200, parent,
                                  reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(id)), nullptr, nullptr);
    if (window && !parent) created_.push_back(window);
    return window;
  }

  // Picks one window's messages out of the shared log in the order they came. It compares handles
  // only, so it also works for a window that no longer exists.
  std::vector<UINT> MessagesOf(HWND window) const {
    std::vector<UINT> messages;
    for (auto& [target, message] : g_log) {
      if (target == window) messages.push_back(message);
    }
    return messages;
  }

  std::vector<HWND> created_;
};

TEST_F(WindowTreeTest, CreationSendsMessagesInWindowsOrder) {
  HWND window = Make(WS_OVERLAPPEDWINDOW);
  ASSERT_NE(window, nullptr);
  // WM_GETMINMAXINFO comes even before WM_NCCREATE, so a window procedure cannot count on data it
  // sets up in WM_NCCREATE being there for the first message.
  EXPECT_EQ(MessagesOf(window),
            (std::vector<UINT>{WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE}));
  EXPECT_FALSE(IsWindowVisible(window));
}

TEST_F(WindowTreeTest, VisibleWindowIsShownAndActivatedAfterCreation) {
  HWND window = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  std::vector<UINT> messages = MessagesOf(window);
  // The first six are those of a hidden window; showing and activating follow only when creation
  // is complete, with the focus last.
  std::vector<UINT> expected{WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE,
                             WM_SIZE,          WM_MOVE,     WM_SHOWWINDOW, WM_ACTIVATEAPP,
                             WM_NCACTIVATE,    WM_ACTIVATE, WM_SETFOCUS};
  EXPECT_EQ(messages, expected);
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_EQ(GetActiveWindow(), window);
  EXPECT_EQ(GetFocus(), window);
  EXPECT_TRUE(layer::headless::SurfaceVisible(window));
}

TEST_F(WindowTreeTest, DestroyGoesDownWithDestroyAndUpWithNcDestroy) {
  HWND parent = Make(WS_OVERLAPPEDWINDOW);
  HWND child = Make(WS_CHILD, parent, 7);
  HWND grandchild = Make(WS_CHILD, child, 8);
  ASSERT_TRUE(child && grandchild);
  // Drops the creation messages, so that the whole log can be compared and the order between the
  // windows is checked too.
  g_log.clear();
  ASSERT_TRUE(DestroyWindow(parent));
  // Each window hears WM_DESTROY while its children still exist, and WM_NCDESTROY only after they
  // are gone.
  std::vector<std::pair<HWND, UINT>> expected{
      {parent, WM_DESTROY},       {child, WM_DESTROY},   {grandchild, WM_DESTROY},
      {grandchild, WM_NCDESTROY}, {child, WM_NCDESTROY}, {parent, WM_NCDESTROY},
  };
  EXPECT_EQ(g_log, expected);
  EXPECT_FALSE(IsWindow(parent));
  EXPECT_FALSE(IsWindow(child));
  EXPECT_FALSE(IsWindow(grandchild));
  EXPECT_FALSE(DestroyWindow(parent));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  EXPECT_FALSE(layer::headless::SurfaceExists(parent));
}

TEST_F(WindowTreeTest, ChildTellsItsParentAndKeepsItsId) {
  HWND parent = Make(WS_OVERLAPPEDWINDOW);
  g_log.clear();
  HWND child = Make(WS_CHILD | WS_VISIBLE, parent, 20000);
  ASSERT_NE(child, nullptr);
  // The child's own messages are in the log as well; MessagesOf leaves them out.
  EXPECT_EQ(MessagesOf(parent), (std::vector<UINT>{WM_PARENTNOTIFY}));
  EXPECT_EQ(GetWindowLongPtrA(child, GWLP_ID), 20000);
  EXPECT_EQ(GetParent(child), parent);
  EXPECT_TRUE(IsChild(parent, child));
  // A shown child of a hidden parent is not visible.
  EXPECT_FALSE(IsWindowVisible(child));
}

TEST_F(WindowTreeTest, RefusedCreationLeavesNoWindow) {
  struct Case {
    LRESULT ncCreate;
    LRESULT create;
    std::vector<UINT> messages;
  };
  // Refusing WM_NCCREATE ends with WM_NCDESTROY alone. Refusing WM_CREATE comes later, so the
  // window also gets WM_DESTROY.
  const Case cases[] = {
      {FALSE, 0, {WM_GETMINMAXINFO, WM_NCCREATE, WM_NCDESTROY}},
      {TRUE, -1, {WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}},
  };
  for (const Case& c : cases) {
    g_log.clear();
    g_ncCreateAnswer = c.ncCreate;
    g_createAnswer = c.create;
    EXPECT_EQ(Make(WS_OVERLAPPEDWINDOW), nullptr);
    ASSERT_FALSE(g_log.empty());
    // Creation returned null, so the handle can only be learned from the first message logged.
    HWND window = g_log.front().first;
    EXPECT_EQ(MessagesOf(window), c.messages);
    EXPECT_FALSE(IsWindow(window));
  }
}

TEST_F(WindowTreeTest, ChildWithoutParentIsRefused) {
  // The refusal comes before any message is sent, which is why the log stays empty.
  EXPECT_EQ(Make(WS_CHILD), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TLW_WITH_WSCHILD));
  EXPECT_TRUE(g_log.empty());
}

TEST_F(WindowTreeTest, ExtraBytesHoldPointersAndRefuseOutOfRange) {
  HWND window = Make(WS_OVERLAPPEDWINDOW);
  int data = 0;
  LONG_PTR pointer = reinterpret_cast<LONG_PTR>(&data);
  // The return value is the one held before; 0 shows that the extra bytes start out cleared.
  EXPECT_EQ(SetWindowLongPtrA(window, 8, pointer), 0);
  EXPECT_EQ(GetWindowLongPtrA(window, 8), pointer);
  EXPECT_EQ(GetClassLongA(window, GCL_CBWNDEXTRA), 16u);
  // A pointer takes 8 of the 16 bytes, so 8 is the last index that fits; from 9 it would end at
  // 17.
  for (int index : {9, 16, 100}) {
    // 0 is also a valid stored value, so only the last error tells a failure, and it has to be
    // cleared first.
    SetLastError(0);
    EXPECT_EQ(GetWindowLongPtrA(window, index), 0) << index;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX)) << index;
  }
  // A 4-byte write at index 0 must leave the pointer at index 8 as it was, which the last check
  // confirms.
  EXPECT_EQ(SetWindowLongA(window, 0, 0x12345678), 0);
  EXPECT_EQ(GetWindowLongA(window, 0), 0x12345678);
  EXPECT_EQ(GetWindowLongPtrA(window, 8), pointer);
}

TEST_F(WindowTreeTest, WindowClientAndAdjustedRectanglesAgree) {
  HWND window = Make(WS_OVERLAPPEDWINDOW);
  RECT outer{}, client{};
  ASSERT_TRUE(GetWindowRect(window, &outer));
  ASSERT_TRUE(GetClientRect(window, &client));
  EXPECT_EQ(outer.left, 10);
  EXPECT_EQ(outer.top, 20);
  // The client area is as large as the window despite the caption and border styles.
  // AdjustWindowRect agrees and leaves 800 by 600 unchanged.
  EXPECT_EQ(client.right, 300);
  EXPECT_EQ(client.bottom, 200);
  RECT wanted{0, 0, 800, 600};
  ASSERT_TRUE(AdjustWindowRect(&wanted, WS_OVERLAPPEDWINDOW, FALSE));
  EXPECT_EQ(wanted.right - wanted.left, 800);
  EXPECT_EQ(wanted.bottom - wanted.top, 600);
  RECT desktop{};
  ASSERT_TRUE(GetWindowRect(GetDesktopWindow(), &desktop));
  EXPECT_EQ(desktop.right, 1024);  // the headless host's screen
  EXPECT_EQ(desktop.bottom, 768);
  POINT point{5, 6};
  ClientToScreen(window, &point);
  // The window's corner (10, 20) plus (5, 6).
  EXPECT_EQ(point.x, 15);
  EXPECT_EQ(point.y, 26);
}

TEST_F(WindowTreeTest, SetWindowPosAnnouncesTheMoveThenReportsWhatChanged) {
  HWND window = Make(WS_OVERLAPPEDWINDOW);
  g_log.clear();
  ASSERT_TRUE(SetWindowPos(window, HWND_TOP, 40, 30, 640, 480, SWP_NOACTIVATE | SWP_SHOWWINDOW));
  EXPECT_EQ(MessagesOf(window),
            (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}));
  RECT rect{};
  GetWindowRect(window, &rect);
  EXPECT_EQ(rect.left, 40);
  EXPECT_EQ(rect.top, 30);
  // 40 + 640; the bottom is 30 + 480.
  EXPECT_EQ(rect.right, 680);
  EXPECT_EQ(rect.bottom, 510);
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_TRUE(layer::headless::SurfaceVisible(window));
  EXPECT_NE(GetActiveWindow(), window);
  bool framed = false;
  ASSERT_TRUE(layer::headless::SurfacePlacement(window, &rect, &framed));
  EXPECT_EQ(rect.left, 40);
  EXPECT_EQ(rect.right, 680);
  EXPECT_TRUE(framed);

  // Only the position: no WM_NCCALCSIZE and no WM_SIZE; the size asked is ignored.
  g_log.clear();
  // SWP_NOSIZE makes the 1 by 1 meaningless: the window moves to (0, 0) and stays 640 by 480.
  ASSERT_TRUE(SetWindowPos(window, nullptr, 0, 0, 1, 1, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE));
  EXPECT_EQ(MessagesOf(window), (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE}));
  GetWindowRect(window, &rect);
  EXPECT_EQ(rect.right, 640);
  EXPECT_EQ(rect.bottom, 480);
}

TEST_F(WindowTreeTest, SetWindowPosTakesWhatWindowPosChangingLeftAndFramesByStyle) {
  HWND window = Make(WS_POPUP);
  g_widthLimit = 500;
  g_log.clear();
  ASSERT_TRUE(SetWindowPos(window, HWND_TOP, 10, 20, 900, 100, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE));
  EXPECT_EQ(MessagesOf(window),
            (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_SIZE}));
  RECT rect{};
  // Starts as true so that the false expected below must have been written by the call.
  bool framed = true;
  ASSERT_TRUE(layer::headless::SurfacePlacement(window, &rect, &framed));
  EXPECT_EQ(rect.left, 10);
  EXPECT_EQ(rect.top, 20);
  // The width of 900 was cut to 500 by RecordingProc, and 10 + 500 is 510. SWP_NOMOVE kept the
  // corner at (10, 20).
  EXPECT_EQ(rect.right, 510);
  EXPECT_EQ(rect.bottom, 120);
  EXPECT_FALSE(framed);
  EXPECT_FALSE(IsWindowVisible(window));
  // The limit of 500 is still set, but a width of 3 is below it and passes unchanged.
  ASSERT_TRUE(MoveWindow(window, 1, 2, 3, 4, FALSE));
  GetClientRect(window, &rect);
  EXPECT_EQ(rect.right, 3);
  EXPECT_EQ(rect.bottom, 4);
  EXPECT_FALSE(SetWindowPos(reinterpret_cast<HWND>(0x4), nullptr, 0, 0, 0, 0, SWP_NOZORDER));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(WindowTreeTest, ClassesRegisterOncePerModuleAndStayWhileWindowsExist) {
  WNDCLASSEXA info{};
  info.cbSize = sizeof(info);
  info.lpfnWndProc = RecordingProc;
  // Class names are compared without regard to case, so this one clashes with "TreeTest".
  info.lpszClassName = "treetest";
  EXPECT_EQ(RegisterClassExA(&info), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
  HWND window = Make(WS_OVERLAPPEDWINDOW);
  EXPECT_FALSE(UnregisterClassA("TreeTest", nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_HAS_WINDOWS));
  char name[16];
  // The length returned leaves out the terminating null, and the name keeps the case it was
  // registered with.
  EXPECT_EQ(GetClassNameA(window, name, sizeof(name)), 8);
  EXPECT_STREQ(name, "TreeTest");
  EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
            nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
}

}  // namespace
