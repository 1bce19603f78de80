/*
 * Decides from a carried item list whether a recipe's ingredients are there, and counts the stock
 * of one item. The recipe's type picks the ingredient test, which runs only when the list has room
 * left.
 */
#include "Craft/CookingRules.h"

#include "CItemListCl.h"
#include "CItemRecordCl.h"
#include "t_CookingRecipe.h"

#include <set>

namespace {

bool NamedIngredientsCarried(const t_CookingRecipe& recipe, const CItemListCl& items) {
  bool bAny = false;
  for (uint32_t dwId : recipe.m_adwIngredients) {
    // An id of 0 is an empty entry; a recipe with nothing but zeros names no ingredient and fails
    // through bAny.
    if (dwId == 0) continue;
    if (items.FindIndexBySrcId(dwId, -1) < 0) return false;
    bAny = true;
  }
  return bAny;
}

bool EnoughIngredientKinds(const t_CookingRecipe& recipe, const CItemListCl& items) {
  // The set holds each definition id once, so three stacks of one ingredient are one kind.
  std::set<uint32_t> kinds;
  for (uint32_t i = 0; i < items.Count(); ++i) {
    const CItemRecordCl* pItem = items.GetAt(static_cast<int>(i));
    if (pItem->Base().m_dwKindCode == CItemRecordCl::kKindIngredient) kinds.insert(pItem->SrcId());
  }
  return kinds.size() >= recipe.m_dwIngredientCount;
}

}  // namespace

bool HasCookingMaterials(const t_CookingRecipe& recipe, const CItemListCl& items) {
  if (items.Count() >= static_cast<uint32_t>(items.m_nLimit)) return false;
  switch (recipe.m_dwType) {
    case 0:
    case 1:
      return NamedIngredientsCarried(recipe, items);
    case 2:
      return EnoughIngredientKinds(recipe, items);
    case 3:
      return true;
    default:
      return false;
  }
}

int32_t CountCarried(const CItemListCl& items, uint32_t dwSrcId) {
  int32_t nCount = 0;
  for (uint32_t i = 0; i < items.Count(); ++i) {
    const CItemRecordCl* pItem = items.GetAt(static_cast<int>(i));
    if (pItem->SrcId() == dwSrcId) nCount += pItem->Count();
  }
  return nCount;
}
