/*
 * Builds cooking recipes from a run of records and keeps them in a map that owns them, sorted by
 * id. While decoding, a recipe record creates an entry and the text records behind it fill in its
 * name and text. Pointers handed out by Find and GetAt stay valid until that recipe is removed or
 * the map is cleared or refilled.
 */
#include "CCookingListCl.h"

#include "ItemMarkIcons.h"
#include "RecordFields.h"
#include "RecordRunWalk.h"

#include <iterator>
#include <new>

using namespace recfield;

namespace {

enum : uint16_t { kHead = 173, kRecipe = 174, kText = 175, kEnd = 176 };
constexpr size_t kRecipeSize = 48;
constexpr size_t kTextSize = 16;
enum : uint32_t { kTextName = 0, kTextText = 1 };

// Reads at fixed offsets without testing a size, so the caller must have checked the record
// against kRecipeSize.
std::unique_ptr<t_CookingRecipe> RecipeFromRecord(const uint8_t* r) {
  std::unique_ptr<t_CookingRecipe> pRecipe(new (std::nothrow) t_CookingRecipe);
  if (pRecipe == nullptr) return nullptr;
  pRecipe->m_dwId = U32(r, 4);
  pRecipe->m_fProficiency = F32(r, 8);
  pRecipe->m_dwIconIndex = GetCategoryIconIndex(S32(r, 12), U32(r, 16));
  pRecipe->m_dwType = U32(r, 20);
  for (int i = 0; i < t_CookingRecipe::kIngredients; ++i) {
    pRecipe->m_adwIngredients[i] = U32(r, 24 + 4 * i);
    // Counts the filled slots, not the last one used: ingredients 7, 0, 9 give a count of 2 with
    // the 9 still at index 2.
    if (pRecipe->m_adwIngredients[i] != 0) ++pRecipe->m_dwIngredientCount;
  }
  return pRecipe;
}

}  // namespace

bool CCookingListCl::Decode(CChunkRun& run, const uint8_t* pFirst, CCookingListCl& map, bool bWalkOn) {
  map.Clear();
  // Id of the recipe that text records may fill; 0 stands for none.
  uint32_t dwCurrent = 0;
  const RecordFunc onRecord = [&](uint16_t ushId, const uint8_t* r, size_t uSize) {
    if (ushId == kRecipe && uSize >= kRecipeSize) {
      std::unique_ptr<t_CookingRecipe> pRecipe = RecipeFromRecord(r);
      if (pRecipe == nullptr) return true;
      // Taken before the move, which leaves pRecipe null.
      const uint32_t dwId = pRecipe->m_dwId;
      // A duplicate resets dwCurrent to 0, so its texts cannot overwrite those of the recipe kept.
      dwCurrent = map.Add(std::move(pRecipe), true) ? dwId : 0;
    } else if (ushId == kText && uSize >= kTextSize) {
      if (dwCurrent == 0 || U32(r, 4) != dwCurrent) return false;
      // Not null here: dwCurrent is nonzero only after Add has stored that id.
      t_CookingRecipe* pRecipe = map.Find(dwCurrent);
      if (U32(r, 8) == kTextName)
        pRecipe->m_Name = Text(r, uSize, 16);
      else if (U32(r, 8) == kTextText)
        pRecipe->m_Text = Text(r, uSize, 16);
    }
    return true;
  };
  return WalkRecordRun(run, pFirst, {kHead, kEnd, bWalkOn}, onRecord);
}

t_CookingRecipe* CCookingListCl::Find(uint32_t dwId) const {
  auto it = m_Recipes.find(dwId);
  return it != m_Recipes.end() ? it->second.get() : nullptr;
}

t_CookingRecipe* CCookingListCl::GetAt(int nPosition) const {
  if (nPosition < 0 || static_cast<size_t>(nPosition) >= m_Recipes.size()) return nullptr;
  // Map iterators advance one element at a time, so the cost grows with the position.
  return std::next(m_Recipes.begin(), nPosition)->second.get();
}

int CCookingListCl::IndexOf(uint32_t dwId) const {
  auto it = m_Recipes.find(dwId);
  return it != m_Recipes.end() ? static_cast<int>(std::distance(m_Recipes.begin(), it)) : -1;
}

bool CCookingListCl::Add(std::unique_ptr<t_CookingRecipe> pRecipe, bool bUnique) {
  if (pRecipe == nullptr) return false;
  const uint32_t dwId = pRecipe->m_dwId;
  if (m_Recipes.count(dwId) != 0) return !bUnique;
  m_Recipes.emplace(dwId, std::move(pRecipe));
  return true;
}

void CCookingListCl::CopyFrom(const CCookingListCl& other) {
  // Without this test, Clear would empty the source before it is copied.
  if (&other == this) return;
  Clear();
  for (const auto& [dwId, pRecipe] : other.m_Recipes)
    m_Recipes.emplace(dwId, std::make_unique<t_CookingRecipe>(*pRecipe));
}
