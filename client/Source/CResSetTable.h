// The resource-set table ("CRSD" data image, ".crs"): the character resource
// sets with their folder, motion (ATD) and part (CPD) files and their kind
// (1 to 4: when the set is created), indexed like an ID table.
#pragma once

#include "TNameIdTable.h"

struct t_ResSetRecord {
  int32_t m_iId = 0;
  std::string m_strName;
  std::string m_strFolder;
  std::string m_strAtdFile;
  std::string m_strCpdFile;
  int32_t m_iKind = 0;
};

class CResSetTable : public TNameIdTable<t_ResSetRecord> {
 public:
  // As CIdTable::Load, for this kind.
  bool Load(const char* pszPath);
};
