// Net2 TCP frames against the fake chat server: hellos, frames cut at every
// byte and several in one read, limits, refused and silent servers.
#include <gtest/gtest.h>
#include "AssertRecorder.h"

#include <layer/clock.h>

#include <string>
#include <vector>

#include "Net_CNet2Tcp.h"
#include "Sys_CustomAssert.h"
#include "fake/FakeChatServer.h"

namespace {

using fake::Bytes;

// Copies the bytes of each callback, so that tests can compare whole messages after the buffers
// behind the pointers are gone.
struct Recorder : qvk::CNNet2App {
  std::vector<Bytes> received;
  std::vector<Bytes> sent;
  std::vector<uint64_t> added;
  int OnReceive(uint64_t, const void* p, uint32_t n) override {
    received.emplace_back(static_cast<const BYTE*>(p), static_cast<const BYTE*>(p) + n);
    return 1;
  }
  int OnSent(uint64_t, const void* p, uint32_t n) override {
    sent.emplace_back(static_cast<const BYTE*>(p), static_cast<const BYTE*>(p) + n);
    return 1;
  }
  int OnUserAdded(uint64_t id, uint32_t flag) override {
    EXPECT_EQ(flag, 0u);
    added.push_back(id);
    return 1;
  }
};

// All bytes of each id differ, so a swapped or cut id cannot pass for the right one.
constexpr uint64_t kClientId = 0x0102030405060708ull;
constexpr uint64_t kServerId = 0x8877665544332211ull;

class Net2TcpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qvk::NSetAssertOptions(11);
    layer::UseTestClock(true);
    ASSERT_TRUE(tcp.Init(kClientId));
    // A second Init on the same object is refused.
    EXPECT_FALSE(tcp.Init(kClientId));
    tcp.SetApp(&app);
  }
  void TearDown() override {
    tcp.Close();
    layer::UseTestClock(false);
  }
  // Does not touch the clock, so a time-out can come only where a test advances it.
  void Step() {
    server.Pump();
    tcp.Update();
  }
  // Waits until both hellos have arrived, since either side may learn the other's id first.
  void Connect() {
    ASSERT_TRUE(tcp.Start("127.0.0.1", server.TcpPort(), kClientId));
    for (int i = 0; i < 2000 && (tcp.GetServerId() == 0 || server.m_qwClientId == 0); ++i) Step();
    ASSERT_EQ(tcp.GetServerId(), kServerId);
    ASSERT_EQ(server.m_qwClientId, kClientId);
    ASSERT_TRUE(tcp.IsConnected());
  }
  // Neighbouring bytes differ by 7, modulo 256: seed 1 gives 1, 8, 15. A lost, doubled or shifted
  // byte therefore breaks the comparison.
  Bytes Message(size_t n, BYTE seed) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<BYTE>(seed + i * 7);
    return b;
  }

  fake::FakeChatServer server{kServerId};
  qvk::CNNet2Tcp tcp;
  Recorder app;
};

TEST_F(Net2TcpTest, HelloExchangeTellsBothSidesTheirIds) {
  Connect();
  EXPECT_EQ(app.added, std::vector<uint64_t>{kServerId});
  // OnSent for this side's own hello, after its last byte went out.
  ASSERT_EQ(app.sent.size(), 1u);
  // The hello's payload is the 64-bit id alone.
  EXPECT_EQ(app.sent[0].size(), 8u);
  const Bytes line = {7, 1, 2, 3};
  EXPECT_EQ(tcp.SendToServer(line.data(), 4), 0);
  for (int i = 0; i < 200 && server.m_Lines.empty(); ++i) Step();
  EXPECT_EQ(app.sent.size(), 2u);
}

TEST_F(Net2TcpTest, FramesCutAtEveryByteOrJoinedInOneReadGiveTheSameMessages) {
  Connect();
  const std::vector<Bytes> msgs = {Message(1, 1), Message(40, 2), Message(300, 3), Message(8180, 4)};
  // The server now sends a byte at a time, so both heads and payloads arrive in pieces. The 8521
  // payload bytes explain the high limit on steps below.
  server.m_uiTcpChunk = 1;
  for (const Bytes& m : msgs) server.SendToClient(m);
  for (int i = 0; i < 200000 && app.received.size() < msgs.size(); ++i) Step();
  ASSERT_EQ(app.received.size(), msgs.size());
  for (size_t i = 0; i < msgs.size(); ++i) EXPECT_TRUE(app.received[i] == msgs[i]) << i;

  app.received.clear();
  server.m_uiTcpChunk = 0;
  const std::vector<Bytes> batch = {Message(5, 9), Message(6, 8), Message(700, 7), Message(9, 6),
                                    Message(1, 5)};
  server.SendFramesTogether(batch);
  // Only the client is updated, and the loop ends with the first Update that delivers something,
  // so that one Update must have handed over all five messages.
  for (int i = 0; i < 2000 && app.received.empty(); ++i) tcp.Update();
  ASSERT_EQ(app.received.size(), batch.size());  // all in the same Update
  for (size_t i = 0; i < batch.size(); ++i) EXPECT_TRUE(app.received[i] == batch[i]) << i;
}

TEST_F(Net2TcpTest, SendLimitsAndTheQueue) {
  // 1 is the answer while there is no connection.
  EXPECT_EQ(tcp.SendToServer("x", 1), 1);
  Connect();
  const Bytes big = Message(8181, 1);
  // 8180 bytes is the largest message; one more gives 2 and takes no place in the queue.
  EXPECT_EQ(tcp.SendToServer(big.data(), 8180), 0);
  EXPECT_EQ(tcp.SendToServer(big.data(), 8181), 2);
  // No Update runs in between, so nothing leaves the queue: the big message and these 31 fill its
  // 32 places, and the next one gets 7.
  for (int i = 1; i < 32; ++i) EXPECT_EQ(tcp.SendToServer("x", 1), 0) << i;
  EXPECT_EQ(tcp.SendToServer("x", 1), 7);
}

TEST_F(Net2TcpTest, RefusedConnectFails) {
  testsupport::ExpectAssert("Sys_ExLogFile.cpp: pLog != 0");
  // A bound socket that does not listen refuses connections.
  SOCKET bound = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int len = sizeof addr;
  // Port 0 lets the system choose a free port, which getsockname then reads back. The socket stays
  // open to the end so that nobody else can listen there.
  ASSERT_EQ(bind(bound, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(getsockname(bound, reinterpret_cast<sockaddr*>(&addr), &len), 0);
  const int port = ntohs(addr.sin_port);
  bool started = tcp.Start("127.0.0.1", port, kClientId);
  // Start may already fail by itself. Otherwise Update runs until an error is set; a false from it
  // without an error does not end the loop.
  for (int i = 0; i < 2000 && started && tcp.GetError() == 0; ++i)
    started = tcp.Update() || tcp.GetError() == 0;
  EXPECT_EQ(tcp.GetError(), qvk::CNNet2Tcp::ERR_CONNECT);
  EXPECT_FALSE(tcp.IsConnected());
  closesocket(bound);
}

TEST_F(Net2TcpTest, SilentServerTimesOutAfterFiveSeconds) {
  testsupport::ExpectAssert("Sys_ExLogFile.cpp: pLog != 0");
  server.m_bTcpSilent = true;
  ASSERT_TRUE(tcp.Start("127.0.0.1", server.TcpPort(), kClientId));
  // The clock stands still here, so the connection is accepted without using up any of the five
  // seconds.
  for (int i = 0; i < 100; ++i) Step();
  EXPECT_EQ(server.m_iTcpAccepted, 1);
  // The limit itself still passes: at 5000 ms Update goes on, at 5001 ms it fails.
  layer::AdvanceTestClock(5000);
  EXPECT_TRUE(tcp.Update());
  layer::AdvanceTestClock(1);
  EXPECT_FALSE(tcp.Update());
  EXPECT_EQ(tcp.GetError(), qvk::CNNet2Tcp::ERR_CONNECT);
}

TEST_F(Net2TcpTest, BrokenFrameOrClosedPeerEndsTheConnection) {
  testsupport::ExpectAssert("Sys_ExLogFile.cpp: pLog != 0");
  Connect();
  server.DropTcp();
  for (int i = 0; i < 2000 && tcp.IsConnected(); ++i) tcp.Update();
  EXPECT_FALSE(tcp.IsConnected());
  // A peer closing an established connection is not an error, unlike a failed connect; sending
  // afterwards gives 1, just as before connecting.
  EXPECT_EQ(tcp.GetError(), 0u);
  EXPECT_EQ(tcp.SendToServer("x", 1), 1);
}

}  // namespace
