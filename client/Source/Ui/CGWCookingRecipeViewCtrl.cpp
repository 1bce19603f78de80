/*
 * Keeps the recipe entries and matches the row windows and the scroll bar to them. Adding an entry
 * or resizing runs SyncRows, which creates no more rows than there are entries or visible lines.
 * The selection is a flag in the entries, not in the rows, so it survives scrolling. A press on a
 * row is turned into an entry index, selected, and passed to the owner.
 */
#include "CGWCookingRecipeViewCtrl.h"

namespace {

constexpr int kVertical = 1;

}  // namespace

int CGWCookingRecipeViewCtrl::OnResize(int w, int h) {
  CGWBase::OnResize(w, h);
  CountRows(h);
  SyncRows();
  return GW_RESULT_HANDLED;
}

int CGWCookingRecipeViewCtrl::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c,
                                        CGWBase* sender) {
  if (code == GWIVN_DRAGQUERY) return GW_RESULT_FAIL;
  if (code == GWIVN_PRESS && sender != nullptr) {
    const int index = static_cast<int>(sender->GetCtrlID()) + ScrollTop();
    SelectIndex(index);
    // The view names itself as sender, which the cooking window compares with its own member.
    return PostNotify(GetOwner(), code, static_cast<uintptr_t>(index), b, c, this);
  }
  return CGWItemListView::OnCommand(code, a, b, c, sender);
}

void CGWCookingRecipeViewCtrl::AddRecipe(int32_t category, uint32_t recipeId, uint32_t iconIndex,
                                         const char16_t* name, int32_t stars) {
  auto entry = std::make_unique<CCookingRecipeViewItem>();
  entry->m_bValid = 1;
  entry->m_nCategory = category;
  entry->m_nRecipeId = recipeId;
  entry->m_nIconKind = 1;
  entry->m_nIconIndex = iconIndex;
  entry->m_nStars = stars;
  entry->m_Name = name != nullptr ? name : u"";
  m_Items.push_back(std::move(entry));
  SyncRows();
}

// The rows go too; the next AddRecipe builds them again through SyncRows.
void CGWCookingRecipeViewCtrl::DeleteAllRecipes() {
  m_Items.clear();
  DestroyRows();
}

int CGWCookingRecipeViewCtrl::FindIndexById(uint32_t id) const {
  for (size_t i = 0; i < m_Items.size(); ++i)
    if (m_Items[i]->m_nRecipeId == id) return static_cast<int>(i);
  return -1;
}

// Returns 0 when there is no entry at the index, so callers can treat 0 as no recipe.
uint32_t CGWCookingRecipeViewCtrl::GetIdAt(int index) const {
  const CCookingRecipeViewItem* entry = GetItem(index);
  return entry != nullptr ? entry->m_nRecipeId : 0;
}

// Rewrites every flag, so at most one entry is selected; an index outside the list, such as -1,
// clears the selection.
void CGWCookingRecipeViewCtrl::SelectIndex(int index) {
  for (size_t i = 0; i < m_Items.size(); ++i) m_Items[i]->m_bSelected = static_cast<int>(i) == index ? 1 : 0;
}

uint32_t CGWCookingRecipeViewCtrl::GetSelectedId() const {
  return GetIdAt(GetSelectedIndex());
}

int CGWCookingRecipeViewCtrl::GetSelectedIndex() const {
  for (size_t i = 0; i < m_Items.size(); ++i)
    if (m_Items[i]->m_bSelected != 0) return static_cast<int>(i);
  return -1;
}

void CGWCookingRecipeViewCtrl::SyncRows() {
  // Entries added before the window exists are kept without rows.
  if (!IsCreated()) return;
  RECT rc;
  GetClientRect(&rc);
  const int width = rc.right - rc.left;
  const int entries = GetItemCount();
  // Stops when a row cannot be created, since the count would never grow and the loop would not
  // end.
  while (RowCount() < entries && RowCount() < m_nVisibleRows)
    if (!AddRow(width)) break;
  while (RowCount() > entries) DestroyLastRow();
  // With 10 entries, 3 visible rows and 2 full ones, the page is 2 and the range 0 to 7; position
  // 7 shows entries 7 to 9.
  if (entries > m_nVisibleRows) {
    ShowScrollBar(kVertical, true);
    SetScrollPage(kVertical, m_nFullRows);
    SetScrollRange(kVertical, 0, entries - m_nVisibleRows);
  } else if (HasScrollBar(kVertical)) {
    ShowScrollBar(kVertical, false);
    SetScrollPage(kVertical, 0);
    SetScrollRange(kVertical, 0, 0);
  }
  // Rows give up the bar's width while it is visible, so that it does not cover them.
  int rowWidth = width;
  if (HasScrollBar(kVertical) && IsScrollBarVisible(kVertical) && GetUISystem() != nullptr)
    rowWidth -= GetUISystem()->GetMetric(GWM_BAR_W);
  for (int i = 0; i < RowCount(); ++i) GetRow(i)->SetSize(rowWidth, kRowHeight);
}
