// Item records, the item list and map, and the decoder of item runs against
// runs laid out by hand from the record tables.
#include <gtest/gtest.h>

#include "CItemDataCl.h"
#include "CItemListCl.h"
#include "GetItemListFromChunkCl.h"
#include "PlayerRecordRun.h"
#include "RunFixture.h"

using playertest::RunOver;
using zorvtest::PlayerRecordRun;

namespace {

// Two words are enough to tell keys apart here, and K(0) is the empty key that lookups treat as no
// key.
t_ItemKey K(uint32_t a, uint32_t d = 0) {
  t_ItemKey key;
  key.m_adwWords[0] = a;
  key.m_adwWords[3] = d;
  return key;
}

// Record 56 of an item with every field set.
void FullItem(PlayerRecordRun& r, uint32_t a, uint32_t d) {
  // The fields get distinct numbers, so a value read from the wrong offset shows up. The byte 0xFE
  // at 46 comes back as the signed grade -2.
  r.Rec(56).At(4).Key(a, 0, 0, d);
  r.At(20).U32(0x1234).At(24).U32(0x2001).At(28).U32(512).At(32).U32(0xD).At(36).U32(0xE);
  r.At(40).U16(7).At(42).U16(99).At(44).U16(3).At(46).U8(0xFE).At(47).U8(1).At(48).U8(2);
  r.At(52).U32(0x77).At(56).U32(100).At(60).U32(40).At(64).U32(25).At(68).U32(0x6);
  r.At(72).U32(0x4A).At(76).U32(0x48).At(80).U32(0x49);
}

// An item made with key 0 counts as having no key, which the list tests use to get several such
// items into one list.
std::unique_ptr<CItemRecordCl> Item(uint32_t a, const char16_t* name = u"", int16_t count = 1,
                                    uint32_t srcId = 0) {
  auto item = std::make_unique<CItemRecordCl>();
  t_ItemBase base;
  base.m_Key = K(a);
  base.m_dwSrcId = srcId;
  base.m_shCount = count;
  item->SetBase(base);
  item->SetName(name);
  return item;
}

TEST(ItemRun, ReadsEveryFieldIntoTheListAndTheMap) {
  PlayerRecordRun r;
  r.Rec(54).At(4).U32(1).At(12).U32(40);
  // Record 55 says where the next item goes and which key it has: destination 2 is the list. The
  // records that follow repeat the key, so they can be matched to it.
  r.Rec(55).At(4).U32(2).At(28).Key(5, 0, 0, 6);
  FullItem(r, 5, 6);
  r.Rec(57).At(4).Key(5, 0, 0, 6).At(28).Text(u"HEAD:Fine; NAME:Sword;DUR:10");
  r.Rec(58).At(4).Key(5, 0, 0, 6).At(24).U32(0x58);
  // Entries add up in arrival order and GetEntry counts them from 1, so 2 returns this second
  // pair's successor while 0 and 3 fail. Without an output pointer the call just tells whether the
  // entry exists.
  r.Rec(59).At(4).Key(5, 0, 0, 6).At(24).U32(1).U32(2).At(36).Text(u"一");
  r.Rec(59).At(4).Key(5, 0, 0, 6).At(24).U32(3).U32(4).At(36).Text(u"二");
  // Record 65 is the second note and 66 the first, so the notes arrive here in reverse.
  r.Rec(65).At(4).Key(5, 0, 0, 6).At(28).Text(u"note two");
  r.Rec(66).At(4).Key(5, 0, 0, 6).At(28).Text(u"note one");
  r.Rec(60);
  // Destination 4 is the map, and the 3 at offset 8 is the place in it. The item therefore shows
  // up in the map under place 3 and not in the list.
  r.Rec(55).At(4).U32(4).At(8).U32(3).At(28).Key(8);
  r.Rec(56).At(4).Key(8).At(20).U32(0x99).At(84);
  r.Rec(61);
  CItemListCl list;
  CItemDataCl map;
  RunOver run(r.Bytes());
  ASSERT_TRUE(GetItemListFromChunkCl(run.run, run.first, &list, &map, true));

  EXPECT_EQ(list.m_nLimit, 40);
  ASSERT_EQ(list.Count(), 1u);
  const CItemRecordCl& item = *list.GetAt(0);
  const t_ItemBase& b = item.Base();
  EXPECT_EQ(b.m_Key, K(5, 6));
  EXPECT_EQ(b.m_dwSrcId, 0x1234u);
  EXPECT_EQ(b.m_dwFlags, 0x2001u);
  EXPECT_EQ(b.m_dwKindCode, 512u);
  EXPECT_EQ(b.m_dwValueD, 0xDu);
  EXPECT_EQ(b.m_dwValueE, 0xEu);
  EXPECT_EQ(b.m_shCount, 7);
  EXPECT_EQ(b.m_shMaxCount, 99);
  EXPECT_EQ(b.m_nIconNumber, 3);
  EXPECT_EQ(b.m_dwIconGroup, 0x77u);
  EXPECT_EQ(b.m_dwBuyPrice, 100u);
  EXPECT_EQ(b.m_dwSellPrice, 40u);
  EXPECT_EQ(b.m_dwRepairPrice, 25u);
  EXPECT_EQ(item.m_nGrade, -2);
  EXPECT_TRUE(item.m_bBroken);
  EXPECT_TRUE(item.m_bFlagB);
  EXPECT_EQ(item.m_dwValueG, 6u);
  EXPECT_EQ(item.m_dwValueJ, 0x4Au);
  EXPECT_EQ(item.m_dwValueH, 0x48u);
  EXPECT_EQ(item.m_dwValueI, 0x49u);
  EXPECT_EQ(item.m_dwExtraValue, 0x58u);
  EXPECT_EQ(item.DisplayName(), u"Fine Sword");
  EXPECT_EQ(item.Text(), u"HEAD:Fine; NAME:Sword;DUR:10");
  EXPECT_EQ(item.Note1(), u"note one");
  EXPECT_EQ(item.Note2(), u"note two");
  t_ItemEntry entry;
  ASSERT_TRUE(item.GetEntry(2, &entry));
  EXPECT_EQ(entry.m_dwFirst, 3u);
  EXPECT_EQ(entry.m_dwSecond, 4u);
  EXPECT_EQ(entry.m_Text, u"二");
  EXPECT_TRUE(item.GetEntry(1, nullptr));
  EXPECT_FALSE(item.GetEntry(3, nullptr));
  EXPECT_FALSE(item.GetEntry(0, nullptr));

  ASSERT_EQ(map.Count(), 1u);
  ASSERT_NE(map.FindByPlace(3), nullptr);
  EXPECT_EQ(map.FindByPlace(3)->SrcId(), 0x99u);
  EXPECT_EQ(map.FindPlace(K(8)), 3u);
}

TEST(ItemRun, ARecordAboutAnotherItemStopsTheCallKeepingWhatWasRead) {
  PlayerRecordRun r;
  r.Rec(54).At(16);
  r.Rec(55).At(4).U32(8).At(28).Key(1);
  r.Rec(56).At(4).Key(1).At(84);
  // Record 55 announced key 1, so a record with key 2 breaks the run and the call returns false.
  // The item already read stays in the list, and the caller has to deal with a partial result.
  r.Rec(56).At(4).Key(2).At(84);
  r.Rec(56).At(4).Key(1).At(84);
  CItemListCl list;
  RunOver run(r.Bytes());
  EXPECT_FALSE(GetItemListFromChunkCl(run.run, run.first, &list, nullptr, true));
  ASSERT_EQ(list.Count(), 1u);
  EXPECT_EQ(list.GetAt(0)->Key(), K(1));
}

TEST(ItemRun, DropsItemsWithoutAPlaceAndSkipsRecordsAboutThem) {
  // A duplicate key, a destination without container, an unknown destination.
  PlayerRecordRun r;
  r.Rec(54).At(16);
  r.Rec(55).At(4).U32(2).At(28).Key(1);
  r.Rec(56).At(4).Key(1).At(40).U16(1).At(84);
  // The counts 1 and 2 differ so that the test can tell which of the two items with key 1 was
  // kept.
  r.Rec(56).At(4).Key(1).At(40).U16(2).At(84);
  // Destination 4 needs the map, but the call below passes null for it. The item is dropped and
  // its note skipped, and the call still succeeds.
  r.Rec(55).At(4).U32(4).At(8).U32(1).At(28).Key(2);
  r.Rec(56).At(4).Key(2).At(84);
  r.Rec(66).At(4).Key(2).At(28).Text(u"lost");
  // Destination 6 is not known to the decoder. It is treated like a missing container: item and
  // extra value are passed over without an error.
  r.Rec(55).At(4).U32(6).At(28).Key(3);
  r.Rec(56).At(4).Key(3).At(84);
  r.Rec(58).At(4).Key(3).At(24).U32(1);
  r.Rec(61);
  CItemListCl list;
  RunOver run(r.Bytes());
  EXPECT_TRUE(GetItemListFromChunkCl(run.run, run.first, &list, nullptr, true));
  ASSERT_EQ(list.Count(), 1u);
  EXPECT_EQ(list.GetAt(0)->Count(), 1) << "the first item of a key stays";
}

TEST(ItemRun, ASecondHeadWithoutCallerReadingOnSetsTheLimitAgain) {
  PlayerRecordRun r;
  r.Rec(54).At(12).U32(5);
  // With the last argument false, the second head does not end the call. Its limit 9 replaces the
  // 5, and the item after it goes into the same list.
  r.Rec(54).At(12).U32(9);
  r.Rec(55).At(4).U32(2).At(28).Key(1);
  r.Rec(56).At(4).Key(1).At(84);
  CItemListCl list;
  RunOver run(r.Bytes());
  EXPECT_TRUE(GetItemListFromChunkCl(run.run, run.first, &list, nullptr, false));
  EXPECT_EQ(list.m_nLimit, 9);
  EXPECT_EQ(list.Count(), 1u);
}

TEST(ItemRecord, ParseTextTakesNameAndHeadTokens) {
  // Tokens are split at semicolons and leading spaces are skipped. A token that contains NAME then
  // loses its first five units, which is the length of "NAME:". In "xNAME:Bow" those five are
  // "xNAME", so the colon stays in the name. Tokens such as DUR do not enter the display name, but
  // Text() keeps the whole string.
  const struct {
    const char16_t* text;
    const char16_t* display;
  } cases[] = {
      {u"HEAD:Fine; NAME:Sword", u"Fine Sword"},
      {u"HEAD:Fine;  NAME:Sword", u"Fine Sword"},
      {u"NAME:Sword", u"Sword"},
      {u"DUR:3;DURMAX:9;NAME:Axe", u"Axe"},
      {u"xNAME:Bow", u":Bow"},
      {u"", u""},
  };
  for (const auto& c : cases) {
    CItemRecordCl item;
    item.ParseText(c.text);
    EXPECT_EQ(item.DisplayName(), c.display) << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
    EXPECT_EQ(item.Text(), c.text);
  }
  CItemRecordCl item;
  // The token has 305 units and is cut to 255; taking off the five of "NAME:" leaves 250.
  item.ParseText((u"NAME:" + std::u16string(300, u'a')).c_str());
  EXPECT_EQ(item.Name().size(), 250u) << "a token is cut to 255 units before its word goes";
}

TEST(ItemRecord, ACopyCarriesEverythingButTheNotes) {
  CItemRecordCl item;
  item.ParseText(u"HEAD:Old;NAME:Coin");
  item.AddEntry(1, 2, u"e");
  item.SetNote1(u"n1");
  item.SetNote2(u"n2");
  item.m_dwValueJ = 5;
  // Both notes come back empty, so code that puts a clone in the place of its item has to set them
  // again if it needs them.
  std::unique_ptr<CItemRecordCl> copy = item.Clone();
  EXPECT_EQ(copy->DisplayName(), u"Old Coin");
  EXPECT_EQ(copy->EntryCount(), 1u);
  EXPECT_EQ(copy->m_dwValueJ, 5u);
  EXPECT_EQ(copy->Note1(), u"");
  EXPECT_EQ(copy->Note2(), u"");
}

TEST(ItemList, InsertPlacesByIndexAndRefusesWhatItCannotHold) {
  CItemListCl list;
  // Insert returns the index the item got, or -1 when it is refused. As an argument -1 means
  // append, whereas -2 is refused.
  EXPECT_EQ(list.Insert(-1, Item(1)), 0);
  EXPECT_EQ(list.Insert(5, Item(2)), 1);
  EXPECT_EQ(list.Insert(5, Item(3)), 2) << "an index past the count appends";
  EXPECT_EQ(list.Insert(0, Item(4)), 0);
  EXPECT_EQ(list.Insert(-2, Item(5)), -1);
  EXPECT_EQ(list.Insert(0, nullptr), -1);
  EXPECT_EQ(list.Insert(0, Item(2)), -1) << "a key already in the list";
  EXPECT_EQ(list.Insert(0, Item(0)), 0);
  EXPECT_EQ(list.Insert(0, Item(0)), 0) << "items without key are not compared";
  EXPECT_EQ(list.Count(), 6u);
  // The two items without key went in at the front after key 4, so the order is 0, 0, 4, 1, 2, 3
  // and key 3 lies at index 5.
  EXPECT_EQ(list.IndexOfKey(K(3)), 5);
  EXPECT_EQ(list.IndexOfKey(K(0)), -1);
  EXPECT_EQ(list.FindByKey(K(0)), nullptr);
  EXPECT_EQ(list.GetAt(6), nullptr);
  EXPECT_EQ(list.GetAt(-1), nullptr);
}

TEST(ItemList, SearchesCountsRemovesAndSwaps) {
  CItemListCl list;
  list.Insert(-1, Item(1, u"Herb", 3, 50));
  list.Insert(-1, Item(2, u"Stone", 1, 60));
  list.Insert(-1, Item(3, u"Herb", 0, 50));
  EXPECT_EQ(list.FindByName(u"Herb", -1), 0);
  // The second argument is the index to search behind, so -1 starts at the front and passing the
  // last hit finds the next one. INT32_MAX has to give -1 instead of overflowing when the search
  // steps past it.
  EXPECT_EQ(list.FindByName(u"Herb", 0), 2);
  EXPECT_EQ(list.FindByName(u"Herb", 2), -1);
  EXPECT_EQ(list.FindByName(u"Herb", INT32_MAX), -1);
  EXPECT_EQ(list.FindIndexBySrcId(50, INT32_MAX), -1);
  EXPECT_EQ(list.FindIndexBySrcId(50, 0), 2);
  EXPECT_EQ(list.CountByName(u"Herb"), 4) << "a count of 0 counts as 1";
  EXPECT_EQ(list.CountByName(u"Nothing"), 0);

  // RemoveByKey hands the item over to the caller, while DeleteByKey just reports whether there
  // was one. Afterwards two items remain, so RemoveAt(1) works once and then has no index 1 left.
  std::unique_ptr<CItemRecordCl> removed = list.RemoveByKey(K(2));
  ASSERT_NE(removed, nullptr);
  EXPECT_EQ(removed->Name(), u"Stone");
  EXPECT_FALSE(list.DeleteByKey(K(2)));
  EXPECT_TRUE(list.RemoveAt(1));
  EXPECT_FALSE(list.RemoveAt(1));

  CItemListCl other;
  // The limit moves with the items, so each list ends up with the other's.
  other.m_nLimit = 7;
  list.Swap(other);
  EXPECT_EQ(list.Count(), 0u);
  EXPECT_EQ(list.m_nLimit, 7);
  EXPECT_EQ(other.Count(), 1u);
  EXPECT_EQ(other.m_nLimit, CItemListCl::kNoLimit);
  other.DeleteAll();
  EXPECT_EQ(other.Count(), 0u);
  EXPECT_EQ(other.m_nLimit, CItemListCl::kNoLimit);
}

TEST(ItemMap, PutReplacesOrHandsBackAndKeepsNothingAtPlaceZero) {
  CItemDataCl map;
  // Nothing is kept at place 0, and the item is not handed back either. A null result therefore
  // does not prove that the item was stored.
  EXPECT_EQ(map.Put(0, Item(1), true), nullptr);
  EXPECT_EQ(map.Count(), 0u);
  EXPECT_EQ(map.FindByPlace(0), nullptr);
  EXPECT_EQ(map.Put(2, Item(1), false), nullptr);
  // With false the replaced item is returned and the caller owns it. With true, as in the next
  // Put, it is not returned, so nothing of item 7 can be found afterwards.
  std::unique_ptr<CItemRecordCl> old = map.Put(2, Item(7), false);
  ASSERT_NE(old, nullptr);
  EXPECT_EQ(old->Key(), K(1));
  EXPECT_EQ(map.Put(2, Item(8), true), nullptr);
  EXPECT_EQ(map.FindItem(K(8)), map.FindByPlace(2));
  // FindPlace answers 0 for a key it does not find, which works because no item can lie at place
  // 0.
  EXPECT_EQ(map.FindPlace(K(7)), 0u);
  EXPECT_FALSE(map.DeleteByKey(K(7)));
  EXPECT_NE(map.RemoveByKey(K(8)), nullptr);
  EXPECT_EQ(map.Count(), 0u);
}

}  // namespace
