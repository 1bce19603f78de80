// Displayed equipment and shortcuts against runs laid out by hand.
#include <gtest/gtest.h>

#include "CDispEquipCl.h"
#include "CScutDataCl.h"
#include "PlayerRecordRun.h"
#include "RunFixture.h"

using playertest::RunOver;
using zorvtest::PlayerRecordRun;

namespace {

// The three looks get consecutive values, so two of them read from swapped offsets would show. The
// 9 goes into the last word of the key to prove that it is read beyond its first word.
void Part(PlayerRecordRun& r, uint32_t part, uint32_t key, uint32_t lookA) {
  r.Rec(68).At(4).U32(part).At(8).Key(key, 0, 0, 9).At(24).U32(lookA).At(28).U32(lookA + 1).At(32).U32(lookA + 2);
}

TEST(DispEquip, KeepsOnePartPerIdWithinOneToSixteen) {
  PlayerRecordRun r;
  r.Rec(67).At(4).U8(0x5A);
  Part(r, 3, 1, 10);
  // A later record replaces the earlier one for the same part, so part 3 ends with key 2. Parts 0
  // and 17 lie just outside the range and are passed over without failing the decode, which leaves
  // parts 3 and 16.
  Part(r, 3, 2, 20);
  Part(r, 0, 3, 30);
  Part(r, 17, 4, 40);
  Part(r, 16, 5, 50);
  r.Rec(69);
  CDispEquipCl map;
  uint8_t flag = 0;
  RunOver run(r.Bytes());
  ASSERT_TRUE(CDispEquipCl::Decode(run.run, run.first, map, &flag, true));
  EXPECT_EQ(flag, 0x5A);
  EXPECT_EQ(map.Count(), 2u);
  const t_DispEquipPart* part = map.FindPart(3);
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->m_Key.m_adwWords[0], 2u);
  EXPECT_EQ(part->m_Key.m_adwWords[3], 9u);
  EXPECT_EQ(part->m_dwLookA, 20u);
  EXPECT_EQ(part->m_dwLookB, 21u);
  EXPECT_EQ(part->m_dwLookC, 22u);
  EXPECT_NE(map.FindPart(16), nullptr);

  CDispEquipCl copy;
  // Part 1 exists in the target alone, so its absence afterwards shows that CopyFrom replaces the
  // contents instead of merging them.
  copy.SetPart(1, {});
  copy.CopyFrom(map);
  EXPECT_EQ(copy.Count(), 2u);
  EXPECT_EQ(copy.FindPart(1), nullptr);

  // A run without any records is still a successful decode: it empties the map and sets the flag
  // to 0, so old equipment does not linger.
  RunOver empty(PlayerRecordRun().Bytes());
  EXPECT_TRUE(CDispEquipCl::Decode(empty.run, empty.first, map, &flag, true));
  EXPECT_EQ(map.Count(), 0u);
  EXPECT_EQ(flag, 0);
}

// A record 71 of that kind for bar 2, slot 5 with every value field set.
void Shortcut(PlayerRecordRun& r, uint32_t kind, uint32_t key) {
  r.Rec(71).At(4).U32(2).At(8).U32(5).At(12).U32(kind).At(16).Key(key).At(36).U32(31).At(40).U32(41).At(44).U32(51);
}

TEST(Shortcuts, EachKindKeepsItsOwnValueUnderTheBarAndSlotKey) {
  // Kind 1 needs a key that is not zero, while kinds 3, 4 and 5 do without one. Kinds 0 and 2 are
  // not stored even with a key. An entry that is not stored does not make the decode fail.
  const struct {
    uint32_t kind;
    uint32_t key;
    bool stored;
  } cases[] = {{1, 7, true}, {3, 0, true}, {4, 0, true}, {5, 0, true}, {2, 7, false}, {1, 0, false}, {0, 7, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    PlayerRecordRun r;
    r.Rec(70);
    Shortcut(r, c.kind, c.key);
    r.Rec(72);
    CScutDataCl map;
    RunOver run(r.Bytes());
    ASSERT_TRUE(CScutDataCl::Decode(run.run, run.first, map, true));
    const t_ScutEntry* entry = map.Find(2, 5);
    ASSERT_EQ(entry != nullptr, c.stored);
    if (entry == nullptr) continue;
    EXPECT_EQ(entry->m_dwKind, c.kind);
    // The record carries a value for each kind at once, so these four checks show that an entry
    // takes the one belonging to its kind and leaves the others at zero.
    EXPECT_EQ(entry->m_ItemKey.m_adwWords[0], c.kind == 1 ? 7u : 0u);
    EXPECT_EQ(entry->m_dwTechId, c.kind == 3 ? 31u : 0u);
    EXPECT_EQ(entry->m_dwMacroNumber, c.kind == 4 ? 41u : 0u);
    EXPECT_EQ(entry->m_dwEmoteIndex, c.kind == 5 ? 51u : 0u);
  }
  EXPECT_EQ(CScutDataCl::SlotKey(2, 5), 0x00020005u);
  // Bar and slot are each cut to 16 bits: 0x10002 becomes 2 and 0x10005 becomes 5, so such numbers
  // share a key with the small ones.
  EXPECT_EQ(CScutDataCl::SlotKey(0x10002, 0x10005), 0x00020005u);
}

TEST(Shortcuts, AnUnusableRecordLeavesTheSlotsEarlierEntry) {
  PlayerRecordRun r;
  r.Rec(70);
  // The three records aim at the same slot. Kind 4 is stored first; then kind 2 and a kind 1
  // without key are refused, and neither may replace or clear it.
  Shortcut(r, 4, 0);
  Shortcut(r, 2, 7);
  Shortcut(r, 1, 0);
  r.Rec(72);
  CScutDataCl map;
  RunOver run(r.Bytes());
  ASSERT_TRUE(CScutDataCl::Decode(run.run, run.first, map, true));
  ASSERT_NE(map.Find(2, 5), nullptr);
  EXPECT_EQ(map.Find(2, 5)->m_dwKind, 4u);
}

TEST(Shortcuts, TheSkillDeckKeepsItsSlotCountAndTechniques) {
  PlayerRecordRun r;
  r.Rec(73).At(8).U32(6);
  r.Rec(74).At(4).U32(1).U32(1).U32(100);
  // Slot 2 has technique 0, which counts as empty, so two entries remain. The counter is taken
  // from the head and does not depend on how many are stored.
  r.Rec(74).At(4).U32(1).U32(2).U32(0);
  r.Rec(74).At(4).U32(1).U32(3).U32(300);
  r.Rec(75);
  CScutDataCl deck;
  RunOver run(r.Bytes());
  ASSERT_TRUE(CScutDataCl::DecodeDeck(run.run, run.first, deck, true));
  EXPECT_EQ(deck.m_dwCounter, 6u);
  EXPECT_EQ(deck.Count(), 2u);
  EXPECT_EQ(deck.Find(1, 3)->m_dwTechId, 300u);

  CScutDataCl copy;
  copy.OnFloorConstruct(deck);
  EXPECT_EQ(copy.m_dwCounter, 6u);
  EXPECT_EQ(copy.Find(1, 1)->m_dwTechId, 100u);

  PlayerRecordRun headOnly;
  // No end record follows here: the end of the run closes the deck as well. The earlier entries
  // must go even though no new ones come.
  headOnly.Rec(73).At(8).U32(4);
  RunOver run2(headOnly.Bytes());
  ASSERT_TRUE(CScutDataCl::DecodeDeck(run2.run, run2.first, deck, true));
  EXPECT_EQ(deck.m_dwCounter, 4u);
  EXPECT_EQ(deck.Count(), 0u);
}

TEST(Shortcuts, SettingAKindClearsTheOthersAndRefusesEmptyValues) {
  t_ScutEntry entry;
  t_ItemKey key;
  // Setting a word other than the first shows that a key counts as empty only when it is zero as a
  // whole.
  key.m_adwWords[1] = 3;
  entry.SetItem(key);
  EXPECT_EQ(entry.m_dwKind, t_ScutEntry::kItem);
  // Macro 0 is a valid choice, whereas technique 0 and an empty item key leave the entry empty. A
  // refused value also clears what the entry held before.
  entry.SetMacro(0);
  EXPECT_EQ(entry.m_dwKind, t_ScutEntry::kMacro);
  EXPECT_TRUE(entry.m_ItemKey.IsZero());
  entry.SetTech(0);
  EXPECT_TRUE(entry.IsEmpty());
  entry.SetItem({});
  EXPECT_TRUE(entry.IsEmpty());
}

}  // namespace
