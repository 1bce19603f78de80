// The input method of the main window: a scripted composition reaches the
// callbacks in the Windows message order, the mode marks follow the open
// state, conversion mode and kana lock, and what the window may handle.
#include "Win_CWindowsIme.h"

#include "Bas_GNStr.h"
#include "InputWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Global because the callbacks are plain functions without an object; SetUp empties it for each
// test.
std::vector<std::string> g_events;

std::string Utf8(const char16_t* text, int32_t length) {
  // One UTF-16 unit needs at most three bytes in UTF-8, as a surrogate pair takes four for two
  // units. The string is then cut to the count written, which is 0 for an empty text.
  std::string out(static_cast<size_t>(length) * 3, '\0');
  out.resize(static_cast<size_t>(WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(),
                                                     static_cast<int>(out.size()), nullptr, nullptr)));
  return out;
}

void OnState(int32_t event, uintptr_t user) {
  // Logs the user value too, which shows that the one stored beside the function comes back with
  // the call.
  g_events.push_back("state " + std::to_string(event) + " user " + std::to_string(user));
}
void OnUI(int32_t kind, bool shown, uintptr_t) {
  g_events.push_back("ui " + std::to_string(kind) + (shown ? " shown" : " hidden"));
}
void OnResult(const char16_t* text, int32_t length, uintptr_t) {
  g_events.push_back("result " + Utf8(text, length));
}
void OnComposition(const char16_t* text, int32_t length, const uint8_t* attr, int32_t nAttr, const uint8_t*,
                   int32_t nClause, uintptr_t) {
  std::string attrs;
  // One digit for each attribute byte, so the number of digits is the number of characters in the
  // composition.
  for (int32_t i = 0; i < nAttr; ++i) attrs += std::to_string(attr[i]);
  g_events.push_back("composition " + Utf8(text, length) + " attr " + attrs + " clause " +
                     std::to_string(nClause));
}
void OnChar(char16_t wch, uint32_t repeat, LPARAM lParam, uintptr_t) {
  g_events.push_back("char " + std::to_string(wch) + " " + std::to_string(repeat) + " " +
                     std::to_string(lParam));
}

class WindowsImeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_events.clear();
    // Puts the input method in front of the window's own handling. Messages are noted before
    // MsgProc runs, so those it swallows are counted as well.
    InputWindow::CurrentHook() = [this](HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
      if (uMsg == WM_IME_STARTCOMPOSITION || uMsg == WM_IME_COMPOSITION || uMsg == WM_IME_ENDCOMPOSITION ||
          uMsg == WM_CHAR)
        seen_.push_back(uMsg);
      LRESULT result = 0;
      return ime_.MsgProc(hWnd, uMsg, wParam, lParam, &result);
    };
    ime_.Attach(window_.Handle());
    ime_.SetContextMode(2, true);
  }
  // The hook captures this fixture and must be gone before the fixture is destroyed.
  void TearDown() override { InputWindow::CurrentHook() = nullptr; }

  // The mode mark as UTF-16.
  std::u16string Mark() const { return qvk::NToWString(ime_.GetModeMark()); }

  // Declared before ime_ and therefore destroyed after it, so the input method still has a living
  // window when it goes.
  InputWindow window_;
  qvk::CNWindowsIME ime_;
  std::vector<UINT> seen_;
};

TEST_F(WindowsImeTest, ACompositionReachesTheCallbacksInMessageOrder) {
  ime_.m_State = {OnState, 7};
  ime_.m_UI = {OnUI, 0};
  ime_.m_Result = {OnResult, 0};
  ime_.m_Composition = {OnComposition, 0};
  ime_.Activate(true, true, true);
  EXPECT_TRUE(ime_.IsOpen());
  EXPECT_EQ(g_events, std::vector<std::string>{"state 3 user 7"});
  // Leaves out the event from opening, so that the list below starts with the composition.
  g_events.clear();

  layer::headless::Compose(window_.Handle(), u"かん");
  layer::headless::Compose(window_.Handle(), u"かんじ");
  layer::headless::CommitComposition(window_.Handle(), u"漢字");
  InputWindow::Pump();
  // Two compositions and one commit. The clause size is in bytes: 8 is one clause, a start and an
  // end offset of 32 bits each. The commit gives its result first and then an empty composition,
  // with two spaces where the text would be, before the end is reported.
  const std::vector<std::string> expected = {
      "state 1 user 7",
      "ui 2 shown",
      "composition かん attr 00 clause 8",
      "composition かんじ attr 000 clause 8",
      "result 漢字",
      "composition  attr  clause 0",
      "state 2 user 7",
      "ui 2 hidden",
  };
  EXPECT_EQ(g_events, expected);
  // Only the first Compose starts a composition. The three WM_IME_COMPOSITION messages are the two
  // updates and the commit.
  EXPECT_EQ(seen_, (std::vector<UINT>{WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION, WM_IME_COMPOSITION,
                                      WM_IME_COMPOSITION, WM_IME_ENDCOMPOSITION}));
  EXPECT_FALSE(ime_.IsComposing());
  EXPECT_EQ(Mark(), u"[あ]");
}

TEST_F(WindowsImeTest, WithoutCallbacksTheResultIsTypedOnceThroughTheWindow) {
  ime_.Activate(true, true, true);
  // No state callback: the start is swallowed, and so is the result, which
  // must not reach DefWindowProcA and come back as characters.
  layer::headless::CommitComposition(window_.Handle(), u"字");
  InputWindow::Pump();
  EXPECT_EQ(std::count(seen_.begin(), seen_.end(), UINT{WM_CHAR}), 0);

  // Once the field lets go of the context, the text arrives as characters.
  ime_.m_Char = {OnChar, 0};
  ime_.AssociateContext(false);
  EXPECT_FALSE(ime_.HasContext());
  layer::headless::CommitComposition(window_.Handle(), u"A字");
  InputWindow::Pump();
  // The characters arrive as bytes of the code page: one for A and two for 字, hence three WM_CHAR
  // messages.
  const std::string bytes = qvk::NToString(u"A字");
  ASSERT_EQ(bytes.size(), 3u);
  EXPECT_EQ(std::count(seen_.begin(), seen_.end(), UINT{WM_CHAR}), 3);
  // Only the first event is compared, because the two after it would be the halves of a single
  // character. 65 is A, with a repeat count and an lParam of 1.
  EXPECT_EQ(g_events.front(), "char 65 1 1");
}

TEST_F(WindowsImeTest, ModeMarksFollowOpenStateConversionAndKana) {
  // Activated but not open, so the mark does not depend on the conversion mode but on the kana
  // lock, which the key press below switches on.
  ime_.Activate(true, false, true);
  ime_.UpdateStatus(window_.Handle(), nullptr);
  EXPECT_EQ(Mark(), u"[EN]");
  layer::headless::Key(window_.Handle(), VK_KANA, true);
  layer::headless::Key(window_.Handle(), VK_KANA, false);
  InputWindow::Pump();
  EXPECT_EQ(Mark(), u"[ｶﾅ]");

  HIMC context = ImmGetContext(window_.Handle());
  ime_.Activate(true, true, true);
  // The order counts. The last row has no mark of its own and expects the one left by the row
  // before it, so it would fail in another place.
  const std::pair<DWORD, std::u16string> modes[] = {
      {IME_CMODE_NATIVE | IME_CMODE_FULLSHAPE, u"[あ]"},
      {IME_CMODE_NATIVE | IME_CMODE_KATAKANA | IME_CMODE_FULLSHAPE | IME_CMODE_ROMAN, u"[ア]"},
      {IME_CMODE_FULLSHAPE, u"[全]"},
      {IME_CMODE_NATIVE | IME_CMODE_KATAKANA, u"[全]"},  // half shape leaves the mark
  };
  for (const auto& [mode, mark] : modes) {
    // There is no pump between the change and the checks, so the mark has to be updated within
    // this call.
    ImmSetConversionStatus(context, mode, 0);
    EXPECT_EQ(Mark(), mark) << mode;
    EXPECT_EQ(ime_.GetConversionMode(), mode);
  }
  ImmReleaseContext(window_.Handle(), context);
  EXPECT_EQ(ime_.GetLanguageIndex(), 2);
  EXPECT_EQ(ime_.GetCodePage(), 932u);
  EXPECT_EQ(qvk::NToWString(ime_.GetFontName()), u"ＭＳ Ｐゴシック");
}

TEST_F(WindowsImeTest, DeactivateRemembersTheOpenStateForTheNextField) {
  ime_.m_State = {OnState, 0};
  ime_.Activate(true, true, true);
  layer::headless::Compose(window_.Handle(), u"か");
  InputWindow::Pump();
  ASSERT_TRUE(ime_.IsComposing());
  g_events.clear();
  ime_.Deactivate();
  EXPECT_FALSE(ime_.IsOpen());
  EXPECT_FALSE(ime_.IsComposing());
  // The running composition is ended first, and only then is the closing reported.
  EXPECT_EQ(g_events, (std::vector<std::string>{"state 2 user 0", "state 4 user 0"}));
  EXPECT_EQ(layer::headless::CompositionCancels(), 1);
  // Asks for no open state in its second argument and gets one all the same: with false as the
  // first argument, the state from before Deactivate is restored.
  ime_.Activate(false, false, true);
  EXPECT_TRUE(ime_.IsOpen());
}

TEST_F(WindowsImeTest, NotificationsAndSetContextDependOnTheContextMode) {
  ime_.m_UI = {OnUI, 0};
  LRESULT result = 0;
  const HWND hWnd = window_.Handle();
  // In the mode from SetUp, MsgProc returns false for these, which leaves them to the window, but
  // the callback is told.
  EXPECT_FALSE(ime_.MsgProc(hWnd, WM_IME_NOTIFY, IMN_OPENSTATUSWINDOW, 0, &result));
  EXPECT_FALSE(ime_.MsgProc(hWnd, WM_IME_NOTIFY, IMN_OPENCANDIDATE, 0, &result));
  EXPECT_FALSE(ime_.MsgProc(hWnd, WM_IME_NOTIFY, IMN_CHANGECANDIDATE, 0, &result));
  EXPECT_EQ(ime_.GetCandidateCount(), 0);  // no candidate lists here
  EXPECT_FALSE(ime_.MsgProc(hWnd, WM_IME_NOTIFY, IMN_CLOSECANDIDATE, 0, &result));
  EXPECT_FALSE(ime_.MsgProc(hWnd, WM_IME_SETCONTEXT, 1, 0, &result));
  // Four notifications give three events: opening and changing the candidates together report a
  // single shown.
  EXPECT_EQ(g_events, (std::vector<std::string>{"ui 1 shown", "ui 3 shown", "ui 3 hidden"}));

  // In this mode the context is still there, but notifications are held back from the window, and
  // the callback hears nothing of them.
  ime_.SetContextMode(0, true);
  EXPECT_TRUE(ime_.HasContext());
  g_events.clear();
  EXPECT_TRUE(ime_.MsgProc(hWnd, WM_IME_NOTIFY, IMN_CLOSESTATUSWINDOW, 0, &result));
  EXPECT_TRUE(ime_.MsgProc(hWnd, WM_IME_NOTIFY, IMN_GUIDELINE, 0, &result));
  // Only the activating form, with wParam 1, is held back; the deactivating one still goes to the
  // window.
  EXPECT_TRUE(ime_.MsgProc(hWnd, WM_IME_SETCONTEXT, 1, 0, &result));
  EXPECT_FALSE(ime_.MsgProc(hWnd, WM_IME_SETCONTEXT, 0, 0, &result));
  EXPECT_TRUE(g_events.empty());
}

TEST_F(WindowsImeTest, CharactersAndKeysReachTheirCallbacks) {
  ime_.m_Char = {OnChar, 0};
  LRESULT result = 0;
  EXPECT_FALSE(ime_.MsgProc(window_.Handle(), WM_CHAR, 0x41, 0x001E0001, &result));
  EXPECT_FALSE(ime_.MsgProc(window_.Handle(), WM_CHAR, 0x3042, 1, &result));
  // 0x001E0001 is 30 * 65536 + 1 = 1966081, and its low word is the repeat count 1. The second
  // call adds no event, as 0x3042 does not fit in a single byte.
  EXPECT_EQ(g_events, std::vector<std::string>{"char 65 1 1966081"});
}

TEST_F(WindowsImeTest, CaretMovesTheSystemCaretAndTheCompositionWindowAndDetachGivesTheContextBack) {
  // SetCaretPos moves the caret that the thread owns, so one has to exist first.
  ASSERT_TRUE(CreateCaret(window_.Handle(), nullptr, 1, 16));
  ime_.SetCaretPos(120, 45, true);
  POINT caret{};
  ASSERT_TRUE(GetCaretPos(&caret));
  EXPECT_EQ(caret.x, 120);
  EXPECT_EQ(caret.y, 45);
  EXPECT_EQ(layer::headless::CompositionPoint().x, 120);
  EXPECT_EQ(layer::headless::CompositionPoint().y, 45);
  DestroyCaret();
  // The context the object gave to the window, kept to compare after Detach.
  HIMC own = ImmGetContext(window_.Handle());
  ime_.Detach(window_.Handle());
  EXPECT_NE(ImmGetContext(window_.Handle()), own);
  // Destroying a context twice fails, so false here shows that Detach has already done it.
  EXPECT_FALSE(ImmDestroyContext(own));  // already destroyed
}

// The composition font is made at Attach from the layout's row (here the
// Japanese one), again for a name given, and handed to the context.
TEST_F(WindowsImeTest, TheCompositionFontFollowsTheLanguageOrTheNameGiven) {
  // Reads the font back from the window's context, which is what the input method would use, and
  // not from the object.
  const auto contextFont = [this] {
    LOGFONTA font{};
    HIMC context = ImmGetContext(window_.Handle());
    EXPECT_TRUE(ImmGetCompositionFontA(context, &font));
    ImmReleaseContext(window_.Handle(), context);
    return font;
  };
  ASSERT_NE(ime_.GetCompositionFont(), nullptr);
  // Null stands for the object's own font, made at Attach.
  ime_.SetCompositionFont(nullptr);
  LOGFONTA font = contextFont();
  EXPECT_EQ(qvk::NToWString(font.lfFaceName), u"ＭＳ Ｐゴシック");
  EXPECT_EQ(font.lfHeight, 16);
  EXPECT_EQ(font.lfWeight, 400);
  EXPECT_EQ(font.lfCharSet, 128);
  EXPECT_EQ(font.lfQuality, 0);
  EXPECT_EQ(font.lfPitchAndFamily, 1);

  // Kept only for the comparison; its font may be gone after the next call.
  HFONT before = ime_.GetCompositionFont();
  ime_.SetLanguageFont(nullptr, "IPAGothic");
  EXPECT_NE(ime_.GetCompositionFont(), before);
  ime_.SetCompositionFont(nullptr);
  font = contextFont();
  EXPECT_STREQ(font.lfFaceName, "IPAGothic");
  EXPECT_EQ(font.lfCharSet, 128);  // the language's charset stays

  // A font from the caller goes to the context as it is, with its own name and its height of -20.
  // The caller keeps it and has to delete it, as is done below.
  HFONT own = CreateFontA(-20, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, "Own");
  ime_.SetCompositionFont(own);
  font = contextFont();
  EXPECT_STREQ(font.lfFaceName, "Own");
  EXPECT_EQ(font.lfHeight, -20);
  DeleteObject(own);
}

TEST_F(WindowsImeTest, WithoutAWindowFontAndCaretChangeNothing) {
  // Never attached, so it has no window to act on. The caret must stay at 3 and not move to 50.
  qvk::CNWindowsIME detached;
  ASSERT_TRUE(CreateCaret(window_.Handle(), nullptr, 1, 16));
  ASSERT_TRUE(SetCaretPos(3, 4));
  detached.SetCaretPos(50, 60, false);
  detached.SetCompositionFont(nullptr);
  POINT caret{};
  ASSERT_TRUE(GetCaretPos(&caret));
  EXPECT_EQ(caret.x, 3);
  DestroyCaret();
}

TEST_F(WindowsImeTest, TheContextOfADestroyedWindowIsFreedAtDestruction) {
  HWND other = CreateWindowExA(0, "InputTestWindow", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                               nullptr, nullptr);
  ASSERT_NE(other, nullptr);
  HIMC own = nullptr;
  {
    // The inner block makes the object outlive its window. The destructor then has to free the
    // context without a window to take it back from.
    qvk::CNWindowsIME ime;
    ime.Attach(other);
    own = ImmGetContext(other);
    ASSERT_NE(own, nullptr);
    DestroyWindow(other);  // nobody passed WM_DESTROY on to the object
  }
  EXPECT_FALSE(ImmDestroyContext(own));  // already freed
}

}  // namespace
