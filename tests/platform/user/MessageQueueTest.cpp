// The thread's queue: posting and taking, filters, the quit message, paint,
// characters from keys, accelerators, and waiting.
#include <imm.h>
#include <layer/headless.h>
#include <layer/headless_input.h>
#include <layer/resources.h>
#include <win32.h>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// Drives one hidden window through the message queue and checks what comes out, in which order and
// with which values. Input is posted or queued through the headless host, taken by PeekMessageA or
// GetMessageA, and dispatched to QueueProc, which logs it in g_seen. Sent messages reach the log
// without passing through the queue. The log and g_paints are globals, so a test clears the log
// just before the step it measures. Tests of accelerators and strings also register a resource
// table and remove it at their end.
std::vector<MSG> g_seen;
int g_paints = 0;

LRESULT CALLBACK QueueProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Logged before it is handled, so a message sent from inside another one comes after it in the
  // log. Time and point are filled with zeros and carry no information.
  MSG msg{window, message, wParam, lParam, 0, {}, 0};
  g_seen.push_back(msg);
  if (message == WM_PAINT) {
    ++g_paints;
    PAINTSTRUCT paint;
    // BeginPaint validates the window. Without this pair WM_PAINT would be produced again and
    // again, and Drain would never finish.
    BeginPaint(window, &paint);
    EndPaint(window, &paint);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

class MessageQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    layer::headless::Reset();
    WNDCLASSEXA info{};
    info.cbSize = sizeof(info);
    info.lpfnWndProc = QueueProc;
    info.lpszClassName = "QueueTest";
    ASSERT_NE(RegisterClassExA(&info), 0);
    window_ = CreateWindowExA(0, "QueueTest", "", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                              nullptr);
    ASSERT_NE(window_, nullptr);
    // Creating the window already runs QueueProc, so the log is emptied last.
    g_seen.clear();
    g_paints = 0;
  }
  void TearDown() override {
    DestroyWindow(window_);
    // A class can be unregistered only once its windows are gone, so the window is destroyed
    // first.
    UnregisterClassA("QueueTest", nullptr);
    layer::headless::Reset();
  }

  // Takes and dispatches everything waiting.
  void Drain() {
    MSG msg;
    // The loop also takes messages added while it runs, such as the WM_CHAR that TranslateMessage
    // makes from a key.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }

  HWND window_ = nullptr;
};

TEST_F(MessageQueueTest, PostedMessagesComeInOrderAndQuitComesAfterThem) {
  // Quit is posted first yet must come out last: it is held back until no posted message is left.
  // Taking it uses it up, so the final peek finds nothing.
  PostQuitMessage(3);
  PostMessageA(window_, WM_USER, 1, 2);
  PostMessageA(nullptr, WM_USER + 1, 0, 0);
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.hwnd, window_);
  EXPECT_EQ(msg.wParam, 1u);
  EXPECT_EQ(msg.lParam, 2);
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.hwnd, nullptr);
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 1));
  EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), FALSE);
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(msg.wParam, 3u);
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageQueueTest, FiltersSelectByWindowAndRange) {
  // A post to a null window is a message of the thread. It matches neither the filter for window_
  // nor the range of WM_USER + 9 alone, so it is still waiting when the filter of -1, which
  // selects thread messages only, asks for it.
  PostMessageA(nullptr, WM_USER, 0, 0);
  PostMessageA(window_, WM_USER + 5, 0, 0);
  PostMessageA(window_, WM_USER + 9, 0, 0);
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, window_, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 5));
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_USER + 9, WM_USER + 9, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 9));
  EXPECT_FALSE(PeekMessageA(&msg, window_, 0, 0, PM_REMOVE));
  ASSERT_TRUE(PeekMessageA(&msg, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
}

TEST_F(MessageQueueTest, PaintComesWhenTheQueueIsEmptyUntilValidated) {
  // The window is created hidden; showing it is what makes it need painting.
  ShowWindow(window_, SW_SHOW);
  PostMessageA(window_, WM_USER, 0, 0);
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_PAINT));
  // Taking WM_PAINT does not validate: only painting does.
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  DispatchMessageA(&msg);
  EXPECT_EQ(g_paints, 1);
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  InvalidateRect(window_, nullptr, TRUE);
  // UpdateWindow calls the procedure directly, so the count rises to 2 with nothing taken from the
  // queue, and the painting leaves no WM_PAINT behind.
  UpdateWindow(window_);
  EXPECT_EQ(g_paints, 2);
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageQueueTest, BeginPaintErasesThroughTheWindowAndEndPaintChecksItsWindow) {
  ShowWindow(window_, SW_SHOW);
  g_seen.clear();
  PAINTSTRUCT paint;
  // Called straight from the test rather than from QueueProc, so the only logged message is the
  // WM_ERASEBKGND that BeginPaint sends with its own DC.
  HDC dc = BeginPaint(window_, &paint);
  ASSERT_NE(dc, nullptr);
  ASSERT_EQ(g_seen.size(), 1u);
  EXPECT_EQ(g_seen[0].message, static_cast<UINT>(WM_ERASEBKGND));
  EXPECT_EQ(g_seen[0].wParam, reinterpret_cast<WPARAM>(dc));
  EXPECT_TRUE(paint.fErase);  // the class has no brush, so nothing was erased
  EXPECT_EQ(paint.rcPaint.right, 100);
  // A call with the wrong window must not end the painting, as the right call after it still
  // succeeds. The third call fails because the painting is over by then.
  EXPECT_FALSE(EndPaint(nullptr, &paint));
  EXPECT_TRUE(EndPaint(window_, &paint));
  EXPECT_FALSE(EndPaint(window_, &paint));
}

TEST_F(MessageQueueTest, KeyCharactersFollowTheKeyBeforeLaterInput) {
  SetFocus(window_);
  // Key down and key up are both waiting before the first message is translated, so WM_CHAR has to
  // be put ahead of the WM_KEYUP already there.
  layer::headless::Key(window_, 'A', true, "a");
  layer::headless::Key(window_, 'A', false);
  g_seen.clear();
  Drain();
  std::vector<UINT> messages;
  for (const MSG& msg : g_seen) {
    if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) messages.push_back(msg.message);
  }
  EXPECT_EQ(messages, (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYUP}));
}

// The text of a key can come after its key message was taken from the
// queue; typed with Alt held it stays a system character, never text.
TEST_F(MessageQueueTest, LateTextTypedWithAltIsASystemCharacter) {
  struct Case {
    bool alt;
    bool ctrl;
    UINT expected;
  };
  // Alt alone gives a system character. Ctrl with Alt is how AltGr arrives, and it types ordinary
  // text, so that case expects WM_CHAR.
  for (const Case& c : {Case{false, false, WM_CHAR}, Case{true, false, WM_SYSCHAR}, Case{true, true, WM_CHAR}}) {
    SetFocus(window_);
    if (c.ctrl) layer::headless::Key(window_, VK_CONTROL, true);
    if (c.alt) layer::headless::Key(window_, VK_MENU, true);
    layer::headless::Key(window_, 'E', true);
    // Takes the key message out of the queue before its text exists; the text event below then
    // arrives on its own.
    Drain();
    layer::HostEvent text;
    text.kind = layer::HostEvent::kText;
    text.window = window_;
    text.text = "e";
    layer::headless::Post(text);
    g_seen.clear();
    Drain();
    std::vector<UINT> chars;
    for (const MSG& msg : g_seen) {
      if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR) chars.push_back(msg.message);
    }
    EXPECT_EQ(chars, std::vector<UINT>{c.expected}) << "alt " << c.alt << " ctrl " << c.ctrl;
    // Released in the reverse order and drained, so that no modifier is still down in the next
    // case.
    layer::headless::Key(window_, 'E', false);
    if (c.alt) layer::headless::Key(window_, VK_MENU, false);
    if (c.ctrl) layer::headless::Key(window_, VK_CONTROL, false);
    Drain();
  }
}

// A user types "a", then an input method gives "ボ" (sent to the window at
// once), then "b": all three arrive in one batch of host events, and the
// window still sees them in the order typed.
TEST_F(MessageQueueTest, AnInputMethodResultWaitsForTheKeysTypedBeforeIt) {
  SetFocus(window_);
  layer::headless::Key(window_, 'A', true, "a");
  layer::headless::Key(window_, 'A', false);
  layer::headless::CommitComposition(window_, u"ボ");
  layer::headless::Key(window_, 'B', true, "b");
  layer::headless::Key(window_, 'B', false);
  g_seen.clear();
  Drain();
  std::vector<WPARAM> order;  // the characters, and 1 for the result
  for (const MSG& msg : g_seen) {
    // Only the two typed letters are picked, as default handling of a composition result can
    // produce WM_CHAR messages of its own. The marker 1 cannot be mistaken for either letter.
    if (msg.message == WM_CHAR && (msg.wParam == 'a' || msg.wParam == 'b')) order.push_back(msg.wParam);
    if (msg.message == WM_IME_COMPOSITION && (msg.lParam & GCS_RESULTSTR) != 0) order.push_back(1);
  }
  EXPECT_EQ(order, (std::vector<WPARAM>{'a', 1, 'b'}));
}

TEST_F(MessageQueueTest, SendRunsTheProcedureInPlace) {
  // The log holds the message with no Drain in between, and the queue stays empty. Default
  // handling returns 0 here, the same as for the unknown window below, so the result alone does
  // not show delivery.
  EXPECT_EQ(SendMessageA(window_, WM_USER, 4, 5), 0);
  ASSERT_EQ(g_seen.size(), 1u);
  EXPECT_EQ(g_seen[0].message, static_cast<UINT>(WM_USER));
  MSG msg;
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(SendMessageA(reinterpret_cast<HWND>(0x1234), WM_USER, 0, 0), 0);
  EXPECT_FALSE(PostMessageA(reinterpret_cast<HWND>(0x1234), WM_USER, 0, 0));
}

TEST_F(MessageQueueTest, GetMessageWakesForAPostFromAnotherThread) {
  // The post may land before or during the wait, and both must work. The checks up to the join are
  // EXPECTs: an ASSERT would leave the test early, and destroying a thread that is not joined ends
  // the process.
  std::thread poster([this] { PostMessageA(window_, WM_USER + 3, 0, 0); });
  MSG msg;
  EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), TRUE);
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 3));
  poster.join();
}

TEST_F(MessageQueueTest, GetMessageWithNothingToComeEndsWithTheStallCode) {
  layer::headless::SetStallTime(10);
  int hookCalls = 0;
  // The first call posts a message and returns true, so the first GetMessageA has something to
  // take. The second call returns false, so the next wait runs into the stall time and ends with a
  // quit carrying kStallExitCode instead of blocking.
  layer::headless::SetWaitHook([&] {
    if (++hookCalls == 1) PostMessageA(window_, WM_USER, 0, 0);
    return hookCalls == 1;
  });
  MSG msg;
  EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), TRUE);
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
  EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), FALSE);
  EXPECT_EQ(msg.wParam, static_cast<WPARAM>(layer::headless::kStallExitCode));
  EXPECT_FALSE(layer::headless::LogLines().empty());
}

// Entries with FVIRTKEY match a key code; the last one lacks it and matches the character '/'.
// Modifiers must match exactly, so Ctrl+Shift+F10 is not 101.
const ACCEL kAccelerators[] = {
    {FVIRTKEY | FALT, VK_RETURN, 100},
    {FVIRTKEY | FCONTROL, VK_F10, 101},
    {FALT, '/', 102},
};
const layer::AcceleratorResource kTables[] = {{7, kAccelerators}};
const layer::StringResource kStrings[] = {{505, "ZORV"}, {9, "\x82\xA0\x82\xA2"}};
// The lists are matched by position: strings first, accelerators fourth.
const layer::ResourceTable kResources = {kStrings, {}, {}, kTables};

TEST_F(MessageQueueTest, AcceleratorsTurnMatchingKeysIntoCommands) {
  layer::RegisterResources(nullptr, &kResources);
  HACCEL table = LoadAcceleratorsA(nullptr, MAKEINTRESOURCEA(7));
  ASSERT_NE(table, nullptr);
  SetFocus(window_);
  struct Case {
    std::vector<std::pair<BYTE, std::string>> keys;  // pressed in order, released in reverse
    int command;                                     // 0: none
  };
  const Case cases[] = {
      {{{VK_MENU, ""}, {VK_RETURN, ""}}, 100}, {{{VK_RETURN, ""}}, 0},
      {{{VK_CONTROL, ""}, {VK_F10, ""}}, 101}, {{{VK_CONTROL, ""}, {VK_SHIFT, ""}, {VK_F10, ""}}, 0},
      {{{VK_MENU, ""}, {VK_OEM_2, "/"}}, 102}, {{{VK_OEM_2, "/"}}, 0},
  };
  for (const Case& c : cases) {
    for (auto& [vk, text] : c.keys) layer::headless::Key(window_, vk, true, text);
    // Released in reverse, so the modifier is still down when the main key goes up.
    for (auto it = c.keys.rbegin(); it != c.keys.rend(); ++it)
      layer::headless::Key(window_, it->first, false);
    g_seen.clear();
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      // Accelerators are tried before translation. Alt with VK_OEM_2 does not match as a key;
      // TranslateMessage turns it into a WM_SYSCHAR for '/', which matches on a later pass and
      // gives 102. A match sends WM_COMMAND to the window, where QueueProc logs it.
      if (!TranslateAcceleratorA(window_, table, &msg)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
      }
    }
    int command = 0;
    for (const MSG& seen : g_seen) {
      if (seen.message == WM_COMMAND) command = LOWORD(seen.wParam);
    }
    EXPECT_EQ(command, c.command) << "keys: " << c.keys.size() << " first " << int(c.keys.front().first);
  }
  // The message pointer is null, so the handle has to be rejected before the message is read.
  EXPECT_EQ(TranslateAcceleratorA(window_, reinterpret_cast<HACCEL>(0x99), nullptr), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_ACCEL_HANDLE));
  layer::RegisterResources(nullptr, nullptr);
}

TEST_F(MessageQueueTest, LoadStringCutsWithoutSplittingACharacter) {
  layer::RegisterResources(nullptr, &kResources);
  char buffer[8];
  EXPECT_EQ(LoadStringA(nullptr, 505, buffer, sizeof(buffer)), 4);
  EXPECT_STREQ(buffer, "ZORV");
  // The size includes the terminator: 3 bytes leave room for two characters.
  EXPECT_EQ(LoadStringA(nullptr, 505, buffer, 3), 2);
  EXPECT_STREQ(buffer, "ZO");
  // String 9 is two characters of two bytes each. A buffer of 4 has 3 usable bytes, so the second
  // character would be cut in half and is dropped whole, giving 2.
  EXPECT_EQ(LoadStringA(nullptr, 9, buffer, 4), 2);
  EXPECT_STREQ(buffer, "\x82\xA0");
  // An unknown id gives 0 and still writes an empty string, replacing what the last call left.
  EXPECT_EQ(LoadStringA(nullptr, 404, buffer, sizeof(buffer)), 0);
  EXPECT_STREQ(buffer, "");
  layer::RegisterResources(nullptr, nullptr);
  EXPECT_EQ(LoadStringA(nullptr, 505, buffer, sizeof(buffer)), 0);
}

}  // namespace
