// A question another player put to the own character (a trade or a growth
// transfer): its id, the asking actor and name, and four flag bytes.
#pragma once

#include <cstdint>
#include <string>

class CAskRecordCl {
 public:
  void Set(uint32_t dwAskId, uint32_t dwActorLow, uint32_t dwActorHigh, const std::u16string& name) {
    m_dwAskId = dwAskId;
    m_qwActorId = (uint64_t{dwActorHigh} << 32) | dwActorLow;
    m_Name = name;
    ClearFlags();
  }
  void Clear() {
    m_dwAskId = 0;
    m_qwActorId = 0;
    m_Name.clear();
    ClearFlags();
  }
  bool IsFlagSet() const { return m_dwAskId != 0 && m_abyFlags[0] != 0; }

  uint32_t m_dwAskId = 0;  // 0: no question
  uint32_t m_dwWord = 0;
  uint64_t m_qwActorId = 0;
  std::u16string m_Name;
  uint8_t m_abyFlags[4] = {};

 private:
  void ClearFlags() {
    for (uint8_t& flag : m_abyFlags) flag = 0;
  }
};
