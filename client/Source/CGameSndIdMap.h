// Sound names ("KEYQ_SE_TRAP", voice lines such as "BC003_0011") to the
// sound-effect table and row that play them.
#pragma once

#include <map>
#include <string>

class CGameSndIdMap {
 public:
  virtual ~CGameSndIdMap() { m_Map.clear(); }

  // Fills the map from the sound-name table (a repeated name keeps its
  // first row); the number of entries.
  int Build();
  // The table and row of a name (both -1 first); false for null or an unknown name.
  bool Find(const char* pszName, int* pTable, int* pRow) const;

 private:
  struct t_Place {
    int m_iTable;
    int m_iRow;
  };
  std::map<std::string, t_Place> m_Map;
};
