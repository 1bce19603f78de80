/*
 * Checks the client's network module by passing hand-built messages through its send and receive
 * functions and recording what reaches the game callbacks. The callbacks are free functions, so
 * they share g_seen, which is reset before each test. Make has to run before a test expects
 * messages to pass, because it creates the module and installs the type limits and both callbacks.
 * What Send writes can be fed straight to Receive, which is how the round trip is checked. The
 * last test alone opens a connection, to a fake server on the loopback address.
 */
#include <gtest/gtest.h>
#include "AssertRecorder.h"

#include <cstring>
#include <vector>

#include "NF1_CNetClToGs1.h"
#include "Net_LeBytes.h"
#include "Net_NetMessangerData.h"
#include "Net_Scramble.h"
#include "Sys_CustomAssert.h"
#include "fake/FakeGameServer.h"
#include "net/NetTestPeer.h"

using namespace qvk;

namespace {

struct Seen {
  std::vector<std::vector<BYTE>> messages;
  bool accept = true;
  bool allowSend = true;
} g_seen;

bool GameReceive(t_NNetUserBase*, const void* p, int size, int) {
  const auto* b = static_cast<const BYTE*>(p);
  g_seen.messages.emplace_back(b, b + size);
  return g_seen.accept;
}
bool SendCheck(t_NNetUserBase*, const void*) {
  return g_seen.allowSend;
}

// Bytes 5 to 8 hold the message number, so 9 is the smallest size used here. The flag goes in
// after the head so that nothing NPutFrameHead puts in byte 0 can replace it.
std::vector<BYTE> Message(WORD type, int size, BYTE flag = 0, BYTE fill = 0x5A) {
  std::vector<BYTE> m(static_cast<size_t>(size), fill);
  NPutFrameHead(m.data(), type, static_cast<WORD>(size));
  m[0] = flag;
  return m;
}

class NetModule : public ::testing::Test {
 protected:
  void SetUp() override {
    NSetAssertOptions(11);
    NScrambleTableInit();
    // Tests change the callbacks' answers and may leave them changed; without the reset, an accept
    // left false would make the next test's receives fail.
    g_seen = Seen{};
  }
  void TearDown() override { mod.Shutdown(); }
  // A failed ASSERT leaves only this helper, so the calling test is marked failed but its body
  // still runs on. The type limits are exclusive: 461 itself is refused.
  void Make(int scramble) {
    t_NNetModParam p{4096, 65536, 2, 0, 0, 0, 0, scramble, 65535, nullptr, nullptr};
    ASSERT_TRUE(mod.Create(p, nullptr));
    mod.m_iSendTypeMax = 461;
    mod.m_iReceiveTypeMax = 461;
    mod.m_pfnReceive = GameReceive;
    mod.m_pfnSendCheck = SendCheck;
  }
  // The message is not const because the module writes the number it assigns into it. The whole
  // length of dst counts as the capacity.
  int Send(std::vector<BYTE>& msg, std::vector<BYTE>& dst) {
    return mod.SendDataFuncCall(1, dst.data(), static_cast<int>(dst.size()), msg.data());
  }
  // The size is passed separately because dst buffers keep their full capacity after a send, with
  // only the first bytes filled.
  int Receive(const std::vector<BYTE>& payload, int size) {
    const BYTE* p = payload.data();
    int n = size;
    return mod.ReceiveDataFuncCall_Sub(nullptr, p, n);
  }

  // Declared before mod so that it is destroyed after it, keeping Winsock up while the module goes
  // away.
  nettest::WinsockSession winsock;
  CNNetClToGs1 mod;
};

TEST_F(NetModule, NumbersUnnumberedMessagesAndWrapsBeforeTheReservedValue) {
  Make(0);
  // Starting at 0xFFFFFFFE, the first message takes that value and the next takes 1: both
  // 0xFFFFFFFF and 0 are skipped.
  CNNetModBase1::SetMsgNoCounter(0xFFFFFFFEu);
  std::vector<BYTE> dst(64);
  std::vector<DWORD> numbers;
  for (int i = 0; i < 3; ++i) {
    auto msg = Message(60, 12);
    ASSERT_EQ(12, Send(msg, dst));
    numbers.push_back(NGetLE32(msg.data() + 5));
    EXPECT_EQ(numbers.back(), NGetLE32(dst.data() + 5)) << "the payload carries the number";
  }
  EXPECT_EQ((std::vector<DWORD>{0xFFFFFFFEu, 1, 2}), numbers);
  auto numbered = Message(60, 12);
  NPutLE32(numbered.data() + 5, 77);
  Send(numbered, dst);
  EXPECT_EQ(77u, NGetLE32(dst.data() + 5)) << "a set number stays";
}

TEST_F(NetModule, SendRefusalsLeaveTheRightDestination) {
  testsupport::ExpectAssert(
      "NF1_CNetModBase1.cpp: "
      "!\"規定外のタイプを送信しようとしました(CNNetModBase<NETUSER>::SendDataFuncCall)\"",
      2);
  testsupport::ExpectAssert(
      "NF1_CNetModBase1.cpp: "
      "!\"送信バッファをオーバーするサイズのデータを送信しようとしました(CNNetModBase<NETUSER>::"
      "SendDataFuncCall)\"");
  Make(0);
  // All four cases return 0 but differ in the buffer. A bad type leaves the 0xEE fill alone, while
  // an oversized message or a refusing send check leaves it zeroed.
  struct Case {
    const char* what;
    WORD type;
    int size;
    bool allow;
    int written;
    BYTE dstAfter;  // every destination byte afterwards
  } cases[] = {
      {"type 0", 0, 12, true, 0, 0xEE},
      {"type at the limit", 461, 12, true, 0, 0xEE},
      {"one byte over the destination", 60, 33, true, 0, 0},
      {"send check says no", 60, 12, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_seen.allowSend = c.allow;
    std::vector<BYTE> dst(32, 0xEE);
    auto msg = Message(c.type, c.size);
    EXPECT_EQ(c.written, Send(msg, dst));
    for (BYTE b : dst) ASSERT_EQ(c.dstAfter, b);
  }
  g_seen.allowSend = true;
  std::vector<BYTE> dst(32, 0xEE);
  // 32 bytes into 32 is the largest size that fits. The comparison below holds because the
  // assigned number was written to the message as well as to the copy.
  auto exact = Message(60, 32);
  ASSERT_EQ(32, Send(exact, dst));
  EXPECT_EQ(exact, dst) << "unscrambled messages are copied byte for byte";
}

TEST_F(NetModule, ScrambledAndCompressedMessagesComeBackWhole) {
  Make(1);
  // Each msg is a copy that Send may number, and the received bytes are compared with that
  // numbered copy. Size 9 is a head without a body.
  for (auto msg : {Message(60, 9), Message(61, 40, 0, 0x11), Message(62, 3000, NNETMSG_FLG_COMPRESS, 0x22),
                   Message(63, 200, NNETMSG_FLG_COMPRESS, 0x33)}) {
    std::vector<BYTE> dst(4096);
    int n = Send(msg, dst);
    ASSERT_GT(n, 0);
    if (msg[0] & NNETMSG_FLG_COMPRESS) {
      EXPECT_LT(n, static_cast<int>(msg.size())) << "repetitive data shrinks";
    }
    g_seen.messages.clear();
    ASSERT_EQ(NETMOD_RECV_OK, Receive(dst, n));
    ASSERT_EQ(1u, g_seen.messages.size());
    EXPECT_EQ(msg, g_seen.messages[0]);
  }
}

TEST_F(NetModule, ReceiveRefusesWhatTheGameMustNotSee) {
  testsupport::ExpectAssert(
      "NF1_CNetModBase1.cpp: "
      "!\"規定外のタイプを受信しました(CNNetModBase<NETUSER>::ReceiveDataFuncCall_Sub)\"",
      2);
  testsupport::ExpectAssert("Sys_ExLogFile.cpp: pLog != 0", 2);
  Make(0);
  std::vector<BYTE> atLimit = Message(461, 12), typeZero = Message(0, 12), ok = Message(100, 12);
  std::vector<BYTE> shortPayload(5, 0);  // no compressed mark, no room for a header
  // Twenty bytes leave room for the 16-byte compression head, so the refusal comes from its
  // contents, where both sizes are zero, and not from its length.
  std::vector<BYTE> badCompressed(20, 0);
  badCompressed[0] = 1;  // marked compressed, head says nothing sane
  EXPECT_EQ(NETMOD_RECV_REFUSED, Receive(atLimit, 12));
  EXPECT_EQ(NETMOD_RECV_REFUSED, Receive(typeZero, 12));
  EXPECT_EQ(NETMOD_RECV_REFUSED, Receive(shortPayload, 5));
  EXPECT_EQ(NETMOD_RECV_REFUSED, Receive(badCompressed, 20));
  EXPECT_TRUE(g_seen.messages.empty());
  // The callback still gets and records this message; its false answer turns into
  // NETMOD_RECV_GAME_NG, which is kept apart from the module's own refusals.
  g_seen.accept = false;
  EXPECT_EQ(NETMOD_RECV_GAME_NG, Receive(ok, 12));
  EXPECT_EQ(1u, g_seen.messages.size());
}

TEST_F(NetModule, ScrambledModuleRefusesUnscrambledOrDamagedPayloads) {
  testsupport::ExpectAssert("NF1_CNetModBase1.cpp: !\"デコードエラー(CNNetClToGs1::ReceiveDataFuncCallGs)\"",
                            2);
  testsupport::ExpectAssert("Sys_ExLogFile.cpp: pLog != 0", 2);
  Make(1);
  auto msg = Message(60, 24);
  std::vector<BYTE> dst(256);
  int n = Send(msg, dst);
  ASSERT_GT(n, 0);
  // The middle byte is covered by the block's CRC. A flip in the last four bytes, the time, could
  // go unnoticed.
  dst[n / 2] ^= 0x04;
  EXPECT_EQ(NETMOD_RECV_REFUSED, Receive(dst, n));
  // 24 is a multiple of four and above 12, so the plain message meets the size rules of
  // NDescramble and has to fail on its contents.
  EXPECT_EQ(NETMOD_RECV_REFUSED, Receive(msg, 24));
  EXPECT_TRUE(g_seen.messages.empty());
}

TEST_F(NetModule, ShutdownWithoutCreateIsHarmlessAndCreateStillWorks) {
  CNNetClToGs1 fresh;
  fresh.Shutdown();
  t_NNetModParam p{4096, 65536, 2, 0, 0, 0, 0, 1, 65535, nullptr, nullptr};
  ASSERT_TRUE(fresh.Create(p, nullptr));
  EXPECT_NE(nullptr, fresh.GetNetSys());
  fresh.Shutdown();
  EXPECT_EQ(nullptr, fresh.GetNetSys());
  // A second Create on the same object shows that Shutdown leaves nothing behind that blocks
  // reuse.
  ASSERT_TRUE(fresh.Create(p, nullptr));
  fresh.Shutdown();
}

}  // namespace

namespace {

TEST_F(NetModule, SendWrappersToleratePartsThatAreMissing) {
  auto msg = Message(60, 12);
  EXPECT_EQ(0, CNNetModBase1::SendMsgToServer(nullptr, msg.data(), nullptr));
  CNNetModBase1::SendData(nullptr, NETUSER_TO_SERVER, SEND_FLG_DIRECT_LOOSE, msg.data());
  CNNetModBase1::SetNetModError(nullptr, 3);

  // The module exists here but Create has not run. The error must be taken before the next send,
  // or the later check could pass on this old value.
  EXPECT_EQ(0, CNNetModBase1::SendMsg(&mod, NETUSER_TO_SERVER, SEND_FLG_DIRECT_LOOSE, msg.data(), nullptr));
  EXPECT_EQ(NETMOD_ERR_SENDMSG, mod.TakeNetError()) << "no messenger yet";
  Make(1);
  t_NNetMessangerHandle handle;
  EXPECT_EQ(0, CNNetModBase1::SendMsgType4(&mod, NETUSER_TO_SERVER, msg.data(), &handle));
  EXPECT_EQ(NETMOD_ERR_SENDMSG, mod.TakeNetError()) << "not connected";
  EXPECT_EQ(nullptr, handle.GetPtr());
  EXPECT_EQ(NETMOD_ERR_NON, mod.TakeNetError()) << "taking clears it";
}

}  // namespace

namespace {

TEST_F(NetModule, SendAfterTheServerRecordWentClosesTheLink) {
  Make(1);
  fake::FakeGameServer server;
  ASSERT_TRUE(server.Start());
  CNNetSys* sys = mod.GetNetSys();
  sys->SetPort(PORT_TYPE_TCP, server.Port());
  ASSERT_EQ(1, sys->Connect(NET_CLIENT, "127.0.0.1", 0));
  int status = NET_RESULT_RUNNING;
  // The server is pumped from this same loop, so each pass lets it act before the status is read.
  // The pass limit keeps a failed connect from hanging the test.
  for (int i = 0; i < 3000 && status == NET_RESULT_RUNNING; ++i) {
    server.Pump();
    status = sys->GetConnectStatus();
  }
  ASSERT_EQ(NET_RESULT_DONE, status);
  auto msg = Message(60, 12);
  std::vector<BYTE> dst(64, 0xEE);
  // User number 0 stands for the record that is gone: nothing is written and the close error is
  // set, while number 1 still works on the same connection.
  EXPECT_EQ(0, mod.SendDataFuncCall(0, dst.data(), 64, msg.data()));
  EXPECT_EQ(std::vector<BYTE>(64, 0xEE), dst);
  EXPECT_EQ(NETMOD_ERR_NETCLOSE, mod.TakeNetError());
  EXPECT_GT(mod.SendDataFuncCall(1, dst.data(), 64, msg.data()), 0) << "the own number 1 is served";
}

}  // namespace
