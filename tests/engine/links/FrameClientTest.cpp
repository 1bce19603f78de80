/*
 * Runs the frame client's controller against a fake master server and a fake game server over
 * local sockets, and checks statuses, message bytes and error codes. The controller advances when
 * a test pumps frames; a frame updates it once and stores the error code it hands out. Stages
 * build on each other: a login needs the master connection, and a room needs a login. Timeouts are
 * reached by switching to the test clock once the links are up and stepping it between frames. Two
 * globals let the plain receive functions reach state set by the tests.
 */
#include "AssertRecorder.h"

#include <gtest/gtest.h>
#include <layer/clock.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "NF1_CNetFrmCl.h"
#include "NF1_CNetPacketDispatchManager.h"
#include "Net_LeBytes.h"
#include "Net_NetMessangerData.h"
#include "Net_Scramble.h"
#include "Sys_CCRCTable.h"
#include "Sys_CustomAssert.h"
#include "fake/FakeGameServer.h"
#include "fake/FakeMasterServer.h"
#include "net/NetTestPeer.h"
#include "net/TcpTap.h"

using namespace qvk;

namespace {

// Stands in for the game's protected-text routine: length and plain copy.
int ProtectText(BYTE* pRecord, const char* pszText) {
  std::memset(pRecord, 0, NETFRM_TEXT_RECORD_SIZE);
  // The cap of 64 keeps the copy inside the record: 4 bytes in front plus 64 of text end at byte
  // 68 of the 70 the tests expect. For "secret" n is 6, so bytes 2 and 3 hold 6 and 0.
  size_t n = std::min<size_t>(std::strlen(pszText), 64);
  NPutLE16(pRecord + 2, static_cast<WORD>(n));
  std::memcpy(pRecord + 4, pszText, n);
  return static_cast<int>(n);
}

// Game messages of the game-server link go through a dispatch manager.
struct GameDispatch : CNNetPacketDispatchManager {
  // The map entry made in the constructor points at the handler inside the same object, so a
  // copied dispatcher would still point at the old handler. The fixture keeps one in place for the
  // whole test.
  struct Handler : CNNetPacketHandler {
    Handler() : CNNetPacketHandler(7) {}
    int Handle(UINT_PTR, const void* p, UINT_PTR, UINT_PTR) override {
      types.push_back(static_cast<const t_NNetMessangerData*>(p)->GetType());
      return 1;
    }
    std::vector<WORD> types;
  } handler;
  GameDispatch() { m_Map1[101] = t_Entry{&handler, "game101", 0}; }
};
GameDispatch* g_dispatch = nullptr;

// The game refuses the first room-bind instruction it sees.
int g_refuseBinds = 0;
// Returning false refuses the message. That happens for type 15 while g_refuseBinds is above zero,
// and the counter drops by one each time, so a value of 1 refuses the first and accepts the next.
bool MsReceive(t_NNetUserBase*, const void* p, int, int) {
  if (static_cast<const t_NNetMessangerData*>(p)->GetType() != 15 || g_refuseBinds == 0) return true;
  --g_refuseBinds;
  return false;
}

// Types up to 50 bypass the dispatcher, while a 101 reaches its handler. The result is true even
// when nothing was dispatched, so a message is never refused here.
bool GsReceive(t_NNetUserBase* pUser, const void* p, int, int) {
  if (g_dispatch && static_cast<const t_NNetMessangerData*>(p)->GetType() > 50)
    g_dispatch->Dispatch(reinterpret_cast<UINT_PTR>(pUser), p, 0, 0);
  return true;
}

// Owns both servers, the controller and the list of taken errors. Helpers with ASSERT macros are
// void functions, and a fatal failure inside one returns from that helper without ending the test
// that called it.
class FrameClient : public ::testing::Test {
 protected:
  void SetUp() override {
    NSetAssertOptions(11);
    NScrambleTableInit();
    ASSERT_TRUE(ms.Start());
    ASSERT_TRUE(gs.Start());
    // The servers have to be running by now, because the controller is given the port the master
    // server listens on.
    CreateController(ms.Port());
    g_refuseBinds = 0;
    ctl.SetProtectTextFunc(ProtectText);
    g_dispatch = &dispatch;
  }
  void TearDown() override {
    ctl.Release();
    g_dispatch = nullptr;
    // The clock setting outlives the fixture, so it is put back for the next test.
    layer::UseTestClock(false);
  }

  // The controller with its master server at the port given.
  void CreateController(int masterPort) {
    t_NNetModParam mod{4096, 65536, 2, 0, 0, 0, 0, 1, 65535, nullptr, nullptr};
    // The leading 0 gives a controller with both links; RefusedMasterConnectionPostsItsCode passes
    // 1 and gets no game link.
    t_NNetCtlParam param{0, mod, mod, masterPort, 0, 0};
    ASSERT_TRUE(ctl.Create(param));
    // Set after Create, because the link objects are fetched from the controller. The limits lie
    // above the types named in these tests, 101 at most on the game link and 49 on the master
    // link.
    ctl.GetNetClToGs()->m_iReceiveTypeMax = ctl.GetNetClToGs()->m_iSendTypeMax = 461;
    ctl.GetNetClToMs()->m_iReceiveTypeMax = ctl.GetNetClToMs()->m_iSendTypeMax = 63;
    ctl.GetNetClToGs()->m_pfnReceive = GsReceive;
    ctl.GetNetClToMs()->m_pfnReceive = MsReceive;
  }

  // One client frame; every error taken is kept.
  void Frame() {
    if (tap) tap->Pump();
    ctl.Update();
    // One code at most is taken per frame and 0 means none, so a code handed out twice would
    // appear as two entries.
    if (int e = ctl.TakeErrorCode()) errors.push_back(e);
  }
  // The frame limit bounds the wait, so a status that never comes ends the loop instead of hanging
  // the test.
  bool Until(const std::function<bool()>& done, int frames = 3000) {
    return fake::PumpFrames(
        {&ms, &gs}, [&] { Frame(); }, done, frames);
  }
  void Settle(int frames = 30) {
    // The condition is never true, so the full number of frames runs. That gives an unwanted
    // second message or error the chance to show up.
    Until([] { return false; }, frames);
  }
  // Moves the test clock in steps, pumping a few frames at each.
  void Advance(DWORD total, DWORD step) {
    // Needs UseTestClock(true) beforehand. The clock rises by whole steps, so a total that is no
    // multiple of step is overshot: 2500 in steps of 1000 moves 3000. Five minutes in steps of
    // 1000 make 300 steps and 1200 frames.
    for (DWORD t = 0; t < total; t += step) {
      layer::AdvanceTestClock(step);
      Settle(4);
    }
  }
  void Connect() {
    ctl.ConnectClToMs("127.0.0.1");
    // Both ends are awaited, so a test can make the server send or drop something right
    // afterwards.
    ASSERT_TRUE(Until([&] { return ctl.GetStatusClToMs() == NETFRMCL1_CLTOMS_STS_OK && ms.HasClient(); }));
  }
  void Login() {
    Connect();
    ctl.LoginClToMs("player", "secret");
    ASSERT_TRUE(Until([&] { return ctl.GetLoginStatus() != NETFRMCL1_LOGIN_STS_EXEC; }));
    ASSERT_EQ(1, ctl.GetLoginStatus());
  }
  void EnterRoom() {
    // Entries add up in ms.rooms, so a test can put one in front of this to have it tried first.
    // The start status is 1 while entering and 2 once the room is reached.
    ms.rooms.push_back({static_cast<WORD>(gs.Port()), 3});
    ASSERT_EQ(1, ctl.StartLobbyRoom(3));
    ASSERT_TRUE(Until([&] { return ctl.GetStartStatusClToGs() != 1; }, 6000));
    ASSERT_EQ(2, ctl.GetStartStatusClToGs());
    ASSERT_EQ(NETFRMCL1_CLTOGS_STS_OK, ctl.GetStatusClToGs());
  }
  int Logout() {
    // Returns the status even when the wait runs out, so callers compare it with 1, the value of a
    // completed logout.
    ctl.LogoutClToMs();
    Until([&] { return ctl.GetLogoutStatus() != NETFRMCL1_LOGOUT_STS_EXEC; });
    return ctl.GetLogoutStatus();
  }
  // Waits for an error, lets a few more frames pass, and checks that exactly
  // that one was taken and both links are down.
  void ExpectOneErrorAndLinksDown(int code) {
    ASSERT_TRUE(Until([&] { return !errors.empty(); }));
    Settle();
    EXPECT_EQ(std::vector<int>{code}, errors);
    EXPECT_TRUE(LinksDown());
  }
  bool LinksDown() const {
    return ctl.GetStatusClToMs() == NETFRMCL1_CLTOMS_STS_NON &&
           ctl.GetStatusClToGs() == NETFRMCL1_CLTOGS_STS_NON;
  }

  // Members are destroyed in reverse order, so the session declared first outlives the servers and
  // the controller that use sockets.
  nettest::WinsockSession winsock;
  std::unique_ptr<nettest::TcpTap> tap;  // between the client and the master server, when a test asks
  fake::FakeMasterServer ms;
  fake::FakeGameServer gs;
  CNNetCtlCL1 ctl;
  GameDispatch dispatch;
  std::vector<int> errors;
};

TEST_F(FrameClient, LogsInKeepsAliveAndLogsOut) {
  Login();
  // The same pointer is read again after the logout and must then show no login, so it has to
  // follow the controller's current record and not a snapshot.
  const t_NLoginResult* pResult = nullptr;
  ctl.GetLoginStatus(&pResult);
  ASSERT_TRUE(pResult->IsLogined());
  EXPECT_EQ(4242u, pResult->m_pResultOK->m_dwAccountId);
  EXPECT_EQ(99u, pResult->m_pResultOK->m_tyLoginSID);
  const fake::FrameMsg& login = ms.received[ms.received.size() - 1];
  ASSERT_EQ(32, login.Type());
  // Nine header bytes and two 70-byte text records make 149. The password record starts at 79,
  // behind the header and the name record, and its text 4 bytes further on.
  EXPECT_EQ(149u, login.data.size());
  EXPECT_EQ(0, std::memcmp(login.data.data() + 79 + 4, "secret", 6));

  // Real time serves for the login; from here on time moves with Advance. Five minutes hold 20
  // intervals of 15 seconds, and the range of 19 to 21 allows for where the first one falls.
  layer::UseTestClock(true);
  size_t before = ms.Count(9);
  Advance(5 * 60 * 1000, 1000);
  Settle();
  size_t sent = ms.Count(9) - before;
  EXPECT_GE(sent, 19u);
  EXPECT_LE(sent, 21u) << "one keep-alive per 15 seconds over five minutes";
  before = ms.Count(9);
  // Settle does not move the clock, so the extra type 9 message cannot come from the 15-second
  // interval.
  ms.RequestKeepAlive();
  Settle();
  EXPECT_EQ(before + 1, ms.Count(9)) << "the server's request forces one at once";
  EXPECT_EQ(NETFRMCL1_CLTOMS_STS_OK, ctl.GetStatusClToMs());

  EXPECT_EQ(1, Logout());
  EXPECT_FALSE(pResult->IsLogined());
  // Logging out leaves the link up. Ending it is a separate step, and end status 2 reports it
  // done.
  ctl.EndClToMs();
  Settle(3);
  EXPECT_EQ(NETFRMCL1_CLTOMS_STS_NON, ctl.GetStatusClToMs());
  EXPECT_EQ(2, ctl.GetEndStatusClToMs());
  EXPECT_TRUE(errors.empty());
}

// Bytes written here from the message table: flags 0, type, size, the
// module's number, then the fields.
std::vector<BYTE> FrameBytes(WORD type, WORD size, DWORD number, const std::vector<BYTE>& fields) {
  // Low bytes go first: type 32, size 149 and number 1 give 0, 32, 0, 149, 0, 1, 0, 0, 0. The size
  // is not computed from the fields, so the caller states the full length including these nine
  // bytes.
  std::vector<BYTE> b = {0, static_cast<BYTE>(type), static_cast<BYTE>(type >> 8), static_cast<BYTE>(size),
                         static_cast<BYTE>(size >> 8)};
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<BYTE>(number >> (8 * i)));
  b.insert(b.end(), fields.begin(), fields.end());
  return b;
}

// A 70-byte protected text record as the test's routine makes it: check
// value 0, length, the text, zeros.
std::vector<BYTE> TextRecord(const std::string& text) {
  // Only the low length byte is set, and the text has to fit in the 66 bytes behind the first
  // four.
  std::vector<BYTE> r(70, 0);
  r[2] = static_cast<BYTE>(text.size());
  std::copy(text.begin(), text.end(), r.begin() + 4);
  return r;
}

TEST_F(FrameClient, LoginAndRoomRequestsAreLaidOutAsSpecified) {
  Login();
  const fake::FrameMsg* login = nullptr;
  for (const fake::FrameMsg& m : ms.received)
    if (m.Type() == 32) login = &m;
  ASSERT_NE(login, nullptr);
  EXPECT_NE(login->MsgNo(), 0xFFFFFFFFu) << "numbered by the module";
  std::vector<BYTE> fields = TextRecord("player");
  const std::vector<BYTE> password = TextRecord("secret");
  fields.insert(fields.end(), password.begin(), password.end());
  EXPECT_EQ(login->data, FrameBytes(32, 149, login->MsgNo(), fields));

  layer::UseTestClock(true);
  ASSERT_EQ(1, ctl.StartLobbyRoom(5));
  // 33 seconds hold two waits of 15 and end before a third at 45. Two requests therefore also show
  // that the start itself sends none of type 18.
  Advance(33000, 1000);
  // Pointers into ms.received are gathered after the last pumped frame, since a container that
  // grows may move its elements.
  std::vector<const fake::FrameMsg*> requests;
  for (const fake::FrameMsg& m : ms.received)
    if (m.Type() == 18) requests.push_back(&m);
  ASSERT_EQ(requests.size(), 2u) << "one room request each 15 seconds";
  // The sequence number follows the 9 header bytes and the 2-byte room number, hence offset 11.
  // Its first value is taken as found; the test fixes that it rises by one per request.
  const DWORD seq = NGetLE32(requests[0]->data.data() + 11);
  for (DWORD i = 0; i < 2; ++i) {
    // Room 5, the sequence number and four zero bytes make 10 bytes, which with the header give
    // the stated size of 19.
    const std::vector<BYTE> room = {5,
                                    0,
                                    static_cast<BYTE>(seq + i),
                                    static_cast<BYTE>((seq + i) >> 8),
                                    static_cast<BYTE>((seq + i) >> 16),
                                    static_cast<BYTE>((seq + i) >> 24),
                                    0,
                                    0,
                                    0,
                                    0};
    EXPECT_EQ(requests[i]->data, FrameBytes(18, 19, requests[i]->MsgNo(), room)) << i;
  }
}

TEST_F(FrameClient, LoginAnswersEndInTheirStatus) {
  // A row sets the fake server's answer and the outcome it must lead to. Result 1 alone is no
  // login: with kind 0 the status ends unknown, and with foreign set it ends as -15. Kind 2 leaves
  // a notice of kind 1 beside a successful login, and kind 3 a notice of kind 2 beside a refused
  // one.
  struct Case {
    int result;
    DWORD kind;
    bool foreign;
    int status;
    bool logined;
    DWORD noticeKind;  // 0: none kept
  } cases[] = {
      {1, 1, false, 1, true, 0},
      {1, 2, false, 1, true, 1},
      {1, 1, true, -15, false, 0},
      {-3, 3, false, -45, false, 2},
      {-1, 0, false, -37, false, 0},
      {-161, 0, false, -61, false, 0},
      {-99, 0, false, NETFRMCL1_LOGIN_STS_UNKNOWN, false, 0},
      {1, 0, false, NETFRMCL1_LOGIN_STS_UNKNOWN, false, 0},
  };
  // One connection serves all rows, so a refused login also has to leave the link fit for the next
  // attempt.
  Connect();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "result " << c.result << " kind " << c.kind);
    ms.loginResult = c.result;
    ms.noticeKind = c.kind;
    ms.foreignUid = c.foreign;
    ctl.LoginClToMs("player", "secret");
    ASSERT_TRUE(Until([&] { return ctl.GetLoginStatus() != NETFRMCL1_LOGIN_STS_EXEC; }));
    const t_NLoginResult* r = nullptr;
    EXPECT_EQ(c.status, ctl.GetLoginStatus(&r));
    EXPECT_EQ(c.logined, r->IsLogined());
    // Fatal on a mismatch, so a notice that was expected but is missing stops the test here.
    ASSERT_EQ(c.noticeKind != 0, r->m_pResultNoti != nullptr);
    if (r->m_pResultNoti) {
      EXPECT_EQ(c.noticeKind, r->m_pResultNoti->m_dwKind);
      EXPECT_EQ(999u, std::strlen(r->m_pResultNoti->m_szText)) << "the text is cut to 999";
      EXPECT_LE(std::strlen(r->m_pResultNoti->m_szCode), 9u);
    }
    if (r->IsLogined()) {
      // The next row has to start from a logged-out controller.
      EXPECT_EQ(1, Logout());
    }
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(FrameClient, SendFailuresKeepTheLinks) {
  Login();
  for (int code : {NETFRMCL1_ERR_MS_SENDMSG, NETFRMCL1_ERR_GS_SENDMSG}) {
    errors.clear();
    ctl.PostError(code);
    // The first frame is enough to take the code; the second would reveal it being handed out
    // again.
    Frame();
    Frame();
    EXPECT_EQ(std::vector<int>{code}, errors);
    EXPECT_EQ(NETFRMCL1_CLTOMS_STS_OK, ctl.GetStatusClToMs());
    EXPECT_EQ(4242u, ctl.GetAccountId());
  }
}

// Of two codes posted in one frame the last wins, unless it is a send failure
// and the first one is more specific; a send failure after a code that was
// moved but not taken does not replace it either.
TEST_F(FrameClient, LastPostWinsButASendFailureNeverHidesAnUntakenCode) {
  // The count is a total over all three rows, not a count per row.
  testsupport::ExpectAssert("前回のエラーを受取っていない", 3);
  struct Case {
    int first;
    int second;
    bool moveBetween;
    int taken;
  } cases[] = {
      {NETFRMCL1_ERR_STARTGS_SA, NETFRMCL1_ERR_ROOM_ACNTID, false, NETFRMCL1_ERR_ROOM_ACNTID},
      {NETFRMCL1_ERR_ENDGS_MSG, NETFRMCL1_ERR_MS_SENDMSG, false, NETFRMCL1_ERR_ENDGS_MSG},
      {NETFRMCL1_ERR_ROOM_MSG, NETFRMCL1_ERR_GS_SENDMSG, true, NETFRMCL1_ERR_ROOM_MSG},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    errors.clear();
    // A row ends with both links down, so the next one needs a new login.
    Login();
    ctl.PostError(c.first);
    // Calls Update directly because Frame would also take the code, and this row needs it moved
    // but still untaken.
    if (c.moveBetween) ctl.Update();
    ctl.PostError(c.second);
    Frame();
    Settle();
    EXPECT_EQ(std::vector<int>{c.taken}, errors);
    EXPECT_TRUE(LinksDown());
  }
}

// The blocks 1029 the client sent, each with its descrambled message.
std::vector<std::pair<std::vector<BYTE>, std::vector<BYTE>>> UserBlocks(const std::vector<BYTE>& stream) {
  CCRCTable crc;
  crc.Create(0);
  std::vector<std::pair<std::vector<BYTE>, std::vector<BYTE>>> blocks;
  // Walks block by block, with the size at offset 4 and the type at offset 6 of each. A block cut
  // off at the end of the stream ends the walk.
  for (size_t at = 0; at + 18 <= stream.size();) {
    const size_t size = NGetLE16(stream.data() + at + 4);
    // A size under 18 has to stop the loop, since a size of 0 would never move it forward.
    if (size < 18 || at + size > stream.size()) break;
    const std::vector<BYTE> block(stream.begin() + static_cast<long>(at),
                                  stream.begin() + static_cast<long>(at + size));
    // Advanced before the skip below, so blocks of other types are stepped over.
    at += size;
    if (NGetLE16(block.data() + 6) != 1029 || size < 36) continue;
    const int length = NGetLE16(block.data() + 30);
    std::vector<BYTE> message(static_cast<size_t>(length));
    const int n = NDescramble(&crc, message.data(), length, block.data() + 36, length, NSCRAMBLE_KEY);
    // A negative result becomes an empty message, which the caller passes over with its 9-byte
    // minimum.
    message.resize(static_cast<size_t>(std::max(n, 0)));
    blocks.emplace_back(block, message);
  }
  return blocks;
}

// The master server's error notice is acknowledged directly: a block 1029
// addressed to the server (-17) with send flags 4 and no receiver listed.
TEST_F(FrameClient, MasterErrorNoticeIsAcknowledgedDirectly) {
  // The controller from SetUp was given the server's own port, so it is released and created again
  // with the tap's port in between.
  ctl.Release();
  tap = std::make_unique<nettest::TcpTap>(ms.Port());
  CreateController(tap->Port());
  Login();
  ms.SendError(3);
  ASSERT_TRUE(Until([&] { return !errors.empty(); }));
  int acks = 0;
  // No frame runs between taking the error and this read, so the acknowledgement must have passed
  // the tap by then.
  for (const auto& [block, message] : UserBlocks(tap->FromClient())) {
    if (message.size() < 9 || NGetLE16(message.data() + 1) != 49) continue;
    ++acks;
    EXPECT_EQ(block[18], SEND_FLG_DIRECT_LOOSE);
    EXPECT_EQ(block[19], 0) << "no receiver listed";
    // As 16 bits, -17 is 65536 - 17 = 65519, which is 0xFFEF.
    EXPECT_EQ(NGetLE16(block.data() + 20), 0xFFEF) << "addressed to the server";
  }
  EXPECT_EQ(acks, 1);
  EXPECT_EQ(errors, std::vector<int>{3});
}

TEST_F(FrameClient, HostTextIsCut) {
  ctl.ConnectClToMs(nullptr);
  EXPECT_STREQ("", ctl.GetHostMs());
  ctl.DisconnectClToMs();
  // One character more than is kept: of 64, the first 63 remain. The null host above is kept as
  // empty text.
  std::string longHost(64, 'h');
  ctl.ConnectClToMs(longHost.c_str());
  EXPECT_EQ(longHost.substr(0, 63), ctl.GetHostMs());
  ctl.DisconnectClToMs();
  EXPECT_EQ(-5, ctl.StartFakeShoutClToMs()) << "the link is not up";
  EXPECT_EQ(-1, ctl.StartFakeConnectClToMs());
  EXPECT_EQ(NETFRMCL1_CLTOMS_STS_NON, ctl.GetStatusClToMs());
}

TEST_F(FrameClient, FakeShutdownAndReconnectKeepTheLogin) {
  Login();
  EXPECT_EQ(-1, ctl.StartFakeConnectClToMs()) << "only from the fake-OK state";
  // The fake shutdown does not log out. It sends type 36 with the account id and the login SID,
  // closes the connection and leaves the status at FAKEOK, the state a fake connect requires.
  ASSERT_EQ(1, ctl.StartFakeShoutClToMs());
  ASSERT_TRUE(Until([&] { return ctl.GetStatusClToMs() == NETFRMCL1_CLTOMS_STS_FAKEOK; }));
  EXPECT_EQ(2, ctl.GetFakeShutdownStatus());
  EXPECT_FALSE(ctl.GetNetClToMs()->IsNetConnect());
  const fake::FrameMsg& shut = ms.received.back();
  ASSERT_EQ(36, shut.Type());
  EXPECT_EQ(4242u, NGetLE32(shut.data.data() + 9));
  EXPECT_EQ(99u, NGetLE32(shut.data.data() + 13));
  EXPECT_EQ(-5, ctl.StartFakeShoutClToMs());

  // The reconnect presents the same SID, 99, in type 38, so the logout below works without a new
  // login.
  ASSERT_EQ(1, ctl.StartFakeConnectClToMs());
  ASSERT_TRUE(Until([&] { return ctl.GetStatusClToMs() == NETFRMCL1_CLTOMS_STS_OK; }));
  EXPECT_EQ(2, ctl.GetFakeConnectStatus());
  ASSERT_EQ(38, ms.received.back().Type());
  EXPECT_EQ(99u, NGetLE32(ms.received.back().data.data() + 13));
  EXPECT_EQ(4242u, ctl.GetAccountId()) << "the login survived";
  EXPECT_EQ(1, Logout());
  EXPECT_TRUE(errors.empty());
}

TEST_F(FrameClient, MasterFailuresPostOneCodeAndEndTheLinks) {
  Login();
  ms.SendError(12);
  ExpectOneErrorAndLinksDown(12);
  EXPECT_EQ(0u, ctl.GetAccountId());
  Settle();
  ASSERT_EQ(1u, ms.Count(49)) << "the notice is acknowledged";
  DWORD noticeNo = 0;
  for (const auto& m : ms.received)
    if (m.Type() == 49) noticeNo = m.MsgNo();
  EXPECT_NE(0u, noticeNo);

  errors.clear();
  // Connected but not logged in, so this part shows that a broken connection posts its code
  // without a login too.
  Connect();
  ms.DropClients();
  ExpectOneErrorAndLinksDown(NETFRMCL1_ERR_MS_DOWN);

  errors.clear();
  Login();
  // An answer of 0 refuses the fake shutdown. The refusal counts as an error, so the links go down
  // and the status ends at -2.
  ms.answerResult = 0;
  ASSERT_EQ(1, ctl.StartFakeShoutClToMs());
  ASSERT_TRUE(Until([&] { return !errors.empty(); }));
  Settle();
  EXPECT_EQ(std::vector<int>{NETFRMCL1_ERR_FKSHT_REFUSED}, errors);
  EXPECT_EQ(-2, ctl.GetFakeShutdownStatus());
  EXPECT_TRUE(LinksDown());
}

TEST_F(FrameClient, RefusedMasterConnectionPostsItsCode) {
  fake::FakeMasterServer closed;
  ASSERT_TRUE(closed.Start());
  t_NNetModParam mod{4096, 65536, 2, 0, 0, 0, 0, 1, 65535, nullptr, nullptr};
  // The port is read while the server still runs. Shutting it down afterwards leaves a port with
  // no listener for the connection attempt.
  t_NNetCtlParam param{1, mod, mod, closed.Port(), 0, 0};
  closed.Shutdown();
  CNNetCtlCL1 other;
  ASSERT_TRUE(other.Create(param));
  EXPECT_EQ(nullptr, other.GetNetClToGs());
  other.ConnectClToMs("127.0.0.1");
  std::vector<int> taken;
  // Frame drives the fixture's controller, so this one needs its own loop. It stops at the first
  // code, and the 20 updates after it look for a second.
  for (int i = 0; i < 3000 && taken.empty(); ++i) {
    other.Update();
    if (int e = other.TakeErrorCode()) taken.push_back(e);
  }
  for (int i = 0; i < 20; ++i) {
    other.Update();
    if (int e = other.TakeErrorCode()) taken.push_back(e);
  }
  ASSERT_EQ(1u, taken.size());
  EXPECT_TRUE(taken[0] == NETFRMCL1_ERR_STARTMS_0 || taken[0] == NETFRMCL1_ERR_STARTMS_1) << taken[0];
  EXPECT_EQ(NETFRMCL1_CLTOMS_STS_NON, other.GetStatusClToMs());
  other.Release();
}

TEST_F(FrameClient, LoginWithoutAnswerTimesOutInTheMessenger) {
  testsupport::ExpectAssert("Sys_ExLogFile.cpp: pLog != 0");
  Connect();
  layer::UseTestClock(true);
  // The fake server still counts a dropped type, which is how the resends can be checked below.
  ms.drop.insert(32);
  ctl.LoginClToMs("player", "secret");
  // 200 seconds outlast the first send, ten resends and the final wait.
  Advance(200000, 1000);
  Settle();
  EXPECT_EQ(-16, ctl.GetLoginStatus());
  EXPECT_EQ(std::vector<int>{NETFRMCL1_ERR_MS_SENDMSG}, errors);
  EXPECT_EQ(NETFRMCL1_CLTOMS_STS_OK, ctl.GetStatusClToMs()) << "a messenger failure leaves the links up";
  EXPECT_EQ(11u, ms.Count(32)) << "the first send and ten resends";
}

// A logout the server never answers ends in status -4 once the messenger gives up; the login it asked to end
// is kept, since nothing freed it.
TEST_F(FrameClient, LogoutWithoutAnswerEndsInStatusMinusFour) {
  testsupport::ExpectAssert("Sys_ExLogFile.cpp: pLog != 0");
  Login();
  layer::UseTestClock(true);
  ms.drop.insert(34);
  // The Logout helper would not do here: it leaves the test clock standing, so the messenger would
  // never give up within its frames.
  ctl.LogoutClToMs();
  EXPECT_EQ(NETFRMCL1_LOGOUT_STS_EXEC, ctl.GetLogoutStatus());
  Advance(200000, 1000);
  Settle();
  EXPECT_EQ(-4, ctl.GetLogoutStatus());
  const t_NLoginResult* pResult = nullptr;
  ctl.GetLoginStatus(&pResult);
  ASSERT_NE(pResult, nullptr);
  EXPECT_TRUE(pResult->IsLogined());
  EXPECT_EQ(11u, ms.Count(34)) << "the first send and ten resends";
}

TEST_F(FrameClient, EntersARoomAfterARefusedPortAndTradesGameMessages) {
  Login();
  fake::FakeGameServer gone;
  // Started and shut down to get a port that refuses connections. Its entry goes into ms.rooms
  // before the good one that EnterRoom adds.
  ASSERT_TRUE(gone.Start());
  WORD refusedPort = static_cast<WORD>(gone.Port());
  gone.Shutdown();
  ms.rooms.push_back({refusedPort, 3});
  EnterRoom();
  // Byte 9 is the first behind the header and holds the outcome: 255 for an instruction not
  // carried out, 0 for one that was.
  std::vector<BYTE> roomIn;
  for (const auto& m : ms.received)
    if (m.Type() == 16) roomIn.push_back(m.data[9]);
  EXPECT_EQ((std::vector<BYTE>{255, 0}), roomIn) << "the refused port is reported, the retry accepted";
  EXPECT_EQ(NETFRMCL1_CLR_RES_CL, ctl.GetRoomInRes());
  std::vector<DWORD> pings = gs.PingSeqs();
  ASSERT_FALSE(pings.empty());
  EXPECT_EQ(0u, pings[0]);
  ASSERT_EQ(1u, gs.Count(4));
  EXPECT_EQ(1u, ms.Count(24));
  for (const auto& m : gs.received)
    if (m.Type() == 4) {
      EXPECT_EQ(4242u, NGetLE32(m.data.data() + 9));
    }

  std::vector<BYTE> game(20, 0x42);
  // The head overwrites the first bytes of the filled buffer, and the size given has to match the
  // buffer's 20 bytes.
  NPutFrameHead(game.data(), 100, 20);
  ctl.GetNetClToGs()->GetNetSys()->SendData(NETUSER_TO_SERVER, SEND_FLG_DIRECT_LOOSE, game.data());
  // Type 101 is above 50, so GsReceive passes it on to the dispatcher's handler.
  gs.SendTo(0, fake::MakeFrame(101, std::vector<BYTE>(30, 0x24)));
  ASSERT_TRUE(Until([&] { return gs.Count(100) == 1 && dispatch.handler.types.size() == 1; }));
  EXPECT_EQ(101, dispatch.handler.types[0]);

  gs.SendEchoRequest();
  // The client's own echo requests have type 1 as well, so the length of 10 and the zero in byte 9
  // pick out its answer.
  ASSERT_TRUE(Until([&] {
    for (const auto& m : gs.received)
      if (m.Type() == 1 && m.data.size() == 10 && m.data[9] == 0) return true;
    return false;
  }));

  // Leaves the room and takes down the game link; the master link stays up, which the logout below
  // needs.
  EXPECT_EQ(1, ctl.EndLobbyRoom());
  ASSERT_TRUE(Until([&] { return ctl.GetEndStatusClToGs() != 1; }));
  EXPECT_EQ(2, ctl.GetEndStatusClToGs());
  EXPECT_EQ(NETFRMCL1_CLTOGS_STS_NON, ctl.GetStatusClToGs());
  EXPECT_EQ(1u, ms.Count(20));
  EXPECT_EQ(1, Logout());
  EXPECT_TRUE(errors.empty());
}

TEST_F(FrameClient, RefusedRoomBindIsAnsweredWithoutSwitching) {
  Login();
  g_refuseBinds = 1;
  // The same port is offered twice, here and by EnterRoom. MsReceive refuses the first offer,
  // which is reported as 255 without a connection being opened, and the second goes through.
  ms.rooms.push_back({static_cast<WORD>(gs.Port()), 3});
  EnterRoom();
  std::vector<BYTE> roomIn;
  for (const auto& m : ms.received)
    if (m.Type() == 16) roomIn.push_back(m.data[9]);
  EXPECT_EQ((std::vector<BYTE>{255, 0}), roomIn);
  EXPECT_EQ(1u, gs.Count(4)) << "one connection to the room server";
  EXPECT_TRUE(errors.empty());
}

TEST_F(FrameClient, LeavingWithoutAnswerGivesUpAfterAMinute) {
  Login();
  EnterRoom();
  layer::UseTestClock(true);
  ms.drop.insert(20);
  ASSERT_EQ(1, ctl.EndLobbyRoom());
  // The limit is 60 seconds: at 59 the leave is still pending, and two more seconds pass it.
  Advance(59000, 1000);
  EXPECT_EQ(1, ctl.GetEndStatusClToGs());
  EXPECT_EQ(1, ctl.EndLobbyRoom()) << "a pending leave reports its status";
  Advance(2000, 1000);
  EXPECT_EQ(-2, ctl.GetEndStatusClToGs());
  EXPECT_EQ(std::vector<int>{NETFRMCL1_ERR_ENDGS_TIMEOUT}, errors);
  EXPECT_TRUE(LinksDown());
}

TEST_F(FrameClient, GameServerFailuresPostOneCodeAndEndBothLinks) {
  struct Case {
    const char* what;
    std::function<void(fake::FakeGameServer&)> act;
    int code;
  } cases[] = {
      {"desynchronisation notice", [](fake::FakeGameServer& g) { g.SendSyncNotice(); },
       NETFRMCL1_ERR_GS_SYNC},
      {"error notice", [](fake::FakeGameServer& g) { g.SendError(3); }, 3},
      {"broken connection", [](fake::FakeGameServer& g) { g.DropClients(); }, NETFRMCL1_ERR_GS_DOWN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    errors.clear();
    // The previous row ended both links, so each row logs in and enters the room again.
    Login();
    EnterRoom();
    c.act(gs);
    ExpectOneErrorAndLinksDown(c.code);
    Settle();
  }
}

// The messenger gives up on the account id; its own send failure follows a
// frame later and must not hide the code that ends the links.
TEST_F(FrameClient, UnansweredAccountIdEndsBothLinksWithItsOwnCode) {
  testsupport::ExpectAssert("前回のエラーを受取っていない", testsupport::kOneOrMore);
  testsupport::ExpectAssert("Sys_ExLogFile.cpp: pLog != 0", testsupport::kOneOrMore);
  Login();
  gs.drop.insert(4);
  ms.rooms.push_back({static_cast<WORD>(gs.Port()), 3});
  ASSERT_EQ(1, ctl.StartLobbyRoom(3));
  // EnterRoom cannot be used, as it insists on success. The clock is switched only at this stage,
  // so that connecting still runs on real time.
  ASSERT_TRUE(Until([&] { return ctl.GetStatusClToGs() == NETFRMCL1_CLTOGS_STS_STARTING6; }, 6000));
  layer::UseTestClock(true);
  Advance(200000, 1000);
  Settle();
  EXPECT_EQ(std::vector<int>{NETFRMCL1_ERR_ROOM_ACNTID}, errors);
  EXPECT_EQ(-8, ctl.GetStartStatusClToGs());
  EXPECT_TRUE(LinksDown());
}

TEST_F(FrameClient, SilentGameServerIsGivenUpAfterFourMinutes) {
  Login();
  EnterRoom();
  gs.drop.insert(1);
  layer::UseTestClock(true);
  // Steps of 61 seconds each pass one silent minute. Three of them bring three echo requests and
  // no error; the fourth, at 244 seconds, ends the links.
  Advance(3 * 61000, 61000);
  Settle();
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(3u, gs.Count(1)) << "one echo request per silent minute";
  Advance(61000, 61000);
  EXPECT_EQ(std::vector<int>{NETFRMCL1_ERR_GS_NOANSWER}, errors);
  EXPECT_TRUE(LinksDown());
}

TEST_F(FrameClient, RoomWaitAsksEveryFifteenSecondsThenGivesUp) {
  Login();
  layer::UseTestClock(true);
  // No entry was put into ms.rooms, so the server has no room to offer and the wait runs to its
  // limit.
  ASSERT_EQ(1, ctl.StartLobbyRoom(5));
  Settle(10);
  EXPECT_EQ(1u, ms.Count(13));
  // 89 seconds stay just under the 90-second limit and hold five full intervals of 15. The two
  // seconds that follow go past the limit.
  Advance(89000, 1000);
  Settle();
  EXPECT_TRUE(errors.empty());
  EXPECT_GE(ms.Count(18), 5u);
  EXPECT_LE(ms.Count(18), 6u);
  Advance(2000, 1000);
  EXPECT_EQ(std::vector<int>{NETFRMCL1_ERR_ROOM_NOANSWER}, errors);
  EXPECT_TRUE(LinksDown());
}

}  // namespace
