// Reliable Net2 UDP messages between two engine objects through a lossy
// relay, and the datagram format against a raw socket.
#include <gtest/gtest.h>
#include "AssertRecorder.h"

#include <layer/clock.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "Net_CNet2UdpMsg.h"
#include "Sys_CNLzComp2.h"
#include "Sys_CustomAssert.h"
#include "fake/FakeChatServer.h"
#include "fake/LossyRelay.h"

namespace {

using fake::Bytes;

// Stands in for the application on either side and keeps what it is told, keyed by payload text.
// The maps hold counts, so a message delivered twice shows up as 2 instead of vanishing into a
// set.
struct Recorder : qvk::CNNet2App {
  std::map<std::string, int> received;
  std::map<std::string, int> sent;
  std::vector<std::string> givenUp;
  std::vector<uint64_t> added;
  int refuseFirst = 0;
  int OnReceive(uint64_t, const void* p, uint32_t n) override {
    // The comma expression uses up one refusal and returns 0, which tells the sender's peer the
    // message was not taken. A refused delivery is left out of received, so only accepted ones are
    // counted there.
    if (refuseFirst > 0) return --refuseFirst, 0;
    ++received[std::string(static_cast<const char*>(p), n)];
    return 1;
  }
  int OnSent(uint64_t, const void* p, uint32_t n) override {
    ++sent[std::string(static_cast<const char*>(p), n)];
    return 1;
  }
  int OnDeliveryReport(uint64_t, const void* p, uint32_t n) override {
    givenUp.emplace_back(static_cast<const char*>(p), n);
    return 1;
  }
  int OnUserAdded(uint64_t id, uint32_t flag) override {
    EXPECT_EQ(flag, 1u);
    added.push_back(id);
    return 1;
  }
};

constexpr uint64_t kClientId = 0x1122334455667788ull;
constexpr uint64_t kServerId = 0x0000000A0000000Bull;

class Net2UdpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qvk::NSetAssertOptions(11);
    // The test clock has to be on before Init and Start, so that resend ages are measured in the
    // time that Step advances and not in real time.
    layer::UseTestClock(true);
    WSADATA data;
    WSAStartup(0x0101, &data);
    ASSERT_TRUE(client.Init(kClientId, 65536));
    ASSERT_TRUE(server.Init(kServerId, 65536));
    client.SetApp(&clientApp);
    server.SetApp(&serverApp);
    serverPort = fake::OpenUdpServerRole(server);
  }
  void TearDown() override {
    client.Term();
    server.Term();
    WSACleanup();
    layer::UseTestClock(false);
  }
  // One frame of both peers; the clock moves by stepMs.
  void Step(fake::LossyRelay* relay, uint32_t stepMs) {
    // The relay is pumped before each peer's Update, so a datagram from the client can reach the
    // server within the same frame, and the server's answer reaches the client in the next. A null
    // relay means the peers talk directly.
    if (relay) relay->Pump();
    client.Update();
    if (relay) relay->Pump();
    server.Update();
    layer::AdvanceTestClock(stepMs);
  }
  // The ASSERT macros return from this helper only. A failed connection is reported, but the
  // calling test carries on with its next statement.
  void Connect(fake::LossyRelay* relay, int port) {
    ASSERT_TRUE(client.Start("127.0.0.1", port, kClientId));
    for (int i = 0; i < 600 && !client.IsConnected(); ++i) Step(relay, 100);
    ASSERT_TRUE(client.IsConnected());
    ASSERT_EQ(client.GetServerId(), kServerId);
  }

  qvk::CNNet2UdpMsg client;
  qvk::CNNet2UdpMsg server;
  Recorder clientApp;
  Recorder serverApp;
  int serverPort = 0;
};

TEST_F(Net2UdpTest, EveryMessageArrivesOnceThroughALossyRelay) {
  // The fixed seed makes the losses repeat from run to run. The first of the three odds is for
  // dropping: {100, 0, 0} in the next test lets nothing through.
  fake::LossyRelay relay(serverPort, 20240607u, {20, 20, 20});
  Connect(&relay, relay.Port());
  // Comparing the whole vector also catches a second OnUserAdded, which a duplicated or resent
  // hello could cause.
  ASSERT_EQ(serverApp.added, std::vector<uint64_t>{kClientId});
  constexpr int kCount = 40;
  for (int i = 0; i < kCount; ++i) {
    const std::string up = "up" + std::to_string(i), down = "down" + std::to_string(i);
    ASSERT_EQ(client.SendToServer(up.data(), static_cast<uint32_t>(up.size())), 0);
    ASSERT_EQ(server.SendReliable(kClientId, down.data(), static_cast<uint32_t>(down.size())), 0);
  }
  // 400 frames of 100 ms are 40 s, well past the 21 s after which a message is given up. An empty
  // tracking list alone does not prove delivery, so the counts below are checked as well.
  for (int i = 0; i < 400 && (client.GetTrackedCount() || server.GetTrackedCount()); ++i) Step(&relay, 100);
  EXPECT_EQ(client.GetTrackedCount(), 0u);
  EXPECT_EQ(server.GetTrackedCount(), 0u);
  for (int i = 0; i < kCount; ++i) {
    EXPECT_EQ(serverApp.received["up" + std::to_string(i)], 1) << i;
    EXPECT_EQ(clientApp.received["down" + std::to_string(i)], 1) << i;
    EXPECT_EQ(clientApp.sent["up" + std::to_string(i)], 1) << i;
    EXPECT_EQ(serverApp.sent["down" + std::to_string(i)], 1) << i;
  }
  // The lookups above insert a 0 for a missing key, so this size does not reveal a lost message.
  // It reveals payloads nobody sent: any text besides up0 to up39 would make it larger than 40.
  EXPECT_EQ(serverApp.received.size(), size_t{kCount});
  EXPECT_TRUE(clientApp.givenUp.empty());
  // Without these three checks the test could pass over a relay that happened to disturb nothing.
  EXPECT_GT(relay.Dropped(), 0);
  EXPECT_GT(relay.Duplicated(), 0);
  EXPECT_GT(relay.Reordered(), 0);
}

TEST_F(Net2UdpTest, UnansweredMessageIsSentSevenTimesThenGivenUpAndTheHelloRetried) {
  // With no odds set the connection is made undisturbed; total loss starts only afterwards, so the
  // drops counted from there belong to the message under test.
  fake::LossyRelay relay(serverPort, 7u, {});
  Connect(&relay, relay.Port());
  relay.SetOdds({100, 0, 0});
  const int before = relay.Dropped();
  ASSERT_EQ(client.SendToServer("x", 1), 0);
  // 100 ms frames: resends at ages 3, 6, ... 18 s; given up at 21 s.
  for (int ms = 0; ms < 20900; ms += 100) Step(&relay, 100);
  EXPECT_TRUE(clientApp.givenUp.empty());
  // Sends at ages 0, 3, 6, 9, 12, 15 and 18 s make seven datagrams, all dropped.
  EXPECT_EQ(relay.Dropped() - before, 7);
  // Step updates first and moves the clock afterwards, so the loop's last update saw age 20.8 s.
  // These two see 20.9 s and 21.0 s, and the second one gives up.
  Step(&relay, 100);
  Step(&relay, 100);
  ASSERT_EQ(clientApp.givenUp, std::vector<std::string>{"x"});
  EXPECT_EQ(client.GetState(), qvk::CNNet2Udp::STATE_GIVEN_UP);
  EXPECT_EQ(relay.Dropped() - before, 7);
  // The next hello goes out once more than 60 s have passed.
  for (int ms = 0; ms < 60000; ms += 500) Step(&relay, 500);
  // The last update so far ran 59.6 s after the message was given up; the next four run at 60.1 to
  // 61.6 s. That window is shorter than the 3 s between resends, so one hello adds exactly one
  // drop.
  const int atMinute = relay.Dropped();
  for (int ms = 0; ms < 2000; ms += 500) Step(&relay, 500);
  EXPECT_EQ(relay.Dropped() - atMinute, 1);
}

TEST_F(Net2UdpTest, RefusedMessageComesAgainAndRepeatsAreNotDeliveredTwice) {
  Connect(nullptr, serverPort);
  serverApp.refuseFirst = 1;
  ASSERT_EQ(client.SendToServer("again", 5), 0);
  // These 29 updates cover ages 0 to 2.8 s, all before the first resend, so the refused message
  // must still be absent.
  for (int i = 0; i < 29; ++i) Step(nullptr, 100);
  EXPECT_TRUE(serverApp.received.empty());
  // The updates at 2.9, 3.0 and 3.1 s take in the resend, its acceptance by the server and the
  // client's notice that it was sent.
  for (int i = 0; i < 3; ++i) Step(nullptr, 100);
  EXPECT_EQ(serverApp.received["again"], 1);
  EXPECT_EQ(clientApp.sent["again"], 1);
}

TEST_F(Net2UdpTest, MessageSizeLimits) {
  testsupport::ExpectAssert("Sys_ExLogFile.cpp: pLog != 0", 7);
  Connect(nullptr, serverPort);
  // A message carries 10 bytes ahead of its payload, as the hello without payload shows further
  // down, so 990 bytes make the 1,000-byte message and 989 the largest one that still decodes.
  const std::string big(990, 'a');
  // A 1,000-byte message goes out but the receiver decodes at most 999 bytes.
  EXPECT_EQ(client.SendToServer(big.data(), 990), 0);
  EXPECT_EQ(client.SendToServer(big.data(), 989), 0);
  EXPECT_EQ(client.SendToServer(big.data(), 991), 2);
  std::string noise(990, 0);
  std::mt19937 rng(5);
  for (char& c : noise) c = static_cast<char>(rng());
  // This has the same length as the accepted run of a's, so only the content differs: random bytes
  // do not pack smaller, and the call returns 3 where the size check returns 2.
  EXPECT_EQ(client.SendToServer(noise.data(), 990), 3);
  // 25 s of frames outlast the 21 s limit, so the message the receiver cannot decode has been
  // given up by now.
  for (int i = 0; i < 250; ++i) Step(nullptr, 100);
  EXPECT_EQ(serverApp.received.count(big.substr(0, 989)), 1u);
  EXPECT_EQ(serverApp.received.count(big), 0u);
  // One entry only: the sends that returned 2 and 3 were never queued, so no report comes for
  // them.
  ASSERT_EQ(clientApp.givenUp.size(), 1u);
  EXPECT_TRUE(clientApp.givenUp[0] == big);
}

TEST_F(Net2UdpTest, SendToServerBeforeTheAnswerSendsNothing) {
  fake::LossyRelay relay(serverPort, 1u, {100, 0, 0});
  ASSERT_TRUE(client.Start("127.0.0.1", relay.Port(), kClientId));
  EXPECT_EQ(client.SendToServer("x", 1), 1);
  EXPECT_EQ(client.GetTrackedCount(), 1u);  // the hello only
  client.Reset();
  EXPECT_EQ(client.SendToServer("x", 1), 5);
}

// A raw socket plays the server to check the bytes on the wire.
TEST_F(Net2UdpTest, HelloDatagramLayoutAndAnswerFromTheServerAddress) {
  testsupport::ExpectAssert("Sys_ExLogFile.cpp: pLog != 0", 3);
  int rawPort = 0;
  SOCKET raw = fake::OpenLoopbackUdp(&rawPort);
  ASSERT_TRUE(client.Start("127.0.0.1", rawPort, kClientId));
  char buf[2048];
  sockaddr_in from{};
  int fromLen = sizeof from;
  int n = -1;
  // The client is not updated here, so the hello must already leave within Start. The loop retries
  // because the datagram may not have arrived at the first read.
  for (int i = 0; i < 1000 && n <= 0; ++i)
    n = recvfrom(raw, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &fromLen);
  ASSERT_GE(n, 24);
  const auto* b = reinterpret_cast<const BYTE*>(buf);
  // Reads a little-endian number by starting at its highest byte: 0A 00 gives 0, then 0 << 8 |
  // 0x0A = 10.
  auto le = [&](int at, int bytes) {
    uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b[at + i];
    return v;
  };
  // The 24-byte header holds a fixed 4-byte mark, the sender's id at 4, a second id at 12, the
  // unpacked size at 20 and the packed size at 22. The packed message follows.
  EXPECT_EQ(le(0, 4), 0xE01B74F2u);
  EXPECT_EQ(le(4, 8), kClientId);
  EXPECT_EQ(le(12, 8), qvk::NET2_UNKNOWN_ID);
  EXPECT_EQ(le(20, 2), 10u);
  EXPECT_EQ(le(22, 2), static_cast<uint64_t>(n - 24));
  BYTE msg[64];
  uint32_t got = 0;
  qvk::CNLzComp2 lz;
  ASSERT_TRUE(lz.Decompress(msg, sizeof msg, got, b + 24, n - 24));
  ASSERT_EQ(got, 10u);
  EXPECT_EQ(msg[0] | msg[1] << 8 | msg[2] << 16 | static_cast<uint32_t>(msg[3]) << 24, 0x58B20DD3u);
  EXPECT_EQ(msg[4], 3);  // hello
  EXPECT_EQ(msg[6], 1);  // first sequence number

  // Damaged datagrams are dropped; the answer that follows still counts.
  auto datagram = [&](uint32_t magic, uint64_t sender, uint16_t type, bool lieAboutLength) {
    BYTE m[10] = {0xD3, 0x0D, 0xB2, 0x58, static_cast<BYTE>(type), 0, 1, 0, 0, 0};
    Bytes out(24 + 64);
    uint32_t packed = 0;
    lz.Compress(out.data() + 24, 64, packed, m, sizeof m);
    for (int i = 0; i < 4; ++i) out[i] = static_cast<BYTE>(magic >> (8 * i));
    for (int i = 0; i < 8; ++i) out[4 + i] = static_cast<BYTE>(sender >> (8 * i));
    // Claims 11 unpacked bytes where the message unpacks to 10, leaving everything else valid.
    out[20] = lieAboutLength ? 11 : 10;
    // The packed size is at most the 64 bytes of room given to Compress, so its low byte is
    // enough.
    out[22] = static_cast<BYTE>(packed);
    out.resize(24 + packed);
    sendto(raw, reinterpret_cast<const char*>(out.data()), static_cast<int>(out.size()), 0,
           reinterpret_cast<const sockaddr*>(&from), sizeof from);
  };
  const char runt[5] = {1, 2, 3, 4, 5};
  sendto(raw, runt, sizeof runt, 0, reinterpret_cast<const sockaddr*>(&from), sizeof from);
  client.Update();
  // Each bad datagram differs from the accepted one below in one respect: first the mark, then the
  // stated length. Updating after each keeps them from being judged together.
  datagram(0xDEADBEEF, 77, 2, false);
  client.Update();
  datagram(0xE01B74F2, 77, 2, true);
  client.Update();
  EXPECT_FALSE(client.IsConnected());
  datagram(0xE01B74F2, 77, 2, false);
  for (int i = 0; i < 100 && !client.IsConnected(); ++i) client.Update();
  EXPECT_TRUE(client.IsConnected());
  // The client takes the server's id from the sender field of the answer.
  EXPECT_EQ(client.GetServerId(), 77u);
  EXPECT_EQ(clientApp.sent.count(""), 1u);  // the hello, settled
  closesocket(raw);
}

}  // namespace
