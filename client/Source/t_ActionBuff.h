// One timed effect lying on a character: its icon, text, the 96 statuses
// it sets and when it ends (a GetTickCount mark; durations travel in 1/60 s).
#pragma once

#include <cstdint>
#include <string>

struct t_ActionBuff {
  t_ActionBuff();

  uint32_t m_dwId = 0;
  std::u16string m_Text;
  uint32_t m_dwIconIndex = 0;
  uint32_t m_dwEndTime = 0;
  // Bit n of the set is bit n mod 32 of word n / 32.
  uint32_t m_adwStatus[3] = {};

  // The end time is now + duration x 1000 / 60 ms.
  void Set(uint32_t dwId, uint32_t dwIconIndex, uint32_t dwDuration, const uint32_t (&adwStatus)[3]);
  // The time left in 1/60 s, negative once the buff has run out.
  int32_t GetRemaining() const;
  void SetText(const char16_t* pszText) { m_Text = pszText != nullptr ? pszText : u""; }
  bool HasStatus(uint32_t dwStatus) const {
    return dwStatus < 96 && (m_adwStatus[dwStatus / 32] >> (dwStatus % 32) & 1) != 0;
  }
};
