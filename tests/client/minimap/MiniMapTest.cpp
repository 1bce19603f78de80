// The mini map: its sizes by mode, map and time limit; the coordinate and
// time-limit texts; its three modes stepped by the normalise box and set by
// the UI manager; the anchor corner kept when it changes size; the gate and
// party switches of its menu; the mode in the window positions.
#include <gtest/gtest.h>

#include "../ui/UiTestWindows.h"
#include "CGWMetrics.h"
#include "CGWMiniMap.h"
#include "CGWPopupMenu.h"
#include "CGWUIManager.h"
#include "CGWUISystem.h"
#include "CGameContextCl.h"
#include "CMyCharaDataCl.h"
#include "PlayContextFixture.h"

namespace {

// Mode 1 is 160 wide and mode 2 is 288. With a map the height below the caption is the width plus
// 12; without one it is 44 in both modes. A time limit adds 16. So mode 1 with map and limit under
// a caption of 20 gives 20 + 160 + 12 + 16 = 208.
TEST(MiniMapSizes, ByModeMapAndTimeLimit) {
  struct Case {
    int mode;
    bool map, limit;
    int w, extraH;  // height less the caption's
  };
  const Case cases[] = {
      {1, true, false, 160, 172}, {2, true, false, 288, 300}, {1, false, false, 160, 44},
      {2, false, false, 288, 44}, {1, true, true, 160, 188},  {2, false, true, 288, 60},
  };
  for (const Case& c : cases) {
    const SIZE size = CGWMiniMap::FrameSize(c.mode, c.map, c.limit, 20);
    EXPECT_EQ(size.cx, c.w) << c.mode << c.map << c.limit;
    EXPECT_EQ(size.cy, 20 + c.extraH) << c.mode << c.map << c.limit;
  }
}

// Coordinates are padded to four digits, and 3723 seconds is 1 * 3600 + 2 * 60 + 3. The value
// 0xFFFFFFF0 is -16 when read as signed, and it must show zeros instead of a huge number of hours.
// A false first argument gives dashes whatever the values are.
TEST(MiniMapTexts, CoordinatesAndTheTimeLimit) {
  EXPECT_EQ(CGWMiniMap::CoordText(true, 12, 345), u"X:0012  Y:0345");
  EXPECT_EQ(CGWMiniMap::CoordText(false, 12, 345), u"X:----  Y:----");
  EXPECT_EQ(CGWMiniMap::TimeText(true, 3723), u"制限時間:01:02:03");
  EXPECT_EQ(CGWMiniMap::TimeText(false, 3723), u"制限時間:--:--:--");
  EXPECT_EQ(CGWMiniMap::TimeText(true, 0), u"制限時間:00:00:00");
  EXPECT_EQ(CGWMiniMap::TimeText(true, 0xFFFFFFF0u), u"制限時間:00:00:00") << "a limit that has run out";
}

class MiniMapWindow : public zorvtest::PlayContextFixture, public uitest::UiFixture {
 protected:
  void SetUp() override {
    PlayContextFixture::SetUp();
    manager = context->m_pUIManager;
    ASSERT_TRUE(manager->Init(&Ui(), nullptr));
    ASSERT_TRUE(manager->InitPlayMain());
    // The mini map is fetched only after InitPlayMain, and the own character data belongs to the
    // context. Tests read and write its stored mode directly, next to the window's real state.
    map = manager->GetMiniMap();
    ASSERT_NE(map, nullptr);
    own = context->m_pMyCharaData;
    ASSERT_NE(own, nullptr);
  }
  void TearDown() override {
    // The play windows are released before the UI system ends, and the context that holds the
    // manager goes last.
    manager->ReleasePlayMain();
    Ui().Term();
    PlayContextFixture::TearDown();
  }
  // Minimised and visible are separate style bits: a minimised map still counts as shown.
  bool Minimised() const { return (map->GetStyle() & GWS_MINIMIZED) != 0; }
  bool Shown() const { return (map->GetStyle() & GWS_VISIBLE) != 0; }
  int Caption() { return Ui().GetMetric(GWM_CAPTION_H); }

  CGWUIManager* manager = nullptr;
  CGWMiniMap* map = nullptr;
  CMyCharaDataCl* own = nullptr;
};

TEST_F(MiniMapWindow, TheNormaliseBoxStepsLargeSmallMinimisedLarge) {
  map->ShowWindow(GW_SW_NORMAL);
  // An explicit mode is set as given. Each press of the box then moves on from the stored mode: 2
  // to 1, 1 to 0, 0 back to 2.
  EXPECT_EQ(map->SetMode(2), 2);
  EXPECT_EQ(own->m_dwMiniMapMode, 2u);
  const uint32_t expected[] = {1, 0, 2};
  for (uint32_t mode : expected) {
    map->OnCommand(3, 0, 0, 0, nullptr);
    EXPECT_EQ(own->m_dwMiniMapMode, mode);
    EXPECT_EQ(Minimised(), mode == 0) << mode;
    EXPECT_TRUE(Shown());
  }
  const RECT& w = map->WindowRect();
  EXPECT_EQ(w.right - w.left, 288) << "large again";
}

TEST_F(MiniMapWindow, AHiddenMapTurnsAStoredMinimisedModeLarge) {
  map->ShowWindow(GW_SW_HIDE);
  // Writing the field changes only the stored mode, not the window, so this sets up a hidden map
  // whose stored mode is minimised.
  own->m_dwMiniMapMode = 0;
  EXPECT_EQ(map->SetMode(0), 1) << "the argument of a hidden map is not used";
  EXPECT_EQ(own->m_dwMiniMapMode, 2u);
  EXPECT_TRUE(Shown());
  EXPECT_FALSE(Minimised());
  // With the map shown, SetMode(0) steps to the next mode. Its result is not the stored mode: the
  // step from large to small returns 2 and stores 1, the step to minimised returns 0, and leaving
  // the hidden or minimised state returns 1.
  EXPECT_EQ(map->SetMode(0), 2);
  EXPECT_EQ(own->m_dwMiniMapMode, 1u);
  EXPECT_EQ(map->SetMode(0), 0) << "minimised";
  EXPECT_EQ(map->SetMode(0), 1) << "from minimised the result is 1";
}

TEST_F(MiniMapWindow, EachAnchorKeepsItsCornerWhenTheMapGrows) {
  struct Case {
    uint32_t command;
    bool right, bottom;
  };
  const Case cases[] = {{CGWMiniMap::kCmdTopRight, true, false},
                        {CGWMiniMap::kCmdTopLeft, false, false},
                        {CGWMiniMap::kCmdBottomRight, true, true},
                        {CGWMiniMap::kCmdBottomLeft, false, true}};
  for (const Case& c : cases) {
    // Each case starts again from the same place and the small mode, because the case before
    // leaves the map large and possibly moved.
    map->ShowWindow(GW_SW_NORMAL);
    map->SetWindowPos(300, 200, 160, Caption() + 44, 0);
    map->SetMode(1);
    map->OnCommand(GWPMN_CHOSEN, c.command, 0, 0, nullptr);
    // Taken after the anchor is chosen, so that only the growth from 160 to 288 is compared. For a
    // right anchor with the right side at 460, the left side has to move to 460 - 288 = 172.
    const RECT before = map->WindowRect();
    map->SetMode(2);
    const RECT after = map->WindowRect();
    EXPECT_EQ(after.right - after.left, 288) << c.command;
    if (c.right)
      EXPECT_EQ(after.right, before.right) << c.command;
    else
      EXPECT_EQ(after.left, before.left) << c.command;
    if (c.bottom)
      EXPECT_EQ(after.bottom, before.bottom) << c.command;
    else
      EXPECT_EQ(after.top, before.top) << c.command;
  }
}

// Each command flips its own switch and leaves the other alone. Choosing the gates twice brings 1
// back, so the command toggles and does not just clear.
TEST_F(MiniMapWindow, TheMenuFlipsTheGateAndPartySwitches) {
  own->m_byMiniMapGates = 1;
  own->m_byMiniMapParty = 1;
  map->OnCommand(GWPMN_CHOSEN, CGWMiniMap::kCmdGates, 0, 0, nullptr);
  EXPECT_EQ(own->m_byMiniMapGates, 0);
  EXPECT_EQ(own->m_byMiniMapParty, 1);
  map->OnCommand(GWPMN_CHOSEN, CGWMiniMap::kCmdParty, 0, 0, nullptr);
  EXPECT_EQ(own->m_byMiniMapParty, 0);
  map->OnCommand(GWPMN_CHOSEN, CGWMiniMap::kCmdGates, 0, 0, nullptr);
  EXPECT_EQ(own->m_byMiniMapGates, 1);
}

TEST_F(MiniMapWindow, TheWindowMenuShowsAHiddenMapSmall) {
  map->ShowWindow(GW_SW_HIDE);
  // The stored large mode is not restored here: opening a hidden map from the window menu stores
  // mode 1 and gives the 160 width.
  own->m_dwMiniMapMode = 2;
  EXPECT_TRUE(manager->OnWindowMenuCommand(100008, 0));
  EXPECT_TRUE(Shown());
  EXPECT_EQ(own->m_dwMiniMapMode, 1u);
  EXPECT_EQ(map->WindowRect().right - map->WindowRect().left, 160);
}

TEST_F(MiniMapWindow, HidingForAScenePutsItBackAsThePlayerLeftIt) {
  map->ShowWindow(GW_SW_NORMAL);
  own->m_dwMiniMapMode = 1;
  // Steps from small to minimised, so the stored mode is 0 when the map is hidden. Showing it
  // again must not go the way of SetMode(0) on a hidden map, which would turn that stored 0 into
  // large.
  EXPECT_EQ(map->SetMode(0), 0);
  ASSERT_TRUE(Minimised());
  manager->ShowMiniMap(false);
  EXPECT_FALSE(Shown());
  manager->ShowMiniMap(true);
  EXPECT_TRUE(Shown());
  EXPECT_TRUE(Minimised()) << "a minimised map comes back minimised";
}

}  // namespace
