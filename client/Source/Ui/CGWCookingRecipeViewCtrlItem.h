// One row of the recipe list: the recipe's icon, its name and, for the
// ordinary categories, its proficiency as stars.
#pragma once

#include "CCookingRecipeViewItem.h"
#include "CGWItemRowCtrl.h"
#include "CGWStaticText.h"

class CGWCookingRecipeViewCtrlItem : public CGWItemRowCtrl {
 public:
  int OnCreate(const CGWCreateParams* params) override;
  int OnButtonDown(uint32_t buttons, uint32_t keys, int x, int y) override;
  int OnResize(int w, int h) override;
  int OnDraw(CGWDrawContext* ctx, uint32_t value) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;

  // The entry shown (copied without its selection), or an empty row for null.
  void SetEntry(const CCookingRecipeViewItem* entry);
  // What the list calls on every draw.
  void SetItem(const CCookingRecipeViewItem* entry) { SetEntry(entry); }

  const CCookingRecipeViewItem& Entry() const { return m_Entry; }
  const CGWStaticText& NameText() const { return m_NameText; }
  const CGWStaticText& StarText() const { return m_StarText; }

 private:
  CGWStaticText m_NameText;
  CGWStaticText m_StarText;
  CCookingRecipeViewItem m_Entry;
  int m_nWidth = 0;
  int m_nHeight = 0;
};

// "熟練度  " and one mark per star: "☆" for exactly five, "★" otherwise.
std::u16string RecipeStarText(int stars);
