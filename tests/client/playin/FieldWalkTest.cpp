// The running client in the field with nothing of the tests' own between
// it and the network side: the first data reaches the floor and the own
// actor, the character state message reaches other actors and the own
// character's managers, and a click on the ground walks the own character
// there with its move request on the wire, which the server answers.
#include "PlayInFixture.h"

#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "CFieldMapData.h"
#include "CFloorCl.h"
#include "CFloorManagerCl.h"
#include "CMyCharaDataCl.h"
#include "CMyCharaManagerSetCl.h"
#include "CPlayHooksCl.h"
#include "CTaskPlayMain.h"
#include "GameModes.h"
#include "GsReceiveMessages.h"
#include "net/WireBytes.h"

#include <Net_LeBytes.h>
#include <layer/headless.h>
#include <layer/headless_input.h>

#include <cmath>
#include <cstring>

namespace {

using playintest::PlayInTest;

class FieldWalk : public PlayInTest {
 protected:
  void EnterField() {
    PlayInTest::EnterField();
    ASSERT_NE(Context()->m_pPlayHooks, nullptr);
    ASSERT_EQ(net->m_pPlayHooks, Context()->m_pPlayHooks) << "the game's own hooks, none of the test's";
  }
  CActorCl* Own() const { return Context()->m_pActorManager->GetOwnActor(); }
};

// A floor marker (record 168): id, cell and two signed flag bytes.
std::vector<uint8_t> MarkerRecord(uint64_t id, int16_t x, int16_t y, int8_t shown, int8_t second) {
  std::vector<uint8_t> r(20, 0);
  qvk::NPutLE16(&r[0], 168);
  qvk::NPutLE16(&r[2], 5);
  qvk::NPutLE64(&r[4], id);
  qvk::NPutLE16(&r[12], static_cast<uint16_t>(x));
  qvk::NPutLE16(&r[14], static_cast<uint16_t>(y));
  r[16] = static_cast<uint8_t>(shown);
  r[17] = static_cast<uint8_t>(second);
  return r;
}

TEST_F(FieldWalk, TheFirstDataReachesTheFloorAndTheOwnActor) {
  servers.m_Game.m_FirstDataRecords = {MarkerRecord(0x51, 10, -4, 1, -2), MarkerRecord(0x52, 3, 7, 0, 0),
                                       MarkerRecord(0x51, 99, 99, 0, 0)};
  EnterField();
  const CFloorCl* floor = Context()->m_pFloorManager->FindFloor(servers.m_Game.m_dwFloorId);
  ASSERT_NE(floor, nullptr);
  ASSERT_EQ(floor->m_Markers.size(), 2u);
  const t_FloorMarker& first = floor->m_Markers.at(0x51);
  EXPECT_EQ(first.x, 10);
  EXPECT_EQ(first.y, -4);
  EXPECT_EQ(first.nShown, 1);
  EXPECT_EQ(first.nFlag2, -2) << "signed bytes widen";
  EXPECT_EQ(floor->m_Markers.at(0x52).x, 3);
  EXPECT_EQ(Own()->m_byServerFlagByte, 1) << "the first data's byte 18";
  // The floor connect's status record: gauge A at word 2 with its maximum at
  // word 42, gauge B at 3 with 43.
  const CCharaStatus& status = Own()->GetStatus();
  EXPECT_EQ(status.m_nGaugeA, servers.m_Game.m_anOwnGaugeA[0]);
  EXPECT_EQ(status.m_nGaugeAMax, servers.m_Game.m_anOwnGaugeA[1]);
  EXPECT_EQ(status.m_nGaugeB, servers.m_Game.m_anOwnGaugeB[0]);
  EXPECT_EQ(status.m_nGaugeBMax, servers.m_Game.m_anOwnGaugeB[1]);
  // The forced refresh request (62) names the own character and asks for nobody.
  const auto refresh = GameMessages(62);
  ASSERT_EQ(refresh.size(), 1u);
  ASSERT_EQ(refresh[0].m_Bytes.size(), 52u);
  EXPECT_EQ(qvk::NGetLE64(&refresh[0].m_Bytes[16]), playintest::kCharaId);
  EXPECT_EQ(qvk::NGetLE64(&refresh[0].m_Bytes[24]), playintest::kCharaId);
  EXPECT_EQ(qvk::NGetLE32(&refresh[0].m_Bytes[32]), servers.m_Game.m_dwFloorId);
  EXPECT_EQ(qvk::NGetLE32(&refresh[0].m_Bytes[48]), 0u);
  EXPECT_EQ(CloseWithServers(), 0);
}

// A record of the character state message: its id, its size and the words.
nettest::WireBytes StateRecord(uint16_t id, const std::vector<uint32_t>& words) {
  nettest::WireBytes r;
  r.U16(id).U16(static_cast<uint16_t>(1 + words.size()));
  for (uint32_t w : words) r.U32(w);
  return r;
}

TEST_F(FieldWalk, TheCharacterStateMessageReachesTheActorsAndTheOwnManagers) {
  EnterField();
  const uint32_t floorId = servers.m_Game.m_dwFloorId;
  const CActorCl* other = AppearOther(20, 16);
  ASSERT_NE(other, nullptr);
  const uint64_t otherId = playintest::kOtherId;

  // Gauge maxima, then currents above them (clamped) and below.
  servers.m_Game.SendTo(
      0, zorvtest::CharaStateMessage(otherId, floorId,
                                     {StateRecord(109, {200}), StateRecord(108, {250}),
                                      StateRecord(114, {static_cast<uint32_t>(otherId),
                                                        static_cast<uint32_t>(otherId >> 32), 30, 40})}));
  // The own character's manager values (record 115: status word, value pair).
  servers.m_Game.SendTo(
      0, zorvtest::CharaStateMessage(playintest::kCharaId, floorId, {StateRecord(115, {1, 0x11, 0x22})}));
  const CMyCharaManagerSetCl& set = *Context()->m_pMyCharaData->m_pManagerSet;
  ASSERT_TRUE(Until([&] { return set.m_dwValue1 == 0x11; }, 200));
  EXPECT_EQ(set.m_dwValue2, 0x22u);
  EXPECT_EQ(other->GetStatus().m_nGaugeAMax, 200);
  EXPECT_EQ(other->GetStatus().m_nGaugeA, 200) << "clamped to the maximum";
  EXPECT_EQ(other->GetStatus().m_nGaugeBMax, 40);
  EXPECT_EQ(other->GetStatus().m_nGaugeB, 30);
  EXPECT_EQ(CloseWithServers(), 0);
}

// The own character stands at the view's centre (400, 300); a click on the
// road four lattice points east of it walks it there.
TEST_F(FieldWalk, AClickOnTheGroundSendsTheMoveRequest) {
  EnterField();
  CActorCl* own = Own();
  ASSERT_NE(own, nullptr);
  const qvk::CNVec2 start = own->GetWorldPos();
  const POINT goal{28, 16};
  const qvk::CNVec2 goalWorld = own->GetFieldMap()->LatticeToWorld(goal);
  const int x = static_cast<int>(std::lround(goalWorld.x - start.x)) + 400;
  const int y = static_cast<int>(std::lround(goalWorld.y - start.y)) + 300;
  PointAt(x, y);
  layer::headless::DeviceMouseButton(0, true);
  PumpFrame();
  layer::headless::DeviceMouseButton(0, false);
  ASSERT_TRUE(Until([&] { return !GameMessages(66).empty(); }, 100));
  ASSERT_TRUE(Until([&] { return own->GetCellPos().x == goal.x && !own->IsMoving(); }, 600))
      << "it walked there";
  // The server's answer (67) ends the request: nothing is sent again.
  EXPECT_TRUE(Until([&] { return Context()->m_pMyCharaData->m_MoveReq.GetPtr() == nullptr; }, 100))
      << "the move request is answered";

  const auto moves = GameMessages(66);
  ASSERT_EQ(moves.size(), 1u);
  const std::vector<uint8_t>& m = moves[0].m_Bytes;
  ASSERT_EQ(m.size(), 68u);
  EXPECT_EQ(qvk::NGetLE16(&m[1]), 66);
  EXPECT_EQ(qvk::NGetLE16(&m[3]), 68);
  EXPECT_EQ(qvk::NGetLE32(&m[12]), 1u) << "the first move of the session";
  EXPECT_EQ(qvk::NGetLE64(&m[28]), playintest::kCharaId);
  EXPECT_EQ(qvk::NGetLE32(&m[36]), servers.m_Game.m_dwFloorId);
  EXPECT_EQ(qvk::NGetLE32(&m[40]), 0u) << "a plain walk";
  float startX = 0, startY = 0;
  std::memcpy(&startX, &m[44], 4);
  std::memcpy(&startY, &m[48], 4);
  EXPECT_EQ(startX, start.x);
  EXPECT_EQ(startY, start.y);
  EXPECT_EQ(static_cast<int16_t>(qvk::NGetLE16(&m[60])), goal.x);
  EXPECT_EQ(static_cast<int16_t>(qvk::NGetLE16(&m[62])), goal.y);
  EXPECT_EQ(m[67], 0);
  EXPECT_EQ(CloseWithServers(), 0);
}

}  // namespace
