/*
 * Checks side services of the network context around its server links: the log, the performance
 * records and the chat client. The tests drive the context through the shared fixture and read the
 * results back from its log text and public fields. The chat test uses a fake server in the same
 * process and switches the context's started flag by hand.
 */
#include <gtest/gtest.h>

#include <Bas_GNStr.h>
#include <Cht_CNetChatCl.h>

#include <string>

#include "CChatClientHolder.h"
#include "CNetContextCl.h"
#include "NetContextFixture.h"
#include "fake/FakeChatServer.h"
#include "t_NetTrafficStat.h"

namespace {

class NetContextExtras : public zorvtest::NetContextFixture {};

TEST_F(NetContextExtras, EachPeerIsLoggedWithItsAddress) {
  Login();
  EXPECT_NE(std::string::npos, log.Text().find(qvk::NToString(u"サーバーのIP[127.0.0.1]")));
}

// A run of 2047 characters must be in the log and one of 2048 must not, which fixes the cut
// exactly. The second line holds format marks that would read arguments that were never passed if
// the text were used as a format.
TEST_F(NetContextExtras, TheEnginesLogLinesAreCutTo2047Characters) {
  NetLogCallback(std::string(3000, 'x').c_str());
  NetLogCallback("%s%n%x");
  const std::string text = log.Text();
  EXPECT_NE(std::string::npos, text.find(std::string(2047, 'x')));
  EXPECT_EQ(std::string::npos, text.find(std::string(2048, 'x')));
  EXPECT_NE(std::string::npos, text.find("%s%n%x")) << "the text is never a format";
}

TEST_F(NetContextExtras, ThePerformanceRecordsHoldTheGameLinksLastFrame) {
  EnterRoom();
  Settle(3);
  // One more frame is run just before the comparison, so that the records and the traffic counters
  // describe the same frame. The record's previous value must carry the current frame number.
  Frame();
  const t_NetTrafficStat& gs = *context->m_pStatGs;
  const std::pair<int32_t, uint32_t> records[] = {
      {CNetContextCl::kPerfGsSent, gs.m_Sent.m_Messages.m_dwLastFrame},
      {CNetContextCl::kPerfGsRecv, gs.m_Recv.m_Messages.m_dwLastFrame},
      {CNetContextCl::kPerfGsBytesSent, gs.m_Sent.m_Bytes.m_dwLastFrame},
      {CNetContextCl::kPerfGsBytesRecv, gs.m_Recv.m_Bytes.m_dwLastFrame},
      {CNetContextCl::kPerfGsWireRecv, gs.m_Recv.m_WireBytes.m_dwLastFrame}};
  for (const auto& [id, value] : records) {
    const qvk::t_NPerformRecord* record = context->m_Perform.Find(id);
    ASSERT_NE(nullptr, record) << id;
    EXPECT_EQ(context->m_dwFrame, record->m_Prev.m_uFrame) << id;
    EXPECT_EQ(value, record->m_Prev.m_u64Value) << id;
  }
}

TEST_F(NetContextExtras, TheChatClientConnectsOnlyWhileTheContextIsStarted) {
  fake::FakeChatServer chat(0xC0FFEE);
  const qvk::t_NetChatServer entry = chat.Entry();
  context->m_bStarted = false;
  // Fails only because the flag was cleared: with the same server entry and the flag set, the next
  // call succeeds.
  EXPECT_FALSE(context->ConnectChat(&entry, 1, 1, 2));
  context->m_bStarted = true;
  ASSERT_TRUE(context->ConnectChat(&entry, 1, 0x100, 0));
  EXPECT_EQ(1, context->m_pChat->GetConnectedCount());
  ASSERT_TRUE(Until([&] {
    // The fake server is pumped inside the wait so that its side of the login moves on with the
    // client's. ConnectChat alone gives a connected count of 1, but ready comes later.
    chat.Pump();
    return context->IsChatReady();
  }));
  EXPECT_NE(std::string::npos, log.Text().find(qvk::NToString(u"チャットサーバーへ接続成功")));
  context->CloseAll();
  EXPECT_FALSE(context->IsChatReady()) << "the disconnect closes the chat client";
}

}  // namespace
