// The own character's cooking recipes in ascending id order; position n is
// the n-th recipe of that order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>

#include "t_CookingRecipe.h"

class CChunkRun;

class CCookingListCl {
 public:
  // Refills the map from a run of records 173 to 176 (the walk of
  // RecordRunWalk.h). A second record 174 of one id is dropped; a record
  // 175 after it, or about another recipe than the last record 174, ends
  // the call with false.
  static bool Decode(CChunkRun& run, const uint8_t* pFirst, CCookingListCl& map, bool bWalkOn);

  t_CookingRecipe* Find(uint32_t dwId) const;
  t_CookingRecipe* GetAt(int nPosition) const;
  int IndexOf(uint32_t dwId) const;
  // With bUnique false for an id present; otherwise true, an id present
  // keeping its recipe (the given one is deleted).
  bool Add(std::unique_ptr<t_CookingRecipe> pRecipe, bool bUnique);
  bool Remove(uint32_t dwId) { return m_Recipes.erase(dwId) != 0; }
  void Clear() { m_Recipes.clear(); }
  void CopyFrom(const CCookingListCl& other);
  size_t Count() const { return m_Recipes.size(); }

 private:
  std::map<uint32_t, std::unique_ptr<t_CookingRecipe>> m_Recipes;
};
