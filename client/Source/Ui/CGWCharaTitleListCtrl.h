// The own titles in three sections: the player-named title, the titles of
// kind 2, then the others, each grouped by category (groups by their
// smallest order number, then name) and ordered by order number. Each line
// keeps its title id in its first word (0 for header and group lines).
#pragma once

#include "CGWListBox.h"

#include <cstdint>
#include <string>

class CCharaTitleStateCl;

class CGWCharaTitleListCtrl : public CGWListBox {
 public:
  static constexpr uint32_t kKindSectionA = 2;

  // Refills the list from the title data (null: empty, nothing else);
  // definitions not known yet are asked for and left out.
  void Fill(const CCharaTitleStateCl* titles);
  bool IsComplete() const { return m_bComplete != 0; }
  uint32_t TitleCount() const { return m_dwTitleCount; }
  uint32_t WornTitle() const { return m_dwWorn; }
  const std::u16string& PersonalText(int i) const { return m_Personal[i]; }

 private:
  int AddLine(const std::u16string& text, uint32_t id);

  uint8_t m_bComplete = 0;
  uint32_t m_dwTitleCount = 0;
  uint32_t m_dwWorn = 0;
  std::u16string m_Personal[2];
};
