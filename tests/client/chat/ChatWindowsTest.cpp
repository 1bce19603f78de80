// The chat-window manager and its chat windows on a headless UI: the three
// windows as made, the last 100 lines fanned out to the visible windows and
// refilled into a window that is shown, the last visible window kept, and
// the typed-line ring of the input line.
#include <gtest/gtest.h>

#include "../ui/UiTestWindows.h"
#include "CGWChat.h"
#include "CGWChatWndManager.h"

#include <string>

namespace {

// Follows lines through the manager in both directions. Incoming lines enter a shared history and
// the logs of the visible windows; a hidden window gets nothing until it is shown and then
// refilled from that history. Submitted input goes into a typed-line ring held by the manager,
// which Recall walks through. Numbered text makes it plain which line was dropped when either
// store is full.
std::u16string Numbered(int i) {
  std::u16string s = u"line ";
  for (char c : std::to_string(i)) s.push_back(static_cast<char16_t>(c));
  return s;
}

class ChatWindowsTest : public ::testing::Test, public uitest::UiFixture {
 protected:
  void SetUp() override { ASSERT_TRUE(manager.CreateWindows(&Ui())); }
  // Windows count from 1, log lines from 0 with the oldest first.
  std::u16string LogLine(int n, int i) { return manager.GetWindow(n)->GetLog().GetLine(i).m_strText; }
  int LogCount(int n) { return manager.GetWindow(n)->GetLog().GetLineCount(); }
  // Goes through the input field and Submit, so the ring is fed just as by a user's entry.
  void Type(CGWChat* pChat, const std::u16string& text) {
    pChat->GetInput().SetEditText(text.c_str());
    pChat->Submit();
  }

  CGWChatWndManager manager;
};

TEST_F(ChatWindowsTest, ThreeWindowsFirstShown) {
  for (int n = 1; n <= 3; ++n) {
    CGWChat* pChat = manager.GetWindow(n);
    ASSERT_NE(pChat, nullptr);
    EXPECT_EQ(pChat->GetID(), 45u + static_cast<uint32_t>(n));
    EXPECT_EQ(pChat->GetMode(), CGWChat::kModeSay);
    EXPECT_EQ(pChat->GetChatKind(), 1);
    EXPECT_EQ(manager.IsWindowVisible(n), n == 1);
  }
  EXPECT_EQ(manager.CountVisible(), 1);
  EXPECT_EQ(manager.GetCurrentWindow(), manager.GetWindow(1));
}

TEST_F(ChatWindowsTest, LinesGoToVisibleWindowsAndHistory) {
  manager.AddLine(1, 0, 0, u"hello", 0xFF112233);
  EXPECT_EQ(LogCount(1), 1);
  EXPECT_EQ(LogLine(1, 0), u"hello");
  EXPECT_EQ(LogCount(2), 0);
  manager.ShowWindow(2, false, true);  // refilled as it is shown
  EXPECT_EQ(LogCount(2), 1);
  manager.AddLine(2, 0, 0, u"two", 0xFF112233);
  EXPECT_EQ(LogCount(1), 2);
  // One line from the refill and one new: the refill must not leave the first line in twice.
  EXPECT_EQ(LogCount(2), 2);
}

TEST_F(ChatWindowsTest, HistoryKeepsTheLast100) {
  for (int i = 1; i <= 101; ++i) manager.AddLine(1, 0, 0, Numbered(i).c_str(), 0xFFFFFFFF);
  ASSERT_EQ(manager.GetHistory().size(), 100u);
  EXPECT_EQ(manager.GetHistory().front().strText, u"line 2");
  // With true as second argument ShowWindow toggles and the third is not used; with false the
  // third gives the state wanted. Window 3 was hidden, so this shows it.
  manager.ShowWindow(3, true, false);
  ASSERT_EQ(LogCount(3), 100);
  EXPECT_EQ(LogLine(3, 0), u"line 2");
  EXPECT_EQ(LogLine(3, 99), u"line 101");
}

TEST_F(ChatWindowsTest, TheLastVisibleWindowStays) {
  // Neither a toggle nor a plain hide may close the last visible window. Once window 2 is shown,
  // the same toggle hides window 1, and window 2 is then the current one.
  manager.ShowWindow(1, true, false);
  EXPECT_TRUE(manager.IsWindowVisible(1));
  manager.ShowWindow(1, false, false);
  EXPECT_TRUE(manager.IsWindowVisible(1));
  manager.ShowWindow(2, true, false);
  manager.ShowWindow(1, true, false);
  EXPECT_FALSE(manager.IsWindowVisible(1));
  EXPECT_EQ(manager.GetCurrentWindow(), manager.GetWindow(2));
  manager.ShowWindow(7, true, false);  // no such window
  EXPECT_EQ(manager.CountVisible(), 1);
}

TEST_F(ChatWindowsTest, TypedLinesAreRecalled) {
  CGWChat* pChat = manager.GetWindow(1);
  Type(pChat, u"");
  EXPECT_EQ(manager.GetTypedCount(), 0u);
  Type(pChat, u"first");
  Type(pChat, u"second");
  Type(pChat, u"second");
  // Four submits leave two entries: an empty line is not stored, nor is a line equal to the one
  // before it.
  EXPECT_EQ(manager.GetTypedCount(), 2u);
  EXPECT_EQ(std::u16string(pChat->GetInput().CGWTextEditBox::GetText()), u"");
  pChat->Recall(1);
  EXPECT_EQ(std::u16string(pChat->GetInput().CGWTextEditBox::GetText()), u"second");
  pChat->Recall(1);
  pChat->Recall(1);  // stays at the oldest
  EXPECT_EQ(std::u16string(pChat->GetInput().CGWTextEditBox::GetText()), u"first");
  // From the oldest, one step back gives "second", and the next goes past the newest entry and
  // leaves the field empty.
  pChat->Recall(-1);
  pChat->Recall(-1);
  EXPECT_EQ(std::u16string(pChat->GetInput().CGWTextEditBox::GetText()), u"");
}

TEST_F(ChatWindowsTest, TypedRingKeepsThirty) {
  for (int i = 0; i < 31; ++i) manager.AddTypedLine(Numbered(i).c_str());
  EXPECT_EQ(manager.GetTypedCount(), 30u);
  EXPECT_EQ(std::u16string(manager.GetTypedLine(0)), u"line 30");
  EXPECT_EQ(std::u16string(manager.GetTypedLine(29)), u"line 1");
  EXPECT_EQ(manager.GetTypedLine(30), nullptr);
}

TEST_F(ChatWindowsTest, WhisperModeShowsTheTarget) {
  CGWChat* pChat = manager.GetWindow(1);
  EXPECT_EQ(pChat->GetNameInput().GetStyle() & GWS_VISIBLE, 0u);
  pChat->SetMode(CGWChat::kModeWhisper);
  EXPECT_EQ(pChat->GetChatKind(), 2);
  EXPECT_NE(pChat->GetNameInput().GetStyle() & GWS_VISIBLE, 0u);
  // The target is kept where the user can see and edit it: SetTarget puts the name in the name
  // field.
  pChat->SetTarget(u"Bob");
  EXPECT_EQ(std::u16string(pChat->GetNameInput().CGWTextEditBox::GetText()), u"Bob");
}

}  // namespace
