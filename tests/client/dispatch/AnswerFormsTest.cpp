// The messenger's forms of the receive callback: an answer keeps its bytes
// in the waiting request of its number and then reaches its owner, also when
// no request took it, except the carry answer (229) and the first data (58);
// the two drop forms (160, 172) remove only the request of their number; and
// a handler of the link's dispatch manager takes its type before the switch.
#include <gtest/gtest.h>

#include "CActorCl.h"
#include "CCarryRequestCl.h"
#include "CGameContextCl.h"
#include "CGameNetClToGs.h"
#include "CNNetPacketDispatchManagerClToGs.h"
#include "CNetContextCl.h"
#include "CNetRequest.h"
#include "DispatchFixture.h"
#include "net/WireBytes.h"

#include <NF1_CNetClToGs1.h>
#include <Net_CNetMessanger.h>
#include <Net_LeBytes.h>

#include <memory>

namespace {

using dispatchtest::DispatchFixture;
using nettest::WireBytes;

class AnswerForms : public DispatchFixture {
 protected:
  // A request of type 440 that waits on the handle; its message number.
  uint32_t Wait(qvk::t_NNetMessangerHandle* handle) {
    uint8_t buffer[16];
    t_NetSender sender;
    EXPECT_TRUE(sender.Started());
    EXPECT_TRUE(sender.SendWaiting(CNetRequest(buffer, 440, sizeof buffer), handle));
    return handle->GetPtr() != nullptr ? handle->GetPtr()->m_tyMsgNo : 0;
  }
  // A message of the type and size with its number, every byte after the
  // header its offset's low byte, and the u32 at 16 set when it has one.
  static std::vector<uint8_t> Message(uint16_t type, uint16_t size, uint32_t number, uint32_t at16 = 0) {
    WireBytes m;
    m.Head(0, type, size, number);
    for (size_t i = 12; i < size; ++i) m.U8(static_cast<uint8_t>(i));
    if (size >= 20) qvk::NPutLE32(m.bytes.data() + 16, at16);
    return m.bytes;
  }
};

TEST_F(AnswerForms, EachAnswerKeepsItsBytesAndReachesItsOwnerTakenOrNot) {
  struct Case {
    uint16_t type;
    size_t kept;      // of a 130-byte answer whose u32 at 16 is 50
    const char* owner;  // the hand-over, or null for one the client has
  } cases[] = {
      {93, 36, nullptr},
      {103, 50, nullptr},
      {180, 72, "CPartyManagerCl::RecvCreateRes"},
      {182, 28, "CPartyManagerCl::RecvDisbandRes"},
      {184, 100, "CPartyManagerCl::RecvInviteRes"},
      {189, 44, "CPartyManagerCl::RecvSetRes"},
      {191, 56, "CPartyManagerCl::RecvNameRes"},
      {193, 32, "CPartyManagerCl::RecvLeaveRes"},
      {195, 28, "CPartyManagerCl::RecvRankRes"},
      {206, 130, nullptr},
      {229, 130, nullptr},
      {434, 124, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    qvk::t_NNetMessangerHandle handle;
    const uint32_t number = Wait(&handle);
    const std::vector<uint8_t> answer = Message(c.type, 130, number, 50);
    play.m_Forwarded.clear();
    Receive(answer);
    ASSERT_NE(handle.GetPtr(), nullptr);
    EXPECT_EQ(handle.GetPtr()->GetState(), qvk::NETMSG_STATE_ANSWERED);
    ASSERT_EQ(handle.GetPtr()->GetAnswerSize(), c.kept);
    EXPECT_TRUE(std::equal(answer.begin(), answer.begin() + static_cast<long>(c.kept), handle.GetPtr()->GetAnswer()));
    // The same answer once more: no request waits for it now.
    Receive(answer);
    std::vector<std::string> forwards;
    if (c.owner != nullptr) forwards.assign(2, std::string(c.owner) + " " + std::to_string(c.type) + " 130");
    EXPECT_EQ(play.m_Forwarded, forwards);
    context->GetNetClToGs()->GetNetMsg()->Release(&handle);
  }
}

TEST_F(AnswerForms, TheCarryAnswerAndTheFirstDataRunOnlyForTheRequestThatWaits) {
  CCarryRequestCl* carry = game->m_pCarryRequest;
  ASSERT_NE(carry, nullptr);
  ASSERT_TRUE(carry->CanRequest());
  ASSERT_TRUE(carry->SendRequest(kOther));
  const auto asked = Sent(228);
  ASSERT_EQ(asked.size(), 1u);
  const uint32_t number = qvk::NGetLE32(asked[0].data() + 5);
  std::vector<uint8_t> answer = WireBytes().Head(0, 229, 100, number + 1).Zeros(88).bytes;
  Receive(answer);
  EXPECT_TRUE(carry->IsRequestActive()) << "an answer nobody waits for";
  qvk::NPutLE32(answer.data() + 5, number);
  Receive(answer);
  EXPECT_FALSE(carry->IsRequestActive());
  EXPECT_TRUE(carry->m_bCarry) << "accepted: the carry begins";

  const auto firstData = [](uint32_t n) { return WireBytes().Head(0, 58, 40, n).U32(40).Zeros(24).bytes; };
  qvk::t_NNetMessangerHandle handle;
  const uint32_t waiting = Wait(&handle);
  Receive(firstData(waiting + 1));
  EXPECT_FALSE(play.m_bFirstDataTaken);
  Receive(firstData(waiting));
  EXPECT_TRUE(play.m_bFirstDataTaken);
  ASSERT_NE(handle.GetPtr(), nullptr);
  EXPECT_EQ(handle.GetPtr()->GetAnswerSize(), 40u);
  context->GetNetClToGs()->GetNetMsg()->Release(&handle);
}

TEST_F(AnswerForms, ADropRemovesOnlyTheRequestOfItsNumber) {
  for (uint16_t type : {160, 172}) {
    SCOPED_TRACE(type);
    qvk::t_NNetMessangerHandle first, second;
    const uint32_t number = Wait(&first);
    Wait(&second);
    Receive(Message(type, 12, number));
    EXPECT_EQ(first.GetPtr(), nullptr);
    ASSERT_NE(second.GetPtr(), nullptr);
    EXPECT_EQ(second.GetPtr()->GetState(), qvk::NETMSG_STATE_WAIT);
    context->GetNetClToGs()->GetNetMsg()->Release(&second);
  }
  EXPECT_TRUE(play.m_Forwarded.empty());
}

struct Taker : qvk::CNNetPacketHandler {
  explicit Taker(uint16_t type) : CNNetPacketHandler(type) {}
  int Handle(UINT_PTR, const void*, UINT_PTR, UINT_PTR) override {
    ++taken;
    return 1;
  }
  int taken = 0;
};

struct TakingDispatch : CNNetPacketDispatchManagerClToGs {
  explicit TakingDispatch(qvk::CNNetPacketHandler* handler) { m_Map1[77] = t_Entry{handler, "motion", 0}; }
};

TEST_F(AnswerForms, AHandlerOfTheDispatchManagerTakesItsTypeBeforeTheSwitch) {
  Taker taker(77);
  context->m_pGameNet->m_pDispatch = std::make_unique<TakingDispatch>(&taker);
  const auto motion = [](uint16_t type) { return WireBytes().Head(0, type, 28).U64(kOwn).U32(kFloor).U16(33).Zeros(2).bytes; };
  Receive(motion(77));
  EXPECT_EQ(taker.taken, 1);
  EXPECT_NE(own->m_nMotion, 33) << "the switch did not run";
  context->m_pGameNet->m_pDispatch = std::make_unique<CNNetPacketDispatchManagerClToGs>();
  Receive(motion(77));
  EXPECT_EQ(own->m_nMotion, 33);
}

}  // namespace
