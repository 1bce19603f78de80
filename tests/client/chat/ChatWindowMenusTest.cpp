// The chat window's menus, buttons and places: the mode menu, the whisper
// names (the ring rebuilt from both name lists by time, the menu, the
// recall keys stepping round it), the chat-window menu, the close and filter
// buttons of the only visible window, the whisper layout and locking.
#include <gtest/gtest.h>

#include "../ui/UiTestWindows.h"
#include "CGWChat.h"
#include "CGWChatWndManager.h"
#include "CGWMenu.h"
#include "CGWMenuItem.h"
#include "CGWMenuItemList.h"
#include "CNameHistory.h"

#include <string>
#include <vector>

namespace {

// Checks the menus by comparing whole item lists, and the layout by comparing rectangles relative
// to the client area of window 1. The manager stands alone here, without a game or an own
// character, so party chat, friends and the window's context menu are absent. Menu choices go
// through RunMenuCommand, which tells them apart by ID: low numbers are modes, 33 to 35 windows,
// and those from 64 names in the whisper ring. The manager holds that ring and the visibility of
// the windows, so a choice made in one window can change what the others show.
struct t_Item {
  uint32_t dwId;
  std::u16string text;
  uint32_t dwFlags;
  bool operator==(const t_Item&) const = default;
};

// As a vector the four edges can be compared and printed in one check.
std::vector<int> Edges(const RECT& rc) {
  return {int(rc.left), int(rc.top), int(rc.right), int(rc.bottom)};
}

std::vector<t_Item> Items(const CGWMenuItemList* pList) {
  std::vector<t_Item> items;
  // Just two flags are kept: 0x8 marks the current or visible choice, 0x20 a disabled one.
  for (const CGWMenuItem* pItem : pList->Items())
    items.push_back({pItem->m_dwID, pItem->m_szText, pItem->m_dwFlags & 0x28});
  return items;
}

class ChatWindowMenusTest : public ::testing::Test, public uitest::UiFixture {
 protected:
  void SetUp() override { ASSERT_TRUE(manager.CreateWindows(&Ui())); }
  CGWChat* Chat(int n) { return manager.GetWindow(n); }
  // Measured from window 1's client corner, so it fits children of that window alone.
  RECT ChildRect(CGWBase& child) {
    RECT rc;
    child.GetWindowRect(&rc);
    RECT client = Chat(1)->ClientRectScreen();
    return {rc.left - client.left, rc.top - client.top, rc.right - client.left, rc.bottom - client.top};
  }
  // Both lists are written newest first. Their order as arguments matters, since the partners win
  // a tie in time.
  void Names(std::initializer_list<std::pair<const char16_t*, uint32_t>> partners,
             std::initializer_list<std::pair<const char16_t*, uint32_t>> targets) {
    CNameHistory a, b;
    // Added oldest first, so the list holds the last added first.
    for (auto it = std::rbegin(partners); it != std::rend(partners); ++it) a.Add(it->first, it->second);
    for (auto it = std::rbegin(targets); it != std::rend(targets); ++it) b.Add(it->first, it->second);
    manager.RebuildWhisperNames(a, b);
  }
  std::vector<std::u16string> Ring() {
    std::vector<std::u16string> names;
    for (size_t i = 0; i < manager.GetWhisperCount(); ++i) names.push_back(manager.GetWhisperName(i));
    return names;
  }

  // As a member it is destroyed before the fixture's base classes, the UI fixture among them.
  CGWChatWndManager manager;
};

TEST_F(ChatWindowMenusTest, TheModeMenuOffersTheShownKindsInModeOrder) {
  CGWMenu menu;
  ASSERT_TRUE(menu.Create(&Ui()));
  Chat(1)->SetMode(CGWChat::kModeWhisper);
  Chat(1)->FillModeMenu(menu);
  // No party (no own actor) and never circle.
  EXPECT_EQ(Items(menu.GetItemList()),
            (std::vector<t_Item>{{2, u"セイ", 0}, {4, u"ウィスパー", 0x8}, {5, u"叫ぶ", 0}}));
  // The item ID is the mode number, which is not the chat kind: mode 5 is kind 3.
  Chat(1)->RunMenuCommand(5, 0);
  EXPECT_EQ(Chat(1)->GetMode(), CGWChat::kModeShout);
  EXPECT_EQ(Chat(1)->GetChatKind(), 3);
}

TEST_F(ChatWindowMenusTest, WhisperNamesMergeByTimeEachOnceNewestFirst) {
  // After b and C at 300, B at 200 is newer than a at 100 but is dropped, as names are compared
  // without regard to case. Then a and d follow.
  Names({{u"b", 300}, {u"a", 100}}, {{u"C", 300}, {u"B", 200}, {u"d", 50}});
  // The partner's head wins the tie at 300; "B" is "b" again.
  EXPECT_EQ(Ring(), (std::vector<std::u16string>{u"b", u"C", u"a", u"d"}));
  EXPECT_EQ(manager.GetWhisperName(4), nullptr);
  CNameHistory lots, none;
  for (uint32_t i = 0; i < 12; ++i) lots.Add(std::u16string(1, char16_t(u'a' + i)), i);
  manager.RebuildWhisperNames(lots, none);
  // Twelve names go in with times 0 to 11; the ring keeps ten, so it runs from l down to c.
  ASSERT_EQ(manager.GetWhisperCount(), 10u);
  EXPECT_EQ(std::u16string(manager.GetWhisperName(0)), u"l");
  // Times wrap: 5 ms after the wrap is newer than just before it.
  Names({{u"old", 0xFFFFFFF0u}}, {{u"new", 5}});
  // Going from 0xFFFFFFF0 to 5 is 21 ms forward in 32-bit arithmetic; a plain comparison would put
  // "old" first.
  EXPECT_EQ(Ring(), (std::vector<std::u16string>{u"new", u"old"}));
}

TEST_F(ChatWindowMenusTest, TheNameMenuAndTheRecallKeysGoRoundTheRing) {
  Names({{u"one", 3}, {u"two", 2}, {u"three", 1}}, {});
  CGWMenu menu;
  CGWMenu friends[3];
  ASSERT_TRUE(menu.Create(&Ui()));
  for (CGWMenu& sub : friends) ASSERT_TRUE(sub.Create(&Ui()));
  Chat(1)->FillWhisperMenu(menu, friends);
  const std::vector<t_Item> items = Items(menu.GetItemList());
  ASSERT_EQ(items.size(), 4u) << "without friends only the first friend menu";
  EXPECT_EQ(items[0].text, u"フレンド1");
  EXPECT_EQ(Items(friends[0].GetItemList()), (std::vector<t_Item>{{126, u"なし", 0}}));
  EXPECT_EQ((std::vector<t_Item>(items.begin() + 1, items.end())),
            (std::vector<t_Item>{{64, u"one", 0}, {65, u"two", 0}, {66, u"three", 0}}));
  // IDs count from 64 in ring order, so 65 is index 1.
  Chat(1)->RunMenuCommand(65, 0);
  EXPECT_EQ(std::u16string(Chat(1)->GetNameInput().CGWTextEditBox::GetText()), u"two");

  CGWChat* pChat = Chat(1);
  // The first step gives "one" although the menu has just put "two" in the field: choosing from
  // the menu does not move the stepping position. Past "three" it wraps to "one", and a step back
  // from there wraps to "three".
  const std::vector<std::pair<int, std::u16string>> steps = {{1, u"one"}, {1, u"two"},    {1, u"three"},
                                                             {1, u"one"}, {-1, u"three"}, {-1, u"two"}};
  for (const auto& [nStep, name] : steps) {
    pChat->StepWhisperName(nStep);
    EXPECT_EQ(std::u16string(pChat->GetNameInput().CGWTextEditBox::GetText()), name);
  }
}

TEST_F(ChatWindowMenusTest, TheWindowMenuKeepsTheLastVisibleWindow) {
  CGWMenu menu;
  ASSERT_TRUE(menu.Create(&Ui()));
  // Item IDs are this base plus the window number. RunMenuCommand takes 34 as window 2, so the
  // base here has to agree with it.
  manager.FillWindowMenu(menu, 32);
  EXPECT_EQ(Items(menu.GetItemList()), (std::vector<t_Item>{{33, u"チャットウィンドウ1", 0x28},
                                                            {34, u"チャットウィンドウ2", 0},
                                                            {35, u"チャットウィンドウ3", 0}}));
  Chat(1)->RunMenuCommand(34, 0x20);
  EXPECT_FALSE(manager.IsWindowVisible(2)) << "a disabled choice does nothing";
  Chat(1)->RunMenuCommand(34, 0);
  EXPECT_TRUE(manager.IsWindowVisible(2));
  CGWMenu again;
  ASSERT_TRUE(again.Create(&Ui()));
  manager.FillWindowMenu(again, 32);
  // With two windows visible, window 1 keeps its mark but may be closed again.
  EXPECT_EQ(Items(again.GetItemList())[0].dwFlags, 0x8u);
}

TEST_F(ChatWindowMenusTest, TheOnlyVisibleWindowHidesItsCloseButton) {
  // The buttons are laid out in OnUpdate, so it must run after each change of visibility before
  // they are checked.
  Chat(1)->OnUpdate();
  EXPECT_FALSE(Chat(1)->GetCloseButton().IsWindowVisible(false));
  const int nRight = Chat(1)->ClientRectScreen().right - Chat(1)->ClientRectScreen().left;
  EXPECT_EQ(ChildRect(Chat(1)->GetFilterButton()).left, nRight - 25);
  manager.ShowWindow(2, false, true);
  Chat(1)->OnUpdate();
  EXPECT_TRUE(Chat(1)->GetCloseButton().IsWindowVisible(false));
  // The filter button moves 18 to the left, from 25 to 43 off the right edge, to make room for the
  // close button.
  EXPECT_EQ(ChildRect(Chat(1)->GetFilterButton()).left, nRight - 43);
  EXPECT_EQ(ChildRect(Chat(1)->GetCloseButton()).left, nRight - 20);
}

TEST_F(ChatWindowMenusTest, WhisperModeShowsTheNameFieldAndItsButton) {
  CGWChat* pChat = Chat(1);
  const RECT c = pChat->ClientRectScreen();
  const int w = c.right - c.left, h = c.bottom - c.top;
  pChat->SetMode(CGWChat::kModeWhisper);
  // The parts join without gaps: the name field ends at 112 where its button starts, and the
  // button ends at 128 where the input starts. Without them the input begins at 38. SetMode moves
  // them itself; no OnUpdate is needed.
  EXPECT_EQ(Edges(ChildRect(pChat->GetNameInput())), (std::vector<int>{40, h - 22, 112, h - 2}));
  EXPECT_EQ(Edges(ChildRect(pChat->GetNameMenuButton())), (std::vector<int>{112, h - 20, 128, h - 2}));
  EXPECT_EQ(Edges(ChildRect(pChat->GetInput())), (std::vector<int>{128, h - 22, w - 28, h - 2}));
  EXPECT_EQ(pChat->ModeImage(), 3602u);
  pChat->SetMode(CGWChat::kModeSay);
  EXPECT_FALSE(pChat->GetNameMenuButton().IsWindowVisible(false));
  EXPECT_EQ(Edges(ChildRect(pChat->GetInput())), (std::vector<int>{38, h - 22, w - 28, h - 2}));
  EXPECT_EQ(pChat->ModeImage(), 3600u);
}

TEST_F(ChatWindowMenusTest, LockingShowsTheCurrentWindowAndUnlockingGivesThePlacesBack) {
  // Two windows shown and one hidden, so that unlocking must bring back this mix and not simply
  // show them all.
  manager.ShowWindow(2, false, true);
  manager.SetCurrent(Chat(2));
  Chat(1)->SetWindowPos(10, 20, 300, 120, 0);
  RECT before;
  Chat(1)->GetWindowRect(&before);
  manager.SetLocked(true);
  EXPECT_FALSE(manager.IsWindowVisible(1));
  EXPECT_TRUE(manager.IsWindowVisible(2));
  EXPECT_FALSE(manager.IsWindowVisible(3));
  EXPECT_NE(Chat(1)->GetStyle() & GWS_MOVELOCK, 0u);
  // A place set while locked is dropped on unlocking; the one held before SetLocked(true) returns.
  Chat(1)->SetWindowPos(0, 0, 250, 110, 0);
  manager.SetLocked(false);
  RECT after;
  Chat(1)->GetWindowRect(&after);
  EXPECT_EQ(Edges(after), Edges(before));
  EXPECT_TRUE(manager.IsWindowVisible(1));
  EXPECT_TRUE(manager.IsWindowVisible(2));
  EXPECT_FALSE(manager.IsWindowVisible(3));
  EXPECT_EQ(Chat(1)->GetStyle() & GWS_MOVELOCK, 0u);
}

}  // namespace

namespace {

// This fixture has no own character data, so the menu is refused. The docking test covers the case
// where it is handled.
TEST_F(ChatWindowMenusTest, NoWindowMenuWithoutTheOwnCharacterData) {
  EXPECT_EQ(Chat(1)->OnNcContextMenu(0, 20, 20), GW_RESULT_FAIL);
}

}  // namespace
