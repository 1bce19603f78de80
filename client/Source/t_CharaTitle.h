// The definition of one character title: its name and two texts.
#pragma once

#include <cstdint>
#include <string>

struct t_CharaTitle {
  uint32_t m_dwId = 0;
  uint32_t m_dwValueA = 0;
  uint32_t m_dwValueB = 0;
  std::u16string m_Name;
  std::u16string m_Text1;
  std::u16string m_Text2;
};
