// The field as the render packet of the play screen draws it: one packet a
// draw step, and the town's ground around the own character where the view,
// centred on the own actor, puts it.
#include "PlayInFixture.h"

#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "CTaskPlayMain.h"
#include "CTaskPlayMainDraw.h"
#include "FramePicture.h"
#include "GameModes.h"

#include <DX9_CNRdPacketFunc.h>
#include <DX9_CNRenderManager.h>
#include <Gam_CNBaseGame.h>

#include <cmath>

namespace {

using playintest::PlayInTest;
using L = zorvtest::SampleTownLayout;

constexpr uint32_t kGrass = 0xFF3C8C32;
constexpr uint32_t kRoad = 0xFFB4A078;

class FieldFrame : public PlayInTest {
 protected:
  // The render manager's packet memory used by one step, left unrendered.
  uint32_t PacketBytesOfStep(uint32_t index, uint32_t count) {
    qvk::CNRenderManager* man = g_pGameInterface->m_pRenderMan;
    man->ResetPackets();
    g_pGameInterface->m_pBaseGame->FrameProcess(index, count, 16);
    const uint32_t used = man->GetUsed();
    man->ResetPackets();
    return used;
  }
};

TEST_F(FieldFrame, TheDrawTaskQueuesOnePacketOnDrawStepsOnly) {
  EnterField();
  const uint32_t withField = PacketBytesOfStep(0, 1);
  Context()->m_pTaskSys->KillTaskID(CTaskPlayMainDraw::kTaskId, qvk::CNTask::KILL_NOW);
  const uint32_t without = PacketBytesOfStep(0, 1);
  EXPECT_EQ(withField - without, sizeof(qvk::CNRdPacketFunc));
  EXPECT_EQ(PacketBytesOfStep(0, 2), 0u) << "a step that is not the frame's last draws nothing";
  EXPECT_EQ(CloseWithServers(), 0);
}

// The own character stands on the crossing of the town's roads, at the
// view's centre (400, 300): field pixel (x, y) lands on screen
// (x - cx + 400, y - cy + 300). The cells of the roads and the grass beside
// them, away from the houses, trees and the character, show their tiles.
TEST_F(FieldFrame, TheGroundAroundTheOwnCharacterIsWhereTheViewPutsIt) {
  EnterField();
  const CActorCl* own = Context()->m_pActorManager->GetOwnActor();
  ASSERT_NE(own, nullptr);
  const int32_t dx = 400 - static_cast<int32_t>(std::lround(own->GetWorldPos().x));
  const int32_t dy = 300 - static_cast<int32_t>(std::lround(own->GetWorldPos().y));
  const layer::headless::PresentedFrame frame = layer::headless::LastPresentedFrame(window_);
  ASSERT_EQ(frame.width, 800);
  const struct {
    int32_t x, y;
    uint32_t colour;
  } cells[] = {
      {L::kRoadColumn - 2, L::kRoadRow, kRoad},      {L::kRoadColumn + 2, L::kRoadRow, kRoad},
      {L::kRoadColumn, L::kRoadRow - 2, kRoad},      {L::kRoadColumn, L::kRoadRow + 2, kRoad},
      {L::kRoadColumn - 1, L::kRoadRow - 1, kGrass}, {L::kRoadColumn + 1, L::kRoadRow + 1, kGrass},
      {L::kRoadColumn + 2, L::kRoadRow - 2, kGrass}, {L::kRoadColumn - 1, L::kRoadRow + 1, kGrass},
  };
  for (const auto& c : cells) {
    SCOPED_TRACE(testing::Message() << "cell " << c.x << "," << c.y);
    const RECT rc{c.x * 64 + dx, c.y * 32 + dy, c.x * 64 + 64 + dx, c.y * 32 + 32 + dy};
    EXPECT_EQ(FramePicture::Count(frame.pixels, rc, c.colour), 64 * 32);
  }
  EXPECT_EQ(CloseWithServers(), 0);
}

}  // namespace
