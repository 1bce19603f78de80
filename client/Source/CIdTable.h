// An ID table ("IDTB" data image, ".idt"): records {id, name} in file order
// with their name and id indexes. The character types and the part ids are
// tables of this kind.
#pragma once

#include "TNameIdTable.h"

struct t_IdRecord {
  int32_t m_iId = 0;
  std::string m_strName;
};

class CIdTable : public TNameIdTable<t_IdRecord> {
 public:
  // Reads the table from its full path: true for an empty (0-byte) file,
  // which leaves the table empty; false for a file that cannot be read, an
  // image refused or a name that does not end inside the image.
  bool Load(const char* pszPath);
};
