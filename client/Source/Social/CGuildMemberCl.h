// One member of a circle as the server described it (record 199).
#pragma once

#include <cstdint>
#include <string>

class CGuildMemberCl {
 public:
  // Ranks (flag bits 0-1).
  static constexpr uint32_t kRankMember = 0;
  static constexpr uint32_t kRankSubLeader = 1;
  static constexpr uint32_t kRankLeader = 2;
  static constexpr uint32_t kRankExpelled = 3;

  virtual ~CGuildMemberCl() = default;
  uint32_t Rank() const { return m_dwFlags & 3u; }

  uint32_t m_dwNumber = 0;
  uint64_t m_qwId = 0;
  std::u16string m_Name;
  uint32_t m_dwFlags = 0;
  uint32_t m_dwState = 0;  // 2 active, 1 on, 0 off
  int32_t m_nLevel = 0;
  int32_t m_nJob = 0;
};
