/*
 * Checks the socket wrapper, the Winsock start-up, the millisecond counter and the member list of
 * the base network, with real TCP connections on 127.0.0.1. The stream tests join a non-blocking
 * wrapper to a raw server, so each side can be driven and inspected on its own. Sockets that have
 * nothing to give return at once, so tests poll in bounded loops instead of waiting. The start-up
 * and clock tests change settings shared by the whole process and put them back before they end.
 */
#include <layer/clock.h>
#include <layer/winsock.h>
#include "AssertRecorder.h"

#include <gtest/gtest.h>

#include <vector>

#include "Net_CBaseNetwork.h"
#include "Sys_CTimeCnt.h"
#include "net/NetTestPeer.h"

using namespace qvk;

namespace {

struct BaseSock : ::testing::Test {
  nettest::WinsockSession winsock;
};

// A connected pair: the wrapper owns the non-blocking client end.
struct Pair {
  // The raw server is a member, so it is listening and has its port before this body runs. The
  // client must start connecting before Accept has anything to take. A sendBuf of 0 leaves the
  // buffer size alone.
  explicit Pair(CNBaseSockEx& sock, int sendBuf = 0) {
    int port = raw.Port();
    sock.Create(CNBaseSockEx::SOCKTYPE_CLIENT | CNBaseSockEx::SOCKTYPE_TCP | CNBaseSockEx::SOCKTYPE_NONBLOCK,
                "127.0.0.1", &port, 0);
    if (sendBuf) sock.SetBufSize(1, sendBuf);
    raw.Accept();
  }
  nettest::RawServer raw;
};

TEST_F(BaseSock, StreamSendsWholeDataAndReceiveSeesTheClose) {
  CNBaseSockEx sock;
  Pair pair(sock);
  std::vector<BYTE> data(3000);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<BYTE>(i);
  EXPECT_EQ(sock.Send(0, data.data(), 3000, nullptr, -1, 50), BASESOCK_SEND_RES_OK);
  std::vector<BYTE> got;
  // TCP may deliver the 3000 bytes in several pieces. An empty piece ends the loop, so a short
  // stream fails at the comparison instead of hanging.
  while (got.size() < data.size()) {
    std::vector<BYTE> piece = pair.raw.Receive();
    if (piece.empty()) break;
    got.insert(got.end(), piece.begin(), piece.end());
  }
  EXPECT_EQ(got, data);
  BYTE buf[16];
  EXPECT_EQ(sock.Recv(0, buf, sizeof buf), 0);  // nothing yet
  pair.raw.Send({0x60, 0x60, 0x50, 0x50, 0x80, 0x80, 0x70, 0x70});
  // The condition never holds, so this only lets time pass for the eight bytes to arrive.
  nettest::PumpUntil(
      {}, [&] { return false; }, 5);
  EXPECT_EQ(sock.Recv(0, buf, sizeof buf), 8);  // bytes that look like a marker are data
  pair.raw.CloseConnection();
  int r = 0;
  // Recv gives 0 while nothing is there and -1 once the peer's close has been seen, hence the
  // polling.
  for (int i = 0; i < 1000 && r == 0; ++i) r = sock.Recv(0, buf, sizeof buf);
  EXPECT_EQ(r, -1);
  sock.Close();
}

TEST_F(BaseSock, RetryLimitStopsAFullSocketAndReportsTheRest) {
  CNBaseSockEx sock;
  Pair pair(sock);
  std::vector<BYTE> block(1 << 20, 0xAB);
  t_NSendRest rest;
  int r = BASESOCK_SEND_RES_OK;
  // Nobody reads at the other end, so up to 64 MiB pile up until the socket buffers are full and
  // Send gives up.
  for (int i = 0; i < 64 && r != BASESOCK_SEND_RES_ERR_RETRY; ++i)
    r = sock.Send(0, block.data(), static_cast<int>(block.size()), &rest, 5, 3);
  ASSERT_EQ(r, BASESOCK_SEND_RES_ERR_RETRY);
  EXPECT_GT(rest.iSize, 0);
  // The rest must be exactly the unsent tail: had 300000 of the 1048576 bytes gone out, pData
  // would be block + 300000 and iSize 748576.
  EXPECT_EQ(rest.pData + rest.iSize, block.data() + block.size());
  sock.Close();
}

TEST_F(BaseSock, AddressesPortsAndOptions) {
  testsupport::ExpectAssert("Net_CBaseSock.cpp: (iPort > 1024) && (iPort < (0xffff - 2))");
  CNBaseSock sock;
  // A host name gives 0, while the dotted address below is converted.
  EXPECT_EQ(sock.ResolveAddr("localhost", 0), 0u);
  EXPECT_EQ(sock.ResolveAddr("10.0.0.1", 0), htonl(0x0A000001));
  EXPECT_FALSE(CNBaseSock::IsPortRegistered(0));
  EXPECT_TRUE(CNBaseSock::IsPortRegistered(21));
  EXPECT_FALSE(CNBaseSock::IsPortRegistered(40000));
  sockaddr_in a;
  // Port -1 makes SetAddr fall back to port 21.
  CNBaseSock::SetAddr(a, 0, -1);
  EXPECT_EQ(a.sin_port, htons(21));
  char text[16];
  CNBaseSock::AddrToStr(htonl(0xC0A80A01), text, sizeof text);
  EXPECT_STREQ(text, "192.168.10.1");

  sock.m_Socket = CNBaseSock::CreateSocket(1);
  ASSERT_NE(sock.m_Socket, 0u);
  EXPECT_EQ(sock.SetBufSize(1, 8192), 1);  // already so: nothing set
  EXPECT_EQ(sock.SetBufSize(1, 40000), 1);
  EXPECT_EQ(sock.SetNagle(1), 0);  // on already
  EXPECT_EQ(sock.SetNagle(0), 1);
  EXPECT_EQ(sock.SetNagle(0), 0);
  sock.Close(sock.m_Socket);
  EXPECT_EQ(sock.m_Socket, INVALID_SOCKET);

  // Windows grants raw sockets to administrators only, so a result of 0 is accepted here.
  SOCKET icmp = CNBaseSock::CreateSocket(2);
  if (icmp != 0) closesocket(icmp);
  BYTE buf[8];
  CNBaseSock udp;
  udp.m_Socket = CNBaseSock::CreateSocket(0);
  // Without non-blocking mode RecvFrom could wait for ever on a socket nobody writes to.
  ULONG on = 1;
  ioctlsocket(udp.m_Socket, FIONBIO, &on);
  EXPECT_EQ(udp.RecvFrom(nullptr, buf, sizeof buf), 0);
  udp.Close(udp.m_Socket);
}

TEST(WinsockStartUp, OnlyVersionOneOneIsTaken) {
  EXPECT_EQ(NWSAStartup(), 1);
  // Winsock counts its start-ups. One left open here would keep the socket call at the end from
  // failing.
  WSACleanup();
  layer::SetWinsockStartup(0, MAKEWORD(2, 2));
  EXPECT_EQ(NWSAStartup(), 0);
  layer::SetWinsockStartup(0, 0);
  EXPECT_EQ(socket(AF_INET, SOCK_STREAM, 0), INVALID_SOCKET);  // cleaned up again
  EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
}

TEST(TimeCnt, CountsAcrossTheTimerWrap) {
  layer::UseTestClock(true);
  // 0xFFFFFF00 + 0x200 passes 32 bits: the low part becomes 0x100 and the high part goes up by
  // one, while the difference stays 0x200.
  layer::SetTestClock(0xFFFFFF00u);
  CNTimeCnt before, after;
  before.SetNow();
  layer::AdvanceTestClock(0x200);
  after.SetNow();
  EXPECT_EQ(after.GetDiffMs(before), 0x200u);
  EXPECT_EQ(after.m_uliVal.u.HighPart, before.m_uliVal.u.HighPart + 1);
  EXPECT_TRUE(after.IsGreater(before.m_uliVal.u.LowPart, before.m_uliVal.u.HighPart));
  CNTimeCnt copy;
  copy.Set(after);
  EXPECT_EQ(copy.m_uliVal.QuadPart, after.m_uliVal.QuadPart);
  layer::UseTestClock(false);
}

TEST_F(BaseSock, BaseNetworkClientAndServerMembers) {
  CNBaseNetwork server;
  // Port 0 lets the system choose a free one, which the client then reads from the server.
  server.SetPort(PORT_TYPE_TCP, 0);
  ASSERT_EQ(server.Create(CNBaseNetwork::TYPE_SERVER | CNBaseNetwork::TYPE_NONBLOCK, "127.0.0.1"), 1);
  CNBaseNetwork client;
  client.SetPort(PORT_TYPE_TCP, server.GetPort(PORT_TYPE_TCP));
  ASSERT_EQ(client.Create(CNBaseNetwork::TYPE_CLIENT | CNBaseNetwork::TYPE_NONBLOCK, "127.0.0.1"), 1);
  EXPECT_EQ(client.GetMemberNum(), 1);
  EXPECT_EQ(client.GetMyMember()->GetKind(), CNNetMember::KIND_OWN_CLIENT);
  // After Create the client's port is its own local one, no longer the server's port set above.
  EXPECT_EQ(client.GetPort(PORT_TYPE_TCP), ntohs(client.m_TcpSock.m_LocalAddr.sin_port));
  CNNetMember* pMem = nullptr;
  for (int i = 0; i < 1000 && pMem == nullptr; ++i) pMem = server.Accept(nullptr);
  ASSERT_NE(pMem, nullptr);
  EXPECT_EQ(pMem->GetKind(), CNNetMember::KIND_ACCEPTED);
  EXPECT_EQ(server.FindMemberFromSock(pMem->GetSocket()), pMem);
  // The server counts itself as a member, so one accepted client makes two.
  EXPECT_EQ(server.GetMemberNum(), 2);
  server.CloseMember(pMem);
  EXPECT_EQ(server.GetMemberNum(), 1);
  BYTE buf[8];
  int r = 0;
  for (int i = 0; i < 1000 && r == 0; ++i) r = client.RecvFromServer(buf, sizeof buf);
  EXPECT_EQ(r, -1);
  EXPECT_FALSE(client.IsCreated());  // a lost server shuts the client down
  EXPECT_EQ(client.GetMyMember(), nullptr);

  CNBaseNetwork named;
  named.SetPort(PORT_TYPE_TCP, 40000);
  // A host name makes Create throw the int -3, and no open socket may be left behind.
  int code = 0;
  try {
    named.Create(CNBaseNetwork::TYPE_CLIENT, "localhost");
  } catch (int c) {
    code = c;
  }
  EXPECT_EQ(code, -3);
  EXPECT_EQ(named.m_TcpSock.m_Socket, INVALID_SOCKET);
}

}  // namespace
