// One macro of the own character: a numbered set of up to five chat lines
// with a title and an icon.
#pragma once

#include <cstdint>
#include <string>

struct t_MacroData {
  static constexpr int kLines = 5;

  uint32_t m_dwNumber = 0;
  uint32_t m_dwIconGroup = 0;
  int16_t m_shIconNumber = 0;
  uint32_t m_dwIconIndex = 0;
  uint32_t m_dwValueA = 0;
  std::u16string m_Title;
  std::u16string m_aLines[kLines];

  // Numbers, icon and value A 0, every text empty.
  void Clear() { *this = {}; }
  // Null empties the title.
  void SetTitle(const char16_t* pszText) { m_Title = pszText != nullptr ? pszText : u""; }
  // Empty outside lines 0 to 4.
  std::u16string GetLine(int nIndex) const { return IsLine(nIndex) ? m_aLines[nIndex] : std::u16string(); }
  // Ignored outside lines 0 to 4; null empties the line.
  void SetLine(int nIndex, const char16_t* pszText) {
    if (IsLine(nIndex)) m_aLines[nIndex] = pszText != nullptr ? pszText : u"";
  }
  // True outside lines 0 to 4.
  bool IsLineEmpty(int nIndex) const { return !IsLine(nIndex) || m_aLines[nIndex].empty(); }

  static bool IsLine(int nIndex) { return nIndex >= 0 && nIndex < kLines; }
};
