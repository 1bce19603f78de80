/*
 * Tests the messenger that resends a message until its answer arrives or its resends run out. A
 * client endpoint sends over a real local connection to a server endpoint, whose received list
 * shows how many copies came. Waiting, resending and failing happen in Update, which compares
 * against the test clock, so a test moves time and then updates. Handles give access to a
 * message's record and keep it from being cleaned up, while answers find their record by message
 * number.
 */
#include <layer/clock.h>
#include "AssertRecorder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Net_CNetMessanger.h"
#include "Net_CNetSys.h"
#include "Net_NetMessangerData.h"
#include "Sys_CustomAssert.h"
#include "net/NetTestPeer.h"

using namespace qvk;
using nettest::Endpoint;

namespace {

// Copies a game message as its header sizes it.
int CopyMessage(SHORT, BYTE* pDst, int iCapacity, const void* pMsg, void*) {
  // The length comes from the message's own header, so m_usSize must match the buffer. A message
  // that does not fit gives 0 and nothing is copied.
  int size = static_cast<const t_NNetMessangerData*>(pMsg)->m_usSize;
  if (size > iCapacity) return 0;
  std::memcpy(pDst, pMsg, static_cast<size_t>(size));
  return size;
}

// The 16 in the header has to equal the vector's length, because CopyMessage copies as many bytes
// as the header says.
std::vector<BYTE> Message(WORD type, DWORD no, BYTE fill = 0x5A) {
  std::vector<BYTE> m(16, fill);
  t_NNetMessangerData head{0, type, 16, no, 0, 0};
  std::memcpy(m.data(), &head, sizeof(head));
  return m;
}

struct Failure {
  SHORT to;
  WORD flags;
  DWORD no;
};

// The connection is made on real time and the test clock starts last. A test then begins with a
// connected client and a messenger using the default retry settings.
class Messanger : public ::testing::Test {
 protected:
  void SetUp() override {
    NSetAssertOptions(11);
    ASSERT_TRUE(server.StartServer());
    server.sys.SetSendOkFlg(1, NETUSER_TO_ALL);
    client.sys.SetSendFuncCall(CopyMessage, nullptr);
    ASSERT_TRUE(client.StartClient(server.sys.GetPort(PORT_TYPE_TCP)));
    // Send fails while the client is not connected, so the connection has to be complete before a
    // test starts.
    ASSERT_TRUE(
        nettest::PumpUntil({&server, &client}, [&] { return client.sys.GetNetType() == NET_CLIENT; }));
    ASSERT_TRUE(msg.Create(4));
    msg.SetNetSys(&client.sys);
    // The callback captures nothing and gets the failure list through its last parameter, so the
    // list must stay in place as long as the messenger may call back.
    msg.SetFailureFunc(
        [](SHORT to, t_NNetUserBase*, int, WORD flags, const void* p, void* value) {
          static_cast<std::vector<Failure>*>(value)->push_back(
              {to, flags, static_cast<const t_NNetMessangerData*>(p)->m_tyMsgNo});
        },
        &failures);
    layer::UseTestClock(true);
  }
  void TearDown() override {
    msg.Shutdown();
    layer::UseTestClock(false);
  }
  // How many copies of message number no reached the server.
  int Arrived(DWORD no) {
    // The condition is never true, so ten rounds always run to let copies arrive. The count covers
    // the whole test so far, not just the time since the last call.
    nettest::PumpUntil(
        {&server, &client}, [] { return false; }, 10);
    int n = 0;
    for (const auto& d : server.received)
      if (d.data.size() >= 9 && reinterpret_cast<const t_NNetMessangerData*>(d.data.data())->m_tyMsgNo == no)
        ++n;
    return n;
  }
  // Lets ms pass in steps and runs the messenger after each.
  void Pass(DWORD ms, DWORD step = 1000) {
    // Update runs once per step, so the step sets how late a due resend is noticed. With an
    // interval of 10000 and steps of 1000, the first resend comes at 11000, as 10000 is not yet
    // past it.
    for (DWORD done = 0; done < ms; done += step) {
      layer::AdvanceTestClock(step);
      msg.Update(nullptr);
    }
  }

  nettest::WinsockSession winsock;
  Endpoint server;
  Endpoint client{2};
  CNNetMessanger msg;
  std::vector<Failure> failures;
};

TEST_F(Messanger, AnswerInTimeStopsResends) {
  t_NNetMessangerHandle handle;
  ASSERT_TRUE(msg.Send(NETUSER_TO_SERVER, SEND_FLG_DIRECT_LOOSE, Message(33, 101).data(), &handle));
  ASSERT_NE(handle.GetPtr(), nullptr);
  EXPECT_EQ(handle.GetPtr()->GetState(), NETMSG_STATE_WAIT);
  // Nine seconds stay under the 10-second interval, so one copy has been sent when the answer
  // comes.
  Pass(9000);
  BYTE answer[3] = {7, 8, 9};
  EXPECT_EQ(msg.SetAnswer(101, answer, 3), handle.GetPtr());
  Pass(60000);
  EXPECT_EQ(Arrived(101), 1);
  // An answered record stays as long as its handle holds it, so the answer bytes can still be read
  // a minute later.
  ASSERT_NE(handle.GetPtr(), nullptr);
  EXPECT_EQ(handle.GetPtr()->GetState(), NETMSG_STATE_ANSWERED);
  EXPECT_EQ(std::vector<BYTE>(handle.GetPtr()->GetAnswer(), handle.GetPtr()->GetAnswer() + 3),
            std::vector<BYTE>(answer, answer + 3));
  EXPECT_TRUE(failures.empty());
  msg.Release(&handle);
  EXPECT_EQ(handle.GetPtr(), nullptr);
  EXPECT_EQ(msg.GetLiveNum(), 0);
  // A second answer after the release finds nothing.
  EXPECT_EQ(msg.SetAnswer(101, answer, 3), nullptr);
}

TEST_F(Messanger, LateAnswerComesAfterOneResend) {
  t_NNetMessangerHandle handle;
  ASSERT_TRUE(msg.Send(NETUSER_TO_SERVER, SEND_FLG_DIRECT_LOOSE, Message(33, 202).data(), &handle));
  Pass(11000);
  EXPECT_EQ(Arrived(202), 2);
  EXPECT_EQ(handle.GetPtr()->m_shRetryCnt, 1);
  ASSERT_NE(msg.SetAnswer(202, nullptr, 0), nullptr);
  // A second answer to a held record leaves it answered.
  ASSERT_NE(msg.SetAnswer(202, nullptr, 0), nullptr);
  Pass(60000);
  EXPECT_EQ(Arrived(202), 2);
  EXPECT_EQ(handle.GetPtr()->GetState(), NETMSG_STATE_ANSWERED);
  EXPECT_EQ(msg.TakeLastError(), NETMSG_ERR_NON);
}

TEST_F(Messanger, NoAnswerFailsAfterTheLastResend) {
  // For 6 resends of 10000 ms, six steps of 10001 bring all resends, a further 10000 is not yet
  // late, and 1 ms more fails the message: 70007 ms and 7 copies in all.
  struct Case {
    int retryMax;
    DWORD interval;
  } cases[] = {{6, 10000}, {10, 12000}};
  DWORD no = 300;
  for (const Case& c : cases) {
    msg.SetRetry(c.retryMax, c.interval);
    failures.clear();
    t_NNetMessangerHandle handle;
    ASSERT_TRUE(msg.Send(NETUSER_TO_SERVER, SEND_FLG_DIRECT_LOOSE, Message(40, ++no).data(), &handle));
    // Just short of failing: every resend made, the last interval not yet run out.
    Pass((c.interval + 1) * static_cast<DWORD>(c.retryMax), c.interval + 1);
    // A wait of exactly one interval is not over yet; the single millisecond afterwards is what
    // tips it.
    Pass(c.interval, c.interval);
    EXPECT_EQ(Arrived(no), c.retryMax + 1) << c.retryMax;
    EXPECT_EQ(handle.GetPtr()->GetState(), NETMSG_STATE_WAIT);
    Pass(1, 1);
    EXPECT_EQ(handle.GetPtr()->GetState(), NETMSG_STATE_FAILED) << c.retryMax;
    EXPECT_EQ(Arrived(no), c.retryMax + 1);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].to, NETUSER_TO_SERVER);
    EXPECT_EQ(failures[0].flags, SEND_FLG_DIRECT_LOOSE);
    EXPECT_EQ(failures[0].no, no);
    EXPECT_EQ(msg.TakeLastError(), NETMSG_ERR_RETRYOVER);
    // Taking the error clears it, so a second take finds none.
    EXPECT_EQ(msg.TakeLastError(), NETMSG_ERR_NON);
    msg.Release(&handle);
  }
}

TEST_F(Messanger, ReleasedRecordNeverCallsBack) {
  t_NNetMessangerHandle handle;
  ASSERT_TRUE(msg.Send(NETUSER_TO_SERVER, SEND_FLG_DIRECT_LOOSE, Message(40, 400).data(), &handle));
  msg.Release(&handle);
  Pass(200000, 5000);
  EXPECT_EQ(Arrived(400), 1);
  EXPECT_TRUE(failures.empty());
  // With the record gone nothing is waiting, and Update returns 0.
  EXPECT_EQ(msg.Update(nullptr), 0);
}

TEST_F(Messanger, AnswersPairByNumber) {
  t_NNetMessangerHandle older, newer, other;
  ASSERT_TRUE(msg.Send(NETUSER_TO_SERVER, SEND_FLG_DIRECT_LOOSE, Message(40, 500).data(), &older));
  // Shares number 500 with the first message on purpose: an answer goes to the older of two equal
  // numbers.
  ASSERT_TRUE(msg.Send(NETUSER_TO_SERVER, SEND_FLG_DIRECT_LOOSE, Message(40, 500).data(), &newer));
  ASSERT_TRUE(msg.Send(NETUSER_TO_SERVER, SEND_FLG_DIRECT_LOOSE, Message(41, 501).data(), &other));
  EXPECT_EQ(msg.SetAnswer(999, nullptr, 0), nullptr) << "an unknown number answers nothing";
  EXPECT_EQ(msg.SetAnswer(500, nullptr, 0), older.GetPtr());
  EXPECT_EQ(newer.GetPtr()->GetState(), NETMSG_STATE_WAIT);
  EXPECT_EQ(other.GetPtr()->GetState(), NETMSG_STATE_WAIT);
  // The index counts from 0 among records of the type, so 1 is the newer and 2 is past the end.
  EXPECT_EQ(msg.FindByType(40, 1), newer.GetPtr());
  EXPECT_EQ(msg.FindByType(40, 2), nullptr);
  // Deleting by type clears the handles; releasing them afterwards does nothing.
  msg.DeleteByType(40);
  EXPECT_EQ(older.GetPtr(), nullptr);
  EXPECT_EQ(newer.GetPtr(), nullptr);
  msg.Release(&older);
  EXPECT_EQ(msg.GetLiveNum(), 1);
  // Records made by Send carry no addressed user, so deleting by user keeps them.
  msg.DeleteByUser(0);
  EXPECT_EQ(msg.GetLiveNum(), 1);
  msg.DeleteByMsgNo(501);
  EXPECT_EQ(other.GetPtr(), nullptr);
  EXPECT_EQ(msg.GetLiveNum(), 0);
}

TEST_F(Messanger, ForgottenRecordsGoAfterFiveMinutesUnlessHeld) {
  testsupport::ExpectAssert("Net_CNetMessanger.cpp: false", 36);
  t_NNetMessangerHandle held;
  ASSERT_TRUE(msg.Send(NETUSER_TO_SERVER, SEND_FLG_DIRECT_LOOSE, Message(40, 600).data(), nullptr));
  ASSERT_TRUE(msg.Send(NETUSER_TO_SERVER, SEND_FLG_DIRECT_LOOSE, Message(40, 601).data(), &held));
  // Both are answered, so nothing is resent and the clean-up depends on whether a handle still
  // holds the record.
  msg.SetAnswer(600, nullptr, 0);
  msg.SetAnswer(601, nullptr, 0);
  // Exactly five minutes is not yet too old, so both records remain until the next pass.
  Pass(300000, 10000);
  EXPECT_EQ(msg.GetLiveNum(), 2);
  Pass(20000, 10000);
  EXPECT_EQ(msg.GetLiveNum(), 1);
  EXPECT_NE(held.GetPtr(), nullptr);
  {
    // A handle that goes away lets the clean-up take its record.
    t_NNetMessangerHandle gone;
    ASSERT_TRUE(msg.Send(NETUSER_TO_SERVER, SEND_FLG_DIRECT_LOOSE, Message(40, 602).data(), &gone));
    msg.SetAnswer(602, nullptr, 0);
  }
  Pass(320000, 10000);
  EXPECT_EQ(msg.GetLiveNum(), 1);
}

TEST_F(Messanger, PoolGrowsByBlocks) {
  std::vector<DWORD> numbers;
  // Ten records are more than the 4 given to Create, so the pool has to grow while earlier records
  // stay live.
  for (DWORD i = 0; i < 10; ++i)
    ASSERT_TRUE(msg.Send(NETUSER_TO_SERVER, SEND_FLG_DIRECT_LOOSE, Message(40, 700 + i).data(), nullptr));
  EXPECT_EQ(msg.GetLiveNum(), 10);
  EXPECT_EQ(msg.GetPeakNum(), 10);
  msg.DeleteAll();
  EXPECT_EQ(msg.GetLiveNum(), 0);
  EXPECT_FALSE(msg.Create(4)) << "a messenger is created once";
}

TEST_F(Messanger, LostConnectionFailsEverythingWaiting) {
  t_NNetMessangerHandle a, b;
  ASSERT_TRUE(msg.Send(NETUSER_TO_SERVER, SEND_FLG_DIRECT_LOOSE, Message(40, 800).data(), &a));
  ASSERT_TRUE(msg.Send(NETUSER_TO_SERVER, SEND_FLG_DIRECT_LOOSE, Message(40, 801).data(), &b));
  client.sys.Disconnect();
  // The lost connection goes unnoticed until a resend is due, so both records still wait.
  EXPECT_EQ(msg.Update(nullptr), 1) << "nothing is due yet";
  layer::AdvanceTestClock(10001);
  // Both records fail in this one update. The failure callback is not used for a lost connection;
  // the return value and the last error report it.
  EXPECT_EQ(msg.Update(nullptr), -1);
  EXPECT_EQ(a.GetPtr()->GetState(), NETMSG_STATE_FAILED);
  EXPECT_EQ(b.GetPtr()->GetState(), NETMSG_STATE_FAILED);
  EXPECT_EQ(msg.TakeLastError(), NETMSG_ERR_NOTCONNECT);
  EXPECT_TRUE(failures.empty());
  // A send while not connected goes nowhere and leaves the handle empty.
  EXPECT_FALSE(msg.Send(NETUSER_TO_SERVER, SEND_FLG_DIRECT_LOOSE, Message(40, 802).data(), &a));
  EXPECT_EQ(a.GetPtr(), nullptr);
}

TEST_F(Messanger, LargestWaitWeighsResends) {
  ASSERT_TRUE(msg.Send(NETUSER_TO_SERVER, SEND_FLG_DIRECT_LOOSE, Message(40, 900).data(), nullptr));
  layer::AdvanceTestClock(10001);
  DWORD wait = 0;
  msg.Update(&wait);  // resends
  // The wait is measured before the resend restarts it, so the first update reports the full
  // 10001.
  EXPECT_EQ(wait, 10001u);
  layer::AdvanceTestClock(3000);
  msg.Update(&wait);
  // After one resend, 3000 ms of waiting counts double: 3000 × (1 + 1) = 6000.
  EXPECT_EQ(wait, 6000u);
}

}  // namespace
