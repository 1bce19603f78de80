/*
 * Checks how a client network context sets up, runs and ends its two links, one to a master server
 * and one to a game server. The first test reads the parameter record a context builds; the
 * fixture tests work on a running context with loopback servers, bring it to a logged-in or
 * in-room state where needed, and end the session in different ways. Results are read from two
 * sides: the link states held by the context's control object, and the messages the master server
 * logged. Ends that need answers run through WhileServersRun.
 */
#include <gtest/gtest.h>

#include <NF1_CNetClToGs1.h>
#include <NF1_CNetClToMs1.h>
#include <NF1_CNetFrmCl.h>

#include "CNetContextCl.h"
#include "NetContextFixture.h"
#include "NetRequestSenders.h"
#include "RecvPacketClToGs.h"
#include "RecvPacketClToMs.h"
#include "t_NetTrafficStat.h"

namespace {

using zorvtest::NetContextFixture;

// The record is built from a context on which neither Create nor StartNet was called, so MakeParam
// must not depend on either.
TEST(NetContextParam, TheRecordTheEngineGets) {
  CNetContextCl context;
  const qvk::t_NNetCtlParam param = context.MakeParam();
  EXPECT_EQ(0u, param.m_dwNoUseGs) << "the game-server link is in use";
  EXPECT_EQ(11100, param.m_iPortTCPMs);
  EXPECT_EQ(0, param.m_iPortUDPMs);
  EXPECT_EQ(reinterpret_cast<UINT_PTR>(&NetLogCallback), param.m_dwUserParam);
  // Both links must carry the same values, so one loop checks both blocks. The failure callback
  // differs between the links and is compared after the loop.
  for (const qvk::t_NNetModParam* block : {&param.m_GsParam, &param.m_MsParam}) {
    EXPECT_EQ(4096, block->m_iSendBufSize);
    EXPECT_EQ(65536, block->m_iReceiveBufSize);
    EXPECT_EQ(2, block->m_iNetUserNumMax);
    EXPECT_EQ(0, block->m_iReserved1);
    EXPECT_EQ(0, block->m_iReserved2);
    EXPECT_EQ(0, block->m_byNetSysOption);
    EXPECT_EQ(0, block->m_iSockFlags);
    EXPECT_EQ(1, block->m_bScramble);
    EXPECT_EQ(65535, block->m_iSendPoolBufSize);
    EXPECT_EQ(nullptr, block->m_pMsgFailureParam);
  }
  EXPECT_EQ(&OnMessangerTimeOutClToGs, param.m_GsParam.m_pfnMsgFailure);
  EXPECT_EQ(nullptr, param.m_MsParam.m_pfnMsgFailure) << "the master-server link has no time-out handler";
}

class NetContextLinks : public NetContextFixture {};

// The test calls nothing but getters, so the fixture must hand over a context that is already
// started. The two pointers are asserted because the lines after them read through them.
TEST_F(NetContextLinks, StartNetBindsTheClientsCallbacksToBothLinks) {
  qvk::CNNetClToGs1* gs = context->m_pNetCtl->GetNetClToGs();
  qvk::CNNetClToMs1* ms = context->m_pNetCtl->GetNetClToMs();
  ASSERT_NE(nullptr, gs);
  ASSERT_NE(nullptr, ms);
  EXPECT_EQ(&RecvPacketClToGs, gs->m_pfnReceive);
  EXPECT_EQ(&RecvPacketClToMs, ms->m_pfnReceive);
  EXPECT_EQ(461, gs->m_iReceiveTypeMax);
  EXPECT_EQ(461, gs->m_iSendTypeMax);
  EXPECT_EQ(63, ms->m_iReceiveTypeMax);
  EXPECT_EQ(63, ms->m_iSendTypeMax);
  EXPECT_TRUE(context->IsStarted());
  EXPECT_FALSE(context->IsChatReady()) << "started, but not connected to a chat server";
}

// Settle(3) has to run exactly three updates, and the fixture must not have counted a frame before
// it, or the 3 would not hold. Term keeps the counter's value and merely stops the counting.
TEST_F(NetContextLinks, UpdateCountsFramesOnlyWhileStarted) {
  Settle(3);
  EXPECT_EQ(3u, context->m_dwFrame);
  context->Term();
  EXPECT_FALSE(context->IsStarted());
  context->Update();
  EXPECT_EQ(3u, context->m_dwFrame) << "nothing happens after Term";
  CNetContextCl fresh;
  fresh.Create();
  fresh.Update();
  EXPECT_EQ(0u, fresh.m_dwFrame) << "nor before StartNet";
}

TEST_F(NetContextLinks, HardCloseSendsNoLogoutAndEndsBothLinks) {
  EnterRoom();
  // Taken before the close, so the later comparison notices a logout the close itself caused,
  // whatever was logged earlier.
  const size_t logouts = servers.m_Master.Count(34);
  EXPECT_FALSE(context->CloseAll());
  EXPECT_EQ(qvk::NETFRMCL1_CLTOMS_STS_NON, context->m_pNetCtl->GetStatusClToMs());
  EXPECT_EQ(qvk::NETFRMCL1_CLTOGS_STS_NON, context->m_pNetCtl->GetStatusClToGs());
  // Runs further updates before counting again, so a logout that goes out late would still be
  // seen.
  Settle();
  EXPECT_EQ(logouts, servers.m_Master.Count(34)) << "no logout message";
  EXPECT_TRUE(context->IsStarted()) << "the context stays started for a later login";
}

TEST_F(NetContextLinks, OrderlyEndLeavesTheRoomLogsOutAndDisconnects) {
  EnterRoom();
  // True stands for an end that ran through all its stages; the tests that finish with the hard
  // close expect false from the same call.
  EXPECT_TRUE(WhileServersRun([&] { return context->EndSession(); }));
  EXPECT_EQ(1u, servers.m_Master.Count(20)) << "the room was left";
  EXPECT_EQ(1u, servers.m_Master.Count(34)) << "logged out";
  EXPECT_EQ(qvk::NETFRMCL1_CLTOMS_STS_NON, context->m_pNetCtl->GetStatusClToMs());
  // End status 2 follows a completed disconnection. A failed logout leaves it at 0, because the
  // disconnection is then not started.
  EXPECT_EQ(2, context->m_pNetCtl->GetEndStatusClToMs());
}

TEST_F(NetContextLinks, OrderlyEndFromTheSoftShutdownReconnectsBeforeTheLogout) {
  EnterRoom();
  qvk::CNNetCtlCL1& ctl = *context->m_pNetCtl;
  // The 1 says just that the soft shutdown was started. The link reaches FAKEOK during later
  // updates, and EndSession must find it in that state for this test to take the reconnecting
  // path.
  ASSERT_EQ(1, ctl.StartFakeShoutClToMs());
  ASSERT_TRUE(Until([&] { return ctl.GetStatusClToMs() == qvk::NETFRMCL1_CLTOMS_STS_FAKEOK; }));
  EXPECT_TRUE(WhileServersRun([&] { return context->EndSession(); }));
  // Keeps types 38 and 34 alone, so other messages between them do not matter, while a repeated or
  // swapped one still fails the comparison.
  std::vector<uint16_t> order;
  for (const loopback::t_ClientMessage& m : servers.m_Master.m_Log)
    if (m.m_ushType == 38 || m.m_ushType == 34) order.push_back(m.m_ushType);
  EXPECT_EQ((std::vector<uint16_t>{38, 34}), order) << "the short reconnection, then the logout";
}

TEST_F(NetContextLinks, LogoutAndCloseLogsOutFirstThenClosesAtOnce) {
  Login();
  EXPECT_FALSE(WhileServersRun([&] { return context->LogoutAndClose(); })) << "it ends with the hard close";
  EXPECT_EQ(1u, servers.m_Master.Count(34)) << "the logout went out first";
  EXPECT_EQ(qvk::NETFRMCL1_CLTOMS_STS_NON, context->m_pNetCtl->GetStatusClToMs());
  EXPECT_EQ(1, context->m_pNetCtl->GetLogoutStatus()) << "the logout succeeded";
}

// A logout the server refuses (-2) or answers for another user (-3) ends
// the orderly end at once: the links close without the master's disconnection.
TEST_F(NetContextLinks, AFailedLogoutClosesTheLinksAtOnce) {
  for (const int status : {-2, -3}) {
    SCOPED_TRACE(status);
    // Puts the normal answers back, since the round for -2 leaves answerResult at 0 and the next
    // round has to log in again on the same context.
    servers.m_Master.answerResult = 1;
    servers.m_Master.foreignUid = false;
    EnterRoom();
    // The bad answer is set after EnterRoom, so login and room entry still succeed and the logout
    // is the step that fails.
    if (status == -2) servers.m_Master.answerResult = 0;
    if (status == -3) servers.m_Master.foreignUid = true;
    // Counted just before the end, so the check asks for one more message 20 whatever an earlier
    // round left in the log.
    const size_t rooms = servers.m_Master.Count(20);
    EXPECT_FALSE(WhileServersRun([&] { return context->EndSession(); }));
    EXPECT_EQ(rooms + 1, servers.m_Master.Count(20)) << "the room was left first";
    EXPECT_EQ(status, context->m_pNetCtl->GetLogoutStatus());
    EXPECT_EQ(qvk::NETFRMCL1_CLTOMS_STS_NON, context->m_pNetCtl->GetStatusClToMs());
    EXPECT_EQ(0, context->m_pNetCtl->GetEndStatusClToMs()) << "no orderly disconnection was asked for";
  }
}

TEST_F(NetContextLinks, AnErrorPostedWhileWaitingTurnsTheEndIntoTheHardClose) {
  Login();
  servers.m_Master.drop.insert(34);  // the logout stays unanswered
  // The error is sent and pumped by hand before the end begins, and the end runs outside
  // WhileServersRun. With the logout dropped as well, no logout answer can finish the wait in
  // place of the error.
  servers.m_Master.SendError(5);
  servers.m_Master.Pump();
  EXPECT_FALSE(context->LogoutAndClose());
  EXPECT_EQ(qvk::NETFRMCL1_CLTOMS_STS_NON, context->m_pNetCtl->GetStatusClToMs());
}

TEST_F(NetContextLinks, BothLinksCountWhatTheyCarry) {
  EnterRoom();
  // Gives messages still under way time to arrive; otherwise the send hook could have counted more
  // than the server has read.
  Settle(5);
  const t_NetTrafficStat& ms = *context->m_pStatMs;
  EXPECT_EQ(servers.m_Master.received.size(), ms.m_Sent.m_Messages.m_qwTotal)
      << "every message the master server read went through the send hook";
  EXPECT_GT(ms.m_Recv.m_Messages.m_qwTotal, 0u);
  EXPECT_EQ(0u, ms.m_Recv.m_WireBytes.m_qwTotal) << "no wire bytes on the master-server link";
  const t_NetTrafficStat& gs = *context->m_pStatGs;
  EXPECT_EQ(servers.m_Game.received.size(), gs.m_Sent.m_Messages.m_qwTotal);
  EXPECT_GT(gs.m_Recv.m_WireBytes.m_qwTotal, 0u);
}

}  // namespace
