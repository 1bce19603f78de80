// Item and title definitions fetched on demand: the per-frame pump on the
// test clock (batches of 8, answered and stale entries dropped), the
// answers laid out by hand, and the request on the wire.
#include <gtest/gtest.h>
#include <layer/clock.h>

#include "CCharaTitleDataCl.h"
#include "CItemSrcParamCl.h"
#include "NetContextFixture.h"
#include "PlayerRecordRun.h"
#include "net/WireBytes.h"

using zorvtest::DefinitionAnswer;
using zorvtest::PlayerRecordRun;

namespace {

using Batches = std::vector<std::vector<uint32_t>>;

// The senders put each batch into the sent vector instead of on the wire. Both tables append to
// that same vector, so a test has to Take() the batches of one before it pumps the other, or the
// two mix.
class DefinitionPump : public ::testing::Test {
 protected:
  void SetUp() override {
    layer::UseTestClock(true);
    layer::SetTestClock(50000);
    items.Requests().SetSender([this](const std::vector<uint32_t>& ids) { sent.push_back(ids); });
    titles.Requests().SetSender([this](const std::vector<uint32_t>& ids) { sent.push_back(ids); });
  }
  // The clock switch lies outside the fixture and outlives it, so it has to be turned back here or
  // later tests would run on the test clock.
  void TearDown() override { layer::UseTestClock(false); }
  // The exchange leaves the vector empty, so each call returns just what was sent since the one
  // before.
  Batches Take() { return std::exchange(sent, {}); }

  CItemSrcParamCl items;
  CCharaTitleDataCl titles;
  Batches sent;
};

// A record 62 for the id with the pairs given.
void Def62(PlayerRecordRun& r, uint32_t id, const std::vector<std::pair<int16_t, int16_t>>& params,
           const std::vector<std::pair<int16_t, int16_t>>& kinds) {
  // Offset 19 holds the number of parameter pairs and 21 the number of kind pairs. The byte 0xF9
  // at 20 is read back as a signed -7.
  r.Rec(62).At(4).U32(id).At(8).U16(1).U16(2).U16(3).U16(4).U16(5).At(18).U8(6);
  r.At(19).U8(static_cast<uint8_t>(params.size())).At(20).U8(0xF9).At(21).U8(static_cast<uint8_t>(kinds.size()));
  r.At(24).U32(0xAAAA).At(28).U32(0xBBBB).At(32).U32(0xCCCC).At(36);
  // The pairs start at 36 and take 4 bytes each. The kinds follow the last parameter directly, so
  // their offset depends on the parameter count. Negative numbers go in as their 16-bit pattern,
  // -1 as 0xFFFF.
  for (auto [p, v] : params) r.U16(static_cast<uint16_t>(p)).U16(static_cast<uint16_t>(v));
  for (auto [k, v] : kinds) r.U16(static_cast<uint16_t>(k)).U16(static_cast<uint16_t>(v));
}

// Message 238 answers item definitions; the title test builds its answer with 240.
std::vector<uint8_t> Answer(const PlayerRecordRun& r) {
  return DefinitionAnswer(238, r.Bytes());
}

TEST_F(DefinitionPump, TwentyIdsLeaveInRequestsOfEightEightAndFourInIdOrder) {
  // The ids are required in falling order and 5 twice, so the rising order and the single 5 in the
  // batches are the work of the request queue.
  for (uint32_t id = 20; id >= 1; --id) items.Require(id);
  items.Require(5);
  items.Update();
  Batches batches = Take();
  ASSERT_EQ(batches.size(), 3u);
  EXPECT_EQ(batches[0], (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(batches[1], (std::vector<uint32_t>{9, 10, 11, 12, 13, 14, 15, 16}));
  EXPECT_EQ(batches[2], (std::vector<uint32_t>{17, 18, 19, 20}));
  // Id 3 was sent but has not been answered, so requiring it again must not produce a second
  // request.
  items.Require(3);
  items.Update();
  EXPECT_TRUE(Take().empty()) << "an id under way is not asked again";

  // Nine ids are one more than a batch holds, which leaves the last one alone in a second request.
  for (uint32_t id = 1; id <= 9; ++id) titles.Require(id);
  titles.Update();
  batches = Take();
  ASSERT_EQ(batches.size(), 2u);
  EXPECT_EQ(batches[1], std::vector<uint32_t>{9});
}

TEST_F(DefinitionPump, AnAnswerDropsItsIdsAndUnansweredIdsGoAfterTenSeconds) {
  for (uint32_t id : {1, 2, 3}) items.Require(id);
  items.Update();
  // The first batch is thrown away here, so that the later check for an empty vector speaks of new
  // requests alone.
  Take();
  PlayerRecordRun r;
  Def62(r, 2, {}, {});
  // Answer is called twice, so the pointer and the size come from two temporaries. Both live until
  // the end of the full expression, and they are equally long because they are built from the same
  // run.
  items.Decode(Answer(r).data(), Answer(r).size());
  ASSERT_NE(items.Find(2), nullptr);
  items.Require(2);
  items.Update();
  EXPECT_EQ(items.Requests().PendingCount(), 2u) << "the answered id goes, a cached id is not required";
  // The limit is exclusive: at an age of exactly 10,000 ms ids 1 and 3 stay pending, and one more
  // millisecond drops them. Dropping does not send them again by itself.
  layer::AdvanceTestClock(10000);
  items.Update();
  EXPECT_EQ(items.Requests().PendingCount(), 2u) << "10,000 ms is not yet too old";
  layer::AdvanceTestClock(1);
  items.Update();
  EXPECT_EQ(items.Requests().PendingCount(), 0u);
  EXPECT_TRUE(Take().empty());
  items.Require(1);
  items.Update();
  EXPECT_EQ(Take(), Batches{{1}}) << "a dropped id is asked again when required again";
}

TEST_F(DefinitionPump, TheFirstDefinitionOfAnIdStands) {
  PlayerRecordRun first;
  Def62(first, 4, {{1, 10}}, {});
  items.Decode(Answer(first).data(), Answer(first).size());
  PlayerRecordRun second;
  // The repeated record 62 brings another value for parameter 1 and a new parameter 2. Neither may
  // reach the stored definition, which keeps its single pair 1 to 10.
  Def62(second, 4, {{1, 99}, {2, 20}}, {});
  second.Rec(63).At(20).U32(4).At(28).Text(u"second text");
  items.Decode(Answer(second).data(), Answer(second).size());
  const t_ItemSrcParam* def = items.Find(4);
  ASSERT_NE(def, nullptr);
  EXPECT_EQ(def->m_Params.size(), 1u);
  EXPECT_EQ(def->m_Params.at(1), 10);
  EXPECT_EQ(def->m_Text1, u"second text") << "records after a repeated 62 still fill the kept definition";
}

TEST_F(DefinitionPump, AnItemDefinitionTakesEveryRecordOfItsId) {
  PlayerRecordRun r;
  // Parameter -1 comes twice, so three pairs leave two entries, and the value 5 from the first
  // pair stands. The sixth kind pair must leave no trace: five kinds with value 3 give the sum 15
  // and the bits 0x1F.
  Def62(r, 9, {{-1, 5}, {3, 6}, {-1, 7}}, {{1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}});
  // The record counts for this definition through the 9 at offset 20, not through its key, which
  // is 1. The byte 0x81 is read as a signed grade, -127.
  r.Rec(56).At(4).Key(1).At(20).U32(9).At(24).U32(0x10).At(40).U16(4).At(46).U8(0x81).At(56).U32(300).At(68).U32(2).At(84);
  r.Rec(57).At(20).U32(9).At(28).Text(u"HEAD:Big;NAME:Pot");
  r.Rec(63).At(20).U32(9).At(28).Text(u"text 1");
  // Records 64 accumulate: each one appends an entry of three words, so the second entry begins
  // with 4.
  r.Rec(64).At(4).U32(9).U32(1).U32(2).U32(3);
  r.Rec(64).At(4).U32(9).U32(4).U32(5).U32(6);
  // Record 65 fills the third text and 66 the second, so the record numbers do not follow the
  // order of the text fields.
  r.Rec(65).At(20).U32(9).At(28).Text(u"text 3");
  r.Rec(66).At(20).U32(9).At(28).Text(u"text 2");
  r.Rec(60);
  // A text for an id that has no definition is dropped; it must not create an empty definition 8.
  r.Rec(63).At(20).U32(8).At(28).Text(u"not cached");
  r.Rec(777).At(8);
  items.Decode(Answer(r).data(), Answer(r).size());
  const t_ItemSrcParam* def = items.Find(9);
  ASSERT_NE(def, nullptr);
  EXPECT_EQ(items.Find(8), nullptr);
  EXPECT_EQ(def->m_aushValues[4], 5);
  EXPECT_EQ(def->m_byValue, 6);
  EXPECT_EQ(def->m_nSignedValue, -7);
  EXPECT_EQ(def->m_dwValueK, 0xAAAAu);
  EXPECT_EQ(def->m_dwValueL, 0xBBBBu);
  EXPECT_EQ(def->m_dwValueM, 0xCCCCu);
  EXPECT_EQ(def->m_Params.size(), 2u);
  EXPECT_EQ(def->m_Params.at(0xFFFFFFFFu), 5) << "the parameter sign-extended, its first pair kept";
  EXPECT_EQ(def->m_Kinds.size(), 5u) << "a sixth kind pair is not read";
  EXPECT_EQ(def->m_dwCommonValue, 3u);
  EXPECT_EQ(def->m_dwKindBits, 0x1Fu);
  EXPECT_EQ(def->m_nValueSum, 15);
  EXPECT_EQ(def->m_BaseItem.Base().m_dwFlags, 0x10u);
  EXPECT_EQ(def->m_BaseItem.Count(), 4);
  EXPECT_EQ(def->m_BaseItem.m_nGrade, -127);
  EXPECT_EQ(def->m_BaseItem.Base().m_dwBuyPrice, 300u);
  EXPECT_EQ(def->m_BaseItem.m_dwValueG, 2u);
  EXPECT_EQ(def->m_BaseItem.DisplayName(), u"Big Pot");
  EXPECT_EQ(def->m_Text1, u"text 1");
  EXPECT_EQ(def->m_Text2, u"text 2");
  EXPECT_EQ(def->m_Text3, u"text 3");
  ASSERT_EQ(def->m_Entries.size(), 2u);
  EXPECT_EQ(def->m_Entries[1].m_adwWords[0], 4u);
}

TEST_F(DefinitionPump, KindPairsShareAValueOnlyWhenKindsOneToFiveComeInOrderWithOneValue) {
  // A kind from 1 to 7 sets bit kind - 1, so kind 7 gives 0x40. Kinds 8 and 0 in the last row set
  // no bit, yet their values still enter the sum: 1 + 2 + 4 = 7. In the third row kinds 1 and 2
  // merely change places, which keeps bits and sum but loses the common value.
  const struct {
    std::vector<std::pair<int16_t, int16_t>> kinds;
    uint32_t common;
    uint32_t bits;
    int32_t sum;
  } cases[] = {
      {{{1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}}, 3, 0x1F, 15},
      {{{1, 3}, {2, 4}, {3, 3}, {4, 3}, {5, 3}}, 0, 0x1F, 16},
      {{{2, 3}, {1, 3}, {3, 3}, {4, 3}, {5, 3}}, 0, 0x1F, 15},
      {{{1, 3}, {2, 3}, {3, 3}, {4, 3}}, 0, 0x0F, 12},
      {{{7, 1}, {8, 2}, {0, 4}}, 0, 0x40, 7},
  };
  uint32_t id = 100;
  for (const auto& c : cases) {
    PlayerRecordRun r;
    // Each case needs an id of its own, because the first definition of an id stands and a reused
    // id would show the result of an earlier case.
    Def62(r, ++id, {}, c.kinds);
    items.Decode(Answer(r).data(), Answer(r).size());
    const t_ItemSrcParam* def = items.Find(id);
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->m_dwCommonValue, c.common) << id;
    EXPECT_EQ(def->m_dwKindBits, c.bits) << id;
    EXPECT_EQ(def->m_nValueSum, c.sum) << id;
  }
}

TEST_F(DefinitionPump, PairsPastTheRecordsEndAreNotRead) {
  PlayerRecordRun r;
  Def62(r, 3, {{1, 1}}, {});
  std::vector<uint8_t> bytes = r.Bytes();
  // The one real pair fills bytes 36 to 39 and the record ends there, so reading has to stop at
  // the record's end whatever the two counts say. The kinds would start behind the 100 claimed
  // parameters and therefore stay empty.
  bytes[19] = 100;  // P claims 100 pairs in a 40-byte record
  bytes[21] = 100;
  items.Decode(DefinitionAnswer(238, bytes).data(), DefinitionAnswer(238, bytes).size());
  ASSERT_NE(items.Find(3), nullptr);
  EXPECT_EQ(items.Find(3)->m_Params.size(), 1u);
  EXPECT_TRUE(items.Find(3)->m_Kinds.empty());
}

TEST_F(DefinitionPump, AnAnswerWithoutRecordsOrCutShortChangesNothing) {
  const std::vector<uint8_t> empty = DefinitionAnswer(238, {});
  items.Decode(empty.data(), empty.size());
  PlayerRecordRun r;
  Def62(r, 3, {}, {});
  std::vector<uint8_t> message = Answer(r);
  // The buffer is whole, but the size passed on says 40 bytes. The definition must then be left
  // out altogether, not stored with the part that fits.
  items.Decode(message.data(), 40);
  EXPECT_EQ(items.Find(3), nullptr);
}

TEST_F(DefinitionPump, TitleDefinitionsReadTheirTextsByTheirLengths) {
  titles.Require(5);
  titles.Update();
  PlayerRecordRun r;
  // The lengths at 16 and 20 include the terminator: 3 for the two units of the name and 4 for
  // "abc". The third text is read from what follows the second.
  r.Rec(225).At(4).U32(5).At(8).U32(0xA).At(12).U32(0xB).At(16).U32(3).At(20).U32(4);
  r.At(28).Text(u"勇者").Text(u"abc").Text(u"second");
  // A repeated title is ignored like a repeated item definition; taking it would turn the name
  // into "x".
  r.Rec(225).At(4).U32(5).At(16).U32(2).At(28).Text(u"x");
  // Both lengths claim 50 units where the record has two and no terminator. The name takes those
  // two, and nothing is left for the texts after it.
  r.Rec(225).At(4).U32(6).At(16).U32(50).At(20).U32(50).At(28).Text(u"ab", false);
  r.Rec(226).At(8);
  const std::vector<uint8_t> answer = DefinitionAnswer(240, r.Bytes());
  titles.Decode(answer.data(), answer.size());
  const t_CharaTitle* title = titles.Find(5);
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->m_dwValueA, 0xAu);
  EXPECT_EQ(title->m_dwValueB, 0xBu);
  EXPECT_EQ(title->m_Name, u"勇者");
  EXPECT_EQ(title->m_Text1, u"abc");
  EXPECT_EQ(title->m_Text2, u"second");
  ASSERT_NE(titles.Find(6), nullptr) << "lengths past the record's end read what is there";
  EXPECT_EQ(titles.Find(6)->m_Name, u"ab");
  EXPECT_EQ(titles.Find(6)->m_Text2, u"");
  // The answer covered id 5, so this update takes it off the pending list.
  titles.Update();
  EXPECT_EQ(titles.Requests().PendingCount(), 0u);
}

// The requests carry the floor id and the id of the own player, so both get values with distinct
// bytes that would show a wrong order or offset. The base SetUp has to run before EnterRoom.
class DefinitionRequestWire : public zorvtest::NetContextFixture {
 protected:
  void SetUp() override {
    NetContextFixture::SetUp();
    EnterRoom();
    hooks.m_Own.m_qwId = 0x1122334455667788ull;
    hooks.m_Own.m_dwFloorId = 0x0A0B0C0D;
  }
};

TEST_F(DefinitionRequestWire, CarriesTheOwnPlayerAndTheIds) {
  CItemSrcParamCl items;
  CCharaTitleDataCl titles;
  for (uint32_t id : {0x30, 0x10, 0x20}) items.Require(id);
  titles.Require(0x7);
  items.Update();
  titles.Update();
  Settle();
  const auto itemRequests = GameMessages(237);
  const auto titleRequests = GameMessages(239);
  ASSERT_EQ(itemRequests.size(), 1u);
  ASSERT_EQ(titleRequests.size(), 1u);
  nettest::WireBytes expected;
  // A request is 32 bytes of fixed part and 4 per id: 32 + 3 * 4 = 44 here and 36 for the single
  // title. The size stands in the head and again at 12, the number of ids at 28. The ids go out in
  // rising order although 0x30 was required first.
  expected.Head(0x80, 237, 44).At(12).U32(44).At(16).U32(0x0A0B0C0D).At(20).U64(0x1122334455667788ull);
  expected.At(28).U32(3).At(32).U32(0x10).U32(0x20).U32(0x30);
  EXPECT_EQ(nettest::WithNumber(itemRequests[0]), expected.bytes);
  nettest::WireBytes title;
  title.Head(0x80, 239, 36).At(12).U32(36).At(16).U32(0x0A0B0C0D).At(20).U64(0x1122334455667788ull);
  title.At(28).U32(1).At(32).U32(7);
  EXPECT_EQ(nettest::WithNumber(titleRequests[0]), title.bytes);

  hooks.m_bHasOwn = false;
  items.Require(0x40);
  items.Update();
  Settle();
  // The single message counted here is the one sent earlier in this test, so id 0x40 added none.
  EXPECT_EQ(GameMessages(237).size(), 1u) << "nothing leaves without an own player";
}

}  // namespace
