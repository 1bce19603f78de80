// The loopback game server's item answers read back by the client's own
// decoders: the definitions (238) become definitions the item information
// reads, and a used potion comes back one fewer in the UI command answer.
#include <gtest/gtest.h>

#include "CItemSrcParamCl.h"
#include "Item/ItemInfoDef.h"
#include "loopback/ItemAnswers.h"

#include <Net_LeBytes.h>

#include <vector>

namespace {

// Feeds hand-built requests straight to the loopback item server, without a connection, and checks
// what it returns and what it keeps. Requests are zero-filled with the type at byte 1 and the size
// at byte 3, both little-endian; the tests then write their own fields behind this header.
std::vector<uint8_t> Request(uint16_t type, size_t size) {
  std::vector<uint8_t> m(size, 0);
  qvk::NPutLE16(&m[1], type);
  qvk::NPutLE16(&m[3], static_cast<uint16_t>(size));
  return m;
}

TEST(LoopbackItems, DefinitionsAnswerForTheServersOwnItemsOnly) {
  loopback::ItemAnswers items;
  std::vector<uint8_t> ask = Request(237, 40);
  qvk::NPutLE32(&ask[28], 2);
  qvk::NPutLE32(&ask[32], 60001);
  qvk::NPutLE32(&ask[36], 99999);
  // The 40 bytes hold the count 2 at 28 and two ids at 32 and 36. The id 99999 has no item behind
  // it, so the single answer leaves it out and does not fail.
  const auto answers = items.Answer(ask, 7);
  ASSERT_EQ(answers.size(), 1u);
  CItemSrcParamCl cache;
  cache.Decode(answers[0].data(), answers[0].size());
  ASSERT_NE(cache.Find(60001), nullptr);
  EXPECT_EQ(cache.Find(99999), nullptr);
  const t_ItemInfoDef def = ReadItemInfoDef(*cache.Find(60001));
  EXPECT_EQ(def.name, u"てつのつるぎ");
  EXPECT_EQ(def.dwType, 4u);
  EXPECT_EQ(def.dwEquipSlot, 1u);
  EXPECT_EQ(def.shAttackA, 12);
  EXPECT_EQ(def.jobs.size(), 5u);
  EXPECT_EQ(def.dwRefineSlots, 1u);
  EXPECT_EQ(def.description, u"よく切れる鉄の剣。");
}

TEST(LoopbackItems, APotionIsSpentOneAtATimeAndOnlyPotionsAreUsed) {
  loopback::ItemAnswers items;
  std::vector<uint8_t> use = Request(85, 64);
  const auto& potion = items.m_Items[2];
  for (int i = 0; i < 4; ++i) qvk::NPutLE32(&use[40 + 4 * i], potion.m_adwKey[i]);
  ASSERT_EQ(items.Answer(use, 3).size(), 1u);
  EXPECT_EQ(items.m_Items[2].m_shCount, 4);
  std::vector<uint8_t> sword = Request(85, 64);
  for (int i = 0; i < 4; ++i) qvk::NPutLE32(&sword[40 + 4 * i], items.m_Items[0].m_adwKey[i]);
  EXPECT_TRUE(items.Answer(sword, 4).empty()) << "a sword is not used up";
  // The key starts at 40, so a request of 20 bytes ends before it and must be turned down without
  // reading on.
  EXPECT_TRUE(items.Answer(Request(85, 20), 5).empty()) << "a short request";
}

}  // namespace
