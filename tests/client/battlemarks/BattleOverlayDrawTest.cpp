// What the battle scene draws over the fighters on the software device: the
// timer dial stands left, or right of the status icons once the own fighter
// is at x 800; a waiting fighter's charge circle is 32 x 32, its top 94
// units above the feet, beside the fighter by its facing; nothing in a shot.
#include <gtest/gtest.h>

#include "../ui/UiSceneFixture.h"
#include "Battle/CBtlActorCl.h"
#include "Battle/CBtlActorManagerCl.h"
#include "Battle/CBtlView.h"
#include "Battle/DrawBattleActorHud.h"
#include "Battle/DrawBattleOverlays.h"
#include "UiTextureSet.h"

#include <string>
#include <vector>

namespace {

using zorvtest::UiImageColour;

class BattleOverlayDraw : public uitest::UiSceneFixture {};

TEST(BattleTimerDialPlace, LeftUntilTheOwnFighterReaches800ThenLeftOfTheIcons) {
  const struct {
    float x;
    int32_t icons;
    float expectX;
  } rows[] = {{0.0f, 48, 70.0f},
              {799.9f, 48, 70.0f},
              {800.0f, 0, 770.0f},
              {800.0f, 48, 722.0f},
              {1600.0f, 16, 754.0f}};
  for (const auto& row : rows) {
    const qvk::CNVec2 at = BtlTimerDialPoint(row.x, row.icons);
    EXPECT_FLOAT_EQ(at.x, row.expectX) << row.x << " " << row.icons;
    EXPECT_FLOAT_EQ(at.y, 240.0f);
  }
}

// One pixel a unit; the battle origin at (100, 300) on screen.
t_BtlViewParam View() {
  t_BtlViewParam view;
  view.fOriginX = 100.0f;
  view.fOriginY = 300.0f;
  view.fPixelsPerUnit = 1.0f;
  return view;
}

t_BtlActorCreateInfo Fighter(uint64_t uid, int32_t x) {
  t_BtlActorCreateInfo info;
  info.qwUid = uid;
  info.dwKind = 2;
  info.anPos[0] = x;
  return info;
}

TEST_F(BattleOverlayDraw, AWaitingFightersChargeCircleStandsBesideItByItsFacing) {
  CBtlActorManagerCl actors;
  CBtlActorCl* fighter = actors.Create(Fighter(7, 200));
  ASSERT_NE(fighter, nullptr);
  fighter->SetPosition(200.0f, 0.0f);
  // X = 200 + 100 = 300; the top at (0 - 94) + 300 = 206.
  const struct {
    uint32_t side;
    float left, total;
    bool shot;
    int expectLeft;  // -1: no circle
  } rows[] = {
      {2, 30.0f, 120.0f, false, 302}, {6, 30.0f, 120.0f, false, 266},
      {4, 30.0f, 120.0f, false, 300}, {2, 0.0f, 120.0f, false, -1},  // not waiting
      {2, 30.0f, 120.0f, true, -1},                                  // a screen shot
  };
  const uint32_t cover = UiImageColour(113) & 0xFFFFFF;
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.side) + (row.shot ? " shot" : ""));
    fighter->SetSide(row.side);
    fighter->m_afWait[0] = row.left;
    fighter->m_afWait[1] = row.total;
    const std::vector<t_BtlDrawEntry> order{{fighter, 0}};
    const std::vector<uint32_t> frame = DrawWith([&] {
      DrawBattleActorHud(device_, &graphics_, Ui().GetImageSrc(), nullptr, View(), order, row.shot);
    });
    if (row.expectLeft < 0) {
      EXPECT_EQ(FramePicture::Count(frame, {0, 0, 800, 600}, kBackground & 0xFFFFFF), 800 * 600);
      continue;
    }
    const RECT square{row.expectLeft, 206, row.expectLeft + 32, 206 + 32};
    EXPECT_EQ(FramePicture::Count(frame, square, cover), 32 * 32);
    EXPECT_EQ(FramePicture::Count(frame, {0, 0, 800, 600}, kBackground & 0xFFFFFF), 800 * 600 - 32 * 32);
  }
}

}  // namespace
