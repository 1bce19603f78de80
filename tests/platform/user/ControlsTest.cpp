// The standard controls inside a dialog: buttons, the drop-down list and the
// read-only edit box, driven by messages, clicks and keys.
#include "DialogFixture.h"

#include <string>

namespace {

using namespace dialogtest;

using ControlsTest = DialogFixture;

// One character of two bytes. The tests below use it to catch a selection or a copy that cuts
// between the lead byte and the trail byte.
const char kA[] = "\x82\xA0";  // あ in code page 932

TEST_F(ControlsTest, AutomaticRadioButtonsCheckOneOfTheirGroupAndNotify) {
  HWND dialog = Open();
  CheckDlgButton(dialog, kCursor, BST_CHECKED);
  // Drops what opening the dialog and setting the check box recorded, so that only the clicks are
  // compared below.
  g_seen.clear();
  ClickControl(dialog, kFullScreen);
  Pump(dialog);
  EXPECT_EQ(IsDlgButtonChecked(dialog, kFullScreen), static_cast<UINT>(BST_CHECKED));
  ClickControl(dialog, kWindowed);
  Pump(dialog);
  EXPECT_EQ(IsDlgButtonChecked(dialog, kWindowed), static_cast<UINT>(BST_CHECKED));
  // Nothing here unchecks the first button; checking the second one did it, within their group
  // only.
  EXPECT_EQ(IsDlgButtonChecked(dialog, kFullScreen), static_cast<UINT>(BST_UNCHECKED));
  // The check box starts another group and keeps its state.
  EXPECT_EQ(IsDlgButtonChecked(dialog, kCursor), static_cast<UINT>(BST_CHECKED));
  // One notification for each click. The button that lost its check sends none.
  EXPECT_EQ(Commands(),
            (std::vector<std::pair<int, int>>{{kFullScreen, BN_CLICKED}, {kWindowed, BN_CLICKED}}));
  EXPECT_EQ(GetFocus(), Item(kWindowed));
}

TEST_F(ControlsTest, CheckBoxesToggleByClickAndSpaceButNotWhenDisabled) {
  HWND dialog = Open();
  ClickControl(dialog, kCursor);
  Pump(dialog);
  EXPECT_EQ(IsDlgButtonChecked(dialog, kCursor), static_cast<UINT>(BST_CHECKED));
  Press(Item(kCursor), VK_SPACE);
  Pump(dialog);
  EXPECT_EQ(IsDlgButtonChecked(dialog, kCursor), static_cast<UINT>(BST_UNCHECKED));
  EnableWindow(Item(kCursor), FALSE);
  // BM_CLICK goes straight to the control, past the mouse and keyboard routes, and a disabled box
  // must still ignore it. The command list below therefore holds only the click and the space key.
  SendDlgItemMessageA(dialog, kCursor, BM_CLICK, 0, 0);
  EXPECT_EQ(IsDlgButtonChecked(dialog, kCursor), static_cast<UINT>(BST_UNCHECKED));
  EXPECT_EQ(Commands(), (std::vector<std::pair<int, int>>{{kCursor, BN_CLICKED}, {kCursor, BN_CLICKED}}));
}

// The pressed button keeps the mouse: it shows pushed only while the mouse is over it.
TEST_F(ControlsTest, APressedButtonFollowsTheMouseUntilReleased) {
  HWND dialog = Open();
  const RECT rect = RectIn(dialog, Item(kReset));
  // Reads the drawn state of the button, which is separate from whether it still holds the mouse.
  auto pushed = [&] { return (SendDlgItemMessageA(dialog, kReset, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0; };
  layer::headless::MouseButton(dialog, 0, true, rect.left + 2, rect.top + 2);
  Pump(dialog);
  EXPECT_TRUE(pushed());
  // The press is still in progress here; moving off the button only lifts it visually, and moving
  // back pushes it down again.
  layer::headless::MouseMove(dialog, rect.right + 30, rect.top + 2);
  Pump(dialog);
  EXPECT_FALSE(pushed());
  layer::headless::MouseMove(dialog, rect.left + 3, rect.top + 3);
  Pump(dialog);
  EXPECT_TRUE(pushed());
  layer::headless::MouseMove(dialog, rect.left - 40, rect.top + 2);
  // Letting go outside ends the press: the capture is given up and no command is sent.
  layer::headless::MouseButton(dialog, 0, false, rect.left - 40, rect.top + 2);
  Pump(dialog);
  EXPECT_FALSE(pushed());
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_TRUE(Commands().empty()) << "released away from the button";
  layer::headless::MouseButton(dialog, 0, true, rect.left + 2, rect.top + 2);
  // Leaving and coming back before the release still makes one click, since only the place of the
  // release counts.
  layer::headless::MouseMove(dialog, rect.left - 40, rect.top + 2);
  layer::headless::MouseMove(dialog, rect.left + 4, rect.top + 4);
  layer::headless::MouseButton(dialog, 0, false, rect.left + 4, rect.top + 4);
  Pump(dialog);
  EXPECT_EQ(Commands(), (std::vector<std::pair<int, int>>{{kReset, BN_CLICKED}}));
}

TEST_F(ControlsTest, APressReleasedOutsideTheButtonIsNoClickAndPushButtonsHaveNoCheck) {
  HWND dialog = Open();
  RECT rect = RectIn(dialog, Item(kReset));
  layer::headless::MouseButton(dialog, 0, true, rect.left + 2, rect.top + 2);
  Pump(dialog);
  EXPECT_TRUE(SendDlgItemMessageA(dialog, kReset, BM_GETSTATE, 0, 0) & BST_PUSHED);
  // The coordinates are relative to the button, so (-5, -5) lies just outside its top left corner.
  SendDlgItemMessageA(dialog, kReset, WM_LBUTTONUP, 0, MAKELPARAM(-5, -5));
  // A push button has no check state, so setting one has no effect and it reads back as unchecked.
  CheckDlgButton(dialog, kReset, BST_CHECKED);
  EXPECT_EQ(IsDlgButtonChecked(dialog, kReset), static_cast<UINT>(BST_UNCHECKED));
  EXPECT_TRUE(Commands().empty());
}

TEST_F(ControlsTest, TheDropDownListKeepsExplicitIndexesSortsAddedItemsAndKeepsItemData) {
  HWND dialog = Open();
  auto send = [&](UINT message, WPARAM wParam, LPARAM lParam) {
    return SendDlgItemMessageA(dialog, kList, message, wParam, lParam);
  };
  const char* texts[] = {"800x600", "1280x1024", "1024x768"};
  // An explicit index puts the item exactly there, so the list stays in the order given although
  // it sorts what CB_ADDSTRING adds.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(send(CB_INSERTSTRING, i, reinterpret_cast<LPARAM>(texts[i])), i);
    EXPECT_EQ(send(CB_SETITEMDATA, i, 100 + i), TRUE);
  }
  EXPECT_EQ(send(CB_INSERTSTRING, 9, reinterpret_cast<LPARAM>("x")), CB_ERR);
  // Sorting compares text, not sizes: "1100x900" comes before "800x600" because 1 sorts before 8.
  // The items behind it move up by one.
  EXPECT_EQ(send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("1100x900")), 0);  // sorted in front
  EXPECT_EQ(send(CB_GETCOUNT, 0, 0), 4);
  char text[32];
  EXPECT_EQ(send(CB_GETLBTEXT, 3, reinterpret_cast<LPARAM>(text)), 8);
  EXPECT_STREQ(text, "1024x768");
  EXPECT_EQ(send(CB_GETLBTEXTLEN, 1, 0), 7);
  // "1280x1024" was inserted at index 1 with data 101 and now stands at index 2, so the data moved
  // with its item.
  EXPECT_EQ(send(CB_GETITEMDATA, 2, 0), 101);
  EXPECT_EQ(send(CB_GETITEMDATA, 7, 0), CB_ERR);
  EXPECT_EQ(send(CB_GETCURSEL, 0, 0), CB_ERR);
  EXPECT_EQ(send(CB_SETCURSEL, 2, 0), 2);
  GetDlgItemTextA(dialog, kList, text, sizeof text);
  EXPECT_STREQ(text, "1280x1024");
  // Returns the number of items left. Removing an item in front of the selection moves the
  // selected index from 2 to 1.
  EXPECT_EQ(send(CB_DELETESTRING, 0, 0), 3);  // the selection moves with its item
  EXPECT_EQ(send(CB_GETCURSEL, 0, 0), 1);
  // An index past the end reports CB_ERR and also clears the selection, so the control's text
  // becomes empty.
  EXPECT_EQ(send(CB_SETCURSEL, 5, 0), CB_ERR);
  EXPECT_EQ(send(CB_GETCURSEL, 0, 0), CB_ERR);
  GetDlgItemTextA(dialog, kList, text, sizeof text);
  EXPECT_STREQ(text, "");
  send(CB_RESETCONTENT, 0, 0);
  EXPECT_EQ(send(CB_GETCOUNT, 0, 0), 0);
  EXPECT_TRUE(Commands().empty());  // changes by message notify nobody
}

TEST_F(ControlsTest, TheListOpensOnAClickAndAClickOnARowChoosesIt) {
  HWND dialog = Open();
  for (const char* text : {"800x600", "1024x768", "1280x1024"})
    SendDlgItemMessageA(dialog, kList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  RECT closed = RectIn(dialog, Item(kList));
  const int row = 14, box = 20;  // a 12-pixel font: rows of 14, the closed box 20 high
  EXPECT_EQ(closed.bottom - closed.top, box);
  ClickControl(dialog, kList);
  Pump(dialog);
  EXPECT_EQ(SendDlgItemMessageA(dialog, kList, CB_GETDROPPEDSTATE, 0, 0), TRUE);
  // The open list is part of the control's own rectangle, which grows from 20 to 20 + 3 * 14 = 62
  // pixels.
  EXPECT_EQ(RectIn(dialog, Item(kList)).bottom, closed.top + box + 3 * row);
  // The second row lies over the check box; the open list takes the click.
  ClickAt(dialog, closed.left + 10, closed.top + box + row + row / 2);
  Pump(dialog);
  EXPECT_EQ(SendDlgItemMessageA(dialog, kList, CB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(SendDlgItemMessageA(dialog, kList, CB_GETDROPPEDSTATE, 0, 0), FALSE);
  EXPECT_EQ(RectIn(dialog, Item(kList)).bottom, closed.bottom);
  // Choosing the chosen row again tells nobody; the arrow keys choose too.
  ClickControl(dialog, kList);
  Pump(dialog);
  ClickAt(dialog, closed.left + 10, closed.top + box + row + row / 2);
  Press(Item(kList), VK_DOWN);
  Press(Item(kList), VK_DOWN);  // past the last row: nothing
  Pump(dialog);
  EXPECT_EQ(SendDlgItemMessageA(dialog, kList, CB_GETCURSEL, 0, 0), 2);
  // The first opening reports the new choice before it closes. The second picks the same row and
  // has no CBN_SELCHANGE. Of the two arrow keys only the first moves the selection, from 1 to 2,
  // so it adds the last entry.
  const std::vector<std::pair<int, int>> expected = {{kList, CBN_DROPDOWN}, {kList, CBN_SELCHANGE},
                                                     {kList, CBN_CLOSEUP},  {kList, CBN_DROPDOWN},
                                                     {kList, CBN_CLOSEUP},  {kList, CBN_SELCHANGE}};
  EXPECT_EQ(Commands(), expected);
}

TEST_F(ControlsTest, EnterAndEscapeCloseAnOpenListWithoutReachingTheDialog) {
  HWND dialog = Open();
  SendDlgItemMessageA(dialog, kList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("800x600"));
  SetFocus(Item(kList));
  for (BYTE key : {VK_RETURN, VK_ESCAPE}) {
    SendDlgItemMessageA(dialog, kList, CB_SHOWDROPDOWN, TRUE, 0);
    // Cleared after the list opens, so its CBN_DROPDOWN is not recorded. Only CBN_CLOSEUP may
    // follow; a command from the dialog's own handling of Enter or Escape would fail the
    // comparison.
    g_seen.clear();
    Press(Item(kList), key);
    Pump(dialog);
    EXPECT_EQ(SendDlgItemMessageA(dialog, kList, CB_GETDROPPEDSTATE, 0, 0), FALSE);
    EXPECT_EQ(Commands(), (std::vector<std::pair<int, int>>{{kList, CBN_CLOSEUP}}));
  }
}

TEST_F(ControlsTest, TheEditBoxTakesTextLongerThanItsLimitAndScrollsWithinIt) {
  HWND dialog = Open();
  std::string report;
  for (int line = 0; line < 3000; ++line) report += "Display Devices " + std::to_string(line) + "\r\n";
  // Makes sure the text really exceeds the limit. EM_GETLIMITTEXT bounds what a user can type, not
  // text set by the program.
  ASSERT_GT(report.size(), static_cast<size_t>(SendDlgItemMessageA(dialog, kReport, EM_GETLIMITTEXT, 0, 0)));
  EXPECT_TRUE(SetDlgItemTextA(dialog, kReport, report.c_str()));
  EXPECT_EQ(GetWindowTextLengthA(Item(kReport)), static_cast<int>(report.size()));
  std::string back(report.size() + 1, '\0');
  EXPECT_EQ(GetDlgItemTextA(dialog, kReport, back.data(), static_cast<int>(back.size())), report.size());
  EXPECT_EQ(back.c_str(), report);
  HWND edit = Item(kReport);
  // 3000 line breaks leave one empty line after the last of them.
  EXPECT_EQ(SendMessageA(edit, EM_GETLINECOUNT, 0, 0), 3001);
  // 48 dialog units are 72 pixels: six lines of 12 show.
  struct Scroll {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    int first;
  };
  // Each row starts where the one before it ended. With six lines showing, a page moves by 6, from
  // 1 to 7, and the last possible first line is 3001 - 6 = 2995. Scrolling past either end stops
  // there.
  const Scroll scrolls[] = {
      {WM_VSCROLL, SB_LINEUP, 0, 0},    {WM_VSCROLL, SB_LINEDOWN, 0, 1},  {WM_VSCROLL, SB_PAGEDOWN, 0, 7},
      {EM_LINESCROLL, 0, 100, 107},     {WM_VSCROLL, SB_BOTTOM, 0, 2995}, {EM_LINESCROLL, 0, 50, 2995},
      {WM_VSCROLL, SB_PAGEUP, 0, 2989}, {WM_VSCROLL, SB_TOP, 0, 0},       {EM_LINESCROLL, 0, -5, 0},
  };
  for (const Scroll& scroll : scrolls) {
    SendMessageA(edit, scroll.message, scroll.wParam, scroll.lParam);
    EXPECT_EQ(SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0), scroll.first)
        << scroll.message << " " << scroll.wParam;
  }
  // Setting new text also resets the scroll position.
  SetDlgItemTextA(dialog, kReport, "short");
  EXPECT_EQ(SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
}

TEST_F(ControlsTest, TheSelectionCopiesToTheClipboardWholeCharactersOnly) {
  HWND dialog = Open();
  HWND edit = Item(kReport);
  // Offsets count bytes: the two characters take 0 to 3, b is at 4, the line break at 5 and 6, and
  // c at 7.
  std::string text = std::string(kA) + kA + "b\r\nc";
  SetWindowTextA(edit, text.c_str());
  struct Case {
    WPARAM start;
    LPARAM end;
    std::string copied;
  };
  // For 1 and 3 the ends move back to 0 and 2, which leaves the first character. Reversed ends
  // select the same range, an end of -1 means the end of the text, and 99 is cut to the length.
  const Case cases[] = {
      {0, -1, text}, {1, 3, kA},  // both ends move back to the start of their character
      {3, 1, kA},    {4, 5, "b"}, {2, 2, ""}, {5, 99, "\r\nc"},
  };
  for (const Case& c : cases) {
    // The marker shows that copying an empty selection leaves the clipboard as it was.
    layer::headless::SetClipboardText("old");
    SendMessageA(edit, EM_SETSEL, c.start, c.end);
    SendMessageA(edit, WM_COPY, 0, 0);
    EXPECT_EQ(layer::headless::ClipboardText(), c.copied.empty() ? "old" : c.copied) << c.start;
  }
  SendMessageA(edit, EM_SETSEL, 0, -1);
  layer::headless::SetClipboardText("");
  // Ctrl+C is a key press and reaches the edit box only while it has the focus. Control is held
  // down around the C and released after it.
  SetFocus(edit);
  layer::headless::Key(dialog, VK_CONTROL, true);
  Press(dialog, 'C');
  layer::headless::Key(dialog, VK_CONTROL, false);
  Pump(dialog);
  EXPECT_EQ(layer::headless::ClipboardText(), text);
}

TEST_F(ControlsTest, WindowTextCutToTheBufferNeverSplitsACharacter) {
  HWND dialog = Open();
  std::string text = std::string("a") + kA + kA;
  SetDlgItemTextA(dialog, kReset, text.c_str());
  char buffer[8];
  struct Case {
    int size;
    std::string got;
  };
  // The size includes the terminating zero. Size 3 has room for two bytes, but the second would be
  // half a character, so only "a" is copied and 1 returned; size 4 fits the whole character. The
  // full text is 5 bytes and needs 6.
  const Case cases[] = {{1, ""}, {2, "a"}, {3, "a"}, {4, std::string("a") + kA}, {6, text}, {8, text}};
  for (const Case& c : cases) {
    EXPECT_EQ(GetWindowTextA(Item(kReset), buffer, c.size), static_cast<int>(c.got.size()));
    EXPECT_EQ(std::string(buffer), c.got) << c.size;
  }
}

}  // namespace
