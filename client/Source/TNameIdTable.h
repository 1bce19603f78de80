// An ID table of records {m_iId, m_strName, ...} read from a data image: the
// records in file order, the largest id the image stores, and the two
// indexes of CNameIdIndex.
#pragma once

#include "CNameIdIndex.h"
#include "DataImage.h"

#include <cstdint>
#include <string>
#include <vector>

template <class Record>
class TNameIdTable {
 public:
  int FindId(const char* pszName) const { return m_Index.FindId(pszName); }
  const std::string* FindName(int nId) const { return m_Index.FindName(nId); }
  size_t GetCount() const { return m_Records.size(); }
  uint32_t GetMaxId() const { return m_nMaxId; }
  const std::vector<Record>& GetRecords() const { return m_Records; }

 protected:
  // Reads the image's entries and indexes them; true for an empty file.
  template <class Read>
  bool LoadTable(const char* pszPath, int (*pCheck)(uint8_t*, uint32_t), uint32_t nEntrySize, Read read) {
    if (!ReadDataImageEntries(pszPath, pCheck, nEntrySize, read, &m_Records, &m_nMaxId)) return false;
    for (const Record& record : m_Records) m_Index.Add(record.m_iId, record.m_strName);
    return true;
  }

 private:
  std::vector<Record> m_Records;
  uint32_t m_nMaxId = 0;
  CNameIdIndex m_Index;
};
