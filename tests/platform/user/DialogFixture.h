// A dialog template like the tools' (radio group, lists, check box, an edit
// box and push buttons) and the helpers that drive it on the headless host.
#pragma once

#include <layer/headless.h>
#include <layer/resources.h>
#include <win32.h>

#include <gtest/gtest.h>

#include <vector>

namespace dialogtest {

// Builds a real dialog from an in-memory template, feeds it host input and records what its
// procedure receives. A test opens the dialog, queues clicks or keys with the helpers, then calls
// Pump, which dispatches them until RecordingProc has put the results in g_seen; Commands reduces
// those to id and code pairs. A modal dialog runs its own loop and needs no Pump. g_seen and
// g_endOn are globals shared by the tests, so SetUp clears them each time.
enum : int {
  kFullScreen = 1000,
  kWindowed = 1001,
  kList = 1002,
  kCursor = 1010,
  kReport = 1020,
  kHidden = 1030,
  kReset = 1005,
  kDialog = 103,
};

// 9 points: a 12-pixel font, dialog base units 6 x 12.
inline const layer::DialogItemResource kItems[] = {
    {-1, "BUTTON", "Screen mode", WS_VISIBLE | BS_GROUPBOX, 0, 7, 7, 100, 40},
    {kFullScreen, "BUTTON", "Full screen", WS_VISIBLE | BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 0, 14, 18,
     60, 10},
    {kWindowed, "BUTTON", "Windowed", WS_VISIBLE | BS_AUTORADIOBUTTON, 0, 14, 30, 60, 10},
    {kList, "COMBOBOX", "", WS_VISIBLE | CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP | WS_GROUP, 0,
     120, 18, 90, 80},
    {kCursor, "BUTTON", "Display system cursor", WS_VISIBLE | BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 0, 14,
     60, 100, 10},
    {kReport, "EDIT", "", WS_VISIBLE | ES_MULTILINE | ES_READONLY | WS_VSCROLL | WS_TABSTOP, 0, 14, 75, 196,
     48},
    {kHidden, "BUTTON", "Hidden", BS_PUSHBUTTON | WS_TABSTOP, 0, 14, 130, 40, 14},
    {kReset, "BUTTON", "Default Settings (&D)", WS_VISIBLE | BS_PUSHBUTTON | WS_TABSTOP, 0, 14, 135, 60, 14},
    {IDOK, "BUTTON", "Set (&S)", WS_VISIBLE | BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 90, 135, 50, 14},
    {IDCANCEL, "BUTTON", "Cancel (&C)", WS_VISIBLE | BS_PUSHBUTTON | WS_TABSTOP, 0, 160, 135, 50, 14},
};
inline const layer::DialogResource kDialogs[] = {
    {kDialog, "\x8A\xC2\x8B\xAB\x90\xDD\x92\xE8", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 224,
     156, "\x82\x6C\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4E", 9, FALSE, 128, kItems},
};
inline const layer::ResourceTable kResources = {{}, {}, {}, {}, kDialogs};

// What the dialog procedure saw.
struct Seen {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};
inline std::vector<Seen> g_seen;
// The command that ends the dialog (0: none).
inline int g_endOn = 0;

// The message is recorded before EndDialog runs, so the command that ends the dialog is in g_seen
// too. TRUE for WM_INITDIALOG lets the dialog manager set the first focus; FALSE for the rest,
// WM_CLOSE included, leaves them to the default handling.
inline INT_PTR CALLBACK RecordingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG || message == WM_COMMAND || message == WM_CLOSE)
    g_seen.push_back({message, wParam, lParam});
  if (message == WM_COMMAND && LOWORD(wParam) == g_endOn) EndDialog(dialog, g_endOn);
  return message == WM_INITDIALOG ? TRUE : FALSE;
}

// The commands the procedure saw, as (id, code).
inline std::vector<std::pair<int, int>> Commands() {
  std::vector<std::pair<int, int>> commands;
  for (const Seen& seen : g_seen) {
    if (seen.message == WM_COMMAND) commands.emplace_back(LOWORD(seen.wParam), HIWORD(seen.wParam));
  }
  return commands;
}

// Dispatches everything waiting, through the dialog manager.
inline void Pump(HWND dialog) {
  MSG msg;
  // The null window filter takes messages for the controls as well as the dialog. IsDialogMessageA
  // translates and dispatches what it accepts, so dispatching again would deliver a message twice.
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (!IsDialogMessageA(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
}

// A control's rectangle in the dialog's client coordinates.
inline RECT RectIn(HWND dialog, HWND control) {
  RECT rect;
  GetWindowRect(control, &rect);
  POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
  ScreenToClient(dialog, &corners[0]);
  ScreenToClient(dialog, &corners[1]);
  return RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

// A left click at a point of the dialog's client area.
inline void ClickAt(HWND dialog, int x, int y) {
  layer::headless::MouseButton(dialog, 0, true, x, y);
  layer::headless::MouseButton(dialog, 0, false, x, y);
}

// Clicks the centre, through the dialog's window rather than the control's. For kReset the
// rectangle is 21..111 by 202..223, so the click lands at (66, 212).
inline void ClickControl(HWND dialog, int id) {
  RECT rect = RectIn(dialog, GetDlgItem(dialog, id));
  ClickAt(dialog, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

inline void Press(HWND window, BYTE vk) {
  layer::headless::Key(window, vk, true);
  layer::headless::Key(window, vk, false);
}

class DialogFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    layer::headless::Reset();
    // Registration has to come before Open, which finds the template by kDialog in this table.
    layer::RegisterResources(nullptr, &kResources);
    g_seen.clear();
    g_endOn = 0;
  }
  void TearDown() override {
    // A test may have destroyed the dialog itself, or never have called Open, hence the check.
    if (IsWindow(dialog_)) DestroyWindow(dialog_);
    layer::RegisterResources(nullptr, nullptr);
    layer::headless::Reset();
  }
  HWND Open() {
    // 77 arrives as the lParam of WM_INITDIALOG. The template has no WS_VISIBLE, so the dialog
    // stays hidden until ShowWindow.
    dialog_ = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(kDialog), nullptr, RecordingProc, 77);
    EXPECT_NE(dialog_, nullptr);
    ShowWindow(dialog_, SW_SHOW);
    return dialog_;
  }
  HWND Item(int id) const { return GetDlgItem(dialog_, id); }

  HWND dialog_ = nullptr;
};

}  // namespace dialogtest
