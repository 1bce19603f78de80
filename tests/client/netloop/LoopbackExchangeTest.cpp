/*
 * Runs the client's request paths against loopback servers: logins, character list, select, floor
 * connect and its acknowledgement, then refusals, the status service and a login left unanswered.
 * Request makes a buffer with a header, the test fills it at fixed offsets, and Ask sends it,
 * waits, and returns a copy of the answer. FloorAnswer passes the floor-connect answer to the
 * waiting request, so it is installed before that request goes out. Exchanges are checked from
 * both sides, by the fields the server decoded and the bytes the client received.
 */
#include <gtest/gtest.h>
#include <layer/clock.h>

#include <Alv_CRequestClient.h>
#include <NF1_CNetClToGs1.h>
#include <NF1_CNetClToMs1.h>
#include <NF1_CNetFrmCl.h>
#include <Net_CNetMessanger.h>
#include <Net_LeBytes.h>
#include <Sys_NSha1.h>
#include <Sys_TNSecureStrBuff.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "CChunkRun.h"
#include "CGameNetClToGs.h"
#include "CNNetPacketDispatchManagerClToGs.h"
#include "CheckedName.h"
#include "ConnectReqHead.h"
#include "NetContextFixture.h"
#include "t_ChunkDataHead.h"

using qvk::NGetLE16;
using qvk::NGetLE32;
using qvk::NGetLE64;
using qvk::NPutLE32;
using qvk::NPutLE64;

namespace {

// What the receive dispatcher does with the floor-connect answer: keep as
// many bytes as its word at 12 gives for the waiting request.
struct FloorAnswer : qvk::CNNetPacketHandler {
  FloorAnswer() : CNNetPacketHandler(52) {}
  int Handle(UINT_PTR, const void* p, UINT_PTR, UINT_PTR) override {
    const auto* bytes = static_cast<const uint8_t*>(p);
    // The word at 5 is the message number, which follows the flag byte, type and size in the
    // header. It tells the link which waiting request this answer belongs to.
    qvk::CNNetModBase1::SetAnswer(GetNetContext()->GetNetClToGs(), NGetLE32(bytes + 5), p,
                                  NGetLE32(bytes + 12));
    return 1;
  }
};

struct Dispatch : CNNetPacketDispatchManagerClToGs {
  // The entry sits at the index of the answer's type, 52. Only a pointer is kept; the handler
  // itself is a local of the test.
  explicit Dispatch(qvk::CNNetPacketHandler* handler) { m_Map1[52] = t_Entry{handler, "floor connect", 0}; }
};

class LoopbackExchange : public zorvtest::NetContextFixture {
 protected:
  // Both links are returned as their common base type, so Ask can serve either.
  qvk::CNNetModBase1* Master() const { return context->m_pNetCtl->GetNetClToMs(); }
  qvk::CNNetModBase1* Game() const { return context->GetNetClToGs(); }

  // Sends a request through the link's messenger and waits for its answer.
  std::vector<uint8_t> Ask(qvk::CNNetModBase1* link, std::vector<uint8_t> request) {
    // The request is taken by value, so a caller keeps its buffer and can change it and send it
    // again, as the test with the create request does.
    qvk::t_NNetMessangerHandle handle;
    EXPECT_EQ(1, qvk::CNNetModBase1::SendMsgToServer(link, request.data(), &handle));
    // The wait also ends when the handle no longer points to a message. The answer then stays
    // empty, which is why callers assert its size before they index into it.
    EXPECT_TRUE(Until(
        [&] { return handle.GetPtr() == nullptr || handle.GetPtr()->GetState() != qvk::NETMSG_STATE_WAIT; }));
    std::vector<uint8_t> answer;
    if (handle.GetPtr() != nullptr && handle.GetPtr()->GetAnswer() != nullptr) {
      // Copied before Release, because the bytes belong to the message behind the handle.
      answer.assign(handle.GetPtr()->GetAnswer(),
                    handle.GetPtr()->GetAnswer() + handle.GetPtr()->GetAnswerSize());
      // Kept for the acknowledgement of the floor connect, which must name the number of the
      // answered message.
      lastNumber = handle.GetPtr()->m_tyMsgNo;
    }
    link->GetNetMsg()->Release(&handle);
    return answer;
  }

  static std::vector<uint8_t> Request(uint16_t type, uint16_t size) {
    std::vector<uint8_t> request(size, 0);
    qvk::t_NNetMessangerData::SetHead(request.data(), type, size, false);
    return request;
  }

  // Needs a successful engine login beforehand, since it reads the session word from that login's
  // result. The two protected records take 70 bytes each, at 32 to 101 and 102 to 171, and the
  // last four bytes stay zero.
  std::vector<uint8_t> GameLogin(const char* accountId, const char* password) {
    std::vector<uint8_t> request = Request(51, 176);
    NPutLE32(&request[20], 0x10512210);
    NPutLE32(&request[24], 0x1000007E);
    const qvk::t_NLoginResult* login = nullptr;
    context->m_pNetCtl->GetLoginStatus(&login);
    NPutLE32(&request[28], login->m_pResultOK->m_tyLoginSID);
    qvk::TNSecureStrBuff<65> record;
    record.SetString(accountId);
    std::memcpy(&request[32], &record, 70);
    record.SetString(password);
    std::memcpy(&request[102], &record, 70);
    // Comes last because the CRC in the head covers the fields filled in above; a later change
    // would make the server report a problem.
    SetConnectReqHead(request.data(), 176, 176, kConnectReqVersion);
    return Ask(Master(), request);
  }

  uint32_t lastNumber = 0;
};

// The steps depend on one another: the engine login supplies a word for the game login, the select
// supplies the room and the words for the floor connect, and the floor answer supplies what the
// acknowledgement echoes.
TEST_F(LoopbackExchange, LoginCharacterListSelectAndFloorConnect) {
  Login();
  ASSERT_EQ(1, context->m_pNetCtl->GetLoginStatus());
  const loopback::t_ClientMessage& engineLogin = servers.m_Master.m_Log.back();
  EXPECT_EQ(32, engineLogin.m_ushType);
  EXPECT_EQ("player", engineLogin.Text("account")) << "the server read the protected account";

  // The game login: the server checks the CRC head and reads the records; the
  // client checks the answer's account id and user number.
  const std::vector<uint8_t> login = GameLogin("player-id", "zorv");
  const loopback::t_ClientMessage& loginReq = servers.m_Master.m_Log.back();
  EXPECT_EQ(51, loginReq.m_ushType);
  EXPECT_EQ("", loginReq.m_Problem);
  EXPECT_EQ(0x10512210u, loginReq.U("client_version1"));
  EXPECT_EQ(0x1000007Eu, loginReq.U("client_version2"));
  EXPECT_EQ(99u, loginReq.U("engine_login_word")) << "the word the engine login returned";
  EXPECT_EQ("player-id", loginReq.Text("account_id"));
  EXPECT_EQ("zorv", loginReq.Text("password"));
  // Text gives a test the decoded password, but the printed description must leave it out.
  EXPECT_EQ(std::string::npos, loginReq.Describe().find("zorv")) << "a password is never shown";
  ASSERT_EQ(96u, login.size());
  EXPECT_EQ(52, NGetLE16(&login[1]));
  EXPECT_EQ(0, NGetLE16(&login[10]));
  qvk::TNSecureStrBuff<65> accountBack;
  std::memcpy(&accountBack, &login[16], 70);
  char text[65];
  EXPECT_EQ(9, accountBack.GetString(text, sizeof text));
  EXPECT_STREQ("player-id", text);
  EXPECT_EQ(Master()->GetNetSys()->GetMyNetUID(), NGetLE32(&login[88]));

  // The character list: three records 32 in a run, each read back.
  const std::vector<uint8_t> list = Ask(Master(), Request(53, 9));
  EXPECT_EQ(53, servers.m_Master.m_Log.back().m_ushType);
  EXPECT_EQ(9u, servers.m_Master.m_Log.back().m_Bytes.size());
  ASSERT_GE(list.size(), 36u);
  EXPECT_EQ(list.size(), NGetLE32(&list[12])) << "the answer was kept as long as its word at 12 says";
  EXPECT_EQ(0, static_cast<int16_t>(NGetLE16(&list[16])));
  ASSERT_EQ(3u, NGetLE32(&list[20]));
  EXPECT_EQ(0u, NGetLE32(&list[24]));
  const auto expected = loopback::LoopbackMasterServer::ThreeCharacters();
  EXPECT_EQ(expected[1].m_qwId, NGetLE64(&list[28])) << "the last played";
  // The fixed part of the answer is 36 bytes long, and the records follow it directly.
  CChunkRun run(list.data(), list.size(), 36, "test", __LINE__);
  size_t slot = 0;
  while (const uint8_t* record = run.Next()) {
    ASSERT_EQ(32, t_ChunkDataHead::GetId(record));
    // Stops the test before expected is indexed past its end, should the server send more records
    // than the sample has.
    ASSERT_LT(slot, expected.size());
    // Skips the 4-byte record head, so the offsets below count from the record's data.
    const uint8_t* fields = record + 4;
    EXPECT_EQ(expected[slot].m_qwId, NGetLE64(fields + 0x18));
    EXPECT_EQ(expected[slot].m_dwJob, NGetLE32(fields + 0x44));
    EXPECT_EQ(expected[slot].m_dwTutorialBits, NGetLE32(fields + 0x14));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(expected[slot].m_anWhole[i], int32_t(NGetLE32(fields + 0x88 + 4 * i)));
    for (int i = 0; i < 8; ++i) {
      float value = 0;
      std::memcpy(&value, fields + 0x98 + 4 * i, 4);
      EXPECT_EQ(expected[slot].m_afValues[i], value) << "V" << i + 1;
    }
    EXPECT_GT(expected[slot].m_anWhole[0], 0) << "a sample character has a level to show";
    std::u16string name;
    // The name is plain UTF-16 ended by a zero, unlike the checked name in the floor answer. It
    // begins at 0x48, and the whole numbers at 0x88 leave it 64 bytes.
    for (size_t i = 0; NGetLE16(fields + 0x48 + 2 * i) != 0; ++i) name += NGetLE16(fields + 0x48 + 2 * i);
    EXPECT_EQ(expected[slot].m_Name, name);
    ++slot;
  }
  // The loop ends in the same way at the end record and at damage, so the flag and the count are
  // both needed to show that the list was complete.
  EXPECT_FALSE(run.IsDamaged());
  EXPECT_EQ(3u, slot);

  // The select: the server names the room and the words of the floor connect.
  std::vector<uint8_t> select = Request(59, 24);
  NPutLE64(&select[12], expected[0].m_qwId);
  NPutLE32(&select[20], 4);
  const std::vector<uint8_t> play = Ask(Master(), select);
  EXPECT_EQ(expected[0].m_qwId, servers.m_Master.m_Log.back().U("chara_id"));
  EXPECT_EQ(4u, servers.m_Master.m_Log.back().U("tutorial_flags"));
  ASSERT_EQ(112u, play.size());
  EXPECT_EQ(0, NGetLE16(&play[10]));
  const uint32_t room = NGetLE32(&play[12]);
  EXPECT_EQ(3u, room);
  EXPECT_EQ(expected[0].m_qwId, NGetLE64(&play[20]));

  // Into the game server's room, then the floor connect.
  ASSERT_EQ(1, context->m_pNetCtl->StartLobbyRoom(room));
  // Status 1 means the room entry is still running. Waiting for it to change, and not for 2, lets
  // a failed entry end the wait at once; the next line then demands success.
  ASSERT_TRUE(Until([&] { return context->m_pNetCtl->GetStartStatusClToGs() != 1; }, 6000));
  ASSERT_EQ(2, context->m_pNetCtl->GetStartStatusClToGs());
  FloorAnswer handler;
  // The game net owns the dispatcher through a unique pointer. It has to be in place before the
  // floor connect is sent, because it leads the answer to the waiting request.
  context->m_pGameNet->m_pDispatch = std::make_unique<Dispatch>(&handler);
  std::vector<uint8_t> connect = Request(51, 56);
  // The select answer and the connect request order their fields differently: five words go from
  // 28 to 20, the character id from 20 to 40, and the word at 16 to 48. With the room at 52 the
  // request is filled up to its 56 bytes.
  std::memcpy(&connect[20], &play[28], 20);
  std::memcpy(&connect[40], &play[20], 8);
  std::memcpy(&connect[48], &play[16], 4);
  NPutLE32(&connect[52], room);
  SetConnectReqHead(connect.data(), 56, 56, kConnectReqVersion);
  const std::vector<uint8_t> floor = Ask(Game(), connect);
  const loopback::t_ClientMessage& floorReq = servers.m_Game.m_Log.back();
  EXPECT_EQ(51, floorReq.m_ushType);
  EXPECT_EQ("", floorReq.m_Problem) << "CRC, size word 56 and version 97";
  EXPECT_EQ(11u, floorReq.U("connect_word1"));
  EXPECT_EQ(15u, floorReq.U("connect_word5"));
  EXPECT_EQ(expected[0].m_qwId, floorReq.U("chara_id"));
  EXPECT_EQ(0x5E1EC7u, floorReq.U("select_word"));
  EXPECT_EQ(room, floorReq.U("room_no"));

  ASSERT_GE(floor.size(), 40u);
  EXPECT_EQ(0, NGetLE16(&floor[16])) << "the floor connect succeeded";
  CChunkRun records(floor.data(), floor.size(), 40, "test", __LINE__);
  std::vector<uint16_t> ids;
  // A string of 32 characters has 33 places with its terminator, which is the capacity passed
  // below.
  std::u16string ownName(32, u'\0');
  while (const uint8_t* record = records.Next()) {
    ids.push_back(t_ChunkDataHead::GetId(record));
    if (ids.back() == 33) {
      EXPECT_EQ(expected[0].m_qwId, NGetLE64(record + 4));
      // ReadCheckedName returns -1 for a name it refuses. Raising that to 0 leaves an empty
      // string, so the comparison after the loop fails instead of resize getting a huge size.
      ownName.resize(static_cast<size_t>(std::max(0, ReadCheckedName(record + 56, ownName.data(), 33))));
    }
  }
  EXPECT_EQ((std::vector<uint16_t>{32, 191, 33}), ids);
  EXPECT_EQ(u"アリス", ownName) << "the checked name reads back";

  // The acknowledgement echoes the answer's number and three words.
  std::vector<uint8_t> ack = Request(53, 28);
  NPutLE32(&ack[12], lastNumber);
  std::memcpy(&ack[16], &floor[20], 12);
  // Goes out without a handle, as no answer is awaited. The test therefore watches the server's
  // log until the message shows up.
  qvk::CNNetModBase1::SendData(Game(), qvk::NETUSER_TO_SERVER, qvk::SEND_FLG_DIRECT_LOOSE, ack.data());
  ASSERT_TRUE(Until([&] { return servers.m_Game.m_Log.back().m_ushType == 53; }));
  const loopback::t_ClientMessage& ackReq = servers.m_Game.m_Log.back();
  EXPECT_EQ(lastNumber, ackReq.U("answer_no"));
  EXPECT_EQ(0xA1u, ackReq.U("echo1"));
  EXPECT_EQ(0xA3u, ackReq.U("echo3"));
}

TEST_F(LoopbackExchange, TheAnswersATestChooses) {
  // The choices are set before EnterRoom, so they hold for every answer that the test goes on to
  // read.
  servers.m_Master.m_Characters.clear();
  servers.m_Master.m_nFreeSlots = 3;
  servers.m_Master.m_shCreateResult = -86;
  servers.m_Game.m_shFloorResult = -1;
  EnterRoom();
  const std::vector<uint8_t> none = Ask(Master(), Request(53, 9));
  ASSERT_GE(none.size(), 40u);
  EXPECT_EQ(0u, NGetLE32(&none[20])) << "no characters";
  EXPECT_EQ(3u, NGetLE32(&none[24]));
  // 36 fixed bytes and one 4-byte end record make the 40 bytes asserted above.
  EXPECT_EQ(0, NGetLE16(&none[36])) << "the run is only its end record";

  std::vector<uint8_t> create = Request(55, 156);
  // The digest field is still zero. The server answers -1 and not the chosen -86, so the digest is
  // checked before the chosen result is used.
  const std::vector<uint8_t> refused = Ask(Master(), create);
  ASSERT_EQ(12u, refused.size());
  EXPECT_EQ(-1, static_cast<int16_t>(NGetLE16(&refused[10]))) << "a create request without its digest";
  EXPECT_EQ("the digest does not match", servers.m_Master.m_Log.back().m_Problem);
  // The job at 108 lies inside the digested range, so it must be written first. The digest covers
  // the 124 bytes from 32 to the end and fills the 20 bytes at 12 to 31.
  NPutLE32(&create[108], 3);
  qvk::NCalcSha1(&create[12], &create[32], 156 - 32);
  const std::vector<uint8_t> taken = Ask(Master(), create);
  ASSERT_EQ(12u, taken.size());
  EXPECT_EQ(-86, static_cast<int16_t>(NGetLE16(&taken[10]))) << "the refusal the test chose";
  EXPECT_EQ(3u, servers.m_Master.m_Log.back().U("job"));

  FloorAnswer handler;
  context->m_pGameNet->m_pDispatch = std::make_unique<Dispatch>(&handler);
  // The fields stay zero but the head is valid, so the result of -1 comes from the test's choice
  // and not from a bad CRC. The answer is 40 fixed bytes and an end record, hence at least 44.
  std::vector<uint8_t> connect = Request(51, 56);
  SetConnectReqHead(connect.data(), 56, 56, kConnectReqVersion);
  const std::vector<uint8_t> failed = Ask(Game(), connect);
  ASSERT_GE(failed.size(), 44u);
  EXPECT_EQ(-1, static_cast<int16_t>(NGetLE16(&failed[16]))) << "the floor connect failed";
  EXPECT_EQ(0, NGetLE16(&failed[40])) << "without records";
}

TEST_F(LoopbackExchange, AWrongPasswordIsRefused) {
  Login("player", "wrong");
  // The control object reports a code of its own here, not the number the master sent.
  EXPECT_EQ(-17, context->m_pNetCtl->GetLoginStatus()) << "the master's result -27";
}

TEST_F(LoopbackExchange, TheStatusServiceListsTheWorldAndAFullOne) {
  servers.ListWorlds(true);
  // The same questions go over UDP and over TCP, with a new client in each pass so that nothing is
  // carried over.
  for (bool udp : {true, false}) {
    CRequestClient client;
    ASSERT_TRUE(client.Create(udp, "127.0.0.1", servers.StatusUdpPort(), servers.StatusTcpPort(), 0));
    ASSERT_TRUE(client.SendServerNumRequest(2));
    DWORD count = 0;
    // The answer arrives some time after the request, so the receive call is repeated until it
    // succeeds.
    ASSERT_TRUE(Until([&] { return client.RecvServerNum(&count, 0); }));
    EXPECT_EQ(2u, count);
    std::vector<t_RqServerWork> worlds;
    ASSERT_TRUE(client.SendServerWorkRequest(2));
    ASSERT_TRUE(Until([&] {
      client.RecvServerWork(worlds, 0);
      return worlds.size() == 2;
    }));
    // Read byte by byte to fix the order in memory: 127 has to come first.
    const uint8_t* address = reinterpret_cast<const uint8_t*>(&worlds[0].m_dwAddr);
    EXPECT_EQ((std::vector<uint8_t>{127, 0, 0, 1}), std::vector<uint8_t>(address, address + 4))
        << "the world's address is its master server's, lowest byte first";
    EXPECT_EQ(0, worlds[0].m_abyFlags[0]);
    EXPECT_EQ(0x20, worlds[1].m_abyFlags[0]) << "the second world is full";
  }
}

TEST_F(LoopbackExchange, ASilentServerLetsTheLoginTimeOut) {
  qvk::CNNetCtlCL1& ctl = *context->m_pNetCtl;
  ctl.ConnectClToMs("127.0.0.1");
  // The connection is completed while the servers still answer. If they fell silent earlier, the
  // test would end in the connecting stage and not reach the login's time-out.
  ASSERT_TRUE(Until([&] { return ctl.GetStatusClToMs() == qvk::NETFRMCL1_CLTOMS_STS_OK; }));
  servers.SetSilent(true);
  layer::UseTestClock(true);
  ctl.LoginClToMs("player", "zorv");
  // Moves the test clock on by 12,001 ms at a time and lets the links run after each move. The
  // limit of 12 steps ends the loop even if the login keeps waiting, and the status check then
  // fails.
  for (int step = 0; step < 12 && ctl.GetLoginStatus() == qvk::NETFRMCL1_LOGIN_STS_EXEC; ++step) {
    layer::AdvanceTestClock(12001);
    Settle(4);
  }
  // Returns to the real clock before the fixture is taken down.
  layer::UseTestClock(false);
  EXPECT_EQ(-16, ctl.GetLoginStatus()) << "ten resends, then failed";
  // The first login message and its ten resends make 11.
  EXPECT_EQ(11u, servers.m_Master.Count(32));
}

}  // namespace
