// The logout handshake from the field against the loopback game server: the
// client's request (305) goes out as its layout says, and the server's
// answer (306) with the kind asked for leads back to the title (kind 0) or
// closes the program without the question (kind 1); a refused logout leaves
// the player in the field.
#include "PlayInFixture.h"

#include "CActorCl.h"
#include "NetRequestSenders.h"

#include <Net_LeBytes.h>

namespace {

using playintest::PlayInTest;

class Logout : public PlayInTest {
 protected:
  // The one logout request the game server got, checked byte by byte.
  void ExpectRequest(uint32_t kind) {
    const std::vector<uint8_t> m = OnlyGameMessage(305, 28);
    ASSERT_FALSE(m.empty());
    EXPECT_EQ(m[0], 0) << "flags";
    EXPECT_EQ(qvk::NGetLE64(&m[12]), playintest::kCharaId) << "own id";
    EXPECT_EQ(qvk::NGetLE32(&m[20]), servers.m_Game.m_dwFloorId) << "own word";
    EXPECT_EQ(qvk::NGetLE32(&m[24]), kind);
  }
};

TEST_F(Logout, KindZeroLeadsFromTheFieldBackToTheTitle) {
  EnterField();
  ASSERT_TRUE(NetSendLogoutReq(0));
  ExpectRequest(0);
  ASSERT_TRUE(WhileServersRun([&] { return FramesUntil([&] { return Mode() == kModeReturnTitle; }); }));
  EXPECT_EQ(Context()->m_pFloorManager, nullptr) << "the play data went";
  EXPECT_EQ(Context()->m_pMyCharaData, nullptr);
  EXPECT_EQ(net->m_pNetCtl->GetStatusClToGs(), qvk::NETFRMCL1_CLTOGS_STS_NON) << "the session ended";
  EXPECT_TRUE(layer::headless::MessageBoxes().empty());
  EXPECT_EQ(CloseWithServers(), 0);
}

TEST_F(Logout, KindOneClosesTheProgramWithoutTheQuestion) {
  EnterField();
  ASSERT_NE(app_->m_bConfirmClose, 0);
  ASSERT_TRUE(NetSendLogoutReq(1));
  ExpectRequest(1);
  ASSERT_TRUE(Until([&] { return app_->m_bConfirmClose == 0; }, 200)) << "the answer lets the window close";
  EXPECT_EQ(WhileServersRun([&] { return Run(); }), 0);
  EXPECT_TRUE(layer::headless::MessageBoxes().empty()) << "no close question";
}

TEST_F(Logout, ARefusedLogoutLeavesThePlayerInTheField) {
  EnterField();
  servers.m_Game.m_shLogoutResult = -1;
  for (uint32_t kind : {0u, 1u}) {
    SCOPED_TRACE(kind);
    servers.m_Game.m_Log.clear();
    ASSERT_TRUE(NetSendLogoutReq(kind));
    ExpectRequest(kind);
    for (int i = 0; i < 60; ++i) PumpFrame();
    EXPECT_EQ(Mode(), kModePlayMain);
    EXPECT_TRUE(HasTask(CTaskPlayMain::kTaskId));
    EXPECT_NE(app_->m_bConfirmClose, 0);
  }
  // The same request answered with 0 behind them: the refusals had arrived.
  servers.m_Game.m_shLogoutResult = 0;
  servers.m_Game.m_Log.clear();
  ASSERT_TRUE(NetSendLogoutReq(0));
  ExpectRequest(0);
  EXPECT_TRUE(WhileServersRun([&] { return FramesUntil([&] { return Mode() == kModeReturnTitle; }); }));
  EXPECT_EQ(CloseWithServers(), 0);
}

}  // namespace
