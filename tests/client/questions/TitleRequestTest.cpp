// The title requests: the one link of a user-named title, the gift question
// on the test clock, the outcomes on both sides, and the show and clear
// requests with their refusals and what a done change does to the
// character's title state.
#include "CActorCl.h"
#include "CCharaTitleReqCl.h"
#include "CCharaTitleStateCl.h"

#include "QuestionFixture.h"

#include <algorithm>
#include <map>
#include <memory>

namespace {

using namespace questiontest;

// The eight bytes all differ, so a shifted or byte-swapped id field would fail the comparison.
constexpr uint64_t kTargetId = 0x0102030405060708ull;
// Differs from kOwnId, which is what puts the own player on the receiving side when a gift result
// carries it.
constexpr uint64_t kGiverId = 0x3000000000000003ull;

// Each text is its own message number, so an expected chat line shows which message was picked.
// Only 8004 has a %s, the place where the accepted name is filled in.
std::vector<zorvtest::Sms2Message> TitleTexts() {
  return {{7501, u"7501"}, {8000, u"8000"}, {8001, u"8001"}, {8002, u"8002"}, {8003, u"8003"}, {8004, u"8004 %s"}, {8005, u"8005"},
          {8007, u"8007"}, {8008, u"8008"}, {8009, u"8009"}, {8010, u"8010"}};
}

// Sends go through the real request object and are read back from the game server, while answers
// are built by hand and passed straight to the handlers. Tests can therefore deliver an answer at
// any moment, including when nothing waits for it.
class TitleRequestTest : public QuestionFixture {
 protected:
  TitleRequestTest() : QuestionFixture(TitleTexts()) {}
  void SetUp() override {
    QuestionFixture::SetUp();
    titles = game->m_pTitleRequest;
    ASSERT_NE(titles, nullptr);
  }
  // The result sits at 10 and the name at 32, which leaves 64 bytes, or 32 UTF-16 units. Text does
  // not check the length, so a longer name would write past the buffer.
  static ServerMessage NameAnswer(int16_t result, const std::u16string& name) {
    ServerMessage m(434, 96);
    m.Result(result).Text(32, name);
    return m;
  }
  // The five numbers at 12 to 28 are the key that the answer 436 must carry back. The giver has 64
  // bytes from 32 on, the title only 28 bytes from 96 on, so a title may have at most 14 units.
  static ServerMessage GiftAsk(const std::u16string& giver, const std::u16string& title) {
    ServerMessage m(435, 124);
    m.U32(12, 11).U32(16, 22).U32(20, 33).U32(24, 44).U32(28, 55).Text(32, giver).Text(96, title);
    return m;
  }
  static ServerMessage GiftResult(int16_t outcome, uint64_t giver) {
    ServerMessage m(437, 24);
    m.Result(outcome).U64(16, giver);
    return m;
  }
  // Matches the whole recorded string. A closed gift box is therefore looked up as "GiftBox 0  "
  // with both trailing spaces, since the giver and the title are empty.
  bool Called(const std::string& call) const {
    return std::find(hooks.m_Calls.begin(), hooks.m_Calls.end(), call) != hooks.m_Calls.end();
  }
  void OpenQuestion() {
    const auto ask = GiftAsk(u"贈り主", u"称号");
    titles->OnGiftAsk(ask.Data(), ask.Size());
  }

  CCharaTitleReqCl* titles = nullptr;
};

TEST_F(TitleRequestTest, AUserTitleGoesOutOnceWithItsFirstTwelveCharacters) {
  EXPECT_TRUE(titles->SendUserTitle(kTargetId, u"ABCDEFGHIJKLMNOPQRST"));
  EXPECT_FALSE(titles->SendUserTitle(kTargetId, u"second")) << "one request at a time";
  // No answer has been delivered, so the waiting name request blocks the show and clear requests
  // too.
  EXPECT_FALSE(titles->SendTitleSelect(5));
  EXPECT_FALSE(titles->SendTitleClear());
  const auto sent = Sent(433);
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_EQ(sent[0].size(), 60u);
  EXPECT_EQ(U32At(sent[0], 12), kOwnFloor);
  EXPECT_EQ(U64At(sent[0], 16), kOwnId);
  EXPECT_EQ(U64At(sent[0], 24), kTargetId);
  std::u16string title;
  // Reads 13 units, one more than the title may have, so that the terminator is checked as well.
  // They fill bytes 32 to 57, and the two bytes left up to the size of 60 must be zero.
  for (size_t i = 0; i < 13; ++i) title += static_cast<char16_t>(sent[0][32 + 2 * i] | sent[0][33 + 2 * i] << 8);
  EXPECT_EQ(title, std::u16string(u"ABCDEFGHIJKL") + u'\0');
  EXPECT_EQ(sent[0][58], 0);
  EXPECT_EQ(sent[0][59], 0);
}

TEST_F(TitleRequestTest, TheNameAnswerIsTakenOnlyWhileTheRequestWaits) {
  // The name is made of format specifiers. It must appear unchanged in the line, which shows that
  // it is inserted as an argument and not used as a format itself.
  const auto accepted = NameAnswer(0, u"%s%n%x");
  titles->OnNameEditAnswer(accepted.Data(), accepted.Size());
  EXPECT_TRUE(Lines().empty()) << "no request waits";
  EXPECT_FALSE(titles->m_bGiftPending);

  titles->SendUserTitle(kTargetId, u"称号");
  titles->OnNameEditAnswer(accepted.Data(), accepted.Size());
  EXPECT_EQ(Lines(), std::vector<std::u16string>{u"8004 %s%n%x"});
  EXPECT_TRUE(titles->m_bGiftPending);
  EXPECT_EQ(titles->m_OfferedTitle, u"%s%n%x");
  // The answer frees the link, but the pending gift still holds back a new request, so the two
  // states must be kept apart.
  EXPECT_FALSE(titles->IsRequestActive());
  EXPECT_FALSE(titles->CanRequest()) << "a gift is pending";
}

// The cases run on one object, so each send succeeds only if the refusal before it freed the link.
// Result -66 has its own line, while the other refusals, positive or negative, share 8005.
TEST_F(TitleRequestTest, ARefusedNameForgetsTheTarget) {
  const struct {
    int16_t result;
    std::u16string line;
  } cases[] = {{-66, u"7501"}, {1, u"8005"}, {-1, u"8005"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    const size_t mark = Lines().size();
    ASSERT_TRUE(titles->SendUserTitle(kTargetId, u"称号"));
    const auto refused = NameAnswer(c.result, u"x");
    titles->OnNameEditAnswer(refused.Data(), refused.Size());
    EXPECT_EQ(LinesSince(mark), std::vector<std::u16string>{c.line});
    EXPECT_EQ(titles->m_qwTargetId, 0u);
    EXPECT_TRUE(titles->CanRequest());
  }
}

TEST_F(TitleRequestTest, AGiftQuestionLeftOpenIsAnsweredZeroAfterFifteenSecondsAndItsBoxCloses) {
  const auto ask = GiftAsk(u"%s%n%x", u"称号");
  titles->OnGiftAsk(ask.Data(), ask.Size());
  EXPECT_TRUE(Called("GiftBox 1 %s%n%x 称号"));
  EXPECT_FALSE(titles->SendTitleSelect(5)) << "a question is open";
  EXPECT_FALSE(titles->SendUserTitle(kTargetId, u"x"));
  // The question was opened at kClock and the limit is exclusive: at exactly 15,000 ms it stays
  // open, and one millisecond later it is answered.
  layer::SetTestClock(kClock + 15000);
  titles->CheckGiftTimeout();
  EXPECT_TRUE(titles->IsAskOpen());
  layer::SetTestClock(kClock + 15001);
  titles->CheckGiftTimeout();
  EXPECT_FALSE(titles->IsAskOpen());
  EXPECT_TRUE(Called("GiftBox 0  "));
  const auto sent = Sent(436);
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_EQ(sent[0].size(), 32u);
  EXPECT_EQ(ResultOf(sent[0]), 0);
  const uint32_t kKey[] = {11, 22, 33, 44, 55};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(U32At(sent[0], 12 + 4 * i), kKey[i]) << i;
}

// Title requests are held back by an open question and by a battle, but the answer to the question
// itself must pass both. The first answer closes the question, so the second one is refused and
// only result 2 reaches the server.
TEST_F(TitleRequestTest, ThePlayersAnswerGoesOutEvenInBattle) {
  hooks.m_Own.m_qwBattleId = 4;
  OpenQuestion();
  EXPECT_FALSE(titles->SendTitleSelect(5));
  EXPECT_TRUE(titles->SendGiftAnswer(2));
  EXPECT_FALSE(titles->SendGiftAnswer(1)) << "answered already";
  const auto sent = Sent(436);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(ResultOf(sent[0]), 2);
}

// The id in the result decides the side: the own id means giver, another id means receiver.
// Outcomes 3 and 0 give both sides the same line, while 5 gives each its own. The box is hidden
// only for the receiver, and not for outcome 1, which shows no line either.
TEST_F(TitleRequestTest, TheOutcomeOnBothSides) {
  const struct {
    int16_t outcome;
    bool giver;
    std::vector<std::u16string> lines;
    bool boxHidden;
  } cases[] = {
      {1, true, {}, false},          {1, false, {}, false},         {3, true, {u"8007"}, false},
      {3, false, {u"8007"}, true},   {0, true, {u"8008"}, false},   {0, false, {u"8008"}, true},
      {5, true, {u"8009"}, false},   {5, false, {u"8010"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.outcome) + (c.giver ? " giver" : " receiver"));
    const size_t mark = Lines().size();
    // Without this the "GiftBox 0  " recorded by an earlier case would still be found and the
    // check on the box would mean nothing.
    hooks.m_Calls.clear();
    OpenQuestion();
    // Set by hand for both sides, so that each outcome, even the silent 1, is shown to clear the
    // pending gift as well as the question.
    titles->m_bGiftPending = true;
    const auto result = GiftResult(c.outcome, c.giver ? kOwnId : kGiverId);
    titles->OnGiftResult(result.Data(), result.Size());
    EXPECT_EQ(LinesSince(mark), c.lines);
    EXPECT_EQ(Called("GiftBox 0  "), c.boxHidden);
    EXPECT_FALSE(titles->m_bGiftPending);
    EXPECT_FALSE(titles->IsAskOpen());
  }
}

TEST_F(TitleRequestTest, ShowAndClearRequests) {
  // Title id 0 is refused before anything is sent, so the later count of 438 messages is one.
  EXPECT_FALSE(titles->SendTitleSelect(0));
  EXPECT_TRUE(titles->SendTitleSelect(0x01020304));
  // Goes out right after the show request with no answer in between: unlike a user title, these
  // two do not occupy the link.
  EXPECT_TRUE(titles->SendTitleClear());
  hooks.m_Own.m_qwBattleId = 4;
  EXPECT_FALSE(titles->SendTitleClear());
  const auto select = Sent(438);
  ASSERT_EQ(select.size(), 1u);
  ASSERT_EQ(select[0].size(), 28u);
  EXPECT_EQ(U32At(select[0], 12), kOwnFloor);
  EXPECT_EQ(U64At(select[0], 16), kOwnId);
  EXPECT_EQ(U32At(select[0], 24), 0x01020304u);
  const auto clear = Sent(440);
  ASSERT_EQ(clear.size(), 1u);
  // Four bytes shorter than the show request, which carries the title id at 24.
  EXPECT_EQ(clear[0].size(), 24u);
}

TEST_F(TitleRequestTest, ARefusedShowOrClearIsReportedForAKnownCharacter) {
  // Makes the own id resolvable to a name. kGiverId is left out, so the last answer below adds no
  // line.
  hooks.m_Known = {{kOwnId, u"旅人"}};
  ServerMessage select(439, 28);
  select.Result(3).U32(12, kOwnFloor).U64(16, kOwnId).U32(24, 9);
  titles->OnSelectAnswer(select.Data(), select.Size());
  ServerMessage clear(441, 28);
  clear.Result(3).U32(12, kOwnFloor).U64(16, kOwnId);
  titles->OnClearAnswer(clear.Data(), clear.Size());
  EXPECT_EQ(Lines(), (std::vector<std::u16string>{u"8001", u"8003"}));
  ServerMessage unknown(439, 28);
  unknown.Result(3).U32(12, kOwnFloor).U64(16, kGiverId);
  titles->OnSelectAnswer(unknown.Data(), unknown.Size());
  EXPECT_EQ(Lines().size(), 2u) << "an unknown character ends the case";
}

// Real actors for the ids a show or clear answer names (the stand-ins of the
// common hooks are never dereferenced), and the owners messages go to.
class TitleActorHooks : public zorvtest::TestPlayHooks {
 public:
  // Returns null for an id without an actor. The map keeps ownership, so callers must not delete
  // the result.
  CActorCl* FindActor(uint64_t qwId) override {
    const auto it = m_Actors.find(qwId);
    return it != m_Actors.end() ? it->second.get() : nullptr;
  }
  // Keeps the owner's name and the message type as one string, for example
  // "CGWUIManager::UpdateStatusName 439"; the size is ignored.
  void ToOwner(ENetOwnerMsg eMsg, const uint8_t* pMsg, size_t) override {
    m_Owners.push_back(std::string(NetOwnerMsgName(eMsg)) + " " + std::to_string(qvk::t_NNetMessangerData::GetType(pMsg)));
  }
  // An actor with a title state owning ids 5 and 7 and showing dwSelected.
  CCharaTitleStateCl& AddActorWithTitles(uint64_t qwId, uint32_t dwSelected) {
    // Adding the same id again destroys the former actor, and a title state reference obtained
    // earlier for it dangles. Take the new reference after each call.
    CActorCl& actor = *(m_Actors[qwId] = std::make_unique<CActorCl>());
    EXPECT_TRUE(actor.CreateTitleData());
    actor.m_pTitles->AddTitle(5, 0, 0);
    actor.m_pTitles->AddTitle(7, 0, 0);
    actor.m_pTitles->Select(dwSelected);
    return *actor.m_pTitles;
  }

  std::map<uint64_t, std::unique_ptr<CActorCl>> m_Actors;
  std::vector<std::string> m_Owners;
};

class TitleAnswerTest : public TitleRequestTest {
 protected:
  void SetUp() override {
    TitleRequestTest::SetUp();
    // The replacement hooks have their own copy of the player. Without this the floor and id in
    // the answers would not match the own player's.
    actors.m_Own = hooks.m_Own;
    context->m_pPlayHooks = &actors;
  }
  void TearDown() override {
    // Puts back the hooks the base set up, so that its teardown runs with the same object as its
    // setup.
    context->m_pPlayHooks = &hooks;
    TitleRequestTest::TearDown();
  }
  static ServerMessage ShowAnswer(uint16_t type, int16_t result, uint64_t id, uint32_t title) {
    ServerMessage m(type, 28);
    m.Result(result).U32(12, kOwnFloor).U64(16, id).U32(24, title);
    return m;
  }
  // Chooses the handler by the type in the header; whatever is not 439 goes to the clear handler.
  void Answer(const ServerMessage& m) {
    if (qvk::t_NNetMessangerData::GetType(m.Data()) == 439)
      titles->OnSelectAnswer(m.Data(), m.Size());
    else
      titles->OnClearAnswer(m.Data(), m.Size());
  }

  TitleActorHooks actors;
};

// A done change shows the id the answer carries at 24 (for a clear as well),
// refreshes the status name and says so; a refusal changes nothing.
TEST_F(TitleAnswerTest, ADoneShowOrClearSelectsTheAnswersTitle) {
  // Title 9 is not among the owned ids 5 and 7, yet the answer still selects it: the server's id
  // is taken without a look at the owned list. In the refused cases selectedAfter equals
  // selectedBefore.
  const struct {
    const char* what;
    uint16_t type;
    int16_t result;
    uint64_t id;
    uint32_t selectedBefore, title, selectedAfter;
    std::vector<std::u16string> lines;
  } cases[] = {
      {"select", 439, 0, kOwnId, 5, 7, 7, {u"8000"}},
      {"clear", 441, 0, kOwnId, 7, 5, 5, {u"8002"}},
      {"first title", 439, 0, kOwnId, 0, 9, 9, {u"8000"}},
      {"another character", 439, 0, kGiverId, 5, 7, 7, {u"8000"}},
      {"select refused", 439, 3, kOwnId, 5, 7, 5, {u"8001"}},
      {"clear refused", 441, -1, kOwnId, 7, 5, 7, {u"8003"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CCharaTitleStateCl& state = actors.AddActorWithTitles(c.id, c.selectedBefore);
    actors.m_Owners.clear();
    const size_t mark = Lines().size();
    Answer(ShowAnswer(c.type, c.result, c.id, c.title));
    EXPECT_EQ(state.Selected(), c.selectedAfter);
    EXPECT_EQ(LinesSince(mark), c.lines);
    const std::vector<std::string> refreshed{"CGWUIManager::UpdateStatusName " + std::to_string(c.type)};
    EXPECT_EQ(actors.m_Owners, c.result == 0 ? refreshed : std::vector<std::string>{});
  }
}

TEST_F(TitleAnswerTest, ACharacterWithoutATitleStateOrOnAnotherFloorGetsNothing) {
  // This actor exists but CreateTitleData was not called, so the handlers find a character without
  // a title state and must stop before the line and the refresh.
  actors.m_Actors[kOwnId] = std::make_unique<CActorCl>();
  Answer(ShowAnswer(439, 0, kOwnId, 7));
  Answer(ShowAnswer(441, 0, kOwnId, 5));
  CCharaTitleStateCl& other = actors.AddActorWithTitles(kGiverId, 5);
  ServerMessage elsewhere = ShowAnswer(439, 0, kGiverId, 7);
  // The actor and its title state are there, so the foreign floor id alone is what stops this
  // answer.
  elsewhere.U32(12, kOwnFloor + 1);
  Answer(elsewhere);
  EXPECT_EQ(other.Selected(), 5u);
  EXPECT_TRUE(Lines().empty());
  EXPECT_TRUE(actors.m_Owners.empty());
}

TEST(CopyWText13, AtMostTwelveCharactersAlwaysTerminated) {
  const struct {
    const char16_t* text;
    std::u16string copied;
  } cases[] = {{nullptr, u""}, {u"", u""}, {u"ABCDEFGHIJKL", u"ABCDEFGHIJKL"}, {u"ABCDEFGHIJKLM", u"ABCDEFGHIJKL"}};
  for (const auto& c : cases) {
    char16_t field[13];
    // Filled with a visible character so that a missing terminator could not pass unnoticed as a
    // leftover zero. The 13 units hold 12 characters and the terminator, so the M of the last case
    // is dropped.
    for (char16_t& unit : field) unit = u'#';
    CopyWText13(field, c.text);
    EXPECT_EQ(std::u16string(field), c.copied);
  }
}

}  // namespace
