// One row of a window list: three words, a text, a word that is -1 while
// the row is empty, and one more word.
#pragma once

#include <cstdint>
#include <string>

class CGWListItemData {
 public:
  static constexpr uint32_t kEmptyRow = 0xFFFFFFFF;

  void Set(uint32_t dwWord1, uint32_t dwWord2, uint32_t dwWord3, const char16_t* pszText, uint32_t dwWord4,
           uint32_t dwWord5) {
    m_adwWords[0] = dwWord1;
    m_adwWords[1] = dwWord2;
    m_adwWords[2] = dwWord3;
    m_Text = pszText != nullptr ? pszText : u"";
    m_dwWord4 = dwWord4;
    m_dwWord5 = dwWord5;
  }
  void Clear() { *this = CGWListItemData{}; }
  bool IsEmpty() const { return m_dwWord4 == kEmptyRow; }

  uint32_t m_adwWords[3] = {};
  std::u16string m_Text;
  uint32_t m_dwWord4 = kEmptyRow;
  uint32_t m_dwWord5 = 0;
};
