// The list of {character-type name, resource-set name} pairs ("NNTB" data
// image, ".nnt") that the ID data turns into its type-to-set map.
#pragma once

#include <string>
#include <utility>
#include <vector>

class CNamePairList {
 public:
  // As CIdTable::Load, for this kind.
  bool Load(const char* pszPath);
  const std::vector<std::pair<std::string, std::string>>& GetPairs() const { return m_Pairs; }

 private:
  std::vector<std::pair<std::string, std::string>> m_Pairs;
};
