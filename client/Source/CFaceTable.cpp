/*
 * Reads a table by column name rather than by position. Load takes the file in, FindColumns turns
 * the caller's names into column numbers, and Text, Lookup and Number then address a cell by data
 * row and by place in that name list, so both calls must come first, in that order. The
 * vocabularies turn words into numbers for Lookup.
 */
#include "CFaceTable.h"

#include "NameIdTables.h"

#include <Gam_CNFileSys.h>

bool CFaceTable::Load(const qvk::CNFileSys& fileSys, const char* pszName) {
  m_File.Clear();
  m_Columns.clear();
  return m_File.Load(fileSys.GetFullPathString(pszName).c_str()) && m_File.GetRowCount() >= 2;
}

bool CFaceTable::FindColumns(const std::vector<const char16_t*>& names) {
  m_Columns.assign(names.size(), -1);
  for (size_t n = 0; n < names.size(); ++n) {
    // The search ends at the first match, so of two columns with the same name the left one
    // counts.
    for (int c = 0; c < m_File.GetColumnCount() && m_Columns[n] < 0; ++c) {
      const t_CsvbCell* cell = m_File.GetCell(1, c);
      if (cell != nullptr && _wcsicmp(cell->m_strText.c_str(), names[n]) == 0) m_Columns[n] = c;
    }
    if (m_Columns[n] < 0) return false;
  }
  return true;
}

std::u16string CFaceTable::Text(int nDataRow, size_t nColumn) const {
  if (nColumn >= m_Columns.size()) return {};
  // Data row 0 is file row 2, below the names in row 1.
  const t_CsvbCell* cell = m_File.GetCell(nDataRow + 2, m_Columns[nColumn]);
  return cell ? cell->m_strText : std::u16string();
}

bool CFaceTable::Lookup(int nDataRow, size_t nColumn, const t_Vocabulary& words, int32_t& value) const {
  const auto found = words.find(Text(nDataRow, nColumn));
  // An unknown word leaves value as it was.
  if (found == words.end()) return false;
  value = found->second;
  return true;
}

int32_t CFaceTable::Number(int nDataRow, size_t nColumn) const {
  return _wtoi(Text(nDataRow, nColumn).c_str());
}

const CFaceTable::t_Vocabulary& CFaceTable::Sexes() {
  static const t_Vocabulary words{{u"NONE", 0}, {u"MALE", 1}, {u"FEMALE", 2}};
  return words;
}

const CFaceTable::t_Vocabulary& CFaceTable::Sizes() {
  static const t_Vocabulary words{{u"NONE", 0}, {u"S", 1}, {u"M", 2}, {u"L", 3}};
  return words;
}

const CFaceTable::t_Vocabulary& CFaceTable::Parts() {
  static const t_Vocabulary words{{u"NONE", 0},  {u"FACE", 1}, {u"EYE", 2},   {u"CHOKER", 3},
                                  {u"MOUTH", 4}, {u"HAIR", 5}, {u"VESKA", 6}, {u"ALL", 7}};
  return words;
}

const CFaceTable::t_Vocabulary& CFaceTable::Expressions() {
  static const t_Vocabulary words = [] {
    t_Vocabulary map;
    for (const t_NameIdRow& row : GetFaceRows()) {
      std::u16string wide;
      for (const char* p = row.m_pszName; *p; ++p) wide += static_cast<char16_t>(*p);
      // emplace keeps the first id when a name occurs twice.
      map.emplace(wide, row.m_iId);
    }
    return map;
  }();
  return words;
}
