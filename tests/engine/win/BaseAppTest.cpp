// The engine's message loop and its two callback lists.
#include "AssertRecorder.h"
#include "Win_CBaseApp.h"
#include "Win_CWinMsgRouter.h"

#include <layer/headless.h>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Lets a test choose between the polling and the waiting loop and counts the calls that Run makes.
class LoopApp : public qvk::CNBaseApp {
 public:
  bool UsePeekMessage() override { return usePeek; }
  void OnIdle() override {
    ++idleCalls;
    // The count goes up first, so a hook that compares idleCalls with 3 acts during the third
    // call.
    if (onIdle) onIdle();
  }
  void ExitInstance() override {
    ++exitCalls;
    // The base must still run, as it does the real cleanup; the tests check its effect on the
    // callback managers.
    CNBaseApp::ExitInstance();
  }

  bool usePeek = false;
  int idleCalls = 0;
  int exitCalls = 0;
  std::function<void()> onIdle;
};

// Keys the main window saw; kept outside it, as Run deletes the window.
std::vector<UINT> g_mainKeys;

class MainWnd : public qvk::CNBaseAppWnd {
 public:
  void OnKeyDown(WPARAM wParam, LPARAM) override { g_mainKeys.push_back(static_cast<UINT>(wParam)); }
};

class DialogWnd : public qvk::CNBaseWnd {
 public:
  void OnKeyDown(WPARAM wParam, LPARAM) override { keys.push_back(static_cast<UINT>(wParam)); }
  std::vector<UINT> keys;
};

// Serves both callback lists with one counter and one rule: the answer is 1 for the consumed
// message and 0 for others.
class CountingCallback : public qvk::CNPreTranslateMsgCallback, public qvk::CNWinMsgCallback {
 public:
  UINT PreTranslate(MSG* pMsg) override { return Answer(pMsg->message); }
  UINT OnWinMsg(qvk::CNWinMsgRouter* pRouter, HWND, UINT uMsg, WPARAM, LPARAM, LRESULT* pResult) override {
    router = pRouter;
    *pResult = 5;
    return Answer(uMsg);
  }
  UINT Answer(UINT message) {
    ++calls;
    // Runs in the middle of the list's walk, so a test can change the list from here.
    if (onCall) onCall();
    return message == consumed ? 1 : 0;
  }
  // No test here sends this message, so a callback lets everything pass until a test sets another
  // value.
  UINT consumed = 0xFFFF;
  int calls = 0;
  qvk::CNWinMsgRouter* router = nullptr;
  std::function<void()> onCall;
};

class BaseAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    layer::headless::Reset();
    qvk::CNBaseWnd::m_hInst = GetModuleHandleA(nullptr);
    qvk::CNBaseWnd::m_nCmdShow = SW_SHOWNORMAL;
    app_.InitInstance(qvk::CNBaseWnd::m_hInst, SW_SHOWNORMAL, nullptr);
  }
  void TearDown() override {
    // For tests that called Run this is the second ExitInstance, so the base has to bear being
    // called again. Tests that never call Run get their cleanup here.
    app_.ExitInstance();
    UnregisterClassA("LoopTest", qvk::CNBaseWnd::m_hInst);
    layer::headless::Reset();
  }

  MainWnd* OpenMainWindow() {
    g_mainKeys.clear();
    // Must come from new, because the app deletes it through m_pMainWnd.
    auto* wnd = new MainWnd;
    app_.m_pMainWnd = wnd;
    EXPECT_TRUE(wnd->Create(0, "LoopTest", nullptr, nullptr, WS_OVERLAPPED, 100, 100, nullptr, nullptr,
                            nullptr, nullptr, true, false));
    return wnd;
  }

  LoopApp app_;
};

TEST_F(BaseAppTest, QuitAlreadyWaitingEndsRunAtOnce) {
  PostQuitMessage(7);
  // The quit message is the first one fetched, so its code 7 becomes the result before OnIdle has
  // a turn. Run also calls ExitInstance, which clears the callback manager.
  EXPECT_EQ(app_.Run(), 7);
  EXPECT_EQ(app_.exitCalls, 1);
  EXPECT_EQ(app_.idleCalls, 0);
  EXPECT_EQ(app_.m_pPreTranslateMsgManager, nullptr);
}

TEST_F(BaseAppTest, WaitingLoopIdlesOnlyAtQuit) {
  PostMessageA(nullptr, WM_USER, 0, 0);
  PostMessageA(nullptr, WM_USER, 0, 0);
  // Once the two WM_USER messages are taken nothing else would end the wait, so the hook posts the
  // quit message from there.
  layer::headless::SetWaitHook([] {
    PostQuitMessage(3);
    return true;
  });
  EXPECT_EQ(app_.Run(), 3);
  // One call for three messages: a waiting loop does not idle after each message it handles.
  EXPECT_EQ(app_.idleCalls, 1);
}

TEST_F(BaseAppTest, PollingLoopIdlesWhenTheQueueIsEmpty) {
  app_.usePeek = true;
  app_.onIdle = [this] {
    // The first two idle calls leave the queue empty and so lead to another one; the third posts
    // the quit message.
    if (app_.idleCalls == 3) PostQuitMessage(0);
  };
  EXPECT_EQ(app_.Run(), 0);
  EXPECT_EQ(app_.idleCalls, 3);  // the quit message is taken, not idled on
}

TEST_F(BaseAppTest, MessagesForADestroyedMainWindowAreDropped) {
  MainWnd* wnd = OpenMainWindow();
  HWND handle = wnd->m_hWnd;
  // Queued while the window exists, but fetched by Run only after it is gone.
  PostMessageA(handle, WM_KEYDOWN, 'A', 0);
  ::DestroyWindow(handle);  // posts the quit message after the key
  EXPECT_EQ(app_.Run(), 0);
  EXPECT_TRUE(g_mainKeys.empty());
}

TEST_F(BaseAppTest, PreTranslateCallbacksConsumeBeforeTheWindowSeesAnything) {
  MainWnd* wnd = OpenMainWindow();
  CountingCallback first, second;
  // Three messages arrive. The first callback sees all of them, the second only WM_KEYUP and
  // WM_CLOSE. The quit message that follows the close is not offered to either, or the counts
  // would be 4 and 3.
  first.consumed = WM_KEYDOWN;
  ASSERT_TRUE(app_.m_pPreTranslateMsgManager->AddCallback(&first));
  ASSERT_TRUE(app_.m_pPreTranslateMsgManager->AddCallback(&second));
  PostMessageA(wnd->m_hWnd, WM_KEYDOWN, 'A', 0);
  PostMessageA(wnd->m_hWnd, WM_KEYUP, 'A', 0);
  PostMessageA(wnd->m_hWnd, WM_CLOSE, 0, 0);
  EXPECT_EQ(app_.Run(), 0);
  EXPECT_TRUE(g_mainKeys.empty());
  EXPECT_EQ(first.calls, 3);
  EXPECT_EQ(second.calls, 2);  // not asked once the first consumed
}

TEST_F(BaseAppTest, DialogsTakeTheirMessagesFirst) {
  MainWnd* wnd = OpenMainWindow();
  DialogWnd dialog;
  // Uses the window class that the main window's Create registered, so OpenMainWindow has to come
  // first.
  ASSERT_TRUE(dialog.Create("LoopTest", "d", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, 0, nullptr));
  wnd->AddDialog(dialog.m_hWnd);
  PostMessageA(dialog.m_hWnd, WM_KEYDOWN, 'D', 0);
  PostMessageA(wnd->m_hWnd, WM_KEYDOWN, 'M', 0);
  MSG msg;
  // Messages are taken by hand and not through Run, so that the answer of IsDialogMessage can be
  // checked. True means the dialog has already received the key; false leaves the message to the
  // caller.
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_TRUE(wnd->IsDialogMessage(&msg));
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_FALSE(wnd->IsDialogMessage(&msg));
  EXPECT_EQ(dialog.keys, std::vector<UINT>{'D'});
  dialog.DestroyWindow();
  wnd->DestroyWindow();
  // Destroying the main window posted a quit message. It is taken out here so that it doesn't end
  // the loop of a later test.
  MSG quit;
  PeekMessageA(&quit, nullptr, 0, 0, PM_REMOVE);
}

TEST_F(BaseAppTest, CallbackListsRefuseRepeatsAndAllowRemovalDuringTheWalk) {
  // Both the AddCallback and the RemoveCallback with nullptr below run into this check.
  testsupport::ExpectAssert("Win_TNCallbackList.h: pCallback != 0");
  testsupport::ExpectAssert("Win_TNCallbackList.h: 0");
  qvk::CNWinMsgRouter router;
  CountingCallback a, b, c, absent;
  EXPECT_FALSE(router.AddCallback(nullptr));
  EXPECT_TRUE(router.AddCallback(&a));
  EXPECT_FALSE(router.AddCallback(&a));
  EXPECT_TRUE(router.AddCallback(&b));
  EXPECT_TRUE(router.AddCallback(&c));
  router.RemoveCallback(nullptr);
  router.RemoveCallback(&absent);
  // a removes itself and b while it runs: only c is asked after it.
  a.onCall = [&] {
    router.RemoveCallback(&a);
    router.RemoveCallback(&b);
  };
  c.consumed = WM_USER;
  LRESULT result = 0;
  // The walk asks a, which takes a and b off the list, and then goes on to c, which consumes
  // WM_USER and so makes Route return 1. Skipping c or still asking b would show in the counts.
  EXPECT_EQ(router.Route(nullptr, WM_USER, 0, 0, &result), 1u);
  EXPECT_EQ(result, 5);
  EXPECT_EQ(c.router, &router);
  EXPECT_EQ(a.calls, 1);
  EXPECT_EQ(b.calls, 0);
  EXPECT_EQ(c.calls, 1);
  // Only c is left and it consumes nothing but WM_USER, so the answer is 0 and the count of a
  // stays at 1.
  EXPECT_EQ(router.Route(nullptr, WM_USER + 1, 0, 0, &result), 0u);
  EXPECT_EQ(a.calls, 1);
}

}  // namespace
