/*
 * Runs the status client against a fake server in the same thread, over UDP and TCP with the same
 * test bodies. The usual path is Create, a request for the server count, a request for the
 * records, then repeated receives that do not wait while the server is pumped in between. Further
 * tests cover what only one transport can show: datagrams of the wrong length for UDP and answers
 * split into pieces for TCP.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "Alv_CRequestClient.h"
#include "Sys_CustomAssert.h"
#include "fake/FakeStatusServer.h"
#include "net/NetTestPeer.h"

namespace {

// The parameter is true for UDP and false for TCP.
class RequestClient : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    qvk::NSetAssertOptions(11);
    server.m_dwServerNum = 3;
    server.m_Records = {fake::FakeStatusServer::Record(0x7F000001, 11, "alpha", 0x81, 48, 52),
                        fake::FakeStatusServer::Record(0x0A000002, 22, "beta", 0x02, 480, 520),
                        fake::FakeStatusServer::Record(0xC0A80003, 33, "gamma", 0x00, 4800, 5200)};
  }
  bool Udp() const { return GetParam(); }
  bool Open() { return client.Create(Udp(), "127.0.0.1", server.UdpPort(), server.TcpPort(), 5); }
  // Polls with wait 0 once a "frame" while the server runs, as the world select does.
  bool Poll(const std::function<bool()>& step, int frames = 500) {
    // With a 2 ms sleep a pass, the default 500 passes allow at least a second, and the 30 used
    // for expected failures about 60 ms. The server must be pumped before each step or no answer
    // would ever arrive.
    for (int i = 0; i < frames; ++i) {
      server.Pump();
      if (step()) return true;
      Sleep(2);
    }
    return false;
  }

  // Built first and destroyed last, so the server's and client's sockets are gone before Winsock
  // is shut down.
  nettest::WinsockSession winsock;
  fake::FakeStatusServer server;
  CRequestClient client;
};

TEST_P(RequestClient, CollectsCountAndEveryRecord) {
  ASSERT_TRUE(Open());
  server.Pump();
  EXPECT_TRUE(server.m_Requests.empty()) << "nothing is sent at Create";
  EXPECT_EQ(server.HasConnection(), !Udp()) << "TCP connects at Create";

  ASSERT_TRUE(client.SendServerNumRequest(2));
  DWORD num = 0;
  ASSERT_TRUE(Poll([&] { return client.RecvServerNum(&num, 0); }));
  EXPECT_EQ(num, 3u);
  ASSERT_TRUE(client.SendServerWorkRequest(2));
  std::vector<t_RqServerWork> list;
  // The return value is ignored because a pass without data is normal; the list grows across
  // passes. The test for equality also fails if more records arrive than were announced within one
  // pass.
  ASSERT_TRUE(Poll([&] {
    client.RecvServerWork(list, 0);
    return list.size() == num;
  }));
  ASSERT_EQ(server.m_Requests.size(), 2u);
  // A request is eight bytes: the kind with its high byte first, 3 for the count and 5 for the
  // records, then the argument 2 with its low byte first.
  EXPECT_EQ(server.m_Requests[0], (std::vector<BYTE>{0, 0, 0, 3, 2, 0, 0, 0}));
  EXPECT_EQ(server.m_Requests[1], (std::vector<BYTE>{0, 0, 0, 5, 2, 0, 0, 0}));
  EXPECT_EQ(list[0].m_dwAddr, 0x7F000001u);
  EXPECT_EQ(list[1].m_dwValue8, 22u);
  EXPECT_EQ(list[2].m_dwValue48, 4800u);
  EXPECT_EQ(list[2].m_dwValue52, 5200u);
  EXPECT_EQ(list[0].m_abyHead[0], 0xA1) << "unconverted bytes pass unchanged";
  EXPECT_EQ(list[0].m_abyFlags[0], 0x81);
  EXPECT_STREQ(reinterpret_cast<const char*>(list[1].m_abyName), "beta");
}

TEST_P(RequestClient, SilenceAndWrongAnswersGiveFalse) {
  ASSERT_TRUE(Open());
  // The preset 77 shows later that a rejected answer does not touch the output.
  DWORD num = 77;
  EXPECT_FALSE(client.RecvServerNum(&num, 0)) << "no data: false at once";

  // The two answer kinds are swapped in this test: the count request gets type 5 and the record
  // request gets type 3, so each receive must check the type.
  server.m_dwNumType = 5;  // an answer of another type
  ASSERT_TRUE(client.SendServerNumRequest(2));
  ASSERT_TRUE(server.PumpUntilRequests(1));
  EXPECT_FALSE(Poll([&] { return client.RecvServerNum(&num, 0); }, 30));
  EXPECT_EQ(num, 77u);

  server.m_dwWorkType = 3;
  std::vector<t_RqServerWork> list;
  ASSERT_TRUE(client.SendServerWorkRequest(2));
  ASSERT_TRUE(server.PumpUntilRequests(2));
  EXPECT_FALSE(Poll([&] { return client.RecvServerWork(list, 0); }, 30));
  EXPECT_TRUE(list.empty());

  server.m_bSilent = true;
  ASSERT_TRUE(client.SendServerNumRequest(2));
  // The request total runs on from the earlier steps, hence 3.
  ASSERT_TRUE(server.PumpUntilRequests(3));
  EXPECT_FALSE(Poll([&] { return client.RecvServerNum(&num, 0); }, 30));
}

TEST_P(RequestClient, RefusesFailedOpen) {
  // A bound socket that does not listen: a TCP connect to it is refused; UDP
  // opens all the same, since it sends nothing at Create.
  SOCKET idle = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  // The port stays 0, so the system picks a free one and getsockname reads it back.
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(idle, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)), 0);
  int len = sizeof(addr);
  getsockname(idle, reinterpret_cast<sockaddr*>(&addr), &len);
  int port = ntohs(addr.sin_port);
  // The expected result is the transport itself: true for UDP, false for TCP.
  EXPECT_EQ(client.Create(Udp(), "127.0.0.1", port, port, 5), Udp());
  EXPECT_EQ(client.IsOpen(), Udp());
  client.Close();
  closesocket(idle);

  EXPECT_FALSE(client.Create(Udp(), nullptr, server.UdpPort(), server.TcpPort(), 5));
  EXPECT_FALSE(client.IsOpen());
  EXPECT_FALSE(client.SendServerNumRequest(2)) << "a closed client sends nothing";
}

INSTANTIATE_TEST_SUITE_P(Transport, RequestClient, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Udp" : "Tcp"; });

TEST(RequestClientUdp, ShortDatagramIsDropped) {
  qvk::NSetAssertOptions(11);
  nettest::WinsockSession winsock;
  fake::FakeStatusServer server;
  server.m_Records = {fake::FakeStatusServer::Record(1, 2, "x", 0, 3, 4)};
  server.m_iCutBytes = 1;
  CRequestClient client;
  ASSERT_TRUE(client.Create(true, "127.0.0.1", server.UdpPort(), 0, 5));
  ASSERT_TRUE(client.SendServerWorkRequest(2));
  ASSERT_TRUE(server.PumpUntilRequests(1));
  std::vector<t_RqServerWork> list;
  EXPECT_FALSE(client.RecvServerWork(list, 1));
  EXPECT_TRUE(list.empty());
  // A datagram one byte too long is dropped as well.
  std::vector<BYTE> longer(61, 0);
  longer[3] = 5;
  server.SendUdp(longer);
  EXPECT_FALSE(client.RecvServerWork(list, 1));
  EXPECT_TRUE(list.empty());
}

TEST(RequestClientTcp, AnswersInPiecesAreJoined) {
  qvk::NSetAssertOptions(11);
  nettest::WinsockSession winsock;
  fake::FakeStatusServer server;
  server.m_dwServerNum = 2;
  server.m_Records = {fake::FakeStatusServer::Record(1, 2, "x", 0, 3, 4),
                      fake::FakeStatusServer::Record(5, 6, "y", 0, 7, 8)};
  server.m_bSplitTcp = true;
  CRequestClient client;
  ASSERT_TRUE(client.Create(false, "127.0.0.1", 0, server.TcpPort(), 5));
  ASSERT_TRUE(client.SendServerNumRequest(2));
  // Both requests go out before anything is read, so the two answers follow each other in one
  // stream. The loop below must read the count first and turn to the records only once it is
  // complete.
  ASSERT_TRUE(client.SendServerWorkRequest(2));
  DWORD num = 0;
  std::vector<t_RqServerWork> list;
  bool haveNum = false;
  for (int i = 0; i < 500 && list.size() < 2; ++i) {
    server.Pump();
    if (!haveNum)
      haveNum = client.RecvServerNum(&num, 0);
    else
      client.RecvServerWork(list, 0);
    Sleep(2);
  }
  EXPECT_EQ(num, 2u);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].m_dwAddr, 1u);
  EXPECT_EQ(list[1].m_dwValue52, 8u);
}

}  // namespace
