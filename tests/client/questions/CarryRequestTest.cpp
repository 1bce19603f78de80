// The carry exchange: the own request with its one link, the answers that
// arrive with and without it, the question of another player on the test
// clock, and names from the server shown as they stand.
#include "CCarryRequestCl.h"

#include "QuestionFixture.h"

#include <algorithm>

namespace {

using namespace questiontest;

// Drives the carry request object with hand-built server messages and checks three things: the
// messages it sends, the lines it shows and the calls recorded by the test hooks. The own request,
// the question from another player and the link between two actors are separate states, yet an
// open question or an existing carry blocks a new request. Each handler takes a pointer and a
// size, and a message shorter than its layout leaves the state as it was. Names often hold percent
// signs, to show that they are never used as a format.
constexpr uint64_t kTargetId = 0x0102030405060708ull;
constexpr uint64_t kOtherId = 0x2000000000000002ull;

// Each text repeats its own number, so a shown line tells which message was chosen and which name
// was put into it.
std::vector<zorvtest::Sms2Message> CarryTexts() {
  return {{1100, u"1100 %s"}, {1101, u"1101 %s"}, {1102, u"1102 %s"}, {1103, u"1103 %s"},
          {1104, u"1104 %s"}, {1108, u"1108 %s"}, {1105, u"1105"},     {1106, u"1106 %s"},
          {1107, u"1107 %s"}};
}

class CarryRequestTest : public QuestionFixture {
 protected:
  CarryRequestTest() : QuestionFixture(CarryTexts()) {}
  void SetUp() override {
    QuestionFixture::SetUp();
    carry = game->m_pCarryRequest;
    ASSERT_NE(carry, nullptr);
  }
  // The name field takes 64 bytes from offset 34, which makes the full size 98. The byte at 32
  // decides with the result whether the request succeeded.
  static ServerMessage Answer(int16_t result, uint8_t silent, const std::u16string& name) {
    ServerMessage m(229, 98);
    m.Result(result).U8(32, silent).Text(34, name);
    return m;
  }
  // The five words differ from each other, so a reply that swaps or drops one of them is noticed.
  static ServerMessage Ask(const std::u16string& name) {
    ServerMessage m(230, 100);
    m.U32(12, 0xA1).U32(16, 0xB2).U32(20, 0xC3).U32(24, 0xD4).U32(28, 0xE5).Text(36, name);
    return m;
  }
  static ServerMessage Result(int16_t kind, uint64_t requester) {
    ServerMessage m(232, 40);
    m.Result(kind).U64(16, requester);
    return m;
  }
  // The two names fill 64 bytes each, from 42 and from 106, up to the full 170. The cell's y is
  // -3, sent as 65533, so the reader has to take it as a signed 16-bit value.
  static ServerMessage Link(uint64_t carrier, uint64_t carried, bool release, uint8_t keep = 0) {
    ServerMessage m(233, 170);
    m.U32(12, kOwnFloor).U64(16, carrier).U64(24, carried).U32(32, 77).U8(36, release ? 1 : 0).U8(37, keep);
    m.U16(38, 12).U16(40, static_cast<uint16_t>(-3)).Text(42, u"%s carrier").Text(106, u"carried %n");
    return m;
  }
  // Looks for the exact text anywhere in the recorded calls and says nothing about order. A test
  // that needs to see only new calls clears the list first.
  bool BoxCalled(const std::string& call) const {
    return std::find(hooks.m_Calls.begin(), hooks.m_Calls.end(), call) != hooks.m_Calls.end();
  }

  CCarryRequestCl* carry = nullptr;
};

TEST_F(CarryRequestTest, ARequestGoesOutOnceWhileItsLinkIsActive) {
  ASSERT_TRUE(carry->CanRequest());
  EXPECT_TRUE(carry->SendRequest(kTargetId));
  EXPECT_TRUE(carry->IsRequestActive());
  EXPECT_FALSE(carry->SendRequest(kOtherId)) << "a second request of the kind is refused";
  const auto sent = Sent(228);
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_EQ(sent[0].size(), 32u);
  EXPECT_EQ(U32At(sent[0], 12), kOwnFloor);
  EXPECT_EQ(U64At(sent[0], 16), kOwnId);
  EXPECT_EQ(U64At(sent[0], 24), kTargetId);
  // The refused second request must not replace the target of the first one.
  EXPECT_EQ(carry->m_qwTargetId, kTargetId);
}

TEST_F(CarryRequestTest, AnAcceptedRequestShowsThePartnersNameAsItStands) {
  carry->SendRequest(kTargetId);
  const auto answer = Answer(0, 0, u"%s%n%x");
  carry->OnRequestAnswer(answer.Data(), answer.Size());
  // The name goes in as an argument of text 1102, so its own percent signs come out unchanged.
  EXPECT_EQ(Lines(), std::vector<std::u16string>{u"1102 %s%n%x"});
  EXPECT_TRUE(carry->m_bCarry);
  EXPECT_EQ(carry->m_PartnerName, u"%s%n%x");
  EXPECT_FALSE(carry->IsRequestActive());
  EXPECT_FALSE(carry->CanRequest()) << "an accepted carry is one";
}

TEST_F(CarryRequestTest, RefusalsEndTheRequest) {
  // A result other than 0 shows text 1101 whatever the silent byte holds. Result 0 with the silent
  // byte set ends the request without a line and without a carry.
  const struct {
    int16_t result;
    uint8_t silent;
    std::vector<std::u16string> lines;
  } cases[] = {{5, 0, {u"1101 相棒"}}, {-1, 1, {u"1101 相棒"}}, {0, 1, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    const size_t mark = Lines().size();
    // This succeeds in the second and third round only because the answer before it ended the
    // earlier request.
    ASSERT_TRUE(carry->SendRequest(kTargetId));
    const auto answer = Answer(c.result, c.silent, u"相棒");
    carry->OnRequestAnswer(answer.Data(), answer.Size());
    EXPECT_EQ(LinesSince(mark), c.lines);
    EXPECT_FALSE(carry->m_bCarry);
    EXPECT_EQ(carry->m_qwTargetId, 0u);
    EXPECT_TRUE(carry->CanRequest());
  }
}

TEST_F(CarryRequestTest, AnAnswerWithoutAnActiveRequestChangesNothing) {
  const auto answer = Answer(0, 0, u"相棒");
  carry->OnRequestAnswer(answer.Data(), answer.Size());
  EXPECT_TRUE(Lines().empty());
  EXPECT_FALSE(carry->m_bCarry);
  const auto truncated = Answer(0, 0, u"相棒");
  carry->SendRequest(kTargetId);
  // 40 bytes reach only six bytes into the name, so the request stays active and waits for a
  // complete answer.
  carry->OnRequestAnswer(truncated.Data(), 40);
  EXPECT_TRUE(carry->IsRequestActive()) << "a message too short to hold the name is not an answer";
}

// The name runs from byte 34 to byte 98: an answer of 96 or 97 bytes is cut
// short (read from buffers of exactly its size, past which nothing is read).
TEST_F(CarryRequestTest, AnAnswerEndingInsideTheNameIsNoAnswer) {
  const auto answer = Answer(0, 0, u"相棒");
  carry->SendRequest(kTargetId);
  for (size_t size : {96u, 97u}) {
    const std::vector<uint8_t> cut(answer.Data(), answer.Data() + size);
    carry->OnRequestAnswer(cut.data(), cut.size());
    EXPECT_TRUE(carry->IsRequestActive()) << size;
  }
  const std::vector<uint8_t> whole(answer.Data(), answer.Data() + 98);
  carry->OnRequestAnswer(whole.data(), whole.size());
  EXPECT_FALSE(carry->IsRequestActive());
  EXPECT_EQ(carry->m_PartnerName, u"相棒");
}

TEST_F(CarryRequestTest, TheMessengersTimeOutEndsTheRequest) {
  carry->SendRequest(kTargetId);
  carry->OnTimeout();
  EXPECT_FALSE(carry->IsRequestActive());
  EXPECT_EQ(carry->m_qwTargetId, 0u);
  // No answer has brought a name, so the text is filled with an empty one and the trailing space
  // remains.
  EXPECT_EQ(Lines(), std::vector<std::u16string>{u"1101 "});
}

TEST_F(CarryRequestTest, NoRequestInBattleWhileCarryingWithoutAnOwnActorOrWithAQuestionOpen) {
  // Each condition is set alone and undone before the next, so every refusal has a single cause.
  // The open question comes last because it is not closed again.
  hooks.m_Own.m_qwBattleId = 9;
  EXPECT_FALSE(carry->SendRequest(kTargetId));
  hooks.m_Own.m_qwBattleId = 0;
  hooks.m_Own.m_qwCarryPartnerId = kOtherId;
  EXPECT_FALSE(carry->SendRequest(kTargetId));
  hooks.m_Own.m_qwCarryPartnerId = 0;
  hooks.m_bHasOwn = false;
  EXPECT_FALSE(carry->SendRequest(kTargetId));
  hooks.m_bHasOwn = true;
  const auto ask = Ask(u"誰か");
  carry->OnAsk(ask.Data(), ask.Size());
  EXPECT_FALSE(carry->SendRequest(kTargetId));
  EXPECT_TRUE(Sent(228).empty());
}

TEST_F(CarryRequestTest, AQuestionLeftOpenIsAnsweredZeroAfterFifteenSecondsAndItsBoxCloses) {
  const auto ask = Ask(u"%s%n%x");
  carry->OnAsk(ask.Data(), ask.Size());
  EXPECT_TRUE(BoxCalled("CarryBox 1 %s%n%x"));
  // The limit is strict: a question is still open at exactly 15,000 ms and is given up at 15,001
  // ms.
  layer::SetTestClock(kClock + 15000);
  carry->CheckAskTimeout();
  EXPECT_TRUE(carry->IsAskOpen()) << "15,000 ms is not more than 15,000 ms";
  EXPECT_TRUE(Sent(231).empty());
  layer::SetTestClock(kClock + 15001);
  carry->CheckAskTimeout();
  EXPECT_FALSE(carry->IsAskOpen());
  EXPECT_TRUE(BoxCalled("CarryBox 0 "));
  const auto sent = Sent(231);
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_EQ(sent[0].size(), 36u);
  EXPECT_EQ(ResultOf(sent[0]), 0);
  // The reply returns the question's five words at offsets 12 to 28 in their original order,
  // followed by a zero word at 32, which makes 36 bytes.
  const uint32_t kWords[] = {0xA1, 0xB2, 0xC3, 0xD4, 0xE5};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(U32At(sent[0], 12 + 4 * i), kWords[i]) << i;
  EXPECT_EQ(U32At(sent[0], 32), 0u);
  layer::SetTestClock(kClock + 40000);
  carry->CheckAskTimeout();
  EXPECT_EQ(Sent(231).size(), 1u) << "answered once";
}

TEST_F(CarryRequestTest, ThePlayersAnswerGoesOutWithTheQuestionsWords) {
  for (uint16_t answer : {uint16_t{1}, uint16_t{2}}) {
    SCOPED_TRACE(answer);
    // In the second round this also shows that the first answer closed the question, since no
    // further one can be sent.
    EXPECT_FALSE(carry->SendAnswer(answer)) << "no question open";
    const auto ask = Ask(u"誰か");
    carry->OnAsk(ask.Data(), ask.Size());
    EXPECT_TRUE(carry->SendAnswer(answer));
    EXPECT_FALSE(carry->IsAskOpen());
    const auto sent = Sent(231);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(ResultOf(sent.back()), answer);
    EXPECT_EQ(U32At(sent.back(), 28), 0xE5u);
  }
}

TEST_F(CarryRequestTest, TheOutcomeNamesThePartnerOrTheAsker) {
  // The requester id in the message decides the side: the own id leads to a line with the
  // partner's name, another id to a line with the asker's name and a closed box. Kind 1 shows
  // nothing, but it clears the carry and the partner's name like the others.
  const struct {
    int16_t kind;
    bool ownAsked;
    std::vector<std::u16string> lines;
    bool boxClosed;
  } cases[] = {
      {1, true, {}, false},           {1, false, {}, false},
      {3, true, {u"1104 相棒"}, false}, {0, false, {u"1108 誰か"}, true},
      {5, true, {u"1103 相棒"}, false}, {5, false, {u"1100 誰か"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + (c.ownAsked ? " own" : " other"));
    const size_t mark = Lines().size();
    hooks.m_Calls.clear();
    // The state is set directly for each case, because the handler clears part of it every time.
    carry->m_PartnerName = u"相棒";
    carry->m_AskerName = u"誰か";
    carry->m_bCarry = true;
    const auto result = Result(c.kind, c.ownAsked ? kOwnId : kOtherId);
    carry->OnResult(result.Data(), result.Size());
    EXPECT_EQ(LinesSince(mark), c.lines);
    EXPECT_EQ(BoxCalled("CarryBox 0 "), c.boxClosed);
    EXPECT_FALSE(carry->m_bCarry);
    EXPECT_TRUE(carry->m_PartnerName.empty());
  }
}

TEST_F(CarryRequestTest, TheReleaseRequestNeedsACarry) {
  // The release depends on the partner id of the own actor, not on the request object, so no
  // exchange has to come before it.
  EXPECT_FALSE(SendCarryRelease());
  hooks.m_Own.m_qwCarryPartnerId = kOtherId;
  EXPECT_TRUE(SendCarryRelease());
  const auto sent = Sent(234);
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_EQ(sent[0].size(), 28u);
  EXPECT_EQ(U32At(sent[0], 12), kOwnFloor);
  EXPECT_EQ(U64At(sent[0], 16), kOwnId);
  hooks.m_Own.m_qwBattleId = 1;
  EXPECT_FALSE(SendCarryRelease()) << "not in a battle";
}

// Message 233 puts the two actors together or apart; the line shows only
// when a role changed, the partner's name as it stands.
TEST_F(CarryRequestTest, TheLinkAndItsReleaseChangeBothActorsAndTheFrame) {
  hooks.m_Known = {{kOwnId, u"me"}, {kTargetId, u"other"}};
  const std::string own = std::to_string(kOwnId), other = std::to_string(kTargetId);
  carry->m_bCarry = true;
  size_t before = Lines().size();
  // The target carries the own actor, so the line and the frame take the first name of the
  // message, the carrier's.
  const ServerMessage link = Link(kTargetId, kOwnId, false);
  carry->OnLink(link.Data(), link.Size());
  EXPECT_FALSE(carry->m_bCarry);
  EXPECT_EQ(LinesSince(before), std::vector<std::u16string>{u"1107 %s carrier"});
  EXPECT_EQ(hooks.m_CarryFrameName, u"%s carrier");
  EXPECT_TRUE(BoxCalled("CarryLink " + own + " 77 " + other + " " + own));
  EXPECT_TRUE(BoxCalled("CarryPose"));
  EXPECT_TRUE(BoxCalled("CarryFrame 1 2")) << "shown, the own actor carried";

  // The same link again changes no role: no line, the frame again.
  before = Lines().size();
  carry->OnLink(link.Data(), link.Size());
  EXPECT_TRUE(LinesSince(before).empty());

  // Released where the carried actor stands: no cell.
  hooks.m_Calls.clear();
  // With the last byte set the carried actor stays where it is, and the cell in the message is not
  // applied.
  const ServerMessage keep = Link(kTargetId, kOwnId, true, 1);
  carry->OnLink(keep.Data(), keep.Size());
  EXPECT_EQ(LinesSince(before), std::vector<std::u16string>{u"1105"});
  EXPECT_TRUE(hooks.m_Carrying.empty());
  EXPECT_TRUE(BoxCalled("CarryFrame 0 0"));
  EXPECT_FALSE(std::any_of(hooks.m_Calls.begin(), hooks.m_Calls.end(),
                           [](const std::string& c) { return c.rfind("Cell", 0) == 0; }));

  // The own actor carries; released onto the message's cell.
  before = Lines().size();
  // With the roles turned round the partner is the carried actor: the second name is shown, and
  // the frame's second value is 1 instead of 2.
  const ServerMessage carrier = Link(kOwnId, kTargetId, false);
  carry->OnLink(carrier.Data(), carrier.Size());
  EXPECT_EQ(LinesSince(before), std::vector<std::u16string>{u"1106 carried %n"});
  EXPECT_TRUE(BoxCalled("CarryFrame 1 1"));
  const ServerMessage drop = Link(kOwnId, kTargetId, true, 0);
  carry->OnLink(drop.Data(), drop.Size());
  // The carried actor is the one moved, and the y of -3 has kept its sign.
  EXPECT_TRUE(BoxCalled("Cell " + other + " 12 -3"));
}

TEST_F(CarryRequestTest, ALinkOfOtherActorsOrWithoutAnOwnActorIsIgnored) {
  hooks.m_Known = {{kOtherId, u"x"}, {kTargetId, u"y"}};
  carry->m_bCarry = true;
  const ServerMessage others = Link(kOtherId, kTargetId, false);
  carry->OnLink(others.Data(), others.Size());
  // The flag was set beforehand because a link that is accepted clears it; finding it still set
  // shows the message was dropped.
  EXPECT_TRUE(carry->m_bCarry);
  hooks.m_bHasOwn = false;
  const ServerMessage own = Link(kOwnId, kTargetId, false);
  carry->OnLink(own.Data(), own.Size());
  carry->OnLink(own.Data(), 100);
  EXPECT_TRUE(carry->m_bCarry);
  EXPECT_TRUE(hooks.m_Carrying.empty());
}

}  // namespace
