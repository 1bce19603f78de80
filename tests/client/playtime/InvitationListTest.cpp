// Battle invitations: the box and the answer's bytes, the 60-second time-out,
// one box at a time, cancelling a battle's invitations, answers without a
// link, the outcome lines of both sides, and messages cut short.
#include "CInvitationList.h"

#include "CGWChatWndManager.h"
#include "CGWUIManager.h"
#include "InvitationMessages.h"
#include "PlayContextFixture.h"

#include <layer/clock.h>

namespace {

using namespace zorvtest;

// The two ids also differ in their low half, so an answer with inviter and invitee swapped fails
// the byte comparison.
constexpr uint64_t kOwnId = 0x1000000000000001ull, kOtherId = 0x2000000000000002ull;

// The answer written by hand from the table of message 452.
std::string AnswerBytes(uint32_t word, uint64_t battle, uint64_t inviter, uint64_t invitee, uint32_t kind,
                        uint32_t id, int32_t answer) {
  // Bytes 0 and 9 to 11 are not written below, so a matching answer must carry zeros there.
  std::string m(52, '\0');
  // Writes the lowest byte first: 452 is 0x01C4, so m[1] becomes C4 and m[2] becomes 01.
  auto put = [&](size_t at, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) m[at + i] = static_cast<char>(value >> (8 * i));
  };
  put(1, 452, 2);
  put(3, 52, 2);
  put(5, 0xFFFFFFFF, 4);
  put(12, word, 4);
  put(16, battle, 8);
  put(24, inviter, 8);
  put(32, invitee, 8);
  put(40, kind, 4);
  put(44, id, 4);
  // A negative answer goes out in two's complement: -2 becomes FE FF FF FF.
  put(48, static_cast<uint32_t>(answer), 4);
  return m;
}

// Drives a CInvitationList with built messages and a hand-moved clock, and records what it sends
// and which boxes it opens or closes. Entries advance when a test calls Poll. A player closing the
// box is played in two steps: Answer for the list, then boxOpen = false for the links.
class InvitationList : public PlayContextFixture {
 protected:
  // Each outcome format prints its own number, so a chat line shows both which message was picked
  // and the order of its arguments.
  InvitationList()
      : PlayContextFixture({{9600, u"%s: %s?"},
                            {9601, u"招待"},
                            {9700, u"[9700 %s %s]"},
                            {9701, u"[9701 %s %s]"},
                            {9702, u"[9702 %s %s]"},
                            {9703, u"[9703 %s %s]"},
                            {9704, u"[9704 %s %s %s]"},
                            {9705, u"[9705 %s %s]"},
                            {9706, u"[9706 %s %s %s]"},
                            {9707, u"[9707 %s %s]"}}) {}
  void SetUp() override {
    PlayContextFixture::SetUp();
    layer::UseTestClock(true);
    layer::SetTestClock(7000000);
    list = std::make_unique<CInvitationList>();
    list->SetLinks(Links());
  }
  void TearDown() override {
    // The list's destructor still answers open invitations through links that write to this
    // fixture. It must run here, because list is declared before sent and boxes and would
    // otherwise be destroyed after them.
    list.reset();
    layer::UseTestClock(false);
    PlayContextFixture::TearDown();
  }
  // Links that record what is sent and the box's state.
  t_InvitationLinks Links() {
    t_InvitationLinks links;
    links.SendToServer = [this](const uint8_t* m) {
      // The callback gets a pointer without a size, so the length is taken from bytes 3 and 4 of
      // the message itself, 52 for an answer.
      sent.emplace_back(reinterpret_cast<const char*>(m), m[3] | m[4] << 8);
      return true;
    };
    links.ShowBox = [this](bool open, uint32_t id, const std::u16string& title, const std::u16string& text) {
      // Closes are logged too, with the id they name; title and text keep the values of the last
      // opened box.
      boxes.push_back((open ? "open " : "close ") + std::to_string(id));
      if (open) {
        boxTitle = title;
        boxText = text;
      }
      boxOpen = open;
    };
    links.IsBoxOpen = [this] { return boxOpen; };
    // The id is filled in even when false is returned, so a list that ignored the return value
    // would take kOwnId as valid and fail the test without an own actor.
    links.GetOwnActorId = [this](uint64_t* id) {
      *id = kOwnId;
      return hasOwnActor;
    };
    return links;
  }
  static InviteFields Invite(uint32_t id, uint64_t battle = 0x0102030405060708ull) {
    InviteFields f;
    // Word, battle, ids and kind come back in the answer, so the values here and in Answer below
    // must change together.
    f.word = 0x11223344;
    f.battleId = battle;
    f.inviterId = kOtherId;
    f.inviteeId = kOwnId;
    f.kind = 1;
    f.id = id;
    f.text1 = u"アリス";
    f.text2 = u"ボブ";
    f.text3 = u"森の戦い";
    return f;
  }
  bool Arrive(const InviteFields& f) {
    // The message dies when this returns, while the box opens in a later Poll, so the texts it
    // shows must have been copied by then.
    const std::string m = BuildInviteArrive(f);
    return list->OnInvite(reinterpret_cast<const uint8_t*>(m.data()), uint32_t(m.size()));
  }
  bool Result(const InviteFields& f) {
    const std::string m = BuildInviteResult(f);
    return list->OnResult(reinterpret_cast<const uint8_t*>(m.data()), uint32_t(m.size()));
  }
  std::vector<std::u16string> Lines() const {
    // The history is not cleared between calls, so a test compares all lines since its start.
    std::vector<std::u16string> out;
    for (const auto& line : context->m_pUIManager->GetChatManager()->GetHistory())
      out.push_back(line.strText);
    return out;
  }
  std::string Answer(uint32_t id, int32_t answer, uint64_t battle = 0x0102030405060708ull) {
    return AnswerBytes(0x11223344, battle, kOtherId, kOwnId, 1, id, answer);
  }

  std::unique_ptr<CInvitationList> list;
  std::vector<std::string> sent;
  std::vector<std::string> boxes;
  std::u16string boxTitle, boxText;
  bool boxOpen = false;
  bool hasOwnActor = true;
};

TEST_F(InvitationList, TheBoxShowsTheInvitationAndItsAnswerGoesOnce) {
  ASSERT_TRUE(Arrive(Invite(77)));
  list->Poll();
  EXPECT_EQ(boxes, std::vector<std::string>{"open 77"});
  EXPECT_EQ(boxTitle, u"招待");
  EXPECT_EQ(boxText, u"アリス: 森の戦い?");
  list->Answer(77, 0);  // the box closed with button 1
  boxOpen = false;
  EXPECT_EQ(sent, std::vector<std::string>{Answer(77, 0)});
  // The answered entry is ignored here and removed by the next Poll, which logs no close because
  // the box is already shut.
  list->Answer(77, -1);  // a second close of the same box
  EXPECT_EQ(sent.size(), 1u);
  list->Poll();
  EXPECT_TRUE(list->GetEntries().empty());
  EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(InvitationList, UnansweredInvitationsTimeOutAfter60Seconds) {
  ASSERT_TRUE(Arrive(Invite(5)));
  list->Poll();
  // One millisecond short of the limit nothing happens; at exactly 60000 the invitation expires.
  layer::AdvanceTestClock(59999);
  list->Poll();
  EXPECT_TRUE(sent.empty());
  layer::AdvanceTestClock(1);
  list->Poll();
  EXPECT_EQ(sent, std::vector<std::string>{Answer(5, -2)});
  EXPECT_EQ(boxes, (std::vector<std::string>{"open 5", "close 5"}));
  // The poll that times out sends -2 and closes the box but keeps the entry, marked as answered;
  // the following poll removes it without sending again.
  ASSERT_EQ(list->GetEntries().size(), 1u);
  list->Poll();
  EXPECT_TRUE(list->GetEntries().empty());
  EXPECT_EQ(sent.size(), 1u);
}

TEST_F(InvitationList, OneBoxAtATime) {
  ASSERT_TRUE(Arrive(Invite(1)));
  ASSERT_TRUE(Arrive(Invite(2)));
  list->Poll();
  list->Poll();
  EXPECT_EQ(boxes, std::vector<std::string>{"open 1"});
  list->Answer(1, -1);  // closed another way
  // The second box waits for IsBoxOpen to turn false; answering the first is not enough in this
  // fixture, since Answer leaves the flag alone.
  boxOpen = false;
  list->Poll();  // the first goes and the second's box opens in the same poll
  EXPECT_EQ(boxes, (std::vector<std::string>{"open 1", "open 2"}));
  EXPECT_EQ(sent, std::vector<std::string>{Answer(1, -1)});
  ASSERT_EQ(list->GetEntries().size(), 1u);
  EXPECT_EQ(list->GetEntries().front().dwId, 2u);
}

TEST_F(InvitationList, LeavingABattleCancelsOnlyItsInvitations) {
  ASSERT_TRUE(Arrive(Invite(1, 50)));
  ASSERT_TRUE(Arrive(Invite(2, 60)));
  ASSERT_TRUE(Arrive(Invite(3, 50)));
  list->Poll();
  list->Cancel(50);
  EXPECT_EQ(sent, (std::vector<std::string>{Answer(1, -1, 50), Answer(3, -1, 50)}));
  // Cancel drops its entries at once, without a Poll, and asks for a close even for invitation 3,
  // whose box was never opened. ShowBox must therefore accept a close for an id that is not on
  // screen.
  EXPECT_EQ(boxes, (std::vector<std::string>{"open 1", "close 1", "close 3"}));
  ASSERT_EQ(list->GetEntries().size(), 1u);
  EXPECT_EQ(list->GetEntries().front().dwId, 2u);
  // Leaving play cancels everything left, as does the end of the list.
  ASSERT_TRUE(Arrive(Invite(4, 70)));
  // Battle id 0 matches every invitation, here those of battles 60 and 70.
  list->Cancel(0);
  EXPECT_TRUE(list->GetEntries().empty());
  ASSERT_TRUE(Arrive(Invite(8, 80)));
  list.reset();
  EXPECT_EQ(sent, (std::vector<std::string>{Answer(1, -1, 50), Answer(3, -1, 50), Answer(2, -1, 60),
                                            Answer(4, -1, 70), Answer(8, -1, 80)}));
}

TEST_F(InvitationList, WithoutALinkTheAnswerIsDroppedButTheInvitationGoes) {
  // This replaces the recording links from SetUp, so the time-out below has nowhere to send its
  // answer.
  list->SetLinks({});
  ASSERT_TRUE(Arrive(Invite(9)));
  list->Poll();
  layer::AdvanceTestClock(60000);
  list->Poll();
  // The entry counts as answered although nothing was sent; that mark is what lets the next poll
  // remove it.
  EXPECT_TRUE(list->GetEntries().front().bAnswered);
  list->Poll();
  EXPECT_TRUE(list->GetEntries().empty());
  EXPECT_TRUE(sent.empty());
}

TEST_F(InvitationList, OutcomesAreToldToEachSide) {
  ASSERT_TRUE(Arrive(Invite(4)));
  list->Poll();
  // {result, own side} -> line; the invitee's texts take text 1 and text 3,
  // the inviter's text 2 first.
  struct t_Case {
    int32_t result;
    bool ownIsInvitee;
    const char16_t* line;
  };
  // For the same result the invitee's message number is the inviter's plus one: -2 gives 9702 to
  // the inviter and 9703 to the invitee.
  const t_Case cases[] = {
      {0, true, u"[9705 アリス 森の戦い]"},       {-1, true, u"[9707 アリス 森の戦い]"},
      {-2, true, u"[9703 アリス 森の戦い]"},      {-3, true, u"[9701 アリス 森の戦い]"},
      {0, false, u"[9704 ボブ アリス 森の戦い]"}, {-1, false, u"[9706 ボブ アリス 森の戦い]"},
      {-2, false, u"[9702 ボブ 森の戦い]"},       {-3, false, u"[9700 ボブ 森の戦い]"},
  };
  std::vector<std::u16string> expected;
  for (const t_Case& c : cases) {
    InviteFields f = Invite(4);
    f.result = c.result;
    // Swapping the ids makes the own actor the inviter. The texts stay put, so the changed line
    // comes from the side alone.
    if (!c.ownIsInvitee) std::swap(f.inviterId, f.inviteeId);
    ASSERT_TRUE(Result(f));
    expected.push_back(c.line);
  }
  EXPECT_EQ(Lines(), expected);
  // The first result took the invitation and its box away.
  EXPECT_TRUE(list->GetEntries().empty());
  // The seven later results find no entry, yet each still writes its line, and none closes the box
  // a second time.
  EXPECT_EQ(boxes, (std::vector<std::string>{"open 4", "close 4"}));
  // Results outside -3..0 and results for others show nothing.
  for (int32_t result : {1, -4}) {
    InviteFields f = Invite(4);
    f.result = result;
    // An unknown result is still accepted as a well-formed message; it just adds no line.
    ASSERT_TRUE(Result(f));
  }
  InviteFields others = Invite(4);
  others.inviteeId = 0x3333;
  ASSERT_TRUE(Result(others));
  EXPECT_EQ(Lines().size(), expected.size());
  // A server text with format sequences is shown as it stands.
  InviteFields percent = Invite(12);
  percent.text1 = u"%s%n%x";
  ASSERT_TRUE(Result(percent));
  // Inserted text is not scanned for formats again, so the %s inside text 1 does not swallow text
  // 3. No invitation 12 ever arrived, and the line appears all the same.
  EXPECT_EQ(Lines().back(), u"[9705 %s%n%x 森の戦い]");
}

TEST_F(InvitationList, WithoutAnOwnActorAResultChangesNothing) {
  hasOwnActor = false;
  ASSERT_TRUE(Arrive(Invite(6)));
  ASSERT_TRUE(Result(Invite(6)));
  // Without an own id the side cannot be told, so the result leaves even the matching invitation
  // in place.
  EXPECT_EQ(list->GetEntries().size(), 1u);
  EXPECT_TRUE(Lines().empty());
}

TEST_F(InvitationList, MessagesCutShortAreRefusedAndTextsStayInside) {
  const std::string arrive = BuildInviteArrive(Invite(1));
  // The buffer itself is complete; the refusal rests on the length passed, one byte under the 176
  // that come before text 3.
  EXPECT_FALSE(list->OnInvite(reinterpret_cast<const uint8_t*>(arrive.data()), 175));
  const std::string result = BuildInviteResult(Invite(1));
  EXPECT_FALSE(list->OnResult(reinterpret_cast<const uint8_t*>(result.data()), 179));
  EXPECT_FALSE(list->OnInvite(nullptr, 500));
  EXPECT_TRUE(list->GetEntries().empty());
  // Texts of 32 units without their NUL, and a last text that runs to the end.
  InviteFields full = Invite(2);
  full.text1 = std::u16string(40, u'あ');
  full.text3 = u"終";
  std::string bytes = BuildInviteArrive(full);
  // Text 3 is one unit plus its NUL, so cutting two bytes leaves the character ending exactly at
  // the message's end.
  bytes.resize(bytes.size() - 2);  // no NUL behind text 3
  ASSERT_TRUE(list->OnInvite(reinterpret_cast<const uint8_t*>(bytes.data()), uint32_t(bytes.size())));
  bytes.resize(176 + 1);  // half a unit of text 3
  ASSERT_TRUE(list->OnInvite(reinterpret_cast<const uint8_t*>(bytes.data()), uint32_t(bytes.size())));
  // Both messages carry id 2 and both are kept: a repeated id is not merged.
  ASSERT_EQ(list->GetEntries().size(), 2u);
  // Of the 40 units given, 32 fit the field; reading stops there instead of running on into the
  // next text.
  EXPECT_EQ(list->GetEntries().front().strText1, std::u16string(32, u'あ'));
  EXPECT_EQ(list->GetEntries().front().strText3, u"終");
  EXPECT_EQ(list->GetEntries().back().strText3, u"");
}

}  // namespace
