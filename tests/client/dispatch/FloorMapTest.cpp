// The server's node attribute changes on a floor's lattice (275) and its
// list of named coordinates (278).
#include <gtest/gtest.h>

#include "CFieldMapData.h"
#include "CGameNetClToGs.h"
#include "CNetContextCl.h"
#include "RouteNode.h"

#include <array>
#include "DispatchFixture.h"
#include "net/WireBytes.h"

namespace {

using dispatchtest::DispatchFixture;
using nettest::WireBytes;

class FloorMap : public DispatchFixture {
 protected:
  // Records 172 {x, y, set} and the end record.
  static std::vector<uint8_t> Mask(uint32_t length, uint32_t floorId, uint32_t mask,
                                   const std::vector<std::array<uint32_t, 3>>& nodes) {
    // The length is at 12, the floor at 16 and the mask at 20. The records follow from 24 with 16
    // bytes each, and four zero bytes end the run, so one node makes 44 bytes. The length word is
    // the caller's to choose: 40 reaches just past one record, 20 ends before the first.
    WireBytes m;
    m.Head(0, 275, 0).U32(length).U32(floorId).U32(mask);
    for (const auto& n : nodes) m.U16(172).U16(4).U32(n[0]).U32(n[1]).U8(static_cast<uint8_t>(n[2])).Zeros(3);
    m.Zeros(4);
    // Only the low byte of the size is written, which limits a message to 255 bytes. Fourteen
    // nodes make 252 and still fit. It has to come after the last byte is added.
    m.bytes[3] = static_cast<uint8_t>(m.bytes.size());
    return m.bytes;
  }
};

TEST_F(FloorMap, NodesTakeTheMaskOrLoseItsBitsAndTheirNeighbourhoodIsRefreshed) {
  // The step must be open beforehand, or finding it closed later would prove nothing.
  ASSERT_NE(map->GetNodeAttr(8, 4) & NODE_STEP_RIGHT, 0u);
  Receive(Mask(40, kFloor, NODE_DYNAMIC_BLOCKED, {{10, 4, 1}}));
  EXPECT_EQ(map->GetNodeAttr(10, 4) & NODE_BLOCKED_MASK, NODE_DYNAMIC_BLOCKED);
  // Each neighbour is paired with the step that leads from it to 10,4. Straight neighbours are two
  // apart on the lattice and diagonal ones one apart in both directions, so 8,4 steps right onto
  // the node and 9,3 steps down and right.
  struct Step {
    int32_t x, y;
    RouteNodeAttr towards;
  } steps[] = {{8, 4, NODE_STEP_RIGHT},    {12, 4, NODE_STEP_LEFT},      {10, 2, NODE_STEP_DOWN},
               {10, 6, NODE_STEP_UP},      {9, 3, NODE_STEP_DOWN_RIGHT}, {11, 3, NODE_STEP_DOWN_LEFT},
               {9, 5, NODE_STEP_UP_RIGHT}, {11, 5, NODE_STEP_UP_LEFT}};
  for (const Step& s : steps) EXPECT_EQ(map->GetNodeAttr(s.x, s.y) & s.towards, 0u) << s.x << "," << s.y;
  // A step left from here ends on 12,4 and not on the blocked node, so it must stay open.
  EXPECT_NE(map->GetNodeAttr(14, 4) & NODE_STEP_LEFT, 0u) << "outside the neighbourhood";

  // With set 0 the mask's bits are taken away, and the eight steps must come back without being
  // sent.
  Receive(Mask(40, kFloor, NODE_DYNAMIC_BLOCKED, {{10, 4, 0}}));
  EXPECT_EQ(map->GetNodeAttr(10, 4) & NODE_BLOCKED_MASK, 0u);
  for (const Step& s : steps) EXPECT_NE(map->GetNodeAttr(s.x, s.y) & s.towards, 0u) << s.x << "," << s.y;
}

TEST_F(FloorMap, AShortLengthOrAnotherFloorChangesNothing) {
  const uint32_t before = map->GetNodeAttr(10, 4);
  Receive(Mask(20, kFloor, 0x21, {{10, 4, 1}}));
  Receive(Mask(60, kFloor + 1, 0x21, {{10, 4, 1}}));
  EXPECT_EQ(map->GetNodeAttr(10, 4), before);
}

TEST_F(FloorMap, ACoordinateListIsAnnouncedAndItsWindowNeverMadeIsLoggedOnce) {
  // Records of 80 bytes: a label, a cell, a value and a second field.
  auto list = [](uint64_t id, uint32_t floorId, uint16_t count) {
    WireBytes m;
    // The id is at 16, the floor at 24 and the count at 32; the records start at 36.
    m.Head(0, 278, 0).Zeros(4).U64(id).U32(floorId).Zeros(4).U16(count).Zeros(2).At(36);
    for (uint16_t i = 0; i < count; ++i) m.Text8("gate").Zeros(28).U32(10 + i).U32(20).U32(7).Zeros(36);
    return dispatchtest::Sized(m);
  };
  // Throws away lines shown earlier, so that the first case sees only its own.
  TakeLines();
  struct Case {
    uint16_t count;
    std::u16string line;
  } cases[] = {
      {2, u"座標リストをフロア\"00000007\"から2件取得しました。"},
      {0, u"座標リストをフロア\"00000007\"から0件取得しました。"},
  };
  for (const Case& c : cases) {
    play.m_Forwarded.clear();
    const auto message = list(kOwn, kFloor, c.count);
    Receive(message);
    EXPECT_EQ(TakeLines(), std::vector<std::u16string>{c.line});
    EXPECT_EQ(m_lastColour, 0xFF0A0A0Au);
    EXPECT_TRUE(play.m_Forwarded.empty());
  }
  const std::string text = log.Text();
  const std::string ignored = "message 278 for the coordinate-list window, which this client never creates ignored";
  EXPECT_NE(text.find(ignored), std::string::npos);
  // The first and the last find are the same place, so two messages left a single log line.
  EXPECT_EQ(text.find(ignored), text.rfind(ignored)) << "once a run";
  // The actor is looked up before the line is written: an unknown one is queued and nothing is
  // announced.
  Receive(list(0x999, kFloor, 1));
  EXPECT_TRUE(TakeLines().empty()) << "an unknown actor: no line";
  EXPECT_TRUE(context->m_pGameNet->IsQueued(0x999));
}

}  // namespace
