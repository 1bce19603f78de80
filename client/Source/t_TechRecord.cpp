/*
 * Stores a cool-down as its total and a start mark, so the time left comes from the clock on
 * demand.
 */
#include "t_TechRecord.h"

#include "TimedUnits.h"

void t_TechRecord::SetTimer(uint32_t dwRemaining, uint32_t dwTotal) {
  m_dwCoolTotal = dwTotal;
  m_bTimerRunning = dwRemaining != 0;
  // With 120 of 300 units left, the mark lies 180 units back.
  m_dwTimerStart = TimedUnits::MarkFromNow(-(int64_t{dwTotal} - int64_t{dwRemaining}));
}

int32_t t_TechRecord::GetRemaining() const {
  if (!m_bTimerRunning) return 0;
  return TimedUnits::Clamp(int64_t{m_dwCoolTotal} + TimedUnits::UnitsUntil(m_dwTimerStart));
}

void t_TechRecord::SetName(const char16_t* pszText) {
  const std::u16string text = pszText != nullptr ? pszText : u"";
  const size_t uBreak = text.find(u'\n');
  // Without a line feed, npos takes the whole text.
  m_NameLine1 = text.substr(0, uBreak);
  m_NameLine2 = uBreak == std::u16string::npos ? std::u16string() : text.substr(uBreak + 1);
  m_Name = m_NameLine1 + m_NameLine2;
}
