// The item synthesis rules without a window: the category bit of a kind
// word, which pairs combine, the candidate list (message 370) read from
// bytes written by hand, and the description's tagged items.
#include <gtest/gtest.h>

#include "CItemRecordCl.h"
#include "Craft/RefineList.h"
#include "ItemMarkIcons.h"

#include <Sys_CNInfinityLoopException.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace {

// Appends the low byte first; Put32 builds on it with the low half first, so 0x00100001 becomes 01
// 00 10 00.
void Put16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, static_cast<uint16_t>(v));
  Put16(b, static_cast<uint16_t>(v >> 16));
}

// Header (12 bytes) and the 12 bytes the window does not read, then
// accepted, count and length.
std::vector<uint8_t> Head(uint32_t accepted, uint32_t count, uint32_t length) {
  // The three values land at 24, 28 and 32, which makes the head 36 bytes; the records start right
  // after it.
  std::vector<uint8_t> b(24, 0);
  Put32(b, accepted);
  Put32(b, count);
  Put32(b, length);
  return b;
}

// A record without content: its id and a length of 1. Lengths count units of four bytes and
// include these four.
void PutBare(std::vector<uint8_t>& b, uint16_t id) {
  Put16(b, id);
  Put16(b, 1);
}

// Record 209: 32 bytes of fields, then the description and its NUL, padded to 4.
void PutCandidate(std::vector<uint8_t>& b, uint32_t slots, int32_t level1, int32_t level2, uint32_t id,
                  const std::u16string& text) {
  // "NAME:a" needs 32 + 14 = 46 bytes, rounded up to 48, so the length field holds 12.
  size_t bytes = 32 + 2 * (text.size() + 1);
  bytes = (bytes + 3) / 4 * 4;
  Put16(b, 209);
  Put16(b, static_cast<uint16_t>(bytes / 4));
  Put32(b, 3);  // icon offset
  Put32(b, 8);  // icon category
  Put32(b, slots);
  Put32(b, 0);
  Put32(b, static_cast<uint32_t>(level1));
  Put32(b, static_cast<uint32_t>(level2));
  Put32(b, id);
  size_t written = 32;
  for (char16_t ch : text) Put16(b, ch), written += 2;
  // Writes the terminating NUL and the padding together. The size above always leaves room for at
  // least one unit.
  for (; written < bytes; written += 2) Put16(b, 0);
}

// 0x00600000 has bits 21 and 22 set and gives the lower, 0x00200000. Only when all eight are set
// does the whole mask come back. Bits outside the range count for nothing, so 0xF0000000 gives 0.
TEST(RefineListTest, TheCategoryBitIsTheLowestOfBits20To27OrAllOfThem) {
  const struct {
    uint32_t kind, bit;
  } cases[] = {{0, 0},
               {0x000FFFFF, 0},
               {0x00100000, 0x00100000},
               {0x00600000, 0x00200000},
               {0x08000001, 0x08000000},
               {0x0FF00000, 0x0FF00000},
               {0xFFFFFFFF, 0x0FF00000},
               {0xF0000000, 0}};
  for (const auto& c : cases) EXPECT_EQ(GetKindCategoryBit(c.kind), c.bit) << std::hex << c.kind;
}

// The key is what tells two items apart: equal keys mean the same item, whatever the other fields
// say.
CItemRecordCl Item(uint32_t key, uint32_t kind, uint32_t flags = 0, bool broken = false) {
  t_ItemBase base;
  base.m_Key = t_ItemKey{{key, 0, 0, 0}};
  base.m_dwKindCode = kind;
  base.m_dwFlags = flags;
  CItemRecordCl item;
  item.SetBase(base);
  item.m_bBroken = broken;
  return item;
}

TEST(RefineListTest, PairsCombineByCategoryKindAndCarrierFlag) {
  // Sword and axe share bit 20 and differ below it, so they are one category but two kinds; the
  // ring has bit 21. The carrier bit belongs to the item's flags, not to its kind. Exactly one
  // carrier lets different kinds of a category combine, while two are refused even when the kinds
  // are equal.
  constexpr uint32_t kSword = 0x00100001, kAxe = 0x00100002, kRing = 0x00200001, kCarrier = 0x4000;
  const struct {
    const char* what;
    CItemRecordCl a, b;
    bool combinable;
  } cases[] = {
      {"same kind, two items", Item(1, kSword), Item(2, kSword), true},
      {"the same item twice", Item(1, kSword), Item(1, kSword), false},
      {"different kinds, no carrier", Item(1, kSword), Item(2, kAxe), false},
      {"a carrier with a kind sharing a bit", Item(1, kSword, kCarrier), Item(2, kAxe), true},
      {"two carriers", Item(1, kSword, kCarrier), Item(2, kSword, kCarrier), false},
      {"categories apart", Item(1, kSword), Item(2, kRing), false},
      {"no category at all", Item(1, 1), Item(2, 1), false},
      {"a damaged material", Item(1, kSword), Item(2, kSword, 0, true), false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsCombinable(c.a, c.b), c.combinable) << c.what;
}

TEST(RefineListTest, DescriptionItemsGiveTheNameAndEffectTexts) {
  // The blank before EFC1 and the empty items after the last text must not disturb the result.
  t_RefineTexts texts = ParseRefineDescription(u"NAME:abc; EFC1:def;EFC2:ghi;;");
  EXPECT_EQ(texts.m_Name, u"abc");
  EXPECT_EQ(texts.m_Effect[0], u"def");
  EXPECT_EQ(texts.m_Effect[1], u"ghi");

  // Five characters are dropped from the item's start, not from the tag: "xNAME:剣" loses "xNAME"
  // and keeps the colon. An item that is only its tag, like "EFC2:", gives an empty text.
  texts = ParseRefineDescription(u"OTHER:x;  xNAME:剣;EFC2:");
  EXPECT_EQ(texts.m_Name, u":剣") << "the tag is found anywhere, the item's first five characters skipped";
  EXPECT_TRUE(texts.m_Effect[0].empty());
  EXPECT_TRUE(texts.m_Effect[1].empty());

  // The cut comes before the tag is taken off: 255 characters less the five of "NAME:" leave 250.
  const std::u16string longText(300, u'x');
  texts = ParseRefineDescription(u"NAME:" + longText);
  EXPECT_EQ(texts.m_Name.size(), 250u) << "the item is cut to 255 characters";
}

TEST(RefineListTest, TheCandidateListFillsUpToFourCandidates) {
  std::vector<uint8_t> msg = Head(1, 7, 0);
  PutBare(msg, 208);
  PutCandidate(msg, 2, 3, 12, 0x11, u"NAME:abc; EFC1:def;EFC2:ghi");
  // Four more after the first make five, one beyond what the list holds. The last one kept is
  // 0x14; 0x15 is dropped.
  for (uint32_t id = 0x12; id <= 0x15; ++id) PutCandidate(msg, 5, -1, 1, id, u"NAME:n");
  PutBare(msg, 210);
  msg[32] = static_cast<uint8_t>(msg.size());

  t_RefineList list;
  ASSERT_TRUE(DecodeRefineList(msg.data(), msg.size(), list));
  EXPECT_TRUE(list.m_bAccepted);
  EXPECT_EQ(list.m_nTabs, 4) << "count 7 gives four tabs";
  EXPECT_TRUE(list.m_bListed);
  // The end record stands behind the dropped candidate, so the walk has to go on past it.
  EXPECT_TRUE(list.m_bEnded);
  ASSERT_EQ(list.m_nCandidates, 4) << "the fifth candidate is ignored";
  const t_RefineCandidate& first = list.m_Candidates[0];
  // The record stores the offset before the category, while the lookup takes the category first.
  EXPECT_EQ(first.m_dwIcon, GetCategoryIconIndex(8, 3));
  EXPECT_EQ(first.m_nSlotCount, 2);
  EXPECT_EQ(first.m_nLevel[0], 3);
  // The record says 12. The other end is held too: the -1 of the later candidates becomes 0.
  EXPECT_EQ(first.m_nLevel[1], 8) << "levels are clamped to 8";
  EXPECT_EQ(first.m_dwResultId, 0x11u);
  EXPECT_EQ(first.m_Texts.m_Name, u"abc");
  EXPECT_EQ(first.m_Texts.m_Effect[0], u"def");
  EXPECT_EQ(first.m_Texts.m_Effect[1], u"ghi");
  // A slot count out of range falls to 0 and is not clamped as the levels are.
  EXPECT_EQ(list.m_Candidates[1].m_nSlotCount, 0) << "slot count 5 counts as 0";
  EXPECT_EQ(list.m_Candidates[1].m_nLevel[0], 0);
  EXPECT_EQ(list.m_Candidates[3].m_dwResultId, 0x14u);
}

TEST(RefineListTest, RefusalsShortLengthsAndForeignRunsReadNoCandidates) {
  t_RefineList list;
  std::vector<uint8_t> refused = Head(0, 0, 0);
  ASSERT_TRUE(DecodeRefineList(refused.data(), refused.size(), list));
  EXPECT_FALSE(list.m_bAccepted);
  // Together with the count of 7 that gives four, this shows both ends: the tabs stay between one
  // and four.
  EXPECT_EQ(list.m_nTabs, 1) << "count 0 still gives one tab";

  // 36 is just the size of the head, so the length announces no records, although the bytes do
  // hold some.
  std::vector<uint8_t> unlisted = Head(1, 2, 36);
  PutBare(unlisted, 208);
  PutCandidate(unlisted, 1, 1, 0, 9, u"NAME:a");
  ASSERT_TRUE(DecodeRefineList(unlisted.data(), unlisted.size(), list));
  EXPECT_FALSE(list.m_bListed) << "a length of 36 reads no records";

  // The candidate is well formed, but no record 208 stands before it, so the run is not taken for
  // a list.
  std::vector<uint8_t> foreign = Head(1, 1, 64);
  PutCandidate(foreign, 1, 1, 0, 9, u"NAME:a");
  ASSERT_TRUE(DecodeRefineList(foreign.data(), foreign.size(), list));
  EXPECT_FALSE(list.m_bListed) << "a run not opened by the list head";
  EXPECT_EQ(list.m_nCandidates, 0);

  std::vector<uint8_t> cut = Head(1, 1, 200);
  PutBare(cut, 208);
  PutCandidate(cut, 1, 1, 0, 9, u"NAME:a");
  // The record announces 48 bytes and only 40 are left, so it must be passed over whole, not read
  // in part.
  cut.resize(cut.size() - 8);
  ASSERT_TRUE(DecodeRefineList(cut.data(), cut.size(), list));
  EXPECT_EQ(list.m_nCandidates, 0) << "a record passing the message's end is not read";
  EXPECT_FALSE(list.m_bEnded);

  // The length field takes bytes 32 to 35, so 36 bytes are the least that can be decoded.
  EXPECT_FALSE(DecodeRefineList(refused.data(), 35, list)) << "too short for the length field";
}

// The walk moves on by each record's length, so a length of zero would keep it on the same record
// forever. The decoder must throw instead of hanging.
TEST(RefineListTest, ARunThatDoesNotEndThrows) {
  std::vector<uint8_t> msg = Head(1, 1, 64);
  PutBare(msg, 208);
  Put16(msg, 209);
  Put16(msg, 0);  // a zero length keeps the walk in place
  // Four bytes more behind the stuck record, so the walk has not yet reached the message's end.
  Put32(msg, 0);
  t_RefineList list;
  EXPECT_THROW(DecodeRefineList(msg.data(), msg.size(), list), CNInfinityLoopException);
}

}  // namespace
