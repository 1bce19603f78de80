// A party's quest: its texts, its time limit, the companions that go with
// it and the items in its box (16-byte entries kept as they come).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

using t_PenItemOne = std::array<uint8_t, 16>;
using CPenItemBox = std::vector<t_PenItemOne>;

class CPenDataCl {
 public:
  static constexpr int32_t kNoLimitFrom = 99999;

  // The companion at that index, 0 out of range.
  uint64_t GetCompanionId(int nIndex) const;
  // Milliseconds left; -1 without a limit (code 99999 or more, or -1), 0
  // for code 0. While running the time left is kept for a rebuild.
  int32_t GetRemainingTime();

  std::u16string m_Title;
  std::u16string m_Second;
  std::u16string m_Description;
  uint32_t m_dwWord1 = 0;
  int32_t m_nLimitCode = 0;
  uint32_t m_dwDurationMs = 0;
  uint32_t m_dwStartMs = 0;
  int32_t m_nRemainingMs = 0;
  uint32_t m_dwWord2 = 0;
  uint32_t m_dwWord3 = 0;
  uint8_t m_byRunning = 0;
  std::vector<uint64_t> m_Companions;
  CPenItemBox m_Items;
};
