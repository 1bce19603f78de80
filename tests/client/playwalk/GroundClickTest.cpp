// The running client in the field of the sample town beside the loopback
// servers: the mouse wheel zooms the view the play screen draws, and a left
// click on the ground walks the own character (once the server lets the
// client walk it) to the point under the pointer, with the move request at
// the game server.
#include "../playin/PlayInFixture.h"

#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "CFieldMapCl.h"
#include "CFieldMapData.h"
#include "CFloorCl.h"
#include "CFloorManagerCl.h"
#include "CRouteMover.h"
#include "CTaskPlayMainDraw.h"
#include "GameModes.h"
#include "InputWindow.h"

#include <Net_LeBytes.h>
#include <layer/headless.h>
#include <layer/headless_input.h>

#include <algorithm>
#include <vector>

namespace {

using playintest::PlayInTest;

class GroundClick : public PlayInTest {
 protected:
  // The screen point where the floor's view shows a lattice point.
  static POINT ScreenOf(const CFloorCl& floor, POINT cell) {
    const t_FieldView& view = floor.m_DrawCtx.m_FieldView;
    const qvk::CNVec2 world = floor.m_FieldMap->GetMapData()->LatticeToWorld(cell);
    return POINT{static_cast<LONG>((world.x - view.m_fScrollX) * view.m_fZoom) + view.m_nOriginX,
                 static_cast<LONG>((world.y - view.m_fScrollY) * view.m_fZoom) + view.m_nOriginY};
  }
};

TEST_F(GroundClick, TheWheelZoomsTheFieldAndAClickOnTheGroundWalksTheOwnCharacterThere) {
  StartLoggedIn();
  EnterPlayIn();
  ASSERT_TRUE(Until([&] { return Mode() == kModePlayMain && HasTask(CTaskPlayMainDraw::kTaskId); }));
  for (int i = 0; i < 40; ++i) PumpFrame();
  const CFloorCl& floor = *Context()->m_pFloorManager->FindFloor(servers.m_Game.m_dwFloorId);
  const CActorCl& own = *Context()->m_pActorManager->GetOwnActor();
  EXPECT_EQ(1.0f, floor.m_DrawCtx.m_FieldView.m_fZoom);
  // The server hands the own character's walking to the client (65, flag 1).
  std::vector<BYTE> handOver(25, 0);
  handOver[1] = 65;
  handOver[3] = 25;
  std::fill(handOver.begin() + 5, handOver.begin() + 9, 0xFF);
  qvk::NPutLE64(&handOver[12], own.m_qwUid);
  qvk::NPutLE32(&handOver[20], servers.m_Game.m_dwFloorId);
  handOver[24] = 1;
  servers.m_Game.SendTo(0, handOver);
  ASSERT_TRUE(Until([&] { return own.m_byServerFlagByte != 0; }, 100));

  layer::headless::DeviceMouseWheel(-WHEEL_DELTA);
  ASSERT_TRUE(Until([&] { return floor.m_DrawCtx.m_FieldView.m_fZoom == 1.25f; }, 10)) << "one notch nearer";
  EXPECT_EQ(own.m_fWorldX, floor.m_DrawCtx.m_FieldView.m_fScrollX) << "the camera on the own character";

  // East along the road.
  const POINT goal{own.GetCellPos().x + 6, own.GetCellPos().y};
  const POINT screen = ScreenOf(floor, goal);
  layer::headless::MouseMove(window_, screen.x, screen.y);
  InputWindow::Pump();  // the window learns where the pointer is
  PumpFrame();
  layer::headless::DeviceMouseButton(0, true);
  PumpFrame();
  layer::headless::DeviceMouseButton(0, false);
  ASSERT_TRUE(Until([&] { return own.IsMoving(); }, 10));
  EXPECT_EQ(goal.x, own.GetMover()->GetLatticePos().x);
  EXPECT_EQ(goal.y, own.GetMover()->GetLatticePos().y);
  ASSERT_TRUE(Until([&] { return !GameMessages(66).empty(); }, 50));
  const auto moves = GameMessages(66);
  ASSERT_EQ(1u, moves.size());
  ASSERT_EQ(68u, moves[0].m_Bytes.size());
  EXPECT_EQ(goal.x, static_cast<int16_t>(qvk::NGetLE16(&moves[0].m_Bytes[60])));
  EXPECT_EQ(goal.y, static_cast<int16_t>(qvk::NGetLE16(&moves[0].m_Bytes[62])));
  ASSERT_TRUE(Until([&] { return !own.IsMoving(); }, 600));
  EXPECT_EQ(goal.x, own.GetCellPos().x);
  EXPECT_EQ(goal.y, own.GetCellPos().y);
  EXPECT_EQ(own.m_fWorldX, floor.m_DrawCtx.m_FieldView.m_fScrollX) << "the view went with it";
  EXPECT_EQ(CloseWithServers(), 0);
  net = nullptr;
}

}  // namespace
