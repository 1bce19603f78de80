// One technique of the own character: its names, note, icon, costs and the
// cool-down timer, which runs on GetTickCount and needs no per-frame work.
// Cool-downs travel in 1/60 s.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct t_TechEntry {
  uint32_t m_adwWords[3] = {};
};

struct t_TechRecord {
  // Update flags.
  static constexpr uint32_t kNoteSet = 0x1;
  static constexpr uint32_t kEntryAdded = 0x2;

  uint32_t m_dwId = 0;
  std::u16string m_Name;
  std::u16string m_NameLine1;
  std::u16string m_NameLine2;
  std::u16string m_Note;
  uint32_t m_dwValueA = 0;
  uint32_t m_dwIconGroup = 0;
  uint32_t m_dwIconNumber = 0;
  uint32_t m_dwIconIndex = 0;
  uint32_t m_dwBaseTpCost = 0;
  bool m_bTimerRunning = false;
  uint32_t m_dwCoolTotal = 0;
  uint32_t m_dwTimerStart = 0;
  bool m_bPassive = false;
  int32_t m_nDeckSlots = 0;
  float m_fCostRatio = 0.0f;
  bool m_bRatioBase = false;
  std::vector<t_TechEntry> m_Entries;
  uint32_t m_dwUpdateFlags = 0;

  // The timer runs while dwRemaining is not 0, as if it had started
  // (total - remaining) / 60 s ago.
  void SetTimer(uint32_t dwRemaining, uint32_t dwTotal);
  // The cool-down left in 1/60 s, 0 while the timer does not run; negative
  // once the time is over.
  int32_t GetRemaining() const;
  // Splits the text at its first line feed into the two name lines; the
  // name is both lines without the line feed. Null empties all three.
  void SetName(const char16_t* pszText);
};
