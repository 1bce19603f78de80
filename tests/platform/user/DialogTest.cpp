// Dialogs from templates: creation, dialog units, WM_INITDIALOG, the modal
// loop and EndDialog, the default procedure and keyboard navigation.
#include "DialogFixture.h"

#include <layer/signals.h>

#include <csignal>

namespace {

using namespace dialogtest;

using DialogTest = DialogFixture;

// Horizontal units scale by 6 / 4 and vertical ones by 12 / 8, with fractions dropped: x 14 gives
// 21, y 135 gives 202 (from 202.5), and 60 x 14 gives 90 x 21. MapDialogRect must agree with the
// placed control, so its bottom, 149, maps to 223, which is 202 + 21.
TEST_F(DialogTest, TheTemplateMakesTheWindowAndItsControlsInDialogUnits) {
  HWND dialog = Open();
  char title[64];
  GetWindowTextA(dialog, title, sizeof title);
  EXPECT_STREQ(title, "\x8A\xC2\x8B\xAB\x90\xDD\x92\xE8");
  RECT client;
  GetClientRect(dialog, &client);
  EXPECT_EQ(client.right, 224 * 6 / 4);
  EXPECT_EQ(client.bottom, 156 * 12 / 8);
  // x 14, y 135, 60 x 14 dialog units.
  RECT reset = RectIn(dialog, Item(kReset));
  EXPECT_EQ(reset.left, 21);
  EXPECT_EQ(reset.top, 202);
  EXPECT_EQ(reset.right - reset.left, 90);
  EXPECT_EQ(reset.bottom - reset.top, 21);
  RECT mapped{14, 135, 74, 149};
  ASSERT_TRUE(MapDialogRect(dialog, &mapped));
  EXPECT_EQ(mapped.left, reset.left);
  EXPECT_EQ(mapped.bottom, reset.bottom);
  char caption[64];
  // The length counts the ampersand of the mnemonic and leaves out the terminator.
  EXPECT_EQ(GetDlgItemTextA(dialog, kReset, caption, sizeof caption), 21u);
  EXPECT_STREQ(caption, "Default Settings (&D)");
  EXPECT_EQ(GetDlgCtrlID(Item(kCursor)), kCursor);
  EXPECT_EQ(GetDlgItem(dialog, 4242), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CONTROL_ID_NOT_FOUND));
}

// The wParam names the control about to get the focus. The group box comes first in the template
// but is no tab stop, so that control is the first radio button.
TEST_F(DialogTest, InitDialogGetsTheParameterAndItsTrueAnswerFocusesTheFirstTabStop) {
  HWND dialog = Open();
  ASSERT_FALSE(g_seen.empty());
  EXPECT_EQ(g_seen[0].message, static_cast<UINT>(WM_INITDIALOG));
  EXPECT_EQ(g_seen[0].lParam, 77);
  EXPECT_EQ(reinterpret_cast<HWND>(g_seen[0].wParam), Item(kFullScreen));
  EXPECT_EQ(GetFocus(), Item(kFullScreen));
  EXPECT_TRUE(IsWindowVisible(dialog));
}

TEST_F(DialogTest, AModalDialogRunsUntilEndDialogAndReturnsItsResult) {
  g_endOn = kReset;
  HWND seenDialog = nullptr;
  bool clicked = false;
  // The hook runs when the modal loop has nothing left to take. Its first call queues the click
  // and returns true to keep the loop going; a later call returns false, so a dialog that failed
  // to end would stall out instead of hanging the test.
  layer::headless::SetWaitHook([&] {
    if (clicked) return false;
    seenDialog = GetActiveWindow();
    EXPECT_TRUE(layer::headless::SurfaceVisible(seenDialog));
    ClickControl(seenDialog, kReset);
    clicked = true;
    return true;
  });
  EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(kDialog), nullptr, RecordingProc, 5), kReset);
  EXPECT_TRUE(clicked);
  EXPECT_FALSE(IsWindow(seenDialog));
  EXPECT_EQ(Commands(), (std::vector<std::pair<int, int>>{{kReset, BN_CLICKED}}));
}

TEST_F(DialogTest, ADialogEndedWhileItInitialisesNeverShows) {
  // The procedure must be a lambda without captures to convert to a plain function pointer, so the
  // flag is static. It is set again on the next line because a static initialiser runs once per
  // process, even if the test is repeated.
  static bool shown;
  shown = false;
  auto proc = [](HWND dialog, UINT message, WPARAM, LPARAM) -> INT_PTR {
    // EndDialog is called before the modal loop starts; its 9 must still become the result of
    // DialogBoxParamA.
    if (message == WM_INITDIALOG) EndDialog(dialog, 9);
    if (message == WM_SHOWWINDOW) shown = true;
    return FALSE;
  };
  EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(kDialog), nullptr, proc, 0), 9);
  EXPECT_FALSE(shown);
}

TEST_F(DialogTest, ATerminationSignalEndsTheModalLoopWithQuitZeroWithoutAskingTheDialog) {
  bool raised = false;
  layer::headless::SetWaitHook([&] {
    if (raised) return false;
    // The handler has to be in place before the raise, since the default action of SIGTERM ends
    // the process.
    layer::EndOnTerminationSignals();
    std::raise(SIGTERM);
    raised = true;
    return true;
  });
  DialogBoxParamA(nullptr, MAKEINTRESOURCEA(kDialog), nullptr, RecordingProc, 0);
  EXPECT_TRUE(raised);
  for (const Seen& seen : g_seen) EXPECT_NE(seen.message, static_cast<UINT>(WM_CLOSE));
  MSG msg{};
  // The modal loop leaves the quit in the queue for whatever loop is outside it, so it can still
  // be taken here after the dialog has returned.
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(msg.wParam, 0u);  // the signal's quit, not a stalled loop's
}

TEST_F(DialogTest, AMissingTemplateOrControlClassMakesNoDialog) {
  // Failure to create a modal dialog gives -1, which keeps it apart from a result of 0 passed to
  // EndDialog.
  EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(999), nullptr, RecordingProc, 0), -1);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
  static const layer::DialogItemResource kBad[] = {{1, "NOSUCHCLASS", "", WS_VISIBLE, 0, 0, 0, 10, 10}};
  static const layer::DialogResource kBadDialogs[] = {{5, "x", WS_POPUP, 0, 50, 50, "x", 9, FALSE, 0, kBad}};
  static const layer::ResourceTable kBadTable = {{}, {}, {}, {}, kBadDialogs};
  // Replaces the fixture's table until TearDown clears the registration; the tables are static, so
  // they outlive it. The unknown control class makes the whole creation fail before WM_INITDIALOG,
  // which is why g_seen stays empty.
  layer::RegisterResources(nullptr, &kBadTable);
  EXPECT_EQ(CreateDialogParamA(nullptr, MAKEINTRESOURCEA(5), nullptr, RecordingProc, 0), nullptr);
  EXPECT_TRUE(g_seen.empty());
}

TEST_F(DialogTest, TheCloseBoxBecomesCancelUnlessTheProcedureTakesIt) {
  HWND dialog = Open();
  g_seen.clear();
  // RecordingProc answers FALSE to WM_CLOSE, so the default handling turns it into an IDCANCEL
  // command. g_endOn is 0, so that command is only recorded and the dialog lives on for the second
  // half.
  layer::headless::PressCloseButton(dialog);
  Pump(dialog);
  EXPECT_TRUE(IsWindow(dialog));
  EXPECT_EQ(Commands(), (std::vector<std::pair<int, int>>{{IDCANCEL, BN_CLICKED}}));
  // A disabled Cancel button keeps the dialog from being cancelled.
  g_seen.clear();
  EnableWindow(Item(IDCANCEL), FALSE);
  layer::headless::PressCloseButton(dialog);
  Pump(dialog);
  EXPECT_TRUE(Commands().empty());
}

TEST_F(DialogTest, TabMovesOverEnabledVisibleTabStopsInTemplateOrderAndWraps) {
  HWND dialog = Open();
  EnableWindow(Item(kCursor), FALSE);
  struct Step {
    bool shift;
    int focus;
  };
  // The group box, the second radio button (no WS_TABSTOP), the disabled
  // check box and the hidden button are passed over.
  const Step steps[] = {{false, kList},    {false, kReport},     {false, kReset},  {false, IDOK},
                        {false, IDCANCEL}, {false, kFullScreen}, {true, IDCANCEL}, {true, IDOK}};
  // With no starting control, the search backwards begins at the end and gives the last tab stop.
  EXPECT_EQ(GetNextDlgTabItem(dialog, nullptr, TRUE), Item(IDCANCEL));
  SetFocus(Item(kFullScreen));
  for (const Step& step : steps) {
    // Shift goes down before Tab and up after it, all queued before the one Pump. The backward
    // step therefore relies on Tab being handled with Shift still counted as down.
    if (step.shift) layer::headless::Key(dialog, VK_SHIFT, true);
    Press(dialog, VK_TAB);
    if (step.shift) layer::headless::Key(dialog, VK_SHIFT, false);
    Pump(dialog);
    EXPECT_EQ(GetFocus(), Item(step.focus)) << step.focus;
  }
  EXPECT_TRUE(Commands().empty());
}

TEST_F(DialogTest, TabIntoTheEditBoxSelectsItsText) {
  HWND dialog = Open();
  SetDlgItemTextA(dialog, kReport, "line one\r\nline two");
  // The check box is the tab stop just before the edit box in the template, so one Tab reaches it.
  SetFocus(Item(kCursor));
  Press(dialog, VK_TAB);
  Pump(dialog);
  EXPECT_EQ(GetFocus(), Item(kReport));
  // Start is preset to 1 so that the expected 0 shows EM_GETSEL wrote it. The end is 8 + 2 + 8 =
  // 18, with CR LF counted as two.
  DWORD start = 1, end = 0;
  SendDlgItemMessageA(dialog, kReport, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                      reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 18u);
}

TEST_F(DialogTest, EnterPressesTheFocusedPushButtonElseTheDefaultOneAndEscapeCancels) {
  struct Case {
    int focus;
    BYTE key;
    bool disableTarget;
    std::vector<std::pair<int, int>> commands;
  };
  const Case cases[] = {
      {kReset, VK_RETURN, false, {{kReset, BN_CLICKED}}},
      {kCursor, VK_RETURN, false, {{IDOK, BN_CLICKED}}},  // the default push button
      {kReport, VK_RETURN, false, {{IDOK, BN_CLICKED}}},  // a read-only edit box does not want Enter
      {kCursor, VK_RETURN, true, {}},                     // a disabled default button is not pressed
      {kCursor, VK_ESCAPE, false, {{IDCANCEL, BN_CLICKED}}},
      {kCursor, VK_ESCAPE, true, {}},
  };
  for (const Case& c : cases) {
    // Packs the focus and key into one number for the failure text: kCursor with Enter (13) reads
    // 1010013.
    SCOPED_TRACE(c.focus * 1000 + c.key);
    HWND dialog = Open();
    if (c.disableTarget) EnableWindow(Item(c.key == VK_RETURN ? IDOK : IDCANCEL), FALSE);
    SetFocus(Item(c.focus));
    g_seen.clear();
    Press(dialog, c.key);
    Pump(dialog);
    EXPECT_EQ(Commands(), c.commands);
    // Each case opens a fresh dialog, so a button disabled in one does not affect the next. It is
    // destroyed here because TearDown knows only the last one opened.
    DestroyWindow(dialog);
  }
}

TEST_F(DialogTest, SetDefIdChoosesTheButtonEnterPresses) {
  HWND dialog = Open();
  // The reply packs two values: the low word is the id, from the BS_DEFPUSHBUTTON item, and the
  // high word says that a default exists.
  EXPECT_EQ(SendMessageA(dialog, DM_GETDEFID, 0, 0), MAKELRESULT(IDOK, DC_HASDEFID));
  SendMessageA(dialog, DM_SETDEFID, kReset, 0);
  // The focus is on a check box because a focused push button would take Enter itself and hide the
  // default id.
  SetFocus(Item(kCursor));
  g_seen.clear();
  Press(dialog, VK_RETURN);
  Pump(dialog);
  EXPECT_EQ(Commands(), (std::vector<std::pair<int, int>>{{kReset, BN_CLICKED}}));
}

TEST_F(DialogTest, EnableWindowReportsThePreviousStateAndTakesTheFocusAway) {
  HWND dialog = Open();
  HWND button = Item(kReset);
  SetFocus(button);
  // The result says whether the window was disabled before the call: FALSE the first time, then
  // TRUE for the repeat and for the later enabling.
  EXPECT_FALSE(EnableWindow(button, FALSE));
  EXPECT_TRUE(EnableWindow(button, FALSE));
  EXPECT_FALSE(IsWindowEnabled(button));
  EXPECT_NE(GetFocus(), button);
  // A click on a disabled button reaches nobody.
  g_seen.clear();
  ClickControl(dialog, kReset);
  Pump(dialog);
  EXPECT_TRUE(Commands().empty());
  EXPECT_TRUE(EnableWindow(button, TRUE));
  ClickControl(dialog, kReset);
  Pump(dialog);
  EXPECT_EQ(Commands(), (std::vector<std::pair<int, int>>{{kReset, BN_CLICKED}}));
}

}  // namespace
