// The two indexes of an ID table: name to id for non-empty names and id to
// name for every record; on a repeated name or id the first record wins.
#pragma once

#include <map>
#include <string>

class CNameIdIndex {
 public:
  void Add(int nId, const std::string& strName);
  // The id of a non-empty name; 0 for an empty name or one not indexed.
  int FindId(const char* pszName) const;
  // The name of an id; null for an id not indexed.
  const std::string* FindName(int nId) const;
  void Clear();

 private:
  std::map<std::string, int> m_NameToId;
  std::map<int, std::string> m_IdToName;
};
