// The sample world's storyteller, gate and time limit in the running client
// against the loopback servers set up as a local run sets them up: a check
// of the storyteller plays the sample skit (portraits, balloons) to its end,
// its end request is answered and the stage clears, and the field walks
// again; the mini map shows the floor's gate and its time limit.
#include "../fieldplay/FieldHudFixture.h"
#include "../fieldplay/FramePixels.h"

#include "CFieldMapCl.h"
#include "CFieldMapData.h"
#include "CFloorCl.h"
#include "CFloorManagerCl.h"
#include "CGWMetrics.h"
#include "CGWMiniMap.h"
#include "CGWUIManager.h"
#include "CGWUISystem.h"
#include "CMyCharaDataCl.h"
#include "CRouteMover.h"
#include "CTimeLimit.h"
#include "Event/CEventSkitManagerCl.h"
#include "FacePortraitFiles.h"
#include "InputWindow.h"
#include "NetRequestSenders.h"
#include "SampleFaceSkin.h"
#include "SampleMiniMapSkin.h"
#include "loopback/FloorGate.h"
#include "loopback/SampleWorld.h"
#include "loopback/SkitTeller.h"
#include "net/WireBytes.h"

#include <layer/headless.h>
#include <layer/headless_input.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

using loopback::SkitTeller;
using zorvtest::FacePortraits;

constexpr int kWidth = 800;

using fieldtest::CountPixels;
using fieldtest::NearRgb;

int Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, const RECT& box) {
  int n = 0;
  for (LONG y = std::max<LONG>(box.top, 0); y < box.bottom && y < 600; ++y)
    for (LONG x = std::max<LONG>(box.left, 0); x < box.right && x < kWidth; ++x) {
      const size_t i = size_t(y) * kWidth + size_t(x);
      n += (a[i] & 0xFFFFFF) != (b[i] & 0xFFFFFF) ? 1 : 0;
    }
  return n;
}

// The 64 x 64 face square of a portrait standing at the stage point.
RECT FaceSquare(const int16_t (&at)[2]) {
  return RECT{at[0] + FacePortraits::kFace.left, at[1] + FacePortraits::kFace.top, at[0] + FacePortraits::kFace.right,
              at[1] + FacePortraits::kFace.bottom};
}

// Around a balloon whose bottom centre stands at the point.
RECT BalloonBox(const int16_t (&at)[2]) {
  return RECT{at[0] - 60, at[1] - 40, at[0] + 60, at[1]};
}

// The end request of the sample skit (424: own word and id, skit id, value,
// third word) is answered with the event end (208) naming the skit at 108;
// another skit's end, a short request and a switched-off storyteller get none.
TEST(SkitTellerAnswers, OnlyTheSampleSkitsEndIsAnsweredWithTheEventEndNamingIt) {
  loopback::SkitTeller teller;
  teller.m_bAnswer = true;
  const auto request = [](uint32_t skit) {
    return nettest::WireBytes().Head(0, 424, 36).At(12).U32(5).U64(0x1000000001ull).U32(skit).U32(1).U32(0).bytes;
  };
  const std::vector<uint8_t> end =
      nettest::WireBytes().Head(0, 208, 112).Zeros(96).At(108).U32(0x5C17).bytes;
  EXPECT_EQ(teller.EndFor(request(0x5C17)), end);
  EXPECT_TRUE(teller.EndFor(request(0x5C18)).empty());
  std::vector<uint8_t> shortRequest = request(0x5C17);
  shortRequest.resize(35);
  EXPECT_TRUE(teller.EndFor(shortRequest).empty());
  teller.m_bAnswer = false;
  EXPECT_TRUE(teller.EndFor(request(0x5C17)).empty());
}

class SampleWorldStage : public fieldtest::FieldHudFixture {
 protected:
  void SetUp() override {
    FieldHudFixture::SetUp();
    loopback::SetUpSampleWorld(servers);
    servers.m_Game.m_dwWalkerPeriodMs = 0;  // nobody walks through the pictures
  }
  void WriteExtraFiles() override {
    zorvtest::WriteFacePortraits(*folder_, "data");
    zorvtest::WriteFaceSkin(*folder_, "data");
    zorvtest::WriteMiniMapSkin(*folder_, "data");
  }
  CEventSkitManagerCl& Skit() { return *Context()->m_pSkitManager; }
  const CFloorCl& Floor() { return *Context()->m_pFloorManager->FindFloor(servers.m_Game.m_dwFloorId); }
  // The screen point where the floor's view shows a lattice point.
  POINT ScreenOf(POINT cell) {
    const t_FieldView& view = Floor().m_DrawCtx.m_FieldView;
    const qvk::CNVec2 world = Floor().m_FieldMap->GetMapData()->LatticeToWorld(cell);
    return POINT{static_cast<LONG>((world.x - view.m_fScrollX) * view.m_fZoom) + view.m_nOriginX,
                 static_cast<LONG>((world.y - view.m_fScrollY) * view.m_fZoom) + view.m_nOriginY};
  }
  // The lines the speaker shows, once it has shown `shown` characters.
  bool Revealed(uint32_t speaker, uint32_t shown) {
    const std::vector<t_SkitLine>* lines = Skit().GetBalloons().FindLines(speaker);
    return lines != nullptr && !lines->empty() && lines->front().dwShown >= shown;
  }
};

TEST_F(SampleWorldStage, TheStorytellersSkitPlaysToItsEndAndTheFieldWalksAgain) {
  EnterField();
  CActorManagerCl& actors = *Context()->m_pActorManager;
  ASSERT_TRUE(Until([&] { return actors.Find(SkitTeller::kTellerId) != nullptr; }, 300))
      << "the storyteller stands south-east of the crossing";
  const std::vector<uint32_t> field = Shown();
  const uint32_t cell[2] = {27, 19};
  ASSERT_TRUE(NetSendActorCheckReq(SkitTeller::kTellerId, cell, &Context()->m_pMyCharaData->m_ActorCheckReq, 0, 0, 0));
  ASSERT_TRUE(Until([&] { return Skit().IsPlaying(); }, 300)) << "the check starts the skit (423)";

  // Both portraits fade in; the listener's purple hair tells them apart.
  ASSERT_TRUE(Until([&] { return Revealed(SkitTeller::kTeller, 6); }, 600));
  ASSERT_NE(Skit().GetCharas().Find(SkitTeller::kListener), nullptr);
  std::vector<uint32_t> frame = Shown();
  const RECT teller = FaceSquare(SkitTeller::kTellerAt), listener = FaceSquare(SkitTeller::kListenerAt);
  EXPECT_GE(CountPixels(frame, teller, NearRgb(FacePortraits::kSkinColour & 0xFFFFFF)), 64 * 64 / 3) << "the teller's face";
  const RECT hair{listener.left, listener.top, listener.right, listener.top + 16};
  EXPECT_GE(CountPixels(frame, hair, NearRgb(FacePortraits::kHairColour[5] & 0xFFFFFF)), 64 * 16 / 2) << "the listener's hair";
  EXPECT_GE(Differing(field, frame, BalloonBox(SkitTeller::kTellerLineAt)), 120 * 40 / 4) << "the teller's balloon";
  EXPECT_EQ(Skit().GetBalloons().FindLines(SkitTeller::kListener), nullptr) << "the listener waits its turn";

  // The listener answers once the teller's line has closed by its time.
  ASSERT_TRUE(Until([&] { return Revealed(SkitTeller::kListener, 6); }, 600));
  frame = Shown();
  EXPECT_GE(Differing(field, frame, BalloonBox(SkitTeller::kListenerLineAt)), 120 * 40 / 4)
      << "the listener's balloon";

  // Both fade out, the client asks to end the skit and the event end clears the stage.
  ASSERT_TRUE(Until([&] { return !GameMessages(424).empty(); }, 900));
  const std::vector<uint8_t> end = GameMessages(424)[0].m_Bytes;
  ASSERT_GE(end.size(), 36u);
  EXPECT_EQ(qvk::NGetLE32(&end[24]), SkitTeller::kSkitId);
  EXPECT_EQ(qvk::NGetLE32(&end[28]), SkitTeller::kSkitValue);
  EXPECT_FALSE(Skit().IsPlaying());
  ASSERT_TRUE(Until([&] { return Skit().GetCharas().Find(SkitTeller::kTeller) == nullptr; }, 100));
  frame = Shown();
  EXPECT_LT(CountPixels(frame, teller, NearRgb(FacePortraits::kSkinColour & 0xFFFFFF)), 64) << "the stage is clear";

  // A click on the ground west of the own character walks it there.
  const POINT goal{own->GetCellPos().x - 4, own->GetCellPos().y};
  const POINT screen = ScreenOf(goal);
  layer::headless::MouseMove(window_, screen.x, screen.y);
  InputWindow::Pump();
  PumpFrame();
  layer::headless::DeviceMouseButton(0, true);
  PumpFrame();
  layer::headless::DeviceMouseButton(0, false);
  ASSERT_TRUE(Until([&] { return !GameMessages(66).empty(); }, 100)) << "the move request";
  EXPECT_EQ(goal.x, static_cast<int16_t>(qvk::NGetLE16(&GameMessages(66).back().m_Bytes[60])));
  EXPECT_EQ(CloseWithServers(), 0);
}

// The gate stands on the east road; its marker pulses in the mini map's
// square where the map shows it, and only while the gate switch is on. The
// floor's time limit turns the caption red and adds its strip with the time
// left.
TEST_F(SampleWorldStage, TheMiniMapShowsTheSampleFloorsGateAndTimeLimit) {
  EnterField();
  PointAt(20, 580);
  CActorManagerCl& actors = *Context()->m_pActorManager;
  ASSERT_TRUE(Until([&] { return actors.Find(loopback::FloorGate::kGateId) != nullptr; }, 300));
  ASSERT_TRUE(actors.Find(loopback::FloorGate::kGateId)->IsGate());
  ASSERT_TRUE(Until([&] { return Context()->m_pTimeLimit->m_bActive; }, 100)) << "the time limit (347)";
  CGWMiniMap& map = *Context()->m_pUIManager->GetMiniMap();
  map.ShowWindow(GW_SW_NORMAL);
  map.SetMode(2);
  ASSERT_TRUE(map.HasTimeLimit());
  const RECT& w = map.WindowRect();
  EXPECT_EQ(w.bottom - w.top, CGWMiniMap::FrameSize(2, true, true, map.GetUISystem()->GetMetric(GWM_CAPTION_H)).cy);

  const RECT& c = map.ClientRectScreen();
  const RECT square{c.left + 8, c.top, c.left + 8 + 256, c.top + 256};
  // The square's pixels a pulse touches over a whole period.
  const auto marked = [&] {
    std::vector<std::vector<uint32_t>> frames;
    for (int i = 0; i < 8; ++i) {
      layer::AdvanceTestClock(100);
      frames.push_back(Shown());
    }
    return frames;
  };
  CMyCharaDataCl& mine = *Context()->m_pMyCharaData;
  mine.m_byMiniMapGates = 0;
  const std::vector<std::vector<uint32_t>> without = marked();
  mine.m_byMiniMapGates = 1;
  const std::vector<std::vector<uint32_t>> with = marked();
  // The map at 1.6 % of its pixel size, the own character at the square's middle.
  const CFieldMapData& data = *Floor().m_FieldMap->GetMapData();
  const qvk::CNVec2 gate = data.LatticeToWorld(actors.Find(loopback::FloorGate::kGateId)->GetCellPos());
  const qvk::CNVec2 mid = own->GetWorldPos();
  const LONG gx = (square.left + square.right) / 2 + LONG((gate.x - mid.x) * 0.016f);
  const LONG gy = (square.top + square.bottom) / 2 + LONG((gate.y - mid.y) * 0.016f);
  const RECT nearGate{gx - 6, gy - 6, gx + 7, gy + 7};
  int most = 0, elsewhere = 0;
  for (size_t i = 0; i < with.size(); ++i) {
    most = std::max(most, Differing(with[i], without[i], nearGate));
    elsewhere = std::max(elsewhere, Differing(with[i], without[i], square) - Differing(with[i], without[i], nearGate));
  }
  EXPECT_GE(most, 4) << "the gate's marker";
  EXPECT_EQ(elsewhere, 0) << "no marker elsewhere";

  const std::vector<uint32_t>& frame = with.back();
  const int caption = map.GetUISystem()->GetMetric(GWM_CAPTION_H);
  const RECT captionRow{w.left + 8, w.top + 1, w.right - 8, w.top + 1 + caption};
  const auto red = [](uint32_t v) { return ((v >> 16) & 255) > 0x80 && ((v >> 8) & 255) < 0x60 && (v & 255) < 0x50; };
  EXPECT_GE(CountPixels(frame, captionRow, red), (captionRow.right - captionRow.left) * caption / 3) << "the red caption";
  const RECT strip{c.left, c.bottom - 16, c.right, c.bottom};
  EXPECT_GE(CountPixels(frame, strip, [](uint32_t v) { return (v & 0xE0E0E0) == 0xE0E0E0; }), 40) << "the time left";
  EXPECT_EQ(CloseWithServers(), 0);
}

}  // namespace
