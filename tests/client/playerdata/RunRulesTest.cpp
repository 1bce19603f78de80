// The rules every decoder of the player's record runs shares, checked on
// each of them: the container emptied first, the head id required, other
// ids skipped, a second head or the end record ending the call where the
// caller reads on, a damaged run and the guard against runs without end.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "CActionBuffListCl.h"
#include "CCookingListCl.h"
#include "CDispEquipCl.h"
#include "CItemListCl.h"
#include "CMacroDataCl.h"
#include "CScutDataCl.h"
#include "CTechListCl.h"
#include "GetItemListFromChunkCl.h"
#include "PlayerRecordRun.h"
#include "RunFixture.h"
#include "Sys_CNInfinityLoopException.h"

using playertest::RunOver;
using zorvtest::PlayerRecordRun;

namespace {

// One decoder with a container of its own: the records that make one entry
// (after the head), and how many entries the container holds.
struct DecoderCase {
  std::string name;
  uint16_t head;
  uint16_t end;
  std::function<void(PlayerRecordRun&)> addEntry;
  std::function<bool(CChunkRun&, const uint8_t*, bool)> decode;
  std::function<size_t()> count;
};

struct Containers {
  CItemListCl items;
  CDispEquipCl equip;
  CTechListCl techs;
  CScutDataCl shortcuts;
  CScutDataCl deck;
  CActionBuffListCl buffs;
  CMacroDataCl macros;
  CCookingListCl recipes;
};

std::vector<DecoderCase> Cases(Containers& c) {
  return {
      {"items", 54, 61,
       [](PlayerRecordRun& r) {
         r.Rec(55).At(4).U32(2).At(28).Key(7);
         r.Rec(56).At(4).Key(7).At(84);
       },
       [&](CChunkRun& run, const uint8_t* p, bool on) {
         return GetItemListFromChunkCl(run, p, &c.items, nullptr, on);
       },
       [&] { return size_t{c.items.Count()}; }},
      {"equipment", 67, 69, [](PlayerRecordRun& r) { r.Rec(68).At(4).U32(3).Key(1).At(36); },
       [&](CChunkRun& run, const uint8_t* p, bool on) { return CDispEquipCl::Decode(run, p, c.equip, nullptr, on); },
       [&] { return c.equip.Count(); }},
      {"techniques", 92, 96, [](PlayerRecordRun& r) { r.Rec(93).At(4).U32(11).At(40); },
       [&](CChunkRun& run, const uint8_t* p, bool on) { return CTechListCl::Decode(run, p, c.techs, on); },
       [&] { return c.techs.Count(); }},
      {"shortcuts", 70, 72, [](PlayerRecordRun& r) { r.Rec(71).At(4).U32(1).U32(2).U32(5).At(44).U32(3); },
       [&](CChunkRun& run, const uint8_t* p, bool on) { return CScutDataCl::Decode(run, p, c.shortcuts, on); },
       [&] { return c.shortcuts.Count(); }},
      {"skill deck", 73, 75, [](PlayerRecordRun& r) { r.Rec(74).At(4).U32(1).U32(2).U32(11); },
       [&](CChunkRun& run, const uint8_t* p, bool on) { return CScutDataCl::DecodeDeck(run, p, c.deck, on); },
       [&] { return c.deck.Count(); }},
      {"buffs", 97, 100, [](PlayerRecordRun& r) { r.Rec(98).At(4).U32(5).At(32); },
       [&](CChunkRun& run, const uint8_t* p, bool on) { return CActionBuffListCl::Decode(run, p, c.buffs, on); },
       [&] { return c.buffs.Count(); }},
      {"macros", 182, 186, [](PlayerRecordRun& r) { r.Rec(183).At(4).U32(1).At(20); },
       [&](CChunkRun& run, const uint8_t* p, bool on) { return CMacroDataCl::Decode(run, p, c.macros, on); },
       [&] { return c.macros.Count(); }},
      {"recipes", 173, 176, [](PlayerRecordRun& r) { r.Rec(174).At(4).U32(10).At(48); },
       [&](CChunkRun& run, const uint8_t* p, bool on) { return CCookingListCl::Decode(run, p, c.recipes, on); },
       [&] { return c.recipes.Count(); }},
  };
}

// The head of a decoder's run (the item head carries its limit at 12).
PlayerRecordRun& Head(PlayerRecordRun& r, uint16_t head) {
  return r.Rec(head).At(16);
}

class RunRulesTest : public ::testing::Test {
 protected:
  Containers c;
  std::vector<DecoderCase> cases = Cases(c);
};

TEST_F(RunRulesTest, EmptiesItsContainerAndRefusesAnotherFirstRecord) {
  for (const DecoderCase& d : cases) {
    SCOPED_TRACE(d.name);
    PlayerRecordRun filled;
    Head(filled, d.head);
    d.addEntry(filled);
    RunOver good(filled.Bytes());
    ASSERT_TRUE(d.decode(good.run, good.first, true));
    ASSERT_EQ(d.count(), 1u);

    PlayerRecordRun wrong;
    wrong.Rec(static_cast<uint16_t>(d.head + 1)).At(16);
    d.addEntry(wrong);
    RunOver refused(wrong.Bytes());
    EXPECT_FALSE(d.decode(refused.run, refused.first, true));
    EXPECT_EQ(d.count(), 0u);

    RunOver empty(PlayerRecordRun().Bytes());
    ASSERT_EQ(empty.first, nullptr);
    EXPECT_TRUE(d.decode(empty.run, empty.first, true));
  }
}

TEST_F(RunRulesTest, SkipsOtherIdsAndStopsAtTheEndRecordWhereTheCallerReadsOn) {
  for (const DecoderCase& d : cases) {
    SCOPED_TRACE(d.name);
    PlayerRecordRun r;
    Head(r, d.head);
    r.Rec(999).At(8).U32(0xFFFFFFFF);
    d.addEntry(r);
    r.Rec(d.end);
    r.Rec(500).At(8);
    RunOver run(r.Bytes());
    EXPECT_TRUE(d.decode(run.run, run.first, true));
    EXPECT_EQ(d.count(), 1u);
    EXPECT_EQ(run.NextId(), 500);
  }
}

TEST_F(RunRulesTest, ASecondHeadEndsTheCallOnlyWhenTheCallerReadsOn) {
  for (const DecoderCase& d : cases) {
    SCOPED_TRACE(d.name);
    PlayerRecordRun r;
    Head(r, d.head);
    d.addEntry(r);
    Head(r, d.head);
    r.Rec(d.end);
    RunOver walkOn(r.Bytes());
    EXPECT_TRUE(d.decode(walkOn.run, walkOn.first, true));
    EXPECT_EQ(d.count(), 1u);
    EXPECT_EQ(walkOn.NextId(), d.head) << "the caller reads the second head next";

    RunOver alone(r.Bytes());
    EXPECT_TRUE(d.decode(alone.run, alone.first, false));
    EXPECT_EQ(alone.NextId(), 0) << "without a caller reading on the walk goes to the end record";
  }
}

TEST_F(RunRulesTest, ADamagedRunIsRefusedAndShortRecordsAreSkipped) {
  for (const DecoderCase& d : cases) {
    SCOPED_TRACE(d.name);
    PlayerRecordRun r;
    Head(r, d.head);
    d.addEntry(r);
    std::vector<uint8_t> bytes = r.Records();
    // A last record claiming 64 bytes where 4 are left.
    bytes.insert(bytes.end(), {0x01, 0x00, 0x10, 0x00});
    RunOver damaged(bytes);
    EXPECT_FALSE(d.decode(damaged.run, damaged.first, true));

    // Every entry record cut to its head only: nothing is read from it.
    PlayerRecordRun cut;
    Head(cut, d.head);
    PlayerRecordRun entry;
    d.addEntry(entry);
    const std::vector<uint8_t> whole = entry.Records();
    for (size_t at = 0; at < whole.size();) {
      const size_t size = 4 * (whole[at + 2] | whole[at + 3] << 8);
      cut.Raw({whole[at], whole[at + 1], 1, 0});
      at += size;
    }
    RunOver shortRun(cut.Bytes());
    d.decode(shortRun.run, shortRun.first, true);
    EXPECT_EQ(d.count(), 0u);
  }
}

TEST(RunGuard, ARunWithoutEndThrowsAtTheGuard) {
  // Every decoder walks with the same run and its guard: the item decoder
  // stands for them. The head, then records of id 60, which it skips: one
  // fewer than the guard's limit is walked, one more throws.
  for (int records : {CChunkRun::kLimit - 1, CChunkRun::kLimit + 1}) {
    PlayerRecordRun head;
    std::vector<uint8_t> bytes = head.Rec(54).At(16).Records();
    for (int i = 1; i < records; ++i) bytes.insert(bytes.end(), {60, 0, 1, 0});
    bytes.insert(bytes.end(), {0, 0, 0, 0});
    RunOver run(bytes);
    CItemListCl list;
    if (records < CChunkRun::kLimit)
      EXPECT_TRUE(GetItemListFromChunkCl(run.run, run.first, &list, nullptr, true));
    else
      EXPECT_THROW(GetItemListFromChunkCl(run.run, run.first, &list, nullptr, true), CNInfinityLoopException);
  }
}

}  // namespace
