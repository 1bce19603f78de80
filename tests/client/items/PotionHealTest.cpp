// A potion used on the loopback game server restores HP: the item answers
// count what the used potions restore, and the own status comes back with
// the HP raised up to its maximum (message 178, record 106).
#include <gtest/gtest.h>

#include "loopback/ItemAnswers.h"
#include "loopback/StatAllocation.h"

#include <Net_LeBytes.h>

#include <vector>

namespace {

TEST(LoopbackPotion, AUsedPotionRestoresHpUpToTheMaximum) {
  loopback::ItemAnswers items;
  std::vector<uint8_t> use(64, 0);
  qvk::NPutLE16(&use[1], 85);
  for (int i = 0; i < 4; ++i) qvk::NPutLE32(&use[40 + 4 * i], items.m_Items[2].m_adwKey[i]);
  ASSERT_EQ(items.Answer(use, 3).size(), 1u);
  EXPECT_EQ(items.TakeHeal(), loopback::ItemAnswers::kPotionHeal);
  EXPECT_EQ(items.TakeHeal(), 0u) << "taken once";

  loopback::StatAllocation stats;
  std::vector<uint8_t> status(4 * loopback::StatAllocation::kWords, 0);
  qvk::NPutLE32(&status[4 * 2], 100);   // HP
  qvk::NPutLE32(&status[4 * 42], 120);  // its maximum
  stats.Fill(status.data());
  const std::vector<uint8_t> first = stats.Heal(15, 0x0000000100000002ull, 7);
  ASSERT_GE(first.size(), 40u + 4 + 4 * loopback::StatAllocation::kWords);
  EXPECT_EQ(qvk::NGetLE16(&first[1]), 178);
  EXPECT_EQ(qvk::NGetLE32(&first[16]), 7u);
  EXPECT_EQ(qvk::NGetLE64(&first[28]), 0x0000000100000002ull);
  const uint8_t head[4] = {106, 0, 115, 0};  // 4 + 4 x 114 bytes
  EXPECT_EQ(std::vector<uint8_t>(first.begin() + 40, first.begin() + 44), std::vector<uint8_t>(head, head + 4));
  EXPECT_EQ(qvk::NGetLE32(&first[44 + 4 * 2]), 115u);
  EXPECT_EQ(qvk::NGetLE32(&stats.Heal(15, 1, 7)[44 + 4 * 2]), 120u) << "not past the maximum";
}

}  // namespace
