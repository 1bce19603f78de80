// Blocks on the wire against bytes written here from the block tables: a
// peer list the client reads, a user block with 100 data bytes both ways,
// and a user block to two receivers.
#include "AssertRecorder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>

#include "net/NetTestPeer.h"

using namespace qvk;

namespace {

using Bytes = std::vector<BYTE>;

struct Wire {
  Bytes bytes;
  Wire& U8(BYTE v) {
    bytes.push_back(v);
    return *this;
  }
  Wire& U16(WORD v) { return U8(static_cast<BYTE>(v)).U8(static_cast<BYTE>(v >> 8)); }
  Wire& U32(DWORD v) { return U16(static_cast<WORD>(v)).U16(static_cast<WORD>(v >> 16)); }
  Wire& Raw(const Bytes& b) {
    bytes.insert(bytes.end(), b.begin(), b.end());
    return *this;
  }
  Wire& Code() { return Raw({0x12, 0x34, 0x56, 0x78}); }
  // The 18-byte head: start code, size, id, end-code offset, sender number,
  // check word 0, sender UID.
  Wire& Head(WORD size, WORD id, WORD endOfs, WORD senderNo, DWORD senderUid) {
    return Code().U16(size).U16(id).U16(endOfs).U16(senderNo).U16(0).U32(senderUid);
  }
  // A 20-byte peer entry: socket, UID, 127.0.0.1, TCP port, no UDP port,
  // NAT state 0, kind, send-ok flag 1, 0.
  Wire& Peer(DWORD sock, DWORD uid, BYTE kind) {
    return U32(sock).U32(uid).Raw({127, 0, 0, 1}).U16(40000).U16(0).U8(0).U8(kind).U8(1).U8(0);
  }
};

constexpr DWORD kServerUid = 0x100;
constexpr DWORD kOwnUid = 0x200;
const BYTE kAdapter[6] = {0x02, 0x11, 0x22, 0x33, 0x44, 0x55};

Bytes Counting(size_t n) {
  Bytes b(n);
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<BYTE>(i);
  return b;
}

class NetWire : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(client.StartClient(raw.Port()));
    ASSERT_TRUE(raw.Accept());
    // 1026 for the peer whose socket is 7: four peers, 20 x 4 + 44 = 124 bytes, end code at 120.
    Wire list;
    list.Head(124, 1026, 120, 0xFFFF, 0x0000FFFF).U16(0).U32(4).U32(0xABCD);
    list.Raw(Bytes(kAdapter, kAdapter + 6)).U16(0).U32(7);
    list.Peer(9, kServerUid, 1).Peer(7, kOwnUid, 2).Peer(11, 0x300, 2).Peer(12, 0x400, 2).Code();
    ASSERT_EQ(list.bytes.size(), 124u);
    ASSERT_TRUE(raw.Send(list.bytes));
    ASSERT_TRUE(nettest::PumpUntil({&client}, [&] { return client.sys.GetNetType() == NET_CLIENT; }));
    Settle();
    raw.Receive();  // what the client says on connecting
  }
  void Settle() {
    for (int i = 0; i < 10; ++i) {
      client.Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  nettest::WinsockSession winsock;
  nettest::RawServer raw;
  nettest::Endpoint client;
};

TEST_F(NetWire, PeerListMakesTheClientWithItsOwnEntryAndTheServersAdapter) {
  EXPECT_EQ(client.sys.GetMyNetUID(), kOwnUid);
  ASSERT_EQ(client.sys.GetUserNum(), 4);
  std::set<DWORD> uids;
  for (int i = 0; i < 4; ++i) uids.insert(client.sys.GetNetUserSys(i)->GetNetUID());
  EXPECT_EQ(uids, (std::set<DWORD>{kServerUid, kOwnUid, 0x300, 0x400}));
  EXPECT_EQ(client.sys.GetNetUserSys(0)->GetNetUID(), kServerUid);
  BYTE adapter[6] = {};
  client.sys.GetSvAdapterAddr(adapter);
  EXPECT_EQ(Bytes(adapter, adapter + 6), Bytes(kAdapter, kAdapter + 6));
}

// 1029 with 100 data bytes: m_ushSize 140, end code at 136.
TEST_F(NetWire, UserBlockOfAHundredBytesToTheServer) {
  const int own = client.sys.GetMyNetUserSys() == client.sys.GetNetUserSys(1) ? 1 : -1;
  ASSERT_EQ(own, 1) << "the own peer is entry 1 of the list";
  client.Send(NETUSER_TO_SERVER, Counting(100));
  Settle();
  Wire want;
  want.Head(140, 1029, 136, 1, kOwnUid);
  want.U8(SEND_FLG_DIRECT_LOOSE).U8(0).U16(0xFFEF).U16(0xFFFF).U32(0);  // to the server (-17), no receiver
                                                                        // listed
  want.U16(1).U16(100).U32(kOwnUid).Raw(Counting(100)).Code();
  EXPECT_EQ(raw.Receive(), want.bytes);
}

TEST_F(NetWire, UserBlockOfAHundredBytesFromTheServerIsDelivered) {
  Wire block;
  block.Head(140, 1029, 136, 0, kServerUid);
  block.U8(0).U8(0).U16(0xFFF0).U16(0xFFFF).U32(0);  // to everybody (-16)
  block.U16(0).U16(100).U32(kServerUid).Raw(Counting(100)).Code();
  ASSERT_TRUE(raw.Send(block.bytes));
  Settle();
  ASSERT_EQ(client.received.size(), 1u);
  EXPECT_EQ(client.received[0].fromUid, kServerUid);
  EXPECT_EQ(client.received[0].data, Counting(100));
}

// 1028 to the peers at 2 and 3: the numbers and UIDs of both, 80-byte
// header, three data bytes. The padding at 38 and the unused receiver slots
// carry no meaning and are not compared.
TEST_F(NetWire, UserBlockToTwoReceivers) {
  client.SendTo({client.sys.GetNetUser(2), client.sys.GetNetUser(3)}, {0xAA, 0xBB, 0xCC});
  Settle();
  Bytes got = raw.Receive();
  ASSERT_EQ(got.size(), 87u);
  Wire want;
  want.Head(87, 1028, 83, 1, kOwnUid)
      .U8(SEND_FLG_DIRECT_LOOSE)
      .U8(2)
      .U16(0xFFFF);  // the listed receivers (-1)
  want.U16(2).U16(3).Raw(Bytes(12, 0)).U16(0).U32(0x300).U32(0x400).Raw(Bytes(24, 0));
  want.U16(1).U16(3).U32(kOwnUid).Raw({0xAA, 0xBB, 0xCC}).Code();
  ASSERT_EQ(want.bytes.size(), 87u);
  for (size_t at : {26, 28, 30, 32, 34, 36}) got[at] = got[at + 1] = 0;  // unused receiver numbers
  got[38] = got[39] = 0;                                                 // padding
  for (size_t at = 48; at < 72; ++at) got[at] = 0;                       // unused receiver UIDs
  EXPECT_EQ(got, want.bytes);
}

}  // namespace
