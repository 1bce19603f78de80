// Editing the page's text fields as a user does: caret keys with and without
// Shift, Delete and Backspace, the clipboard keys, selecting with the mouse,
// and Japanese text from the input method; values read back by the game in
// code page 932. Then scrolling the page with the wheel and the keys.
#include "BrowserPageFixture.h"

#include <layer/headless_input.h>

namespace {

struct Press {
  BYTE key;
  bool down;
  const char* text = "";  // what the key types (code page 932)
};

constexpr Press Down(BYTE key) {
  return {key, true};
}
constexpr Press Up(BYTE key) {
  return {key, false};
}
constexpr Press Typed(const char* text) {
  return {0, true, text};
}

struct EditCase {
  const char* name;
  const char* field;  // the page's one field, named "f"
  std::vector<Press> presses;
  const char* clipboardBefore;
  const char* value;
  const char* clipboardAfter;
};

const EditCase kEdits[] = {
    {"shift and arrows select, ctrl+c copies",
     "<input name=\"f\" value=\"abcdef\">",
     {Down(VK_SHIFT), Down(VK_LEFT), Up(VK_LEFT), Down(VK_LEFT), Up(VK_LEFT), Up(VK_SHIFT), Down(VK_CONTROL),
      Down('C'), Up('C'), Up(VK_CONTROL)},
     "",
     "abcdef",
     "ef"},
    {"ctrl+x cuts the selection",
     "<input name=\"f\" value=\"abcdef\">",
     {Down(VK_SHIFT), Down(VK_LEFT), Down(VK_LEFT), Up(VK_SHIFT), Down(VK_CONTROL), Down('X'), Up(VK_CONTROL)},
     "",
     "abcd",
     "ef"},
    {"typing replaces the selection made with shift+end",
     "<input name=\"f\" value=\"abcdef\">",
     {Down(VK_HOME), Down(VK_RIGHT), Down(VK_SHIFT), Down(VK_END), Up(VK_SHIFT), Typed("Z")},
     "",
     "aZ",
     ""},
    {"an arrow without shift ends the selection at its side",
     "<input name=\"f\" value=\"abcdef\">",
     {Down(VK_SHIFT), Down(VK_HOME), Up(VK_SHIFT), Down(VK_RIGHT), Typed("Z")},
     "",
     "abcdefZ",
     ""},
    {"backspace and delete take one character each side",
     "<input name=\"f\" value=\"abcdef\">",
     {Down(VK_LEFT), Down(VK_LEFT), Typed("\b"), Down(VK_DELETE)},
     "",
     "abcf",
     ""},
    {"a double-byte character is one step",
     "<input name=\"f\" value=\"a\x93\xfa\x96\x7b\">",
     {Down(VK_LEFT), Typed("\b"), Typed("\x82\xa0")},
     "",
     "a\x82\xa0\x96\x7b",
     ""},
    {"ctrl+v pastes the clipboard's first line into a field",
     "<input name=\"f\" value=\"ab\">",
     {Down(VK_HOME), Down(VK_CONTROL), Down('V'), Up(VK_CONTROL)},
     "\x93\xfa\x96\x7b\r\nnext",
     "\x93\xfa\x96\x7b" "ab",
     "\x93\xfa\x96\x7b\r\nnext"},
    {"a text area keeps pasted lines, up keeps the column",
     "<textarea name=\"f\">ab\ncd</textarea>",
     {Down(VK_DOWN), Down(VK_UP), Typed("X"), Down(VK_DOWN), Down(VK_CONTROL), Down('V'), Up(VK_CONTROL), Typed("\r")},
     "1\r\n2",
     "abX\ncd1\n2\n",
     "1\r\n2"},
    {"ctrl+a then typing replaces everything",
     "<textarea name=\"f\">ab\ncd</textarea>",
     {Down(VK_CONTROL), Down('A'), Up(VK_CONTROL), Typed("Q")},
     "",
     "Q",
     ""},
    {"a password is never copied or cut out",
     "<input type=\"password\" name=\"f\" value=\"secret\">",
     {Down(VK_CONTROL), Down('A'), Down('C'), Down('X'), Up(VK_CONTROL)},
     "kept",
     "secret",
     "kept"},
};

TEST_F(BrowserPage, KeysEditTheFocusedFieldAndUseTheClipboard) {
  for (const EditCase& edit : kEdits) {
    SCOPED_TRACE(edit.name);
    Show(std::string("<body style=\"margin:0\">") + edit.field + "</body>");
    layer::headless::SetClipboardText(edit.clipboardBefore);
    Click(140, 10);  // at the end of the text (a text area's first line)
    for (const Press& press : edit.presses) layer::headless::Key(m_window.Handle(), press.key, press.down, press.text);
    InputWindow::Pump();
    EXPECT_EQ(Value(nullptr, "f", 0), edit.value);
    EXPECT_EQ(layer::headless::ClipboardText(), edit.clipboardAfter);
    Keys({{VK_SHIFT, false}, {VK_CONTROL, false}});
  }
}

TEST_F(BrowserPage, TheMousePlacesTheCaretAndDraggingSelects) {
  Show("<body style=\"margin:0\"><input name=\"f\" value=\"abcdef\"></body>");
  SendMessageA(Document(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 10));
  SendMessageA(Document(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(140, 10));
  SendMessageA(Document(), WM_LBUTTONUP, 0, MAKELPARAM(140, 10));
  SendMessageA(Document(), WM_MOUSEMOVE, 0, MAKELPARAM(2, 10));  // the button is up: no change
  layer::headless::Key(m_window.Handle(), 0, true, "Z");
  InputWindow::Pump();
  EXPECT_EQ(Value(nullptr, "f", 0), "Z");

  // a click puts the caret at the character edge nearest to it
  Show("<body style=\"margin:0\"><input name=\"f\" value=\"WWWWWW\"></body>");
  Click(1 + 2 + TextWidth(u"WWW", 13) + 2, 10);  // frame, inset, three letters, a little into the fourth
  layer::headless::Key(m_window.Handle(), 0, true, "-");
  InputWindow::Pump();
  EXPECT_EQ(Value(nullptr, "f", 0), "WWW-WWW");
}

TEST_F(BrowserPage, TabGoesThroughTheFieldsAndSelectsATextFieldsText) {
  Show(
      "<body style=\"margin:0\"><input name=\"a\" value=\"one\"><input type=\"hidden\" name=\"h\">"
      "<input type=\"checkbox\" name=\"c\"><textarea name=\"b\">two</textarea></body>");
  Click(300, 300);  // the page, no field
  Tap(VK_TAB);
  layer::headless::Key(m_window.Handle(), 0, true, "1");  // replaces the selected "one"
  Tap(VK_TAB);
  layer::headless::Key(m_window.Handle(), VK_SPACE, true, " ");  // the check box (the hidden field is skipped)
  Tap(VK_TAB);
  layer::headless::Key(m_window.Handle(), 0, true, "2");
  Tap(VK_TAB);  // round to the first
  Keys({{VK_SHIFT, true}, {VK_TAB, true}, {VK_TAB, false}, {VK_SHIFT, false}});  // and back to the last
  layer::headless::Key(m_window.Handle(), 0, true, "3");
  InputWindow::Pump();
  EXPECT_EQ(Value(nullptr, "a", 0), "1");
  EXPECT_EQ(Value(nullptr, "b", 0), "3");
  int checked = 0;
  m_browser.GetChecked("c", 0, &checked);
  EXPECT_EQ(checked, 1);
}

TEST_F(BrowserPage, RadioButtonsOfAGroupTakeTurns) {
  Show(
      "<body style=\"margin:0\"><div style=\"height:30px\"><input type=\"radio\" name=\"g\" checked></div>"
      "<div style=\"height:30px\"><input type=\"radio\" name=\"g\"></div>"
      "<div style=\"height:30px\"><input type=\"radio\" name=\"other\" checked></div></body>");
  const auto checked = [this](const char* name, int index) {
    int value = -1;
    m_browser.GetChecked(name, index, &value);
    return value;
  };
  Click(5, 35);
  EXPECT_EQ(checked("g", 0), 0);
  EXPECT_EQ(checked("g", 1), 1);
  EXPECT_EQ(checked("other", 0), 1);  // another group keeps its choice
  Click(5, 5);
  layer::headless::Key(m_window.Handle(), VK_SPACE, true, " ");  // works like the click, never unchecks
  InputWindow::Pump();
  EXPECT_EQ(checked("g", 0), 1);
  EXPECT_EQ(checked("g", 1), 0);
}

TEST_F(BrowserPage, JapaneseFromTheInputMethodReachesTheField) {
  Show("<body style=\"margin:0\"><input name=\"f\" value=\"\"></body>");
  Click(140, 10);
  layer::headless::CommitComposition(m_window.Handle(), u"\u65E5\u672C\u8A9E");
  InputWindow::Pump();
  EXPECT_EQ(Value(nullptr, "f", 0), "\x93\xfa\x96\x7b\x8c\xea");
}

// A page 2000 pixels tall in a view 420 high: red at its top, blue at its bottom.
const char kTallPage[] =
    "<body style=\"margin:0\"><div style=\"height:100px;background:#ff0000\"></div>"
    "<div style=\"height:1800px\"><a href=\"cmd:[gmcall:low]\" style=\"display:block;margin-top:900px;"
    "height:20px\">low</a></div><div style=\"height:100px;background:#0000ff\"></div></body>";

int RedRows(const std::vector<uint32_t>& frame) {
  int rows = 0;
  for (int y = 60; y < 480; ++y) rows += frame[y * 800 + 300] == 0xFFFF0000u ? 1 : 0;
  return rows;
}

int BlueRows(const std::vector<uint32_t>& frame) {
  int rows = 0;
  for (int y = 60; y < 480; ++y) rows += frame[y * 800 + 300] == 0xFF0000FFu ? 1 : 0;
  return rows;
}

TEST_F(BrowserPage, TheWheelAndKeysScrollThePageInsideItsWindow) {
  Show(kTallPage);
  Click(300, 300);  // the document window takes the keys and the wheel
  EXPECT_EQ(RedRows(Frame()), 100);
  // one notch toward the user: three 20-pixel lines down
  SendMessageA(Document(), WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
  EXPECT_EQ(RedRows(Frame()), 40);
  Tap(VK_DOWN);
  EXPECT_EQ(RedRows(Frame()), 20);
  for (int i = 0; i < 5; ++i) Tap(VK_UP);  // 80 pixels up, and not above the top
  EXPECT_EQ(RedRows(Frame()), 100);
  Tap(VK_NEXT);  // a page less one line: 400 pixels
  EXPECT_EQ(RedRows(Frame()), 0);
  Tap(VK_END);  // the bottom 420 pixels: the blue block at the window's foot
  const std::vector<uint32_t> bottom = Frame();
  EXPECT_EQ(BlueRows(bottom), 100);
  EXPECT_EQ(bottom[479 * 800 + 300], 0xFF0000FFu);
  EXPECT_EQ(bottom[480 * 800 + 300], 0xFF000000u);  // the frame below the window untouched
  Tap(VK_HOME);
  EXPECT_EQ(RedRows(Frame()), 100);
  // clicks land on the scrolled page: the link 1000 pixels down
  Tap(VK_NEXT);
  Tap(VK_NEXT);  // 800 down: the link at 200 in the window
  Click(20, 205);
  InputWindow::Pump();
  EXPECT_EQ(m_calls, (std::vector<std::string>{"low"}));
}

}  // namespace
