/*
 * Checks under which conditions the client's request senders send at all, and what some of them
 * put on the wire. The tests set hook state from the shared fixture (own player, status flags,
 * actors around, a pending choice), run senders inside SentBy to collect the messages that go out,
 * and compare these with the return values; one test drives the timeout handler instead. Handles
 * and hook data carry state from call to call, so the order of calls within a test matters. The
 * refresh tests also move the test clock, because that request picks its actors by elapsed time.
 */
#include <gtest/gtest.h>

#include <Bas_GNStr.h>
#include <Net_CNetMessanger.h>

#include <algorithm>
#include <array>
#include <string>

#include "NetRequestSenders.h"
#include "SenderFixture.h"

namespace {

using namespace sendtest;
using nettest::WireBytes;

class SenderRules : public SenderFixture {};

TEST_F(SenderRules, WithoutOwnPlayerNothingIsSent) {
  hooks.m_bHasOwn = false;
  qvk::t_NNetMessangerHandle link;
  const std::pair<const char*, std::function<bool()>> senders[] = {
      {"61", [] { return NetSendActorInfoReq(1); }},
      {"66",
       [&] {
         return NetSendMoveReq({}, 0, false, {0, 0}, {0, 0}, 0, &link, 1);
       }},
      {"71", [] { return NetSendActorDir(1, 1); }},
      {"78", [] { return NetSendTarget(0, 1, u""); }},
      {"168", [] { return NetSendBattleInput(1); }},
      {"198",
       [&] {
         return NetSendActorCheckReq(1, {0, 0}, &link, 0, 0, 0);
       }},
      {"205", [] { return NetSendReturnHome(); }},
      {"208", [] { return NetSendEventEnd("e"); }},
      {"283", [] { return NetSendFriendOp5(1, 1); }},
      {"285",
       [] {
         return NetSendFriendMemo({{1, 2, u"A", true}});
       }},
      {"305", [] { return NetSendLogoutReq(0); }},
      {"424", [] { return NetSendSkitEnd(); }},
      {"105", [] { return NetSendHelpWait(); }},
  };
  for (const auto& [name, send] : senders) {
    // Starts as true, so the check below passes only if the sender ran and returned false.
    bool result = true;
    EXPECT_TRUE(SentBy([&] { result = send(); }).empty()) << name;
    EXPECT_FALSE(result) << name;
  }
  // No result of these two is looked at, so only the absence of a message shows that they stopped.
  EXPECT_TRUE(SentBy([] { NetSendPlayState(); }).empty());
  EXPECT_TRUE(SentBy([] { SendActorRefreshReq(1, true); }).empty());
  EXPECT_EQ(1u, SentBy([] {
                  EXPECT_TRUE(NetSendActorNameReq({1, 2, 3}));
                }).size())
      << "the name request needs only the started context";
}

TEST_F(SenderRules, NothingIsSentWhileTheContextIsNotStarted) {
  context->m_bStarted = false;
  EXPECT_FALSE(NetSendActorInfoReq(1));
  EXPECT_FALSE(NetSendActorNameReq({1, 2, 3}));
  context->m_bStarted = true;
  // The same two calls now give two messages, so it was the flag that held them back and not their
  // arguments.
  EXPECT_EQ(2u, SentBy([] {
                  NetSendActorInfoReq(1);
                  NetSendActorNameReq({1, 2, 3});
                }).size());
}

TEST_F(SenderRules, RequestsWithTheirOwnConditions) {
  qvk::t_NNetMessangerHandle link;
  // The successful call leaves link in use, so the next request with the same handle is refused
  // although only its last argument differs.
  ASSERT_EQ(1u, SentBy([&] {
                  EXPECT_TRUE(NetSendMoveReq({}, 0, false, {0, 0}, {0, 0}, 0, &link, 1));
                }).size());
  EXPECT_TRUE(SentBy([&] {
                EXPECT_FALSE(NetSendMoveReq({}, 0, false, {0, 0}, {0, 0}, 0, &link, 2));
              }).empty())
      << "a move request is outstanding";
  EXPECT_FALSE(NetSendMoveReq({}, 0, false, {0, 0}, {0, 0}, 0, nullptr, 2)) << "no handle";

  qvk::t_NNetMessangerHandle check;
  hooks.m_Own.m_dwStatusFlags = 1u << 5;
  EXPECT_TRUE(SentBy([&] {
                EXPECT_FALSE(NetSendActorCheckReq(1, {0, 0}, &check, 0, 1, 0));
              }).empty())
      << "status bit 5 blocks the check";
  // Sets every flag except bit 5 (0xFFFFFFDF), which shows that no other status bit blocks the
  // check.
  hooks.m_Own.m_dwStatusFlags = ~(1u << 5);
  EXPECT_EQ(1u, SentBy([&] { EXPECT_TRUE(NetSendActorCheckReq(1, {0, 0}, &check, 0, 1, 0)); }).size());
  // Arguments and flags are those of the call before; the handle, now in use, makes the
  // difference.
  EXPECT_TRUE(SentBy([&] { EXPECT_FALSE(NetSendActorCheckReq(1, {0, 0}, &check, 0, 1, 0)); }).empty());

  EXPECT_EQ(1u, SentBy([] { EXPECT_TRUE(NetSendReturnHome()); }).size());
  EXPECT_TRUE(SentBy([] { EXPECT_FALSE(NetSendReturnHome()); }).empty()) << "while one is outstanding";

  EXPECT_TRUE(SentBy([] { EXPECT_FALSE(NetSendFriendOp3(0x4242)); }).empty()) << "an id no actor has";
  EXPECT_TRUE(SentBy([] { EXPECT_FALSE(NetSendFriendOp3(0)); }).empty());
  EXPECT_TRUE(SentBy([] { EXPECT_FALSE(NetSendSkitEnd()); }).empty()) << "no skit manager";
  EXPECT_TRUE(SentBy([] { EXPECT_FALSE(NetSendFriendMemo({})); }).empty()) << "an empty friend list";

  // Each UTF-16 unit takes two bytes, so 31 units give 112 bytes and a 32nd gives 114. A field
  // added before the text would shorten the longest text that fits.
  const std::u16string longest(31, u'x');
  EXPECT_EQ(1u, SentBy([&] { EXPECT_TRUE(NetSendTarget(0, 1, longest)); }).size()) << "112 bytes fit";
  EXPECT_TRUE(SentBy([&] { EXPECT_FALSE(NetSendTarget(0, 1, longest + u"x")); }).empty()) << "114 do not";
}

TEST_F(SenderRules, APendingSelectionIsAnsweredOnceWithItsIdAndValue) {
  hooks.m_nChoiceId = 5;
  hooks.m_nChoiceValue = 9;
  const auto sent = SentBy([] { EXPECT_TRUE(AnswerPendingSelect()); });
  ASSERT_EQ(1u, sent.size());
  WireBytes expected;
  // The 36 bytes are the 12-byte head, the own id at 12, the own word at 20, the choice id 5 at
  // 24, its value 9 at 28 and a zero at 32.
  expected.Head(0, 213, 36).At(12).U64(kOwnId).U32(kOwnWord).At(24).U32(5).U32(9).U32(0);
  EXPECT_EQ(expected.bytes, sent[0]);
  // Answering resets the pair to id 0 and value -1; without that the second call would send the
  // same answer again.
  EXPECT_EQ(0, hooks.m_nChoiceId);
  EXPECT_EQ(-1, hooks.m_nChoiceValue);
  EXPECT_TRUE(SentBy([] { EXPECT_FALSE(AnswerPendingSelect()); }).empty()) << "nothing is open any more";
}

TEST_F(SenderRules, TheTimeOutHandlerActsByTheRequestsType) {
  // Type 66 raises neither an error nor a carry timeout, 171 raises game error 25, and 228 counts
  // one carry timeout.
  struct Case {
    uint16_t type;
    std::vector<int> errors;
    int carry;
  } cases[] = {{66, {}, 0}, {171, {25}, 0}, {228, {}, 1}};
  for (const Case& c : cases) {
    // The hooks gather results across calls, so without this reset the error 25 of type 171 would
    // still be there for type 228.
    hooks.m_GameErrors.clear();
    hooks.m_nCarryTimeouts = 0;
    WireBytes request;
    request.Head(0, c.type, 28).Zeros(16);
    OnMessangerTimeOutClToGs(-17, nullptr, 0, 4, request.bytes.data(), nullptr);
    EXPECT_EQ(c.errors, hooks.m_GameErrors) << c.type;
    EXPECT_EQ(c.carry, hooks.m_nCarryTimeouts) << c.type;
  }
  const std::string text = log.Text();
  for (const char16_t* line : {u"メッセンジャータイムアウト：パケットタイプ(66)",
                               u"メッセンジャータイムアウト：パケットタイプ(228)"})
    EXPECT_NE(std::string::npos, text.find(qvk::NToString(line)));
}

// The refresh request over actors {id, silent for, asked ago}.
class RefreshRequest : public SenderFixture {
 protected:
  // Turns ages into the absolute clock values that the hooks hold, all from one reading of the
  // clock, so equal ages give equal times. An asked age of 0 stays 0 and stands for never asked,
  // not for just now.
  void Around(const std::vector<std::array<uint32_t, 3>>& actors) {
    hooks.m_Around.clear();
    const uint32_t now = timeGetTime();
    for (const auto& [id, silent, asked] : actors)
      hooks.m_Around.push_back({id, now - silent, asked == 0 ? 0 : now - asked});
  }
  // The ids of the one request sent, or nothing.
  std::vector<uint64_t> AskedBy(bool force, size_t* size = nullptr, uint8_t* flag = nullptr) {
    // An empty result means either no request or a request without ids. The size tells them apart,
    // as it is written only when something was sent.
    const auto sent = SentBy([&] { SendActorRefreshReq(0x5150, force); });
    if (sent.empty()) return {};
    // The log also keeps earlier requests, so the search runs backwards to the newest message 62.
    // The ids come from its decoded fields, size and flag from the raw bytes.
    const loopback::t_ClientMessage& m =
        *std::find_if(servers.m_Game.m_Log.rbegin(), servers.m_Game.m_Log.rend(),
                      [](const auto& message) { return message.m_ushType == 62; });
    EXPECT_EQ("", m.m_Problem);
    if (size != nullptr) *size = sent[0].size();
    if (flag != nullptr) *flag = sent[0][0];
    std::vector<uint64_t> ids;
    for (const loopback::t_DecodedField& f : m.m_Fields)
      if (f.m_Name == "id") ids.push_back(f.m_qwValue);
    return ids;
  }
};

TEST_F(RefreshRequest, TheLayoutWithTwoIdsAndWithOne) {
  Around({{0x21, 200000, 0}, {0x22, 190000, 0}});
  const auto sent = SentBy([] { SendActorRefreshReq(0x5150, false); });
  ASSERT_EQ(1u, sent.size());
  WireBytes expected;
  // The fixed part is 52 bytes and ends with the id count at 48. Ids follow at 8 bytes each, so
  // two give 52 + 16 = 68 and one gives 60. Actor 0x21 comes first because it has been silent
  // longer.
  expected.Head(0x80, 62, 68).At(12).U32(68).At(16).U64(kOwnId).At(24).U64(0x5150).At(32).U32(kOwnWord);
  expected.At(36).U32(kClock).At(40).U64(kFileTime).At(48).U32(2).At(52).U64(0x21).U64(0x22);
  EXPECT_EQ(expected.bytes, sent[0]) << "two ids: 68 bytes, compressed";
  layer::AdvanceTestClock(60001);
  size_t size = 0;
  uint8_t flag = 0xFF;
  Around({{0x23, 190000, 0}});
  EXPECT_EQ(std::vector<uint64_t>{0x23}, AskedBy(false, &size, &flag));
  EXPECT_EQ(60u, size);
  EXPECT_EQ(0, flag) << "60 bytes are not compressed";
}

TEST_F(RefreshRequest, WithForceAtOnceAndWithoutIds) {
  // This actor is silent long enough for an unforced request, yet the forced one names nobody: 52
  // bytes are the fixed part alone.
  Around({{0x21, 200000, 0}});
  size_t size = 0;
  EXPECT_TRUE(AskedBy(true, &size).empty());
  EXPECT_EQ(52u, size);
  Around({});
  EXPECT_EQ(1u, SentBy([] { SendActorRefreshReq(1, true); }).size()) << "also with nobody around";
  EXPECT_TRUE(SentBy([] { SendActorRefreshReq(1, false); }).empty()) << "without force nobody, nothing";
}

TEST_F(RefreshRequest, TheEightSilentLongestNotAskedWithinAMinute) {
  std::vector<std::array<uint32_t, 3>> actors;
  // Silences run from 181,001 ms for actor 1 to 189,001 ms for actor 9, all above the 180,000 ms
  // bound, so actor 9 is asked first.
  for (uint32_t i = 1; i <= 9; ++i) actors.push_back({i, 180001 + i * 1000, 0});
  // Silent longest of all, the own actor would head the list if it were not left out. The array
  // holds 32-bit ids, so the own id is cut to 32 bits here and in the hooks.
  actors.push_back({kOwnId & 0xFFFFFFFF, 900000, 0});
  Around(actors);
  hooks.m_Own.m_qwId = kOwnId & 0xFFFFFFFF;
  EXPECT_EQ((std::vector<uint64_t>{9, 8, 7, 6, 5, 4, 3, 2}), AskedBy(false))
      << "the own actor is never asked";
  // Around is not called between these requests, so the actors keep the asked times that the
  // previous request left in the hooks.
  EXPECT_EQ(std::vector<uint64_t>{1}, AskedBy(false)) << "the ninth waits for the next call";
  EXPECT_TRUE(AskedBy(false).empty()) << "all nine were asked within 60,000 ms";
  // One millisecond past the minute frees all nine again, and actor 1 is once more the ninth.
  layer::AdvanceTestClock(60001);
  EXPECT_EQ((std::vector<uint64_t>{9, 8, 7, 6, 5, 4, 3, 2}), AskedBy(false));

  Around({{11, 180000, 0}, {12, 200000, 30000}, {13, 200000, 70000}, {14, 200000, 90000}});
  EXPECT_EQ((std::vector<uint64_t>{14, 13}), AskedBy(false))
      << "180,000 ms is not silent enough, 30,000 ms ago is too recent; equal silences by the time since "
         "asked";
}

}  // namespace
