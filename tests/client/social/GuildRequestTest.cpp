// The circle requests: their bytes, the refusals by rank and state in the
// order the checks run, one request outstanding at a time, and the answers'
// lines.
#include "GuildFixture.h"

#include <layer/clock.h>

namespace {

using namespace guildtest;

// Checks the manager's outgoing circle requests byte by byte and the chat lines that refusals and
// answers produce. A test usually loads a circle with HoldCircle, giving the own rank, the other
// character's rank and optionally a state, then calls a request and compares the sent message with
// the common header plus a hand-written body. An action request stays outstanding until its own
// answer or the timeout, so tests that send several feed an answer in between. LinesOf isolates
// the lines of a single call.
class GuildRequestTest : public GuildFixture {
 protected:
  // The lines a call added.
  template <class F>
  std::vector<std::u16string> LinesOf(F f) {
    // Counting before the call keeps lines from earlier steps out of the result.
    const size_t n = Lines().size();
    f();
    return LinesSince(n);
  }
};

TEST_F(GuildRequestTest, InfoRequestIsSentOncePerCircleUntilAnswered) {
  EXPECT_TRUE(guilds->RequestInfo(kCircle));
  std::vector<uint8_t> expected = Common();
  // The body is just the circle id, 42, as a little-endian 32-bit word.
  Append(expected, {42, 0, 0, 0});
  EXPECT_EQ(OnlySent(384), expected);
  EXPECT_EQ(guilds->GetRequestKind(), CGuildManagerCl::kReqInfo);
  EXPECT_FALSE(guilds->RequestInfo(kCircle)) << "pending";
  EXPECT_FALSE(guilds->RequestInfo(0));
  Deliver(InfoRes(0, 0, kCircle, RecordRun()));
  EXPECT_TRUE(guilds->IsIdle());
  EXPECT_FALSE(guilds->IsPending(kCircle));
}

TEST_F(GuildRequestTest, CreateCarriesTheCardKeyAndACutName) {
  EXPECT_TRUE(guilds->RequestCreate(kCardKey, u"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"));
  std::vector<uint8_t> expected = Common();
  // The card key goes out as four little-endian words ahead of the name.
  Append(expected, {0x11, 0, 0, 0, 0x22, 0, 0, 0, 0x33, 0, 0, 0, 0x44, 0, 0, 0});
  // The 36 characters passed in are cut to 31: 26 letters and the digits 0 to 4. With the
  // terminator the name fills 32 units, or 64 bytes.
  const std::u16string cut = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ01234";
  for (char16_t c : cut) Append(expected, {static_cast<uint8_t>(c), 0});
  Append(expected, {0, 0});
  EXPECT_EQ(OnlySent(379), expected) << "31 characters and the terminator";
  EXPECT_EQ(guilds->GetRequestKind(), CGuildManagerCl::kReqCreate);
  EXPECT_TRUE(guilds->RequestCreate(kCardKey, u"x")) << "no check of the outstanding request";
  EXPECT_EQ(guilds->GetRequestKind(), CGuildManagerCl::kReqCreate);
}

TEST_F(GuildRequestTest, DissolveOnlyByALeaderAlone) {
  HoldCircle(2, 0);
  EXPECT_EQ(LinesOf([&] { EXPECT_FALSE(guilds->RequestDisband()); }),
            std::vector<std::u16string>{u"自分以外の会員がいるため解散できません。"});
  HoldCircle(2, 3);
  EXPECT_TRUE(guilds->RequestDisband()) << "an expelled member does not count";
  std::vector<uint8_t> expected = Common();
  Append(expected, {42, 0, 0, 0});
  EXPECT_EQ(OnlySent(381), expected);
  // The temporary message lives until the end of the full statement, so its data pointer stays
  // valid during the call. The size is repeated as a literal because the temporary has no name to
  // ask.
  guilds->OnOwnerMessage(ENetOwnerMsg::GuildDisbandRes,
                         ServerMessage(382, 40).U32(12, 0).U32(24, kCircle).Text(28, u"白猫").Data(), 40);
  // The name comes from the answer, 白猫, not from the held circle, which is called 白猫団.
  EXPECT_EQ(Lines().back(), u"サークル: 白猫 を解散しました。");
  EXPECT_TRUE(guilds->IsIdle());
}

TEST_F(GuildRequestTest, WhatEachRankMayDo) {
  const uint64_t kSub = kMateId;
  // The disband column is false even for the leader, because the other character is still a member
  // in each of these circles.
  const struct {
    uint32_t ownRank;
    bool disband, cards, kick, leader, rights;
  } cases[] = {
      {0, false, false, false, false, false},
      {1, false, true, true, false, false},
      {2, false, true, true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ownRank);
    // The other character must hold rank 1 here: leadership passes only to a sub-leader, so with
    // rank 0 the leader's own row would be refused too.
    HoldCircle(c.ownRank, 1);
    EXPECT_EQ(guilds->RequestDisband(), c.disband);
    EXPECT_EQ(guilds->RequestCard(kCardKey, kCircle, 1, false), c.cards);
    EXPECT_EQ(guilds->RequestKick({kSub}, false), c.kick);
    EXPECT_EQ(guilds->RequestLeader(kSub, false), c.leader);
    // A false last argument runs the checks without sending, so no request becomes outstanding and
    // the next call is not blocked.
    EXPECT_TRUE(guilds->IsIdle()) << "nothing was sent";
  }
  HoldCircle(1, 0);
  EXPECT_EQ(LinesOf([&] { guilds->RequestRights({{kSub, 1}}); }),
            std::vector<std::u16string>{u"リーダー以外は権限を切替できません。"});
  // The refusal line appears even when the call is only a check and would not send.
  EXPECT_EQ(LinesOf([&] { guilds->RequestLeader(kSub, false); }),
            std::vector<std::u16string>{u"リーダー以外は交代できません。"});
  HoldCircle(0, 0);
  EXPECT_EQ(LinesOf([&] { guilds->RequestKick({kSub}, true); }),
            std::vector<std::u16string>{u"リーダーとサブリーダー以外は除名できません。"});
  EXPECT_TRUE(Sent(390).empty());
}

TEST_F(GuildRequestTest, TheSharedChecksInTheirOrder) {
  // No card worn.
  own->m_pEquipment->DeleteByKey(kCardKey);
  EXPECT_EQ(LinesOf([&] { EXPECT_FALSE(guilds->RequestDisband()); }),
            std::vector<std::u16string>{u"サークル会員証を装備してください。"});
  EXPECT_TRUE(LinesOf([&] { EXPECT_FALSE(guilds->RequestKick({}, true)); }).empty()) << "empty list before the card";
  // A blank card.
  own->m_pEquipment->Put(16, Card(kCardKey, 0), true);
  // A card whose circle id is 0 counts as blank. Dissolving reports it with a line, while handing
  // over the leadership below is refused without one.
  EXPECT_EQ(LinesOf([&] { guilds->RequestDisband(); }),
            std::vector<std::u16string>{u"おかしなギルド会員証を装備しています。"});
  EXPECT_TRUE(LinesOf([&] { guilds->RequestLeader(kMateId, true); }).empty());
  // Data not held: asked for once.
  own->m_pEquipment->Put(16, Card(kCardKey, kCircle), true);
  EXPECT_FALSE(guilds->RequestLeader(kMateId, true));
  // The count covers the whole test, so the earlier refusals for a missing or blank card asked for
  // no data.
  EXPECT_EQ(Sent(384).size(), 1u);
  // The delivered record lists only the other character, so the data is now held but the own
  // character is not found in it.
  Deliver(InfoRes(0, 1, kCircle, RecordRun().Head(kCircle, u"c").Member(kMateId, 2).End().Stop()));
  EXPECT_EQ(LinesOf([&] { guilds->RequestDisband(); }),
            std::vector<std::u16string>{u"このサークルの会員ではありません。"});
  // Dissolved state refuses silently.
  HoldCircle(2, 1, 1);
  // The other character is still a member with rank 1, which would normally give the line about
  // remaining members. No line at all shows that the state is tested before that.
  EXPECT_TRUE(LinesOf([&] { EXPECT_FALSE(guilds->RequestDisband()); }).empty());
}

TEST_F(GuildRequestTest, CardsAreIssuedFromTheBagCardWhenTheBagHasRoom) {
  HoldCircle(1, 0);
  const t_ItemKey bagKey{{7, 0, 0, 0}};
  own->m_pItems->Insert(-1, Card(bagKey, kCircle));
  EXPECT_FALSE(guilds->RequestCard(t_ItemKey{{8, 0, 0, 0}}, kCircle, 1, true)) << "no such card";
  // The bag already holds the one card, so a limit of 1 makes it full; raising the limit to 2
  // below leaves one free place.
  own->m_pItems->m_nLimit = 1;
  EXPECT_EQ(LinesOf([&] { EXPECT_FALSE(guilds->RequestCard(bagKey, kCircle, 3, true)); }),
            std::vector<std::u16string>{u"持ち物がいっぱいです"});
  EXPECT_TRUE(guilds->RequestCard(bagKey, kCircle, 3, false)) << "the bag is tested only with send";
  own->m_pItems->m_nLimit = 2;
  EXPECT_TRUE(guilds->RequestCard(bagKey, kCircle, 3, true));
  std::vector<uint8_t> expected = Common();
  // Circle id, the 16 bytes of the bag card's key, then the third argument, 3: 24 bytes in all.
  // OnlySent also proves that the check without send produced no message.
  Append(expected, {42, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0});
  EXPECT_EQ(OnlySent(386), expected);
  EXPECT_EQ(guilds->GetRequestKind(), CGuildManagerCl::kReqCard);
}

TEST_F(GuildRequestTest, ExpelAndLeaderMessages) {
  HoldCircle(2, 1);
  EXPECT_FALSE(guilds->RequestLeader(kOwnId, true)) << "not to oneself";
  EXPECT_TRUE(guilds->RequestKick({kMateId, 0x0102030405060708ull}, true));
  std::vector<uint8_t> kick = Common();
  // Circle id, a count of 2, then each id as 64 bits with the low byte first, so
  // 0x0102030405060708 reads 8 down to 1.
  Append(kick, {42, 0, 0, 0, 2, 0, 0, 0, 0x02, 0, 0, 0, 1, 0, 0, 0xC0, 8, 7, 6, 5, 4, 3, 2, 1});
  EXPECT_EQ(OnlySent(390), kick);
  // The answer releases the outstanding expulsion; without it the leader request below would be
  // turned away as too early.
  guilds->OnOwnerMessage(ENetOwnerMsg::GuildKickRes, ServerMessage(391, 16).Data(), 16);
  EXPECT_TRUE(guilds->RequestLeader(kMateId, true));
  std::vector<uint8_t> leader = Common();
  Append(leader, {42, 0, 0, 0, 0x02, 0, 0, 0, 1, 0, 0, 0xC0});
  EXPECT_EQ(OnlySent(392), leader);
  HoldCircle(2, 0);
  // Releasing the leader request first leaves the target's rank of 0 as the reason for the
  // refusal.
  guilds->OnOwnerMessage(ENetOwnerMsg::GuildLeaderRes, ServerMessage(393, 12).Data(), 12);
  EXPECT_EQ(LinesOf([&] { EXPECT_FALSE(guilds->RequestLeader(kMateId, true)); }),
            std::vector<std::u16string>{u"対象がサブリーダーではないので交代できません。"});
}

TEST_F(GuildRequestTest, RightsSwitchAndDropUnknownIdsInOrder) {
  constexpr uint64_t kThird = 0xC000000100000009ull;
  RecordRun run;
  run.Head(kCircle, u"c").Member(kOwnId, 2).Member(kMateId, 1).Member(kThird, 0).End().Stop();
  Deliver(InfoRes(0, 1, kCircle, run));
  EXPECT_FALSE(guilds->RequestRights({{99, 1}})) << "no member left";
  // The value 0xFFFFFFFF asks for a switch: the third character goes from 0 to 1 and the other one
  // from 1 to 0. Id 99 is no member and is dropped, so the count sent is 2 and the remaining
  // entries keep the caller's order.
  EXPECT_TRUE(guilds->RequestRights({{kThird, 0xFFFFFFFF}, {99, 1}, {kMateId, 0xFFFFFFFF}}));
  std::vector<uint8_t> expected = Common();
  Append(expected, {42, 0, 0, 0, 2, 0, 0, 0});
  // Each entry takes 12 bytes: the 64-bit id and the new rank already worked out, not the switch
  // value.
  Append(expected, {0x09, 0, 0, 0, 1, 0, 0, 0xC0, 1, 0, 0, 0});
  Append(expected, {0x02, 0, 0, 0, 1, 0, 0, 0xC0, 0, 0, 0, 0});
  EXPECT_EQ(OnlySent(394), expected);
}

TEST_F(GuildRequestTest, OneActionAtATimeUntilAnsweredOrFiveMinutesPass) {
  HoldCircle(2, 1);
  EXPECT_TRUE(guilds->RequestKick({kMateId}, true));
  EXPECT_EQ(LinesOf([&] { EXPECT_FALSE(guilds->RequestKick({kMateId}, true)); }),
            std::vector<std::u16string>{u"少し時間をおいて実行してください"});
  // Another kind's answer does not release it; a data answer neither.
  guilds->OnOwnerMessage(ENetOwnerMsg::GuildRightsRes, ServerMessage(395, 12).Data(), 12);
  Deliver(InfoRes(0, 0, 77, RecordRun()));
  EXPECT_EQ(guilds->GetRequestKind(), CGuildManagerCl::kReqKick);
  // The limit is exclusive: at exactly 300000 ms the request still stands, and one millisecond
  // more lets Update drop it.
  layer::AdvanceTestClock(300000);
  guilds->Update();
  EXPECT_FALSE(guilds->IsIdle());
  layer::AdvanceTestClock(1);
  guilds->Update();
  EXPECT_TRUE(guilds->IsIdle());
}

TEST_F(GuildRequestTest, AnswerLines) {
  // An empty list means the answer must stay silent. The card answer with result 0 is among them
  // because no circle is held during the loop, so there is no name to print; the same answer gives
  // a line once HoldCircle has run below.
  const struct {
    ENetOwnerMsg owner;
    uint16_t type;
    uint32_t result;
    std::vector<std::u16string> lines;
  } cases[] = {
      {ENetOwnerMsg::GuildCreateRes, 380, 0, {u"サークル: 白猫 を設立しました！"}},
      {ENetOwnerMsg::GuildCreateRes, 380, 7, {u"その名前は使用できません。"}},
      {ENetOwnerMsg::GuildCreateRes, 380, 12, {}},
      {ENetOwnerMsg::GuildCreateRes, 380, 3, {u"サークルを設立できませんでした。"}},
      {ENetOwnerMsg::GuildDisbandRes, 382, 5, {u"サークル: 白猫 を解散できませんでした。"}},
      {ENetOwnerMsg::GuildCardRes, 387, 1, {u"買い物中は会員証を発行できません。"}},
      {ENetOwnerMsg::GuildCardRes, 387, 8, {u"このサークルは解散しています。"}},
      {ENetOwnerMsg::GuildCardRes, 387, 9, {u"会員証を発行できませんでした。"}},
      {ENetOwnerMsg::GuildCardRes, 387, 0, {}},
      {ENetOwnerMsg::GuildKickRes, 391, 22, {}},
      {ENetOwnerMsg::GuildKickRes, 391, 8, {u"このサークルは解散されました。"}},
      {ENetOwnerMsg::GuildKickRes, 391, 17, {u"権限がないので除名できません。"}},
      {ENetOwnerMsg::GuildKickRes, 391, 4, {u"除名できませんでした。"}},
  };
  for (const auto& c : cases) {
    // Type and result share one trace number: 38007 is message 380 with result 7.
    SCOPED_TRACE(c.type * 100 + c.result);
    ServerMessage msg(c.type, 60);
    msg.U32(12, c.result).U32(24, kCircle);
    // The dissolve answer has its name at offset 28, directly after the circle id at 24; the
    // others are filled with the id at 32 and the name at 40.
    if (c.type == 382)
      msg.Text(28, u"白猫");
    else
      msg.U32(32, kCircle).Text(40, u"白猫");
    EXPECT_EQ(LinesOf([&] { guilds->OnOwnerMessage(c.owner, msg.Data(), msg.Size()); }), c.lines);
  }
  HoldCircle(2, 0);
  ServerMessage issued(387, 36);
  issued.U32(32, kCircle);
  EXPECT_EQ(LinesOf([&] { guilds->OnOwnerMessage(ENetOwnerMsg::GuildCardRes, issued.Data(), issued.Size()); }),
            std::vector<std::u16string>{u"サークル: 白猫団 の会員証を発行しました。"});
  ServerMessage noRight(387, 36);
  noRight.U32(12, 17).U32(32, kCircle);
  EXPECT_EQ(LinesOf([&] { guilds->OnOwnerMessage(ENetOwnerMsg::GuildCardRes, noRight.Data(), noRight.Size()); }),
            std::vector<std::u16string>{u"権限がないので会員証を発行できません。"});
  EXPECT_EQ(Sent(384).size(), 1u) << "the data is asked for again";
}

TEST_F(GuildRequestTest, ServerTextsAreShownAsTheyStand) {
  // The word at offset 12 stays 0, which keeps the text hidden and makes the function return
  // false.
  ServerMessage off(385, 40);
  off.Text(16, u"hidden");
  EXPECT_TRUE(LinesOf([&] { EXPECT_FALSE(ShowGuildMessage(off.Data(), off.Size())); }).empty());
  ServerMessage on(385, 40);
  // The percent signs must come out unchanged, which shows that the server's text is not used as a
  // format string.
  on.U32(12, 1).Text(16, u"%d%sおしらせ");
  EXPECT_EQ(LinesOf([&] { guilds->OnOwnerMessage(ENetOwnerMsg::GuildMessage, on.Data(), on.Size()); }),
            std::vector<std::u16string>{u"%d%sおしらせ"});
  // Twenty bytes leave room for exactly two characters from offset 16 and none for a terminator,
  // so reading has to stop at the end of the message.
  ServerMessage unterminated(385, 20);
  unterminated.U32(12, 1).Text(16, u"ab");
  EXPECT_EQ(LinesOf([&] { ShowGuildMessage(unterminated.Data(), unterminated.Size()); }),
            std::vector<std::u16string>{u"ab"});
}

}  // namespace
