// The repeat check of every line the player sends: the same text three
// times in a row passes, a fourth only 10 seconds after the first of the run.
#pragma once

#include <cstdint>
#include <string>

class CChatFloodGuard {
 public:
  // dwNow: the multimedia clock in ms.
  bool Check(const char16_t* pszText, uint32_t dwNow);

 private:
  uint32_t m_dwLastTime = 0;
  std::u16string m_LastText;
  uint32_t m_dwRunStart = 0;  // 0: no run
  std::u16string m_RunText;
  uint32_t m_dwRunCount = 0;
};
