// The cooking window's scrolling recipe list: entries owned by the view,
// shown through one row window per visible line, refilled from the scroll
// position on every draw. Presses select an entry and go up to the owner
// with its index; nothing is dragged out of the list.
#pragma once

#include "CCookingRecipeViewItem.h"
#include "CGWCookingRecipeViewCtrlItem.h"
#include "CGWItemListView.h"

class CGWCookingRecipeViewCtrl
    : public CGWItemListView<CCookingRecipeViewItem, CGWCookingRecipeViewCtrlItem, 48> {
 public:
  int OnResize(int w, int h) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;

  void AddRecipe(int32_t category, uint32_t recipeId, uint32_t iconIndex, const char16_t* name, int32_t stars);
  void DeleteAllRecipes();
  int FindIndexById(uint32_t id) const;
  uint32_t GetIdAt(int index) const;
  void SelectIndex(int index);
  uint32_t GetSelectedId() const;
  int GetSelectedIndex() const;

 private:
  void SyncRows();
};
