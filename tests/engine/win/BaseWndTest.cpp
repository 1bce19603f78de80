// The engine window: binding at WM_NCCREATE, unbinding after WM_NCDESTROY,
// and which routed messages answer with the handler's value.
#include "AssertRecorder.h"
#include "Win_CBaseWnd.h"

#include <layer/headless.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Records what the engine hands the handlers, and answers with set values.
class ProbeWnd : public qvk::CNBaseWnd {
 public:
  LRESULT WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam) override {
    // Looks before the base class gets the message: by then the handle must already be stored in
    // the object, and lpCreateParams must be the caller's own pointer instead of the engine's
    // creation block.
    if (uMsg == WM_NCCREATE) {
      boundAtNcCreate = m_hWnd;
      idAtNcCreate = GetWindowLongPtrA(m_hWnd, GWLP_ID);
      paramAtNcCreate = reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams;
    }
    return CNBaseWnd::WindowProc(uMsg, wParam, lParam);
  }
  LRESULT OnCreate(LPCREATESTRUCTA pCreate) override {
    paramAtCreate = pCreate->lpCreateParams;
    return 0;
  }
  // The handlers from here on share one answer, so a single value shows whether the engine passes
  // a handler's result on or replaces it.
  LRESULT OnCommand(UINT, UINT, HWND) override { return answer; }
  LRESULT OnSetCursor(HWND, UINT, UINT) override { return answer; }
  LRESULT OnEraseBkgnd(HDC) override { return answer; }
  LRESULT OnEnterSizeMove() override { return answer; }
  LRESULT OnExitSizeMove() override { return answer; }
  void OnSize(WPARAM, int iWidth, int iHeight) override { size = {iWidth, iHeight}; }
  void OnKeyDown(WPARAM, LPARAM) override {}
  void OnMouseMove(WPARAM, int x, int y) override { mouse = {x, y}; }
  bool OnNotify(WPARAM, LPARAM, LRESULT* pResult) override {
    *pResult = answer;
    return notifyHandled;
  }
  // Keeps the handle as it is at the time of the call, to show that the object is unbound before
  // its final message.
  void OnFinalMessage() override { handleAtFinal = m_hWnd, finalCalls++; }

  HWND boundAtNcCreate = nullptr;
  LONG_PTR idAtNcCreate = -1;
  void* paramAtNcCreate = nullptr;
  void* paramAtCreate = nullptr;
  LRESULT answer = 0;
  bool notifyHandled = false;
  POINT size{};
  POINT mouse{};
  // Starts as neither null nor a real handle, so a call with a cleared handle can be told from no
  // call at all.
  HWND handleAtFinal = reinterpret_cast<HWND>(1);
  int finalCalls = 0;
};

class BaseWndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    layer::headless::Reset();
    qvk::CNBaseWnd::m_hInst = GetModuleHandleA(nullptr);
    qvk::CNBaseWnd::m_nCmdShow = SW_SHOWNORMAL;
    WNDCLASSEXA info{};
    info.cbSize = sizeof(info);
    info.cbWndExtra = 4;  // the class's own bytes stay in front of the object slot
    info.lpszClassName = "BaseWndTest";
    // Registration puts the engine's slot for the object pointer behind these 4 bytes, so the
    // class ends up with 4 + sizeof(void*) extra bytes, 12 in a 64-bit build.
    ASSERT_TRUE(qvk::CNBaseWnd::RegisterWndClass(&info));
  }
  void TearDown() override { UnregisterClassA("BaseWndTest", qvk::CNBaseWnd::m_hInst); }
};

TEST_F(BaseWndTest, BindsAtNcCreateWithIdAndCallerParameter) {
  ProbeWnd parent, child;
  int param = 0;
  ASSERT_TRUE(parent.Create("BaseWndTest", "p", WS_OVERLAPPED, 0, 0, 64, 48, nullptr, nullptr, 0, nullptr));
  // For a child window the id travels in the menu argument of the Win32 call; 77 must be readable
  // from the window as early as WM_NCCREATE.
  ASSERT_TRUE(child.Create("BaseWndTest", "c", WS_CHILD, 0, 0, 10, 10, parent.m_hWnd, nullptr, 77, &param));
  EXPECT_EQ(child.boundAtNcCreate, child.m_hWnd);
  EXPECT_EQ(child.idAtNcCreate, 77);
  EXPECT_EQ(child.paramAtNcCreate, &param);
  EXPECT_EQ(child.paramAtCreate, &param);
  EXPECT_EQ(GetClassLongA(child.m_hWnd, GCL_CBWNDEXTRA), 4 + sizeof(void*));
  // Offset 4 is the first byte after the class's own ones, and the slot there holds the address of
  // the C++ object.
  EXPECT_EQ(GetWindowLongPtrA(child.m_hWnd, 4), reinterpret_cast<LONG_PTR>(&child));
  // WM_SIZE has reached the object by the time Create returns.
  EXPECT_EQ(parent.size.x, 64);
  EXPECT_EQ(parent.size.y, 48);
  // Kept aside, because destroying the window clears m_hWnd.
  HWND parentHandle = parent.m_hWnd;
  EXPECT_TRUE(parent.DestroyWindow());
  EXPECT_EQ(parent.m_hWnd, nullptr);
  // Windows destroys children along with their parent, so the child object is unbound without a
  // call of its own.
  EXPECT_EQ(child.m_hWnd, nullptr);
  EXPECT_EQ(parent.handleAtFinal, nullptr);
  EXPECT_EQ(parent.finalCalls, 1);
  EXPECT_FALSE(IsWindow(parentHandle));
  // With no window left the second call reports failure and does not send another final message.
  EXPECT_FALSE(parent.DestroyWindow());
}

TEST_F(BaseWndTest, RoutedMessagesAnswerTheHandlersValueOnlyWhereTheTableSays) {
  ProbeWnd wnd;
  ASSERT_TRUE(wnd.Create("BaseWndTest", "w", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, 0, nullptr));
  wnd.answer = 42;
  struct Case {
    UINT message;
    LRESULT expected;
  };
  // The first five messages give back the handler's 42. The next six are routed too but answer a
  // fixed 1, whatever the handler did. WM_USER is not routed and gets the 0 of the default
  // procedure.
  const Case cases[] = {
      {WM_COMMAND, 42},      {WM_SETCURSOR, 42}, {WM_ERASEBKGND, 42}, {WM_ENTERSIZEMOVE, 42},
      {WM_EXITSIZEMOVE, 42}, {WM_KEYDOWN, 1},    {WM_SIZE, 1},        {WM_MOUSEMOVE, 1},
      {WM_MOUSEWHEEL, 1},    {WM_TIMER, 1},      {WM_PAINT, 1},       {WM_USER, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(SendMessageA(wnd.m_hWnd, c.message, 0, 0), c.expected) << c.message;
  // OnNotify writes 42 to its result in both cases. Its return value decides whether that is used:
  // false gives the fixed 1, true gives 42.
  wnd.notifyHandled = false;
  EXPECT_EQ(SendMessageA(wnd.m_hWnd, WM_NOTIFY, 0, 0), 1);
  wnd.notifyHandled = true;
  EXPECT_EQ(SendMessageA(wnd.m_hWnd, WM_NOTIFY, 0, 0), 42);
  // Each coordinate is a signed 16-bit half of lParam. -3 is stored as 0xFFFD and would come out
  // as 65533 if it were widened without its sign.
  SendMessageA(wnd.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(-3, 7));
  EXPECT_EQ(wnd.mouse.x, -3);
  EXPECT_EQ(wnd.mouse.y, 7);
  wnd.DestroyWindow();
}

TEST_F(BaseWndTest, CloseDestroysTheWindowAndMessagesWithoutObjectGoToDefault) {
  // Belongs to the plain window made further down, whose creation parameter is null where the
  // engine looks for its creation block.
  testsupport::ExpectAssert("Win_CBaseWnd.cpp: pCwd->CheckData()");
  ProbeWnd wnd;
  ASSERT_TRUE(wnd.Create("BaseWndTest", "w", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, 0, nullptr));
  HWND handle = wnd.m_hWnd;
  // The answer is 1 although the window is gone when SendMessageA returns, so the object may not
  // use its handle after closing.
  EXPECT_EQ(SendMessageA(handle, WM_CLOSE, 0, 0), 1);
  EXPECT_FALSE(IsWindow(handle));
  EXPECT_EQ(wnd.m_hWnd, nullptr);

  // A window of an engine class made without a creation block is never bound.
  HWND plain = CreateWindowExA(0, "BaseWndTest", "", WS_OVERLAPPED, 0, 0, 1, 1, nullptr, nullptr,
                               qvk::CNBaseWnd::m_hInst, nullptr);
  ASSERT_NE(plain, nullptr);
  // The slot stays zero, which is how later messages are known to have no object and go to the
  // default procedure. Creation still succeeds.
  EXPECT_EQ(GetWindowLongPtrA(plain, 4), 0);
  DestroyWindow(plain);
}

TEST_F(BaseWndTest, ObjectDestroyedBeforeItsWindowLeavesNoDanglingBinding) {
  // Raised by the destructor at the end of the inner block, where the object still holds its
  // window.
  testsupport::ExpectAssert("Win_CBaseWnd.cpp: m_hWnd == 0");
  HWND handle;
  {
    ProbeWnd wnd;
    ASSERT_TRUE(wnd.Create("BaseWndTest", "w", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, 0, nullptr));
    handle = wnd.m_hWnd;
  }
  // The destructor took the window down with the object. If the window lived on, its slot would
  // point to a dead object and the next message would use it.
  EXPECT_FALSE(IsWindow(handle));
}

TEST_F(BaseWndTest, DefaultClassAndClassByNameRegisterOnce) {
  EXPECT_TRUE(qvk::CNBaseWnd::RegisterWndClass(nullptr));
  // A repeat must succeed as well, though Windows refuses to register the same class name twice.
  EXPECT_TRUE(qvk::CNBaseWnd::RegisterWndClass(nullptr));
  WNDCLASSEXA info{};
  info.cbSize = sizeof(info);
  ASSERT_TRUE(GetClassInfoExA(qvk::CNBaseWnd::m_hInst, "BaseWnd", &info));
  EXPECT_EQ(info.style, 11u);
  EXPECT_EQ(info.cbWndExtra, static_cast<int>(sizeof(void*)));
  EXPECT_EQ(info.lpfnWndProc, &qvk::CNBaseWnd::StaticWndProc);
  EXPECT_TRUE(qvk::CNBaseWnd::RegisterClassByName("ByName", 0, nullptr, nullptr, nullptr, nullptr, nullptr));
  ASSERT_TRUE(GetClassInfoExA(qvk::CNBaseWnd::m_hInst, "ByName", &info));
  // All the optional arguments were null, so these are defaults: double clicks are on, the small
  // icon is the same as the large one, and there is a cursor.
  EXPECT_EQ(info.style, static_cast<UINT>(CS_DBLCLKS));
  EXPECT_EQ(info.hIconSm, info.hIcon);
  EXPECT_NE(info.hCursor, nullptr);
  // The fixture removes only its own class, so these two are taken away here; otherwise they would
  // stay registered for later tests.
  EXPECT_TRUE(UnregisterClassA("BaseWnd", qvk::CNBaseWnd::m_hInst));
  EXPECT_TRUE(UnregisterClassA("ByName", qvk::CNBaseWnd::m_hInst));
}

}  // namespace
