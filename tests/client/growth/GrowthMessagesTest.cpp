// The growth creator's server messages, built byte by byte from their
// layouts: the open message's record run, the result and the state line,
// and what each creator service accepts.
#include "Growth/GrowthMessages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A message under construction, little-endian.
struct Bytes {
  // Bytes are only appended, so a field's offset is the size reached when it is added, and the
  // order of the calls is the layout.
  std::vector<uint8_t> b;
  Bytes& U8(uint8_t v) {
    b.push_back(v);
    return *this;
  }
  // The low byte goes first, and U32 and U64 build on this: U32(0x01234567) appends 67 45 23 01.
  Bytes& U16(uint16_t v) { return U8(uint8_t(v)).U8(uint8_t(v >> 8)); }
  Bytes& U32(uint32_t v) { return U16(uint16_t(v)).U16(uint16_t(v >> 16)); }
  Bytes& U64(uint64_t v) { return U32(uint32_t(v)).U32(uint32_t(v >> 32)); }
  Bytes& Zero(size_t n) {
    b.insert(b.end(), n, 0);
    return *this;
  }
  // Writes UTF-16 units and a closing zero, so a text of two characters takes 6 bytes.
  Bytes& Text(const std::u16string& s) {
    for (char16_t c : s) U16(c);
    return U16(0);
  }
  Bytes& Pad4() { return Zero((4 - b.size() % 4) % 4); }
  // A record: head {id, length in 4-byte units} then the body, padded.
  Bytes& Record(uint16_t id, const Bytes& body) {
    // Rounds head plus body up to whole units. A 5-byte body gives (4 + 5 + 3) / 4 = 3 units, 12
    // bytes in all, of which the last 3 are padding.
    const size_t units = (4 + body.b.size() + 3) / 4;
    U16(id).U16(uint16_t(units));
    b.insert(b.end(), body.b.begin(), body.b.end());
    return Zero(units * 4 - 4 - body.b.size());
  }
};

constexpr uint64_t kPlayer = 0x1000000000000001ull;
constexpr uint64_t kNpc = 0x2000000000000002ull;

// Builds the 48 bytes before the record run. Callers append the records and a closing U32(0), and
// without any of these the message is too short to be read.
Bytes OpenHead() {
  Bytes m;
  m.U8(0).U16(398).Zero(9);          // header, 12 bytes
  m.U64(kPlayer).U32(7).U64(kNpc);   // 12, 20, 24
  m.Zero(16);                        // 32..47
  return m;
}

// Body of record 203 (after its head): offsets 4..67 of the record.
Bytes ItemBody(uint32_t flags, uint8_t damaged, uint32_t copy, uint32_t upgrade, uint32_t repair) {
  // The body starts at record offset 4, so every field here lies 4 bytes further on in the record.
  // The 64 bytes plus the head make the 68 of a full item record.
  Bytes r;
  r.U32(0xA1).U32(0xB2).U32(0xC3).U32(0xD4);  // 4 key
  r.U32(5001);                                 // 20 item id
  r.U32(flags);                                // 24 flags
  r.U32(0x2000);                               // 28 kind
  r.U32(11).U32(12);                           // 32, 36
  r.U16(13).U16(14);                           // 40, 42
  r.U16(3);                                    // 44 icon number
  r.U8(0).U8(damaged).U8(0).Zero(3);           // 46, 47 damaged, 48 destroyed, 49..51
  r.U32(2);                                    // 52 category
  r.U32(copy).U32(upgrade).U32(repair);        // 56, 60, 64
  return r;
}

// The word at offset 8 is fixed at 0 and no test checks it. The other five arrive in the item as
// value A, step, step limit, value B and value C.
Bytes GrowthBody(uint32_t a, uint32_t step, uint32_t limit, uint32_t b, uint32_t c) {
  Bytes r;
  r.U32(a).U32(0).U32(step).U32(limit).U32(b).U32(c);  // 4, 8, 12, 16, 20, 24
  return r;
}

// The items come back even when a failure is expected, so a test can check what was kept from a
// broken run.
std::vector<t_GrowthItem> Decode(const Bytes& m, bool expected) {
  std::vector<t_GrowthItem> items;
  EXPECT_EQ(ReadGrowthItems(m.b.data(), m.b.size(), items), expected);
  return items;
}

TEST(GrowthOpenTest, HeadNamesPlayerAndCreator) {
  Bytes m = OpenHead();
  t_GrowthOpenHead head;
  EXPECT_FALSE(ReadGrowthOpenHead(m.b.data(), m.b.size(), head)) << "48 bytes is too short";
  // The two ids already end at offset 32, but the reader also wants the 4 bytes of an end record:
  // 52 bytes is the least it accepts.
  m.U32(0);
  ASSERT_TRUE(ReadGrowthOpenHead(m.b.data(), m.b.size(), head));
  EXPECT_EQ(head.m_qwPlayerId, kPlayer);
  EXPECT_EQ(head.m_qwNpcId, kNpc);
}

TEST(GrowthOpenTest, ItemsTakeTheirFieldsAndShareAGrowthRecord) {
  Bytes m = OpenHead();
  m.Record(200, {});
  m.Record(201, Bytes().U32(0).Text(u"剣"));
  // The NAME entry here wins over the plain name in record 201, and HEAD supplies the separate
  // prefix "+1".
  m.Record(202, Bytes().U32(0).Text(u"HEAD:+1;NAME:光の剣;DUR:5;DURMAX:9"));
  m.Record(203, ItemBody(0x30000, 0, 1000, 2000, 3000));
  m.Record(204, GrowthBody(21, 4, 9, 22, 23));
  m.Record(205, {});
  // The second item has only 200, 203 and 205. Its name must not be inherited from the first item,
  // while the growth values are.
  m.Record(200, {});
  m.Record(203, ItemBody(0x10000, 1, 1, 2, 3));
  m.Record(205, {});
  m.U32(0);
  const auto items = Decode(m, true);
  ASSERT_EQ(items.size(), 2u);
  const CItemRecordCl& a = *items[0].m_pItem;
  EXPECT_EQ(a.Key(), (t_ItemKey{{0xA1, 0xB2, 0xC3, 0xD4}}));
  EXPECT_EQ(a.SrcId(), 5001u);
  EXPECT_EQ(a.Name(), u"光の剣");
  EXPECT_EQ(a.Head(), u"+1");
  EXPECT_TRUE(items[0].IsMaster());
  EXPECT_FALSE(items[0].IsDamaged());
  EXPECT_EQ(items[0].CopyPrice(), 1000u);
  EXPECT_EQ(items[0].UpgradePrice(), 2000u);
  EXPECT_EQ(items[0].RepairPrice(), 3000u);
  EXPECT_EQ(items[0].m_dwValueA, 21u);
  EXPECT_EQ(items[0].m_dwStep, 4u);
  EXPECT_EQ(items[0].m_dwStepLimit, 9u);
  EXPECT_EQ(items[0].m_dwValueB, 22u);
  EXPECT_EQ(items[0].m_dwValueC, 23u);
  // The second item has no 201 of its own, and the earlier 204 still holds.
  EXPECT_EQ(items[1].m_pItem->Name(), u"");
  EXPECT_TRUE(items[1].IsDamaged());
  EXPECT_FALSE(items[1].IsMaster());
  EXPECT_EQ(items[1].m_dwStep, 4u);
  EXPECT_EQ(items[1].m_dwValueC, 23u);
}

TEST(GrowthOpenTest, BadRunsKeepTheItemsReadBefore) {
  struct Case {
    const char* name;
    Bytes tail;
  };
  // Each tail breaks one rule: 205 comes with no 203 since the last 200, the id is not known, the
  // item record has 44 bytes instead of 68, the head claims 50 units where only 4 bytes exist, or
  // the closing zero is absent.
  const std::vector<Case> cases = {
      {"end without item", Bytes().Record(200, {}).Record(205, {}).U32(0)},
      {"unknown id", Bytes().Record(206, {}).U32(0)},
      {"short item record", Bytes().Record(203, Bytes().Zero(40)).Record(205, {}).U32(0)},
      {"record past the end", Bytes().U16(200).U16(50)},
      {"no end record", Bytes().Record(200, {})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes m = OpenHead();
    // One complete item goes ahead of each broken tail. The read then reports failure and still
    // leaves this one item in the list.
    m.Record(203, ItemBody(0x10000, 0, 1, 2, 3)).Record(205, {});
    m.b.insert(m.b.end(), c.tail.b.begin(), c.tail.b.end());
    EXPECT_EQ(Decode(m, false).size(), 1u);
  }
}

TEST(GrowthModeTest, EachServiceTakesItsItems) {
  auto item = [](uint32_t flags, bool damaged, uint32_t step, uint32_t limit) {
    t_GrowthItem g;
    g.m_pItem = std::make_unique<CItemRecordCl>();
    t_ItemBase base;
    base.m_dwFlags = flags;
    // The general price fields carry the service prices: buying holds the copy price, selling the
    // upgrade price and repairing the repair price, as the GrowthModePrice checks below show.
    base.m_dwBuyPrice = 10;
    base.m_dwSellPrice = 20;
    base.m_dwRepairPrice = 30;
    g.m_pItem->SetBase(base);
    g.m_pItem->m_bBroken = damaged;
    g.m_dwStep = step;
    g.m_dwStepLimit = limit;
    return g;
  };
  struct Case {
    const char* name;
    t_GrowthItem g;
    bool copy, upgrade, repair;
  };
  // Copying needs an undamaged master, upgrading an undamaged growth item whose step is below its
  // limit, and repairing a damaged growth item. With flags 0 even a damaged item is refused by all
  // three.
  Case cases[] = {
      {"master", item(0x30000, false, 0, 1), true, true, false},
      {"damaged master", item(0x30000, true, 0, 1), false, false, true},
      {"copy", item(0x10000, false, 1, 2), false, true, false},
      {"copy at its limit", item(0x10000, false, 2, 2), false, false, false},
      {"damaged copy", item(0x10000, true, 0, 2), false, false, true},
      {"not a growth item", item(0, true, 0, 2), false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(GrowthModeAccepts(kGrowthCopy, c.g), c.copy);
    EXPECT_EQ(GrowthModeAccepts(kGrowthUpgrade, c.g), c.upgrade);
    EXPECT_EQ(GrowthModeAccepts(kGrowthRepair, c.g), c.repair);
    EXPECT_FALSE(GrowthModeAccepts(kGrowthExplain, c.g));
    EXPECT_FALSE(GrowthModeAccepts(kGrowthMenu, c.g));
  }
  const t_GrowthItem g = item(0x30000, false, 0, 1);
  EXPECT_EQ(GrowthModePrice(kGrowthCopy, g), 10u);
  EXPECT_EQ(GrowthModePrice(kGrowthUpgrade, g), 20u);
  EXPECT_EQ(GrowthModePrice(kGrowthRepair, g), 30u);
  // A mode without a service price gives 0 instead of one of the item's prices.
  EXPECT_EQ(GrowthModePrice(kGrowthExplain, g), 0u);
}

TEST(GrowthStateTest, ReadsItsFieldsAndRefusesATextPastTheEnd) {
  Bytes m;
  m.U8(0).U16(408).Zero(9).Zero(12);
  // The key prints as two 64-bit halves with the second word of each pair in front: 0x01234567 and
  // 0x89ABCDEF become 89abcdef01234567.
  m.U32(0x01234567).U32(0x89ABCDEF).U32(0x0000FFFF).U32(0xFFFF0000);  // 24 key
  m.U32(77).U32(4);                                                    // 40 value, 44 code
  Bytes name;
  name.Text(u"クリエイタ");
  // The name field is a fixed 64 bytes. Five characters and the zero take 12, leaving 52 to fill;
  // a name of more than 31 units would make the unsigned subtraction wrap.
  name.Zero(64 - name.b.size());
  m.b.insert(m.b.end(), name.b.begin(), name.b.end());  // 48..111
  // This text has its length in front, counted in UTF-16 units, and no closing zero. Three units
  // end the message at 116 + 6 = 122 bytes.
  m.U32(3).U16(u'a').U16(u'b').U16(u'c');             // 112, 116
  t_GrowthState state;
  ASSERT_TRUE(ReadGrowthState(m.b.data(), m.b.size(), state));
  EXPECT_EQ(state.m_dwValue, 77u);
  EXPECT_EQ(state.m_dwCode, 4u);
  EXPECT_EQ(state.m_Name, u"クリエイタ");
  EXPECT_EQ(state.m_Text, u"abc");
  EXPECT_EQ(ItemKeyToText(state.m_Key), u"0x89abcdef01234567ffff00000000ffff");
  m.b.pop_back();
  EXPECT_FALSE(ReadGrowthState(m.b.data(), m.b.size(), state)) << "the third unit is cut off";
  // The length field covers 112 to 115, so 115 bytes cut into the length itself, before any text
  // is reached.
  EXPECT_FALSE(ReadGrowthState(m.b.data(), 115, state));
}

TEST(GrowthStateTest, CodesChooseTheirLines) {
  using L = t_GrowthStateLine;
  struct Case {
    uint32_t code, message;
    L::EArgs args;
    int sound;
  };
  // Codes 4 and 21 are separate codes that share message 9946 and its four arguments, so a change
  // to one line must not lose the other.
  const Case cases[] = {{1, 9928, L::kNameTextValue, 1},  {5, 9931, L::kNameTextValue, 5},
                        {8, 9934, L::kTextNameValue, 2},  {13, 9948, L::kNameTextValue, 5},
                        {14, 9939, L::kNameTextValue, 5}, {16, 9941, L::kNameText, 5},
                        {20, 9945, L::kNameText, 5},      {4, 9946, L::kNameCodeValueKey, 5},
                        {21, 9946, L::kNameCodeValueKey, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const L line = GrowthStateLine(c.code);
    EXPECT_EQ(line.m_dwMessage, c.message);
    EXPECT_EQ(line.m_eArgs, c.args);
    EXPECT_EQ(line.m_nSound, c.sound);
  }
}

TEST(GrowthResultTest, ZeroIsSuccess) {
  Bytes m;
  // These 40 bytes stop just before the result field, so the first read has to fail.
  m.U8(0).U16(403).Zero(9).Zero(28);
  bool success = false;
  EXPECT_FALSE(ReadGrowthResult(m.b.data(), m.b.size(), success));
  m.U32(0);
  ASSERT_TRUE(ReadGrowthResult(m.b.data(), m.b.size(), success));
  EXPECT_TRUE(success);
  // Overwrites the low byte of the result. The return value only says that the message could be
  // read; the outcome is in success, and a result of 2 is a failure.
  m.b[40] = 2;
  ASSERT_TRUE(ReadGrowthResult(m.b.data(), m.b.size(), success));
  EXPECT_FALSE(success);
}

}  // namespace

#include "Growth/GrowthInfo.h"

namespace {

Bytes InfoAnswer(float points, uint32_t state) {
  Bytes m;
  m.U8(0).U16(410).Zero(9).Zero(22);              // header, 12..33
  Bytes promise;
  promise.Text(u"約束");
  promise.Zero(58 - promise.b.size());
  m.b.insert(m.b.end(), promise.b.begin(), promise.b.end());  // 34..91
  m.U32(10).U32(4).Zero(8).U32(3);                // 92 limit, 96 copies, 108 people
  uint32_t bits;
  // The float travels as its bit pattern. Passing points to U32 directly would convert 250.0 to
  // the integer 250 instead.
  std::memcpy(&bits, &points, 4);
  m.U32(bits).Zero(16).U32(state);                // 112 points, 132 state
  return m;
}

TEST(GrowthInfoTest, AnswerFillsTheTableAndTheMeter) {
  CItemRecordCl item;
  t_ItemBase base;
  base.m_dwFlags = 0x30000;
  item.SetBase(base);
  struct Case {
    float points;
    uint32_t state;
    bool damaged, destroyed;
    int level;
    const char16_t *stateText, *pointsText;
    int cells[3];
  };
  // Points are cut, not rounded: 99.9 shows as 99 % at level 0. The item's own condition goes
  // before the answer's state, with destroyed ahead of damaged, and state 2 has no name and reads
  // as unknown.
  const Case cases[] = {
      {250.0f, 0, false, false, 2, u"正常", u"250 %", {60, 60, 30}},
      {99.9f, 1, false, false, 0, u"損傷", u"99 %", {59, 0, 0}},
      {0.0f, 3, false, false, 0, u"待機", u"0 %", {0, 0, 0}},
      {300.0f, 2, false, false, 3, u"unknown", u"300 %", {60, 60, 60}},
      {10.0f, 0, true, false, 0, u"損傷", u"10 %", {6, 0, 0}},
      {10.0f, 0, true, true, 0, u"破壊", u"10 %", {6, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points);
    const Bytes m = InfoAnswer(c.points, c.state);
    t_GrowthInfo info;
    ASSERT_TRUE(ReadGrowthInfo(m.b.data(), m.b.size(), info));
    EXPECT_EQ(info.m_Promise, u"約束");
    item.m_bBroken = c.damaged;
    item.m_bFlagB = c.destroyed;
    EXPECT_EQ(GrowthLevel(info.m_fPoints), c.level);
    const auto values = GrowthTableValues(info, item);
    EXPECT_EQ(values[0], u"マスターアイテム");
    EXPECT_EQ(values[1], u"3 人");
    EXPECT_EQ(values[2], u"4 個");
    EXPECT_EQ(values[3], u"10 個");
    EXPECT_EQ(values[4], c.stateText);
    EXPECT_EQ(values[5], c.pointsText);
    // A cell covers one hundred points over 60 pixels. At 250 the first two are full and the third
    // holds 50 points, 50 x 60 / 100 = 30; at 99 the first gets 59.4, cut to 59.
    for (int cell = 0; cell < 3; ++cell) EXPECT_EQ(GrowthCellFill(cell, int(info.m_fPoints)), c.cells[cell]);
  }
  const Bytes m = InfoAnswer(1.0f, 0);
  t_GrowthInfo info;
  // One byte less cuts into the state at 132, and the whole answer is refused.
  EXPECT_FALSE(ReadGrowthInfo(m.b.data(), m.b.size() - 1, info));
}

}  // namespace
