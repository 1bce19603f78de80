/*
 * Runs complete network systems against each other in one process, over loopback TCP, and compares
 * what each one delivers. Nothing moves by itself: a test sends, then pumps the endpoints until a
 * condition holds or a limit is reached, and reads their received lists. A client must join and
 * the send-ok flags must have travelled before ordinary user data is exchanged. The standalone and
 * connect tests need no fixture server and check local delivery, refused ports and the time-out.
 */
#include <layer/clock.h>
#include "AssertRecorder.h"

#include <gtest/gtest.h>

#include <cstring>

#include "net/NetTestPeer.h"

using namespace qvk;
using nettest::Endpoint;

namespace {

// Multiplying by 7 runs through all 256 byte values before repeating, and the seed sets the first
// byte, so messages with different seeds can be told apart.
std::vector<BYTE> Pattern(size_t n, BYTE seed) {
  std::vector<BYTE> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<BYTE>(seed + i * 7);
  return v;
}

class NetSysLoopback : public ::testing::Test {
 protected:
  // Connects a client to the server and lets both accept user data.
  bool Join(Endpoint& client) {
    if (!client.StartClient(server.sys.GetPort(PORT_TYPE_TCP))) return false;
    // Both ends have to be pumped, as the server must take the connection and send its list before
    // the client's type changes to NET_CLIENT.
    if (!nettest::PumpUntil({&server, &client}, [&] { return client.sys.GetNetType() == NET_CLIENT; }))
      return false;
    client.sys.SetSendOkFlg(1, NETUSER_TO_ALL);
    return true;
  }
  // Setting a flag only starts it on its way. This waits until each endpoint sees it set for the
  // users in its table, because a block sent earlier may be dropped. Users an endpoint has not yet
  // heard of are not covered, so tests check the user count as well.
  bool Flags(std::initializer_list<Endpoint*> all) {
    return nettest::PumpUntil(all, [&] {
      for (Endpoint* ep : all)
        for (int i = 0; i < ep->sys.GetUserNum(); ++i)
          if (ep->sys.GetNetUserSys(i)->m_bySendOkFlg == 0) return false;
      return true;
    });
  }
  void SetUp() override {
    ASSERT_TRUE(server.StartServer());
    server.sys.SetSendOkFlg(1, NETUSER_TO_ALL);
  }

  // Declared before the server so that it is destroyed after it: the server's sockets must close
  // while Winsock is still up.
  nettest::WinsockSession winsock;
  Endpoint server{8, 65534, 65536};
};

TEST_F(NetSysLoopback, UserDataOfEverySizeCrossesBothWaysInOrder) {
  Endpoint client{8, 65534, 65536};
  ASSERT_TRUE(Join(client));
  ASSERT_TRUE(Flags({&server, &client}));
  EXPECT_EQ(client.sys.GetUserNum(), 2);
  // The server holds slot 0 of the client's table.
  EXPECT_EQ(client.sys.GetNetUserSys(0)->m_tySysType, NETUSERSYS_TYPE_SV);
  EXPECT_EQ(client.sys.GetMyNetUserSys()->GetNetMember(), client.sys.GetBaseNetwork()->GetMyMember());
  BYTE mine[6], theirs[6];
  server.sys.GetMyAdapterAddr(mine);
  client.sys.GetSvAdapterAddr(theirs);
  EXPECT_EQ(std::memcmp(mine, theirs, 6), 0);

  // The sizes lie just below, at and just above 1400, at its double, and close to what one block
  // can hold.
  const size_t sizes[] = {1, 1399, 1400, 1401, 2800, 4096, 65000};
  for (size_t i = 0; i < std::size(sizes); ++i) {
    client.Send(NETUSER_TO_SERVER, Pattern(sizes[i], static_cast<BYTE>(i)));
    server.Send(NETUSER_TO_ALL, Pattern(sizes[i], static_cast<BYTE>(100 + i)));
  }
  // Nothing goes out for an empty message or one larger than a block holds.
  client.Send(NETUSER_TO_SERVER, {});
  // 65536 is one more than the 16-bit length field of a user block can state.
  client.Send(NETUSER_TO_SERVER, Pattern(65536, 1));
  size_t n = std::size(sizes);
  // The server's own -16 sends come back to it as well.
  ASSERT_TRUE(nettest::PumpUntil(
      {&server, &client}, [&] { return client.received.size() >= n && server.received.size() >= 2 * n; }));
  // The counts are already reached. These extra rounds give a message that should not exist time
  // to turn up before the exact comparison.
  nettest::PumpUntil(
      {&server, &client}, [] { return false; }, 20);
  ASSERT_EQ(client.received.size(), n);
  ASSERT_EQ(server.received.size(), 2 * n);
  DWORD clientUid = client.sys.GetMyNetUserSys()->m_tyNetUID;
  // The server's list mixes its own messages with the client's. Order is checked per sender, so
  // this index advances only on blocks that came from the client.
  size_t fromClient = 0;
  for (const auto& d : server.received) {
    if (d.fromUid != clientUid) continue;
    EXPECT_EQ(d.data, Pattern(sizes[fromClient], static_cast<BYTE>(fromClient))) << sizes[fromClient];
    ++fromClient;
  }
  EXPECT_EQ(fromClient, n);
  for (size_t i = 0; i < n; ++i) {
    EXPECT_EQ(client.received[i].fromUid, server.sys.GetMyNetUserSys()->m_tyNetUID);
    EXPECT_EQ(client.received[i].data, Pattern(sizes[i], static_cast<BYTE>(100 + i))) << sizes[i];
  }
}

TEST_F(NetSysLoopback, MembersLearnThePeerListAndGetRelayedBlocks) {
  Endpoint a, b, c;
  ASSERT_TRUE(Join(a));
  ASSERT_TRUE(Join(b));
  ASSERT_TRUE(Join(c));
  ASSERT_TRUE(Flags({&server, &a, &b, &c}));
  // Each table holds the endpoint itself, the server and the other two clients.
  for (Endpoint* ep : {&server, &a, &b, &c}) EXPECT_EQ(ep->sys.GetUserNum(), 4);
  DWORD uidA = a.sys.GetMyNetUserSys()->m_tyNetUID;
  DWORD uidB = b.sys.GetMyNetUserSys()->m_tyNetUID;
  DWORD uidC = c.sys.GetMyNetUserSys()->m_tyNetUID;

  // A relayed block keeps the uid of its first sender, and the sender gets its own message back
  // too.
  a.Send(NETUSER_TO_ALL, {1, 2, 3});
  ASSERT_TRUE(nettest::PumpUntil({&server, &a, &b, &c}, [&] {
    return a.received.size() == 1 && b.received.size() == 1 && c.received.size() == 1 &&
           server.received.size() == 1;
  }));
  for (Endpoint* ep : {&server, &a, &b, &c}) {
    EXPECT_EQ(ep->received[0].fromUid, uidA);
    EXPECT_EQ(ep->received[0].data, (std::vector<BYTE>{1, 2, 3}));
  }

  // A list of B and C: the server passes it on and keeps nothing.
  a.SendTo({a.sys.GetUserByUID(uidB), a.sys.GetUserByUID(uidC)}, {9});
  // A list of the server alone.
  a.SendTo({a.sys.GetNetUser(0)}, {8});
  ASSERT_TRUE(nettest::PumpUntil({&server, &a, &b, &c}, [&] {
    return b.received.size() == 2 && c.received.size() == 2 && server.received.size() == 2;
  }));
  // Runs on so that a stray copy, to A or a second one to the server, would be counted below.
  nettest::PumpUntil(
      {&server, &a, &b, &c}, [] { return false; }, 20);
  EXPECT_EQ(b.received[1].data, std::vector<BYTE>{9});
  EXPECT_EQ(c.received[1].data, std::vector<BYTE>{9});
  EXPECT_EQ(server.received[1].data, std::vector<BYTE>{8});
  EXPECT_EQ(a.received.size(), 1u);
  EXPECT_EQ(server.received.size(), 2u);

  // A member that leaves is announced to the others.
  b.sys.Disconnect();
  // B is gone and no longer pumped. The server notices the closed connection and tells A and C.
  ASSERT_TRUE(nettest::PumpUntil({&server, &a, &c},
                                 [&] { return a.sys.GetUserNum() == 3 && c.sys.GetUserNum() == 3; }));
  EXPECT_EQ(a.sys.GetUserByUID(uidB), nullptr);
}

TEST_F(NetSysLoopback, ServerTwoListsOnlyTheServerAndTheNewcomer) {
  Endpoint server2{8};
  // A second server of another kind beside the one from the fixture. Its clients are not told
  // about each other.
  ASSERT_TRUE(server2.StartServer(NET_SERVER2));
  Endpoint a, b;
  for (Endpoint* ep : {&a, &b}) {
    ASSERT_TRUE(ep->StartClient(server2.sys.GetPort(PORT_TYPE_TCP)));
    ASSERT_TRUE(nettest::PumpUntil({&server2, ep}, [&] { return ep->sys.GetNetType() == NET_CLIENT; }));
  }
  EXPECT_EQ(a.sys.GetUserNum(), 2);
  // B joined after A, so a count of two shows that the list it got left A out. The server itself
  // counts all three.
  EXPECT_EQ(b.sys.GetUserNum(), 2);
  EXPECT_EQ(server2.sys.GetUserNum(), 3);
}

TEST_F(NetSysLoopback, BlocksWaitForTheSendOkFlagWithTheLooseFlagOnly) {
  Endpoint client;
  ASSERT_TRUE(Join(client));
  server.sys.SetSendOkFlg(0, NETUSER_TO_ALL);
  // The client must have seen the flag at 0 first, otherwise both blocks below would go straight
  // out.
  nettest::PumpUntil({&server, &client}, [&] { return client.sys.GetNetUserSys(0)->m_bySendOkFlg == 0; });
  // With the flag at 0 the direct block is dropped for good, while the loose one is kept and sent
  // once the flag returns.
  client.Send(NETUSER_TO_SERVER, {1}, SEND_FLG_DIRECT);
  client.Send(NETUSER_TO_SERVER, {2}, SEND_FLG_DIRECT_LOOSE);
  nettest::PumpUntil(
      {&server, &client}, [] { return false; }, 30);
  EXPECT_TRUE(server.received.empty());
  server.sys.SetSendOkFlg(1, NETUSER_TO_ALL);
  ASSERT_TRUE(nettest::PumpUntil({&server, &client}, [&] { return !server.received.empty(); }));
  nettest::PumpUntil(
      {&server, &client}, [] { return false; }, 20);
  ASSERT_EQ(server.received.size(), 1u);
  EXPECT_EQ(server.received[0].data, std::vector<BYTE>{2});
}

// The server looks once a frame for what waits; members must still be read
// when the look came before their data, when Update runs without
// AcceptUsers, and a connection must still be taken after a look that found
// none.
TEST_F(NetSysLoopback, ServerReadsWhatArrivesAfterItsReadinessCheck) {
  Endpoint a;
  ASSERT_TRUE(Join(a));
  ASSERT_TRUE(Flags({&server, &a}));
  // Calls Update without AcceptUsers on purpose. The loop stops after 3000 frames, and the final
  // comparison also fails when too much has arrived.
  auto serverUpdatesUntil = [&](size_t count) {
    for (int frame = 0; frame < 3000 && server.received.size() < count; ++frame) {
      a.sys.Update();
      server.sys.Update();
    }
    return server.received.size() == count;
  };
  // The check finds the member quiet; its data arrives before the pass.
  server.sys.AcceptUsers(4);
  a.Send(NETUSER_TO_SERVER, {1});
  a.sys.Update();
  ASSERT_TRUE(serverUpdatesUntil(1));
  // Update alone, frame after frame.
  a.Send(NETUSER_TO_SERVER, {2});
  ASSERT_TRUE(serverUpdatesUntil(2));
  EXPECT_EQ(server.received[1].data, std::vector<BYTE>{2});
  // A connection made after a check that found none.
  server.sys.AcceptUsers(4);
  Endpoint b;
  ASSERT_TRUE(Join(b));
  EXPECT_EQ(server.sys.GetUserNum(), 3);
}

TEST_F(NetSysLoopback, SendsFromInsideADeliveryGoOutAfterIt) {
  Endpoint client;
  ASSERT_TRUE(Join(client));
  ASSERT_TRUE(Flags({&server, &client}));
  // The server now sends from inside the delivery of a message. Such a send must survive until the
  // delivery is over and then reach the client.
  server.echoBack = true;
  client.Send(NETUSER_TO_SERVER, {4, 5});
  ASSERT_TRUE(nettest::PumpUntil({&server, &client}, [&] { return !client.received.empty(); }));
  EXPECT_EQ(client.received[0].data, (std::vector<BYTE>{4, 5}));
}

TEST(NetSysStandalone, DeliversToItselfOnly) {
  nettest::WinsockSession winsock;
  Endpoint alone;
  ASSERT_EQ(alone.sys.Connect(NET_STANDALONE, "", 0), 1);
  // The connection still counts as being made after Connect returns. GetConnectStatus then reports
  // it done without any pumping.
  EXPECT_TRUE(alone.sys.IsNetConnectting());
  ASSERT_EQ(alone.sys.GetConnectStatus(), NET_RESULT_DONE);
  EXPECT_EQ(alone.sys.GetNetType(), NET_STANDALONE);
  ASSERT_EQ(alone.sys.GetUserNum(), 1);
  // There is no server, so the first message goes nowhere. The other two come straight back, as
  // both the send to all and the list include the sender, which leaves two in the received list.
  alone.Send(NETUSER_TO_SERVER, {1});
  alone.Send(NETUSER_TO_ALL, {2});
  alone.SendTo({alone.sys.GetMyUser()}, {3});
  ASSERT_EQ(alone.received.size(), 2u);
  EXPECT_EQ(alone.received[0].data, std::vector<BYTE>{2});
  EXPECT_EQ(alone.received[1].data, std::vector<BYTE>{3});
  EXPECT_EQ(alone.sys.SetSendOkFlg(1, NETUSER_TO_ALL), 1);
}

TEST(NetSysConnect, RegisteredPortsFailAtOnce) {
  testsupport::ExpectAssert("Net_CBaseSock.cpp: (iPort > 1024) && (iPort < (0xffff - 2))", 2);
  nettest::WinsockSession winsock;
  struct Case {
    int tcp, udp;
    DWORD options;
    // The second case has a good TCP port, so its failure can only come from UDP port 53, which
    // matters because the option asks for UDP.
    int error;
  } cases[] = {{21, 0, 0, NET_RESULT_USEPORT_TCP}, {40000, 53, NETSYS_OPT_UDP, NET_RESULT_USEPORT_UDP}};
  for (const Case& c : cases) {
    Endpoint ep;
    ep.sys.SetPort(PORT_TYPE_TCP, c.tcp);
    ep.sys.SetPort(PORT_TYPE_UDP, c.udp);
    EXPECT_EQ(ep.sys.Connect(NET_CLIENT, "127.0.0.1", c.options), 0);
    EXPECT_EQ(ep.sys.GetNetType(), NET_NOTCONNECTED);
    EXPECT_EQ(ep.sys.GetConnectStatus(), c.error);
    // An error is handed out once. Asking again finds nothing under way.
    EXPECT_EQ(ep.sys.GetConnectStatus(), NET_RESULT_NON);
  }
  Endpoint named;
  named.sys.SetPort(PORT_TYPE_TCP, 40000);
  EXPECT_EQ(named.sys.Connect(NET_CLIENT, "localhost", 0), 0);
  EXPECT_EQ(named.sys.GetConnectStatus(), NET_RESULT_ERR_HOST);
}

TEST(NetSysConnect, NoPeerListWithinTheTimeOut) {
  nettest::WinsockSession winsock;
  nettest::RawServer raw;
  // Set before the client starts, so that the start of its waiting time is taken from the test
  // clock.
  layer::UseTestClock(true);
  Endpoint client;
  ASSERT_TRUE(client.StartClient(raw.Port()));
  // The connection itself succeeds, but the raw server never sends the peer list that would
  // complete it.
  ASSERT_TRUE(raw.Accept());
  EXPECT_EQ(client.sys.GetConnectStatus(), NET_RESULT_RUNNING);
  layer::AdvanceTestClock(59000);
  EXPECT_EQ(client.sys.GetConnectStatus(), NET_RESULT_RUNNING);
  // Brings the wait to 60001 ms. At 59000 ms the client was still trying.
  layer::AdvanceTestClock(1001);
  EXPECT_EQ(client.sys.GetConnectStatus(), NET_RESULT_TIMEOUT);
  EXPECT_EQ(client.sys.GetNetType(), NET_NOTCONNECTED);
  EXPECT_FALSE(client.sys.GetBaseNetwork()->IsCreated());
  layer::UseTestClock(false);
}

}  // namespace
