// What the cooking window decides from the own data: whether a recipe can be
// cooked with the items carried, and how many of an ingredient are carried.
#pragma once

#include <cstdint>

class CItemListCl;
struct t_CookingRecipe;

// The recipe's ingredients are at hand (the window's own conditions aside):
// room for the dish, and by category: 0 and 1 every named ingredient carried
// (at least one named), 2 as many different ingredient kinds (kind 0x200)
// carried as the recipe counts, 3 always, others never.
bool HasCookingMaterials(const t_CookingRecipe& recipe, const CItemListCl& items);
// The summed count of the carried items of that definition id.
int32_t CountCarried(const CItemListCl& items, uint32_t dwSrcId);
