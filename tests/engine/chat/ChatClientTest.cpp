// The chat client and its link against fake chat servers on loopback, with
// the layer's test clock driving the resend, keep-alive and reconnect timers.
#include "AssertRecorder.h"

#include <gtest/gtest.h>

#include <layer/clock.h>

#include <memory>
#include <string>
#include <vector>

#include "Cht_CNetChatCl.h"
#include "Sys_CustomAssert.h"
#include "fake/FakeChatServer.h"
#include "fake/LossyRelay.h"

namespace {

using fake::Bytes;
using fake::FakeChatServer;

// The two halves differ, so both show up in a sent line: low byte first, the id's 0xA1 lands at
// byte 1 and its 0x42 four bytes later, at byte 5.
constexpr uint64_t kOwnId = 0x00000042000000A1ull;

// What PopMessage gave back.
struct Popped {
  int result = 0;
  int kind = 0;
  std::u16string chat, send, target, channel;
  uint32_t a = 0, b = 0, c = 0, d = 0;
  BYTE flag = 0;
  uint64_t sender = 0;
};

// Each test moves everything by hand through Step, so the client, the servers and the test clock
// advance together and a wait of many seconds costs no real waiting.
class ChatClientTest : public ::testing::Test {
 protected:
  // The test clock goes on before Initialize, so the client never starts its timers from real
  // time. All three servers exist before a test begins; a test picks those it lists in Connect.
  void SetUp() override {
    qvk::NSetAssertOptions(11);
    layer::UseTestClock(true);
    for (uint64_t id : {0x5001ull, 0x5002ull, 0x5003ull})
      servers.push_back(std::make_unique<FakeChatServer>(id));
    ASSERT_TRUE(client.Initialize(qvk::t_NetChatInit{nullptr, 5}));
  }
  // The client is ended while the test clock and the servers are still there; only then does real
  // time come back.
  void TearDown() override {
    client.Terminate();
    layer::UseTestClock(false);
  }
  // The order matters: relay and servers are pumped before the client, so what the client sends in
  // one step is read by a server in the next step at the earliest. The clock moves last, so an
  // Update sees the time as the previous step left it.
  void Step(uint32_t ms = 100) {
    if (relay) relay->Pump();
    for (auto& s : servers) s->Pump();
    client.Update();
    layer::AdvanceTestClock(ms);
  }
  // The condition is tested before each step, so one that already holds costs no test time, and it
  // is evaluated once more for the return value. The default limit of 3000 steps of 100 ms allows
  // 300 s of test time.
  template <class Pred>
  bool StepUntil(Pred done, int limit = 3000) {
    for (int i = 0; i < limit && !done(); ++i) Step();
    return done();
  }
  void ConnectUdp(std::vector<qvk::t_NetChatServer> list) {
    ASSERT_TRUE(
        client.Connect(list.data(), static_cast<int>(list.size()), kOwnId, qvk::CNNetChatCL::MODE_UDP));
    ASSERT_TRUE(StepUntil([&] { return client.GetState() == qvk::CNNetChatCL::STATE_CONNECTED; }));
  }
  // The buffers start zeroed, so one that PopMessage leaves untouched reads back as an empty
  // string. Sizes are in char16_t units, not bytes; a test passes smaller ones to provoke a
  // refusal.
  Popped Pop(int cchChat = 1024, int cchName = 32, int cchChannel = 64) {
    std::vector<char16_t> chat(cchChat), send(cchName), target(cchName), channel(cchChannel);
    Popped p;
    p.result = client.PopMessage(&p.kind, chat.data(), cchChat, send.data(), cchName, target.data(), cchName,
                                 channel.data(), cchChannel, &p.a, &p.b, &p.c, &p.d, &p.flag, &p.sender);
    p.chat = chat.data(), p.send = send.data(), p.target = target.data(), p.channel = channel.data();
    return p;
  }
  // Counts what arrived at all servers together, for tests where it does not matter which server
  // got a line.
  size_t LinesAtServers() const {
    size_t n = 0;
    for (auto& s : servers) n += s->m_Lines.size();
    return n;
  }
  FakeChatServer& S(int i) { return *servers[i]; }

  std::vector<std::unique_ptr<FakeChatServer>> servers;
  // Stays null unless a test puts a relay in front of a server. Declared after the servers, it is
  // destroyed before them.
  std::unique_ptr<fake::LossyRelay> relay;
  qvk::CNNetChatCL client;
};

TEST_F(ChatClientTest, LineResultsBecomeRecordsOfTheirKind) {
  ConnectUdp({S(0).Entry()});
  struct Case {
    uint32_t code;
    int result;
  };
  // Pairs the server's result code with what PopMessage must return: 11 gives 1 (the line itself),
  // 12 gives 3, 8 gives 4, and both 13 and 10 give -1.
  const Case cases[] = {{11, 1}, {12, 3}, {8, 4}, {13, -1}, {10, -1}};
  for (const Case& c : cases) {
    S(0).m_dwResultCode = c.code;
    ASSERT_TRUE(client.SendChat(3, u"hello", u"me", u"you", 77, 88));
    ASSERT_TRUE(StepUntil([&] { return client.GetQueuedCount() == 1; })) << c.code;
    const Popped p = Pop();
    EXPECT_EQ(p.result, c.result) << c.code;
    if (c.result > 0) {
      EXPECT_EQ(p.send, u"me");
      EXPECT_EQ(p.target, u"you");
      EXPECT_EQ(p.kind, 3);
      EXPECT_EQ(p.a, 77u);
      EXPECT_EQ(p.b, 88u);
      // Text and sender id come back only with result 1. Results 3 and 4 still carry the names,
      // the kind and both numbers, so they can be matched to the line they answer.
      EXPECT_EQ(p.chat, c.result == 1 ? u"hello" : u"");
      EXPECT_EQ(p.sender, c.result == 1 ? kOwnId : 0u);
    }
  }
  // A result, good or bad, takes its line off the pending list, so five answered lines leave none.
  EXPECT_EQ(client.GetPendingCount(), 0u);
  // A second result for a line already answered is ignored.
  S(0).SendToClient(FakeChatServer::Result(1, 11, 0));
  for (int i = 0; i < 20; ++i) Step();
  EXPECT_EQ(client.GetQueuedCount(), 0u);
  EXPECT_EQ(Pop().result, 0);
}

TEST_F(ChatClientTest, ChatLineLayoutAndLengthLimits) {
  ConnectUdp({S(0).Entry()});
  S(0).m_dwResultCode = 0;
  ASSERT_TRUE(client.SendChat(9, u"hi", u"ab", nullptr, 0x01020304, 5));
  ASSERT_TRUE(StepUntil([&] { return S(0).m_Lines.size() == 1; }));
  const Bytes& line = S(0).m_Lines[0];
  // 45 bytes are a head of 31 and 14 bytes of strings: "ab" with its terminator 6, the absent
  // target 2, "hi" with its terminator 6.
  ASSERT_EQ(line.size(), 45u);
  EXPECT_EQ(line[0], 7);
  EXPECT_EQ(line[1], 0xA1);
  EXPECT_EQ(line[5], 0x42);
  EXPECT_EQ(line[9], 1);  // serial
  EXPECT_EQ(line[17], 9);
  // The kind passed to SendChat, here 9.
  EXPECT_EQ(line[19], 4);
  // 0x01020304 goes out low byte first: 4 at byte 19, 1 at byte 22. The next number, 5, starts at
  // byte 23.
  EXPECT_EQ(line[22], 1);
  EXPECT_EQ(line[23], 5);
  EXPECT_EQ((Bytes{line[27], line[28], line[29], line[30]}), (Bytes{2, 0, 2, 0}));
  // The strings follow in the order sender, target, text, each with a terminator. A null target is
  // sent as an empty string, that is, as its terminator alone.
  EXPECT_EQ((Bytes(line.begin() + 31, line.end())),
            (Bytes{'a', 0, 'b', 0, 0, 0, 0, 0, 'h', 0, 'i', 0, 0, 0}));
  // Over UDP at most 476 units in all.
  const std::u16string text(476 - 4, u'x');
  // 472 units of text plus 2 and 2 for the names make exactly 476, which passes; one more x makes
  // 477 and is refused. Terminators are not counted.
  EXPECT_TRUE(client.SendChat(1, text.c_str(), u"ab", u"cd", 0, 0));
  EXPECT_FALSE(client.SendChat(1, (text + u"x").c_str(), u"ab", u"cd", 0, 0));
}

TEST_F(ChatClientTest, ReceivedRecordsAreDecodedIntoTheBuffers) {
  testsupport::ExpectAssert("Sys_ExLogFile.cpp: pLog != 0");
  // Two reports, one for each of the two pops below whose buffer is too small.
  testsupport::ExpectAssert("Cht_CNetChatCl.cpp: false", 2);
  ConnectUdp({S(0).Entry()});
  FakeChatServer& s = S(0);
  s.SendToClient(FakeChatServer::ChatIn(4, 1, 2, 3, 0xABCDEF, 1, u"them", u"me", u"text", u"room"));
  s.SendToClient(FakeChatServer::Channel(u"lobby"));
  s.SendToClient(FakeChatServer::ChannelText(99, u"ch", u"news"));
  s.SendToClient(FakeChatServer::Value(1234));
  s.SendToClient(FakeChatServer::Channel(u"tiny"));
  s.SendToClient(FakeChatServer::ChatIn(4, 1, 2, 3, 7, 0, u"a-long-name", u"", u"x", u""));
  s.SendToClient(Bytes{8, 0, 0});  // shorter than its head: dropped
  // Seven records were sent, but the three-byte one never reaches the queue.
  ASSERT_TRUE(StepUntil([&] { return client.GetQueuedCount() == 6; }));
  Popped p = Pop();
  EXPECT_EQ(p.result, 2);
  EXPECT_EQ(p.send, u"them");
  EXPECT_EQ(p.target, u"me");
  EXPECT_EQ(p.chat, u"text");
  EXPECT_EQ(p.channel, u"room");
  EXPECT_EQ((std::vector<uint32_t>{p.a, p.b, p.c, p.d}), (std::vector<uint32_t>{1, 2, 3, 0}));
  EXPECT_EQ(p.kind, 4);
  EXPECT_EQ(p.flag, 1);
  EXPECT_EQ(p.sender, 0xABCDEFu);
  p = Pop();
  EXPECT_EQ(p.result, 5);
  EXPECT_EQ(p.channel, u"lobby");
  EXPECT_EQ(p.kind, -1);
  p = Pop();
  EXPECT_EQ(p.result, 5);
  EXPECT_EQ(p.channel, u"ch");
  EXPECT_EQ(p.chat, u"news");
  // Records with result 5 bring their number in the fourth value, while the chat record above
  // fills the first three and leaves this one 0.
  EXPECT_EQ(p.d, 99u);
  p = Pop();
  EXPECT_EQ(p.result, 5);
  EXPECT_EQ(p.d, 1234u);
  // The limit is on the buffer, not on the name in it: "tiny" would fit easily into 63 units. A
  // refused pop still uses up its record, which is why the queue is empty after these two.
  EXPECT_EQ(Pop(1024, 32, 63).result, -5);  // a channel buffer under 64 units
  EXPECT_EQ(Pop(1024, 5, 64).result, -2);   // sender name of 11 units
  EXPECT_EQ(client.GetQueuedCount(), 0u);
  EXPECT_EQ(Pop().result, 0);
}

// A name of 11 units needs 12: into 11 it is refused (-2, with the report
// naming the buffer), into 12 it arrives with its terminator.
TEST_F(ChatClientTest, ReceivedNameNeedsRoomForItsTerminator) {
  testsupport::ExpectAssert("Cht_CNetChatCl.cpp: false");
  ConnectUdp({S(0).Entry()});
  // Two equal records, because the refused pop takes the first one with it.
  for (int i = 0; i < 2; ++i)
    S(0).SendToClient(FakeChatServer::ChatIn(4, 1, 2, 3, 7, 0, u"a-long-name", u"", u"x", u""));
  ASSERT_TRUE(StepUntil([&] { return client.GetQueuedCount() == 2; }));
  for (int cch : {11, 12}) {
    SCOPED_TRACE(cch);
    // The sender buffer is filled with '#', so a zero found at index 11 must have been written by
    // PopMessage.
    std::vector<char16_t> chat(64), send(cch, u'#'), target(32), channel(64);
    int kind = 0;
    const int result =
        client.PopMessage(&kind, chat.data(), 64, send.data(), cch, target.data(), 32, channel.data(), 64,
                          nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    if (cch == 11) {
      EXPECT_EQ(result, -2);
    } else {
      EXPECT_EQ(result, 2);
      EXPECT_EQ(std::u16string(send.data(), 11), u"a-long-name");
      EXPECT_EQ(send[11], u'\0');
    }
  }
}

TEST_F(ChatClientTest, KeepAliveGoesToEveryServerAfterFiftySeconds) {
  ConnectUdp({S(0).Entry(), S(1).Entry()});
  // The clock moves after Update, so the last Update in this loop sees 49.9 s since its start and
  // no keep-alive is due. The 20 steps that follow add 2 s and carry both servers past the limit
  // once.
  for (int i = 0; i < 500; ++i) Step();  // 50 s
  EXPECT_EQ(S(0).m_iKeepAlives + S(1).m_iKeepAlives, 0);
  for (int i = 0; i < 20; ++i) Step();
  EXPECT_EQ(S(0).m_iKeepAlives, 1);
  EXPECT_EQ(S(1).m_iKeepAlives, 1);
  // Lines are spread: each goes to one server only.
  S(0).m_dwResultCode = S(1).m_dwResultCode = 0;
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(client.SendChat(1, u"x", u"a", u"b", 0, 0));
  ASSERT_TRUE(StepUntil([&] { return LinesAtServers() == 10; }));
}

TEST_F(ChatClientTest, ServerAskingForTcpGetsIt) {
  ConnectUdp({S(0).Entry(), S(1).Entry()});
  // The request comes from the second server, yet it switches the whole client, not just the link
  // to that server.
  S(1).SendToClient(FakeChatServer::UseTcp());
  ASSERT_TRUE(StepUntil([&] { return client.GetMode() == qvk::CNNetChatCL::MODE_TCP; }));
  EXPECT_FALSE(client.GetLink()->IsUdpMode());
  ASSERT_TRUE(StepUntil([&] { return client.GetState() == qvk::CNNetChatCL::STATE_CONNECTED; }));
  EXPECT_EQ(S(0).m_iTcpAccepted, 1);  // the first server of the list
  // Lines go out once the server's hello has been read.
  ASSERT_TRUE(StepUntil([&] { return client.SendChat(1, u"over tcp", u"a", u"b", 0, 0); }, 100));
  ASSERT_TRUE(StepUntil([&] { return client.GetQueuedCount() == 1; }));
  EXPECT_EQ(S(0).m_Lines.size(), 1u);
  EXPECT_EQ(Pop().chat, u"over tcp");
  // Asked again while in TCP: nothing changes.
  S(0).SendToClient(FakeChatServer::UseTcp());
  for (int i = 0; i < 20; ++i) Step();
  EXPECT_EQ(S(0).m_iTcpAccepted, 1);
}

TEST_F(ChatClientTest, LosingEveryServerReachesTheLostStateAndReconnects) {
  ConnectUdp({S(0).Entry()});
  S(0).StopUdp();
  // With the server stopped nothing answers this line. It is given up, and its record comes back
  // with -1 so that the sender learns of it.
  ASSERT_TRUE(client.SendChat(1, u"lost", u"a", u"b", 0, 0));
  ASSERT_TRUE(StepUntil([&] { return client.GetState() == qvk::CNNetChatCL::STATE_DISCONNECTED; }, 300));
  EXPECT_TRUE(client.GetLink()->IsAllLost());
  EXPECT_EQ(Pop().result, -1);  // the given-up line
  S(0).RestartUdp();
  // The client reconnects without another call to Connect; stepping it for up to 100 s of test
  // time is enough.
  ASSERT_TRUE(StepUntil([&] { return client.GetState() == qvk::CNNetChatCL::STATE_CONNECTED; }, 1000));
  ASSERT_TRUE(client.SendChat(1, u"back", u"a", u"b", 0, 0));
  ASSERT_TRUE(StepUntil([&] { return client.GetQueuedCount() == 1; }));
  EXPECT_EQ(Pop().chat, u"back");
}

TEST_F(ChatClientTest, LineSentDuringAnOutageArrivesOnceWithOneResult) {
  relay = std::make_unique<fake::LossyRelay>(S(0).UdpPort(), 99u, fake::LossyRelay::Odds{});
  qvk::t_NetChatServer entry = S(0).Entry();
  // The client is given the relay's port in place of the server's, so its traffic with the server
  // passes through the relay.
  entry.m_iUdpPort = relay->Port();
  ConnectUdp({entry});
  relay->SetOdds({100, 0, 0});
  ASSERT_TRUE(client.SendChat(1, u"survives", u"a", u"b", 0, 0));
  // The outage lasts 100 steps, 10 s of test time. It has to end before the line is given up, or
  // the result would be -1 instead of 1.
  for (int i = 0; i < 100; ++i) Step();
  relay->SetOdds({0, 50, 50});
  ASSERT_TRUE(StepUntil([&] { return client.GetQueuedCount() == 1; }));
  // Another 10 s gives late copies time to arrive; neither a second line at the server nor a
  // second result in the queue may appear.
  for (int i = 0; i < 100; ++i) Step();
  EXPECT_EQ(S(0).m_Lines.size(), 1u);
  EXPECT_EQ(client.GetQueuedCount(), 1u);
  EXPECT_EQ(Pop().result, 1);
}

TEST_F(ChatClientTest, LinkKeepsFiveServersAndSkipsThoseWithoutUdp) {
  std::vector<qvk::t_NetChatServer> seven(7, S(0).Entry());
  ASSERT_TRUE(client.Connect(seven.data(), 7, kOwnId, qvk::CNNetChatCL::MODE_UDP));
  // Entries beyond the fifth are dropped without failing Connect. Equal entries are not merged:
  // all five started links lead to the same server.
  EXPECT_EQ(client.GetLink()->GetServerCount(), 5u);
  EXPECT_EQ(client.GetLink()->GetStartedCount(), 5);
  // Of these four only the two plain entries are started; the first one and the one with the zero
  // address are passed over.
  const std::vector<qvk::t_NetChatServer> list = {
      S(0).Entry(false, true), S(1).Entry(), {{0, 0, 0, 0}, 1, 1}, S(2).Entry()};
  ASSERT_TRUE(client.Connect(list.data(), 4, kOwnId, qvk::CNNetChatCL::MODE_UDP));
  EXPECT_EQ(client.GetLink()->GetStartedCount(), 2);
}

TEST_F(ChatClientTest, TcpModeMovesToTheNextServerAfterATimeOut) {
  testsupport::ExpectAssert("Sys_ExLogFile.cpp: pLog != 0", 2);
  // A silent server accepts the connection but sends no hello, so only the time-out moves the
  // client on to index 1.
  S(0).m_bTcpSilent = true;
  const std::vector<qvk::t_NetChatServer> list = {S(0).Entry(), S(1).Entry()};
  ASSERT_TRUE(client.Connect(list.data(), 2, kOwnId, qvk::CNNetChatCL::MODE_TCP));
  EXPECT_EQ(client.GetLink()->GetTcpIndex(), 0u);
  ASSERT_TRUE(StepUntil([&] { return client.GetState() == qvk::CNNetChatCL::STATE_CONNECTED; }, 200));
  EXPECT_EQ(client.GetLink()->GetTcpIndex(), 1u);
  // The client can count as connected before the server has read its hello, so the test waits for
  // the id to arrive before it drops the connection.
  ASSERT_TRUE(StepUntil([&] { return S(1).m_qwClientId == kOwnId; }, 200));
  // The last server failing as well ends the attempt: disconnected, then a
  // new round from the first server after 60 s. The chat frame's check of
  // the connection notices the loss.
  S(1).DropTcp();
  // IsConnected is asked in each step because that call is what notices the loss; the state is
  // looked at only once it has returned false.
  ASSERT_TRUE(StepUntil(
      [&] { return !client.IsConnected() && client.GetState() == qvk::CNNetChatCL::STATE_DISCONNECTED; },
      200));
  S(0).m_bTcpSilent = false;
  // 1000 steps are 100 s, enough for the pause of 60 s and the connect after it.
  ASSERT_TRUE(StepUntil([&] { return client.GetState() == qvk::CNNetChatCL::STATE_CONNECTED; }, 1000));
  EXPECT_EQ(client.GetLink()->GetTcpIndex(), 0u);
}

}  // namespace
