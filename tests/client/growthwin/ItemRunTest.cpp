// The one walk over the item record runs (the shop's 154 to 159 and the
// growth items' 200 to 205), over a table of its own written by hand: which
// parts an item gets, what stays for later items and where the walk stops.
#include "ItemRecordRun.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Ids 10 to 15, values at least 12 bytes, extra at least 8.
constexpr t_ItemRunTable kTable{{10, 11, 12, 13, 14, 15}, {4, 8, 8, 12, 8, 4}};

struct Bytes {
  std::vector<uint8_t> b = std::vector<uint8_t>(16, 0);  // the message's fixed part
  // A record: head {id, length in 4-byte units}, then the words.
  Bytes& Rec(uint16_t id, std::vector<uint32_t> words = {}) {
    const size_t units = 1 + words.size();
    b.insert(b.end(), {uint8_t(id), uint8_t(id >> 8), uint8_t(units), uint8_t(units >> 8)});
    for (uint32_t w : words)
      b.insert(b.end(), {uint8_t(w), uint8_t(w >> 8), uint8_t(w >> 16), uint8_t(w >> 24)});
    return *this;
  }
  // A text record: u32 0, then the UTF-16 text and its 0, padded.
  Bytes& Text(uint16_t id, const std::u16string& text) {
    std::vector<uint32_t> words{0};
    std::u16string units = text + u'\0';
    if (units.size() % 2) units += u'\0';
    for (size_t i = 0; i < units.size(); i += 2)
      words.push_back(uint32_t(units[i]) | uint32_t(units[i + 1]) << 16);
    return Rec(id, words);
  }
};

struct Item {
  std::u16string name, attribute;
  uint32_t value = 0, extra = 0;
  bool operator==(const Item& o) const {
    return name == o.name && attribute == o.attribute && value == o.value && extra == o.extra;
  }
};

std::vector<Item> Walk(const Bytes& run, bool expected) {
  std::vector<Item> items;
  EXPECT_EQ(ReadItemRecordRun(run.b.data(), run.b.size(), 16, kTable, "ItemRunTest", __LINE__,
                              [&](const t_ItemRunParts& parts) {
                                Item item;
                                item.name = parts.m_Name.value_or(u"-");
                                item.attribute = parts.m_Attribute.value_or(u"-");
                                item.value = parts.m_pValues[4];
                                item.extra = parts.m_pExtra != nullptr ? parts.m_pExtra[4] : 0;
                                items.push_back(item);
                              }),
            expected);
  return items;
}

TEST(ItemRecordRun, NamesAreForgottenAtEachBeginAndTheExtraStays) {
  Bytes run;
  run.Rec(10).Text(11, u"剣").Text(12, u"NAME:光").Rec(13, {7, 0}).Rec(14, {9}).Rec(15);
  run.Rec(10).Rec(13, {8, 0}).Rec(15);
  run.Rec(13, {6, 0}).Text(11, u"盾").Rec(15);  // no begin: the earlier parts stay
  run.Rec(0);
  EXPECT_EQ(Walk(run, true),
            (std::vector<Item>{{u"剣", u"NAME:光", 7, 9}, {u"-", u"-", 8, 9}, {u"盾", u"-", 6, 9}}));
}

TEST(ItemRecordRun, TheWalkStopsAndKeepsWhatItHanded) {
  struct Case {
    const char* what;
    Bytes run;
  };
  Bytes unknown, shortValues, noValues, pastEnd;
  unknown.Rec(10).Rec(13, {1, 0}).Rec(15).Rec(16).Rec(13, {2, 0}).Rec(15).Rec(0);
  shortValues.Rec(10).Rec(13, {1, 0}).Rec(15).Rec(13, {2}).Rec(15).Rec(0);
  noValues.Rec(10).Rec(13, {1, 0}).Rec(15).Rec(10).Rec(15).Rec(0);
  pastEnd.Rec(10).Rec(13, {1, 0}).Rec(15);
  pastEnd.b.insert(pastEnd.b.end(), {13, 0, 9, 0, 1, 0});  // a record of 36 bytes in 6
  for (const Case& c : {Case{"an id outside the table", unknown}, Case{"values too short", shortValues},
                        Case{"an end without values", noValues}, Case{"a record past the end", pastEnd}}) {
    SCOPED_TRACE(c.what);
    const std::vector<Item> items = Walk(c.run, false);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].value, 1u);
  }
}

}  // namespace
