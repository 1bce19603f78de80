// The cooking window: the learned recipes by category tab, the ingredients
// of the chosen recipe with the counts carried, and the cook button, which
// sends the cook request and stays disabled until the result comes. It also
// hosts the deletion mode offered when the recipe list is full: the player
// picks a recipe to forget and confirms.
#pragma once

#include "CGWButtonCtrl.h"
#include "CGWCookingRecipeViewCtrl.h"
#include "CGWIconViewCtrl.h"
#include "CGWLayoutFrame.h"
#include "CGWStaticText.h"
#include "CGWTabCtrl.h"
#include "CGWWhiteFrame.h"

#include <cstdint>
#include <set>

struct t_CookingRecipe;

class CGWCookingFrame : public CGWLayoutFrame {
 public:
  static constexpr uint32_t kTabId = 100, kRecipeViewId = 101, kIngredientViewId = 102, kCookId = 103;
  static constexpr uint32_t kDeleteId = 500, kCancelId = 501;
  static constexpr uint32_t kLimitBoxId = 1111;

  int OnCreate(const CGWCreateParams* params) override;
  int OnDraw(CGWDrawContext* ctx, uint32_t value) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;
  int OnShowWindow(int cmd, int previousState) override;

  void Refresh();
  void ShowLearnedRecipe(const t_CookingRecipe& recipe);
  void ShowRecipe(uint32_t recipeId);
  void ShowRecipeLimitBox();
  // The cooking result came: cooking may go on.
  void EndCooking();

  bool CanCook(uint32_t recipeId) const;
  bool IsCooking() const { return m_bCooking != 0; }
  bool IsDeleteMode() const { return m_bDeleteMode != 0; }
  int32_t Category() const { return m_nCategory; }
  CGWCookingRecipeViewCtrl& RecipeView() { return m_RecipeView; }
  CGWIconViewCtrl& IngredientView() { return m_IngredientView; }
  CGWButtonCtrl& CookButton() { return m_CookBtn; }
  CGWTabCtrl& CategoryTab() { return m_CategoryTab; }

 private:
  bool CreateControls();
  void RebuildRecipeList();
  void ShowIngredients();
  void UpdateCookButton();
  void SelectRecipe(int index);
  void LeaveDeleteMode(bool hide);
  void ShowModeButtons(bool deleting);
  void OnButton(uint32_t id);
  void OnTabChanged(int tab);
  void OnRightPress(CGWBase* sender, uintptr_t buttons, const POINT* point);
  void OnLimitBoxAnswer(uintptr_t result);
  void Cook();
  void PlaySound(int id);

  uint8_t m_bTabsBuilt = 0;
  uint8_t m_bCreated = 0;
  uint8_t m_bDeleteMode = 0;
  int32_t m_nCategory = 0;
  uint8_t m_bCooking = 0;
  CGWTabCtrl m_CategoryTab;
  CGWCookingRecipeViewCtrl m_RecipeView;
  CGWWhiteFrame m_RecipeFrame;
  CGWIconViewCtrl m_IngredientView;
  CGWWhiteFrame m_IngredientFrame;
  CGWButtonCtrl m_CookBtn;
  CGWStaticText m_IngredientLabel;
  CGWStaticText m_RecipeLabel;
  CGWButtonCtrl m_DeleteBtn;
  CGWButtonCtrl m_CancelBtn;
  std::set<uint32_t> m_PendingItemIds;
};
