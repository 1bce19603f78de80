// Input posted through the headless host becomes window messages as on
// Windows; message boxes take scripted or default answers; the clipboard
// keeps code page 932 bytes.
#include <layer/headless.h>
#include <win32.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Feeds key, mouse, close and focus events through the headless host and checks which messages a
// window procedure receives; two further tests cover message boxes and the clipboard. Drain pumps
// the waiting input, InputProc appends what arrives to g_seen, and Seen filters that list for the
// checks, so a test calls Drain between its input and Seen. The list is global because a plain
// window procedure has no pointer to the fixture; SetUp empties it.
std::vector<MSG> g_seen;

LRESULT CALLBACK InputProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Recorded before the default handling, which can send further messages from inside this call.
  // The list therefore keeps cause before effect, such as WM_SYSCOMMAND before the WM_CLOSE it
  // leads to.
  g_seen.push_back(MSG{window, message, wParam, lParam, 0, {}, 0});
  return DefWindowProcA(window, message, wParam, lParam);
}

class HeadlessInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    layer::headless::Reset();
    WNDCLASSEXA info{};
    info.cbSize = sizeof(info);
    // Without this style a quick second press would arrive as another WM_LBUTTONDOWN instead of
    // WM_LBUTTONDBLCLK.
    info.style = CS_DBLCLKS;
    info.lpfnWndProc = InputProc;
    // DefWindowProcA sets the class cursor on WM_SETCURSOR; the mouse test reads it back from the
    // host.
    info.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    info.lpszClassName = "InputTest";
    ASSERT_NE(RegisterClassExA(&info), 0);
    window_ = CreateWindowExA(0, "InputTest", "", WS_OVERLAPPED | WS_VISIBLE, 50, 60, 200, 100, nullptr,
                              nullptr, nullptr, nullptr);
    // The child covers x 100 to 149 and y 0 to 49 of the parent's client area. It has the same
    // class, so its messages land in g_seen as well.
    child_ = CreateWindowExA(0, "InputTest", "", WS_CHILD | WS_VISIBLE, 100, 0, 50, 50, window_, nullptr,
                             nullptr, nullptr);
    ASSERT_TRUE(window_ && child_);
    // Messages from creating the windows are pumped and dropped, so the counts in the tests cover
    // their own input alone.
    Drain();
    g_seen.clear();
  }
  void TearDown() override {
    // Some tests have already closed the window; this call then fails and its result is ignored.
    // It comes before UnregisterClassA, which fails while a window of the class exists.
    DestroyWindow(window_);
    UnregisterClassA("InputTest", nullptr);
    layer::headless::Reset();
  }

  // The null window filter takes the child's messages too. TranslateMessage posts WM_CHAR while
  // the loop runs, and the same loop then picks it up.
  void Drain() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }

  // The messages seen, those of the given kinds only.
  std::vector<MSG> Seen(std::initializer_list<UINT> kinds) const {
    std::vector<MSG> found;
    for (const MSG& msg : g_seen) {
      for (UINT kind : kinds) {
        if (msg.message == kind) found.push_back(msg);
      }
    }
    return found;
  }

  HWND window_ = nullptr;
  HWND child_ = nullptr;
};

TEST_F(HeadlessInputTest, KeysCarryTheWindowsKeyData) {
  layer::headless::Key(window_, 'A', true, "a");
  // A second press with no release between is what makes this a key repeat.
  layer::headless::Key(window_, 'A', true, "a");
  layer::headless::Key(window_, 'A', false);
  layer::headless::Key(window_, VK_MENU, true);
  layer::headless::Key(window_, VK_F4, true);
  Drain();
  struct Expected {
    UINT message;
    WPARAM key;
    DWORD flags;  // bits 24 to 31 of lParam
  };
  // Bit 29 (0x20 here) means Alt is down, bit 30 (0x40) that the key was down before, bit 31
  // (0x80) a release; a release carries both of the last two, 0xC0. The order matters as well:
  // WM_CHAR comes right after its key down, ahead of keys already waiting.
  const Expected expected[] = {
      {WM_KEYDOWN, 'A', 0x00},        {WM_CHAR, 'a', 0x00},
      {WM_KEYDOWN, 'A', 0x40},  // repeat: previous state down
      {WM_CHAR, 'a', 0x40},           {WM_KEYUP, 'A', 0xC0},
      {WM_SYSKEYDOWN, VK_MENU, 0x20}, {WM_SYSKEYDOWN, VK_F4, 0x20},
  };
  // WM_SYSKEYUP is asked for although none is expected, so a stray one would break the count.
  std::vector<MSG> keys = Seen({WM_KEYDOWN, WM_KEYUP, WM_CHAR, WM_SYSKEYDOWN, WM_SYSKEYUP});
  ASSERT_EQ(keys.size(), std::size(expected));
  for (size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(keys[i].message, expected[i].message) << i;
    EXPECT_EQ(keys[i].wParam, expected[i].key) << i;
    // The cast to an unsigned 32-bit value comes before the shift, so bit 31 of a release cannot
    // spread as a sign and the result stays 0xC0.
    EXPECT_EQ(static_cast<DWORD>(keys[i].lParam) >> 24, expected[i].flags) << i;
    EXPECT_EQ(keys[i].lParam & 0xFFFF, 1) << i;
  }
  // Alt+F4 closes the window through DefWindowProcA.
  EXPECT_FALSE(IsWindow(window_));
}

TEST_F(HeadlessInputTest, MouseGoesToTheChildUnderItWithCursorAndDoubleClick) {
  layer::headless::MouseButton(window_, 0, true, 110, 20);
  layer::headless::MouseButton(window_, 0, false, 110, 20);
  // One pixel away from the first press and right after it, so it still counts as a double click.
  layer::headless::MouseButton(window_, 0, true, 111, 21);
  layer::headless::MouseMove(window_, 10, 10);
  Drain();
  std::vector<MSG> mouse = Seen({WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_MOUSEMOVE});
  ASSERT_EQ(mouse.size(), 4u);
  EXPECT_EQ(mouse[0].hwnd, child_);
  EXPECT_EQ(mouse[0].message, static_cast<UINT>(WM_LBUTTONDOWN));
  // Posted at (110, 20) in the parent, received relative to the child at (100, 0): (10, 20).
  EXPECT_EQ(mouse[0].lParam, MAKELPARAM(10, 20));
  EXPECT_EQ(mouse[0].wParam, static_cast<WPARAM>(MK_LBUTTON));
  EXPECT_EQ(mouse[1].message, static_cast<UINT>(WM_LBUTTONUP));
  EXPECT_EQ(mouse[2].message, static_cast<UINT>(WM_LBUTTONDBLCLK));
  EXPECT_EQ(mouse[3].hwnd, window_);
  EXPECT_EQ(mouse[3].lParam, MAKELPARAM(10, 10));
  std::vector<MSG> cursor = Seen({WM_SETCURSOR});
  ASSERT_FALSE(cursor.empty());
  // The low word of WM_SETCURSOR holds the hit test result, the high word the mouse message that
  // caused it.
  EXPECT_EQ(LOWORD(cursor[0].lParam), HTCLIENT);
  EXPECT_EQ(HIWORD(cursor[0].lParam), WM_LBUTTONDOWN);
  // 32512 is the resource number behind IDC_ARROW, the cursor of the window class.
  EXPECT_EQ(layer::headless::Cursor().systemId, 32512);
}

TEST_F(HeadlessInputTest, CloseButtonGoesThroughSysCommandToClose) {
  layer::headless::PressCloseButton(window_);
  Drain();
  std::vector<MSG> steps = Seen({WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY});
  ASSERT_EQ(steps.size(), 4u);  // the child is destroyed too
  EXPECT_EQ(steps[0].message, static_cast<UINT>(WM_SYSCOMMAND));
  EXPECT_EQ(steps[0].wParam, static_cast<WPARAM>(SC_CLOSE));
  EXPECT_EQ(steps[1].message, static_cast<UINT>(WM_CLOSE));
  // DestroyWindow sends WM_DESTROY to the parent before its children.
  EXPECT_EQ(steps[2].hwnd, window_);
  EXPECT_EQ(steps[3].hwnd, child_);
  EXPECT_FALSE(IsWindow(window_));
}

TEST_F(HeadlessInputTest, FocusLossAndGainActivateTheWindow) {
  layer::headless::Focus(window_, false);
  layer::headless::Focus(window_, true);
  Drain();
  std::vector<MSG> steps = Seen({WM_ACTIVATEAPP, WM_ACTIVATE, WM_KILLFOCUS, WM_SETFOCUS});
  ASSERT_EQ(steps.size(), 6u);
  // Losing focus tells the window first and the application second; gaining it, from step 3 on,
  // runs the other way round. The focus message comes last both times.
  EXPECT_EQ(steps[0].message, static_cast<UINT>(WM_ACTIVATE));
  EXPECT_EQ(steps[0].wParam, static_cast<WPARAM>(WA_INACTIVE));
  EXPECT_EQ(steps[1].message, static_cast<UINT>(WM_ACTIVATEAPP));
  EXPECT_EQ(steps[1].wParam, static_cast<WPARAM>(FALSE));
  EXPECT_EQ(steps[2].message, static_cast<UINT>(WM_KILLFOCUS));
  EXPECT_EQ(steps[3].message, static_cast<UINT>(WM_ACTIVATEAPP));
  EXPECT_EQ(steps[3].wParam, static_cast<WPARAM>(TRUE));
  EXPECT_EQ(steps[4].message, static_cast<UINT>(WM_ACTIVATE));
  EXPECT_EQ(steps[5].message, static_cast<UINT>(WM_SETFOCUS));
  EXPECT_EQ(GetForegroundWindow(), window_);
}

TEST_F(HeadlessInputTest, MessageBoxesTakeScriptedAnswersElseTheirDefaultButton) {
  // The default of a MB_YESNO box is Yes, so IDNO can only come from the script. The answer serves
  // one box: the MB_YESNO case below gets IDYES again.
  layer::headless::AnswerNextMessageBox(IDNO);
  EXPECT_EQ(MessageBoxA(window_, "text", "caption", MB_YESNO), IDNO);
  struct Case {
    UINT type;
    int answer;
  };
  const Case cases[] = {
      {MB_OK, IDOK},
      {MB_YESNO, IDYES},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
      {MB_OKCANCEL | MB_DEFBUTTON4, IDOK},  // no fourth button: the first
  };
  for (const Case& c : cases) EXPECT_EQ(MessageBoxA(nullptr, "t", nullptr, c.type), c.answer) << c.type;
  const auto& boxes = layer::headless::MessageBoxes();
  ASSERT_EQ(boxes.size(), 1u + std::size(cases));
  EXPECT_TRUE(boxes[0].scripted);
  EXPECT_EQ(boxes[0].owner, window_);
  EXPECT_EQ(boxes[0].text, "text");
  EXPECT_EQ(boxes[0].caption, "caption");
  EXPECT_FALSE(boxes[1].scripted);
  // A null caption is recorded as "Error", the title Windows gives such a box.
  EXPECT_EQ(boxes[1].caption, "Error");
  // The scripted box writes no log line, so there are five lines for six boxes.
  EXPECT_EQ(layer::headless::LogLines().size(), std::size(cases));
  // An owner that is not a window makes the call fail with 0, which is no button's number.
  EXPECT_EQ(MessageBoxA(reinterpret_cast<HWND>(0x4321), "t", "c", MB_OK), 0);
}

TEST_F(HeadlessInputTest, ClipboardKeepsTextAndNeedsToBeOpen) {
  // Five bytes: a two-byte character in code page 932, x, y and the terminating zero.
  // SetClipboardData asks for movable memory, hence the lock around the copy.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 5);
  std::memcpy(GlobalLock(block), "\x82\xA0xy", 5);
  GlobalUnlock(block);
  // A failed call leaves the block with the caller, which is why the same block can be offered
  // again below.
  EXPECT_EQ(SetClipboardData(CF_TEXT, block), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLIPBOARD_NOT_OPEN));
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_TRUE(EmptyClipboard());
  // From here the clipboard owns the block, so the test does not free it.
  EXPECT_EQ(SetClipboardData(CF_TEXT, block), block);
  EXPECT_TRUE(CloseClipboard());
  EXPECT_EQ(layer::headless::ClipboardText(), "\x82\xA0xy");
  layer::headless::SetClipboardText("back");
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  ASSERT_TRUE(OpenClipboard(nullptr));
  // This handle belongs to the clipboard: it is locked, read and unlocked before EmptyClipboard,
  // and not freed here.
  HANDLE data = GetClipboardData(CF_TEXT);
  ASSERT_NE(data, nullptr);
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(data)), "back");
  GlobalUnlock(data);
  EXPECT_TRUE(EmptyClipboard());
  EXPECT_TRUE(CloseClipboard());
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
}

}  // namespace
