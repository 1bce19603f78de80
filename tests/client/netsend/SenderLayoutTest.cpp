/*
 * Compares the bytes of the game requests with layouts written out by hand. Each sender function
 * runs inside SentBy, which lets the loopback game server receive the message and returns what it
 * logged; the expected side is built with WireBytes. Fields that no argument supplies come from
 * the fixture's hooks and test clock, so these must be set before the call. The first test takes
 * the plain requests from a table, the second those whose answer handle is checked, and the third
 * the ones of variable content.
 */
#include <gtest/gtest.h>

#include <string>

#include "CGameNetClToGs.h"
#include "NetRequestSenders.h"
#include "SenderFixture.h"

namespace {

using namespace sendtest;
using nettest::WireBytes;

class SenderLayout : public SenderFixture {};

// One row of the table: a call that sends a single request with fixed arguments, and the full
// message it must produce, padding included.
struct Case {
  const char* name;
  std::function<bool()> send;
  WireBytes expected;
};

// Requests that name the own player at 12 as {own id, own word} or {own word,
// own id}.
WireBytes IdWord(uint16_t type, uint16_t size) {
  // The head takes bytes 0 to 11. The id at 12 and the word at 20 fill the message up to 24, where
  // the caller appends the request's own fields. The own word is the m_dwFloorId of the own
  // player.
  WireBytes w;
  w.Head(0, type, size).At(12).U64(kOwnId).At(20).U32(kOwnWord);
  return w;
}
WireBytes WordId(uint16_t type, uint16_t size) {
  // The same two values in the other order, with the word at 12 and the id at 16. This also ends
  // at 24, so picking the wrong helper still gives the right length and shows only in these bytes.
  WireBytes w;
  w.Head(0, type, size).At(12).U32(kOwnWord).At(16).U64(kOwnId);
  return w;
}

TEST_F(SenderLayout, EveryFixedRequestAsItsTableLaysItOut) {
  // The handles are passed by address to the move and actor check requests, so they are declared
  // outside the table to outlive the calls.
  qvk::t_NNetMessangerHandle moveLink;
  qvk::t_NNetMessangerHandle checkLink;
  // The senders read these values from the hooks instead of taking arguments: 21 goes into request
  // 205, the skit numbers 10, 11 and 12 into 424, and the name Bob into the 283 request by target.
  hooks.m_dwReturnPoint = 21;
  hooks.m_bSkit = true;
  hooks.m_adwSkit[0] = 10;
  hooks.m_adwSkit[1] = 11;
  hooks.m_adwSkit[2] = 12;
  hooks.m_Known = {{0x66, u"Bob"}};
  // Four UTF-16 units, 8 bytes, in a name field of 64 bytes; the expected rows fill the other 56
  // with zeros.
  const std::u16string friendName = u"フレンド";
  // The five values land at 88 to 107 of request 208, followed by a zero word at 108. Without
  // values the whole 24 bytes from 88 are zero.
  const uint32_t values[5] = {1, 2, 3, 4, 5};
  // Most rows have a fixed size, but 78 depends on the name: 48 bytes without one, while "ab" adds
  // 4 bytes of text and a 2-byte terminator to make 54. An empty name adds no terminator. The size
  // is repeated at 12. Numbers differ between the fields of a row where possible, so that swapped
  // fields show.
  Case cases[] = {
      {"61 actor info", [] { return NetSendActorInfoReq(0x99); },
       WireBytes().Head(0, 61, 32).At(12).U64(kOwnId).At(20).U64(0x99).At(28).U32(kOwnWord)},
      {"66 move",
       [&] {
         // The two positions go out in the opposite order to the arguments: {10.25, 20.75} at 44
         // and {1.5, 2.5} at 52. The actor's -3 is written as 16 bits, giving 0xFFFD at 60, and
         // the last argument, 77, comes first in the message at 12.
         return NetSendMoveReq(t_NetMoveActor{0x55, 9, -3, 12, 2}, 1, true, {1.5f, 2.5f}, {10.25f, 20.75f}, 5,
                               &moveLink, 77);
       },
       WireBytes()
           .Head(0, 66, 68)
           .At(12)
           .U32(77)
           .At(16)
           .U32(kClock)
           .U64(kFileTime)
           .At(28)
           .U64(0x55)
           .At(36)
           .U32(9)
           .At(40)
           .U32(1)
           .At(44)
           .F32(10.25f)
           .F32(20.75f)
           .At(52)
           .F32(1.5f)
           .F32(2.5f)
           .At(60)
           .U16(0xFFFD)
           .At(62)
           .U16(12)
           .At(64)
           .U8(5)
           .U8(2)
           .U8(1)
           .U8(0)},
      {"71 direction", [] { return NetSendActorDir(0x66, 3); },
       WireBytes().Head(0, 71, 28).At(12).U64(0x66).At(20).U32(kOwnWord).At(24).U32(3)},
      {"73 motion", [] { return NetSendMotionReq(0x66, 9, 1); },
       WireBytes().Head(0, 73, 32).At(12).U64(0x66).At(20).U32(kOwnWord).At(24).U32(9).At(28).U8(1).Zeros(3)},
      {"75 balloon", [] { return NetSendBalloonReq(0x66, 4); },
       WireBytes().Head(0, 75, 28).At(12).U64(0x66).At(20).U32(kOwnWord).At(24).U32(4)},
      {"78 target with a name", [] { return NetSendTarget(1, 0x77, u"ab"); },
       WireBytes()
           .Head(0, 78, 54)
           .At(12)
           .U32(54)
           .At(16)
           .U64(kOwnId)
           .At(24)
           .U32(kOwnWord)
           .At(28)
           .U64(kBattleId)
           .At(36)
           .U64(0x77)
           .At(44)
           .U8(1)
           .Zeros(3)
           .At(48)
           .Text16(u"ab")
           .U16(0)},
      {"78 target without a name", [] { return NetSendTarget(0, 0x77, u""); },
       WireBytes()
           .Head(0, 78, 48)
           .At(12)
           .U32(48)
           .At(16)
           .U64(kOwnId)
           .At(24)
           .U32(kOwnWord)
           .At(28)
           .U64(kBattleId)
           .At(36)
           .U64(0x77)
           .At(44)
           .U8(0)
           .Zeros(3)},
      {"109 equipment", [] { return NetSendActorEquipReq(0x66, 1); },
       WordId(109, 36).At(24).U64(0x66).At(32).U8(1).Zeros(3)},
      {"168 battle input", [] { return NetSendBattleInput(9); },
       WireBytes()
           .Head(0, 168, 56)
           .At(12)
           .U32(kOwnWord)
           .At(16)
           .U64(kBattleId)
           .At(24)
           .U64(kOwnId)
           .At(32)
           .U32(9)
           .At(36)
           .U64(kTargetId)
           .At(44)
           .U32(kClock)
           .At(48)
           .U64(kFileTime)},
      {"174 battle item", [] { return NetSendBattleItemReq(3); },
       WordId(174, 36).At(24).U64(kBattleId).At(32).U32(3)},
      {"176 battle auto", [] { return NetSendBattleAuto(1); },
       WordId(176, 36).At(24).U64(kBattleId).At(32).U32(1)},
      {"198 actor check",
       [&] {
         // The last three arguments differ in width on the wire: the first is a 32-bit word at 40,
         // the other two are single bytes at 44 and 45, and two zero bytes fill the message up to
         // 48.
         return NetSendActorCheckReq(0x88, {5, 6}, &checkLink, 0, 1, 0);
       },
       IdWord(198, 48).At(24).U64(0x88).At(32).U32(5).U32(6).At(40).U32(0).At(44).U8(1).U8(0).Zeros(2)},
      {"200 player action", [] { return NetSendPlayerAction(0x99, 12, 3, 4); },
       WireBytes()
           .Head(0, 200, 44)
           .At(12)
           .U32(3)
           .At(16)
           .U64(kOwnId)
           .At(24)
           .U32(kOwnWord)
           .At(28)
           .U64(0x99)
           .At(36)
           .U32(12)
           .At(40)
           .U32(4)},
      {"205 return home", [] { return NetSendReturnHome(); },
       WireBytes().Head(0, 205, 28).At(12).U32(21).At(16).U64(kOwnId).At(24).U32(kOwnWord)},
      {"208 event end", [&] { return NetSendEventEnd("ev_start", values); },
       IdWord(208, 112)
           .At(24)
           .Text8("ev_start")
           .Zeros(56)
           .At(88)
           .U32(1)
           .U32(2)
           .U32(3)
           .U32(4)
           .U32(5)
           .At(108)
           .U32(0)},
      {"208 event end without values", [] { return NetSendEventEnd("e"); },
       IdWord(208, 112).At(24).Text8("e").Zeros(63).At(88).Zeros(24)},
      {"213 select answer", [] { return NetSendSelectAnswer(1, 2, 3); },
       IdWord(213, 36).At(24).U32(1).U32(2).U32(3)},
      {"235 follow", [] { return NetSendFollowReq(0x99, true); },
       WordId(235, 36).At(24).U64(0x99).At(32).U8(1).Zeros(3)},
      {"246 actor detail", [] { return NetSendActorDetailReq(0x66, 0x1234); },
       IdWord(246, 36).At(24).U64(0x66).At(32).U16(0x1234).Zeros(2)},
      {"264 relief", [] { return NetSendReliefReq(); }, IdWord(264, 32).At(24).U64(kBattleId)},
      {"265 support battle", [] { return NetSendSupportBattle(0xABC); }, IdWord(265, 32).At(24).U64(0xABC)},
      {"283 friend add", [&] { return NetSendFriendAdd(5, friendName); },
       WordId(283, 108).At(24).U32(1).U32(5).U32(0).At(36).U64(0).At(44).Text16(friendName).Zeros(64 - 8)},
      {"283 second add", [&] { return NetSendFriendOp2(6, friendName); },
       WordId(283, 108).At(24).U32(2).U32(6).U32(0).At(36).U64(0).At(44).Text16(friendName).Zeros(64 - 8)},
      {"283 by target", [] { return NetSendFriendOp3(0x66); },
       WordId(283, 108).At(24).U32(3).U32(0).U32(0).At(36).U64(0x66).At(44).Text16(u"Bob").Zeros(64 - 6)},
      {"283 answer to a request", [] { return NetSendFriendOp5(0x77, 9); },
       WordId(283, 108).At(24).U32(5).U32(0).U32(9).At(36).U64(0x77).At(44).Text16(u"ジョン").Zeros(64 - 6)},
      {"287 show flag", [] { return NetSendShowFlag(2, 1); }, WordId(287, 32).At(24).U32(2).U32(1)},
      {"293 battle option", [] { return NetSendBattleOption(7, 8, 9, 1, 0x0203); },
       WordId(293, 44).At(24).U64(kBattleId).At(32).U8(7).U8(1).U16(0x0203).At(36).U32(8).U32(9)},
      {"305 logout", [] { return NetSendLogoutReq(1); }, IdWord(305, 28).At(24).U32(1)},
      {"311 help trigger, first form", [] { return NetSendHelpTrigger1(4, 5, 6); },
       WireBytes().Head(0, 311, 40).At(12).U64(kOwnId).At(20).U32(4).U32(1).U32(5).U32(6).U32(0)},
      {"311 help trigger, second form", [] { return NetSendHelpTrigger2(4, 7); },
       WireBytes().Head(0, 311, 40).At(12).U64(kOwnId).At(20).U32(4).U32(2).U32(0xFFFFFFFFu).U32(0).U32(7)},
      {"317 option", [] { return NetSendOptionSet(true); }, WordId(317, 28).At(24).U8(1).Zeros(3)},
      {"356 actor name", [] { return NetSendActorNameReq(t_NetActorRef{0x42, 0x43, 0x44}); },
       WireBytes().Head(0, 356, 28).At(12).U32(0x42).At(16).U32(0x43).At(20).U64(0x44)},
      {"420 chat mode", [] { return NetSendChatMode(6); }, WordId(420, 28).At(24).U32(6)},
      {"424 skit end", [] { return NetSendSkitEnd(); }, WordId(424, 36).At(24).U32(10).U32(11).U32(12)},
      {"432 title", [] { return NetSendCharaTitleReq(0x66, 2); },
       IdWord(432, 36).At(24).U64(0x66).At(32).U16(2).Zeros(2)},
  };
  for (Case& c : cases) {
    bool result = false;
    // The result is set inside the lambda because SentBy returns the logged messages, not the
    // sender's answer. SentBy skips types below 51, so the engine's own traffic does not disturb
    // the count.
    const auto sent = SentBy([&] { result = c.send(); });
    EXPECT_TRUE(result) << c.name;
    // Stops the test here on a wrong count, since sent[0] below does not exist when nothing was
    // sent.
    ASSERT_EQ(1u, sent.size()) << c.name;
    // Compares whole vectors, so a wrong length or a padding byte that is not zero fails as well.
    EXPECT_EQ(c.expected.bytes, sent[0]) << c.name;
  }
}

TEST_F(SenderLayout, TheMessengerRequestsOfTheOwnCharacter) {
  hooks.m_bPlayStatePending = true;
  // NetSendPlayState takes no arguments; this 4 is what must appear at 24.
  hooks.m_dwPlayState = 4;
  // The loopback server answers (172) while the exchange settles, so the
  // wait is seen right after the send.
  auto sent = SentBy([&] {
    NetSendPlayState();
    EXPECT_NE(nullptr, hooks.m_PlayStateLink.GetPtr()) << "the request waits for its answer";
  });
  ASSERT_EQ(1u, sent.size());
  EXPECT_EQ(WordId(171, 28).At(24).U32(4).bytes, sent[0]);
  // The loopback server's battle answers 159 too.
  sent = SentBy([&] {
    NetSendBattleCommand();
    EXPECT_NE(nullptr, hooks.m_BattleCommandLink.GetPtr()) << "the request waits for its answer";
  });
  ASSERT_EQ(1u, sent.size());
  EXPECT_EQ(IdWord(159, 32).At(24).U64(kBattleId).bytes, sent[0]);
  // Here the caller owns the handle, while the two requests above use handles kept in the hooks.
  // It is checked after the exchange has settled, so the link must still be held then.
  qvk::t_NNetMessangerHandle movieEnd;
  sent = SentBy([&] { EXPECT_TRUE(NetSendMovieEndReq(0x31, &movieEnd)); });
  ASSERT_EQ(1u, sent.size());
  EXPECT_EQ(WordId(342, 28).At(24).U32(0x31).bytes, sent[0]);
  EXPECT_NE(nullptr, movieEnd.GetPtr());
}

TEST_F(SenderLayout, TheRequestsBuiltInTheRequestBuffer) {
  // The entry marked false is left out, so two of the three are sent. Each takes 4 + 4 + 64 = 72
  // bytes after the first 40, which makes 40 + 2 * 72 = 184.
  const std::vector<t_NetFriendMemo> list = {{1, 2, u"A", true}, {3, 4, u"B", false}, {5, 6, u"C", true}};
  auto sent = SentBy([&] { EXPECT_TRUE(NetSendFriendMemo(list)); });
  ASSERT_EQ(1u, sent.size());
  WireBytes memo;
  // The first argument of the head is 0x80 here and 0 in the other expected messages of these
  // tests. The size 184 stands in the head and again at 12.
  memo.Head(0x80, 285, 184).At(12).U32(184).At(16).U32(kOwnWord).At(20).U64(kOwnId).At(28).U64(kFileTime);
  // The word at 36 counts the entries sent, not those in the list. Each name takes 2 bytes of its
  // 64-byte field, so 62 zeros follow and the second entry starts at 40 + 72 = 112.
  memo.At(36).U32(2).At(40).U32(1).U32(2).Text16(u"A").Zeros(62).At(112).U32(5).U32(6).Text16(u"C").Zeros(62);
  EXPECT_EQ(memo.bytes, sent[0]) << "the entries with a memo, in list order, compressed when that pays";
  // Sending also stores the time it wrote at 28 in the hooks. The high half is widened to 64 bits
  // before the shift, which would otherwise lose it.
  EXPECT_EQ(kFileTime, hooks.m_LastMemo.dwLowDateTime | uint64_t{hooks.m_LastMemo.dwHighDateTime} << 32);

  sent = SentBy([] { EXPECT_TRUE(NetSendHelpWait()); });
  ASSERT_EQ(1u, sent.size());
  WireBytes help;
  // The 2 at 24 counts the name and value pairs that follow. They take 9 + 17 + 13 + 7 = 46 bytes
  // after the first 28, which gives the size 74.
  help.Head(0, 105, 74).At(12).U32(74).At(16).U64(kOwnId).At(24).U32(2);
  // Each string follows a 32-bit length that includes its closing zero: 5 for "mode", 13 for
  // "wait_counter". Nothing is padded, so later fields start at odd offsets and depend on the
  // lengths before them.
  help.U32(5).Text8("mode").U8(0).U32(13).Text8("wait_counter").U8(0);
  help.U32(9).Text8("textarea").U8(0).U32(3).U8(0x81).U8(0x7C).U8(0).At(74);
  EXPECT_EQ(help.bytes, sent[0]);
  EXPECT_EQ(1, context->m_pGameNet->m_byHelpRequested) << "the answer goes to the help page";
}

}  // namespace
