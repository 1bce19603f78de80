// The values of the floor-connect answer that the own manager set keeps:
// the five rates of record 196 and the play flag of the own-character
// record, as the running client takes them on its way into the field.
#include "../playin/PlayInFixture.h"

#include "CMyCharaDataCl.h"
#include "CMyCharaManagerSetCl.h"
#include "PlayerRecordRun.h"

namespace {

using playintest::PlayInTest;

TEST_F(PlayInTest, TheFloorConnectGivesTheOwnManagersTheirRatesAndDisplayFlag) {
  zorvtest::PlayerRecordRun lists;
  lists.Rec(196).At(4).F32(0.5f).F32(1.0f).F32(0.0f).F32(2.0f).F32(0.25f).At(24);
  servers.m_Game.m_OwnLists = lists.Records();
  StartLoggedIn();
  EnterPlayIn();
  ASSERT_TRUE(Until([&] { return Mode() == kModePlayMain && HasTask(CTaskPlayMain::kTaskId); }));
  const CMyCharaManagerSetCl& set = *Context()->m_pMyCharaData->m_pManagerSet;
  const float kRates[] = {0.5f, 1.0f, 0.0f, 2.0f, 0.25f};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(set.m_afRates[i], kRates[i]) << "rate " << 8 + i;
  // The sample server's own-character record leaves its play flag (byte 640) 0.
  EXPECT_FALSE(set.m_bDisplayFlag);
  EXPECT_EQ(CloseWithServers(), 0);
}

}  // namespace
