/*
 * Checks how an answer from the master server finds the request that waits for it and how many of
 * its bytes are kept. Most tests send a request that the loopback server is told to leave
 * unanswered, then pass a hand-built answer with the same message number to RecvPacketClToMs. The
 * link's messenger matches the two by number, and the request's handle shows the new state and the
 * kept bytes. The last test lets the server answer a full login request by itself. Handles are
 * given back to the same messenger after use.
 */
#include <gtest/gtest.h>

#include <NF1_CNetClToMs1.h>
#include <NF1_CNetFrmCl.h>
#include <Net_CNetMessanger.h>
#include <Net_LeBytes.h>
#include <Sys_TNSecureStrBuff.h>

#include <cstring>

#include "CNetContextCl.h"
#include "ConnectReqHead.h"
#include "NetContextFixture.h"
#include "RecvPacketClToMs.h"
#include "net/WireBytes.h"
#include "t_NetTrafficStat.h"

namespace {

using nettest::WireBytes;

class MasterReceive : public zorvtest::NetContextFixture {
 protected:
  void SetUp() override {
    // The login must come after the base set-up, since the tests send through the master-server
    // link it opens.
    NetContextFixture::SetUp();
    Login();
  }
  qvk::CNNetClToMs1* Link() const { return context->m_pNetCtl->GetNetClToMs(); }
  // A request of the master-server link that the server reads but leaves
  // unanswered; its number.
  uint32_t Waiting(uint16_t type, qvk::t_NNetMessangerHandle& handle) {
    // Must be set before sending, or the server's own answer could settle the request before the
    // test hands in its answer.
    servers.m_Master.drop.insert(type);
    WireBytes request;
    request.Head(0, type, 12);
    // Counted from the present total, because the log may already hold messages of this type: the
    // table below sends types 51 and 53 several times.
    const size_t before = servers.m_Master.Count(type);
    qvk::CNNetModBase1::SendMsgToServer(Link(), request.bytes.data(), &handle);
    EXPECT_TRUE(Until([&] { return servers.m_Master.Count(type) == before + 1; }));
    return handle.GetPtr() != nullptr ? handle.GetPtr()->m_tyMsgNo : 0;
  }
  // An answer from the server, as the link hands it over.
  void Receive(uint16_t type, uint32_t number, size_t size, uint32_t word12 = 0) {
    WireBytes answer;
    answer.Head(0, type, static_cast<uint16_t>(size), number);
    // The head fills 12 bytes, so the word at offset 12 exists only from 16 bytes up. A 14-byte
    // answer gets the head and two zero bytes.
    if (size >= 16)
      answer.U32(word12).Zeros(size - 16);
    else
      answer.Zeros(size - 12);
    EXPECT_TRUE(
        RecvPacketClToMs(nullptr, answer.bytes.data(), static_cast<int>(size), static_cast<int>(size)));
  }
};

// For the login answer the kept size is the smaller of 96 and the message size. For the list it is
// the smaller of the word at 12 and the message size, so a word of 400 in a 100-byte message keeps
// 100. Even when nothing is kept, the request still ends as answered and does not go on waiting.
TEST_F(MasterReceive, EachAnswerKeepsTheBytesOfItsTable) {
  struct Case {
    uint16_t request;
    uint16_t answer;
    size_t size;
    uint32_t word12;
    size_t kept;
  } cases[] = {
      {51, 52, 120, 0, 96},     // the login answer: 96 bytes, whatever its size
      {51, 52, 60, 0, 60},      // a shorter one: what came
      {53, 54, 200, 150, 150},  // the list: as many as its word at 12 gives
      {53, 54, 100, 400, 100},  // a word past the message: bounded by the message
      {53, 54, 60, 0, 0},       // an empty list answers at once, with nothing kept
      {53, 54, 14, 0, 0},       // so does one too short for its word
      {55, 56, 40, 0, 12},     {57, 58, 12, 0, 12}, {59, 60, 112, 0, 112}, {61, 62, 1132, 0, 1132},
  };
  for (const Case& c : cases) {
    qvk::t_NNetMessangerHandle handle;
    const uint32_t number = Waiting(c.request, handle);
    Receive(c.answer, number, c.size, c.word12);
    ASSERT_NE(nullptr, handle.GetPtr()) << c.answer;
    EXPECT_EQ(qvk::NETMSG_STATE_ANSWERED, handle.GetPtr()->GetState()) << c.answer;
    EXPECT_EQ(c.kept, handle.GetPtr()->GetAnswerSize()) << c.answer << " of " << c.size << " bytes";
    Link()->GetNetMsg()->Release(&handle);
  }
}

TEST_F(MasterReceive, ARequestTypeFromTheServerAndAnAnswerWithoutRequestChangeNothing) {
  qvk::t_NNetMessangerHandle handle;
  const uint32_t number = Waiting(55, handle);
  // The number is the right one here, so only the type can be the reason why the request keeps
  // waiting.
  Receive(55, number, 40);
  EXPECT_EQ(qvk::NETMSG_STATE_WAIT, handle.GetPtr()->GetState()) << "type 55 is the client's own request";
  Receive(60, number + 77, 112);
  EXPECT_EQ(qvk::NETMSG_STATE_WAIT, handle.GetPtr()->GetState()) << "no request waits for that number";
  // Read after the first two messages, so exactly one more must be added by the third, although no
  // request takes it.
  const uint64_t counted = context->m_pStatMs->m_Recv.m_Messages.m_qwTotal;
  Receive(60, number + 78, 112);
  EXPECT_EQ(counted + 1, context->m_pStatMs->m_Recv.m_Messages.m_qwTotal) << "every message is counted";
  Link()->GetNetMsg()->Release(&handle);
}

TEST_F(MasterReceive, TheGameLoginTravelsWithItsCheckedHead) {
  qvk::t_NNetMessangerHandle handle;
  // Waiting makes the server drop type 51. That request is released and the drop list cleared, so
  // that the real login below gets an answer.
  Waiting(51, handle);
  Link()->GetNetMsg()->Release(&handle);
  servers.m_Master.drop.clear();
  std::vector<uint8_t> request(176, 0);
  WireBytes head;
  // The 12-byte head, 8 zero bytes and three words make 32 bytes, which is why the account follows
  // at offset 32. The last word, 0x600D, stands at offset 28 and is expected back at offset 92 of
  // the answer.
  head.Head(0, 51, 176).Zeros(8).U32(0x10512210).U32(0x1000007E).U32(0x600D);
  std::copy(head.bytes.begin(), head.bytes.end(), request.begin());
  qvk::TNSecureStrBuff<65> account;
  account.SetString("player-id");
  // The secure string goes out as its 70 raw bytes and comes back the same way, so it is compared
  // byte by byte and not as text.
  std::memcpy(&request[32], &account, 70);
  // Comes after the request is filled in, because the server checks a CRC and bytes changed later
  // could make that check fail.
  SetConnectReqHead(request.data(), 176, 176, kConnectReqVersion);
  qvk::CNNetModBase1::SendMsgToServer(Link(), request.data(), &handle);
  // Waiting for the handle alone would not do: it is set while the request is still waiting, and
  // the answer bytes are there only once the state is answered.
  ASSERT_TRUE(Until([&] {
    return handle.GetPtr() != nullptr && handle.GetPtr()->GetState() == qvk::NETMSG_STATE_ANSWERED;
  }));
  const loopback::t_ClientMessage& sent = servers.m_Master.m_Log.back();
  EXPECT_EQ("", sent.m_Problem) << "the server found the CRC, size word and version as laid out";
  EXPECT_EQ(176u, sent.U("size_word"));
  EXPECT_EQ(97u, sent.U("version"));
  EXPECT_EQ("player-id", sent.Text("account_id"));
  const uint8_t* answer = handle.GetPtr()->GetAnswer();
  ASSERT_EQ(96u, handle.GetPtr()->GetAnswerSize());
  EXPECT_EQ(0, answer[10] | answer[11] << 8) << "result";
  EXPECT_EQ(0, std::memcmp(answer + 16, &account, 70)) << "the account id comes back";
  EXPECT_EQ(Link()->GetNetSys()->GetMyNetUID(), qvk::NGetLE32(answer + 88)) << "the link's own user number";
  EXPECT_EQ(0x600Du, qvk::NGetLE32(answer + 92));
  Link()->GetNetMsg()->Release(&handle);
}

}  // namespace
