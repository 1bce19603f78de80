/*
 * Checks the resending of an unanswered game-server request, using the play-state request of type
 * 171. The fixture makes the server drop that type and runs on a test clock, so each test decides
 * how much time passes between frames. Answers of type 172 go through a small dispatcher to the
 * link's messenger, which looks for the waiting request by its number. From there the tests follow
 * the ways a request can end: answered, timed out, dropped, or replaced by a newer one.
 */
#include <gtest/gtest.h>
#include <layer/clock.h>

#include <Bas_GNStr.h>
#include <NF1_CNetClToGs1.h>
#include <NF1_CNetFrmCl.h>
#include <Net_CNetMessanger.h>
#include <Net_LeBytes.h>

#include <memory>

#include "CGameNetClToGs.h"
#include "CNNetPacketDispatchManagerClToGs.h"
#include "NetContextFixture.h"
#include "NetRequestSenders.h"

namespace {

// What the receive dispatcher does with an answer: hand it to the link's
// messenger before anything else.
struct AnswerToMessenger : qvk::CNNetPacketHandler {
  AnswerToMessenger() : CNNetPacketHandler(172) {}
  // Reads the message number as a little-endian word at byte 5 and keeps what SetAnswer returns: 1
  // when a request waited for that number, 0 when none did.
  int Handle(UINT_PTR, const void* p, UINT_PTR size, UINT_PTR) override {
    const auto* bytes = static_cast<const uint8_t*>(p);
    kept.push_back(qvk::CNNetModBase1::SetAnswer(GetNetContext()->GetNetClToGs(), qvk::NGetLE32(bytes + 5), p,
                                                 static_cast<DWORD>(size)));
    return 1;
  }
  std::vector<int> kept;
};

struct Dispatch : CNNetPacketDispatchManagerClToGs {
  explicit Dispatch(qvk::CNNetPacketHandler* handler) {
    // Enters the handler under the answer type alone, with a plain pointer to the fixture's
    // handler, which must stay alive while messages are dispatched.
    m_Map1[172] = t_Entry{handler, "play state answer", 0};
  }
};

class MessengerResend : public zorvtest::NetContextFixture {
 protected:
  // The order matters. The room is entered on the real clock with nothing dropped. Type 171 is
  // dropped and the test clock switched on before the first request goes out, so its resend time
  // is measured on the test clock. The pending flag must be set, or NetSendPlayState sends
  // nothing.
  void SetUp() override {
    NetContextFixture::SetUp();
    EnterRoom();
    context->m_pGameNet->m_pDispatch = std::make_unique<Dispatch>(&answers);
    servers.m_Game.drop.insert(171);
    layer::UseTestClock(true);
    hooks.m_bPlayStatePending = true;
    hooks.m_dwPlayState = 4;
    NetSendPlayState();
    Settle(5);
  }
  void TearDown() override {
    // The clock switch is not part of this object, so the real clock is put back before the rest
    // is taken down.
    layer::UseTestClock(false);
    NetContextFixture::TearDown();
  }
  // Counts the first send as well as the resends.
  size_t Sent() const { return GameMessages(171).size(); }
  void Advance(DWORD ms) {
    // Time moves first, then the frames run, since the resends are expected to go out while the
    // frames are processed.
    layer::AdvanceTestClock(ms);
    Settle(5);
  }
  // Taken from the first message sent. It also fits the resends, which carry the same number, but
  // not a newer request.
  uint32_t Number() const { return qvk::NGetLE32(GameMessages(171).front().data() + 5); }
  void Answer(uint32_t number) {
    servers.m_Game.SendTo(0, loopback::GameAnswer(172, 12, number));
    Settle(5);
  }

  AnswerToMessenger answers;
};

TEST_F(MessengerResend, TenResends12000MsApartWithOneNumberThenTheTimeOutHandler) {
  ASSERT_EQ(1u, Sent());
  // A resend needs more than 12,000 ms, so the step to 12,000 sends nothing and the next
  // millisecond does. Each round measures from the resend before it. After ten rounds 11 messages
  // are out, the first one included.
  for (size_t resend = 1; resend <= 10; ++resend) {
    Advance(12000);
    EXPECT_EQ(resend, Sent()) << "12,000 ms is not yet more than the interval";
    Advance(1);
    EXPECT_EQ(resend + 1, Sent());
  }
  EXPECT_TRUE(hooks.m_GameErrors.empty());
  Advance(12001);
  EXPECT_EQ(11u, Sent()) << "no eleventh resend";
  for (const std::vector<uint8_t>& sent : GameMessages(171))
    EXPECT_EQ(Number(), qvk::NGetLE32(sent.data() + 5)) << "every resend keeps the number";
  ASSERT_NE(nullptr, hooks.m_PlayStateLink.GetPtr());
  EXPECT_EQ(qvk::NETMSG_STATE_FAILED, hooks.m_PlayStateLink.GetPtr()->GetState());
  EXPECT_EQ(std::vector<int>{25}, hooks.m_GameErrors) << "a play-state time-out is game error 25";
  // Five more intervals pass to show that a failed request is neither resent nor reported again.
  Advance(60000);
  EXPECT_EQ(std::vector<int>{25}, hooks.m_GameErrors) << "once";
  EXPECT_NE(std::string::npos,
            log.Text().find(qvk::NToString(u"メッセンジャータイムアウト：パケットタイプ(171)")));
}

TEST_F(MessengerResend, AnAnswerAfterTheThirdResendStopsThem) {
  // Three steps of 12,001 ms give three resends, so four messages in all. After the answer, ten
  // further intervals would be enough to reach the time-out if the request were still waiting.
  for (int resend = 0; resend < 3; ++resend) Advance(12001);
  ASSERT_EQ(4u, Sent());
  Answer(Number());
  EXPECT_EQ(std::vector<int>{1}, answers.kept) << "a request waited for it";
  EXPECT_EQ(qvk::NETMSG_STATE_ANSWERED, hooks.m_PlayStateLink.GetPtr()->GetState());
  for (int step = 0; step < 10; ++step) Advance(12001);
  EXPECT_EQ(4u, Sent());
  EXPECT_TRUE(hooks.m_GameErrors.empty());
}

// The messenger returns 0 for a number nobody waits for. The real request stays in its waiting
// state, and its timer is not stopped.
TEST_F(MessengerResend, AnAnswerToAnUnknownNumberChangesNothing) {
  Answer(Number() + 1000);
  EXPECT_EQ(std::vector<int>{0}, answers.kept);
  EXPECT_EQ(qvk::NETMSG_STATE_WAIT, hooks.m_PlayStateLink.GetPtr()->GetState());
  Advance(12001);
  EXPECT_EQ(2u, Sent()) << "the resends go on";
}

TEST_F(MessengerResend, DroppingTheNumberEndsTheWaitingRequest) {
  // Tries a neighbouring number first, to show that the drop goes by the exact number and not by
  // whatever request is waiting.
  qvk::CNNetModBase1::DropAnswer(context->GetNetClToGs(), Number() + 1);
  EXPECT_NE(nullptr, hooks.m_PlayStateLink.GetPtr()) << "another number drops nothing";
  qvk::CNNetModBase1::DropAnswer(context->GetNetClToGs(), Number());
  EXPECT_EQ(nullptr, hooks.m_PlayStateLink.GetPtr()) << "the handle lets go of the dropped request";
  Advance(12001);
  EXPECT_EQ(1u, Sent()) << "no resends";
  qvk::CNNetModBase1::DropAnswer(nullptr, Number());
  EXPECT_EQ(0, qvk::CNNetModBase1::SetAnswer(nullptr, Number(), nullptr, 0)) << "no link, nothing";
}

// The third message is the resend of the second request. If the first were still waiting, the same
// step would send a fourth. The send also clears the pending flag, so the last call finds nothing
// to send.
TEST_F(MessengerResend, APlayStateRequestCancelsTheOutstandingOneAndClearsThePendingValue) {
  const uint32_t first = Number();
  hooks.m_bPlayStatePending = true;
  hooks.m_dwPlayState = 5;
  NetSendPlayState();
  Settle(5);
  ASSERT_EQ(2u, Sent());
  EXPECT_NE(first, qvk::NGetLE32(GameMessages(171)[1].data() + 5));
  EXPECT_FALSE(hooks.m_bPlayStatePending);
  Advance(12001);
  EXPECT_EQ(3u, Sent()) << "only the newer request is resent";
  NetSendPlayState();
  Settle(5);
  EXPECT_EQ(3u, Sent()) << "nothing pending, nothing sent";
}

}  // namespace
