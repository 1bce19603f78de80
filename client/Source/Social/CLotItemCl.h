// One open loot lottery of the own party: its words, the item drawn for,
// and each player member's choice (-1 not chosen, -2 passed, else the
// number drawn).
#pragma once

#include <cstdint>
#include <vector>

struct t_LotEntry {
  uint64_t m_qwMemberId = 0;
  int32_t m_nValue = -1;
};

struct CLotItemCl {
  static constexpr int32_t kNotChosen = -1;
  static constexpr int32_t kPassed = -2;

  uint32_t m_dwNumber = 0;
  uint32_t m_dwArrival = 0;
  uint32_t m_dwWordA = 0;
  uint32_t m_dwWordC = 0;
  uint32_t m_dwItemId = 0;
  uint32_t m_dwWordB = 0;
  std::vector<t_LotEntry> m_Entries;
  uint8_t m_byAnswered = 0;
  uint8_t m_byPassed = 0;
};
