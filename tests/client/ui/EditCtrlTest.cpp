// The edit control driven through the headless window, the input method and
// the UI system: keys and characters typed, selections, the clipboard, a
// composition committed, and the notifications its owner receives.
#include "CGWEditCtrl.h"
#include "CellFont.h"
#include "InputWindow.h"
#include "NoteOwner.h"
#include "UiInputFixture.h"

#include <Bas_GNStr.h>
#include <Sys_CNTextComplement.h>
#include <Win_CWindowsIme.h>

#include <functional>

namespace {

using uitest::kFullCell;
using uitest::kHalfCell;

// The edit's client area is (110, 110)-(310, 130); its text area (112, 112)-(308, 128), 196 wide.
constexpr int kTextLeft = 112;
constexpr int kTextY = 120;

// The members are public, and the class can be built by hand, because the table test makes its own
// EditCtrl for each row and its scripts reach in from outside. The TEST_F tests use it as an
// ordinary fixture.
class EditCtrl : public uitest::UiInputFixture {
 public:
  void SetUp() override {
    // Window messages pass through the input method by way of this hook. The lambda holds this, so
    // the hook must be cleared before the fixture dies. What MsgProc leaves in result is dropped;
    // only its return value goes back.
    InputWindow::CurrentHook() = [this](HWND hWnd, UINT msg, WPARAM w, LPARAM l) {
      LRESULT result = 0;
      return m_ime.MsgProc(hWnd, msg, w, l, &result);
    };
    m_ime.Attach(Window());
    m_ime.SetContextMode(2, true);
    m_fonts = std::make_unique<uitest::CellFontGame>();
    // A borrowed pointer: m_ime has to outlive the game object that m_fonts holds.
    m_fonts->m_Game.m_pWindowsIME = &m_ime;
    // The owner must exist before Make, which passes it to the edit's Create. The edit's offset of
    // 10, 10 there gives the client area at (110, 110).
    ASSERT_TRUE(m_owner.CreateOn(Ui()));
    // "31 length 0 edit" and the like, the edit written as "E".
    m_owner.m_answer = [this](uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c) {
      // An address differs from run to run, so the edit's own becomes "E". Another value stays a
      // decimal number, as the 0 in "38 0 0 0".
      const std::string sender = c == reinterpret_cast<uintptr_t>(&m_edit) ? "E" : std::to_string(c);
      m_notes.push_back(std::to_string(code) + " " + std::to_string(a) + " " + std::to_string(b) + " " +
                        sender);
      return 0;
    };
  }
  // The windows end first, while the fonts, the hook and the input method are still in place.
  void TearDown() override {
    Ui().Term();
    InputWindow::CurrentHook() = nullptr;
    m_fonts.reset();
  }
  // Test declares TestBody pure virtual. This empty body makes the class concrete, so the table
  // test can declare a local EditCtrl; TEST_F classes override it.
  void TestBody() override {}
  void Make(uint32_t exStyle = 0) {
    // A failed ASSERT leaves only Make, not the test that called it.
    ASSERT_TRUE(
        m_edit.Create(&Ui(), nullptr, 10, 10, 200, 20, GWS_VISIBLE, exStyle, &m_owner, nullptr, 4, 0, 0));
    // Typed keys go to the window with the focus, so without this the tests' typing would not
    // reach the edit.
    Ui().SetFocus(&m_edit);
  }
  HWND Window() const { return m_input.Window(); }
  // Each character typed by a key whose text it is (code page 932).
  void Type(const std::u16string& text) {
    for (char16_t c : text) {
      // The virtual key is 'A' whatever the character; the text sent with the press decides what
      // is typed. NToString turns it into code page bytes, so a kanji travels as two.
      layer::headless::Key(Window(), 'A', true, qvk::NToString(std::u16string(1, c)));
      layer::headless::Key(Window(), 'A', false);
    }
    InputWindow::Pump();
  }
  // Without text the key produces no character, which suits arrows and Home. Backspace is passed
  // with "\b", so its character message comes along with the key.
  void Tap(BYTE vk, const std::string& text = {}) {
    layer::headless::Key(Window(), vk, true, text);
    layer::headless::Key(Window(), vk, false);
    InputWindow::Pump();
  }
  // A key tapped while a modifier is held.
  void Chord(BYTE modifier, BYTE vk) {
    layer::headless::Key(Window(), modifier, true);
    // The modifier's press is handled before the key arrives, and its release only after Tap has
    // pumped the key; otherwise the key could be seen without the modifier.
    InputWindow::Pump();
    Tap(vk);
    layer::headless::Key(Window(), modifier, false);
    InputWindow::Pump();
  }
  void Commit(const std::vector<std::u16string>& steps, const std::u16string& result) {
    // Each step replaces the composition string before it, as when a player goes on typing one
    // word; the result then ends the composition.
    for (const std::u16string& step : steps) layer::headless::Compose(Window(), step);
    layer::headless::CommitComposition(Window(), result);
    InputWindow::Pump();
  }
  // The qualified call takes the base class's text. In a password box this is what was typed,
  // while GetDisplay gives stars.
  std::u16string Text() const { return m_edit.CGWTextEditBox::GetText(); }
  // "-1,-1" means no selection. The start is the fixed end and may be the larger: Shift+Home from
  // 5 gives "5,0 caret 0".
  std::string Sel() const {
    return std::to_string(m_edit.GetSelStart()) + "," + std::to_string(m_edit.GetSelEnd()) + " caret " +
           std::to_string(m_edit.GetCaret());
  }

  qvk::CNWindowsIME m_ime;
  std::unique_ptr<uitest::CellFontGame> m_fonts;
  uitest::NoteOwner m_owner;
  CGWEditCtrl m_edit;
  std::vector<std::string> m_notes;
};

// One case: the script runs on a focused, empty edit made with exStyle, and text and selection are
// what must be left afterwards.
struct Row {
  const char* input;
  uint32_t exStyle;
  std::function<void(EditCtrl&)> script;
  std::u16string text;
  std::string selection;  // "start,end caret n"
};

TEST(EditCtrlTable, TypingAndCaretKeys) {
  const uint32_t kPassword = GWES_EX_PASSWORD;
  const Row rows[] = {
      {"ASCII", 0, [](EditCtrl& t) { t.Type(u"abc"); }, u"abc", "-1,-1 caret 3"},
      {"half-width kana are single bytes", 0, [](EditCtrl& t) { t.Type(u"ｶﾅ"); }, u"ｶﾅ", "-1,-1 caret 2"},
      {"Backspace", 0, [](EditCtrl& t) { t.Type(u"abc"), t.Tap(VK_BACK, "\b"); }, u"ab", "-1,-1 caret 2"},
      {"Left twice, then type", 0,
       [](EditCtrl& t) { t.Type(u"abc"), t.Tap(VK_LEFT), t.Tap(VK_LEFT), t.Type(u"X"); }, u"aXbc",
       "-1,-1 caret 2"},
      {"Home, Delete", 0, [](EditCtrl& t) { t.Type(u"abc"), t.Tap(VK_HOME), t.Tap(VK_DELETE); }, u"bc",
       "-1,-1 caret 0"},
      {"End after Home", 0, [](EditCtrl& t) { t.Type(u"abc"), t.Tap(VK_HOME), t.Tap(VK_END); }, u"abc",
       "-1,-1 caret 3"},
      {"Shift+Home from 5 selects 0..5, caret 0", 0,
       [](EditCtrl& t) { t.Type(u"hello"), t.Chord(VK_SHIFT, VK_HOME); }, u"hello", "5,0 caret 0"},
      {"Shift+Left at 0 selects nothing", 0,
       [](EditCtrl& t) { t.Type(u"hi"), t.Tap(VK_HOME), t.Chord(VK_SHIFT, VK_LEFT); }, u"hi",
       "-1,-1 caret 0"},
      {"Shift+Left twice, Shift+Right", 0,
       [](EditCtrl& t) {
         // The caret goes 5, 4, 3 and back to 4, while the selection's start stays at 5.
         t.Type(u"hello");
         t.Chord(VK_SHIFT, VK_LEFT), t.Chord(VK_SHIFT, VK_LEFT), t.Chord(VK_SHIFT, VK_RIGHT);
       },
       u"hello", "5,4 caret 4"},
      {"Left clears a selection and keeps the caret", 0,
       [](EditCtrl& t) { t.Type(u"hello"), t.Chord(VK_SHIFT, VK_LEFT), t.Tap(VK_LEFT); }, u"hello",
       "-1,-1 caret 4"},
      {"typing over a selection", 0,
       [](EditCtrl& t) { t.Type(u"hello"), t.Chord(VK_SHIFT, VK_HOME), t.Type(u"J"); }, u"J",
       "-1,-1 caret 1"},
      {"Backspace deletes a selection", 0,
       [](EditCtrl& t) {
         // The selection 5..3 covers "lo". Backspace removes just that, not also the "l" before
         // it.
         t.Type(u"hello"), t.Chord(VK_SHIFT, VK_LEFT), t.Chord(VK_SHIFT, VK_LEFT), t.Tap(VK_BACK, "\b");
       },
       u"hel", "-1,-1 caret 3"},
      {"digits only", GWES_EX_DIGITONLY, [](EditCtrl& t) { t.Type(u"a7b8"); }, u"78", "-1,-1 caret 2"},
      {"letters only", GWES_EX_ALPHAONLY, [](EditCtrl& t) { t.Type(u"a7Z-"); }, u"aZ", "-1,-1 caret 2"},
      {"both filters accept nothing", GWES_EX_ALPHAONLY | GWES_EX_DIGITONLY,
       [](EditCtrl& t) { t.Type(u"a7"); }, u"", "-1,-1 caret 0"},
      {"password keeps the real text", kPassword, [](EditCtrl& t) { t.Type(u"pw1"); }, u"pw1",
       "-1,-1 caret 3"},
      {"limit 6: the sixth character is refused", 0,
       [](EditCtrl& t) { t.m_edit.SetLimitText(6), t.Type(u"abcdefg"); }, u"abcde", "-1,-1 caret 5"},
      {"full box: typing over its last character", 0,
       [](EditCtrl& t) {
         // Limit 6 admits five characters, so the box is full. The selected "e" has to give up its
         // place before "Z" is checked for room, or "Z" would be refused.
         t.m_edit.SetLimitText(6), t.Type(u"abcde"), t.Chord(VK_SHIFT, VK_LEFT), t.Type(u"Z");
       },
       u"abcdZ", "-1,-1 caret 5"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.input);
    // A new fixture for each row, so that no text, limit or style carries over to the next.
    EditCtrl t;
    t.SetUp();
    t.Make(row.exStyle);
    row.script(t);
    EXPECT_EQ(qvk::NToString(t.Text()), qvk::NToString(row.text));
    EXPECT_EQ(t.Sel(), row.selection);
    // The length counts characters, not code page bytes or pixels, and agrees with the stored text
    // in a password box too.
    EXPECT_EQ(t.m_edit.GetWindowTextLength(), static_cast<int>(row.text.size()));
    // Typing, caret moves and refused characters are not reported to the owner.
    EXPECT_TRUE(t.m_notes.empty());
    // Called by hand, since gtest does not run this local fixture. Without it the hook would keep
    // a pointer to the dead t.
    t.TearDown();
  }
}

// Code page 932 has no characters outside the basic plane, so only the program's own text holds such pairs.
TEST_F(EditCtrl, PairsOutsideTheBasicPlaneAreNeverSplit) {
  Make();
  // The last character takes two UTF-16 units, so the text is four units long and the caret lands
  // at 4.
  m_edit.SetEditText(u"ab𠮷");
  EXPECT_EQ(m_edit.GetCaret(), 4);
  Tap(VK_LEFT);
  EXPECT_EQ(m_edit.GetCaret(), 2);
  Chord(VK_SHIFT, VK_RIGHT);
  EXPECT_EQ(Sel(), "2,4 caret 4");
  // Right only drops the selection and leaves the caret at 4. Backspace then has no selection to
  // delete and must take both units of the pair.
  Tap(VK_RIGHT);
  Tap(VK_BACK, "\b");
  EXPECT_EQ(Text(), u"ab");
  m_edit.SetEditText(u"ab𠮷");
  Tap(VK_HOME);
  Tap(VK_RIGHT);
  Tap(VK_RIGHT);
  // The caret stands at 2, before the pair, so Delete has to remove the two units after it.
  Tap(VK_DELETE);
  EXPECT_EQ(Text(), u"ab");
  // Cuts at a limit keep a pair whole or leave it out.
  m_edit.SetEditText(u"xyz𠮷");
  m_edit.SetLimitText(6);  // five units fit
  EXPECT_EQ(Text(), u"xyz𠮷");
  // Four units fit now. "xyz" uses three and the pair needs two, so the cut falls before it and
  // one unit stays unused.
  m_edit.SetLimitText(5);
  EXPECT_EQ(Text(), u"xyz");
  // One unit, the pair and "y" make four; "z" is dropped.
  m_edit.SetEditText(u"x𠮷yz");
  EXPECT_EQ(Text(), u"x𠮷y");
  m_edit.SetEditText(u"xyz𠮷");
  EXPECT_EQ(Text(), u"xyz");
}

TEST_F(EditCtrl, SelectionsNeverReachPastTheText) {
  Make();
  m_edit.SetEditText(u"abc");
  // The rows run in order on one edit: the row starting at 7 expects the caret at 2 that the rows
  // before it left.
  const struct {
    int start, end;
    const char* sel;
  } rows[] = {
      {1, 99, "1,3 caret 3"},                             // the end is held at the text's end
      {1, -1, "1,3 caret 3"},                             // -1: to the end
      {2, 2, "-1,-1 caret 2"}, {-1, 2, "-1,-1 caret 2"},  // cleared, the caret stays
      {7, 1, "-1,-1 caret 2"},                            // a start past the text changes nothing
      {3, 0, "3,0 caret 0"},
  };
  for (const auto& row : rows) {
    m_edit.SetSel(row.start, row.end);
    EXPECT_EQ(Sel(), row.sel) << row.start << "," << row.end;
  }
  // The end is held at 3, so "bc" is selected; copying leaves it selected, and "Q" then replaces
  // it.
  m_edit.SetSel(1, 99);
  Chord(VK_CONTROL, 'C');
  EXPECT_EQ(layer::headless::ClipboardText(), "bc");
  Type(u"Q");
  EXPECT_EQ(Text(), u"aQ");
}

TEST_F(EditCtrl, DefaultLimitTakes255Characters) {
  Make();
  // The limit is one more than the number of characters the box takes.
  EXPECT_EQ(m_edit.GetLimit(), 256);
  m_edit.SetEditText(std::u16string(300, u'x').c_str());
  EXPECT_EQ(Text().size(), 255u);
  m_edit.SetEditText(std::u16string(254, u'x').c_str());
  // One place is left after 254 characters: "y" fills it and "z" is refused.
  Type(u"yz");
  EXPECT_EQ(Text(), std::u16string(254, u'x') + u"y");
}

TEST_F(EditCtrl, PasswordShowsAndCopiesStars) {
  Make(GWES_EX_PASSWORD);
  Type(u"secret");
  EXPECT_EQ(m_edit.GetDisplay(), u"******");
  Chord(VK_SHIFT, VK_HOME);
  Chord(VK_CONTROL, 'C');
  // Copying a password gives what is displayed, so the typed text does not reach the clipboard.
  EXPECT_EQ(layer::headless::ClipboardText(), "******");
  EXPECT_EQ(Text(), u"secret");
}

TEST_F(EditCtrl, ClipboardCopyCutAndPasteInCodePage932) {
  Make();
  Type(u"hello");
  Chord(VK_SHIFT, VK_LEFT);
  Chord(VK_SHIFT, VK_LEFT);
  Chord(VK_CONTROL, 'C');
  EXPECT_EQ(layer::headless::ClipboardText(), "lo");
  // Copy kept the selection, so the cut works on the same "lo".
  Chord(VK_CONTROL, 'X');
  EXPECT_EQ(Text(), u"hel");
  EXPECT_EQ(layer::headless::ClipboardText(), "lo");
  // Control characters become spaces; double-byte characters arrive whole.
  layer::headless::SetClipboardText("a\tb" + qvk::NToString(u"漢字"));
  Chord(VK_CONTROL, 'V');
  EXPECT_EQ(Text(), u"hela b漢字");
  // The paste went in at 3 and added six characters: "a", a space, "b" and two kanji, with the tab
  // counted as the space.
  EXPECT_EQ(m_edit.GetCaret(), 8);
  // A paste is cut to the room left.
  m_edit.SetLimitText(11);
  layer::headless::SetClipboardText(qvk::NToString(u"日本語"));
  // Limit 11 admits ten characters and eight are there, so two of the three kanji fit.
  Chord(VK_CONTROL, 'V');
  EXPECT_EQ(Text(), u"hela b漢字日本");
  // Without Ctrl, V is only a key.
  Tap('V');
  EXPECT_EQ(Text(), u"hela b漢字日本");
}

TEST_F(EditCtrl, CompositionIsCommittedAtTheCaretWithTheWindowBesideIt) {
  Make();
  Type(u"ab");
  Tap(VK_LEFT);
  Commit({u"か", u"かん", u"かんじ"}, u"漢字");
  EXPECT_EQ(Text(), u"a漢字b");
  EXPECT_EQ(m_edit.GetCaret(), 3);
  // The composition window went to the caret when the composition began (after "a"),
  // then after the result (after "a漢字").
  EXPECT_EQ(layer::headless::CompositionPoint().x, kTextLeft + kHalfCell + 2 * kFullCell);
  EXPECT_EQ(layer::headless::CompositionPoint().y, 112);
  // History keys wait while a composition runs.
  layer::headless::Compose(Window(), u"に");
  Tap(VK_UP);
  EXPECT_TRUE(m_notes.empty());
  layer::headless::CommitComposition(Window(), u"二");
  Tap(VK_UP);
  EXPECT_EQ(m_notes, (std::vector<std::string>{"34 0 0 E"}));
  EXPECT_EQ(Text(), u"a漢字二b");
}

TEST_F(EditCtrl, CompositionResultIsCutToTheRoomLeft) {
  Make();
  // Seven characters fit. "ab" takes two, so the first five kana of the result are kept.
  m_edit.SetLimitText(8);
  Type(u"ab");
  Commit({u"あいうえおかきくけこ"}, u"あいうえおかきくけこ");
  EXPECT_EQ(Text(), u"abあいうえお");
}

TEST_F(EditCtrl, DigitsOnlyBoxClosesTheInputMethodAgain) {
  Make(GWES_EX_DIGITONLY);
  m_ime.Activate(true, true, true);  // the player switches it on
  EXPECT_FALSE(m_ime.IsOpen());
  EXPECT_FALSE(m_edit.IsIMEOpen());
}

TEST_F(EditCtrl, OwnerHearsOfEnterEscTabHistoryAndFocusLoss) {
  Make();
  Type(u"abc");
  layer::headless::Key(Window(), VK_RETURN, true);
  // The second press without a release between them must not add a second "31" note.
  layer::headless::Key(Window(), VK_RETURN, true);  // held: a repeat
  layer::headless::Key(Window(), VK_RETURN, false);
  InputWindow::Pump();
  Tap(VK_ESCAPE);
  Tap(VK_TAB);
  Chord(VK_SHIFT, VK_TAB);
  Tap(VK_UP);
  Tap(VK_DOWN);
  Ui().SetFocus(nullptr);
  Tap(VK_RETURN);  // not editing any more
  // Enter and Esc carry the text length 3. Tab and the focus loss name no sender, and the second
  // Tab carries 16 because Shift was held.
  const std::vector<std::string> expected = {"31 3 0 E", "32 3 0 E", "33 0 0 0", "33 16 0 0",
                                             "34 0 0 E", "35 0 0 E", "38 0 0 0"};
  EXPECT_EQ(m_notes, expected);
  EXPECT_FALSE(m_edit.IsEditing());
}

TEST_F(EditCtrl, CompletionIsShownThenAcceptedByEnterWithoutANotification) {
  Make();
  auto complement = qvk::TNref_ptr<qvk::CNTextComplement>(new qvk::CNTextComplement);
  complement->AddWord(u"hello", 0);
  m_edit.SetComplement(complement);
  Type(u"say he");
  layer::headless::Key(Window(), VK_CONTROL, true);
  InputWindow::Pump();
  // With Ctrl held, the space asks for a completion and is not inserted. Only "he", the word
  // before the caret, is matched, and the completion holds just the missing rest.
  Tap(VK_SPACE, " ");
  layer::headless::Key(Window(), VK_CONTROL, false);
  InputWindow::Pump();
  EXPECT_EQ(m_edit.GetCompletion(), u"llo");
  EXPECT_EQ(Text(), u"say he");
  // A shown completion uses up this Enter, so the owner gets no "31".
  Tap(VK_RETURN);
  EXPECT_EQ(Text(), u"say hello");
  EXPECT_TRUE(m_edit.GetCompletion().empty());
  EXPECT_TRUE(m_notes.empty());
}

TEST_F(EditCtrl, MouseSetsTheCaretAndDragsASelection) {
  Make();
  Type(u"abcdef");
  // The first character whose right edge lies past the point: 2 (right edge 136) for x = 131.
  Press({131, kTextY});
  EXPECT_EQ(Sel(), "-1,-1 caret 2");
  // x = 145 lies in the character from 144 to 152, number 4. The start stays at 2, where the press
  // put it.
  FrameAt({kTextLeft + 4 * kHalfCell + 1, kTextY});
  EXPECT_EQ(Sel(), "2,4 caret 4");
  FrameAt({400, kTextY});  // held past the area: its last pixel
  EXPECT_EQ(Sel(), "2,6 caret 6");
  Release({400, kTextY});
  EXPECT_EQ(Ui().GetCapture(), nullptr);
  // Outside the text area a press is not the edit's.
  Press({111, kTextY});
  EXPECT_EQ(Sel(), "2,6 caret 6");
  Release({111, kTextY});
}

TEST_F(EditCtrl, ScrollingKeepsTheCaretInView) {
  Make();
  Type(std::u16string(30, u'a'));  // 240 pixels in 196
  // 240 - 196 = 44 pixels do not fit. Five characters would free 40, so six are scrolled out.
  EXPECT_EQ(m_edit.GetFirstVisible(), 6);
  Tap(VK_HOME);
  EXPECT_EQ(m_edit.GetFirstVisible(), 0);
  m_edit.Clear();
  for (int i = 0; i < 13; ++i) Commit({u"かん"}, u"漢");  // 208 pixels
  // 208 - 196 = 12 pixels too many, and one full cell of 16 covers them.
  EXPECT_EQ(m_edit.GetFirstVisible(), 1);
}

TEST_F(EditCtrl, FocusMovesOnlyToAnotherEditUnlessNoQueryIsSet) {
  Make();
  CGWEditCtrl other;
  ASSERT_TRUE(other.Create(&Ui(), nullptr, 10, 40, 200, 20, GWS_VISIBLE, 0, &m_owner, nullptr, 5, 0, 0));
  Ui().m_bFocusNoQuery = false;
  // The owner is not an edit, so the focus may not go to it while the flag is off; the other edit
  // and no window at all are accepted.
  EXPECT_EQ(m_edit.QueryKillFocus(&m_owner), GW_RESULT_FAIL);
  EXPECT_EQ(m_edit.QueryKillFocus(&other), GW_RESULT_HANDLED);
  EXPECT_EQ(m_edit.QueryKillFocus(nullptr), GW_RESULT_HANDLED);
  Ui().m_bFocusNoQuery = true;
  EXPECT_EQ(m_edit.QueryKillFocus(&m_owner), GW_RESULT_HANDLED);
  Ui().SetFocus(&other);
  EXPECT_FALSE(m_edit.IsEditing());
  EXPECT_TRUE(other.IsEditing());
  Type(u"x");
  EXPECT_EQ(other.CGWTextEditBox::GetText(), std::u16string(u"x"));
  EXPECT_EQ(Text(), u"");
  // The local edit dies at the end of this test, before TearDown, so the UI has to let go of its
  // windows here.
  Ui().Term();
}

}  // namespace
