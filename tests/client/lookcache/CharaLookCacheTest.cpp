// The appearance cache of other characters on the test clock: what is asked
// of the server and when, in messages laid out by hand, what an answer and a
// known actor leave in the cache, and answers that lie about their count.
#include <gtest/gtest.h>
#include <layer/clock.h>

#include <cstdint>
#include <map>
#include <vector>

#include "CCharaLookCache.h"
#include "CNetRequest.h"
#include "LookMessages.h"
#include "net/WireBytes.h"

namespace {

using nettest::WireBytes;
using zorvtest::BuildLookRes;

constexpr uint64_t kOwnId = 0x1122334455667788ull;
constexpr uint32_t kOwnFloor = 0x0A0B0C0D;
constexpr uint32_t kStart = 1000000;
// With this bit set, RequestLook turns to FindActorLook first, and an id it doesn't find goes to
// the server like a plain one. The ids without the bit stand for characters known only through the
// server.
constexpr uint64_t kActorBit = 1ull << 63;

// The six words count up from the given number, so Look(300) holds 300 to 305, and a check of word
// 0 tells which look a record carries.
t_CharaBaseLook Look(uint32_t first) {
  t_CharaBaseLook look;
  for (uint32_t i = 0; i < 6; ++i) look.adwWords[i] = first + i;
  return look;
}

// The cache reaches the outside only through the three links set here: the map stands in for the
// actor manager, hasOwn for the presence of an own actor, and sent collects the messages as raw
// bytes. A test moves the clock with At and then calls Update, since queries are sent and expire
// there.
class CharaLookCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    layer::UseTestClock(true);
    layer::SetTestClock(kStart);
    t_CharaLookLinks links;
    links.FindActorLook = [this](uint64_t id, t_CharaBaseLook& look) {
      const auto found = actors.find(id);
      if (found == actors.end()) return false;
      look = found->second;
      return true;
    };
    // Floor and id are written even when hasOwn is false. A cache that ignored the return value
    // would therefore build a complete message, and NoOwnActorSendsNothing would see it.
    links.GetOwnActor = [this](uint32_t& floor, uint64_t& id) {
      floor = kOwnFloor;
      id = kOwnId;
      return hasOwn;
    };
    // The bytes are copied out, because the request is only lent for the length of the call.
    links.SendToServer = [this](const CNetRequest& r) { sent.emplace_back(r.Data(), r.Data() + r.Size()); };
    cache.SetLinks(links);
  }
  // The test clock is a global switch and would otherwise stay on for tests that run later in the
  // same program.
  void TearDown() override { layer::UseTestClock(false); }
  // The time counts from kStart and not from the previous call, so At(500) followed by At(11000)
  // ends at kStart + 11000.
  void At(uint32_t ms) { layer::SetTestClock(kStart + ms); }

  CCharaLookCache cache;
  std::map<uint64_t, t_CharaBaseLook> actors;
  bool hasOwn = true;
  std::vector<std::vector<uint8_t>> sent;
};

// Message 241 as its table lays it out.
std::vector<uint8_t> LookReq(const std::vector<uint64_t>& ids) {
  // A head of 32 bytes, then 8 bytes an id: a message with one id has 40 bytes, a full one with
  // eight has 96.
  const auto size = static_cast<uint16_t>(32 + 8 * ids.size());
  WireBytes w;
  // The size stands twice, in the head and again at 12. The count at 28 ends at 32, where the ids
  // follow without a gap.
  w.Head(0x80, 241, size).At(12).U32(size).At(16).U32(kOwnFloor).At(20).U64(kOwnId).At(28).U32(ids.size());
  for (uint64_t id : ids) w.U64(id);
  return w.bytes;
}

TEST_F(CharaLookCacheTest, QueuedIdsGoOutEightToAMessageInAscendingOrderOnce) {
  // Eleven calls for nine different ids, out of order and with 3 given three times, so sorting,
  // dropping duplicates and the split into 8 + 1 show in one update.
  for (uint64_t id : {9, 3, 7, 1, 5, 2, 8, 4, 6, 3, 3}) cache.RequestLook(id);
  EXPECT_TRUE(sent.empty()) << "nothing leaves before the frame's update";
  EXPECT_TRUE(cache.IsKnownOrPending(3));
  EXPECT_FALSE(cache.IsKnownOrPending(10));
  cache.Update();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0], LookReq({1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(sent[1], LookReq({9}));
  // Id 4 left at time 0, so at 5000 its query is still inside the ten seconds and blocks a second
  // one.
  cache.RequestLook(4);
  At(5000);
  cache.Update();
  EXPECT_EQ(sent.size(), 2u) << "a query in flight is not sent again";
}

TEST_F(CharaLookCacheTest, AnUnansweredQueryIsForgottenAfterTenSeconds) {
  cache.RequestLook(5);
  cache.Update();
  At(10000);
  cache.Update();
  EXPECT_TRUE(cache.IsKnownOrPending(5)) << "exactly 10 s is not yet more than 10 s";
  At(10001);
  cache.Update();
  EXPECT_FALSE(cache.IsKnownOrPending(5));
  cache.RequestLook(5);
  cache.Update();
  EXPECT_EQ(sent.size(), 2u) << "asked again once forgotten";
}

TEST_F(CharaLookCacheTest, AnAnswerFillsRecordsAndAnOldLookIsAskedForAgainButStaysReadable) {
  cache.RequestLook(5);
  cache.Update();
  // Each entry gives the id, the first look word, the valid flag and the server word; the last
  // argument is the count written into the message. Id 77 was not requested.
  const std::vector<uint8_t> answer = BuildLookRes({{5, 100, 0, 0xAB}, {77, 200, 1, 0xCD}}, 2);
  At(500);
  cache.OnLookRes(answer.data(), answer.size());
  const t_CharaLookRecord* five = cache.Find(5);
  ASSERT_NE(five, nullptr);
  EXPECT_EQ(five->qwId, 5u);
  EXPECT_EQ(five->look.adwWords[0], 100u);
  EXPECT_EQ(five->look.adwWords[5], 105u);
  EXPECT_EQ(five->byLookValid, 0);
  EXPECT_EQ(five->dwServerWord, 0xABu);
  // The stamp is the time the answer arrived, not the time of the query at 0. The 60 s further
  // down run from this 500.
  EXPECT_EQ(five->dwStamp, kStart + 500);
  ASSERT_NE(cache.Find(77), nullptr) << "an answer nobody asked for is stored too";
  EXPECT_EQ(cache.Find(77)->byLookValid, 1);

  // The query for 5 went out at 0 and is dropped here. Were it still pending, the silence at 60499
  // could come from the query instead of the look's age.
  At(11000);
  cache.Update();  // the old query expires
  // Age 60499 - 500 = 59999 ms, one short of the limit; at 60500 it is exactly 60000 and the look
  // counts as old.
  At(60499);
  cache.RequestLook(5);
  cache.Update();
  EXPECT_EQ(sent.size(), 1u) << "a look younger than 60 s is not asked for";
  At(60500);
  cache.RequestLook(5);
  cache.Update();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1], LookReq({5}));
  ASSERT_NE(cache.Find(5), nullptr) << "the old look stays readable meanwhile";
  EXPECT_EQ(cache.Find(5)->look.adwWords[0], 100u);
}

TEST_F(CharaLookCacheTest, AKnownActorGivesItsLookWithoutAQuery) {
  const uint64_t id = kActorBit | 42;
  actors[id] = Look(300);
  // This first request fills the record from the actor. The answer below then overwrites it with
  // look 900, flag 0 and server word 0x55, and the second request must bring back look 300 and
  // flag 1 while leaving the server word alone.
  cache.RequestLook(id);
  const std::vector<uint8_t> answer = BuildLookRes({{id, 900, 0, 0x55}}, 1);
  cache.OnLookRes(answer.data(), answer.size());  // the server word stays when an actor refreshes it
  At(120000);
  cache.RequestLook(id);
  cache.Update();
  EXPECT_TRUE(sent.empty()) << "an actor refreshes the look, however old";
  const t_CharaLookRecord* record = cache.Find(id);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->look.adwWords[0], 300u);
  EXPECT_EQ(record->byLookValid, 1);
  EXPECT_EQ(record->dwServerWord, 0x55u);
  EXPECT_EQ(record->dwStamp, kStart + 120000);

  cache.RequestLook(kActorBit | 43);  // no such actor: asked of the server
  cache.Update();
  EXPECT_EQ(sent.size(), 1u);
}

TEST_F(CharaLookCacheTest, WithoutActorManagerOrOwnActorNothingIsAsked) {
  // Empty links leave the cache without any of its three functions, so it has to check each before
  // calling it. An id with the actor bit is dropped at once, a plain one is still queued and
  // stamped by Update.
  cache.SetLinks({});
  cache.RequestLook(kActorBit | 1);
  EXPECT_FALSE(cache.IsKnownOrPending(kActorBit | 1)) << "actor ids need the actor manager";
  cache.RequestLook(2);
  cache.Update();
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(cache.IsKnownOrPending(2)) << "stamped, and forgotten after 10 s";
}

TEST_F(CharaLookCacheTest, NoOwnActorSendsNothing) {
  // Here all links are set and only the return value of GetOwnActor says no.
  hasOwn = false;
  cache.RequestLook(2);
  cache.Update();
  EXPECT_TRUE(sent.empty());
}

// Counts of 0 or less change nothing; a count beyond the message reads only
// the records the message holds, and a message cut inside its head is ignored.
TEST_F(CharaLookCacheTest, AnswersReadOnlyTheRecordsTheyHold) {
  struct Case {
    const char* name;
    int32_t count;
    size_t cut;  // bytes taken off the end
    size_t records;
  } cases[] = {{"count 0", 0, 0, 0},       {"negative", -1, 0, 0},      {"count as sent", 2, 0, 2},
               {"count too high", 9, 0, 2}, {"last record cut", 2, 1, 1}, {"head cut", 2, 81, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share ids 1 and 2, so records left from the case before would falsify the count.
    cache.Clear();
    std::vector<uint8_t> answer = BuildLookRes({{1, 10, 0, 0}, {2, 20, 0, 0}}, c.count);
    // Only the bytes go; the count written in the message stays and now promises more than is
    // there. A cut of 81 reaches past both records into the head.
    answer.resize(answer.size() - c.cut);
    cache.OnLookRes(answer.data(), answer.size());
    EXPECT_EQ(cache.GetRecordCount(), c.records);
  }
}

TEST_F(CharaLookCacheTest, ClearEmptiesRecordsAndQueries) {
  // Id 1 is only queued and id 2 only recorded, so each of the two stores has something to lose.
  // The Update at the end shows that the queue itself is empty.
  cache.RequestLook(1);
  const std::vector<uint8_t> answer = BuildLookRes({{2, 20, 0, 0}}, 1);
  cache.OnLookRes(answer.data(), answer.size());
  cache.Clear();
  EXPECT_FALSE(cache.IsKnownOrPending(1));
  EXPECT_EQ(cache.Find(2), nullptr);
  cache.Update();
  EXPECT_TRUE(sent.empty());
}

}  // namespace
