/*
 * Feeds a real client with hand-made bytes from a raw server and checks which blocks it delivers,
 * keeps, skips or answers. The fixture completes the join by sending a peer list, so every test
 * starts with a connected client that knows user 0 as the server and user 1 as itself. Streams are
 * cut at many places, sent byte by byte or damaged. Where a connection ends, the client must carry
 * on alone. Pumping is bounded throughout, so a missing block fails a test instead of hanging it.
 */
#include "AssertRecorder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "net/NetTestPeer.h"

using namespace qvk;
using nettest::Endpoint;

namespace {

// These ids may have other values, but the peer list and the blocks must agree on them: a block
// whose sender does not match the list is skipped.
constexpr DWORD kServerUid = 0x100;
constexpr DWORD kOwnUid = 0x200;
constexpr DWORD kOwnSock = 7;

using Bytes = std::vector<BYTE>;

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// Sender number 0 is the server's place in the peer list of SetUp, and the uid must be the one
// listed there.
Bytes FromServer(const Bytes& data) {
  return nettest::UserOne(0, kServerUid, NETUSER_TO_ALL, data);
}

// A client connected to a raw server that writes whatever a test gives it.
class NetSysStream : public ::testing::Test {
 protected:
  // The order matters: the client must be connecting before Accept, and the list can only be sent
  // over the accepted connection. The entry carrying kOwnSock tells the client which user it is.
  // Only after reading the list does it become NET_CLIENT.
  void SetUp() override {
    ASSERT_TRUE(client.StartClient(raw.Port()));
    ASSERT_TRUE(raw.Accept());
    ASSERT_TRUE(
        raw.Send(nettest::PeerList(kOwnSock, {nettest::Entry(9, kServerUid, NETUSERSYS_TYPE_SV, 1),
                                              nettest::Entry(kOwnSock, kOwnUid, NETUSERSYS_TYPE_ETCT, 1)})));
    ASSERT_TRUE(nettest::PumpUntil({&client}, [&] { return client.sys.GetNetType() == NET_CLIENT; }));
  }

  // For tests with no condition to wait for, such as those expecting that nothing arrives. The
  // short sleep gives the system time to carry the bytes, so 20 frames take at least 6 ms.
  void Settle(int frames = 20) {
    for (int i = 0; i < frames; ++i) {
      client.Pump();
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
  }

  std::vector<Bytes> Payloads() const {
    std::vector<Bytes> all;
    for (const auto& d : client.received) all.push_back(d.data);
    return all;
  }

  // The client is told of the close once, keeps only itself as a user and has no network member
  // any more. The old messages are cleared so that the last check sees just the new one, which
  // comes back within Send, without a pump.
  void ExpectFellBackToStandalone() {
    EXPECT_EQ(client.sys.GetNetType(), NET_STANDALONE);
    EXPECT_EQ(client.closeCalls, 1);
    Settle(2);
    ASSERT_EQ(client.sys.GetUserNum(), 1);
    EXPECT_EQ(client.sys.GetMyNetUserSys()->m_tySysType, NETUSERSYS_TYPE_ETCT);
    EXPECT_EQ(client.sys.GetMyNetUserSys()->GetNetMember(), nullptr);
    client.received.clear();
    client.Send(NETUSER_TO_ALL, {7});
    EXPECT_EQ(Payloads(), std::vector<Bytes>{{7}});
  }

  nettest::WinsockSession winsock;
  nettest::RawServer raw;
  Endpoint client;
};

TEST_F(NetSysStream, EveryCutOfTheStreamGivesTheSameBlocks) {
  // The last payload opens with 0x12 0x34, the bytes a start code begins with, so data must not be
  // taken for a new head. The empty one is used only in the byte-by-byte part below.
  const std::vector<Bytes> payloads = {{1, 2, 3}, Bytes(3000, 0x5A), {}, {0x12, 0x34, 0x56, 0x78, 9}};
  Bytes stream = Cat({FromServer(payloads[0]), FromServer(payloads[1]), FromServer(payloads[3])});
  const std::vector<Bytes> expected = {payloads[0], payloads[1], payloads[3]};
  // Cuts move one byte at a time near the start, where the first head lies, and in steps of 97
  // further on. A cut at 0 makes the first piece empty.
  for (size_t cut = 0; cut <= stream.size(); cut += (cut < 64 || stream.size() - cut < 64) ? 1 : 97) {
    client.received.clear();
    ASSERT_TRUE(raw.Send(Bytes(stream.begin(), stream.begin() + static_cast<long>(cut))));
    // Lets the client take in the first piece by itself. Without this both pieces could arrive
    // together and the cut would test nothing.
    Settle(3);
    ASSERT_TRUE(raw.Send(Bytes(stream.begin() + static_cast<long>(cut), stream.end())));
    ASSERT_TRUE(nettest::PumpUntil({&client}, [&] { return client.received.size() >= 3; })) << "cut " << cut;
    EXPECT_EQ(Payloads(), expected) << "cut " << cut;
  }
  // One byte a frame (blocks short enough to complete within the growths a
  // kept block is allowed).
  client.received.clear();
  // An empty payload written by the raw server is still delivered, as an empty message.
  Bytes small = Cat({FromServer(payloads[0]), FromServer(payloads[2]), FromServer(payloads[3])});
  for (BYTE b : small) {
    ASSERT_TRUE(raw.Send({b}));
    client.Pump();
  }
  ASSERT_TRUE(nettest::PumpUntil({&client}, [&] { return client.received.size() >= 3; }));
  EXPECT_EQ(Payloads(), (std::vector<Bytes>{payloads[0], payloads[2], payloads[3]}));
  EXPECT_EQ(client.sys.GetNetType(), NET_CLIENT);
  // Once a kept block is complete, its record must be gone as well.
  EXPECT_EQ(client.sys.GetMyNetUserSys()->m_pRcvStatus, nullptr);
}

// The bytes the client keeps of an incomplete block (0: no record).
int Carried(nettest::Endpoint& client) {
  const t_NNetRcvStatus* pCarry = client.sys.GetMyNetUserSys()->m_pRcvStatus;
  return pCarry ? pCarry->GetSize() : 0;
}

// Pumps (bounded) until the client keeps exactly `size` bytes.
bool PumpUntilCarried(nettest::Endpoint& client, int size) {
  // Gives up after 2000 rounds, at least 0.4 seconds of sleeping.
  for (int i = 0; i < 2000; ++i) {
    client.Pump();
    if (Carried(client) == size) return true;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return false;
}

// Pumps (bounded) until the bytes the client keeps differ from `from`: the
// first count the client keeps after it, or `from` when it never changed.
int PumpUntilCarryLeaves(nettest::Endpoint& client, int from) {
  for (int i = 0; i < 2000; ++i) {
    client.Pump();
    if (Carried(client) != from) return Carried(client);
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return from;
}

// A block missing only its last byte is kept whole and nothing is delivered;
// the last byte completes it.
TEST_F(NetSysStream, BlockMissingItsLastByteIsKeptUntilItCompletes) {
  const Bytes block = FromServer(Bytes(100, 0x33));
  ASSERT_TRUE(raw.Send(Bytes(block.begin(), block.end() - 1)));
  // Waiting for the exact count proves that the client has read everything sent, so the empty list
  // below means the block was held back and not that it was still on its way.
  ASSERT_TRUE(PumpUntilCarried(client, static_cast<int>(block.size()) - 1));
  EXPECT_TRUE(client.received.empty());
  ASSERT_TRUE(raw.Send({block.back()}));
  ASSERT_TRUE(nettest::PumpUntil({&client}, [&] { return !client.received.empty(); }));
  EXPECT_EQ(Payloads(), std::vector<Bytes>{Bytes(100, 0x33)});
  EXPECT_EQ(Carried(client), 0);
}

// A kept block may grow 301 times; the 302nd growth gives it up (with its
// report) and the stream goes on with the next whole block. Each byte's
// pass is looked at before any other, so that a block kept one growth too
// long shows.
TEST_F(NetSysStream, CarryOverIsGivenUpAtItsThreeHundredAndSecondGrowth) {
  const Bytes block = FromServer(Bytes(400, 0x44));
  const int size = static_cast<int>(block.size());
  for (int growths : {301, 302}) {
    SCOPED_TRACE(growths);
    client.received.clear();
    // The first bytes make the record; each later byte but the last is a growth.
    const int first = size - growths - 1;
    ASSERT_TRUE(raw.Send(Bytes(block.begin(), block.begin() + first)));
    ASSERT_TRUE(PumpUntilCarried(client, first));
    for (int at = first; at < size - 1; ++at) {
      ASSERT_TRUE(raw.Send({block[static_cast<size_t>(at)]}));
      // Counting from 0, first + 301 is the 302nd growth. With 301 growths the loop ends one byte
      // earlier, so this never becomes true.
      const bool givenUp = at == first + 301;
      ASSERT_EQ(PumpUntilCarryLeaves(client, at), givenUp ? 0 : at + 1) << at;
      if (givenUp) break;
    }
    if (growths == 301) {
      // The byte that made the record is not counted, only the growths after it.
      ASSERT_EQ(client.sys.GetMyNetUserSys()->m_pRcvStatus->m_shTryCnt, 301);
      ASSERT_TRUE(raw.Send({block.back()}));
      ASSERT_TRUE(nettest::PumpUntil({&client}, [&] { return !client.received.empty(); }));
      EXPECT_EQ(Payloads(), std::vector<Bytes>{Bytes(400, 0x44)});
    } else {
      testsupport::ExpectAssert("!\"m_shTryCnt\"");
      // Just one byte of the given-up block is left here. It arrives joined to a whole block,
      // which must still be found behind it.
      ASSERT_TRUE(raw.Send(Cat({Bytes(block.begin() + first + 302, block.end()), FromServer({9})})));
      ASSERT_TRUE(nettest::PumpUntil({&client}, [&] { return !client.received.empty(); }));
      EXPECT_EQ(Payloads(), std::vector<Bytes>{{9}}) << "the rest of the given-up block is skipped";
    }
    EXPECT_EQ(Carried(client), 0);
  }
}

struct Damage {
  const char* name;
  // A function, so the bytes are built when the test runs.
  std::function<Bytes()> bytes;
  std::vector<Bytes> delivered;
  // When false, the client must have dropped the connection and fallen back to standalone.
  bool connected;
  const char* report = nullptr;  // the assertion report the case makes
};

// gtest calls this to show a parameter. Without it the raw bytes of the struct would be printed.
void PrintTo(const Damage& damage, std::ostream* os) {
  *os << damage.name;
}

class NetSysDamage : public NetSysStream, public ::testing::WithParamInterface<Damage> {};

TEST_P(NetSysDamage, IsSkippedOrRefused) {
  // Announced before the bytes go out, because the report is made while the client is pumped.
  if (GetParam().report) testsupport::ExpectAssert(GetParam().report);
  ASSERT_TRUE(raw.Send(GetParam().bytes()));
  // Some cases deliver nothing, so there is no count to wait for.
  Settle(40);
  EXPECT_EQ(Payloads(), GetParam().delivered);
  if (GetParam().connected)
    EXPECT_EQ(client.sys.GetNetType(), NET_CLIENT);
  else
    ExpectFellBackToStandalone();
}

// The offset must lie inside the block, as it is not checked.
Bytes Damaged(const Bytes& block, size_t at, BYTE value) {
  Bytes b = block;
  b[at] = value;
  return b;
}

// A block with three bytes of user data whose container names another length.
Bytes WithLength(WORD length) {
  Bytes b = FromServer({1, 2, 3});
  // The size in the head stays true, so the block is still found whole and only the inner length
  // is wrong.
  reinterpret_cast<t_NNetDataUserOne*>(b.data())->m_Cont.m_ushUserBufSize = length;
  return b;
}

// The head and the real length agree on 37, one more than a flag block has. The search therefore
// finds a complete block, and the wrong fixed size is what gets refused.
Bytes FlagBlockOf37Bytes() {
  Bytes b = nettest::SendOkFlg(0, kServerUid, 1);
  b.push_back(0);
  reinterpret_cast<t_NNetDataHead*>(b.data())->m_ushSize = 37;
  return b;
}

Bytes EchoBlock() {
  Bytes b(sizeof(t_NNetDataEcho), 0);
  auto* pHead = reinterpret_cast<t_NNetDataHead*>(b.data());
  pHead->Init(DATA_ID_ECHO);
  pHead->m_ushSize = 20;
  pHead->SetEndCode(68, static_cast<int>(b.size()));
  return b;
}

Bytes IdOutOfRange() {
  Bytes b = FromServer({1});
  // DATA_ID_END is itself the first id that is refused.
  reinterpret_cast<t_NNetDataHead*>(b.data())->m_shID = DATA_ID_END;
  return b;
}

// Follows the damaged bytes in each case, to show whether the client finds its way back to the
// next good block.
const Bytes kTail = {4, 5};

INSTANTIATE_TEST_SUITE_P(
    Cases, NetSysDamage,
    ::testing::Values(Damage{"GarbageBetweenBlocks",
                             [] {
                               // 0x12 is also the first byte of a start code, so the search must
                               // step over ten false beginnings.
                               return Cat({FromServer({1}), Bytes(10, 0x12), FromServer(kTail)});
                             },
                             {{1}, kTail},
                             true},
                      Damage{"BadStartCode",
                             [] {
                               // Offset 1 lies in the start code. The whole block is lost with it,
                               // so its payload {1} must not appear.
                               return Cat({Damaged(FromServer({1}), 1, 0), FromServer(kTail)});
                             },
                             {kTail},
                             true},
                      Damage{"BadEndCode",
                             [] {
                               Bytes b = FromServer({1});
                               return Cat({Damaged(b, b.size() - 1, 0), FromServer(kTail)});
                             },
                             {kTail},
                             true},
                      Damage{
                          "UnknownSender",
                          [] {
                            // Place 1 of the peer list exists but belongs to kOwnUid, so the
                            // number fits and the uid does not.
                            return Cat({nettest::UserOne(1, 0x999, NETUSER_TO_ALL, {1}), FromServer(kTail)});
                          },
                          {kTail},
                          true},
                      Damage{"IdOutOfRange",
                             [] {
                               return Cat({IdOutOfRange(), FromServer(kTail)});
                             },
                             {kTail},
                             true},
                      Damage{"EchoEndsThePass",
                             [] {
                               // The good block behind the echo block is lost too, as the pass
                               // stops there, yet the connection stays up.
                               return Cat({EchoBlock(), FromServer(kTail)});
                             },
                             {},
                             true,
                             "!\"ProcessBlock\""},
                      Damage{"LengthShorterThanTheBlock",
                             [] {
                               // The inner length wins over the real amount of data: two of the
                               // three bytes are delivered.
                               return Cat({WithLength(2), FromServer(kTail)});
                             },
                             {{1, 2}, kTail},
                             true},
                      Damage{"LengthOneIntoTheEndCode",
                             [] {
                               // Only three bytes lie before the end code, so a length of 4 is
                               // already too much and nothing of the block is delivered.
                               return Cat({WithLength(4), FromServer(kTail)});
                             },
                             {kTail},
                             true},
                      Damage{"LengthPastTheBlock",
                             [] {
                               return Cat({WithLength(2000), FromServer(kTail)});
                             },
                             {kTail},
                             true},
                      Damage{"FixedSizeBroken",
                             [] {
                               // The one case here that ends the connection, which is why the good
                               // block after it is not delivered.
                               return Cat({FlagBlockOf37Bytes(), FromServer(kTail)});
                             },
                             {},
                             false}),
    [](const ::testing::TestParamInfo<Damage>& info) { return info.param.name; });

TEST_F(NetSysStream, ServerClosingInOrderFallsBackToStandalone) {
  // Takes whatever the client has sent so far, because closing with unread bytes would reset the
  // connection instead of ending it in order.
  raw.Receive();
  raw.CloseConnection();
  ASSERT_TRUE(nettest::PumpUntil({&client}, [&] { return client.sys.GetNetType() == NET_STANDALONE; }));
  ExpectFellBackToStandalone();
}

TEST_F(NetSysStream, ServerResettingFallsBackToStandalone) {
  client.Send(NETUSER_TO_SERVER, Bytes(100, 1));
  Settle(5);
  raw.CloseConnection();  // unread bytes: the system resets the connection
  // The client keeps sending while it is pumped, so the lost connection can be noticed by a send
  // as well as by a read.
  ASSERT_TRUE(nettest::PumpUntil({&client}, [&] {
    client.Send(NETUSER_TO_SERVER, {1});
    return client.sys.GetNetType() == NET_STANDALONE;
  }));
  ExpectFellBackToStandalone();
}

TEST_F(NetSysStream, FlagRequestIsAnswered) {
  raw.Receive();
  // Sets the value the answer must carry. It also sends blocks of its own, which the second
  // Receive below takes away so that the answer stands alone.
  client.sys.SetSendOkFlg(1, NETUSER_TO_ALL);
  Bytes req(sizeof(t_NNetDataGetSendOkFlg), 0);
  auto* pReq = reinterpret_cast<t_NNetDataGetSendOkFlg*>(req.data());
  pReq->m_Head.Init(DATA_ID_GET_SENDOKFLG);
  pReq->m_Head.m_ushSize = sizeof(t_NNetDataGetSendOkFlg);
  pReq->m_Head.SetEndCode(28, static_cast<int>(req.size()));
  // Number and uid must both match the server's entry, or the request would be skipped as coming
  // from an unknown sender.
  pReq->m_Head.m_tySendNetUserNo = 0;
  pReq->m_Head.m_tySendNetUID = kServerUid;
  pReq->m_tyToNetUID = kOwnUid;
  pReq->m_dwKind = 1;
  raw.Receive();
  ASSERT_TRUE(raw.Send(req));
  Settle(10);
  Bytes answer = raw.Receive();
  // Exactly one block came back, with nothing before or after it.
  ASSERT_EQ(answer.size(), sizeof(t_NNetDataSendOkFlg));
  auto* pFlg = reinterpret_cast<t_NNetDataSendOkFlg*>(answer.data());
  EXPECT_EQ(pFlg->m_Head.m_shID, DATA_ID_SET_SENDOKFLG);
  // The answer goes to the user who asked and names the client as the one whose flag it reports.
  EXPECT_EQ(pFlg->m_tyToNetUID, kServerUid);
  EXPECT_EQ(pFlg->m_tyNetUID, kOwnUid);
  EXPECT_EQ(pFlg->m_byFlg, 1);
}

}  // namespace
