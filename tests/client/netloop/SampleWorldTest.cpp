// The sample world the loopback servers program serves: the floor-connect
// answer of each of its characters, listed or newly made, carries every list
// in one message the game server can send and the client reads back whole,
// with the kind record the window figures are made from.
#include <gtest/gtest.h>

#include "CMyCharaInfoCl.h"
#include "FloorConnectAnswer.h"
#include "fake/FakeFrameServer.h"
#include "loopback/SampleWorld.h"

#include <vector>

namespace {

TEST(SampleWorld, EachCharactersFloorConnectAnswerFitsOneMessageAndReadsBack) {
  loopback::CLoopbackServers servers;
  loopback::SetUpSampleWorld(servers);
  std::vector<uint64_t> ids;
  for (const loopback::t_CharaSlot& slot : servers.m_Master.m_Characters) ids.push_back(slot.m_qwId);
  ids.push_back(0x2000000000ull + servers.m_Master.m_Characters.size());  // the one a new user makes
  for (uint64_t id : ids) {
    const std::vector<uint8_t> answer = servers.m_Game.FloorConnectAnswer(7, id);
    EXPECT_LE(answer.size(), fake::FakeFrameServer::kLargestMessage) << id;
    CMyCharaInfoCl info;
    EXPECT_EQ(1, DecodeFloorConnectAnswer(answer.data(), answer.size(), info, nullptr)) << id;
    EXPECT_EQ(id, info.m_OwnActor.m_qwUid) << id;
    // Kind 1, sex 1, job 1: the set the window figures are made of.
    EXPECT_EQ(1u, info.m_OwnActor.m_adwCharaKind[0]) << id;
    EXPECT_EQ(1u, info.m_OwnActor.m_adwCharaKind[1]) << id;
    EXPECT_EQ(1u, info.m_OwnActor.m_adwCharaKind[5]) << id;
  }
}

}  // namespace
