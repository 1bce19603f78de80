// The pending notices: each kind once, in the order they came; a notice goes
// while its window is open; the strip shows kinds 0 to 6 left to right, 16
// apart, and a click opens the kind's window. The status box grows by the
// strip while notices are pending. The character information window takes
// its place in the table, hidden.
#include <gtest/gtest.h>

#include "../ui/UiTestWindows.h"
#include "CGWCharaInfo.h"
#include "CGWInfoIcon.h"
#include "CGWInfoIconOne.h"
#include "CGWStatusInfo_TypeBox.h"
#include "CGWStatusWnd.h"
#include "CGWUIManager.h"
#include "CGameContextCl.h"
#include "CInfoIconList.h"
#include "PlayContextFixture.h"

#include <algorithm>
#include <set>
#include <vector>

namespace {

TEST(NoticeList, EachKindIsListedOnceInTheOrderItCame) {
  CInfoIconList list;
  list.Init();
  EXPECT_TRUE(list.Add(6));
  EXPECT_TRUE(list.Add(1));
  // The repeated 6 is refused and also keeps its first place; it does not move to the end.
  EXPECT_FALSE(list.Add(6)) << "a listed kind changes nothing";
  EXPECT_TRUE(list.Add(3));
  EXPECT_EQ(list.Kinds(), (std::vector<uint32_t>{6, 1, 3}));
  list.Remove(1);
  // Kind 4 was not listed, so removing it leaves the others as they are.
  list.Remove(4);
  EXPECT_EQ(list.Kinds(), (std::vector<uint32_t>{6, 3}));
}

TEST(NoticeList, ANoticeGoesWhileItsWindowIsVisible) {
  struct Case {
    uint32_t kind;
    uint32_t window;  // 0: no window removes it
  };
  // Kinds 0, 2 and 5 have no window, so only Remove can take them off the list.
  const Case cases[] = {{0, 0}, {1, 20}, {2, 0}, {3, 12}, {4, 24}, {5, 0}, {6, 2}};
  for (const Case& c : cases) {
    CInfoIconList list;
    list.Add(c.kind);
    std::set<uint32_t> open;
    // The list knows no windows itself: it asks the function it is given whether an id is visible,
    // and here the set answers for the window manager.
    list.Update([&open](uint32_t id) { return open.count(id) != 0; });
    EXPECT_TRUE(list.Has(c.kind)) << c.kind << " stays while no window is open";
    // All four windows open together, so a kind with window 0 must survive every one of them,
    // while the others need just their own.
    for (uint32_t id : {2u, 12u, 20u, 24u}) open.insert(id);
    list.Update([&open](uint32_t id) { return open.count(id) != 0; });
    EXPECT_EQ(list.Has(c.kind), c.window == 0) << c.kind;
    EXPECT_EQ(CInfoIconList::WindowOf(c.kind), c.window) << c.kind;
  }
}

TEST(NoticeList, EveryKindHasItsAnimation) {
  EXPECT_STREQ(CInfoIconList::AnimationOf(0), "ui/image/lvup.amd");
  EXPECT_STREQ(CInfoIconList::AnimationOf(1), "ui/image/lvup.amd");
  EXPECT_STREQ(CInfoIconList::AnimationOf(2), "ui/image/whis.amd");
  EXPECT_STREQ(CInfoIconList::AnimationOf(3), "ui/image/party.amd");
  EXPECT_STREQ(CInfoIconList::AnimationOf(4), "ui/image/rot.amd");
  EXPECT_STREQ(CInfoIconList::AnimationOf(5), "ui/image/friend.amd");
  EXPECT_STREQ(CInfoIconList::AnimationOf(6), "ui/image/break.amd");
  // A kind outside 0 to 6 falls back to the animation of kinds 0 and 1.
  EXPECT_STREQ(CInfoIconList::AnimationOf(9), "ui/image/lvup.amd");
}

// Both bases are fixtures, one for the play context and one for the UI system, so SetUp and
// TearDown name the base they call.
class NoticeWindows : public zorvtest::PlayContextFixture, public uitest::UiFixture {
 protected:
  void SetUp() override {
    PlayContextFixture::SetUp();
    manager = context->m_pUIManager;
    ASSERT_TRUE(manager->Init(&Ui(), nullptr));
    ASSERT_TRUE(manager->InitPlayMain());
    ASSERT_NE(manager->GetInfoIconMan(), nullptr);
  }
  // The play windows go before the UI system they live in, and the context goes last because the
  // manager was taken from it.
  void TearDown() override {
    manager->ReleasePlayMain();
    Ui().Term();
    PlayContextFixture::TearDown();
  }
  // Reads the window's own visible flag, and a null window counts as not shown.
  static bool Shown(const CGWBase* w) { return w != nullptr && (w->GetStyle() & GWS_VISIBLE) != 0; }

  CGWUIManager* manager = nullptr;
};

TEST_F(NoticeWindows, TheStripShowsKindsInTheirOrderSixteenApart) {
  CGWInfoIcon strip;
  ASSERT_TRUE(strip.Create(&Ui(), u"info", 0, 0, 100, 32, 0x24, 0, Desktop(), nullptr, 0, 0, 0));
  CInfoIconList list;
  // The kinds are added out of order on purpose: the list keeps 6, 1, 3, while the strip must
  // place them as 1, 3, 6.
  for (uint32_t kind : {6u, 1u, 3u}) list.Add(kind);
  strip.Sync(&list);
  ASSERT_EQ(strip.Icons().size(), 3u);
  std::vector<std::pair<uint32_t, long>> placed;
  for (const CGWInfoIconOne* icon : strip.Icons()) {
    RECT rc = icon->WindowRect();
    strip.ScreenToClientRect(&rc);
    placed.emplace_back(icon->GetKind(), rc.left);
    EXPECT_EQ(rc.right - rc.left, 16);
  }
  // Sorting by the left edge checks the places on the screen and leaves the order inside Icons()
  // open.
  std::sort(placed.begin(), placed.end(), [](auto& a, auto& b) { return a.second < b.second; });
  EXPECT_EQ(placed, (std::vector<std::pair<uint32_t, long>>{{1, 0}, {3, 16}, {6, 32}}));
  list.Remove(3);
  strip.Sync(&list);
  ASSERT_EQ(strip.Icons().size(), 2u);
  // With 3 gone, kind 1 stays at 0 and kind 6 moves from 32 to 16.
  for (const CGWInfoIconOne* icon : strip.Icons()) {
    RECT rc = icon->WindowRect();
    strip.ScreenToClientRect(&rc);
    EXPECT_EQ(rc.left, icon->GetKind() == 1 ? 0 : 16) << "the icons close up";
  }
  // The icon dropped by the second Sync may still wait for its destruction, so the queue is worked
  // off while the strip, a local, still exists.
  Ui().DestroyPendingWindows();
  strip.DestroyWindow();
}

TEST_F(NoticeWindows, AClickOpensTheKindsWindowAndItsNoticeGoesNextFrame) {
  CGWInfoIcon strip;
  ASSERT_TRUE(strip.Create(&Ui(), u"info", 0, 0, 100, 32, 0x24, 0, Desktop(), nullptr, 0, 0, 0));
  manager->ShowInfoIcon(CInfoIconList::kLevelUp);
  manager->ShowInfoIcon(CInfoIconList::kWhisper);
  strip.Sync(manager->GetInfoIconMan());
  ASSERT_EQ(strip.Icons().size(), 2u);
  // The loop runs over a copy, so a click that changed the strip's own vector could not upset the
  // iteration.
  for (CGWInfoIconOne* icon : std::vector<CGWInfoIconOne*>(strip.Icons()))
    strip.OnCommand(GWBN_CLICKED, 0, 0, 0, icon);
  EXPECT_TRUE(Shown(manager->GetStatusWnd())) << "the level-up notice opens the status window";
  // The notice goes here, when the manager finds the status window visible. A whisper has no such
  // window, so it stays listed.
  manager->UpdateInfoIcons();
  EXPECT_EQ(manager->GetInfoIconMan()->Kinds(), std::vector<uint32_t>{CInfoIconList::kWhisper})
      << "a whisper notice opens nothing and stays";
  manager->GetStatusWnd()->ShowWindow(GW_SW_HIDE);
  // Removal is final: hiding the window afterwards does not list the notice again, only a new
  // ShowInfoIcon would.
  manager->UpdateInfoIcons();
  EXPECT_FALSE(manager->GetInfoIconMan()->Has(CInfoIconList::kLevelUp)) << "closing it brings nothing back";
  strip.DestroyWindow();
}

TEST_F(NoticeWindows, TheBoxGrowsByTheStripWhileNoticesArePending) {
  CGWStatusInfo_TypeBox* box = manager->GetStatusInfoTypeBox();
  // The height is read after OnUpdate each time, as the box takes up its size there. The strip
  // adds 16 to the plain 128, and the box shrinks back once it is off.
  box->OnUpdate();
  EXPECT_EQ(box->WindowRect().bottom - box->WindowRect().top, 128);
  manager->ToggleInfoIcon(true);
  box->OnUpdate();
  EXPECT_EQ(box->WindowRect().bottom - box->WindowRect().top, 144);
  manager->ToggleInfoIcon(false);
  box->OnUpdate();
  EXPECT_EQ(box->WindowRect().bottom - box->WindowRect().top, 128);
}

TEST_F(NoticeWindows, TheCharacterInformationWaitsHiddenForACharacter) {
  CGWCharaInfo* info = manager->GetCharaInfoFrm();
  ASSERT_NE(info, nullptr);
  EXPECT_FALSE(Shown(info));
  // Id 0 is refused and the frame keeps no character.
  EXPECT_FALSE(info->SetCharacter(0, false));
  EXPECT_EQ(info->GetCharacter(), 0u);
  // The id has its top bits set, so a cut to 32 bits would leave 0x1234 and fail the next check.
  // SetCharacter takes it without asking whether the actor is known; that matters only when the
  // frame is to be shown.
  EXPECT_TRUE(info->SetCharacter(0xC000000000001234ull, false));
  EXPECT_EQ(info->GetCharacter(), 0xC000000000001234ull);
  info->Refresh(true);
  EXPECT_FALSE(Shown(info)) << "a character the actor manager does not know is not shown";
  // Both views are measured in the frame's client coordinates, so the result does not depend on
  // where the frame stands on the screen.
  for (uint32_t slot : {4u, 15u}) {
    RECT rc = info->SlotView(slot)->WindowRect();
    info->ScreenToClientRect(&rc);
    EXPECT_EQ(rc.left, 337) << slot << ": slots 4 and 15 share their place";
    EXPECT_EQ(rc.top, 57) << slot;
  }
  RECT rc = info->SlotView(16)->WindowRect();
  info->ScreenToClientRect(&rc);
  EXPECT_EQ(rc.left, 343);
  EXPECT_EQ(rc.right - rc.left, 38);
}

}  // namespace
