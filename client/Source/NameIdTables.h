// The program's fixed name-to-id tables and the functions that fill maps
// from them: item and icon categories (35 rows, ids 1 to 35), directions (8,
// codes 0 to 7), field (1 to 69) and battle (100 to 164) animations, sound
// effects and jingles (314, ids 0 to 313), faces (63, ids 0 to 62). Every
// filler keeps the first row of a repeated name.
#pragma once

#include <cstddef>
#include <map>
#include <span>
#include <string>
#include <vector>

struct t_NameIdRow {
  const char* m_pszName;
  int m_iId;
};

struct t_WideNameIdRow {
  const char16_t* m_pszName;
  int m_iId;
};

std::span<const t_NameIdRow> GetItemCategoryRows();
std::span<const t_NameIdRow> GetDirRows();
std::span<const t_NameIdRow> GetAnimRows();
std::span<const t_NameIdRow> GetSeRows();
std::span<const t_NameIdRow> GetFaceRows();

// Inserts each row; the first of a repeated name stays.
void FillNameIdMap(std::map<std::string, int>& map, const t_NameIdRow* pRows, size_t nCount);
void FillWideNameIdMap(std::map<std::u16string, int>& map, const t_WideNameIdRow* pRows, size_t nCount);

void FillItemCategoryIdMap(std::map<std::string, int>& map);
void FillDirIdMap(std::map<std::string, int>& map);
void FillAnimIdMap(std::map<std::string, int>& map);
void FillSeIdMap(std::map<std::string, int>& map);
void FillFaceIdMap(std::map<std::string, int>& map);
// Every record of the part-id table in record order, an empty name included;
// nothing without ID data.
void FillPartNameIdMap(std::map<std::string, int>& map);

// The element at the index; null for a negative index or one not below the count.
const std::u16string* GetWStrVectorAt(const std::vector<std::u16string>& vec, int nIndex);
