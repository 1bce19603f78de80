// The own actor's movement beyond the walk itself: the action that waits
// for the end of a walk is asked for on arrival, the actors around it are
// refreshed on their own clocks while it walks and while it stands, and the
// view follows it with the input's zoom, stopping at the map's edges when
// asked to.
#include <gtest/gtest.h>

#include "CActorCl.h"
#include "CMyCharaDataCl.h"
#include "CRouteMover.h"
#include "OwnInputFixture.h"
#include "CActorManagerCl.h"
#include "CGameContextCl.h"
#include "Ui/CGWUIManager.h"
#include "net/WireBytes.h"

#include <Net_LeBytes.h>
#include <layer/headless_input.h>
#include <layer/clock.h>

#include <win32.h>

#include <cmath>

namespace {

using nettest::WireBytes;
using owninput::OwnInputFixture;

constexpr uint64_t kOther = 0x200;
constexpr POINT kStart{8, 16};

class OwnMove : public OwnInputFixture {
 protected:
  void WalkTo(POINT goal) {
    ASSERT_EQ(0, own->MoveTo(goal, false, false, true));
    data->CancelMoveReq();  // the server answered
  }
  void WalkToTheEnd() {
    for (int i = 0; i < 400 && own->IsMoving(); ++i) Frame();
    ASSERT_FALSE(own->IsMoving());
  }
  // The refresh requests of one frame after the clock moved on.
  size_t RefreshesAfter(uint32_t ms) {
    const size_t before = Sent(62).size();
    layer::AdvanceTestClock(ms);
    Frame();
    return Sent(62).size() - before;
  }
};

// A player action whose answer asked to walk first (kind 7 at cell 12,16 on
// character 0x200, first word 5, value 9) goes out as request 200 when the
// walk ends, once.
TEST_F(OwnMove, AnActionThatWaitsForTheWalkIsAskedForOnArrival) {
  data->m_Action.Set(5, 12, 16, 7, kOther, 9);
  WalkTo(POINT{12, 16});
  Frame(3);
  EXPECT_TRUE(Sent(200).empty()) << "not while it walks";
  WalkToTheEnd();
  Frame(3);
  const auto sent = Sent(200);
  ASSERT_EQ(1u, sent.size());
  const auto expected = WireBytes()
                            .Head(0, 200, 44)
                            .At(12)
                            .U32(5)
                            .U64(kOwn)
                            .U32(kFloor)
                            .U64(kOther)
                            .U32(7)
                            .U32(9)
                            .bytes;
  EXPECT_EQ(expected, sent[0]);
  EXPECT_FALSE(data->m_Action.IsActive());
}

// A walk toward a checked character asks for the check first; the action
// goes out at the end of the next walk.
TEST_F(OwnMove, TheCheckOfAWalkTowardACharacterComesBeforeAWaitingAction) {
  MakeActor(kOther, 2, POINT{12, 16});
  own->m_qwTargetUid = kOther;
  data->m_Action.Set(5, 12, 16, 7, kOther, 9);
  ASSERT_EQ(0, own->MoveTo(POINT{11, 17}, true, false, true));
  data->CancelMoveReq();
  WalkToTheEnd();
  Frame();
  EXPECT_EQ(1u, Sent(198).size());
  EXPECT_TRUE(Sent(200).empty());
  EXPECT_TRUE(data->m_Action.IsActive());
  WalkTo(POINT{12, 20});
  WalkToTheEnd();
  EXPECT_EQ(1u, Sent(200).size());
}

// With a character silent for over three minutes around it, the refresh
// request goes out every 20 s while the own actor stands and every 10 s
// while it walks, counted from the last one.
TEST_F(OwnMove, TheActorsAroundAreRefreshedEveryTwentySecondsStandingAndTenWalking) {
  const uint32_t now = timeGetTime();
  play.m_Around = {{kOther, now - 200000, 0}};
  ASSERT_EQ(1u, RefreshesAfter(20000)) << "the first, a standing interval after the setup's frame";
  EXPECT_EQ(0u, RefreshesAfter(19000));
  EXPECT_EQ(1u, RefreshesAfter(1000));
  EXPECT_EQ(kOther, qvk::NGetLE64(Sent(62).back().data() + 52)) << "the silent character is named";
  WalkTo(POINT{20, 30});
  EXPECT_EQ(0u, RefreshesAfter(9000));
  ASSERT_TRUE(own->IsMoving());
  EXPECT_EQ(1u, RefreshesAfter(1000));
}

// The view centre is the actor's point plus the centre offset, rounded; the
// zoom is the input's; the actor's cell and the walkable mark follow it.
TEST_F(OwnMove, TheViewFollowsTheActorWithTheInputsZoom) {
  data->m_FieldView.m_CentreOffset = {10.4f, -20.6f};
  WalkTo(POINT{20, 30});
  Frame(20);
  ASSERT_TRUE(own->IsMoving());
  const t_OwnFieldView& view = data->m_FieldView;
  EXPECT_EQ(std::round(own->m_fWorldX + 10.4f), view.m_ViewCentre.x);
  EXPECT_EQ(std::round(own->m_fWorldY - 20.6f), view.m_ViewCentre.y);
  EXPECT_EQ(static_cast<int32_t>(view.m_ViewCentre.x), view.m_anCollectCentre[0]);
  EXPECT_EQ(own->m_nCellX, data->m_nOwnCellX);
  EXPECT_EQ(own->m_nCellY, data->m_nOwnCellY);
  EXPECT_EQ(1, data->m_byOwnCellWalkable);
  EXPECT_EQ(1.0f, view.m_fZoom);
  layer::headless::DeviceMouseWheel(-120);
  Frame();
  EXPECT_EQ(1.25f, view.m_fZoom);
}

// Kept inside the map (the own data's last display switch, off from the
// start), an 800 x 600 view stops with its centre half a view from the
// edges: 400 and 300 at zoom 1; at 1.25 the halves shrink to
// trunc((800 + 1.25) / 1.25 / 2) = 320 and trunc((600 + 1.25) / 1.25 / 2) = 240.
TEST_F(OwnMove, AViewKeptInsideTheMapStopsHalfAViewFromItsEdges) {
  EXPECT_EQ(0, data->m_abyDisplaySwitch[CMyCharaDataCl::kSwitchKeepViewInMap]);
  data->m_abyDisplaySwitch[CMyCharaDataCl::kSwitchKeepViewInMap] = 1;
  own->SetCellPos(POINT{0, 0});
  Frame();
  EXPECT_EQ(400.0f, data->m_FieldView.m_ViewCentre.x);
  EXPECT_EQ(300.0f, data->m_FieldView.m_ViewCentre.y);
  layer::headless::DeviceMouseWheel(-120);
  Frame();
  EXPECT_EQ(320.0f, data->m_FieldView.m_ViewCentre.x);
  EXPECT_EQ(240.0f, data->m_FieldView.m_ViewCentre.y);
  data->m_abyDisplaySwitch[CMyCharaDataCl::kSwitchKeepViewInMap] = 0;
  Frame();
  EXPECT_EQ(std::round(own->m_fWorldX), data->m_FieldView.m_ViewCentre.x) << "free: on the actor";
}

// Each frame of the own actor's movement lets the UI manager notice which
// character is the own one; with no own actor it keeps none.
TEST_F(OwnMove, TheUIManagerNoticesANewOwnCharacterInTheNextFrame) {
  constexpr uint64_t kNewOwn = 0x300;
  CGWUIManager& ui = *game->m_pUIManager;
  EXPECT_EQ(kOwn, ui.GetOwnCharaId());
  manager->DeleteAll();
  own = MakeActor(kNewOwn, 1, kStart, true);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(kOwn, ui.GetOwnCharaId()) << "until the next frame";
  Frame();
  EXPECT_EQ(kNewOwn, ui.GetOwnCharaId());
  manager->DeleteAll();
  own = nullptr;
  ui.CheckOwnCharaChanged(false);
  EXPECT_EQ(0u, ui.GetOwnCharaId());
}

}  // namespace
